/*
 * Takes OpenGLDevice from detection through activation to shutdown against a scripted screen and a
 * recording GL table. OpenGLDevice::create() does the detection, Video::installDevice takes the
 * result, and Video::setDevice activates it. The tests then compare window and display calls in
 * screen.calls, GL and WGL calls in recording.calls, and the console lines. Where a single step
 * matters, the records are cleared right before it so that earlier steps do not count.
 */
#include "displayDeviceFixture.h"

namespace
{
   class OpenGLDeviceActivation : public DisplayDeviceTest
   {
   };

   TEST_F(OpenGLDeviceActivation, DetectionProbesAHiddenWindowAndLeavesNothingLoaded)
   {
      DisplayDevice* device = OpenGLDevice::create();
      ASSERT_NE(device, nullptr);
      EXPECT_STREQ(device->getName(), "OpenGL");
      EXPECT_FALSE(device->isFullScreenOnly());
      // The probe window is created and destroyed within create(), and its device context is
      // released before the window goes.
      EXPECT_EQ(screen.calls, (std::vector<std::string>{"createWindow probe 1024x768", "releaseDC",
                                                        "destroyWindow"}));
      EXPECT_EQ(winState.hinstOpenGL, nullptr);
      // The device was not handed to Video, so the test frees it itself.
      delete device;
   }

   TEST_F(OpenGLDeviceActivation, DetectionFollowsTheFormatAndTheDesktop)
   {
      struct Case
      {
         const char* what;
         U32 colorBits;
         // Adds PFD_GENERIC_FORMAT, the Win32 flag for a format served by the GDI software
         // implementation. Detection returns no device for it.
         bool generic;
         S32 desktopBits;
         bool detected;
         // Compared only when a device came back, so it has no effect in rows that expect no
         // detection.
         bool fullScreenOnly;
         bool accelerated16Bit;
      };
      // The third and fourth rows differ in which side has 16 bits. A 16-bit format under a 32-bit
      // desktop gives a device that can only go full screen, while a 32-bit format under a 16-bit
      // desktop still allows windows. Both rows set smAccelerated16Bit.
      const Case cases[] = {
         {"32-bit accelerated format", 32, false, 32, true, false, false},
         {"software format only", 32, true, 32, false, false, false},
         {"16-bit format on an NT system", 16, false, 32, true, true, true},
         {"16-bit desktop", 32, false, 16, true, false, true},
         {"low-colour desktop without a format", 32, true, 8, false, false, false},
      };
      for (const Case& test : cases)
      {
         resetVideo();
         mCapture.clear();
         ScriptedScreen::describedFormat().cColorBits = U8(test.colorBits);
         ScriptedScreen::describedFormat().dwFlags |= test.generic ? PFD_GENERIC_FORMAT : 0;
         screen.desktop.bitsPerPixel = U32(test.desktopBits);
         // Makes the platform layer take up the desktop depth set on the line above; detection
         // must not run with the depth of the previous row.
         Platform::getDesktopResolution();
         DisplayDevice* device = OpenGLDevice::create();
         EXPECT_EQ(device != nullptr, test.detected) << test.what;
         if (device != nullptr)
         {
            EXPECT_EQ(device->isFullScreenOnly(), test.fullScreenOnly) << test.what;
         }
         EXPECT_EQ(OpenGLDevice::smAccelerated16Bit, test.accelerated16Bit) << test.what;
         EXPECT_EQ(winState.hinstOpenGL, nullptr) << test.what;
         delete device;
         // The described format is shared and the flag is or-ed into it, so without this a generic
         // row would make the following rows generic too.
         ScriptedScreen::describeHostFormat();
      }
   }

