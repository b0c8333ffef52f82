// Stacks and control arrays lay out their children: a stack puts the visible ones in a line and
// grows to fit them, a control array places them in listed columns, a dynamic array in as many
// equal cells as fit its width.
#include "support/guiTestFixture.h"

#include "console/consoleObject.h"
#include "gui/controls/guiStackControl.h"

#include <string>
#include <vector>

namespace
{
   // Builds stacks and arrays from script text, triggers their layout through adding, hiding,
   // resizing or an explicit restack, and compares the resulting rectangles as text. Script
   // creates the objects under fixed names and the C++ side finds them again by those names, so a
   // test that builds the same names twice deletes the first set before the next. Expected values
   // follow from child sizes, spacing and minimum extents, and several cases check that a control
   // leaves its children alone.
   class StackAndArrayLayout : public GuiTest
   {
   protected:
      // The text reads x, y, width, height, so "0 24 100 30" is a control 24 down, 100 wide and 30
      // high.
      static std::string bounds(const char* objectName) { return boundsText(control(objectName)); }

      // Children 20, 30 and 10 high.
      static void threeChildren(const char* stackType, const std::string& fields)
      {
         // Each child is 40 wide, which differs from the 100 wide stacks used here, so a changed
         // width proves that the stack stretched the child.
         run(std::string("new ") + stackType + "(Stack) { " + fields +
             " new GuiControl(A) { extent = \"40 20\"; }; new GuiControl(B) { extent = \"40 30\"; };"
             " new GuiControl(C) { extent = \"40 10\"; }; };");
      }
   };

   TEST_F(StackAndArrayLayout, AVerticalStackPlacesVisibleChildrenAndTakesTheirHeightWithTheTrailingPadding)
   {
      threeChildren("GuiStackControl", "extent = \"100 10\"; Padding = 4;");
      // Each child starts 4 below the end of the one before: A covers 0 to 20, B starts at 24, C
      // at 24 + 30 + 4 = 58. The padding after C counts too, giving 58 + 10 + 4 = 72.
      EXPECT_EQ(bounds("A"), "0 0 100 20");
      EXPECT_EQ(bounds("B"), "0 24 100 30");
      EXPECT_EQ(bounds("C"), "0 58 100 10");
      EXPECT_EQ(bounds("Stack"), "0 0 100 72");

      // Without B, C moves up to 24 and the stack shrinks to 24 + 10 + 4 = 38. B keeps its old
      // rectangle, which now overlaps C.
      run("B.setVisible(false);");
      EXPECT_EQ(bounds("C"), "0 24 100 10");
      EXPECT_EQ(bounds("Stack"), "0 0 100 38");
      EXPECT_EQ(bounds("B"), "0 24 100 30") << "a hidden child is not moved";

      // C alone would need 10 + 4 = 14, which is raised to the minimum of 24.
      run("A.setVisible(false);");
      EXPECT_EQ(bounds("C"), "0 0 100 10");
      EXPECT_EQ(bounds("Stack"), "0 0 100 24") << "never below the minimum extent";
   }

   TEST_F(StackAndArrayLayout, AHorizontalStackGrowsToItsChildrenButNeverShrinks)
   {
      // Widths add up to 60 + 70 = 130, more than the starting 100, while both children are
      // stretched to the stack's height of 40.
      run("new GuiStackControl(Stack) { StackingType = \"Horizontal\"; extent = \"100 40\";"
          " new GuiControl(A) { extent = \"60 10\"; }; new GuiControl(B) { extent = \"70 10\"; }; };");
      EXPECT_EQ(bounds("A"), "0 0 60 40");
      EXPECT_EQ(bounds("B"), "60 0 70 40");
      EXPECT_EQ(bounds("Stack"), "0 0 130 40");

      // A single child 30 wide leaves the stack at 100, unlike the vertical stack, which gets
      // shorter when its children need less.
      run("new GuiStackControl(Narrow) { StackingType = \"Horizontal\"; extent = \"100 40\";"
          " new GuiControl(Only) { extent = \"30 10\"; }; };");
      EXPECT_EQ(bounds("Only"), "0 0 30 40");
      EXPECT_EQ(bounds("Narrow"), "0 0 100 40");
   }

   TEST_F(StackAndArrayLayout, ADynamicStackFollowsItsLongerSideAndLeavesASquareAlone)
   {
      struct Case
      {
         const char* extent;
         const char* second;
      };
      // A wide stack puts B after A's width of 30 and stretches it to 100 high; a tall one puts B
      // below A's height of 120 and stretches it to 100 wide. In the square, B keeps both its
      // position and its extent.
      for (const Case& c : {Case{"200 100", "30 0 30 100"}, Case{"100 200", "0 120 100 120"}, Case{"100 100", "5 5 30 120"}})
      {
         // B starts at 5 5, a place neither direction would give it, so an untouched child can be
         // told from one that was laid out.
         run(std::string("new GuiStackControl(Stack) { StackingType = \"Dynamic\"; extent = \"") + c.extent +
             "\"; new GuiControl(A) { extent = \"30 120\"; }; new GuiControl(B) { position = \"5 5\"; extent = \"30 120\"; }; };");
         EXPECT_EQ(bounds("B"), c.second) << c.extent;
         // The next round uses the same names, so this stack has to go before they are looked up
         // again.
         run("Stack.delete();");
      }
   }

