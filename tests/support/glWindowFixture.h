/*
 * Opens a window through the engine's platform layer and tears it down again; tests call
 * openWindow and closeWindow themselves, since no SetUp here does.
 */
#pragma once
// GLTableTest with a real 1024 x 768 window and its GL context (Xvfb and Mesa in the tests).

#include "video/glTestFixture.h"

#include "host/hostDisplay.h"
#include "host/hostScreen.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/winPlatformState.h"

class GLWindowTest : public GLTableTest
{
protected:
   static void openWindow()
   {
      Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
      Con::setVariable("$pref::Video::fullScreen", "0");
      Con::setVariable("$pref::Video::displayDevice", "");
      Platform::getDesktopResolution();
      Platform::initWindow(Point2I(1024, 768), "Orbrix test");
      // A failed ASSERT leaves only this function, so the calling test goes on unless it checks
      // for the failure.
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
