// The tree view: script items with reused ids, links, texts to the root and moves; object trees
// opened on sets, their labels, lazy children, selection callbacks, locking, deleting and drops
// that move objects between sets; clicks, keys and the drag line; and wakes that fail.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "sim/simManager.h"
#include "sim/simSet.h"

#include <algorithm>

namespace
{
   // Puts a tree inside a scroll control on a canvas, drives it through script commands and direct
   // mouse and key calls, and compares ids, row texts, set members and console lines with what is
   // expected. Set-up builds the profile, its skin and the controls in that order, and the tests
   // then either insert script items or open a small group of objects. The helpers that aim at
   // rows and join their texts read the tree's visible list as it stands, so a test that expands
   // items or changes a set through script rebuilds that list before reading it. The tests also
   // share script globals and callback functions in the tree's own namespace, which record what
   // the tree reports.
   class TreeView : public GuiCanvasTest
   {
   protected:
      // Pieces of the skin: the measure piece, the row buttons, lines and the glow.
      static constexpr U32 SkinPieces = 13;

      void SetUp() override
      {
         // The base set-up has to come first, because the rest runs script and puts its content on
         // Canvas.
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(TreeProfile) { fontType = \"Arial\"; fontSize = 14; fontColor = \"1 2 3\";"
             " fontColorSEL = \"4 5 6\"; fillColorHL = \"7 8 9\"; };"
             "new GuiControlProfile(ScrollProfile);");
         // The skin must be in place before the tree joins the canvas: a tree whose profile has no
         // bitmap array fails its wake and cannot be found afterwards.
         keepSkin(control<GuiControlProfile>("TreeProfile"), "treeSkin", SkinPieces);
         // Content goes on the canvas first, so the tree wakes as soon as it is added. With both
         // scroll bars off, none of them takes room from the rows.
         run("new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiScrollCtrl(Scroller) { profile = ScrollProfile; extent = \"600 600\"; hScrollBar = \"alwaysOff\";"
             " vScrollBar = \"alwaysOff\"; }; Content.add(Scroller);"
             "new GuiTreeViewCtrl(Tree) { profile = TreeProfile; }; Scroller.add(Tree);");
         mTree = control<GuiTreeViewCtrl>("Tree");
         // A fatal failure during set-up makes GoogleTest skip the test body, so no test goes on
         // to use a null tree.
         ASSERT_NE(mTree, nullptr);
      }

      // A canvas point on a visible row: on its text, or on its expand button.
      Point2I rowPoint(S32 row, bool onButton = false) const
      {
         // The row must exist in the list as last built, because the index is not checked. A row
         // found before an expand or collapse may mean another item afterwards.
         const GuiTreeViewCtrl::Item* item = mTree->getVisibleItems()[std::size_t(row)];
         const S32 left = item->tabLevel * 16;
         const S32 button = mTree->getControlProfile()->getBitmapArrayRects()[0].extent.x;
      // Rows are 20 high and each level indents by 16; the button is as wide as the skin's first
      // piece. With a 12 wide button, the text of row 2 at level 1 is hit at x = 16 + 12 + 4 = 32
      // and y = 2 * 20 + 10 = 50, while its button is hit at x = 16.
      const Point2I local(onButton ? left : left + button + 4, row * 20 + 10);
         return mTree->localToGlobalCoord(local);
      }

      // Press and release share one point, worked out before the press, so a press that changes
      // the rows does not shift the release. The handlers are called directly, without going
      // through the canvas.
      void click(S32 row, U8 modifier = 0, bool onButton = false)
      {
         GuiEventInfo event;
         event.modifier = modifier;
         event.mouseClickCount = 1;
         event.mousePoint = rowPoint(row, onButton);
         mTree->onMouseDown(event);
         mTree->onMouseUp(event);
      }

      // Passes back the tree's own answer, which the arrow key test relies on: false means that
      // the key had nothing to move to or change.
      bool key(U8 keyCode, U8 modifier = 0)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         event.modifier = modifier;
         return mTree->onKeyDown(event);
      }

      // The rows' texts joined by "|".
      std::string rows() const
      {
         std::string joined;
         // This reads the visible list without building it. The bar goes in only once some text
         // has been joined, so an empty first text would leave no bar behind it.
         for (const GuiTreeViewCtrl::Item* item : mTree->getVisibleItems())
         {
            joined += (joined.empty() ? "" : "|") + mTree->getDisplayText(item);
         }
         return joined;
      }

