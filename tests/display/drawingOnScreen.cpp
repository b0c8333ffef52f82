// The drawing library on a real window: what it draws lands on the pixels it names.

#include "video/glTestFixture.h"

#include "dgl/dgl.h"
#include "host/hostDisplay.h"
#include "host/hostScreen.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/glFunctions.h"
#include "windows/winPlatformState.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
   class DrawingOnScreen : public GLTableTest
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
         dgl::resetForTests();
         Platform::getDesktopResolution();
         Platform::initWindow(Point2I(1024, 768), "Orbrix test");
      }

      void TearDown() override
      {
         dgl::resetForTests();
         Video::resetForTests();
         HostScreen::get().destroyWindow(winState.appWindow);
         winState.appWindow = nullptr;
         Host::releaseVideo();
         GLTableTest::TearDown();
      }

      // The red channel of window pixel (x, y), counted from the top.
      static int redAt(int x, int y)
      {
         GLubyte pixel[4] = {};
         glReadBuffer(GL_BACK);
         glReadPixels(x, 768 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
         return pixel[0];
      }
   };

   TEST_F(DrawingOnScreen, AOnePixelFillLightsThatPixelOnly)
   {
      ASSERT_EQ(Platform::getWindowSize(), Point2I(1024, 768));
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      dgl::setClipRect(RectI(0, 0, 1024, 768));
      {
#if defined(__SANITIZE_ADDRESS__)
         // Mesa's software renderer keeps the blending code it builds on the first blended draw
         // for the life of the process.
         __lsan::ScopedDisabler keptByTheRenderer;
#endif
         dgl::drawRectFill(RectI(10, 10, 1, 1), ColorI(255, 0, 0, 255));
         glFinish();
      }

      EXPECT_EQ(redAt(10, 10), 255);
      for (const auto& [x, y] : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}})
      {
         EXPECT_EQ(redAt(x, y), 0) << x << "," << y;
      }
   }
}
