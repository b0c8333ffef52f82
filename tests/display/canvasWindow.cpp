// The canvas on a real window (Xvfb and Mesa in the tests): createCanvas opens the window and
// makes the one canvas, a frame lands the content's fill and the cursor mark on its pixels, and
// screenShot saves the shown frame the right way up.
#include "support/fakePlatformFont.h"
#include "support/scratchHome.h"
#include "support/scriptSimTest.h"
#include "support/skinBitmap.h"

#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/unicode.h"
#include "dgl/gBitmap.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "host/hostDisplay.h"
#include "host/hostScreen.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"
#include "windows/winPlatformState.h"

#include <dlfcn.h>

#include <array>

namespace
{
   constexpr S32 WindowHeight = 768;

   class CanvasWindow : public ScriptSimTest, protected ScratchHome
   {
   protected:
      // Mesa's software driver and the desktop bus library keep state for the life of the
      // driver; the test program holds both, so the leak checker can still name them.
      static void SetUpTestSuite()
      {
         ScriptSimTest::SetUpTestSuite();
         dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
         dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
      }

      void SetUp() override
      {
         if (!Host::hasDisplay())
         {
            GTEST_SKIP() << "no display";
         }
         ScriptSimTest::SetUp();
         ASSERT_TRUE(enter("orbrix-canvas"));
         mEntered = true;
         Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
         Con::setVariable("$pref::Video::fullScreen", "0");
         Con::setVariable("$pref::Video::displayDevice", "");
         dgl::resetForTests();
         Platform::getDesktopResolution();
         TextureManager::create();
      }

      void TearDown() override
      {
         if (!mEntered)
         {
            return;
         }
         if (Canvas != nullptr)
         {
            Canvas->deleteObject();
         }
         ScriptSimTest::TearDown();
         TextureManager::destroy();
         dgl::resetForTests();
         Video::resetForTests();
         HostScreen::get().destroyWindow(winState.appWindow);
         winState.appWindow = nullptr;
         Host::releaseVideo();
         Platform::setWindowSize(0, 0);
         GLLoader::unload();
         resetGLCapabilitiesForTests();
         leave();
      }

      static std::array<U8, 4> backPixel(S32 x, S32 y)
      {
         std::array<U8, 4> rgba{};
         glReadBuffer(GL_BACK);
         glReadPixels(x, WindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
         return rgba;
      }

      bool mEntered = false;
   };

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
          "Canvas.setContent(Content); Canvas.renderFront(true);");
      Canvas->renderFrame(false, false);
      glFinish();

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
      run("new GuiControlProfile(GuiContentProfile) { opaque = true; };");
      ASSERT_EQ(run("return createCanvas(\"Layers\");"), "1");
      std::vector<std::string> children;
      for (SimObject* child : *Canvas)
      {
         children.push_back(child->getName());
      }
      EXPECT_EQ(children, (std::vector<std::string>{"ZaredEvivuVazaz", "Background", "BackgroundGui", "Foreground", "HUD"}));
      EXPECT_EQ(run("return Canvas.getAllLayers() @ \"|\" @ Canvas.getGuiLayers() @ \"|\" @ Canvas.getSceneLayers();"),
                "Background BackgroundGui Foreground HUD|BackgroundGui HUD|Background Foreground");
      EXPECT_EQ(run("return GuiContentProfile.opaque;"), "0");

      // Each part keeps its low eight bits.
      run("setClearLayerColor(300, 20, 30);");
      auto* clear = dynamic_cast<GuiControl*>(Sim::findObject("ZaredEvivuVazaz"));
      ASSERT_NE(clear, nullptr);
      EXPECT_TRUE(clear->getControlProfile()->mOpaque);
      EXPECT_EQ(clear->getControlProfile()->mFillColor, ColorI(44, 20, 30, 255));
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(backPixel(500, 400), (std::array<U8, 4>{44, 20, 30, 255}));
   }

   TEST_F(CanvasWindow, AWindowControlDrawsItsSkinAndATitleDraggedWithTheMouseMovesItOnScreen)
   {
      ASSERT_EQ(run("return createCanvas(\"Windows\");"), "1");
      GFont::setPlatformFontSource(&FakePlatformFont::make);
      // White pieces: twelve buttons, six title pieces, the edges and the bottom.
      std::vector<Point2I> pieces(12, Point2I(16, 16));
      pieces.insert(pieces.end(), 6, Point2I(6, 20));
      pieces.insert(pieces.end(), 5, Point2I(4, 4));
      keepRowsBitmap("windowSkin", skinRows(pieces));
      run("new GuiControlProfile(Blue) { opaque = true; fillColor = \"0 0 200\"; };"
          "new GuiControlProfile(WindowSkin) { modal = true; bitmap = \"windowSkin\"; fontType = \"Arial\";"
          " fontSize = 12; fillColor = \"0 200 0\"; };"
          "new GuiControl(Content) { profile = Blue; };"
          "new GuiWindowCtrl(Win) { profile = WindowSkin; position = \"100 100\"; extent = \"200 100\"; };"
          "Content.add(Win); Canvas.setContent(Content);");
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(backPixel(150, 110), (std::array<U8, 4>{255, 255, 255, 255})) << "the title bar";
      EXPECT_EQ(backPixel(150, 150), (std::array<U8, 4>{0, 200, 0, 255})) << "the inside";
      EXPECT_EQ(backPixel(150, 198), (std::array<U8, 4>{255, 255, 255, 255})) << "the bottom edge";
      EXPECT_EQ(backPixel(320, 150), (std::array<U8, 4>{0, 0, 200, 255}));

      const auto mouseAt = [](S32 x, S32 y) {
         MouseMoveEvent move;
         move.xPos = x;
         move.yPos = y;
         Canvas->processMouseMoveEvent(&move);
      };
      const auto button = [](U8 action) {
         InputEvent event;
         event.deviceType = MouseDeviceType;
         event.objType = SI_BUTTON;
         event.objInst = KEY_BUTTON0;
         event.action = action;
         Canvas->processInputEvent(&event);
      };
      mouseAt(150, 110);
      button(SI_MAKE);
      mouseAt(450, 310);
      button(SI_BREAK);
      Canvas->renderFrame(false, false);
      glFinish();
      EXPECT_EQ(run("return Win.position;"), "400 300");
      EXPECT_EQ(backPixel(150, 150), (std::array<U8, 4>{0, 0, 200, 255})) << "gone from its old place";
      EXPECT_EQ(backPixel(480, 310), (std::array<U8, 4>{255, 255, 255, 255})) << "the title bar, beside the cursor";
      EXPECT_EQ(backPixel(450, 350), (std::array<U8, 4>{0, 200, 0, 255}));
      // Fonts go before the texture manager, so first everything that holds them.
      Canvas->deleteObject();
      run("WindowSkin.delete();");
      gResourceManager->purge();
      GFont::setPlatformFontSource(nullptr);
   }
}
