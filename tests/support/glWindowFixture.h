#pragma once
// GLTableTest with a real 1024 x 768 window and its GL context (Xvfb and Mesa in the tests).

#include "video/glTestFixture.h"

#include "host/hostDisplay.h"
#include "host/hostScreen.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/winPlatformState.h"

#include <dlfcn.h>

class GLWindowTest : public GLTableTest
{
protected:
   // Mesa's software driver keeps state for drawn geometry for the life of the driver, and the
   // desktop bus library keeps its connection; both are unloaded with the video layer, and
   // the leak checker would report what they keep, from a module it can no longer name. The
   // test program holds both for its whole life instead.
   static void SetUpTestSuite()
   {
      GLTableTest::SetUpTestSuite();
      dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
      dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
   }

   static void openWindow()
   {
      Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
      Con::setVariable("$pref::Video::fullScreen", "0");
      Con::setVariable("$pref::Video::displayDevice", "");
      Platform::getDesktopResolution();
      Platform::initWindow(Point2I(1024, 768), "Orbrix test");
      ASSERT_NE(winState.hGLRC, nullptr);
   }

   static void closeWindow()
   {
      Video::resetForTests();
      HostScreen::get().destroyWindow(winState.appWindow);
      winState.appWindow = nullptr;
      Host::releaseVideo();
   }
};
