// The progress bar: its value is held within 0 to 1, fills that share of its width, follows a
// bound variable from frame to frame, and draws its caption and then its children over the bar.
#include "support/guiTestFixture.h"

#include "gui/controls/guiProgressCtrl.h"

namespace
{
   // The bar is 10 pixels wide, so each tenth of its value is worth one pixel and the expected
   // widths can be worked out by eye.
   class ProgressBar : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(BarProfile) { fontType = \"Arial\"; fontSize = 12; fillColor = \"0 90 0\";"
             " border = 1; borderColor = \"9 9 9\"; };"
             "new GuiControl(Content) { extent = \"1024 768\"; }; Canvas.setContent(Content);"
             "new GuiProgressCtrl(Bar) { profile = BarProfile; position = \"20 30\"; extent = \"10 8\"; };"
             "Content.add(Bar);");
      }
   };

   TEST_F(ProgressBar, TheValueIsANumberHeldWithin0And1)
   {
      // Each pair holds the text given and the text read back. Values outside the range are moved
      // to the nearer end, and text that is no number, or empty, counts as 0.
      const std::pair<const char*, const char*> cases[] = {
         {"1.5", "1"}, {"-2", "0"}, {"abc", "0"}, {"", "0"}, {"0.25", "0.25"}, {"1", "1"},
      };
      for (const auto& [given, read] : cases)
      {
         run(std::string("Bar.setValue(\"") + given + "\");");
         EXPECT_EQ(run("return Bar.getValue();"), read) << given;
      }
   }

   TEST_F(ProgressBar, TheBarFillsTheWholePixelsOfItsShareAndIsFramedByTheBorder)
   {
      GuiControl* bar = control("Bar");
      // 0.999 * 10 = 9.99, which is cut to 9 pixels and not rounded up to 10, so the bar looks
      // full only at 1.
      run("Bar.setValue(0.999);");
      std::vector<DrawnShape> shapes = render(bar);
      ASSERT_GE(shapes.size(), 2u);
      EXPECT_EQ(shapes[0].kind, DrawnShape::RectFill);
      EXPECT_EQ(shapes[0].corners[2] - shapes[0].corners[0], 9);
      EXPECT_EQ(shapes[0].color[1], 90u);
      EXPECT_EQ(shapes[1].kind, DrawnShape::RectOutline);

      // 0.05 * 10 = 0.5 gives no whole pixel. No fill is drawn then, and the border is the first
      // shape.
      run("Bar.setValue(0.05);");
      shapes = render(bar);
      ASSERT_FALSE(shapes.empty());
      EXPECT_EQ(shapes[0].kind, DrawnShape::RectOutline);
   }

   TEST_F(ProgressBar, ABoundBarFollowsItsVariableOnTheNextFrame)
   {
      run("$p = 0.5; Bar.variable = \"$p\";");
      auto* bar = control<GuiProgressCtrl>("Bar");
      // Binding the variable does not read it. The value stays at 0 until preRender fetches it.
      EXPECT_EQ(bar->getProgress(), 0.0f);
      bar->preRender();
      EXPECT_EQ(bar->getProgress(), 0.5f);
      // A value fetched from the variable is held to the same range as one that is set, so 7
      // becomes 1.
      run("$p = 7;");
      bar->preRender();
      EXPECT_EQ(run("return Bar.getValue();"), "1");
   }

   TEST_F(ProgressBar, TheCaptionIsDrawnOverTheBarAndTheChildrenOnceAfterIt)
   {
      // The bar and its child share the profile, so turning on opaque gives the child a fill. The
      // bar still draws just one fill, its progress, ahead of its frame and caption. The child's
      // fill and frame end the list, and a second drawing of the children would add two more
      // shapes.
      run("Bar.setText(\"Hi\"); Bar.setValue(0.5); Bar.add(new GuiControl(Inside) { profile = BarProfile; extent = \"4 4\"; });"
          "BarProfile.opaque = true;");
      std::vector<DrawnShape::Kind> kinds;
      for (const DrawnShape& shape : render(control("Bar")))
      {
         kinds.push_back(shape.kind);
      }
      EXPECT_EQ(kinds, (std::vector<DrawnShape::Kind>{DrawnShape::RectFill, DrawnShape::RectOutline,
                                                      DrawnShape::TextRun, DrawnShape::RectFill,
                                                      DrawnShape::RectOutline}));
   }
}
