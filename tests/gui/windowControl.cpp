// Windows inside the canvas: the title bar moves them inside their parent, the right and bottom
// edges resize them with resize cursors, the buttons close, maximize and minimize them into a
// row along the parent's bottom, Ctrl+Tab cycles between sibling windows, and tabbing stays
// inside. A skin without every piece fails the window's wake, which deletes it.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"
#include "support/skinBitmap.h"

#include "gui/controls/guiWindowCtrl.h"
#include "platform/platformTime.h"
#include "windows/winCursorManager.h"

#include <string>
#include <vector>

namespace
{
   // Every test works on windows inside Desk, which fills the top left 640 x 480 of the canvas. A
   // window's position in its parent is therefore also its canvas point, and the helpers below mix
   // the two freely; moving Desk away from the origin would break them.
   class WindowControl : public GuiCanvasTest
   {
   protected:
      // The base comes first because run needs the canvas set up. Profiles are created before the
      // controls that name them, and Content is on the canvas before Desk joins it, so a window
      // added to Desk later wakes at once.
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         // Twelve 16 x 16 buttons, six title pieces 6 x 20, then the edges and bottom 4 x 4.
         std::vector<Point2I> pieces(12, Point2I(16, 16));
         // The sizes differ by group so that expected numbers can be traced: 16 is a button, 20
         // the title height, 4 an edge. Six title pieces are needed because an active and an
         // inactive title use three each.
         pieces.insert(pieces.end(), 6, Point2I(6, 20));
         pieces.insert(pieces.end(), 5, Point2I(4, 4));
         keepRowsBitmap("windowSkin", skinRows(pieces));
         // One piece fewer, 22 instead of 23, is all that separates the two skins, so a failed
         // wake with shortSkin can only come from the count.
         pieces.pop_back();
         keepRowsBitmap("shortSkin", skinRows(pieces));
         run("new GuiControlProfile(Clickable) { modal = true; };"
             "new GuiControlProfile(WindowSkin : Clickable) { bitmap = \"windowSkin\"; fontType = \"Arial\"; fontSize = 12;"
             " fillColor = \"10 20 30\"; };"
             "new GuiControlProfile(Tabby : Clickable) { tab = true; canKeyFocus = true; };"
             "new GuiControlProfile(Filled : Clickable) { opaque = true; fillColor = \"1 1 1\"; };"
             "new GuiControl(Content) { profile = Clickable; extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiControl(Desk) { profile = Clickable; extent = \"640 480\"; }; Content.add(Desk);");
      }

      void TearDown() override
      {
         // The cursor shape is static and outlives the canvas. Without the reset, a shape left by
         // the cursor test would carry over into the next test.
         GuiControl::smCursorChanged = -1;
         GuiCanvasTest::TearDown();
      }

      // A 200 x 100 window in Desk.
      GuiWindowCtrl* window(const char* name, const std::string& fields = "")
      {
         // The extra fields come after the defaults, so a repeated field wins: "position = \"0
         // 0\";" replaces 100 100, and "profile = Centred;" replaces WindowSkin. The add to Desk
         // wakes the window, which is when it measures its skin.
         run(std::string("new GuiWindowCtrl(") + name + ") { profile = WindowSkin; position = \"100 100\";"
             " extent = \"200 100\"; " + fields + " }; Desk.add(" + name + ");");
         return control<GuiWindowCtrl>(name);
      }

