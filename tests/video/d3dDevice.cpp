// The GL-over-Direct3D display device over a scripted screen and a fake wrapper library pair
// whose context functions carry the wrapper's "wd3d" prefix.
#include "displayDeviceFixture.h"

#include "console/namespace.h"
#include "windows/d3dDevice.h"

namespace
{
   // Adds the wrapper pair to the "opengl32"/"glu32" pair that the base class serves. Detection
   // tests call D3DDevice::create() and delete the result themselves, while a device passed to
   // Video::installDevice() is not deleted by the test.
   class D3DDeviceTest : public DisplayDeviceTest
   {
   protected:
      D3DDeviceTest()
      {
         // The name list and smSwapTrouble are static and outlast a single test, so both are reset
         // before the test body runs.
         askedNames().clear();
         HostLibrary::setFakeLibrary("opengl2d3d", &wrapperExports);
         HostLibrary::setFakeLibrary("glu2d3d", &wrapperExports);
         D3DDevice::smSwapTrouble = false;
      }

      ~D3DDeviceTest() override
      {
         HostLibrary::setFakeLibrary("opengl2d3d", nullptr);
         HostLibrary::setFakeLibrary("glu2d3d", nullptr);
         D3DDevice::smSwapTrouble = false;
      }

      // HostLibrary takes a plain function pointer, so wrapperExports() has no test object to
      // write to. A function-local static gives it a place to record the names.
      static std::vector<std::string>& askedNames()
      {
         static std::vector<std::string> names;
         return names;
      }

      // The wrapper exports its context functions as "wd3d" and the name, and no "wgl" ones.
      static void* wrapperExports(const char* name)
      {
         const std::string asked = name;
         askedNames().push_back(asked);
         if (asked.rfind("wd3d", 0) == 0)
         {
            // Swaps the four-letter prefix for "wgl" to reach the shared recorders:
            // "wd3dCreateContext" becomes "wglCreateContext". Calls through the wrapper are
            // therefore logged under their wgl names.
            return RecordingGLCells::find(("wgl" + asked.substr(4)).c_str());
         }
         // A loader that used the wrong prefix would get null for these two. Other unprefixed
         // names, such as the plain GL functions, go on to exports() in the base class.
         if (asked == "wglCreateContext" || asked == "wglMakeCurrent")
         {
            return nullptr;
         }
         return exports(name);
      }

      // An installed device, windowed at 1024 x 768 with its window and context.
      D3DDevice& activated()
      {
         // Installed before it is activated, as in the other activation tests here. The device
         // stays installed until the fixture resets Video.
         device = new D3DDevice();
         Video::installDevice(device);
         EXPECT_TRUE(device->activate(1024, 768, 32, false));
         // Drops what the activation itself recorded and printed, so a test sees only the calls
         // and lines of its own steps.
         screen.calls.clear();
         recording.calls.clear();
         mCapture.clear();
         return *device;
      }

      // Null until a test or activated() creates the device.
      D3DDevice* device = nullptr;
   };

   TEST_F(D3DDeviceTest, DetectionLoadsTheWrapperUnderItsPrefixAndLeavesNothingLoaded)
   {
      DisplayDevice* detected = D3DDevice::create();
      ASSERT_NE(detected, nullptr);
      EXPECT_STREQ(detected->getName(), "D3D");
      EXPECT_FALSE(detected->isFullScreenOnly());
      // Detection needs a window for its probe, and the whole probe is gone again by the time
      // create() returns: device context first, then the window.
      EXPECT_EQ(screen.calls, (std::vector<std::string>{"createWindow probe 1024x768", "releaseDC", "destroyWindow"}));
      EXPECT_EQ(winState.hinstOpenGL, nullptr);
      // One lookup under the wrapper's prefix and none under "wgl" shows that the prefix was in
      // force from the start, not tried after a failed lookup.
      EXPECT_EQ(std::ranges::count(askedNames(), "wd3dCreateContext"), 1);
      EXPECT_EQ(std::ranges::count(askedNames(), "wglCreateContext"), 0);
      EXPECT_FALSE(printed("You are missing some WGL Functions.  That's REALLY bad."));
      delete detected;
   }

   TEST_F(D3DDeviceTest, DetectionNeedsANewEnoughSystemAndTheWrapper)
   {
      // The version is checked before any library is touched, which is why neither a name lookup
      // nor a probe window is recorded.
      screen.version = {true, 4, 0, {}};
      EXPECT_EQ(D3DDevice::create(), nullptr);
      EXPECT_TRUE(askedNames().empty()) << "nothing is loaded on an NT 4 system";
      EXPECT_TRUE(screen.calls.empty());

      // This version passes the check, so the second refusal comes from the missing glu2d3d alone.
      // The half that did load has to be released again.
      screen.version = {false, 4, 10, {}};
      HostLibrary::setFakeLibrary("glu2d3d", nullptr);
      EXPECT_EQ(D3DDevice::create(), nullptr);
      EXPECT_EQ(winState.hinstOpenGL, nullptr) << "half a pair does not stay loaded";
   }

