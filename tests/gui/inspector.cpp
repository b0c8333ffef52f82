// The inspector: which groups and rows it builds for an object's fields, the script its rows run
// to write values back, dynamic fields (adding, renaming, deleting), the rows chosen by console
// type, and what the rows refuse to paste into script.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"
#include "gui/editor/guiInspectorGroup.h"
#include "sim/simDataBlock.h"
#include "sim/simDataBlockGroup.h"

#include <algorithm>

namespace
{
   // Drives a GuiInspector from script on the live canvas and checks the groups, rows and edit
   // controls it builds for an object. The usual path creates a target, calls Fields.inspect on
   // it, finds a row's control by its generated name, changes the control's value and evaluates
   // the command string it carries, so a write runs the same script as a user's edit. The outcome
   // is then read back from the target in script. The inspector has to be on the canvas before
   // inspect is called, and control names contain the target's id, so they can only be worked out
   // while the target exists.
   class Inspector : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up comes first because the script below already uses Canvas.
         GuiCanvasTest::SetUp();
         // Fields is added to content that is on the canvas because an inspector outside it builds
         // no groups, as the last test shows.
         run("new GuiControl(InspectorContent) { extent = \"1024 768\"; }; Canvas.setContent(InspectorContent);"
             "new GuiInspector(Fields) { extent = \"300 20\"; }; InspectorContent.add(Fields);");
         mInspector = control<GuiInspector>("Fields");
      }

      std::vector<std::string> captions() const
      {
         std::vector<std::string> result;
         for (GuiInspectorGroup* group : mInspector->getGroups())
         {
            result.push_back(group->getCaption());
         }
         return result;
      }

      GuiInspectorDynamicGroup* dynamicGroup() const
      {
         // Relies on the dynamic group being the last one, so inspect must have filled the list
         // before this is called. The cast gives null when the last group is of another kind.
         return dynamic_cast<GuiInspectorDynamicGroup*>(mInspector->getGroups().last());
      }

      // The edit control of the target's row of that caption, made of the class.
      static std::string editName(const char* className, const char* target, const char* caption)
      {
         // The name is put together from class, target id and caption. For a target with id 50,
         // GuiTextEditCtrl and Position give IE_GuiTextEditCtrl_50_Position_Field. The id is asked
         // from script, so the target must not have been deleted yet.
         return "IE_" + std::string(className) + "_" + run(std::string("return ") + target + ".getId();") + "_" +
                caption + "_Field";
      }

      static std::string field(const std::string& object, const char* name)
      {
         // The object may be given by name or by id, as both are valid before the dot in script. A
         // dynamic field that does not exist reads as an empty string, which the rename and delete
         // tests use as proof of removal.
         return run("return " + object + "." + name + ";");
      }

      // Runs the control's command field as the control itself would.
      static void runField(const std::string& object, const char* name) { run("eval(" + object + "." + name + ");"); }

      // Looked up again for each test and not deleted here.
      GuiInspector* mInspector = nullptr;
   };

   // The exact list for a plain GuiControl has no General entry, while the profile's list starts
   // with one. Both end in Dynamic Fields, the order dynamicGroup() counts on.
   TEST_F(Inspector, GroupsFollowTheClassFieldGroupsAndGeneralOnlyWhenItHasFields)
   {
      run("new GuiControl(Plain); new GuiControlProfile(InspectedProfile);");
      run("Fields.inspect(Plain);");
      const std::vector<std::string> groups = captions();
      EXPECT_EQ(groups, (std::vector<std::string>{"SimBase", "Namespace Linking", "Gui Editing", "GuiControl",
                                                  "ToolTip", "Localization", "Dynamic Fields"}));
      EXPECT_EQ(run("return Fields.getInspectObject();"), run("return Plain.getId();"));
      run("Fields.inspect(InspectedProfile);");
      // Stops the test here if nothing was built, since front() and back() on an empty vector are
      // undefined.
      ASSERT_FALSE(captions().empty());
      EXPECT_EQ(captions().front(), "General");
      EXPECT_EQ(captions().back(), "Dynamic Fields");
   }

   TEST_F(Inspector, AnArrayFieldGetsOneRowPerElement)
   {
      run("new GuiControlProfile(ColouredProfile) { fontColors[3] = \"1 2 3 4\"; }; Fields.inspect(ColouredProfile);");
      for (int i = 0; i < 10; i++)
      {
         // An element's caption is the field name with the index straight after it, so the rows
         // run from fontColors0 to fontColors9 and fontColors10 must not be found.
         const std::string caption = "fontColors" + std::to_string(i);
         EXPECT_TRUE(Sim::findObject(editName("GuiTextEditCtrl", "ColouredProfile", caption.c_str()).c_str()))
            << caption;
      }
      EXPECT_FALSE(Sim::findObject(editName("GuiTextEditCtrl", "ColouredProfile", "fontColors10").c_str()));
      // The neighbouring element is remembered before the write, to show that editing index 3
      // leaves index 2 as it was.
      const std::string second = run("return ColouredProfile.fontColors[2];");
      const std::string third = editName("GuiTextEditCtrl", "ColouredProfile", "fontColors3");
      EXPECT_EQ(run("return " + third + ".getText();"), "1 2 3 4");
      run(third + ".setText(\"9 8 7 6\");");
      runField(third, "AltCommand");
      EXPECT_EQ(run("return ColouredProfile.fontColors[3];"), "9 8 7 6");
      EXPECT_EQ(run("return ColouredProfile.fontColors[2];"), second);
   }

   TEST_F(Inspector, APlainRowAppliesItsTextThroughTheRowAndRefreshesOnReinspection)
   {
      run("new GuiControl(Moved) { position = \"1 2\"; }; Fields.inspect(Moved);");
      const std::string edit = editName("GuiTextEditCtrl", "Moved", "Position");
      EXPECT_EQ(run("return " + edit + ".getText();"), "1 2");
      // The two commands are the same script, so running Validate below covers AltCommand as well.
      EXPECT_EQ(field(edit, "AltCommand"), field(edit, "Validate"));
      run(edit + ".setText(\"5 6\");");
      runField(edit, "Validate");
      EXPECT_EQ(run("return Moved.position;"), "5 6");
      // The field is changed without the inspector's knowledge and then inspected again. The
      // edit's name is still good afterwards because neither the target's id nor the caption has
      // changed.
      run("Moved.position = \"7 8\"; Fields.inspect(Moved);");
      EXPECT_EQ(run("return " + edit + ".getText();"), "7 8");
   }

   TEST_F(Inspector, ABooleanRowAppliesOneOrZero)
   {
      run("new GuiControl(Shown); Fields.inspect(Shown);");
      const std::string box = editName("GuiCheckBoxCtrl", "Shown", "Visible");
      ASSERT_TRUE(Sim::findObject(box.c_str()));
      EXPECT_EQ(run("return " + box + ".getValue();"), "1");
      // The box starts at 1, so it is switched off first. Writing 1 at once would leave the field
      // as it was and prove nothing.
      run(box + ".setValue(0);");
      runField(box, "Command");
      EXPECT_EQ(run("return Shown.visible;"), "0");
      run(box + ".setValue(1);");
      runField(box, "Command");
      EXPECT_EQ(run("return Shown.visible;"), "1");
   }

   TEST_F(Inspector, AnEnumRowListsItsTableAndChoosingReinspects)
   {
      run("new GuiControl(Sized); Fields.inspect(Sized);");
      auto* menu = dynamic_cast<GuiPopUpMenuCtrl*>(
         Sim::findObject(editName("GuiPopUpMenuCtrl", "Sized", "HorizSizing").c_str()));
      ASSERT_TRUE(menu);
      std::vector<std::string> entries;
      for (U32 i = 0; i < menu->size(); i++)
      {
         // Text and id are joined, so one comparison checks the order of the entries and the
         // number behind each of them.
         entries.push_back(menu->getEntry(i).text + "=" + std::to_string(menu->getEntry(i).id));
      }
      EXPECT_EQ(entries, (std::vector<std::string>{"right=0", "width=1", "left=2", "center=3", "relative=4"}));
      EXPECT_EQ(menu->getScriptValue(), std::string("right"));
      // Choosing an entry sets the field to the pop-up's text and inspects the target again.
      const std::string target = run("return Sized.getId();");
      const std::string popUp = menu->getIdString();
      const std::string inspector = mInspector->getIdString();
      // With target 50, pop-up 60 and inspector 40 the command reads 50.HorizSizing =
      // 60.getText();40.inspect(50); and has no blank between its two statements.
      EXPECT_EQ(run("return " + popUp + ".command;"), target + ".HorizSizing = " + popUp + ".getText();" + inspector +
                                                        ".inspect(" + target + ");");
   }

   TEST_F(Inspector, AProfileRowListsTheProfilesByNameIgnoringCase)
   {
      // The row lists the profiles that the editor's scripts keep in GuiDataGroup.
      run("new GuiControlProfile(zebraLook); new GuiControlProfile(AppleLook); new GuiControlProfile(mangoLook);"
          "GuiDataGroup.add(zebraLook); GuiDataGroup.add(AppleLook); GuiDataGroup.add(mangoLook);"
          "new GuiControl(Styled) { profile = mangoLook; }; Fields.inspect(Styled);");
      auto* menu =
         dynamic_cast<GuiPopUpMenuCtrl*>(Sim::findObject(editName("GuiPopUpMenuCtrl", "Styled", "Profile").c_str()));
      ASSERT_TRUE(menu);
      std::vector<std::string> names;
      for (U32 i = 0; i < menu->size(); i++)
      {
         names.push_back(menu->getEntry(i).text);
      }
      // Gives a name's position in the list, or the list's size when it is absent. Only relative
      // positions are compared, so other profiles in the group may stand between these three.
      const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
      EXPECT_LT(at("AppleLook"), at("mangoLook"));
      EXPECT_LT(at("mangoLook"), at("zebraLook"));
      EXPECT_EQ(menu->getScriptValue(), std::string("mangoLook"));
      // Choosing an entry applies the pop-up's text through the row.
      const std::string row = menu->getParentControl()->getIdString();
      const std::string popUp = menu->getIdString();
      EXPECT_EQ(run("return " + popUp + ".command;"), row + ".apply(" + popUp + ".getText());");
   }

   TEST_F(Inspector, AddedDynamicFieldsTakeTheFirstFreeNumber)
   {
      run("new ScriptObject(Growing); Fields.inspect(Growing);");
      GuiInspectorDynamicGroup* group = dynamicGroup();
      ASSERT_TRUE(group);
      for (int i = 0; i < 3; i++)
      {
         // The first field added takes the bare name dynamicField, and numbering starts with 001
         // at the second.
         run(std::string(group->getIdString()) + ".addDynamicField();");
      }
      EXPECT_EQ(field("Growing", "dynamicField"), "defaultValue");
      EXPECT_EQ(field("Growing", "dynamicField001"), "defaultValue");
      EXPECT_EQ(field("Growing", "dynamicField002"), "defaultValue");
      // The group's row list holds field rows alone, while the stack also holds the add button,
      // hence 3 against 4.
      EXPECT_EQ(group->getRows().size(), 3u);
      // The add button stays below the rows.
      EXPECT_EQ(group->getRowStack()->size(), 4u);
      EXPECT_EQ(dynamic_cast<GuiControl*>(group->getRowStack()->last())->getExtent().y, 28);
   }

   TEST_F(Inspector, WithEveryNumberTakenNoDynamicFieldIsAdded)
   {
      // Takes all hundred names: the bare dynamicField and then 001 to 099. The padding is chosen
      // by size, so 7 becomes 007 and 42 becomes 042.
      run("new ScriptObject(Full) { dynamicField = 1; }; for ($i = 1; $i < 100; $i++)"
          " Full.setFieldValue(\"dynamicField\" @ ($i < 10 ? \"00\" : \"0\") @ $i, $i);"
          "new GuiInspectorDynamicGroup(FullGroup);");
      // A group of its own: no inspector need list the hundred rows.
      auto* group = dynamic_cast<GuiInspectorDynamicGroup*>(Sim::findObject("FullGroup"));
      ASSERT_TRUE(group);
      ConsoleCapture console;
      // This group was never given a target, so the call must report that and stop before it looks
      // for a free name.
      group->addDynamicField();
      EXPECT_EQ(console.texts(), (std::vector<std::string>{
                                    "GuiInspectorDynamicGroup::addDynamicField - no target SimObject to add a dynamic field to."}));
      console.clear();
      run("Fields.inspect(Full);");
      dynamicGroup()->addDynamicField();
      // The last numbered field keeps its 99, where an overwrite would have left defaultValue.
      EXPECT_EQ(field("Full", "dynamicField099"), "99");
      const std::vector<std::string> texts = console.texts();
      // The message is searched for among all the captured texts, so other lines logged while
      // inspecting do not matter.
      EXPECT_NE(std::find(texts.begin(), texts.end(),
                          "GuiInspectorDynamicGroup::addDynamicField - every dynamic field name is taken."),
                texts.end());
   }

   TEST_F(Inspector, DynamicRowsAreSortedAndStoreTheWholeValue)
   {
      // beta is created before Alpha, so Alpha coming first shows that the rows are sorted.
      run("new ScriptObject(Notes) { beta = \"b\"; Alpha = \"a\"; }; Fields.inspect(Notes);");
      GuiInspectorDynamicGroup* group = dynamicGroup();
      ASSERT_EQ(group->getRows().size(), 2u);
      EXPECT_EQ(std::string(group->getRows()[0]->getFieldName()), "Alpha");
      EXPECT_EQ(std::string(group->getRows()[1]->getFieldName()), "beta");
      // Dynamic rows have no caption: the rename box shows the name.
      const std::string edit = group->getRows()[1]->getEditControl()->getIdString();
      // The caption part of the name is empty, which leaves two underscores in a row before Field.
      EXPECT_EQ(std::string(group->getRows()[1]->getEditControl()->getName()),
                "IE_GuiTextEditCtrl_" + run("return Notes.getId();") + "__Field");
      const std::string longValue(3000, 'x');
      // Four backslashes here are two in the script and one in the edit, so the edit holds a
      // backslash and a t. The field must end up with a real tab, which means the write expands
      // escapes. The 3000 letters before it would show a value cut to a shorter buffer.
      run(edit + ".setText(\"" + longValue + "\\\\tend\");");
      runField(edit, "AltCommand");
      EXPECT_EQ(field("Notes", "beta"), longValue + "\tend");
   }

   TEST_F(Inspector, RenamingADynamicFieldNeedsAnIdentifier)
   {
      run("new ScriptObject(Named) { old = \"kept\"; }; Fields.inspect(Named);");
      auto* row = dynamic_cast<GuiInspectorDynamicField*>(dynamicGroup()->getRows()[0]);
      ASSERT_TRUE(row);
      ConsoleCapture console;
      run(std::string(row->getIdString()) + ".renameField(\"x;quit();\");");
      // OLD differs from the present name only by case. It gives no message and leaves the field
      // alone, so the two calls together log a single line, the one for the name that is no
      // identifier.
      run(std::string(row->getIdString()) + ".renameField(\"OLD\");");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"GuiInspectorDynamicField::renameField - Invalid field name specified!"}));
      EXPECT_EQ(field("Named", "old"), "kept");

      // The rename box carries the field's current name, so it has to be looked up under old
      // before the rename.
      const std::string box = "IE_GuiTextEditCtrl_" + run("return Named.getId();") + "_old_Rename";
      ASSERT_TRUE(Sim::findObject(box.c_str()));
      run(box + ".setText(\"fresh\");");
      runField(box, "AltCommand");
      EXPECT_EQ(field("Named", "fresh"), "kept");
      EXPECT_EQ(field("Named", "old"), "");
      // The value edit now writes the new field.
      GuiControl* edit = row->getEditControl();
      run(std::string(edit->getIdString()) + ".setText(\"later\");");
      runField(edit->getIdString(), "AltCommand");
      EXPECT_EQ(field("Named", "fresh"), "later");
   }

   TEST_F(Inspector, TheDeleteButtonRemovesTheFieldAndListsTheGroupAgain)
   {
      run("new ScriptObject(Trimmed) { gone = 1; stays = 2; }; Fields.inspect(Trimmed);");
      GuiInspectorDynamicGroup* group = dynamicGroup();
      ASSERT_EQ(group->getRows().size(), 2u);
      // Rows are sorted by name, so index 0 is gone and index 1 is stays.
      GuiControl* row = group->getRows()[0];
      GuiControl* button = nullptr;
      for (SimObject* child : *row)
      {
         // The button is found by its class among the row's children, as the test has no name to
         // look it up by.
         if (std::string(child->getClassName()) == "GuiIconButtonCtrl")
         {
            button = dynamic_cast<GuiControl*>(child);
         }
      }
      ASSERT_TRUE(button);
      // The value edit comes last among the row's children.
      EXPECT_EQ(std::string(dynamic_cast<GuiControl*>(row->last())->getClassName()), "GuiTextEditCtrl");
      // The command lists the group again, so the row and button pointers must not be used after
      // it. The rows are fetched from the group afresh below.
      runField(button->getIdString(), "command");
      EXPECT_EQ(field("Trimmed", "gone"), "");
      ASSERT_EQ(group->getRows().size(), 1u);
      EXPECT_EQ(std::string(group->getRows()[0]->getFieldName()), "stays");
   }

   TEST_F(Inspector, AQuotedFileNameReachesTheBrowserAsText)
   {
      // The script function stands in for the file dialog and records what it is given. The bitmap
      // name is a"); $pwned = 1; (" and, pasted unescaped between quotes, would close the string
      // and run the assignment. An empty $pwned together with the full name in $browsed shows that
      // it arrived as text.
      run("function getLoadFilename(%filter, %callback, %current) { $browsed = %current; $callback = %callback; }"
          "new GuiBitmapCtrl(Pictured) { bitmap = \"a\\\"); $pwned = 1; (\\\"\"; }; Fields.inspect(Pictured);");
      const std::string edit = editName("GuiTextEditCtrl", "Pictured", "bitmap");
      GuiControl* editControl = control(edit.c_str());
      ASSERT_TRUE(editControl);
      auto* row = dynamic_cast<GuiInspectorField*>(editControl->getParentControl());
      ASSERT_TRUE(row);
      GuiControl* button = nullptr;
      for (SimObject* child : *row)
      {
         if (std::string(child->getClassName()) == "GuiButtonCtrl")
         {
            button = dynamic_cast<GuiControl*>(child);
         }
      }
      ASSERT_TRUE(button);
      runField(button->getIdString(), "command");
      EXPECT_EQ(run("return $pwned;"), "");
      EXPECT_EQ(run("return $browsed;"), "a\"); $pwned = 1; (\"");
      // The browser gets the row's apply method as its callback, addressed by the row's id.
      EXPECT_EQ(run("return $callback;"), std::string(row->getIdString()) + ".apply");

      // Out of the inspector's stack, which would give it the stack's width again.
      Sim::getGuiGroup()->addObject(row);
      row->resizeTo(Point2I(0, 0), Point2I(200, 18));
      // In a row 200 wide the edit spans x 99 to 176 and the button 174 to 194, so they overlap by
      // two pixels.
      EXPECT_EQ(boundsText(editControl), "99 0 77 18");
      EXPECT_EQ(boundsText(button), "174 2 20 14");
   }

   TEST_F(Inspector, TheDatablockPopUpListsItsClassByNameDescending)
   {
      // The names tell a descending sort that ignores case from one that does not: ignoring case
      // gives B2, b, a, while comparing character codes would give b, a, B2.
      for (const char* name : {"b", "B2", "a"})
      {
         auto* datablock = new SimDataBlock();
         ASSERT_TRUE(datablock->registerObjectNamed(name));
         Sim::getDataBlockGroup()->addObject(datablock);
      }
      run("new ScriptObject(Holder);");
      SimObject* holder = Sim::findObject("Holder");
      ASSERT_TRUE(holder);
      const AbstractClassRep::Field* internalName =
         holder->getClassRep()->findField(StringTable::insert("internalName"));
      ASSERT_TRUE(internalName);
      // The class name is written in lower case on purpose of the lookup: it must still find
      // SimDataBlock.
      auto* row = new GuiInspectorDatablockField("simdatablock");
      row->setTarget(holder);
      // Target and field are set before registration, and the edit control is asked for only after
      // it. internalName merely serves as a field to bind the row to.
      row->setField(internalName, nullptr);
      ASSERT_TRUE(row->registerObject());
      auto* menu = dynamic_cast<GuiPopUpMenuCtrl*>(row->getEditControl());
      ASSERT_TRUE(menu);
      std::vector<std::string> names;
      for (U32 i = 0; i < menu->size(); i++)
      {
         names.push_back(menu->getEntry(i).text);
      }
      EXPECT_EQ(names, (std::vector<std::string>{"B2", "b", "a"}));
      // The row was never put into an inspector, so the test deletes it itself.
      row->deleteObject();

      ConsoleCapture console;
      // Constructing the row is enough to get the message; it is neither registered nor given a
      // target.
      GuiInspectorDatablockField unknown("NoSuchClass");
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"GuiInspectorDatablockField::setClassName - no class 'NoSuchClass' found!"}));
   }

   TEST_F(Inspector, ADeletedTargetLeavesRowsThatApplyNothing)
   {
      run("new GuiControl(Doomed); Fields.inspect(Doomed);");
      // The name is worked out before the deletion because it needs the target's id.
      const std::string edit = editName("GuiTextEditCtrl", "Doomed", "Position");
      run("Doomed.delete();");
      EXPECT_EQ(run("return Fields.getInspectObject();"), "");
      run(edit + ".setText(\"3 3\");");
      // The edit outlives its target, so its command must cope with having nothing to write to.
      // The capture starts only after this, so the check below sees just the message of the failed
      // inspect.
      runField(edit, "AltCommand");
      ConsoleCapture console;
      run("Fields.inspect(987654);");
      EXPECT_EQ(console.texts(), (std::vector<std::string>{"inspect::inspect(): invalid object: 987654"}));
      // An id that names no object also clears the groups left from the deleted target.
      EXPECT_TRUE(mInspector->getGroups().empty());
   }

   TEST_F(Inspector, AnInspectorOutsideTheCanvasBuildsNothing)
   {
      // Loose is never added to the canvas, so inspect must leave it with neither a target nor
      // groups.
      run("new GuiInspector(Loose); new GuiControl(Seen); Loose.inspect(Seen);");
      EXPECT_EQ(run("return Loose.getInspectObject();"), "");
      EXPECT_TRUE(control<GuiInspector>("Loose")->getGroups().empty());
   }
}
