// The OpenGL device on a real window: needs an X display with GL (Xvfb and Mesa in the tests).

#include "video/glTestFixture.h"

#include "host/hostDisplay.h"
#include "host/hostScreen.h"
#include "platform/video.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <link.h>
#include <string>
#include <vector>

namespace
{
   class OpenGLWindow : public GLTableTest
   {
   protected:
      void SetUp() override
      {
         if (!Host::hasDisplay())
         {
            GTEST_SKIP() << "no display";
         }
         Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
         Con::setVariable("$pref::Video::fullScreen", "0");
         Con::setVariable("$pref::Video::displayDevice", "");
      }

      void TearDown() override
      {
         closeVideo();
         GLTableTest::TearDown();
      }

      static void closeVideo()
      {
         Video::resetForTests();
         HostScreen::get().destroyWindow(winState.appWindow);
         winState.appWindow = nullptr;
         Host::releaseVideo();
      }

      // The paths of Mesa's driver modules in the process: "*_dri.so", and the "libgallium-*.so"
      // that newer versions build them into.
      static std::vector<std::string> driverModules()
      {
         std::vector<std::string> paths;
         auto collect = [](dl_phdr_info* info, size_t, void* data) -> int
         {
            const std::string path = info->dlpi_name;
            const std::string name = path.substr(path.rfind('/') + 1);
            if (name.ends_with("_dri.so") || name.starts_with("libgallium"))
            {
               static_cast<std::vector<std::string>*>(data)->push_back(path);
            }
            return 0;
         };
         dl_iterate_phdr(collect, &paths);
         return paths;
      }

      bool startsAnyLine(const std::string& prefix) const
      {
         return std::ranges::any_of(lines(), [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
      }

      // The colour a cleared back buffer reads back at its corner.
      static std::vector<int> clearAndRead(GLclampf red, GLclampf green, GLclampf blue)
      {
         glClearColor(red, green, blue, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
         glReadBuffer(GL_BACK);
         GLubyte pixel[4] = {};
         glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
         return {pixel[0], pixel[1], pixel[2]};
      }
   };

   TEST_F(OpenGLWindow, TheWindowStartUpOpensAGLWindowedMode)
   {
      Platform::getDesktopResolution();
      Platform::initWindow(Point2I(1024, 768), "Orbrix test");
      EXPECT_TRUE(printedInOrder({"Video Init:", "   Accelerated OpenGL display device detected.",
                                  "Setting device: OpenGL", "Activating the OpenGL display device...",
                                  "Setting screen mode to 1024x768x32 (w)...", "Creating a new window...",
                                  "Pixel format set:", "OpenGL driver information:",
                                  "OpenGL Init: Enabled Extensions"}))
         << ::testing::PrintToString(lines());
      EXPECT_TRUE(startsAnyLine("  Renderer: "));
      EXPECT_EQ(call({"getRes"}), "1024 768 32");
      EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "OpenGL");
      EXPECT_EQ(clearAndRead(0.0f, 1.0f, 0.0f), (std::vector<int>{0, 255, 0}));
      Video::swapBuffers();

      mCapture.clear();
      ASSERT_EQ(call({"setDisplayDevice", "OpenGL", "1280", "1024", "32", "0"}), "1");
      EXPECT_TRUE(printedInOrder({"Killing the texture manager...", "Deleting the rendering context ...",
                                  "Destroying the window...", "Creating a new window..."}));
      EXPECT_EQ(clearAndRead(1.0f, 0.0f, 1.0f), (std::vector<int>{255, 0, 255}));
      EXPECT_FALSE(call({"getVideoDriverInfo"}).empty());
   }

   // The driver keeps process-wide state (such as its processor tables) that only its own globals
   // reach: unloaded with the video layer, that state would be leaked from a module the leak
   // checker can no longer name.
   TEST_F(OpenGLWindow, TheGLDriverStaysLoadedOnceTheVideoLayerIsReleased)
   {
      Platform::getDesktopResolution();
      Platform::initWindow(Point2I(1024, 768), "Orbrix test");
      ASSERT_NE(winState.hGLRC, nullptr);
      const std::vector<std::string> drivers = driverModules();
      ASSERT_FALSE(drivers.empty()) << "the context runs on one of Mesa's drivers";
      closeVideo();
      EXPECT_EQ(driverModules(), drivers);
   }

   // Full screen keeps the desktop's own mode and covers it with the window.
   TEST_F(OpenGLWindow, TheDesktopModeTakesTheWindowFullScreenAndBack)
   {
      Platform::getDesktopResolution();
      Platform::initWindow(Point2I(1024, 768), "Orbrix test");
      ASSERT_EQ(call({"getRes"}), "1024 768 32");
      EXPECT_EQ(call({"setScreenMode", "1280", "1024", "32", "1"}), "1");
      EXPECT_EQ(call({"isFullScreen"}), "1");
      EXPECT_EQ(call({"getRes"}), "1280 1024 32");
      EXPECT_EQ(clearAndRead(0.0f, 0.0f, 1.0f), (std::vector<int>{0, 0, 255}));
      EXPECT_EQ(call({"toggleFullScreen"}), "1");
      EXPECT_EQ(call({"isFullScreen"}), "0");
      EXPECT_STREQ(Con::getVariable("$pref::Video::fullScreen"), "0");
      EXPECT_EQ(call({"setScreenMode", "1600", "1200", "32", "1"}), "0");
      EXPECT_EQ(call({"isFullScreen"}), "0");
   }
}