   TEST_F(D3DDeviceTest, ItIsFullScreenOnlyWhenTheOpenGLDeviceIs)
   {
      OpenGLDevice* openGL = new OpenGLDevice();
      // The flag is taken from the OpenGL device installed in Video. In the first detection test
      // no device is installed and the result is false.
      openGL->setFullScreenOnly(true);
      Video::installDevice(openGL);
      DisplayDevice* detected = D3DDevice::create();
      ASSERT_NE(detected, nullptr);
      EXPECT_TRUE(detected->isFullScreenOnly());
      delete detected;
   }

   TEST_F(D3DDeviceTest, AWindowedActivationIs1024By768WhateverWasAskedAndTakesTheDeviceSettings)
   {
      device = new D3DDevice();
      Video::installDevice(device);
      // Size and depth are both overridden: 1600x1200x16 is asked for and 1024x768x32 results, 32
      // being the depth of the scripted desktop.
      ASSERT_TRUE(device->activate(1600, 1200, 16, false));
      EXPECT_EQ(Video::getResolution(), Resolution(1024, 768, 32));
      EXPECT_EQ(screen.callsStartingWith("createWindow"), std::vector<std::string>{"createWindow main 1024x768"});
      EXPECT_TRUE(screen.callsStartingWith("changeMode").empty()) << "the wrapper brings up the mode";
      EXPECT_TRUE(printedInOrder({"Setting screen mode to 1024x768x32 (w)...", "Creating a new window...",
                                  "Acquiring a new device context...", "Pixel format set:",
                                  "  32 color bits, 24 depth bits, 8 stencil bits",
                                  "Creating a new rendering context...", "Making the new rendering context current...",
                                  "OpenGL driver information:", "  Vendor: Scripted"}));
      EXPECT_STREQ(Con::getVariable("$pref::Video::windowedRes"), "1024 768 32");
      EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "D3D");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::allowTexGen"), "0");
      EXPECT_STREQ(Con::getVariable("$pref::environmentMaps"), "0");
      EXPECT_STREQ(Con::getVariable("$SwapIntervalSupported"), "0");
      EXPECT_STREQ(Con::getVariable("$pref::Video::safeModeOn"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::noEnvColor"), "1");
      // These are the GL_VENDOR and GL_RENDERER strings that the fixture gave the recorder.
      // AProfiledCardKeepsItsPreferences relies on the same pair.
      EXPECT_STREQ(Con::getVariable("$pref::Video::profiledVendor"), "Scripted");
      EXPECT_STREQ(Con::getVariable("$pref::Video::profiledRenderer"), "Recorder");
      // The swap interval is reported as unsupported above and is accordingly never set.
      EXPECT_TRUE(recording.callsTo("wglSwapIntervalEXT").empty());
   }

   TEST_F(D3DDeviceTest, AProfiledCardKeepsItsPreferences)
   {
      // The recorded pair equals what the recorder reports, so the activation sees a known card
      // and leaves safeModeOn empty. For an unknown card it would become 1, as in the windowed
      // test above.
      Con::setVariable("$pref::Video::profiledVendor", "Scripted");
      Con::setVariable("$pref::Video::profiledRenderer", "Recorder");
      Con::setVariable("$pref::Video::safeModeOn", "");
      activated();
      EXPECT_STREQ(Con::getVariable("$pref::Video::safeModeOn"), "");

      // Now the card looks new, and only $DisableSystemProfiling keeps the preference from being
      // written.
      Con::setVariable("$pref::Video::profiledRenderer", "Other");
      Con::setBoolVariable("$DisableSystemProfiling", true);
      device->activate(1024, 768, 32, false);
      EXPECT_STREQ(Con::getVariable("$pref::Video::safeModeOn"), "");
   }

   TEST_F(D3DDeviceTest, OnADesktopOf1024By768AWindowTakesTheDesktopMode)
   {
      screen.desktop = {1024, 768, 32, 0};
      screen.modes = {{1024, 768, 16, 60}, {1280, 1024, 32, 60}};
      // The fixture's constructor has already read the 1920x1080 desktop, so the changed one has
      // to be read again before the device is created.
      Platform::getDesktopResolution();
      device = new D3DDevice();
      Video::installDevice(device);
      ASSERT_TRUE(device->activate(1280, 1024, 16, false));
      EXPECT_TRUE(printed("D3DDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!"));
      // The depth comes from the desktop too: 32, not the 16 asked for.
      EXPECT_EQ(Video::getResolution(), Resolution(1024, 768, 32));
   }

   TEST_F(D3DDeviceTest, FullScreenTakesTheNearestListedModeThatFitsTheDesktop)
   {
      screen.modes = {{1280, 1024, 32, 60}, {1600, 900, 32, 60}};
      D3DDevice& opened = activated();
      // No listed mode has this size or a depth of 16, so 1280x1000x16 ends up at 1280x1024x32.
      // The depth equals the current one, so the window and context are kept.
      EXPECT_TRUE(opened.setScreenMode(1280, 1000, 16, true, false, false));
      EXPECT_EQ(Video::getResolution(), Resolution(1024, 768, 32))
         << "an existing window covers the screen and records 1024 x 768";
      EXPECT_TRUE(printed("Changing the display settings to 1280x1024x32..."));
      EXPECT_TRUE(screen.callsStartingWith("changeMode").empty());
      EXPECT_STREQ(Con::getVariable("$pref::Video::fullScreen"), "1");

      mCapture.clear();
      EXPECT_TRUE(opened.setScreenMode(2560, 1440, 32, true, true, false));
      // 2560x1440 does not fit the 1920x1080 desktop. The first entry it falls back to has the
      // desktop's own size and is not one of the two modes set above.
      EXPECT_TRUE(printed("Setting screen mode to 1920x1080x32 (fs)...")) << "larger than the desktop: the first entry";

      // A size below the minimum is refused with false, not raised to 1024x768 as a windowed
      // activation would do.
      EXPECT_FALSE(opened.setScreenMode(800, 600, 32, true, false, false));
      EXPECT_TRUE(printed("D3DDevice::setScreenMode -- can't go smaller than 1024x768!"));
   }

   TEST_F(D3DDeviceTest, ANewBitDepthRebuildsTheWindowAndTheContext)
   {
      screen.modes = {{1280, 1024, 16, 60}};
      D3DDevice& opened = activated();
      // Going from 32 to 16 bits means a new pixel format, so unlike the test above nothing can be
      // kept and the new size is recorded as well.
      EXPECT_TRUE(opened.setScreenMode(1280, 1024, 16, true, false, false));
      // The order is what matters. Textures go while their context still exists, the context is
      // made not current before it is deleted, and the device context is released before its
      // window is destroyed. The texture manager comes back only after the new context has been
      // created.
      EXPECT_TRUE(printedInOrder({"Setting screen mode to 1280x1024x16 (fs)...", "Killing the texture manager...",
                                  "Making the rendering context not current...", "Deleting the rendering context...",
                                  "Releasing the device context...", "Destroying the window...",
                                  "Changing the display settings to 1280x1024x16...",
                                  "Creating a new full-screen window...", "Creating a new rendering context...",
                                  "Resurrecting the texture manager..."}));
      EXPECT_EQ(Video::getResolution(), Resolution(1280, 1024, 16));
      EXPECT_STREQ(Con::getVariable("$pref::Video::resolution"), "1280 1024 16");
   }

   TEST_F(D3DDeviceTest, AFailedPresentAsksTheWrapperAndReactivatesThroughTheMenuHooks)
   {
      D3DDevice& opened = activated();
      opened.swapBuffers();
      EXPECT_EQ(recording.callsTo("wglSwapBuffers").size(), 1u);
      // From here on swapBuffers() works as a small state machine: while the flag is set, a call
      // does not present but asks the wrapper through wglCopyContext with null arguments whether
      // it has recovered.
      EXPECT_TRUE(D3DDevice::smSwapTrouble);

      opened.swapBuffers();
      EXPECT_EQ(recording.callsTo("wglSwapBuffers").size(), 1u) << "no present while in trouble";
      EXPECT_EQ(recording.callsTo("wglCopyContext"), std::vector<std::string>{"wglCopyContext(null, null, 0)"});
      EXPECT_TRUE(D3DDevice::smSwapTrouble);

      // An answer of 0 means recovered. The replacement goes into the live table, so it also
      // serves the last swap of this test.
      gGL.wglCopyContext = [](HGLRC, HGLRC, UINT) -> BOOL { return 0; };
      opened.swapBuffers();
      EXPECT_FALSE(D3DDevice::smSwapTrouble);
      // The recovery above ran before any hook was defined, so nothing is echoed.
      EXPECT_FALSE(printed("detach"));
      EXPECT_TRUE(std::ranges::none_of(lines(), [](const std::string& line)
                                       { return line.find("Unknown command") != std::string::npos; }))
         << "the menu hooks are called only when defined";

      Con::evaluate("function detachMenuBars() { echo(\"detach\"); } function attachMenuBars() { echo(\"attach\"); }");
      // Setting the flag by hand skips the failed present and goes straight to recovery, now with
      // both hooks defined.
      D3DDevice::smSwapTrouble = true;
      mCapture.clear();
      opened.swapBuffers();
      EXPECT_TRUE(printedInOrder({"detach", "attach"}));
      // The functions hold their code: the namespaces go, and the console comes back for the next test.
      Namespace::shutdown();
      // Namespace::shutdown() took away more than the two hooks, so without this the next test
      // would find no working console.
      Con::init();
   }

   TEST_F(D3DDeviceTest, GammaCannotBeSetAndShutdownUnloadsTheWrapper)
   {
      D3DDevice& opened = activated();
      // The call reports success although no gamma ramp reaches the screen, so the return value
      // alone does not show that gamma changed. Vertical sync, in contrast, answers false.
      EXPECT_TRUE(opened.setGammaCorrection(0.5f));
      EXPECT_TRUE(screen.callsStartingWith("setGammaRamp").empty());
      EXPECT_FALSE(opened.setVerticalSync(true));
      opened.shutdown();
      EXPECT_EQ(winState.hinstOpenGL, nullptr);
      EXPECT_EQ(winState.hGLRC, nullptr);
   }
}
