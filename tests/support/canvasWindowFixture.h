/*
 * Gives each test fresh video state and a texture manager, but leaves opening the window to the
 * test. TearDown then takes everything down in stages: the canvas, the simulation, the textures,
 * the window, and last the GL library and scratch home. Tests read what was drawn through
 * backPixel.
 */
#pragma once
// Script tests on the real canvas (Xvfb and Mesa in the tests): a scratch folder and home, video
// preferences for a 1024 x 768 window that createCanvas opens, and reading the back buffer.

#include "support/scratchHome.h"
#include "support/scriptSimTest.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "host/hostDisplay.h"
#include "host/hostScreen.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"
#include "windows/winPlatformState.h"

#include <array>

class CanvasWindow : public ScriptSimTest, protected ScratchHome
{
protected:
   static constexpr S32 WindowHeight = 768;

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
      // TearDown also runs after a skipped SetUp, when there is nothing to undo.
      if (!mEntered)
      {
         return;
      }
      if (Canvas != nullptr)
      {
         Canvas->deleteObject();
      }
      ScriptSimTest::TearDown();
      // Textures go before the window whose GL context they belong to.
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

   // Takes y from the top, while GL counts rows from the bottom: y = 0 reads row 767. The values
   // come back as red, green, blue, alpha.
   static std::array<U8, 4> backPixel(S32 x, S32 y)
   {
      std::array<U8, 4> rgba{};
      glReadBuffer(GL_BACK);
      glReadPixels(x, WindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      return rgba;
   }

   bool mEntered = false;
};
