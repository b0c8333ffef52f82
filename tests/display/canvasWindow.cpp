// The canvas on a real window (Xvfb and Mesa in the tests): createCanvas opens the window and
// makes the one canvas, a frame lands the content's fill and the cursor mark on its pixels, and
// screenShot saves the shown frame the right way up.
#include "support/canvasMouse.h"
#include "support/canvasWindowFixture.h"
#include "support/fakePlatformFont.h"
#include "support/skinBitmap.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/unicode.h"
#include "dgl/gBitmap.h"

#include <array>

namespace
{
   // The profile fills green and the cursor mark is expected to be red, so each sampled pixel
   // tells which of the two was drawn there.
   TEST_F(CanvasWindow, CreateCanvasOpensTheWindowAndAFrameDrawsTheContentAndTheCursorMark)
   {
      ASSERT_EQ(run("return createCanvas(\"Orbrix canvas\");"), "1");
      ASSERT_NE(Canvas, nullptr);
      EXPECT_EQ(Sim::findObject("Canvas"), Canvas);
      EXPECT_NE(winState.hGLRC, nullptr);

      run("new GuiControlProfile(Green) { opaque = true; fillColor = \"0 200 0\"; };"
          "new GuiControl(Content) { profile = Green; };"
          "Canvas.setContent(Content);");
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(backPixel(500, 400), (std::array<U8, 4>{0, 200, 0, 255}));
      // These two neighbours bound the mark: (1, 1) belongs to it, while (2, 2) already shows the
      // green content.
      EXPECT_EQ(backPixel(1, 1), (std::array<U8, 4>{255, 0, 0, 255}));
      EXPECT_EQ(backPixel(2, 2), (std::array<U8, 4>{0, 200, 0, 255}));
   }