   TEST_F(StackAndArrayLayout, RightToLeftLaysNothingOutAndBottomToTopEndsTheLastChildAtTheSumOfTheHeights)
   {
      // A starts away from the origin with a height other than 40, so both a move and a stretch
      // would show.
      run("new GuiStackControl(Stack) { StackingType = \"Horizontal\"; HorizStacking = \"Right to Left\"; extent = \"100 40\";"
          " new GuiControl(A) { position = \"7 8\"; extent = \"60 10\"; }; };");
      EXPECT_EQ(bounds("A"), "7 8 60 10");
      EXPECT_EQ(bounds("Stack"), "0 0 100 40");
      run("Stack.delete();");

      // The heights sum to 60 without padding, so C ends there and starts at 50. Going up, B
      // starts at 50 - 4 - 30 = 16 and A at 16 - 4 - 20 = -8, above the stack's top edge by the
      // two paddings.
      threeChildren("GuiStackControl", "VertStacking = \"Bottom to Top\"; extent = \"100 200\"; Padding = 4;");
      EXPECT_EQ(bounds("C"), "0 50 100 10");
      EXPECT_EQ(bounds("B"), "0 16 100 30");
      EXPECT_EQ(bounds("A"), "0 -8 100 20");
      EXPECT_EQ(bounds("Stack"), "0 0 100 200") << "the stack keeps its size";
   }

   TEST_F(StackAndArrayLayout, ASuspendedStackWaitsForTheFirstRestackAfterwards)
   {
      // The stack is made empty so that it can be suspended before any child arrives.
      run("new GuiStackControl(Stack) { extent = \"100 10\"; };");
      GuiStackControl* stack = control<GuiStackControl>("Stack");
      stack->setStackSuspended(true);
      // Neither adding nor the explicit updateStack moves a child while the stack is suspended.
      run("Stack.add(new GuiControl(A) { position = \"9 9\"; extent = \"40 20\"; });"
          "Stack.add(new GuiControl(B) { position = \"9 9\"; extent = \"40 30\"; }); Stack.updateStack();");
      EXPECT_EQ(bounds("B"), "9 9 40 30");
      stack->setStackSuspended(false);
      // Positions are read only after this call, so the test does not tell whether lifting the
      // suspension lays anything out by itself.
      run("Stack.updateStack();");
      EXPECT_EQ(bounds("A"), "0 0 100 20");
      EXPECT_EQ(bounds("B"), "0 20 100 30");
      EXPECT_EQ(bounds("Stack"), "0 0 100 50");

      // B becomes the first child and so takes the top place, with no updateStack call needed.
      run("Stack.bringToFront(B);");
      EXPECT_EQ(bounds("B"), "0 0 100 30") << "reordering restacks";
      // A is left alone with a height of 20, and the stack again stops at its minimum of 24.
      run("Stack.remove(B); B.delete();");
      EXPECT_EQ(bounds("A"), "0 0 100 20");
      EXPECT_EQ(bounds("Stack"), "0 0 100 24");
   }

   TEST_F(StackAndArrayLayout, AStackListsItsStackingFieldsBeforeTheControlFields)
   {
      const AbstractClassRep::FieldList& fields = GuiStackControl::getStaticClassRep()->getFieldList();
      std::vector<std::string> names;
      // The group's begin and end markers are entries of the list like the real fields, so four
      // fields take six places.
      for (U32 i = 0; i < 6; i++)
      {
         names.push_back(fields[i].pFieldname);
      }
      EXPECT_EQ(names, (std::vector<std::string>{"Stacking_begingroup", "StackingType", "HorizStacking", "VertStacking",
                                                 "Padding", "Stacking_endgroup"}));
      // Nothing is set on this stack, so these are the defaults. The last value holds spaces
      // itself, which is why it comes last in the joined text.
      EXPECT_EQ(run("new GuiStackControl(Stack); return Stack.minExtent SPC Stack.StackingType SPC Stack.VertStacking;"),
                "24 24 Vertical Top to Bottom");
   }

