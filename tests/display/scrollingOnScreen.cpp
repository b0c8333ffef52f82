// A scroll control on the real canvas: a press on its track from the platform's mouse pages the
// content, the pressed page shows in the profile's highlight colour while held, and the frame
// saved by screenShot shows the scrolled content.
#include "support/canvasMouse.h"
#include "support/canvasWindowFixture.h"

#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "platform/keyCodes.h"

#include <array>

namespace
{
   class ScrollingOnScreen : public CanvasWindow
   {
   };

   TEST_F(ScrollingOnScreen, APressOnTheTrackPagesTheContentAndTheShotShowsIt)
   {
      ASSERT_EQ(run("return createCanvas(\"Scrolling\");"), "1");
      // The scroll control sits at (100, 100); its bar is x 284 to 299, the track y 116 to 283.
      run("new GuiControlProfile(Green) { opaque = true; fillColor = \"0 200 0\"; };"
          "new GuiControlProfile(Bars) { modal = true; opaque = true; borderThickness = 0;"
          "   fillColor = \"0 0 200\"; fillColorHL = \"200 200 0\"; fillColorNA = \"100 100 100\"; };"
          "new GuiControlProfile(Red) { opaque = true; fillColor = \"200 0 0\"; };"
          "new GuiControlProfile(White) { opaque = true; fillColor = \"255 255 255\"; };"
          "new GuiControl(Content) { profile = Green;"
          "   new GuiScrollCtrl(Scroll) { profile = Bars; position = \"100 100\"; hScrollBar = alwaysOff;"
          "      new GuiControl(Tall) { profile = Red; extent = \"184 1000\";"
          "         new GuiControl(Marker) { profile = White; position = \"0 300\"; extent = \"184 20\"; }; }; }; };"
          "Canvas.setContent(Content);");
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(backPixel(150, 240), (std::array<U8, 4>{200, 0, 0, 255}));
      EXPECT_EQ(backPixel(292, 270), (std::array<U8, 4>{0, 0, 200, 255}));

      moveCanvasMouse(Canvas, 292, 250);
      pressCanvasMouse(Canvas, KEY_BUTTON0, SI_MAKE);
      EXPECT_EQ(run("return Scroll.getScrollPositionY();"), "170");
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(backPixel(292, 270), (std::array<U8, 4>{200, 200, 0, 255})) << "the held page";
      EXPECT_EQ(backPixel(150, 240), (std::array<U8, 4>{255, 255, 255, 255})) << "the marker scrolled in";
      pressCanvasMouse(Canvas, KEY_BUTTON0, SI_BREAK);

      run("screenShot(\"shots/scrolled.png\", \"PNG\");");
      FileStream png;
      ASSERT_TRUE(png.open(path("shots/scrolled.png").c_str(), File::Read));
      GBitmap shot;
      ASSERT_TRUE(shot.readPNG(png));
      ColorI color;
      ASSERT_TRUE(shot.getColor(150, 240, color));
      EXPECT_EQ(color, ColorI(255, 255, 255, 255));
      ASSERT_TRUE(shot.getColor(292, 270, color));
      EXPECT_EQ(color, ColorI(0, 0, 200, 255)) << "released";
      ASSERT_TRUE(shot.getColor(150, 260, color));
      EXPECT_EQ(color, ColorI(200, 0, 0, 255));
   }
}
