// The frame set: columns and rows spread evenly or kept in proportion, children placed in their
// frames in list order, dividers dragged within the frames' minimum sizes and drawn in the border
// colour, and script errors that change nothing.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiFrameSetCtrl.h"

#include <string>

namespace
{
   class FrameSet : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(FrameProfile) { modal = true; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);");
      }

      // A frame set named Frames at (100, 100), 400 x 300, with children named A, B, ...
      GuiFrameSetCtrl* frames(const std::string& fields, U32 children, const std::string& childFields = "")
      {
         // The children are written inside the new expression, so they are in the set, in the
         // order A, B, C, before the set joins Content and wakes.
         std::string script = "new GuiFrameSetCtrl(Frames) { profile = FrameProfile; position = \"100 100\";"
                              " extent = \"400 300\"; " +
                              fields;
         for (U32 i = 0; i < children; i++)
         {
            script += " new GuiControl(" + std::string(1, char('A' + i)) + ") { profile = FrameProfile; " +
                      childFields + " };";
         }
         script += " }; Content.add(Frames);";
         run(script);
         return control<GuiFrameSetCtrl>("Frames");
      }

      // The position in this text is relative to the set, not to the window.
      static std::string bounds(const char* name)
      {
         const RectI& box = control(name)->getBounds();
         return std::to_string(box.point.x) + " " + std::to_string(box.point.y) + " " +
                std::to_string(box.extent.x) + " " + std::to_string(box.extent.y);
      }

      static std::string offsets(const char* kind)
      {
         GuiFrameSetCtrl* set = control<GuiFrameSetCtrl>("Frames");
         // A word other than "Column" reads the rows. A space follows the last number too, as in
         // the expected texts.
         const Vector<S32>& list = std::string(kind) == "Column" ? set->getColumns() : set->getRows();
         std::string text;
         for (U32 i = 0; i < list.size(); i++)
         {
            text += std::to_string(list[i]) + " ";
         }
         return text;
      }

      // Goes through the canvas, so the points are window coordinates, 100 more than the set's own
      // on both axes.
      void drag(S32 fromX, S32 fromY, S32 toX, S32 toY)
      {
         moveTo(fromX, fromY);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         moveTo(toX, toY);
         mouseButton(KEY_BUTTON0, SI_BREAK);
      }
   };

   TEST_F(FrameSet, ColumnsSpreadEvenlyAndChildrenFillTheirFramesInListOrder)
   {
      // The set starts with one column and one row. Two columns share 400 - 4 = 396 pixels, 198
      // each, so the second starts at 198 + 4 = 202.
      frames("", 3);
      run("Frames.addColumn();");
      EXPECT_EQ(offsets("Column"), "0 202 ");
      EXPECT_EQ(bounds("A"), "0 0 198 300");
      EXPECT_EQ(bounds("B"), "202 0 198 300");
      EXPECT_EQ(bounds("C"), "400 300 64 64") << "a child beyond the last row is moved out of view";

      // Three columns share 400 - 8 = 392, or 130.67 each. The starts 134.67 and 269.33 are cut to
      // 134 and 269, so A gets 130 pixels and C 131.
      run("Frames.addColumn();");
      EXPECT_EQ(offsets("Column"), "0 134 269 ");
      EXPECT_EQ(bounds("C"), "269 0 131 300");

      run("Frames.addRow();");
      EXPECT_EQ(offsets("Row"), "0 152 ");
      EXPECT_EQ(bounds("A"), "0 0 130 148");
   }

   TEST_F(FrameSet, ResizingSpreadsEvenlyOrKeepsProportionsWithAutoBalance)
   {
      GuiFrameSetCtrl* set = frames("", 2);
      run("Frames.addColumn(); Frames.setColumnOffset(1, 100);");
      // (800 - 4) / 2 + 4 = 402 replaces the offset set by hand. With autoBalance on, the offset
      // is scaled instead: 100 of 800 becomes 50 of 400.
      set->resizeTo(Point2I(100, 100), Point2I(800, 300));
      EXPECT_EQ(offsets("Column"), "0 402 ") << "by default a resize balances again";

      run("Frames.autoBalance = true; Frames.setColumnOffset(1, 100);");
      set->resizeTo(Point2I(100, 100), Point2I(400, 300));
      EXPECT_EQ(offsets("Column"), "0 50 ");
      EXPECT_EQ(bounds("B"), "50 0 350 300");
   }

   TEST_F(FrameSet, AutoBalanceFromNoSizeSpreadsTheFramesEvenly)
   {
      GuiFrameSetCtrl* set = frames("autoBalance = true; minExtent = \"0 0\";", 0);
      run("Frames.addColumn(); Frames.addRow();");
      // The minimum extent of 0 lets the set shrink to nothing. Growing again, it has an old size
      // of 0, which gives no proportion to scale by, so the even spread is used.
      set->resizeTo(Point2I(100, 100), Point2I(0, 0));
      set->resizeTo(Point2I(100, 100), Point2I(400, 300));
      EXPECT_EQ(offsets("Column"), "0 202 ");
      EXPECT_EQ(offsets("Row"), "0 152 ");
   }

   TEST_F(FrameSet, ANarrowControlGivesFramesOfNoSizeWithoutWrapping)
   {
      GuiFrameSetCtrl* set = frames("minExtent = \"0 0\";", 3);
      run("Frames.addColumn(); Frames.addColumn();");
      // Two dividers of 4 need 8 pixels and only 5 are there. The frames get a width of 0 rather
      // than a negative or wrapped one, so the offsets advance by the divider alone.
      set->resizeTo(Point2I(100, 100), Point2I(5, 300));
      EXPECT_EQ(offsets("Column"), "0 4 8 ");
      EXPECT_EQ(control("A")->getExtent().x, 8) << "held at its own minimum extent";
   }

   TEST_F(FrameSet, DraggingADividerStopsAtTheFramesMinimumExtents)
   {
      frames("", 2);
      run("Frames.addColumn(); Frames.frameMinExtent(0, 100, 10); Frames.frameMinExtent(1, 100, 10);");
      // The divider's band is x 198 to 201 of the set, which sits at 100.
      drag(300, 150, 110, 150);
      // The pull of -190 would put the column at 12; frame 0's minimum of 100 plus the divider's 4
      // stops it at 104.
      EXPECT_EQ(offsets("Column"), "0 104 ");
      EXPECT_EQ(bounds("A"), "0 0 100 300");
      // The divider's band has moved to x 200 to 203 of the window. To the right it stops at 400 -
      // 100 = 300, where frame 1 still has its 100 pixels.
      drag(202, 150, 600, 150);
      EXPECT_EQ(offsets("Column"), "0 300 ");

      run("Frames.frameMovable(1, \"alwaysOff\");");
      drag(398, 150, 300, 150);
      EXPECT_EQ(offsets("Column"), "0 300 ") << "a frame that may not move holds its divider";
      // The unknown name leaves the frame in its earlier state. The later call without a state
      // lets it move again, and the drag by -98 then takes the column from 300 to 202.
      run("Frames.frameMovable(1, \"AlwaysOn\");");
      drag(398, 150, 300, 150);
      EXPECT_EQ(offsets("Column"), "0 300 ") << "state names are matched exactly";
      run("Frames.frameMovable(1);");
      drag(398, 150, 300, 150);
      EXPECT_EQ(offsets("Column"), "0 202 ");
   }

   TEST_F(FrameSet, ACrossingDragsBothDividersUnlessAFrameBesideItMayNotMove)
   {
      GuiFrameSetCtrl* set = frames("", 6, "minExtent = \"0 0\";");
      run("Frames.addColumn(); Frames.addColumn(); Frames.addRow();");
      EXPECT_EQ(offsets("Column"), "0 134 269 ");
      EXPECT_EQ(offsets("Row"), "0 152 ");
      // In the set's own coordinates the first vertical band is x 130 to 133 and the horizontal
      // one y 148 to 151; (132, 150) lies in both.
      EXPECT_EQ(set->findHitRegion(Point2I(132, 150)), GuiFrameSetCtrl::DividerCrossing);
      EXPECT_EQ(set->findHitRegion(Point2I(132, 10)), GuiFrameSetCtrl::VerticalDivider);
      EXPECT_EQ(set->findHitRegion(Point2I(10, 150)), GuiFrameSetCtrl::HorizontalDivider);
      EXPECT_EQ(set->findHitRegion(Point2I(10, 10)), GuiFrameSetCtrl::NoDivider);

      drag(232, 250, 242, 260);
      EXPECT_EQ(offsets("Column"), "0 144 269 ");
      EXPECT_EQ(offsets("Row"), "0 162 ");

      // Frame 2 lies in the rows of the crossing but beside neither of its columns.
      run("Frames.frameMovable(2, \"alwaysOff\");");
      // Frame 2, the last one in the upper row, touches the horizontal divider and so holds the
      // rows at 162. The divider between columns 0 and 1 is free and follows the mouse by 20
      // pixels to 164.
      drag(242, 260, 262, 280);
      EXPECT_EQ(offsets("Column"), "0 164 269 ");
      EXPECT_EQ(offsets("Row"), "0 162 ") << "the drag became a vertical one";

      // Frame 0 lies beside both.
      run("Frames.frameMovable(2); Frames.frameMovable(0, \"alwaysOff\");");
      // Frame 0 touches both dividers of this crossing, so neither moves, and no mouse lock is
      // left behind.
      drag(262, 260, 222, 220);
      EXPECT_EQ(offsets("Column"), "0 164 269 ");
      EXPECT_EQ(offsets("Row"), "0 162 ");
      EXPECT_FALSE(set->isMouseLocked());
   }

   TEST_F(FrameSet, IndexAndOffsetErrorsPrintTheirTextsAndChangeNothing)
   {
      frames("", 0);
      run("Frames.addColumn(); Frames.addColumn();");
      ConsoleCapture capture;
      // An offset must stay between its neighbours: with columns at 134 and 269, moving column 1
      // to 500 would pass column 2, and moving column 2 to 100 would pass column 1. The getters
      // answer 0 besides printing the error.
      const struct
      {
         const char* script;
         const char* result;
         const char* error;
      } cases[] = {
         {"return Frames.getColumnOffset(3);", "0", "Column index out of range"},
         {"return Frames.getColumnOffset(-1);", "0", "Column index out of range"},
         {"return Frames.getRowOffset(1);", "0", "Row index out of range"},
         {"Frames.setColumnOffset(3, 10);", "", "Column index out of range"},
         {"Frames.setColumnOffset(1, 500);", "", "Invalid column offset"},
         {"Frames.setColumnOffset(2, 100);", "", "Invalid column offset"},
         {"Frames.setRowOffset(1, 10);", "", "Row index out of range"},
      };
      for (const auto& test : cases)
      {
         capture.clear();
         EXPECT_EQ(run(test.script), test.result) << test.script;
         EXPECT_EQ(capture.texts(), std::vector<std::string>{test.error}) << test.script;
         EXPECT_EQ(offsets("Column"), "0 134 269 ");
      }

      run("Frames.addRow(); Frames.setRowOffset(1, 0);");
      capture.clear();
      // Two rows exist, so the third call is the first with nothing to remove; the columns below
      // do the same with three and a fourth call.
      run("Frames.removeRow(); Frames.removeRow(); Frames.removeRow();");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"No rows exist to remove"});
      run("Frames.setColumnOffset(1, 100);");
      EXPECT_EQ(offsets("Column"), "0 100 269 ") << "no rows and no frames: nothing to hold";
      capture.clear();
      run("Frames.removeColumn(); Frames.removeColumn(); Frames.removeColumn(); Frames.removeColumn();");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"No columns exist to remove"});
      EXPECT_EQ(run("return Frames.getColumnCount() SPC Frames.getRowCount();"), "0 0");
   }

   TEST_F(FrameSet, WithoutColumnsEveryChildIsMovedOutOfView)
   {
      frames("", 2);
      // Two rows times no columns make no frame, so both children are put at the set's lower right
      // corner, (400, 300).
      run("Frames.addRow(); Frames.removeColumn();");
      EXPECT_EQ(bounds("A"), "400 300 64 64");
      EXPECT_EQ(bounds("B"), "400 300 64 64");
   }

   TEST_F(FrameSet, DividersAreDrawnInTheBorderColourShortenedByTheFudgeFactor)
   {
      GuiFrameSetCtrl* set = frames("fudgeFactor = 5;", 0);
      run("Frames.addColumn(); Frames.addRow();");
      const std::size_t before = DrawingReader::shapes().size();
      set->onRender(Point2I(100, 100), set->getBounds());
      std::vector<DrawnShape> drawn = DrawingReader::shapes();
      drawn.erase(drawn.begin(), drawn.begin() + std::ptrdiff_t(before));
      ASSERT_EQ(drawn.size(), 2u);
      // The first fill is the vertical divider: x 100 + 198 to 100 + 202, and y shortened by 5 at
      // both ends to 105 to 395. The second is the horizontal one, y 248 to 252 and x 105 to 495.
      EXPECT_EQ(drawn[0].kind, DrawnShape::RectFill);
      EXPECT_EQ((std::vector<int>(drawn[0].corners, drawn[0].corners + 4)),
                (std::vector<int>{298, 105, 302, 395}));
      EXPECT_EQ((std::vector<int>(drawn[1].corners, drawn[1].corners + 4)),
                (std::vector<int>{105, 248, 495, 252}));
      EXPECT_EQ((std::vector<unsigned>(drawn[0].color, drawn[0].color + 4)),
                (std::vector<unsigned>{0, 0, 0, 255}))
         << "opaque black unless set";

      run("Frames.borderEnable = \"alwaysOff\";");
      const std::size_t hidden = DrawingReader::shapes().size();
      set->onRender(Point2I(100, 100), set->getBounds());
      EXPECT_EQ(DrawingReader::shapes().size(), hidden);
   }

   TEST_F(FrameSet, TheCursorShowsWhichDividersLieUnderThePointer)
   {
      GuiFrameSetCtrl* set = frames("borderMovable = \"alwaysOff\";", 0);
      run("Frames.addColumn(); Frames.addRow();");
      // Less the set's origin of 100 the points are (200, 20) on the vertical divider, (20, 150)
      // on the horizontal one, (200, 150) on both and (20, 20) inside a frame.
      const struct
      {
         Point2I at;
         S32 shape;
      } cases[] = {
         {Point2I(300, 120), 3},
         {Point2I(120, 250), 4},
         {Point2I(300, 250), 5},
         {Point2I(120, 120), -1},
      };
      for (const auto& test : cases)
      {
         GuiEventInfo event;
         event.mousePoint = test.at;
         GuiCursor* cursor = nullptr;
         bool show = true;
         set->getCursor(cursor, show, event);
         EXPECT_EQ(GuiControl::smCursorChanged, test.shape) << "even over dividers that may not move";
      }
   }
}