   TEST_F(StackAndArrayLayout, AControlArrayPlacesChildrenInListedColumnsWhenResized)
   {
      // The -1 column takes what is left: 300 - 50 - 5 = 245, starting at 50 + 5 = 55. Row height
      // and row spacing are not given, and the expected values show defaults of 30 and 2, so the
      // second row starts at 32.
      run("new GuiControlArrayControl(Grid) { extent = \"300 100\"; colCount = 2; colSizes = \"50 -1\"; colSpacing = 5;"
          " new GuiControl(A); new GuiControl(B); new GuiControl(C); new GuiControl(D) { visible = false; }; };");
      EXPECT_EQ(bounds("B"), "0 0 64 64") << "adding lays nothing out";
      // The size is the one the grid already has; the call itself is what brings on the layout.
      run("Grid.resize(0, 0, 300, 100);");
      EXPECT_EQ(bounds("A"), "0 0 50 30");
      EXPECT_EQ(bounds("B"), "55 0 245 30");
      EXPECT_EQ(bounds("C"), "0 32 50 30");
      EXPECT_EQ(bounds("D"), "55 32 245 30") << "hidden children keep their cell";
   }

   TEST_F(StackAndArrayLayout, ControlArrayColumnsPastTheListOrAfterTheRestGetNoWidth)
   {
      struct Case
      {
         const char* sizes;
         std::vector<std::string> expected;
      };
      // Children keep their own minimum width of 8.
      for (const Case& c : {Case{"40", {"0 0 40 30", "0 0 8 30", "0 0 8 30"}},
                            Case{"-1 50", {"0 0 300 30", "0 0 8 30", "0 0 8 30"}},
                            Case{"", {"0 0 8 30", "0 0 8 30", "0 0 8 30"}}})
      {
         run(std::string("new GuiControlArrayControl(Grid) { extent = \"300 100\"; colCount = 3; colSizes = \"") + c.sizes +
             "\"; new GuiControl(A); new GuiControl(B); new GuiControl(C); }; Grid.resize(0, 0, 300, 100);");
         EXPECT_EQ((std::vector<std::string>{bounds("A"), bounds("B"), bounds("C")}), c.expected) << c.sizes;
         run("Grid.delete();");
      }
      // colCount is left unset here, and A keeps its default rectangle even though a column size
      // is listed and the grid is resized.
      run("new GuiControlArrayControl(Grid) { colSizes = \"50\"; new GuiControl(A); }; Grid.resize(0, 0, 300, 100);");
      EXPECT_EQ(bounds("A"), "0 0 64 64") << "no columns, no layout";
   }

   TEST_F(StackAndArrayLayout, ADynamicArrayFillsAsManyColumnsAsFitAndTakesTheHeightOfItsRows)
   {
      // Three cells of 64 fit into 200, using 192. Seven visible children need three rows, so the
      // height becomes 3 * 64 = 192, and Cell4, the fourth visible one, opens the second row.
      run("new GuiDynamicCtrlArrayControl(Cells) { extent = \"200 10\"; };"
          "for ($i = 0; $i < 8; $i++) Cells.add(new GuiControl(\"Cell\" @ $i) { extent = \"10 10\"; });"
          "Cell3.setVisible(false); Cells.refresh();");
      EXPECT_EQ(run("return Cells.colCount;"), "3");
      EXPECT_EQ(bounds("Cell0"), "0 0 64 64");
      EXPECT_EQ(bounds("Cell2"), "128 0 64 64");
      EXPECT_EQ(bounds("Cell4"), "0 64 64 64") << "the hidden child takes no cell";
      EXPECT_EQ(bounds("Cell7"), "0 128 64 64");
      EXPECT_EQ(bounds("Cells"), "0 0 200 192");

      // In one column each of the seven rows takes 64 + 2, the last one's spacing included, which
      // gives 7 * 66 = 462.
      run("Cells.colSpacing = 6; Cells.rowSpacing = 2; Cells.resize(0, 0, 50, 10);");
      EXPECT_EQ(run("return Cells.colCount;"), "1") << "narrower than a cell still has one column";
      EXPECT_EQ(bounds("Cell1"), "0 66 64 64");
      EXPECT_EQ(bounds("Cells"), "0 0 50 462");
   }

   TEST_F(StackAndArrayLayout, ADynamicArrayWithoutAPositiveCellWidthLaysNothingOut)
   {
      for (const char* size : {"0", "-5"})
      {
         // Both ways to a layout are tried, refresh and resize. The array then has exactly the
         // size asked for, its height not being worked out from rows.
         run(std::string("new GuiDynamicCtrlArrayControl(Cells) { extent = \"200 10\"; colSize = ") + size +
             "; new GuiControl(A) { position = \"3 4\"; }; }; Cells.refresh(); Cells.resize(0, 0, 300, 20);");
         EXPECT_EQ(bounds("A"), "3 4 64 64") << size;
         EXPECT_EQ(bounds("Cells"), "0 0 300 20") << size;
         run("Cells.delete();");
      }
      // With no children the height is still that of one cell, 64.
      EXPECT_EQ(run("new GuiDynamicCtrlArrayControl(Empty) { extent = \"200 10\"; }; Empty.refresh(); return Empty.extent;"),
                "200 64")
         << "at least one row";
   }
}
