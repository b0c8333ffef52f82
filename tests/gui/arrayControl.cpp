// The grid of cells: a press selects the cell under it ("onSelect" with the cell, then Command),
// a second press on the selected cell runs AltCommand, keys move the selection within the grid,
// the cell under the mouse follows the pointer, and the cells are drawn through their steps.
#include "support/guiTestFixture.h"

#include "gui/controls/guiArrayCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

namespace
{
   // Drives a grid control by calling its event handlers directly with hand-made events, then
   // checks both the control's own state and script globals that its callbacks write. The set-up
   // builds a holder at (100, 50) on the canvas with the grid inside it and defines the onSelect
   // callback; the tests feed points in the grid's own coordinates, which a helper turns into
   // canvas points. Cells are 80 wide and 30 high, so a point's cell is its x / 80 and y / 30,
   // rounded down. A cell of (-1, -1) means no cell.
   class ArrayControl : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up has to run first, because the script below already uses Canvas.
         GuiCanvasTest::SetUp();
         // The counters start at 0 so that a test can compare them with "0"; a script variable
         // that was not set reads as an empty string. The holder's offset keeps grid points and
         // canvas points different, so a mix-up of the two shows.
         run("new GuiControlProfile(GridProfile) { modal = true; fontType = \"Arial\"; fontSize = 14; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiControl(Holder) { position = \"100 50\"; extent = \"600 300\"; }; Content.add(Holder);"
             "new GuiArrayCtrl(Grid) { profile = GridProfile; command = \"$command = $ThisControl;\";"
             " altCommand = \"$alt++;\"; }; Holder.add(Grid);"
             "function Grid::onSelect(%this, %column, %row) { $selected = %column @ \",\" @ %row; "
             "$selects++; }"
             "$alt = 0; $selects = 0; $command = \"\"; $selected = \"\";");
         mGrid = control<GuiArrayCtrl>("Grid");
      }

      // A press at a point of the grid's own.
      GuiEventInfo at(S32 x, S32 y, U8 clicks = 1) const
      {
         // The point is converted at the time of the call, so the grid must still exist and be in
         // its final place when an event is made.
         GuiEventInfo event;
         event.mousePoint = mGrid->localToGlobalCoord(Point2I(x, y));
         event.mouseClickCount = clicks;
         return event;
      }

      static GuiEventInfo key(U8 keyCode)
      {
         GuiEventInfo event;
         event.keyCode = keyCode;
         return event;
      }

      // A plain pointer that does not own the grid: once a script deletes the grid it must not be
      // used again.
      GuiArrayCtrl* mGrid = nullptr;
   };

   TEST_F(ArrayControl, APressSelectsTheCellUnderItAndASecondPressRunsAltCommand)
   {
      EXPECT_TRUE(mGrid->isContainer()) << "saved files keep the grid a container";
      // 85 / 80 is column 1 and 35 / 30 is row 1.
      mGrid->onMouseDown(at(85, 35));
      EXPECT_EQ(variable("$selected"), "1,1");
      EXPECT_EQ(variable("$command"), std::to_string(mGrid->getId()));
      EXPECT_EQ(mGrid->getSelectedCell(), Point2I(1, 1));

      mGrid->onMouseDown(at(85, 35, 2));
      EXPECT_EQ(variable("$alt"), "1") << "a double click on the selected cell";
      EXPECT_EQ(variable("$selects"), "2") << "selecting the same cell runs the selection again";

      // The click count alone is not enough for AltCommand: this double click lands on (0, 0)
      // while (1, 1) is selected, so it only selects.
      mGrid->onMouseDown(at(5, 5, 2));
      EXPECT_EQ(variable("$alt"), "1") << "a double click that moves the selection";
      EXPECT_EQ(variable("$selected"), "0,0");

      // y is 905, just past the 30 rows of 30, which end at 900.
      mGrid->onMouseDown(at(5, 30 * 30 + 5));
      EXPECT_EQ(variable("$selects"), "3") << "below the grid nothing happens";
      EXPECT_EQ(mGrid->getSelectedCell(), Point2I(0, 0));
   }

   TEST_F(ArrayControl, HeaderStripsAndCellsOutsideTheGridSelectNothing)
   {
      // The strips take the first 20 units on the left and 10 at the top. The first press has x 15
      // and the second y 5, so each falls in one strip; (21, 11) is just inside cell (0, 0).
      mGrid->setHeaderDim(Point2I(20, 10));
      mGrid->onMouseDown(at(15, 50));
      mGrid->onMouseDown(at(50, 5));
      EXPECT_EQ(variable("$selects"), "0");
      mGrid->onMouseDown(at(21, 11));
      EXPECT_EQ(variable("$selected"), "0,0");

      EXPECT_FALSE(mGrid->selectCell(Point2I(5, 0)));
      EXPECT_EQ(mGrid->getSelectedCell(), Point2I(-1, -1));
      EXPECT_EQ(variable("$selects"), "1") << "an outside cell clears the selection silently";
   }

   TEST_F(ArrayControl, KeysMoveTheSelectionWithinTheGrid)
   {
      EXPECT_TRUE(mGrid->onKeyDown(key(KEY_RIGHT)));
      EXPECT_EQ(mGrid->getSelectedCell(), Point2I(0, 0))
         << "with no selection any arrow selects the first cell";

      struct Step
      {
         U8 keyCode;
         Point2I expected;
      };
      // The holder is 300 high: a page is 300 / 30 - 1 = 9 rows.
      const Step steps[] = {
         {KEY_END, Point2I(0, 29)},     {KEY_DOWN, Point2I(0, 29)}, {KEY_RIGHT, Point2I(1, 29)},
         {KEY_PAGE_UP, Point2I(1, 20)}, {KEY_UP, Point2I(1, 19)},   {KEY_LEFT, Point2I(0, 19)},
         {KEY_LEFT, Point2I(0, 19)},    {KEY_HOME, Point2I(0, 0)},  {KEY_PAGE_DOWN, Point2I(0, 9)},
         {KEY_PAGE_UP, Point2I(0, 0)},
      };
      // Each step starts from the cell the step before it left, so the order of the table matters.
      // Page up from row 29 gives 29 - 9 = 20, while at the edges the selection is held: down at
      // row 29, left at column 0 and page up from row 9 stay within the grid.
      for (const Step& step : steps)
      {
         EXPECT_TRUE(mGrid->onKeyDown(key(step.keyCode)));
         EXPECT_EQ(mGrid->getSelectedCell(), step.expected) << int(step.keyCode);
      }
      EXPECT_EQ(variable("$selected"), "0,0");
      EXPECT_FALSE(mGrid->onKeyDown(key(KEY_A))) << "other keys go up the parent chain";

      run("Grid.setActive(false);");
      EXPECT_TRUE(mGrid->onKeyDown(key(KEY_DOWN))) << "an inactive grid swallows keys";
      EXPECT_EQ(mGrid->getSelectedCell(), Point2I(0, 0));
   }

   TEST_F(ArrayControl, AnEmptyGridTakesNoArrowKeys)
   {
      mGrid->setGridSize(Point2I(0, 0));
      EXPECT_EQ(mGrid->getExtent(), Point2I(8, 2)) << "held at the minimum extent";
      // The key still counts as handled although there is no cell to select.
      EXPECT_TRUE(mGrid->onKeyDown(key(KEY_DOWN)));
      EXPECT_EQ(mGrid->getSelectedCell(), Point2I(-1, -1));
      EXPECT_EQ(variable("$selects"), "0");
   }

   TEST_F(ArrayControl, TheCellUnderTheMouseFollowsThePointer)
   {
      mGrid->onMouseEnter(at(90, 10));
      EXPECT_EQ(mGrid->getMouseOverCell(), Point2I(1, 0));
      mGrid->onMouseMove(at(170, 70));
      EXPECT_EQ(mGrid->getMouseOverCell(), Point2I(2, 2));
      mGrid->onMouseDragged(at(5000, 70));
      EXPECT_EQ(mGrid->getMouseOverCell(), Point2I(-1, -1));
      // Moves back over cell (0, 0) first, so that leaving has a cell to clear.
      mGrid->onMouseMove(at(10, 10));
      mGrid->onMouseLeave(at(-5, -5));
      EXPECT_EQ(mGrid->getMouseOverCell(), Point2I(-1, -1));
   }

   TEST_F(ArrayControl, ARightPressTellsTheCellAndTheCanvasPoint)
   {
      run("function Grid::onRightMouseDown(%this, %column, %row, %point)"
          " { $right = %column @ \"/\" @ %row @ \"/\" @ %point; }");
      // The callback gets the point in canvas coordinates: 100 + 170 = 270 and 50 + 35 = 85, while
      // the cell comes from the grid's own point, 170 / 80 = 2 and 35 / 30 = 1.
      mGrid->onRightMouseDown(at(170, 35));
      EXPECT_EQ(variable("$right"), "2/1/270 85");
   }

   TEST_F(ArrayControl, CallbacksThatDeleteTheGridEndTheSelection)
   {
      run("function Grid::onSelect(%this) { %this.delete(); }");
      // This pointer becomes null when the object is deleted, which the plain mGrid cannot show.
      // The event is made beforehand because making it reads the grid.
      SimObjectPtr<GuiArrayCtrl> grid(mGrid);
      const GuiEventInfo press = at(5, 5, 2);
      grid->onMouseDown(press);
      EXPECT_TRUE(grid.isNull());
      // Command would have run after onSelect; the empty value shows that the handler stopped once
      // the grid was gone.
      EXPECT_EQ(variable("$command"), "");
   }

   TEST_F(ArrayControl, CellsAreDrawnInTheirDebugColoursAndOnlyWhereTheUpdateReaches)
   {
      mGrid->setGridSize(Point2I(2, 2));
      // Gives two of the four cells a special state: (1, 0) is selected and (0, 1) is under the
      // mouse, since 35 / 30 is row 1.
      mGrid->selectCell(Point2I(1, 0));
      mGrid->onMouseEnter(at(5, 35));
      const Point2I origin = mGrid->localToGlobalCoord(Point2I(0, 0));
      const auto fillsIn = [this, origin](const RectI& update)
      {
         // Shapes from earlier drawing stay in the list, so only those added after this count
         // belong to the render under test.
         const std::size_t before = DrawingReader::shapes().size();
         mGrid->onRender(origin, update);
         const std::vector<DrawnShape> all = DrawingReader::shapes();
         return only(std::vector<DrawnShape>(all.begin() + std::ptrdiff_t(before), all.end()),
                     DrawnShape::RectFill);
      };
      const std::vector<DrawnShape> fills = fillsIn(RectI(origin, mGrid->getExtent()));
      ASSERT_EQ(fills.size(), 4u);
      // The cells come row by row: (0, 0) black, (1, 0) red as the selected one, (0, 1) blue as
      // the one under the mouse, (1, 1) yellow.
      const unsigned expected[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 0}};
      for (std::size_t i = 0; i < 4; i++)
      {
         EXPECT_EQ(fills[i].color[0], expected[i][0]) << i;
         EXPECT_EQ(fills[i].color[1], expected[i][1]) << i;
         EXPECT_EQ(fills[i].color[2], expected[i][2]) << i;
      }
      EXPECT_EQ(fills[3].corners[0], 100 + 80);
      EXPECT_EQ(fills[3].corners[1], 50 + 30);

      // The rectangle covers x 100 to 169 and y 81 to 90. Column 0 reaches to x 179 and row 1
      // starts at y 80, so only the blue cell (0, 1) is met.
      const std::vector<DrawnShape> updated = fillsIn(RectI(100, 50 + 31, 70, 10));
      ASSERT_EQ(updated.size(), 1u) << "one cell meets the update rectangle";
      EXPECT_EQ(updated[0].color[2], 255u);
   }

   TEST_F(ArrayControl, TheSelectedCellIsScrolledIntoViewInsideAScrollControl)
   {
      run("new GuiScrollCtrl(Scroller) { profile = GridProfile; extent = \"200 100\"; hScrollBar = "
          "\"alwaysOff\";"
          " vScrollBar = \"alwaysOff\"; }; Content.add(Scroller); Scroller.add(Grid);");
      GuiScrollCtrl* scroller = control<GuiScrollCtrl>("Scroller");
      // Sets the size it already has, so that the grid is sized again with the scroll control as
      // its parent.
      mGrid->setGridSize(mGrid->getGridSize());
      mGrid->selectCell(Point2I(0, 10));
      // Row 10 lies below the view, so its bottom edge, 330, is brought to the bottom of the
      // content area.
      EXPECT_EQ(scroller->getScrollPosition().y, 10 * 30 + 30 - scroller->getContentExtent().y);
      mGrid->selectCell(Point2I(0, 2));
      // Row 2 now lies above the view, so its top edge, 60, becomes the scroll position.
      EXPECT_EQ(scroller->getScrollPosition().y, 2 * 30);
   }
}