      // A full press and release at one canvas point. The clock then moves on by 1000, so that two
      // clicks in a row do not fall at the same moment.
      void click(S32 x, S32 y)
      {
         moveTo(x, y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
         Platform::advanceTime(1000);
      }

      // Presses at one canvas point, drags to each of the others, then releases.
      void drag(S32 x, S32 y, const std::vector<Point2I>& to, std::vector<std::string>* seen, const GuiControl* watched)
      {
         // Bounds are noted after each move while the button is still down, so the list shows the
         // live drag and not just its result. They are appended to seen; a caller that reuses the
         // list must clear it first.
         moveTo(x, y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         for (const Point2I& point : to)
         {
            moveTo(point.x, point.y);
            seen->push_back(boundsText(watched));
         }
         mouseButton(KEY_BUTTON0, SI_BREAK);
         Platform::advanceTime(1000);
      }

      // The canvas point at the middle of a button of a window.
      static Point2I buttonPoint(const GuiWindowCtrl* w, const RectI& button)
      {
         // Button rectangles are relative to the window, so its position is added. For the close
         // button at (184, 0) of a window at (100, 100) this gives (100 + 184 + 8, 100 + 0 + 8) =
         // (292, 108).
         return Point2I(w->getPosition().x + button.point.x + button.extent.x / 2,
                        w->getPosition().y + button.point.y + button.extent.y / 2);
      }

      void clickButton(const GuiWindowCtrl* w, const RectI& button)
      {
         const Point2I point = buttonPoint(w, button);
         click(point.x, point.y);
      }

      // Builds an event for tests that call a window's handlers directly instead of going through
      // the canvas; only the mouse point is filled in.
      static GuiEventInfo at(S32 x, S32 y)
      {
         GuiEventInfo event;
         event.mousePoint.set(x, y);
         return event;
      }
   };

   TEST_F(WindowControl, WakingMeasuresTheTitleFromTheSkinAndPutsTheButtonsByTheJustification)
   {
      GuiWindowCtrl* w = window("Win");
      // The height is that of the title pieces, 20. From the right end of the 200 wide window the
      // buttons sit 2 apart: 200 - 16 = 184, then 184 - 18 = 166, then 166 - 18 = 148.
      EXPECT_EQ(w->getTitleHeight(), 20);
      EXPECT_EQ(w->getCloseRect(), RectI(184, 0, 16, 16));
      EXPECT_EQ(w->getMaximizeRect(), RectI(166, 0, 16, 16));
      EXPECT_EQ(w->getMinimizeRect(), RectI(148, 0, 16, 16));

      // With centred text the buttons start at the left from textOffset, again 18 apart: 3, 21,
      // 39. The order changes as well, with minimize now before maximize.
      run("new GuiControlProfile(Centred : WindowSkin) { justify = \"center\"; textOffset = \"3 1\"; };");
      GuiWindowCtrl* centred = window("Centred", "profile = Centred;");
      EXPECT_EQ(centred->getCloseRect(), RectI(3, 1, 16, 16));
      EXPECT_EQ(centred->getMinimizeRect(), RectI(21, 1, 16, 16));
      EXPECT_EQ(centred->getMaximizeRect(), RectI(39, 1, 16, 16));
   }

   TEST_F(WindowControl, ASkinMissingAPieceFailsTheWakeAndTheWindowGoes)
   {
      run("new GuiControlProfile(Short : WindowSkin) { bitmap = \"shortSkin\"; };");
      ConsoleCapture capture;
      // The window helper is not used here, since the window no longer exists once add returns.
      // The child shows that the deletion takes the contents along.
      run("new GuiWindowCtrl(Win) { profile = Short; new GuiControl(Inside); }; Desk.add(Win);");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"GuiControl::awaken: failed onWake for obj: Win"});
      EXPECT_EQ(run("return isObject(Win) SPC isObject(Inside) SPC Desk.getCount();"), "0 0 0");
   }

   TEST_F(WindowControl, DraggingTheTitleBarMovesTheWindowNoFurtherThanItsParent)
   {
      GuiWindowCtrl* w = window("Win");
      std::vector<std::string> seen;
      // The grab point is (50, 5) inside the window, and that offset is kept. (1023, 767) asks for
      // 973, 762 and is held at 640 - 200 = 440 and 480 - 100 = 380; (0, 0) asks for -50, -5 and
      // is held at 0; (160, 115) gives 110, 110.
      drag(150, 105, {{1023, 767}, {0, 0}, {160, 115}}, &seen, w);
      EXPECT_EQ(seen, (std::vector<std::string>{"440 380 200 100", "0 0 200 100", "110 110 200 100"}));
      // The press locks the mouse to the window for the drag, and the release has to give it back,
      // or later events would still go to the window.
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);

      run("Win.canMove = false;");
      seen.clear();
      drag(160, 115, {{300, 300}}, &seen, w);
      EXPECT_EQ(seen, std::vector<std::string>{"110 110 200 100"});
   }

   TEST_F(WindowControl, DraggingTheEdgesResizesBetweenTheMinimumAndTheParent)
   {
      GuiWindowCtrl* w = window("Win", "minExtent = \"60 40\";");
      std::vector<std::string> seen;
      // The size follows the distance from the press at (295, 195), not from the previous move, so
      // the last point gives 200 + 10 by 100 + 10 even after both limits were hit. The upper limit
      // is the parent's extent, 640 x 480, while the position stays at 100 100.
      drag(295, 195, {{1023, 767}, {0, 0}, {305, 205}}, &seen, w);
      EXPECT_EQ(seen, (std::vector<std::string>{"100 100 640 480", "100 100 60 40", "100 100 210 110"}));

      run("Win.resizeWidth = false;");
      seen.clear();
      // Both coordinates move by 20 from the corner, but only the height may change: 110 + 20 =
      // 130, and the width stays 210. The minimize button is then at 210 - 16 - 18 - 18 = 158.
      drag(305, 205, {{325, 225}}, &seen, w);
      EXPECT_EQ(seen, std::vector<std::string>{"100 100 210 130"});
      EXPECT_EQ(w->getMinimizeRect(), RectI(158, 0, 16, 16)) << "the buttons follow the width";
   }

   TEST_F(WindowControl, MinimizedWindowsLineUpAlongTheBottomAndComeBackInsideTheParent)
   {
      GuiWindowCtrl* first = window("First", "position = \"0 0\";");
      GuiWindowCtrl* second = window("Second", "position = \"210 0\";");
      GuiWindowCtrl* third = window("Third", "position = \"420 0\";");
      // Each window takes the next free slot. A slot is 100 wide, so slot n of the first row
      // starts at 2 + 100 * n, and the bar's top is 480 - 24 = 456.
      for (GuiWindowCtrl* w : {first, second, third})
      {
         clickButton(w, w->getMinimizeRect());
      }
      EXPECT_EQ(boundsText(first), "2 456 98 20");
      EXPECT_EQ(boundsText(second), "102 456 98 20");
      EXPECT_EQ(boundsText(third), "202 456 98 20");
      EXPECT_EQ(third->findHitControlAt(Point2I(50, 10), Point2I(0, 0), -1), third) << "a minimized window keeps clicks";

      // The third window came from x = 420 and would end at 620, past the new width of 500, so
      // restoring it shifts it to 500 - 200 = 300. The same button minimizes and restores.
      run("Desk.resize(0, 0, 500, 480);");
      clickButton(third, third->getMinimizeRect());
      EXPECT_EQ(boundsText(third), "300 0 200 100") << "moved inside the narrower parent";
      // Restoring the second window frees slot 1 while the first still holds slot 0, so the third
      // goes to 2 + 100 = 102 and not back to its earlier 202.
      clickButton(second, second->getMinimizeRect());
      clickButton(third, third->getMinimizeRect());
      EXPECT_EQ(boundsText(third), "102 456 98 20") << "the lowest free slot";
   }

   TEST_F(WindowControl, MaximizeThenMinimizeThenRestoreReturnsTheBoundsFromBeforeMaximizing)
   {
      GuiWindowCtrl* w = window("Win");
      clickButton(w, w->getMaximizeRect());
      EXPECT_EQ(boundsText(w), "0 0 640 480");
      EXPECT_TRUE(w->isMaximized());
      // Minimizing a maximized window must not take 0 0 640 480 as the bounds to come back to; the
      // restore below still gives 100 100 200 100.
      clickButton(w, w->getMinimizeRect());
      EXPECT_EQ(boundsText(w), "2 456 98 20");
      EXPECT_FALSE(w->isMaximized());
      clickButton(w, w->getMinimizeRect());
      EXPECT_EQ(boundsText(w), "100 100 200 100");

      clickButton(w, w->getMaximizeRect());
      // The rectangle is read again for each click because the button moves with the right edge:
      // it is at 166 in the 200 wide window and at 606 in the 640 wide one.
      clickButton(w, w->getMaximizeRect());
      EXPECT_EQ(boundsText(w), "100 100 200 100");

      // Released away from the button: only the pressed state goes.
      const Point2I press = buttonPoint(w, w->getMaximizeRect());
      moveTo(press.x, press.y);
      mouseButton(KEY_BUTTON0, SI_MAKE);
      moveTo(press.x, press.y + 40);
      mouseButton(KEY_BUTTON0, SI_BREAK);
      EXPECT_EQ(boundsText(w), "100 100 200 100");
   }

   TEST_F(WindowControl, MinimizeSlotsPastTheMaskSetNoBitAndShareTheLastSlot)
   {
      run("Desk.resize(0, 0, 640, 480);");
      std::vector<GuiWindowCtrl*> windows;
      // 34 windows are two more than the slots 0 to 31 that a 32-bit mask can hold.
      for (int i = 0; i < 34; i++)
      {
         windows.push_back(window(("W" + std::to_string(i)).c_str(), "position = \"0 0\";"));
      }
      // Minimizes a window and puts it back in its place among its siblings, which a click
      // would bring to the top.
      GuiControl* desk = control("Desk");
      const auto minimize = [&](size_t i) {
         GuiWindowCtrl* w = windows[i];
         // The point is worked out once and used for press and release, so both fall on the button
         // even though the window is moved in the list between them. The handlers are called
         // directly, without the canvas.
         const GuiEventInfo press = at(w->getPosition().x + w->getMinimizeRect().point.x + 1, w->getPosition().y + 1);
         w->onMouseDown(press);
         // This has to come after the press, which brings the window to the top, and before the
         // release, which minimizes it, because the slot found depends on the order of the
         // siblings. The last window has no next sibling, and null puts it at the end.
         desk->reOrder(w, i + 1 < windows.size() ? windows[i + 1] : nullptr);
         w->onMouseUp(press);
      };
      for (size_t i = 0; i < 33; i++)
      {
         minimize(i);
      }
      // With eight columns and rows 22 apart, slot 31 = 3 * 8 + 7 lies at x = 2 + 7 * 100 = 702
      // and y = 456 - 3 * 22 = 390. Slot 32 is column 0 of row 4, at y = 456 - 88 = 368.
      EXPECT_EQ(boundsText(windows[31]), "702 390 98 20");
      // Eight columns: the shared last slot starts the fifth row.
      EXPECT_EQ(boundsText(windows[32]), "2 368 98 20");
      // At the head of the list, W32 and W0 to W30 are the first 32 members and hold slots 32 and
      // 0 to 30. The lowest slot none of them holds is 31, so W33 lands on the same place as W31.
      run("Desk.bringToFront(W32);");
      minimize(33);
      EXPECT_EQ(boundsText(windows[33]), "702 390 98 20") << "slot 32 among the first members takes no bit";
   }

   TEST_F(WindowControl, TheCloseButtonRunsItsCommandWhichMayDeleteTheWindowAndWithoutItThePlaceMoves)
   {
      // The command deletes the window while its own release handler is still running. Afterwards
      // w points to a deleted object, so it is assigned anew before its next use.
      GuiWindowCtrl* w = window("Win", "closeCommand = \"$closed = Win.getName(); Win.delete();\";");
      clickButton(w, w->getCloseRect());
      EXPECT_EQ(variable("$closed"), "Win");
      EXPECT_EQ(run("return isObject(Win);"), "0");
      EXPECT_EQ(mCanvas->getMouseLockedControl(), nullptr);

      // Without a close button its place is ordinary title bar: the press there starts a drag, the
      // window moves by 10, 10, and the command does not run, leaving $closed at its earlier
      // value.
      w = window("Kept", "canClose = false; closeCommand = \"$closed = 2;\";");
      const Point2I close = buttonPoint(w, w->getCloseRect());
      std::vector<std::string> seen;
      drag(close.x, close.y, {{close.x + 10, close.y + 10}}, &seen, w);
      EXPECT_EQ(seen, std::vector<std::string>{"110 110 200 100"});
      EXPECT_EQ(variable("$closed"), "Win");
   }

   TEST_F(WindowControl, TheEdgesPushResizeCursorsOnceAndPopThemOutside)
   {
      GuiWindowCtrl* w = window("Win");
      GuiCursor* cursor = nullptr;
      bool show = true;
      struct Case
      {
         S32 x;
         S32 y;
         S32 shape;
      };
      // The order matters, since the shape in force carries over from case to case: the second
      // repeats the first shape, and the fifth must drop the one from the corner. x = 300 is the
      // first column outside the window, 100 + 200.
      for (const Case& c : {Case{295, 150, CursorManager::ResizeVert}, Case{296, 151, CursorManager::ResizeVert},
                            Case{150, 195, CursorManager::ResizeHorz}, Case{295, 195, CursorManager::ResizeNWSE},
                            Case{150, 150, -1}, Case{300, 150, -1}})
      {
         w->getCursor(cursor, show, at(c.x, c.y));
         EXPECT_EQ(GuiControl::smCursorChanged, c.shape) << c.x << " " << c.y;
      }
      // With the width fixed, the corner offers only the height's cursor and the right edge none
      // at all.
      run("Win.resizeWidth = false;");
      w->getCursor(cursor, show, at(295, 195));
      EXPECT_EQ(GuiControl::smCursorChanged, CursorManager::ResizeHorz);
      w->getCursor(cursor, show, at(295, 150));
      EXPECT_EQ(GuiControl::smCursorChanged, -1);
   }

   TEST_F(WindowControl, CtrlTabCyclesBetweenSiblingWindowsThatHoldAFocus)
   {
      window("First", "position = \"0 0\"; new GuiControl(FirstField) { profile = Tabby; };");
      window("Second", "position = \"210 0\"; new GuiControl(SecondField) { profile = Tabby; };");
      GuiWindowCtrl* first = control<GuiWindowCtrl>("First");
      GuiWindowCtrl* second = control<GuiWindowCtrl>("Second");
      EXPECT_EQ(first->getWindowTabIndex(), 0);
      EXPECT_EQ(second->getWindowTabIndex(), 1);
      GuiEventInfo ctrlTab;
      ctrlTab.keyCode = KEY_TAB;
      // Only the right Ctrl bit is set, so either Ctrl key alone has to be enough.
      ctrlTab.modifier = SI_RCTRL;

      // Puts Second at the head of the list, so that it can be last only because the key raised
      // it. The second key press wraps from the highest tab index back to First.
      run("Desk.bringToFront(Second);");
      EXPECT_TRUE(first->onKeyDown(ctrlTab));
      EXPECT_EQ(control("Desk")->last(), second);
      EXPECT_EQ(mCanvas->getFirstResponder(), control("SecondField"));
      EXPECT_TRUE(second->onKeyDown(ctrlTab));
      EXPECT_EQ(control("Desk")->last(), first);
      EXPECT_EQ(mCanvas->getFirstResponder(), control("FirstField"));

      run("Second.delete();");
      EXPECT_FALSE(first->onKeyDown(ctrlTab)) << "a single window passes the key on";
      // First is the only window here too, yet the key now counts as handled, so being hidden is
      // decided before the siblings are counted.
      run("First.setVisible(false);");
      EXPECT_TRUE(first->onKeyDown(ctrlTab)) << "a hidden window swallows keys";
   }

   TEST_F(WindowControl, TabbingWrapsInsideTheWindowBothWays)
   {
      // With Desk placed after Outside, a step back from One would reach Outside if the window did
      // not keep tabbing to itself.
      run("Content.add(new GuiControl(Outside) { profile = Tabby; position = \"900 0\"; });"
          "Content.pushToBack(Desk);");
      window("Win", "new GuiControl(One) { profile = Tabby; position = \"10 30\"; };"
                    " new GuiControl(Two) { profile = Tabby; position = \"10 60\"; };");
      run("Outside.setActive(true); One.setActive(true); Two.setActive(true); Two.makeFirstResponder(true);");
      ASSERT_EQ(mCanvas->getFirstResponder(), control("Two"));
      EXPECT_TRUE(mCanvas->tabNext());
      EXPECT_EQ(mCanvas->getFirstResponder(), control("One"));
      EXPECT_TRUE(mCanvas->tabPrev());
      EXPECT_EQ(mCanvas->getFirstResponder(), control("Two")) << "not the control outside";
      EXPECT_TRUE(mCanvas->tabPrev());
      EXPECT_EQ(mCanvas->getFirstResponder(), control("One"));
   }

   TEST_F(WindowControl, AWindowDrawsItsFrameTitleAndButtonsAndOnlyItsBarWhenMinimized)
   {
      GuiWindowCtrl* w = window("Win", "text = \"Title\"; new GuiControl(Inside) { profile = Filled; position = \"10 30\"; };");
      const auto render = [&]() {
         // The table records every call since the last clear, so without this each count would
         // include the earlier renders.
         RecordingGL::current()->calls.clear();
         w->onRender(w->getPosition(), RectI(0, 0, 1024, 768));
      };
      render();
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::Bitmap).size(), 11u) << "eight frame pieces and three buttons";
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::TextRun).size(), 1u);
      const std::vector<DrawnShape> fills = DrawingReader::shapesOf(DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 2u) << "the window's inside, then the child";
      // The window spans 100 to 300 and 100 to 200. The fill leaves out the 4 wide edges and the
      // 20 high title: 104 to 296, and 120 to 196.
      EXPECT_EQ(std::vector<int>(fills[0].corners, fills[0].corners + 4), (std::vector<int>{104, 120, 296, 196}));
      EXPECT_EQ((std::vector<unsigned>{fills[0].color[0], fills[0].color[1], fills[0].color[2]}),
                (std::vector<unsigned>{10, 20, 30}));
      // The first bitmap drawn is a title piece, and its u tells which part of the skin it was cut
      // from. Once the focus is outside the window the inactive piece is used, and u differs.
      const float activeTitleU = DrawingReader::shapesOf(DrawnShape::Bitmap)[0].vertices[0].u;

      run("Content.add(new GuiControl(Outside) { profile = Tabby; position = \"900 0\"; });"
          "Outside.makeFirstResponder(true);");
      render();
      EXPECT_NE(DrawingReader::shapesOf(DrawnShape::Bitmap)[0].vertices[0].u, activeTitleU) << "the inactive title";

      run("Win.canClose = false;");
      render();
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::Bitmap).size(), 10u);
      clickButton(w, w->getMinimizeRect());
      render();
      // The one fill left belongs to the window; the opaque child would have added a second.
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::RectFill).size(), 1u) << "no children while minimized";
   }
}