   TEST_F(OpenGLDeviceActivation, AWindowedActivationOpensTheWindowAndItsContext)
   {
      Video::installDevice(OpenGLDevice::create());
      Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
      // Drops the calls of the detection probe, which would otherwise show up as a second
      // createWindow.
      screen.calls.clear();
      recording.calls.clear();
      ASSERT_TRUE(Video::setDevice("OpenGL", 1024, 768, 32, false));
      // The order is part of the check. Vendor, renderer and version can be read only once a
      // rendering context is current, so the driver lines come after that step.
      EXPECT_TRUE(printedInOrder({"Activating the OpenGL display device...",
                                  "Setting screen mode to 1024x768x32 (w)...",
                                  "Creating a new window...", "Acquiring a new device context...",
                                  "Pixel format set:", "  32 color bits, 24 depth bits, 8 stencil bits",
                                  "Creating a new rendering context...",
                                  "Making the new rendering context current...",
                                  "OpenGL driver information:", "  Vendor: Scripted",
                                  "  Renderer: Recorder", "  Version: 1.4",
                                  "OpenGL Init: Enabled Extensions",
                                  "  ARB_multitexture (Max Texture Units: 2)",
                                  "Max Texture Size reported as: 2048"}));
      EXPECT_EQ(screen.callsStartingWith("createWindow"), std::vector<std::string>{"createWindow main 1024x768"});
      // The recorder writes pointers as ptr, so the format number is the one value compared
      // exactly.
      EXPECT_EQ(recording.callsTo("wglSetPixelFormat"), std::vector<std::string>{"wglSetPixelFormat(ptr, 1, ptr)"});
      EXPECT_EQ(recording.callsTo("glPixelStorei").front(), "glPixelStorei(3317, 1)");
      EXPECT_EQ(call({"getRes"}), "1024 768 32");
      EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "OpenGL");
      EXPECT_STREQ(Con::getVariable("$pref::Video::profiledRenderer"), "Recorder");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::allowTexGen"), "1");
      // Vendor, renderer, version and extensions come back as one string with tabs between them.
      EXPECT_EQ(call({"getVideoDriverInfo"}), "Scripted\tRecorder\t1.4\tGL_ARB_multitexture");
   }

   TEST_F(OpenGLDeviceActivation, ASecondActivationReplacesTheContextAndWindow)
   {
      Video::installDevice(OpenGLDevice::create());
      ASSERT_TRUE(Video::setDevice("OpenGL", 1024, 768, 32, false));
      mCapture.clear();
      recording.calls.clear();
      ASSERT_TRUE(Video::setDevice("OpenGL", 1280, 1024, 32, false));
      // The same device is activated again, so it is not deactivated first; it replaces its own
      // context and window instead.
      EXPECT_FALSE(printed("Deactivating the previous display device..."));
      // Textures belong to the context, so the texture manager is killed before the context is
      // deleted and resurrected after the new one is there.
      EXPECT_TRUE(printedInOrder({"Activating the OpenGL display device...", "Killing the texture manager...",
                                  "Making the rendering context not current...",
                                  "Deleting the rendering context ...", "Releasing the device context...",
                                  "Destroying the window...", "Setting screen mode to 1280x1024x32 (w)...",
                                  "Creating a new window...", "OpenGL driver information:",
                                  "Resurrecting the texture manager...", "OpenGL Init: Enabled Extensions"}));
      EXPECT_EQ(call({"getRes"}), "1280 1024 32");
      // The context is made not current before it is deleted, and both happen before any other GL
      // call of the new activation.
      EXPECT_EQ(recording.calls[0], "wglMakeCurrent(null, null)");
      EXPECT_EQ(recording.calls[1], "wglDeleteContext(ptr)");
   }

   TEST_F(OpenGLDeviceActivation, ShutdownPutsTheSavedRampBackAndKeepsTheWindow)
   {
      for (U32 i = 0; i < HostScreen::RampEntries; i++)
      {
         // Each run of 256 entries climbs from 0 in steps of 256 to 65280, which still fits in a
         // U16. Entry 256 starts at 0 again.
         screen.ramp[i] = U16((i % 256) * 256);
      }
      const auto saved = screen.ramp;
      Video::installDevice(OpenGLDevice::create());
      ASSERT_TRUE(Video::setDevice("OpenGL", 1024, 768, 32, false));
      call({"videoSetGammaCorrection", "0.2"});
      // Makes sure the ramp really changed; otherwise the comparison after destroy() would pass
      // without any restoring.
      EXPECT_NE(screen.ramp, saved);
      recording.calls.clear();
      screen.calls.clear();
      Video::destroy();
      EXPECT_EQ(screen.ramp, saved);
      EXPECT_EQ(recording.calls, (std::vector<std::string>{"wglMakeCurrent(null, null)",
                                                           "wglDeleteContext(ptr)"}));
      // The ramp is put back while the device context is still held. There is no destroyWindow, so
      // the window outlives the device.
      EXPECT_EQ(screen.calls, (std::vector<std::string>{"setGammaRamp", "releaseDC"}));
      EXPECT_NE(winState.appWindow, nullptr);
   }

   TEST_F(OpenGLDeviceActivation, AFirstFullScreenActivationProfilesFromAWindow)
   {
      screen.modes = {{1920, 1080, 32, 60}, {1280, 1024, 32, 60}};
      Video::installDevice(OpenGLDevice::create());
      ASSERT_TRUE(Video::setDevice("OpenGL", 1280, 1024, 32, true));
      // The window at 1024x768 comes first and the requested mode second. smFullScreenProbeDone
      // records that this detour has been made.
      EXPECT_TRUE(printedInOrder({"Setting screen mode to 1024x768x32 (w)...",
                                  "Setting screen mode to 1280x1024x32 (fs)..."}));
      EXPECT_TRUE(OpenGLDevice::smFullScreenProbeDone);
      EXPECT_TRUE(Video::isFullScreen());
      EXPECT_STREQ(Con::getVariable("$pref::Video::resolution"), "1280 1024 32");
   }

   TEST_F(OpenGLDeviceActivation, VerticalSyncNeedsTheSwapInterval)
   {
      // Has to be in place before the activation, which reads the extension string to decide
      // whether a swap interval can be set.
      recording.strings[GL_EXTENSIONS] = "WGL_EXT_swap_control";
      Video::installDevice(OpenGLDevice::create());
      Con::setBoolVariable("$pref::Video::disableVerticalSync", true);
      ASSERT_TRUE(Video::setDevice("OpenGL", 1024, 768, 32, false));
      // The last call counts: the preference to disable vertical sync ends in interval 0.
      EXPECT_EQ(recording.callsTo("wglSwapIntervalEXT").back(), "wglSwapIntervalEXT(0)");
      EXPECT_EQ(call({"setVerticalSync", "1"}), "1");
      EXPECT_EQ(recording.callsTo("wglSwapIntervalEXT").back(), "wglSwapIntervalEXT(1)");
      // Unloading clears hasSwapControl, so the same request that worked above is now refused.
      GLLoader::unload();
      EXPECT_EQ(call({"setVerticalSync", "1"}), "0");
   }
}
