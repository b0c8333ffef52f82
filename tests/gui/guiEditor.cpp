// The GUI editor control: selecting, moving, sizing, aligning, deleting, copying and pasting the
// controls of its content, with the callbacks its scripts hear, and what it draws.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/scratchHome.h"

#include "gui/editor/guiEditCtrl.h"
#include "platform/platformPaths.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
   class GuiEditor : public GuiCanvasTest
   {
   protected:
      // The editor and EdContent have the same place and extent, so mouse points and positions in
      // the content are the same numbers; a control in P is offset by (200, 100). The callbacks
      // only append to $log, in the order the editor calls them.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // The editor lies over its content at the canvas's origin; A and B sit in the content,
         // C in the panel P. Plain GuiControls are containers, so the leaves are text controls.
         run("new GuiControlProfile(EdProfile) { modal = true; canKeyFocus = true; };"
             "new GuiControl(EdRoot) { profile = EdProfile; extent = \"1024 768\"; }; Canvas.setContent(EdRoot);"
             "new GuiControl(EdContent) { profile = EdProfile; extent = \"400 300\"; }; EdRoot.add(EdContent);"
             "new GuiTextCtrl(A) { profile = EdProfile; position = \"13 10\"; extent = \"40 20\"; };"
             "new GuiTextCtrl(B) { profile = EdProfile; position = \"100 10\"; extent = \"40 20\"; };"
             "new GuiControl(P) { profile = EdProfile; position = \"200 100\"; extent = \"150 150\"; };"
             "new GuiTextCtrl(C) { profile = EdProfile; position = \"10 10\"; extent = \"30 20\"; };"
             "EdContent.add(A); EdContent.add(B); EdContent.add(P); P.add(C);"
             "new GuiEditCtrl(Editor) { profile = EdProfile; extent = \"400 300\"; }; EdRoot.add(Editor);"
             "Editor.setRoot(EdContent); $log = \"\";");
         // These callbacks log just their name; those of the next loop add the name of the control
         // they were given.
         for (const char* callback :
              {"onClearSelected", "onPreEdit", "onPostEdit", "onSelectionParentChange", "onDelete",
               "onPreSelectionNudged", "onPostSelectionNudged", "onTrashSelection", "onAddNewCtrlSet"})
         {
            run(std::string("function Editor::") + callback + "(%this, %set) { $log = $log @ \"" + callback + " \"; }");
         }
         for (const char* callback : {"onAddSelected", "onRemoveSelected", "onSelect", "onSelectionMoved", "onAddNewCtrl"})
         {
            run(std::string("function Editor::") + callback + "(%this, %id) { $log = $log @ \"" + callback +
                "(\" @ %id.getName() @ \") \"; }");
         }
         mEditor = control<GuiEditCtrl>("Editor");
      }

      static GuiEventInfo at(S32 x, S32 y, U8 modifier = 0)
      {
         GuiEventInfo event;
         event.mousePoint.set(x, y);
         event.modifier = modifier;
         return event;
      }

      // These helpers call the handlers directly rather than through the canvas, so a press
      // without a release, or a drag without a press, can be tried.
      void press(S32 x, S32 y, U8 modifier = 0) { mEditor->onMouseDown(at(x, y, modifier)); }
      void drag(S32 x, S32 y, U8 modifier = 0) { mEditor->onMouseDragged(at(x, y, modifier)); }
      void release(S32 x, S32 y) { mEditor->onMouseUp(at(x, y)); }
      void click(S32 x, S32 y, U8 modifier = 0)
      {
         press(x, y, modifier);
         release(x, y);
      }

      // Reading empties the log, so each check sees just the callbacks since the last one. Tests
      // also call it to drop what their setup logged.
      std::string log()
      {
         const std::string text = variable("$log");
         run("$log = \"\";");
         return text;
      }

      // The result is compared as a list, so the order of selection counts.
      std::vector<GuiControl*> controls(std::initializer_list<const char*> names)
      {
         std::vector<GuiControl*> result;
         for (const char* name : names)
         {
            result.push_back(control(name));
         }
         return result;
      }

      GuiEditCtrl* mEditor = nullptr;
   };

   TEST_F(GuiEditor, ScriptMethodsNameTheAddSetAndRefuseUnknownControls)
   {
      EXPECT_EQ(run("return Editor.getCurrentAddSet();"), std::to_string(control("EdContent")->getId()));
      ConsoleCapture capture;
      run("Editor.setCurrentAddSet(\"nope\");");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"setCurrentAddSet(): Invalid control: nope"});
      run("Editor.setCurrentAddSet(P);");
      EXPECT_EQ(mEditor->getCurrentAddSet(), control("P"));
      run("Editor.select(C); Editor.addSelection(B); Editor.addSelection(\"nothing\");");
      EXPECT_EQ(mEditor->getSelection(), controls({"C", "B"}));
      EXPECT_EQ(mEditor->getCurrentAddSet(), control("P"));
      run("Editor.removeSelection(C);");
      EXPECT_EQ(mEditor->getSelection(), controls({"B"}));
      // Selecting the root selects nothing: it becomes the add set and the selection stays empty.
      run("Editor.clearSelection(); Editor.select(EdContent);");
      EXPECT_TRUE(mEditor->getSelection().empty());
      EXPECT_EQ(mEditor->getCurrentAddSet(), control("EdContent"));
      // addSelection and removeSelection called from a script leave no trace here: B comes without
      // onAddSelected(B) and C goes without onRemoveSelected(C). Shift clicks, in a later test,
      // log both.
      EXPECT_EQ(log(), "onClearSelected onClearSelected onAddSelected(C) onClearSelected ");

      run("Editor.toggle();");
      EXPECT_FALSE(mEditor->isActive());
      run("Editor.toggle();");
      EXPECT_TRUE(mEditor->isActive());
      EXPECT_EQ(run("return Editor.getTrash().getClassName();"), "SimGroup");
      EXPECT_EQ(run("return Editor.getUndoManager().getClassName();"), "UndoManager");
      run("Editor.getTrash().delete();");
      EXPECT_EQ(run("return Editor.getTrash().getClassName();"), "SimGroup") << "made again when a script deleted it";
   }

   TEST_F(GuiEditor, JustifyingLinesUpOrSpacesTheSelection)
   {
      // Together the three span x 0 to 30 and y 0 to 50. Mode 1 centres on x 15: 15 - 5 = 10 and
      // 15 - 10 = 5. Mode 2 gives one right edge, 21 + 10 = 11 + 20 = 31, and mode 4 one lower
      // edge, 41 + 10 = 51. Mode 5 spreads the rows: 50 less three heights of 10 leaves two gaps
      // of 10. Modes 6 and 7 leave this set as it was.
      struct Case
      {
         S32 mode;
         const char* expected;
      };
      // Three controls: (0, 0, 10x10), (20, 30, 10x10) and (5, 40, 20x10).
      for (const Case& c : {Case{0, "0 0|0 30|0 40"}, Case{1, "10 0|10 30|5 40"}, Case{2, "21 0|21 30|11 40"},
                            Case{3, "0 0|20 0|5 0"}, Case{4, "0 41|20 41|5 41"}, Case{5, "0 0|20 20|5 40"},
                            Case{6, "0 0|20 30|5 40"}, Case{7, "0 0|20 30|5 40"}})
      {
         // justify moves the controls, so each mode starts with new ones at the listed places.
         run("J1.delete(); J2.delete(); J3.delete();"
             "new GuiTextCtrl(J1) { position = \"0 0\"; extent = \"10 10\"; }; EdContent.add(J1);"
             "new GuiTextCtrl(J2) { position = \"20 30\"; extent = \"10 10\"; }; EdContent.add(J2);"
             "new GuiTextCtrl(J3) { position = \"5 40\"; extent = \"20 10\"; }; EdContent.add(J3);"
             "Editor.clearSelection(); Editor.addSelection(J1); Editor.addSelection(J2); Editor.addSelection(J3);");
         run("Editor.justify(" + std::to_string(c.mode) + ");");
         EXPECT_EQ(run("return J1.position @ \"|\" @ J2.position @ \"|\" @ J3.position;"), c.expected) << "mode " << c.mode;
      }

      // The issue's own cases: right of (x 0, w 10) and (x 20, w 10); three 10-high over 0..50.
      run("Editor.clearSelection(); J1.position = \"0 0\"; J2.position = \"20 0\"; J3.delete();"
          "Editor.addSelection(J1); Editor.addSelection(J2); Editor.justify(2);");
      EXPECT_EQ(run("return J1.position @ \"|\" @ J2.position;"), "21 0|21 0");
      // J1 was selected first but lies below J2, and the place on screen decides: J2 stays at 0,
      // J1 goes from 25 to 20 and J3 stays at 40.
      run("new GuiTextCtrl(J3) { position = \"0 40\"; extent = \"10 10\"; }; EdContent.add(J3);"
          "J1.position = \"0 25\"; J2.position = \"0 0\"; Editor.addSelection(J3); Editor.justify(5);");
      EXPECT_EQ(run("return J2.position @ \"|\" @ J1.position @ \"|\" @ J3.position;"), "0 0|0 20|0 40");

      run("Editor.clearSelection(); Editor.addSelection(J1); J1.position = \"3 3\"; Editor.justify(0);");
      EXPECT_EQ(run("return J1.position;"), "3 3") << "one control is never justified";
   }

   TEST_F(GuiEditor, NudgingMovesOntoTheNextGridLineInTheDirectionOfTheMove)
   {
      run("Editor.select(A); Editor.setSnapToGrid(8);");
      log();
      // From 13, a step of 1 to the right goes on to 16, the next multiple of 8. The y of 10 is
      // off the grid too, but stays because the step has no y part.
      run("Editor.moveSelection(1, 0);");
      EXPECT_EQ(run("return A.position;"), "16 10");
      EXPECT_EQ(log(), "onPreSelectionNudged onPostSelectionNudged onSelectionMoved(A) ");
      run("A.position = \"13 10\"; Editor.moveSelection(-1, 0);");
      EXPECT_EQ(run("return A.position;"), "8 10");
      // -13 % 8 is -5, and taking that away gives -8, so here the control ends up to the right of
      // where it was.
      run("A.position = \"-13 10\"; Editor.moveSelection(-1, 0);");
      EXPECT_EQ(run("return A.position;"), "-8 10") << "the remainder truncates toward zero";

      log();
      // With the grid at 0 the step is added as it is: 13 + 1 and 10 + 2. The log then holds no
      // onSelectionMoved, which the nudge of a single control above did get.
      run("Editor.setSnapToGrid(0); A.position = \"13 10\"; A.locked = true;"
          "Editor.addSelection(B); Editor.moveSelection(1, 2);");
      EXPECT_EQ(run("return A.position @ \"|\" @ B.position;"), "14 12|101 12") << "nudging moves locked controls too";
      EXPECT_EQ(log(), "onPreSelectionNudged onPostSelectionNudged ");
   }

   TEST_F(GuiEditor, OrderingSelectingAllAndDeletingTellTheScript)
   {
      // The front is the end of the parent's list and the back is its start.
      run("Editor.select(A); Editor.bringToFront();");
      EXPECT_EQ(control("EdContent")->last(), control("A"));
      run("Editor.pushToBack();");
      EXPECT_EQ(control("EdContent")->first(), control("A"));
      run("Editor.addSelection(B); Editor.bringToFront();");
      EXPECT_EQ(control("EdContent")->first(), control("A")) << "only with exactly one selected control";
      log();

      // selectAll takes the direct children of the add set; C, inside P, is left out.
      run("Editor.selectAll();");
      EXPECT_EQ(mEditor->getSelection(), controls({"A", "B", "P"}));
      EXPECT_EQ(log(), "onClearSelected onAddSelected(A) onAddSelected(B) onAddSelected(P) ");
      EXPECT_EQ(run("return Editor.getSelected().getCount();"), "3");

      // The trash takes the controls as they are, so P goes in with C still inside. This call
      // reports only onTrashSelection, while the delete key adds onDelete.
      run("Editor.deleteSelection();");
      EXPECT_EQ(log(), "onTrashSelection ");
      EXPECT_TRUE(mEditor->getSelection().empty());
      EXPECT_EQ(control("EdContent")->size(), 0u);
      EXPECT_EQ(run("return Editor.getTrash().getCount();"), "3") << "the trash keeps what was deleted";
      EXPECT_EQ(control("C")->getParentControl(), control("P"));
   }

   TEST_F(GuiEditor, AddingANewControlPutsItIntoTheAddSetAndSelectsIt)
   {
      // N has no place in the content yet; addNewCtrl gives it its parent, and onAddNewCtrl comes
      // last, when N is already selected.
      run("Editor.setCurrentAddSet(P); new GuiTextCtrl(N); Editor.addNewCtrl(N);");
      EXPECT_EQ(control("N")->getParentControl(), control("P"));
      EXPECT_EQ(mEditor->getSelection(), controls({"N"}));
      EXPECT_EQ(log(), "onClearSelected onClearSelected onAddSelected(N) onAddNewCtrl(N) ");
   }

   TEST_F(GuiEditor, ASavedSelectionPastesCopiesIntoTheAddSet)
   {
      ScratchHome home;
      ASSERT_TRUE(home.enter("guiEditor"));
      const std::string file = getPrefsPath("pasted.gui");
      run("Editor.select(A); Editor.addSelection(B); Editor.saveSelection(\"" + file + "\");");
      // The selection is written as a set named guiClipboard. That set must be gone after a save,
      // a load and a failed save alike, so that the name is free for the next one.
      EXPECT_EQ(Sim::findObject("guiClipboard"), nullptr);
      EXPECT_EQ(control("A")->getParentControl(), control("EdContent")) << "saving leaves the controls in place";
      std::ifstream saved(file, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("new SimSet(guiClipboard)"), std::string::npos);

      // With the originals deleted, the names A and B can only find the pasted copies.
      run("A.delete(); B.delete(); Editor.setCurrentAddSet(P);");
      log();
      run("Editor.loadSelection(\"" + file + "\");");
      EXPECT_EQ(log(), "onClearSelected onAddSelected(A) onAddSelected(B) onAddNewCtrlSet ");
      EXPECT_EQ(Sim::findObject("guiClipboard"), nullptr);
      ASSERT_NE(control("A"), nullptr);
      EXPECT_EQ(control("A")->getParentControl(), control("P"));
      EXPECT_EQ(control("B")->getParentControl(), control("P"));
      EXPECT_EQ(mEditor->getSelection(), controls({"A", "B"}));
      // The copies keep their position as plain numbers, so 13 10 now counts from P's corner
      // instead of the content's.
      EXPECT_EQ(run("return A.position @ \"|\" @ B.extent;"), "13 10|40 20");

      ConsoleCapture capture;
      run("Editor.saveSelection(\"noFolder.gui\");");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"GuiEditCtrl::saveSelection - cannot write noFolder.gui."});
      EXPECT_EQ(Sim::findObject("guiClipboard"), nullptr);
      home.leave();
   }

   TEST_F(GuiEditor, AFirstClickSelectsAndAPressOnTheSelectedControlMovesIt)
   {
      click(20, 15);
      EXPECT_EQ(mEditor->getSelection(), controls({"A"}));
      EXPECT_EQ(log(), "onClearSelected onAddSelected(A) ");
      drag(40, 25);
      EXPECT_EQ(run("return A.position;"), "13 10") << "a first click only selects";

      run("Editor.setSnapToGrid(8);");
      // The press finds A already selected and so starts a move. At (30, 15), x 13 + 10 = 23 falls
      // to 16 and y 10 to 8; at (38, 23), 31 falls to 24 and 18 to 16.
      press(20, 15);
      EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::MovingSelection);
      drag(30, 15);
      EXPECT_EQ(run("return A.position;"), "16 8") << "the selection's corner lands on the grid";
      drag(38, 23);
      EXPECT_EQ(run("return A.position;"), "24 16");
      release(38, 23);
      // onPreEdit and onPostEdit enclose the whole gesture once, though two drags lie between
      // them.
      EXPECT_EQ(log(), "onPreEdit onSelectionMoved(A) onSelectionMoved(A) onPostEdit ");
      EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::Selecting);

      // Shift turns a click into a toggle: the first adds B, the second, with the other shift key,
      // takes it out.
      click(110, 15, SI_LSHIFT);
      EXPECT_EQ(mEditor->getSelection(), controls({"A", "B"}));
      click(110, 15, SI_RSHIFT);
      EXPECT_EQ(mEditor->getSelection(), controls({"A"}));
      EXPECT_EQ(log(), "onAddSelected(B) onRemoveSelected(B) ");
   }

   TEST_F(GuiEditor, ShiftHoldsADragOnItsStartingLineWithinNinePixels)
   {
      run("Editor.select(A); Editor.addSelection(B);");
      press(20, 15);
      // The distance counts from the press at y 15. At y 24 it is 9 and the rows are held; at 25
      // it is 10 and the controls move by the full 10. The x, 20 away, is free in both.
      drag(40, 24, SI_LSHIFT);
      EXPECT_EQ(run("return A.position @ \"|\" @ B.position;"), "33 10|120 10");
      drag(40, 25, SI_LSHIFT);
      EXPECT_EQ(run("return A.position @ \"|\" @ B.position;"), "33 20|120 20") << "at 10 pixels the rows move";
      release(40, 25);
   }

   TEST_F(GuiEditor, LockedControlsStayWhenDraggedAndBlockResizing)
   {
      run("A.locked = true; Editor.select(A);");
      press(20, 15);
      drag(60, 45);
      EXPECT_EQ(run("return A.position;"), "13 10") << "a drag of only locked controls moves nothing";
      release(60, 45);

      // The lower right knob's centre is 4 pixels beyond A's last pixel column and row. A locked
      // control still enters the sizing mode, but the drag then changes nothing.
      press(13 + 40 - 1 + 4, 10 + 20 - 1 + 4);
      EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::SizingSelection);
      drag(80, 80);
      EXPECT_EQ(run("return A.extent;"), "40 20");
      release(80, 80);

      run("A.locked = false; Editor.addSelection(B);");
      press(20, 15);
      drag(25, 15);
      EXPECT_EQ(run("return A.position @ \"|\" @ B.position;"), "18 10|105 10");
      release(25, 15);
   }

   TEST_F(GuiEditor, AKnobIsHitWithinFourPixelsOfItsCentre)
   {
      // The box (10, 10, 21x11): l 10, r 30, t 10, b 20, cx 20, cy 15.
      const RectI box(10, 10, 21, 11);
      struct Case
      {
         Point2I point;
         U32 knob;
      };
      using E = GuiEditCtrl;
      // A knob's centre lies 4 pixels outside the box, and up to 4 pixels off on either axis still
      // hits: the top left one is at (6, 6), so (2, 2) hits and (1, 6), 5 away, misses. (20, 15)
      // is the middle of the box, which has no knob.
      for (const Case& c : {Case{{6, 6}, E::sizingLeft | E::sizingTop}, Case{{2, 2}, E::sizingLeft | E::sizingTop},
                            Case{{1, 6}, E::sizingNone}, Case{{20, 6}, E::sizingTop}, Case{{34, 6}, E::sizingRight | E::sizingTop},
                            Case{{6, 24}, E::sizingLeft | E::sizingBottom}, Case{{20, 24}, E::sizingBottom},
                            Case{{34, 28}, E::sizingRight | E::sizingBottom}, Case{{6, 15}, E::sizingLeft},
                            Case{{38, 19}, E::sizingRight}, Case{{39, 15}, E::sizingNone}, Case{{20, 15}, E::sizingNone}})
      {
         EXPECT_EQ(GuiEditCtrl::getSizingHitKnobs(c.point, box), c.knob) << c.point.x << "," << c.point.y;
      }
      // A tiny box: the knobs overlap and the top-left one wins.
      EXPECT_EQ(GuiEditCtrl::getSizingHitKnobs(Point2I(1, 1), RectI(3, 3, 2, 2)), U32(E::sizingLeft | E::sizingTop));
   }

   TEST_F(GuiEditor, SizingFollowsTheMouseOnTheGridDownToTheMinimumExtent)
   {
      run("Editor.select(A); Editor.setSnapToGrid(8); A.minExtent = \"16 8\";");
      log();
      // The right knob's centre is (13 + 39 + 4, 10 + 9) = (56, 19).
      press(56 + 5, 19);
      EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::DragSelecting) << "5 pixels off misses the knob";
      release(61, 19);
      // The missed press began a rubber band, which clears the selection, so A has to be selected
      // again.
      run("Editor.select(A);");
      log();
      press(56 + 4, 19 - 4);
      EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::SizingSelection);
      drag(75, 40);
      // Position and extent land on multiples of 8: 13 and 10 fall to 8, the height 20 to 16. The
      // height ignores the mouse at y 40, because this knob moves only the right edge.
      EXPECT_EQ(run("return A.position @ \"|\" @ A.extent;"), "8 8|56 16");
      // The mouse is now near the control's left edge, and the width stops at the minimum of 16.
      drag(10, 40);
      EXPECT_EQ(run("return A.extent;"), "16 16");
      release(10, 40);
      EXPECT_EQ(log(), "onPreEdit onSelect(A) onSelect(A) onPostEdit ");

      // The left knob keeps the right edge; below the minimum it stops at the minimum.
      run("Editor.setSnapToGrid(0); A.position = \"20 10\"; A.extent = \"40 20\";");
      // The right edge is at 20 + 40 = 60. At x 30 the width becomes 60 - 30 = 30; at x 55 only 5
      // would be left, so the left edge stops at 60 - 16 = 44.
      press(20 - 4, 19);
      drag(30, 19);
      EXPECT_EQ(run("return A.position @ \"|\" @ A.extent;"), "30 10|30 20");
      drag(55, 19);
      EXPECT_EQ(run("return A.position @ \"|\" @ A.extent;"), "44 10|16 20");
      release(55, 19);
   }

   TEST_F(GuiEditor, ARubberBandOnTheAddSetSelectsTheControlsWhollyInsideIt)
   {
      run("Editor.select(A);");
      log();
      // The press lies in the content but on no control. The band goes up and to the right from
      // here, so its start is not its top left corner. B covers x 100 to 139, and a band that ends
      // at 139 just holds its last column.
      press(2, 45);
      EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::DragSelecting);
      drag(139, 2);
      release(139, 2);
      EXPECT_EQ(mEditor->getSelection(), controls({"A", "B"}));
      EXPECT_EQ(log(), "onClearSelected onAddSelected(A) onAddSelected(B) ");

      // No drag comes between, so the release itself must set the band's second corner. A control
      // caught alone is also reported with onSelect, which the pair above was not.
      press(2, 45);
      release(138, 2);
      EXPECT_EQ(mEditor->getSelection(), controls({"A"})) << "B's last pixel column lies outside";
      EXPECT_EQ(log(), "onClearSelected onAddSelected(A) onSelect(A) ");
   }

   TEST_F(GuiEditor, DraggingOntoAContainerMovesTheSelectionIntoIt)
   {
      click(20, 15);
      press(20, 15);
      // Dropped on C, whose nearest container is P.
      drag(230, 125);
      // C is a text control and no container, so P is taken. The mouse went (210, 110) from the
      // press, which puts A at (223, 120) in the content, or (23, 20) inside P.
      EXPECT_EQ(control("A")->getParentControl(), control("P"));
      EXPECT_EQ(run("return A.position;"), "23 20") << "the control keeps its place on screen";
      EXPECT_EQ(mEditor->getCurrentAddSet(), control("P"));
      EXPECT_EQ(mEditor->getSelection(), controls({"A"}));
      release(230, 125);
      EXPECT_EQ(log(), "onClearSelected onAddSelected(A) onPreEdit onSelectionMoved(A) onSelectionParentChange onPostEdit ");
   }

   TEST_F(GuiEditor, TheRightButtonEntersAControlAndLeavesItSelected)
   {
      mEditor->onRightMouseDown(at(220, 115));
      EXPECT_EQ(mEditor->getCurrentAddSet(), control("C"));
      EXPECT_TRUE(mEditor->getSelection().empty());
      // This press finds the add set C itself under the mouse; the editor then steps out to P and
      // selects C, the control it left.
      mEditor->onRightMouseDown(at(220, 115));
      EXPECT_EQ(mEditor->getCurrentAddSet(), control("P"));
      EXPECT_EQ(mEditor->getSelection(), controls({"C"}));
   }

   TEST_F(GuiEditor, DeleteAndBackspaceTrashTheSelectionButNotWithCtrl)
   {
      GuiEventInfo key;
      key.keyCode = KEY_BACKSPACE;
      key.modifier = SI_LCTRL;
      run("Editor.select(A);");
      log();
      // With Ctrl held the editor does not handle the key: it returns false and the selection
      // stays.
      EXPECT_FALSE(mEditor->onKeyDown(key));
      EXPECT_EQ(mEditor->getSelection(), controls({"A"}));
      key.modifier = 0;
      key.keyCode = KEY_DELETE;
      EXPECT_TRUE(mEditor->onKeyDown(key));
      EXPECT_EQ(control("A")->getGroup(), mEditor->getTrash());
      EXPECT_EQ(log(), "onTrashSelection onDelete ");
      key.keyCode = KEY_A;
      EXPECT_FALSE(mEditor->onKeyDown(key));
   }

   TEST_F(GuiEditor, CallbacksMayDeleteTheEditorOrTheSelection)
   {
      // The control is deleted inside the callback that reports it, so the editor must not use it
      // after the call, and the selection must lose it too.
      run("function Editor::onAddSelected(%this, %id) { %id.delete(); }");
      click(20, 15);
      EXPECT_EQ(control("A"), nullptr);
      EXPECT_TRUE(mEditor->getSelection().empty());
      run("function Editor::onClearSelected(%this) { %this.delete(); }");
      // Only a press: the callback deletes the editor during it, and mEditor must not be used
      // afterwards. The check below looks the editor up by name instead.
      press(110, 15);
      EXPECT_EQ(control("Editor"), nullptr);
      EXPECT_FALSE(sGuiEditorActive);
   }

   TEST_F(GuiEditor, TheEditorHearsInspectorChangesOnlyWhileAwake)
   {
      run("function Editor::onControlInspectPreApply(%this, %id) { $heard = $heard @ \"pre\" @ %id; }"
          "function Editor::onControlInspectPostApply(%this, %id) { $heard = $heard @ \"post\" @ %id; }"
          "EdRoot.remove(Editor); $heard = \"\";");
      // A stays in the content on the canvas throughout, so the editor's own sleep decides whether
      // a change is heard.
      GuiControl* edited = control("A");
      const std::string id = edited->getIdString();
      edited->inspectPreApply();
      edited->inspectPostApply();
      EXPECT_EQ(variable("$heard"), "");
      EXPECT_FALSE(sGuiEditorActive);

      run("EdRoot.add(Editor);");
      EXPECT_TRUE(sGuiEditorActive);
      EXPECT_EQ(sActiveGuiEditor, mEditor);
      edited->inspectPreApply();
      edited->inspectPostApply();
      EXPECT_TRUE(edited->isAwake());
      EXPECT_EQ(variable("$heard"), "pre" + id + "post" + id);

      run("function Editor::onControlInspectPreApply(%this, %id) { %id.delete(); }");
      // The callback deletes A in the middle of its own inspectPreApply, so the pointer must not
      // be used after this line.
      edited->inspectPreApply();
      EXPECT_EQ(control("A"), nullptr);
   }

   TEST_F(GuiEditor, WakingReadsTheGridPreferences)
   {
      // The preferences are set while the editor is out, because it reads them on waking. With
      // snap2grid off, the size of 6 has no effect.
      run("EdRoot.remove(Editor); $pref::GuiEditor::snap2grid = true; $pref::GuiEditor::snap2gridsize = 6;"
          "EdRoot.add(Editor);");
      EXPECT_EQ(mEditor->getGridSnap(), Point2I(6, 6));
      run("EdRoot.remove(Editor); $pref::GuiEditor::snap2grid = false; EdRoot.add(Editor);");
      EXPECT_EQ(mEditor->getGridSnap(), Point2I(0, 0));
   }

   // The grid points the editor hands GL as one array.
   std::vector<Point2F>& drawnPoints()
   {
      // The GL functions installed below are lambdas without captures, so what they record lives
      // in statics reached through functions.
      static std::vector<Point2F> points;
      return points;
   }

   const GLvoid*& pointArray()
   {
      static const GLvoid* array = nullptr;
      return array;
   }

   TEST_F(GuiEditor, TheGridShowsWhileMovingWithPointsAtLeastSixPixelsApart)
   {
      // glVertexPointer only hands over an address; the floats are read during glDrawArrays, while
      // the editor's array is still in use.
      gGL.glVertexPointer = [](GLint, GLenum, GLsizei, const GLvoid* data) { pointArray() = data; };
      gGL.glDrawArrays = [](GLenum mode, GLint first, GLsizei count)
      {
         const F32* floats = static_cast<const F32*>(pointArray());
         // The mode is part of the loop condition, so other primitives add nothing. Each point is
         // read as two floats without a gap.
         for (GLsizei i = first; mode == GL_POINTS && i < first + count; ++i)
         {
            drawnPoints().emplace_back(floats[2 * i], floats[2 * i + 1]);
         }
      };
      struct Case
      {
         U32 grid;
         F32 spacing;
      };
      run("Editor.select(A);");
      // Fine grids are drawn coarser by a whole factor: 2 x 4 = 8, 3 x 2 = 6 and 1 x 4 = 4, while
      // 6 and 10 stay as they are. The points shown therefore still lie on grid lines.
      for (const Case& c : {Case{2, 8}, Case{3, 6}, Case{6, 6}, Case{1, 4}, Case{10, 10}})
      {
         mEditor->setSnapToGrid(c.grid);
         drawnPoints().clear();
         mEditor->onRender(Point2I(0, 0), mEditor->getBounds());
         EXPECT_TRUE(drawnPoints().empty()) << "no grid while only selecting";

         // The press on the selected A enters the moving mode; with no drag before the release, A
         // stays under (20, 15) for the next grid.
         press(20, 15);
         EXPECT_EQ(mEditor->getMouseDownMode(), GuiEditCtrl::MovingSelection);
         mEditor->onRender(Point2I(0, 0), mEditor->getBounds());
         release(20, 15);
         ASSERT_FALSE(drawnPoints().empty());
         // The points start one step in from the corner on both axes and run along x first.
         EXPECT_EQ(drawnPoints()[0], Point2F(c.spacing, c.spacing)) << "grid " << c.grid;
         EXPECT_EQ(drawnPoints()[1], Point2F(2 * c.spacing, c.spacing)) << "grid " << c.grid;
         EXPECT_LT(drawnPoints().back().x, 400.0f);
         EXPECT_LT(drawnPoints().back().y, 300.0f);
      }
   }

   TEST_F(GuiEditor, SelectedControlsGetEightKnobsFilledByHowManyAreSelected)
   {
      run("Editor.select(A);");
      mEditor->becomeFirstResponder();
      std::vector<DrawnShape> drawn = render(mEditor);
      const std::vector<DrawnShape> fills = only(drawn, DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 8u);
      // The first knob is centred 4 pixels outside A's corner, at (9, 6), and its fill reaches 3
      // pixels from there, one less than the hit test accepts.
      EXPECT_EQ(fills[0].corners[0], 13 - 4 - 3);
      EXPECT_EQ(fills[0].corners[1], 10 - 4 - 3);
      EXPECT_EQ(fills[0].corners[2], 13 - 4 + 3);
      const std::vector<DrawnShape> outlines = only(drawn, DrawnShape::RectOutline);
      // The add set's five frames, the eight knob outlines.
      ASSERT_EQ(outlines.size(), 13u);
      EXPECT_EQ(outlines[0].color[3], 160u);
      EXPECT_EQ(outlines[4].color[3], 200u);
      EXPECT_EQ(outlines[5].color[0], 255u) << "one selected control: white outlines";

      run("Editor.addSelection(B);");
      drawn = render(mEditor);
      EXPECT_EQ(only(drawn, DrawnShape::RectFill).size(), 16u);
   }
}