      // Names of a set's members in order, joined by spaces.
      static std::string members(const char* setName)
      {
         std::string joined;
         // The name must belong to a live SimSet and each member must have a name, since both are
         // used without a check.
         for (SimObject* member : *dynamic_cast<SimSet*>(Sim::findObject(setName)))
         {
            joined += (joined.empty() ? "" : " ") + std::string(member->getName());
         }
         return joined;
      }

      // Units holds A, B and C; Units and Other sit in Level.
      void openLevel(const char* okToEdit = "true")
      {
         // Leaves six items in the order Level, Units, A, B, C, Other, which are rows 0 to 5.
         run("new SimGroup(Level) { new SimGroup(Units) { new ScriptObject(A); new ScriptObject(B);"
             " new ScriptObject(C); }; new SimGroup(Other); };");
         // The tree must be new or cleared, because Level is expected to get id 1. It takes two
         // rounds: the first build creates the item for Units, whose id can then be looked up, and
         // only the second round creates items for A, B and C. okToEdit is pasted into the script
         // as it stands.
         run(std::string("Tree.open(Level, ") + okToEdit + "); Tree.expandItem(1); Tree.buildVisibleTree(false);"
            "Tree.expandItem(Tree.findItemByObjectId(Units.getId())); Tree.buildVisibleTree(false);");
      }

      // Names are interned ignoring case: the label spells the name as the string table keeps it.
      std::string label(const char* objectName, const char* className)
      {
         // For an object A with id 1500 this gives "1500: ScriptObject - A". The class comes from
         // the caller, so a test states the class it expects instead of reading it from the
         // object.
         return id(objectName) + ": " + className + " - " + Sim::findObject(objectName)->getName();
      }

      // Object ids are handed out at run time, so the tests ask for them, as text that can be
      // compared directly with script results.
      std::string id(const char* objectName) { return run(std::string("return ") + objectName + ".getId();"); }

