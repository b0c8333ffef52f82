// Pop-up menus: entries with swatches and hot-key characters, schemes, sorting and the script
// selection paths with their callbacks; the open list placed below or above the control, chosen
// from with the mouse and the keys, and taken down with every temporary control; the extended
// pop-up's category rows and hot tracking.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiPopUpMenuCtrlEx.h"
#include "gui/controls/guiScrollCtrl.h"
#include "sim/simManager.h"

#include <string>

namespace
{
   // Each test starts with a canvas whose content holds one pop-up named Pop, 200 by 20 at
   // 100,100. The script callbacks append to $heard, so one string shows which callbacks ran and
   // in what order. Clicks and keys go in through the canvas and not straight to the control, so
   // the tests also cover how input reaches the open list.
   class PopUpMenus : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up has to run first, because the script below already talks to Canvas.
         GuiCanvasTest::SetUp();
         // The four font colours all differ, so a test can tell from a colour alone which of them
         // was picked. Each callback ends its entry with a semicolon: choosing Pear from the usual
         // entries leaves "select 20 Pear;".
         run("new GuiControlProfile(PopProfile) { modal = true; canKeyFocus = true; fontType = \"Arial\";"
             " fontSize = 14; fontColor = \"1 1 1\"; fontColorHL = \"2 2 2\"; fontColorSEL = \"3 3 3\";"
             " fontColorNA = \"4 4 4\"; };"
             "new GuiControlProfile(ScreenProfile) { modal = true; };"
             "new GuiControl(Content) { profile = ScreenProfile; extent = \"1024 768\"; }; "
             "Canvas.setContent(Content);"
             "new GuiPopUpMenuCtrl(Pop) { profile = PopProfile; position = \"100 100\"; extent = \"200 20\";"
             " variable = \"$popValue\"; };"
             "Content.add(Pop);"
             "function Pop::onSelect(%this, %id, %text) { $heard = $heard @ \"select \" @ %id @ \" \" @ "
             "%text @ \";\"; }"
             "function Pop::onCancel(%this) { $heard = $heard @ \"cancel;\"; }"
             "$heard = \"\";");
         mPop = control<GuiPopUpMenuCtrl>("Pop");
      }

      // The ids 10, 20 and 30 are kept apart from the row numbers 0, 1 and 2, so code that mixes
      // up an id and a row fails a check instead of passing by luck.
      void fill() { run("Pop.add(\"Apple\", 10); Pop.add(\"Pear\", 20); Pop.add(\"Plum\", 30);"); }

      // The canvas point in the middle of a row of the open list.
      Point2I rowPoint(S32 row) const
      {
         // The list control exists only while the list is open, so a point must be worked out
         // before the click that closes it.
         GuiPopupTextListCtrl* list = mPop->getListControl();
         const S32 height = list->getCellSize().y;
         // Half a cell is added to reach the middle of the row: with cells 16 high, row 2 gives y
         // = 2 * 16 + 8 = 40 inside the list. The row is not checked against the row count, which
         // lets a test ask for a point just past the last row.
         return list->localToGlobalCoord(Point2I(10, row * height + height / 2));
      }

      void click(const Point2I& at)
      {
         // The button events carry no position of their own, so the move has to come before them.
         moveTo(at.x, at.y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
      }

      bool key(U16 code)
      {
         InputEvent event;
         event.deviceType = KeyboardDeviceType;
         event.objType = SI_KEY;
         event.objInst = code;
         // Only the press is sent. The tests that use this expect the list to react to the key
         // going down.
         event.action = SI_MAKE;
         return mCanvas->processInputEvent(&event);
      }

      // The rows of the open list, joined by "|".
      std::string listRows() const
      {
         std::string rows;
         // The rows are read from the list control and not from the pop-up's entries, so the
         // result shows the displayed order, which differs from the entry order when the list is
         // reversed. The list must be open.
         GuiPopupTextListCtrl* list = mPop->getListControl();
         for (U32 i = 0; i < list->getRowCount(); i++)
         {
            rows += (i ? "|" : "") + list->getRow(i).text;
         }
         return rows;
      }

      std::string heard() { return variable("$heard"); }

      // A plain pointer that nothing clears when a script deletes the control. A test that deletes
      // Pop must look it up by name afterwards and leave this alone. The derived fixture points it
      // at its own control, so the helpers above work there too.
      GuiPopUpMenuCtrl* mPop = nullptr;
   };

   TEST_F(PopUpMenus, EntriesKeepTheirSwatchesHotKeysAndTextsCutOnACharacter)
   {
      // The text before the first bar becomes the entry's text and the numbers after it the
      // swatch. The character after the tilde becomes the hot key, while the tilde stays in the
      // text.
      run("Pop.add(\"Red|255|0|0\", 1); Pop.add(\"Save ~S\", 2); Pop.add(\"Half|7\", 3);");
      ASSERT_EQ(mPop->size(), 3u);
      EXPECT_EQ(mPop->getEntry(0).text, "Red");
      ColorI swatch;
      // Swatches are looked up by id, here 1 to 3, while getEntry takes a position, here 0 to 2.
      ASSERT_TRUE(mPop->getColoredBox(swatch, 1));
      EXPECT_EQ(swatch, ColorI(255, 0, 0, 255));
      EXPECT_EQ(mPop->getEntry(1).text, "Save ~S");
      EXPECT_EQ(mPop->getEntry(1).ascii, U16('S'));
      EXPECT_FALSE(mPop->getColoredBox(swatch, 2));
      ASSERT_TRUE(mPop->getColoredBox(swatch, 3)) << "missing swatch fields read as 0";
      EXPECT_EQ(swatch, ColorI(7, 0, 0, 255));

      // 254 bytes and a two-byte character: the character does not fit and is not split.
      const std::string text = std::string(254, 'a') + "\xC3\xA9";
      // The limit is 255 bytes, and 254 + 2 = 256 is one too many. A plain cut at 255 would keep
      // the first byte of the character, 0xC3, without its second, so the text ends at 254.
      mPop->appendEntry(text.c_str(), 4, 0);
      EXPECT_EQ(mPop->getEntry(3).text, std::string(254, 'a'));
      // With one-byte characters there is nothing to split, so 300 bytes are cut to the full 255.
      mPop->appendEntry(std::string(300, 'b').c_str(), 5, 0);
      EXPECT_EQ(mPop->getEntry(4).text.size(), 255u);
   }

   TEST_F(PopUpMenus, LookupsAndSelectionFromScript)
   {
      fill();
      // The value 0 stands for no selection, so a script cannot tell an entry with id 0 from an
      // empty selection through this call.
      EXPECT_EQ(run("return Pop.getSelected();"), "0") << "nothing selected";
      EXPECT_EQ(run("return Pop.findText(\"Pear\");"), "20");
      EXPECT_EQ(run("return Pop.findText(\"pear\");"), "-1") << "case-sensitive";
      EXPECT_EQ(run("return Pop.getTextById(30);"), "Plum");
      // An unknown id gives an empty text, while findText above reports a miss as -1.
      EXPECT_EQ(run("return Pop.getTextById(99);"), "");
      EXPECT_EQ(run("return Pop.size();"), "3");

      run("Pop.setSelected(20);");
      EXPECT_EQ(run("return Pop.getSelected();"), "20");
      EXPECT_EQ(run("return Pop.getText();"), "Pear");
      EXPECT_EQ(heard(), "select 20 Pear;");
      // $heard is emptied first, or the entry left by selecting Pear would hide whether this call
      // stayed silent.
      run("$heard = \"\"; Pop.setSelected(30, false);");
      EXPECT_EQ(heard(), "") << "no callback when told not to";
      EXPECT_EQ(run("return Pop.getText();"), "Plum");

      // The Command is set only now, so the selections made above cannot add to the count.
      run("Pop.command = \"$commands++;\"; $commands = 0;");
      // No entry has the id 42. The call drops the selection, empties the text, and runs onCancel
      // as well as the Command.
      run("Pop.setSelected(42);");
      EXPECT_EQ(heard(), "cancel;");
      EXPECT_EQ(variable("$commands"), "1") << "an unknown id runs the Command";
      EXPECT_EQ(run("return Pop.getText();"), "");
      run("Pop.setSelected(-1);");
      EXPECT_EQ(variable("$commands"), "1") << "-1 does not";

      // The text was emptied by the unknown id above, so it stays empty here when the selection of
      // id 10 is not allowed to replace it. Had Plum still been shown, the expected text would be
      // Plum.
      run("Pop.replaceText(\"true\"); Pop.setSelected(10);");
      EXPECT_EQ(run("return Pop.getText();"), "") << "\"true\" reads as 0 and stops text replacement";
      // Id 10 is selected already, yet selecting it again brings its text in, so a repeated id
      // must not be skipped as if nothing had changed.
      run("Pop.replaceText(1); Pop.setSelected(10);");
      EXPECT_EQ(run("return Pop.getText();"), "Apple");

      // The first entry is picked by position, and its id 10 is what the callback receives.
      run("$heard = \"\"; Pop.setFirstSelected();");
      EXPECT_EQ(heard(), "select 10 Apple;");
      run("Pop.setNoneSelected();");
      EXPECT_EQ(run("return Pop.getSelected();"), "0");
   }

   TEST_F(PopUpMenus, SortingReordersAndClearKeepsTheSchemes)
   {
      // The three orders are all different. Added order is b, C, a; by text without regard to case
      // it is a, b, C; by id it is C, a, b. A sort by plain byte values would put the capital
      // first and give "Cab" where "abC" is expected.
      run("Pop.add(\"b\", 3); Pop.add(\"C\", 1); Pop.add(\"a\", 2);");
      run("Pop.sort();");
      EXPECT_EQ(mPop->getEntry(0).text + mPop->getEntry(1).text + mPop->getEntry(2).text, "abC");
      run("Pop.sortID();");
      EXPECT_EQ(mPop->getEntry(0).text + mPop->getEntry(1).text + mPop->getEntry(2).text, "Cab");

      // This tries three edge cases at once: a scheme with the id 0, a second scheme reusing the
      // id 5, and a colour with its blue part left out, which reads as 0.
      run("Pop.addScheme(0, \"9 9 9\", \"9 9 9\", \"9 9 9\");"
          "Pop.addScheme(5, \"10 20 30\", \"40 50\", \"70 80 90\");"
          "Pop.addScheme(5, \"1 1 1\", \"1 1 1\", \"1 1 1\");");
      // An entry is selected first so that clear has a shown text to remove along with the
      // entries.
      run("Pop.setSelected(2); Pop.clear();");
      EXPECT_EQ(run("return Pop.size();"), "0");
      EXPECT_EQ(run("return Pop.getText();"), "");
      // The entry x names scheme 5, while y names none. It must take its colour from the profile
      // and not the "9 9 9" offered under scheme id 0.
      run("Pop.add(\"x\", 8, 5); Pop.add(\"y\", 9);");
      ColorI color;
      ASSERT_TRUE(mPop->getFontColor(color, 8, false, false));
      EXPECT_EQ(color, ColorI(10, 20, 30, 255)) << "the first scheme with the id, kept across clear";
      // With the last flag set, the second colour of the scheme is returned; with both flags clear
      // it is the first.
      ASSERT_TRUE(mPop->getFontColor(color, 8, false, true));
      EXPECT_EQ(color, ColorI(40, 50, 0, 255));
      ASSERT_TRUE(mPop->getFontColor(color, 9, false, false));
      EXPECT_EQ(color, ColorI(4, 4, 4, 255)) << "no scheme: the profile's colours";
      // The result is false when no entry has the id, so a caller has to test it before using the
      // colour.
      EXPECT_FALSE(mPop->getFontColor(color, 77, false, false));
   }

   TEST_F(PopUpMenus, EnumContentAddsTheTableInOrderOrWarns)
   {
      ConsoleCapture capture;
      // Three failures in turn: no such class, no such field, and a field that exists but has no
      // table of names. Each prints one warning and adds no entries. The warnings repeat the names
      // as the caller spelled them, though "guicontrol" does find the class.
      run("Pop.setEnumContent(\"NoSuchClass\", \"x\");"
          "Pop.setEnumContent(\"guicontrol\", \"noSuchField\");"
          "Pop.setEnumContent(\"GuiControl\", \"profile\");");
      const std::vector<std::string> expected = {
         "failed to locate class rep for 'NoSuchClass'",
         "failed to locate field 'noSuchField' for class 'guicontrol'",
         "field 'profile' is not an enumeration for class 'GuiControl'"};
      EXPECT_EQ(capture.texts(), expected);
      EXPECT_EQ(mPop->size(), 0u);

      // The field name is matched without regard to case. Ids come from the enumeration's values,
      // so the last of the five entries has id 4.
      run("Pop.setEnumContent(\"GuiControl\", \"HORIZSIZING\");");
      ASSERT_EQ(mPop->size(), 5u);
      EXPECT_EQ(mPop->getEntry(0).text, "right");
      EXPECT_EQ(mPop->getEntry(4).text, "relative");
      EXPECT_EQ(mPop->getEntry(4).id, 4);
   }

   TEST_F(PopUpMenus, AClickedRowIsChosenAndTheListGoesWithItsControls)
   {
      fill();
      run("Pop.command = \"$commands++;\"; $commands = 0;");
      // The control covers 100 to 300 across and 100 to 120 down, so this point lies on it.
      click(Point2I(150, 110));
      ASSERT_TRUE(mPop->isListOpen());
      GuiPopupTextListCtrl* list = mPop->getListControl();
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(listRows(), "Apple|Pear|Plum");
      const Point2I below = list->localToGlobalCoord(Point2I(0, 0));
      EXPECT_GE(below.y, 120) << "the list opens below the control";
      // The canvas keeps its dialogs in order, and its last child is the one on top.
      GuiControl* top = static_cast<GuiControl*>(mCanvas->last());
      EXPECT_NE(dynamic_cast<GuiPopUpBackgroundCtrl*>(top), nullptr) << "the background is the top dialog";
      EXPECT_EQ(top->getLayer(), 99);
      // The id is kept because the list pointer must not be used once the list has closed. Looking
      // the id up afterwards is a sound way to ask whether the object still exists.
      const SimObjectId listId = list->getId();

      click(rowPoint(1));
      EXPECT_FALSE(mPop->isListOpen());
      EXPECT_EQ(heard(), "select 20 Pear;");
      EXPECT_EQ(run("return Pop.getText();"), "Pear");
      EXPECT_EQ(variable("$popValue"), "20") << "the variable holds the id";
      EXPECT_EQ(variable("$commands"), "1");
      EXPECT_EQ(dynamic_cast<GuiPopUpBackgroundCtrl*>(mCanvas->last()), nullptr);
      EXPECT_EQ(Sim::findObjectById(listId), nullptr) << "the list is unregistered at once";
      EXPECT_EQ(mPop->getListControl(), nullptr);
   }

   TEST_F(PopUpMenus, EscapeCancelsAndReturnChoosesTheHighlightedRow)
   {
      fill();
      // The selection is made silently so that $heard holds nothing but what closing the list
      // adds.
      run("Pop.setSelected(10, false); Pop.forceOnAction();");
      ASSERT_TRUE(mPop->isListOpen());
      EXPECT_EQ(mPop->getListControl()->getSelectedCell().y, 0) << "the selected entry's row is selected";
      key(KEY_ESCAPE);
      EXPECT_FALSE(mPop->isListOpen());
      EXPECT_EQ(heard(), "cancel;");

      // After the cancel the list opens with no row selected. The first Down goes to row 0 and the
      // second to row 1, which is Pear. Had row 0 still been selected, two steps would have ended
      // on Plum.
      run("$heard = \"\"; Pop.forceOnAction();");
      key(KEY_DOWN);
      key(KEY_DOWN);
      key(KEY_RETURN);
      EXPECT_EQ(heard(), "select 20 Pear;") << "from no row, the first key selects row 0";
   }

   TEST_F(PopUpMenus, APressOnTheBackgroundKeepsTheRowSelectedAtOpening)
   {
      fill();
      run("Pop.setSelected(20, false); Pop.forceOnAction();");
      // The point is far from both the control and its list, so the press lands on the background.
      // Unlike Escape, this reports the selected row through onSelect and not onCancel.
      click(Point2I(800, 600));
      EXPECT_FALSE(mPop->isListOpen());
      EXPECT_EQ(heard(), "select 20 Pear;");
   }

   TEST_F(PopUpMenus, NearTheBottomTheListOpensAboveReversedWhenAsked)
   {
      fill();
      // The control ends at 700 + 20 = 720, which leaves 48 pixels of the 768 high canvas below
      // it, so the list is placed above.
      run("Pop.position = \"100 700\"; Pop.reverseTextList = true; Pop.forceOnAction();");
      ASSERT_TRUE(mPop->isListOpen());
      GuiPopupTextListCtrl* list = mPop->getListControl();
      const Point2I top = list->localToGlobalCoord(Point2I(0, 0));
      EXPECT_LT(top.y + list->getExtent().y, 701) << "the list ends above the control";
      EXPECT_EQ(listRows(), "Plum|Pear|Apple");
      // The clicked row has to be turned back into an entry: row 0 of the reversed list is entry
      // 2, with id 30. Using the row number directly would choose Apple.
      click(rowPoint(0));
      EXPECT_EQ(heard(), "select 30 Plum;") << "row 0 is the last entry";
      EXPECT_EQ(run("return Pop.getSelected();"), "30");
   }

   TEST_F(PopUpMenus, AScriptDeletingThePopUpFromItsChoiceLeavesNothingBehind)
   {
      fill();
      // This replaces the logging callback with one that deletes the control while it is still
      // handling its own choice. From then on mPop points at nothing usable, so the checks go by
      // name and by what the canvas holds.
      run("function Pop::onSelect(%this, %id, %text) { %this.delete(); }");
      run("Pop.forceOnAction();");
      const Point2I at = rowPoint(0);
      click(at);
      EXPECT_EQ(Sim::findObject("Pop"), nullptr);
      EXPECT_EQ(dynamic_cast<GuiPopUpBackgroundCtrl*>(mCanvas->last()), nullptr);
      // Simulation time moves on so that an event still queued for the deleted controls would run
      // here, inside the test.
      Sim::advanceTime(1);
   }

   TEST_F(PopUpMenus, ClosedAndOpenControlsDrawTheirRows)
   {
      run("Pop.add(\"Red|255|0|0\", 1); Pop.add(\"Green\", 2); Pop.setSelected(1, false);");
      const std::vector<DrawnShape> closed = render(mPop);
      EXPECT_FALSE(closed.empty());
      run("Pop.forceOnAction();");
      GuiPopupTextListCtrl* list = mPop->getListControl();
      // The shapes pile up from one drawing to the next, so the count taken now is the index of
      // the first shape the next call adds.
      const std::size_t before = DrawingReader::shapes().size();
      // Row 1, the one without a swatch, is drawn directly as not selected but under the mouse.
      list->onRenderCell(Point2I(0, 0), Point2I(0, 1), false, true);
      const std::vector<DrawnShape> all = DrawingReader::shapes();
      ASSERT_GT(all.size(), before);
      EXPECT_EQ(all[before].kind, DrawnShape::RectFill);
      // The colour parts are unsigned, so their sum can be 0 only if all three are 0.
      EXPECT_EQ(all[before].color[0] + all[before].color[1] + all[before].color[2], 0u)
         << "the hovered row is drawn black";
   }

   // The base set-up still creates Pop, but mPop is moved to PopEx so that rowPoint, listRows and
   // the tests' own checks use the extended control. Its rows are Fruit at 0, Apple at 1 and Pear
   // at 2: the category takes up a row of its own.
   class ExtendedPopUp : public PopUpMenus
   {
   protected:
      void SetUp() override
      {
         // PopProfile and Content come from this call, so it must precede the script that uses
         // them.
         PopUpMenus::SetUp();
         run("new GuiPopUpMenuCtrlEx(PopEx) { profile = PopProfile; position = \"400 100\"; extent = \"200 "
             "20\"; };"
             "Content.add(PopEx);"
             "function PopEx::onSelect(%this, %id, %text) { $heard = $heard @ \"select \" @ %id @ \" \" @ "
             "%text @ \";\"; }"
             "function PopEx::onHotTrackItem(%this, %id) { $tracked = %id; }"
             "PopEx.addCategory(\"Fruit\"); PopEx.add(\"Apple\", 10); PopEx.add(\"Pear\", 20);");
         mPop = control<GuiPopUpMenuCtrlEx>("PopEx");
      }
   };

   TEST_F(ExtendedPopUp, ACategoryRowKeepsTheListOpenAndReturnStillChoosesIt)
   {
      run("PopEx.forceOnAction();");
      ASSERT_TRUE(mPop->isListOpen());
      // Row 0 is the category. The click highlights it without choosing it, which is why Return,
      // sent next, finds a row to act on and reports it with the id -1.
      click(rowPoint(0));
      EXPECT_TRUE(mPop->isListOpen()) << "a category cannot be chosen with the mouse";
      EXPECT_EQ(heard(), "");
      key(KEY_RETURN);
      EXPECT_EQ(heard(), "select -1 Fruit;");

      run("$heard = \"\"; PopEx.forceOnAction();");
      // The point is stored because it is used again for the click at the end, after the mouse has
      // been moved away.
      const Point2I row = rowPoint(2);
      moveTo(row.x, row.y);
      EXPECT_EQ(variable("$tracked"), "20");
      // The rows are 0 to 2, so row 3 is one cell below the last.
      const Point2I past = rowPoint(3);
      // The point lies outside the list, and the lock makes the list receive the move all the
      // same. It is released before the click so that the click is routed normally.
      mCanvas->mouseLock(mPop->getListControl());
      moveTo(past.x, past.y);
      mCanvas->mouseUnlock(mPop->getListControl());
      EXPECT_EQ(variable("$tracked"), "-1") << "below the rows";
      click(row);
      EXPECT_EQ(heard(), "select 20 Pear;");
   }

   TEST_F(ExtendedPopUp, SetSelectedAlwaysNotifies)
   {
      // The fixture gives PopEx no onCancel, so it is defined here. Id 99 belongs to no entry, and
      // so both onCancel and the Command are expected.
      run("function PopEx::onCancel(%this) { $heard = $heard @ \"cancel;\"; }"
          "PopEx.command = \"$commands++;\"; $commands = 0; PopEx.setSelected(99);");
      EXPECT_EQ(heard(), "cancel;");
      EXPECT_EQ(variable("$commands"), "1");
      run("$heard = \"\"; PopEx.setSelected(10);");
      EXPECT_EQ(heard(), "select 10 Apple;");
      EXPECT_EQ(run("return PopEx.getText();"), "Apple");
   }
}