   TEST_F(CanvasWindow, ThereIsOneCanvasAndItsTitleCanChange)
   {
      ASSERT_EQ(run("return createCanvas(\"First\");"), "1");
      GuiCanvas* first = Canvas;
      ConsoleCapture capture;
      EXPECT_EQ(run("return createCanvas(\"Second\");"), "0");
      EXPECT_EQ(capture.texts(), std::vector<std::string>{"CreateCanvas: canvas has already been instantiated"});
      EXPECT_EQ(Canvas, first);

      // The second call passes no text, and the title is expected to stay at Renamed instead of
      // becoming blank.
      run("setCanvasTitle(\"Renamed\"); setCanvasTitle(\"\");");
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(Platform::getWindowTitle())), u"Renamed");
      Canvas->deleteObject();
      EXPECT_EQ(Canvas, nullptr);
   }

   TEST_F(CanvasWindow, ScreenShotSavesTheShownFrameTopRowFirst)
   {
      ASSERT_EQ(run("return createCanvas(\"Shots\");"), "1");
      run("new GuiControlProfile(Green) { opaque = true; fillColor = \"0 200 0\"; };"
          "new GuiControl(Content) { profile = Green; };"
          "Canvas.setContent(Content);");

      // PNG is lossless, so its pixels can be compared exactly below. JPEG is lossy, so for that
      // file just the two bytes that start a JPEG stream are checked.
      run("screenShot(\"shots/screen.png\", \"PNG\"); screenShot(\"shots/screen.jpg\", \"JPEG\");");

      FileStream png;
      ASSERT_TRUE(png.open(path("shots/screen.png").c_str(), File::Read));
      GBitmap shot;
      ASSERT_TRUE(shot.readPNG(png));
      ASSERT_EQ(shot.getWidth(), 1024u);
      ASSERT_EQ(shot.getHeight(), 768u);
      ColorI color;
      // The cursor mark sits in the top-left corner of the screen, so it must open the image.
      ASSERT_TRUE(shot.getColor(1, 1, color));
      EXPECT_EQ(color, ColorI(255, 0, 0, 255));
      // With 768 rows, row 1 counted from the bottom is row 766 from the top. GL reads rows bottom
      // first, so an image saved upside down would show the red mark here instead of green.
      ASSERT_TRUE(shot.getColor(1, 766, color));
      EXPECT_EQ(color, ColorI(0, 200, 0, 255));
      ASSERT_TRUE(shot.getColor(1023, 767, color));
      EXPECT_EQ(color, ColorI(0, 200, 0, 255));

      const std::string jpeg = readFile("shots/screen.jpg");
      ASSERT_GE(jpeg.size(), 2u);
      EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
   }

   TEST_F(CanvasWindow, ScreenShotWritesOnlyWhereTheResourceManagerAllows)
   {
      ASSERT_EQ(run("return createCanvas(\"Shots\");"), "1");
      // Writing is limited to the allowed folder. One path below names another folder and the
      // other has no folder at all, so both must be refused.
      gResourceManager->setWriteablePath(path("allowed").c_str());
      ConsoleCapture capture;
      run("screenShot(\"elsewhere/screen.png\", \"PNG\"); screenShot(\"bare.png\", \"PNG\");");
      EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Failed to open file 'elsewhere/screen.png'.",
                                                          "Failed to open file 'bare.png'."}));
      EXPECT_FALSE(std::filesystem::exists(path("elsewhere/screen.png")));
      gResourceManager->setWriteablePath("");
   }

   TEST_F(CanvasWindow, TheCanvasStartsWithTheClearLayerUnderTheFourContentLayers)
   {
      // The profile has to exist before createCanvas, because creating the canvas is what turns
      // its opaque flag off; the check for "0" further down depends on this order.
      run("new GuiControlProfile(GuiContentProfile) { opaque = true; };");
      ASSERT_EQ(run("return createCanvas(\"Layers\");"), "1");
      std::vector<std::string> children;
      for (SimObject* child : *Canvas)
      {
         children.push_back(child->getName());
      }
      EXPECT_EQ(children, (std::vector<std::string>{"ZaredEvivuVazaz", "Background", "BackgroundGui", "Foreground", "HUD"}));
      // The clear layer is a child of the canvas but is left out of all three lists. The four
      // content layers split into two for GUI and two for scenes.
      EXPECT_EQ(run("return Canvas.getAllLayers() @ \"|\" @ Canvas.getGuiLayers() @ \"|\" @ Canvas.getSceneLayers();"),
                "Background BackgroundGui Foreground HUD|BackgroundGui HUD|Background Foreground");
      EXPECT_EQ(run("return GuiContentProfile.opaque;"), "0");

      // Each part keeps its low eight bits.
      run("setClearLayerColor(300, 20, 30);");
      auto* clear = dynamic_cast<GuiControl*>(Sim::findObject("ZaredEvivuVazaz"));
      ASSERT_NE(clear, nullptr);
      EXPECT_TRUE(clear->getControlProfile()->mOpaque);
      // 300 is 256 + 44, so the red part becomes 44; 20 and 30 fit as they are, and alpha is
      // expected to be 255.
      EXPECT_EQ(clear->getControlProfile()->mFillColor, ColorI(44, 20, 30, 255));
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(backPixel(500, 400), (std::array<U8, 4>{44, 20, 30, 255}));
   }

   TEST_F(CanvasWindow, BackgroundsFillingTheWindowLookTheSameWhetherFilledOrCleared)
   {
      ASSERT_EQ(run("return createCanvas(\"Backgrounds\");"), "1");
      run("setClearLayerColor(10, 20, 30);"
          "new GuiControlProfile(Back) { opaque = true; fillColor = \"0 0 200\"; };"
          "new GuiControlProfile(See) { opaque = true; fillColor = \"0 0 200 128\"; };"
          "new GuiControlProfile(Panel) { opaque = true; fillColor = \"0 200 0\"; };"
          "new GuiControl(Content) { profile = Back;"
          "   new GuiControl() { profile = Panel; position = \"100 100\"; extent = \"50 50\"; }; };"
          "Canvas.setContent(Content);");
      Canvas->renderFrame(false, false);
      glFinish();
      // The opaque content must leave nothing of the clear colour (10, 20, 30). The panel covers
      // 100 to 149 both ways and has to end up on top, however the background under it is drawn.
      EXPECT_EQ(backPixel(500, 400), (std::array<U8, 4>{0, 0, 200, 255})) << "the content's background";
      EXPECT_EQ(backPixel(120, 120), (std::array<U8, 4>{0, 200, 0, 255})) << "a child over it";

      // A translucent background shows the clear colour through it.
      run("Content.setProfile(See);");
      Canvas->renderFrame(false, false);
      glFinish();
      const std::array<U8, 4> mixed = backPixel(500, 400);
      // Alpha 128 is about 0.502, which leaves 0.498 of the clear colour. Red is 10 * 0.498 = 5,
      // green 20 * 0.498 = 10, and blue 200 * 0.502 + 30 * 0.498 = 115. The tolerance of 1 allows
      // for rounding in the blend.
      EXPECT_NEAR(mixed[0], 5, 1);
      EXPECT_NEAR(mixed[1], 10, 1);
      EXPECT_NEAR(mixed[2], 115, 1);
      EXPECT_EQ(backPixel(120, 120), (std::array<U8, 4>{0, 200, 0, 255}));
   }

   TEST_F(CanvasWindow, AWindowControlDrawsItsSkinAndATitleDraggedWithTheMouseMovesItOnScreen)
   {
      ASSERT_EQ(run("return createCanvas(\"Windows\");"), "1");
      GFont::setPlatformFontSource(&FakePlatformFont::make);
      // White pieces: twelve buttons, six title pieces, the edges and the bottom.
      std::vector<Point2I> pieces(12, Point2I(16, 16));
      pieces.insert(pieces.end(), 6, Point2I(6, 20));
      pieces.insert(pieces.end(), 5, Point2I(4, 4));
      // The profile names its bitmap by this string, so the skin is registered first. White sets
      // it apart from the green inside and the blue content.
      keepRowsBitmap("windowSkin", skinRows(pieces));
      run("new GuiControlProfile(Blue) { opaque = true; fillColor = \"0 0 200\"; };"
          "new GuiControlProfile(WindowSkin) { modal = true; bitmap = \"windowSkin\"; fontType = \"Arial\";"
          " fontSize = 12; fillColor = \"0 200 0\"; };"
          "new GuiControl(Content) { profile = Blue; };"
          "new GuiWindowCtrl(Win) { profile = WindowSkin; position = \"100 100\"; extent = \"200 100\"; };"
          "Content.add(Win); Canvas.setContent(Content);");
      Canvas->renderFrame(false, false);
      glFinish();
      // The window spans x 100 to 299 and y 100 to 199. The samples lie 10 rows below its top, at
      // mid height, in the second row from the bottom and, at x 320, outside it.
      EXPECT_EQ(backPixel(150, 110), (std::array<U8, 4>{255, 255, 255, 255})) << "the title bar";
      EXPECT_EQ(backPixel(150, 150), (std::array<U8, 4>{0, 200, 0, 255})) << "the inside";
      EXPECT_EQ(backPixel(150, 198), (std::array<U8, 4>{255, 255, 255, 255})) << "the bottom edge";
      EXPECT_EQ(backPixel(320, 150), (std::array<U8, 4>{0, 0, 200, 255}));

      moveCanvasMouse(Canvas, 150, 110);
      pressCanvasMouse(Canvas, KEY_BUTTON0, SI_MAKE);
      moveCanvasMouse(Canvas, 450, 310);
      pressCanvasMouse(Canvas, KEY_BUTTON0, SI_BREAK);
      Canvas->renderFrame(false, false);
      glFinish();
      // The pointer travels 300 right and 200 down, and the window's corner goes with it from
      // (100, 100) to (400, 300).
      EXPECT_EQ(run("return Win.position;"), "400 300");
      EXPECT_EQ(backPixel(150, 150), (std::array<U8, 4>{0, 0, 200, 255})) << "gone from its old place";
      EXPECT_EQ(backPixel(480, 310), (std::array<U8, 4>{255, 255, 255, 255})) << "the title bar, beside the cursor";
      EXPECT_EQ(backPixel(450, 350), (std::array<U8, 4>{0, 200, 0, 255}));
      // Fonts go before the texture manager, so first everything that holds them.
      Canvas->deleteObject();
      // The profile outlives the canvas and still holds the font and the skin, so it goes before
      // the purge.
      run("WindowSkin.delete();");
      gResourceManager->purge();
      GFont::setPlatformFontSource(nullptr);
   }
}