      // Points at the script object named Tree but does not own it. A test that deletes that
      // object has to clear this pointer as well.
      GuiTreeViewCtrl* mTree = nullptr;
   };

   // The first argument of insertItem is the parent's id, with 0 for a new root. The optional
   // third one is the value that getItemValue returns.
   TEST_F(TreeView, ScriptItemsGetIdsInOrderAndTextToTheRoot)
   {
      EXPECT_EQ(run("return Tree.insertItem(0, \"root\", \"r\");"), "1");
      EXPECT_EQ(run("return Tree.insertItem(1, \"child\");"), "2");
      EXPECT_EQ(run("return Tree.insertItem(2, \"grandchild\");"), "3");
      EXPECT_EQ(run("return Tree.getTextToRoot(3, \"/\");"), "root/child/grandchild");
      // 0 stands for "no such item" here: root 1 has no next sibling and item 2 has no previous
      // one. The other answers are the first child of 1, the parent of 3 and the first root.
      EXPECT_EQ(run("return Tree.getChild(1) SPC Tree.getParent(3) SPC Tree.getNextSibling(1) SPC "
                    "Tree.getPrevSibling(2) SPC Tree.getFirstRootItem();"),
                "2 2 0 0 1");
      EXPECT_EQ(run("return Tree.getItemValue(1);"), "r");
      EXPECT_EQ(rows(), "root") << "a collapsed root hides its children";
      // The grandchild's parent is expanded while the root is still collapsed, which is the case
      // where the ancestors matter.
      run("Tree.expandItem(2);");
      EXPECT_EQ(run("return Tree.expandItem(1);"), "1") << "expanding an item expands its ancestors";
      run("Tree.buildVisibleTree(false);");
      EXPECT_EQ(rows(), "root|child|grandchild");

      // Capturing starts only here, so the list holds just the lines of the three bad calls, in
      // call order. Each call logs once and returns "0" or an empty text.
      ConsoleCapture capture;
      EXPECT_EQ(run("return Tree.insertItem(99, \"x\");"), "0");
      EXPECT_EQ(run("return Tree.getChild(42);"), "0");
      EXPECT_EQ(run("return Tree.getTextToRoot(42, \"/\");"), "");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"GuiTreeViewCtrl::insertItem: invalid parent id!",
                                                           "GuiTreeViewCtrl::getChild: invalid item id!",
                                                           "GuiTreeViewCtrl::getTextToRoot: invalid start item id!"}));
   }

   // The ids are a = 1 with child b = 2, which holds c = 3 and d = 4, then e = 5 with child f = 6.
   TEST_F(TreeView, RemovedIdsAreReusedAndSubtreesLeaveTheCount)
   {
      for (const char* script : {"Tree.insertItem(0, \"a\");", "Tree.insertItem(1, \"b\");", "Tree.insertItem(2, \"c\");",
                                 "Tree.insertItem(2, \"d\");", "Tree.insertItem(0, \"e\");", "Tree.insertItem(5, \"f\");"})
      {
         run(script);
      }
      EXPECT_EQ(run("return Tree.getItemCount();"), "6");
      // Taking out e takes f with it, so 6 items become 4. The child's id is freed before the
      // parent's, and the next two inserts get them back in reverse: 5, then 6.
      EXPECT_EQ(run("return Tree.removeItem(5);"), "1");
      EXPECT_EQ(run("return Tree.getItemCount();"), "4");
      EXPECT_EQ(run("return Tree.insertItem(0, \"g\");"), "5") << "the last freed id first: the parent";
      EXPECT_EQ(run("return Tree.insertItem(0, \"h\");"), "6");
      // Item 1 goes together with 2, 3 and 4, leaving only g and h. Item 3 is then already gone,
      // so removing it by itself reports "0".
      EXPECT_EQ(run("return Tree.removeItem(1);"), "1");
      EXPECT_EQ(run("return Tree.getItemCount();"), "2") << "a child with grandchildren goes whole";
      EXPECT_EQ(run("return Tree.removeItem(3);"), "0");
      run("Tree.clear();");
      EXPECT_EQ(run("return Tree.getItemCount() SPC Tree.getFirstRootItem();"), "0 0");
      // Clearing also forgets the freed ids: numbering starts again at 1.
      EXPECT_EQ(run("return Tree.insertItem(0, \"again\");"), "1");
   }

   TEST_F(TreeView, MovesSearchesAndEditsKeepTheirRules)
   {
      // The children of item 1 are one = 2, two = 3 and One = 4. Searching for "One" has to pass
      // over item 2, which differs only in case.
      run("Tree.insertItem(0, \"Root\"); Tree.insertItem(1, \"one\"); Tree.insertItem(1, \"two\");"
          "Tree.insertItem(1, \"One\");");
      EXPECT_EQ(run("return Tree.findItemByName(\"One\");"), "4") << "names are case-sensitive";
      EXPECT_EQ(run("return Tree.findItemByName(\"none\");"), "0");
      // The children go from 2, 3, 4 to 3, 2, 4, and moving item 3 down again restores the first
      // order.
      run("Tree.moveItemUp(3);");
      EXPECT_EQ(run("return Tree.getChild(1) SPC Tree.getNextSibling(3);"), "3 2");
      run("Tree.moveItemDown(3);");
      EXPECT_EQ(run("return Tree.getChild(1) SPC Tree.getNextSibling(3);"), "2 4");

      ConsoleCapture capture;
      // These are the four refusals: a lone root, a first child, a last child and an unknown id.
      // Each call logs exactly one line, and the first two share the same text.
      run("Tree.moveItemUp(1); Tree.moveItemUp(2); Tree.moveItemDown(4); Tree.moveItemUp(77);");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!",
                                                           "GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!",
                                                           "GuiTreeViewCtrl::moveItemDown: no next sibling?",
                                                           "GuiTreeViewCtrl::moveItemUp: invalid item id!"}));
      EXPECT_EQ(run("return Tree.editItem(2, \"uno\", \"1\");"), "1");
      EXPECT_EQ(run("return Tree.getItemText(2) SPC Tree.getItemValue(2);"), "uno 1");
   }

   TEST_F(TreeView, OpeningAMissingSetOpensTheRootGroup)
   {
      run("Tree.open(\"NoSuchThing\");");
      const GuiTreeViewCtrl::Item* root = mTree->getRootItem();
      // This has to be fatal, because the next line reads through the pointer.
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(root->object.getObject(), Sim::getRootGroup());
      EXPECT_EQ(mTree->getItemCount(), 1) << "children wait until the root is expanded";
   }

   TEST_F(TreeView, ObjectLabelsNameTheIdClassAndNameOrInternalName)
   {
      // The three objects cover the three label forms: a name after a dash, an internal name in
      // brackets, and only the id and class when there is neither. The unnamed ones are reached
      // through the ids kept in script globals.
      run("new SimGroup(Units); $internal = new SimGroup() { internalName = \"squadOfTree\"; };"
          "$plain = new ScriptObject();");
      // A null parent makes the item a root, so the three items do not depend on each other.
      GuiTreeViewCtrl::Item* item = mTree->addInspectorDataItem(nullptr, Sim::findObject("Units"));
      EXPECT_EQ(mTree->getDisplayText(item), id("Units") + ": SimGroup - Units");
      EXPECT_EQ(item->icon, 1) << "the class icon of SimGroup";
      SimObject* internal = Sim::findObject(variable("$internal").c_str());
      item = mTree->addInspectorDataItem(nullptr, internal);
      EXPECT_EQ(mTree->getDisplayText(item), std::to_string(internal->getId()) + ": SimGroup [squadOfTree]");
      item = mTree->addInspectorDataItem(nullptr, Sim::findObject(variable("$plain").c_str()));
      EXPECT_EQ(mTree->getDisplayText(item), variable("$plain") + ": ScriptObject");
      EXPECT_EQ(item->icon, GuiTreeViewCtrl::DefaultIcon);

      ConsoleCapture capture;
      // An item that stands for an object refuses both the path text and the edit, logging one
      // line for each. Asking for its value succeeds without a line and gives the object's id,
      // hence two lines from three calls.
      EXPECT_EQ(run("return Tree.getTextToRoot(" + std::to_string(item->id) + ", \"/\");"), "");
      EXPECT_EQ(run("return Tree.editItem(" + std::to_string(item->id) + ", \"a\", \"b\");"), "0");
      EXPECT_EQ(run("return Tree.getItemValue(" + std::to_string(item->id) + ");"), variable("$plain"));
      EXPECT_EQ(capture.texts().size(), 2u);
   }

   TEST_F(TreeView, SetItemsFillLazilyAndLoseDeletedMembers)
   {
      run("new SimGroup(Level) { new SimGroup(Units) { new ScriptObject(A); }; };");
      run("Tree.open(Level);");
      EXPECT_EQ(mTree->getItemCount(), 1);
      // Passing true creates the items below collapsed sets too: Level = 1, Units = 2 and A = 3.
      // The rows still follow the expansion, so both sets are expanded before the rows are read.
      run("Tree.buildVisibleTree(true);");
      EXPECT_EQ(mTree->getItemCount(), 3) << "a forced build fills every set";
      run("Tree.expandItem(1); Tree.expandItem(2); Tree.buildVisibleTree(false);");
      EXPECT_EQ(rows(), label("Level", "SimGroup") + "|" + label("Units", "SimGroup") + "|" + label("A", "ScriptObject"));
      EXPECT_TRUE(Sim::findObject("Units")->isExpanded()) << "the expansion lives on the object";
      // Deleting the object takes its item away as well, leaving Level and Units both in the count
      // and in the rows.
      run("A.delete(); Tree.buildVisibleTree(false);");
      EXPECT_EQ(mTree->getItemCount(), 2);
      EXPECT_EQ(mTree->getVisibleItems().size(), 2u);
   }

   TEST_F(TreeView, MembersJoiningAShownSetAppearOnceAtTheNextBuild)
   {
      run("new SimGroup(Level) { new ScriptObject(A); new ScriptObject(B); };");
      run("Tree.open(Level); Tree.expandItem(1); Tree.buildVisibleTree(false);");
      const std::string shown = label("Level", "SimGroup") + "|" + label("A", "ScriptObject") + "|" +
                                label("B", "ScriptObject");
      EXPECT_EQ(rows(), shown);
      // Building twice without a change would show A and B a second time if the build added
      // members without looking for their existing items.
      run("Tree.buildVisibleTree(false);");
      EXPECT_EQ(rows(), shown) << "a rebuild of an unchanged set";
      run("Level.add(new ScriptObject(C)); Tree.buildVisibleTree(false);");
      EXPECT_EQ(rows(), shown + "|" + label("C", "ScriptObject"));
      // The set's order is now C, A, B, but the rows keep the order in which the items were
      // created. The count stays at 4: Level and its three members.
      run("Level.bringToFront(C); Tree.buildVisibleTree(false);");
      EXPECT_EQ(rows(), shown + "|" + label("C", "ScriptObject")) << "a reordered set adds nothing";
      EXPECT_EQ(mTree->getItemCount(), 4);
   }

   TEST_F(TreeView, SelectionListsNewestFirstAndFollowsMultipleSelections)
   {
      openLevel();
      run("$a = Tree.findItemByObjectId(A.getId()); $b = Tree.findItemByObjectId(B.getId());");
      run("Tree.addSelection($a); Tree.addSelection($b);");
      // Each id is followed by a space, the last one too, so the expected text ends with one.
      EXPECT_EQ(run("return Tree.getSelectedItemList();"), variable("$b") + " " + variable("$a") + " ");
      EXPECT_EQ(run("return Tree.getSelectedItemsCount();"), "2");
      // With multiple selections off, adding an item replaces the whole selection instead of
      // extending it.
      run("Tree.MultipleSelections = false; Tree.addSelection($a);");
      EXPECT_EQ(run("return Tree.getSelectedItemList();"), variable("$a") + " ");
      run("Tree.selectItem($b);");
      // The two getters answer in different ids: this one gives the object's id, the next one the
      // id of the tree item.
      EXPECT_EQ(run("return Tree.getSelectedObject();"), id("B"));
      EXPECT_EQ(run("return Tree.getSelectedItem();"), variable("$b"));
   }

   TEST_F(TreeView, LockingAndDeletingActOnTheSelectedObjects)
   {
      openLevel();
      // Both callbacks only count, so the test can tell one call for the whole selection from one
      // call per object.
      run("$completed = 0; $asked = 0; function Tree::onObjectDeleteCompleted(%this) { $completed++; }"
          "function Tree::onDeleteSelection(%this) { $asked++; }");
      run("Tree.addSelection(Tree.findItemByObjectId(A.getId())); Tree.addSelection(Tree.findItemByObjectId(C.getId()));"
          "Tree.lockSelection();");
      // B was never locked, so its field reads as empty and the expected text ends with a space.
      EXPECT_EQ(run("return A.locked SPC C.locked SPC B.locked;"), "true true ");
      run("Tree.lockSelection(false);");
      EXPECT_EQ(run("return A.locked;"), "false");
      const S32 before = mTree->getItemCount();
      run("Tree.deleteSelection();");
      EXPECT_EQ(run("return isObject(A) SPC isObject(B) SPC isObject(C);"), "0 1 0");
      // Two objects were deleted, yet each callback ran once: they report the operation, not its
      // objects.
      EXPECT_EQ(variable("$completed"), "1");
      EXPECT_EQ(variable("$asked"), "1");
      // Only the items of A and C disappear; B and the sets keep theirs.
      EXPECT_EQ(mTree->getItemCount(), before - 2);
      EXPECT_EQ(run("return Tree.getSelectedItemsCount();"), "0");
      run("Tree.addSelection(Tree.findItemByObjectId(Level.getId())); Tree.deleteSelection();");
      EXPECT_EQ(run("return isObject(Level);"), "1") << "a root is only deselected";
   }

   TEST_F(TreeView, CtrlClickOnASelectedObjectReportsItsRemovalTwice)
   {
      openLevel();
      run("$removed = \"\"; function Tree::onRemoveSelection(%this, %id) { $removed = $removed @ %id @ \" \"; }");
      // The lookup goes from object id to item id to item to row. Selecting does not change the
      // rows, so the same row serves both clicks.
      const S32 rowA = mTree->getRowOf(mTree->getItem(std::stoi(run("return Tree.findItemByObjectId(A.getId());"))));
      click(rowA);
      EXPECT_EQ(run("return Tree.getSelectedObject();"), id("A"));
      // The modifier turns the second click into a removal. The callback gets the object's id, not
      // the item's, and the expected text holds it twice.
      click(rowA, 4);
      EXPECT_EQ(variable("$removed"), id("A") + " " + id("A") + " ");
      EXPECT_EQ(run("return Tree.getSelectedItemsCount();"), "0");
   }

   TEST_F(TreeView, ClicksSelectAndTheButtonTogglesWithoutSelecting)
   {
      run("Tree.insertItem(0, \"root\"); Tree.insertItem(1, \"child\"); Tree.insertItem(0, \"other\");"
          "$selected = \"\"; function Tree::onSelect(%this, %id) { $selected = $selected @ %id @ \" \"; }");
      EXPECT_EQ(rows(), "root|other");
      GuiTreeViewCtrl::Item* hit = nullptr;
      U32 flags = 0;
      // The item and the flags come back through the last two arguments. A point on the button
      // counts as on the row as well, so both bits are set.
      ASSERT_TRUE(mTree->hitTest(rowPoint(0, true), hit, flags));
      EXPECT_EQ(flags, U32(GuiTreeViewCtrl::OnRow | GuiTreeViewCtrl::OnButton));
      // The toggle refreshes the rows by itself, with no build call from the test. From here on
      // row 1 is the child, item 2, and no longer "other".
      click(0, 0, true);
      EXPECT_EQ(rows(), "root|child|other");
      EXPECT_EQ(variable("$selected"), "") << "the button does not select";
      click(1);
      EXPECT_EQ(variable("$selected"), "2 ");
      click(0, 0, true);
      EXPECT_EQ(rows(), "root|other");
      // Collapsing the parent hides the selected child but does not deselect it.
      EXPECT_EQ(run("return Tree.getSelectedItem();"), "2");
   }

   TEST_F(TreeView, ArrowKeysWalkTheTree)
   {
      // The ids are root = 1, a = 2, a1 = 3, b = 4 and last = 5. Item 2 stays collapsed
      // throughout, so the keys pass over a1.
      run("Tree.insertItem(0, \"root\"); Tree.insertItem(1, \"a\"); Tree.insertItem(2, \"a1\");"
          "Tree.insertItem(1, \"b\"); Tree.insertItem(0, \"last\"); Tree.selectItem(1);");
      auto selected = [this] { return run("return Tree.getSelectedItem();"); };
      EXPECT_FALSE(key(KEY_UP)) << "Up on the first root";
      EXPECT_FALSE(key(KEY_LEFT)) << "Left on a collapsed root";
      EXPECT_TRUE(key(KEY_RIGHT));
      EXPECT_EQ(rows(), "root|a|b|last") << "Right expands";
      EXPECT_TRUE(key(KEY_RIGHT));
      EXPECT_EQ(selected(), "2") << "Right on an expanded parent selects its first child";
      EXPECT_TRUE(key(KEY_DOWN));
      EXPECT_EQ(selected(), "4");
      // Item 4 has no next sibling, so the walk climbs to root and takes its next sibling, 5.
      EXPECT_TRUE(key(KEY_DOWN));
      EXPECT_EQ(selected(), "5") << "Down climbs to the next sibling of an ancestor";
      EXPECT_FALSE(key(KEY_DOWN)) << "Down on the last row";
      EXPECT_TRUE(key(KEY_UP));
      EXPECT_EQ(selected(), "4") << "Up goes to the last row of an expanded previous sibling";
      EXPECT_TRUE(key(KEY_LEFT));
      EXPECT_EQ(selected(), "1") << "Left selects the parent";
      // The first Left moved to the expanded root without collapsing it; only a second Left closes
      // it.
      EXPECT_TRUE(key(KEY_LEFT));
      EXPECT_EQ(rows(), "root|last") << "Left collapses";
   }

   TEST_F(TreeView, DraggingAChildOntoItsParentMakesItAndItsObjectFirst)
   {
      openLevel();
      const S32 unitsRow = mTree->getRowOf(mTree->getItem(std::stoi(run("return Tree.findItemByObjectId(Units.getId());"))));
      const S32 cRow = mTree->getRowOf(mTree->getItem(std::stoi(run("return Tree.findItemByObjectId(C.getId());"))));
      // The click selects C before the drag begins. The drag itself is then a press on C, a move
      // to the row of Units and a release there, all with one event whose point changes.
      click(cRow);
      GuiEventInfo event;
      event.mouseClickCount = 1;
      event.mousePoint = rowPoint(cRow);
      mTree->onMouseDown(event);
      event.mousePoint = rowPoint(unitsRow);
      mTree->onMouseDragged(event);
      EXPECT_TRUE(mTree->isDragging());
      EXPECT_EQ(mTree->getDragPosition(), 0) << "the middle of a row targets the item";
      // The move happens on release: C leaves its place at the end of the set and goes in front of
      // A and B.
      mTree->onMouseUp(event);
      EXPECT_EQ(members("Units"), "C A B");
      // The visible list is rebuilt before it is read again. Units keeps its row, because only
      // rows below it changed.
      run("Tree.buildVisibleTree(false);");
      const GuiTreeViewCtrl::Item* units = mTree->getVisibleItems()[std::size_t(unitsRow)];
      EXPECT_EQ(mTree->getDisplayText(units->firstChild), label("C", "ScriptObject"));
   }

   TEST_F(TreeView, AltArrowsMoveObjectsBetweenSetsInAnEditableTree)
   {
      openLevel();
      run("Tree.selectItem(Tree.findItemByObjectId(B.getId()));");
      // With this modifier the arrows move the item and its object while the selection stays on B,
      // so each step starts where the last one ended.
      EXPECT_TRUE(key(KEY_UP, 16));
      EXPECT_EQ(members("Units"), "B A C") << "moving up reorders the set as moving down does";
      EXPECT_TRUE(key(KEY_DOWN, 16));
      EXPECT_EQ(members("Units"), "A B C");
      // B leaves Units and becomes its next sibling in Level, ahead of Other.
      EXPECT_TRUE(key(KEY_LEFT, 16));
      EXPECT_EQ(members("Units"), "A C");
      EXPECT_EQ(members("Level"), "Units B Other") << "placed in front of the following sibling's object";
      // Right puts B into the sibling before it, Units, at the end. B therefore does not return to
      // its old place between A and C.
      EXPECT_TRUE(key(KEY_RIGHT, 16));
      EXPECT_EQ(members("Level"), "Units Other");
      EXPECT_EQ(members("Units"), "A C B");
   }

   TEST_F(TreeView, TheDragLineIsGreyAboveOrBelowTheRow)
   {
      run("Tree.insertItem(0, \"a\"); Tree.insertItem(0, \"b\"); Tree.selectItem(1);");
      GuiEventInfo event;
      event.mouseClickCount = 1;
      // Row 1 covers y = 20 to 39, so 21 is one pixel below its top edge, which targets the gap
      // above the row and not the row itself.
      event.mousePoint = mTree->localToGlobalCoord(Point2I(30, 20 + 1));
      mTree->onMouseDragged(event);
      EXPECT_EQ(mTree->getDragPosition(), 1) << "near the top of row 1";
      const std::vector<DrawnShape> lines = only(render(mTree), DrawnShape::Line);
      ASSERT_FALSE(lines.empty());
      // The drag line is expected to be the last line drawn, after any lines of the rows, so only
      // the final one is checked.
      EXPECT_EQ(lines.back().color[0], 128u);
      EXPECT_EQ(lines.back().color[1], 128u);
      EXPECT_EQ(lines.back().color[2], 128u);
      // The line lies on the border between rows 0 and 1, 20 below the tree's top, with one pixel
      // of tolerance.
      EXPECT_NEAR(lines.back().vertices[0].y, F32(mTree->getPosition().y + 20), 1.0f);
      mTree->onMouseUp(event);
   }

   TEST_F(TreeView, AProfileWithoutABitmapArrayFailsTheWake)
   {
      run("new GuiControlProfile(PlainProfile) { fontType = \"Arial\"; fontSize = 14; };"
          "new GuiTreeViewCtrl(PlainTreeOfTest) { profile = PlainProfile; };");
      ConsoleCapture capture;
      // Adding the control to content already on the canvas wakes it at once, and after the failed
      // wake its name finds nothing.
      run("Content.add(PlainTreeOfTest);");
      EXPECT_EQ(control("PlainTreeOfTest"), nullptr);
      const std::vector<std::string> lines = capture.texts();
      // The line is searched for rather than compared with the whole capture, so other lines
      // logged along the way do not matter.
      EXPECT_NE(std::find(lines.begin(), lines.end(), "GuiControl::awaken: failed onWake for obj: PlainTreeOfTest"), lines.end())
         << testing::PrintToString(lines);
   }

   TEST_F(TreeView, CallbacksThatDeleteTheTreeEndTheWalk)
   {
      openLevel();
      // The callback destroys the tree while addSelection is still running on it, so the call has
      // to return without touching the tree again.
      run("function Tree::onAddSelection(%this, %id) { Tree.delete(); }");
      run("Tree.addSelection(Tree.findItemByObjectId(A.getId()));");
      EXPECT_EQ(control("Tree"), nullptr);
      // The tree is gone, so the fixture's pointer is cleared and nothing can use it later.
      mTree = nullptr;
   }
}
