/*
 * Exercises the Video layer and its script functions with devices that only write down what they
 * are asked. A test installs one or more NamedDevice objects, sets preferences and calls a script
 * function through call(). Video then chooses the device and the mode, and the choice shows as
 * lines in the shared log, in the order the devices were called. The devices report their mode
 * back through Video's state setters, which is what later calls such as getRes and switchBitDepth
 * work from. The log must outlive the devices.
 */
#include "displayDeviceFixture.h"

namespace
{
   // A device that notes its calls and holds the mode it was given.
   class NamedDevice : public DisplayDevice
   {
   public:
      // Keeps a reference to the log, so devices made with the same log write into one sequence
      // and the order between them can be checked.
      NamedDevice(const char* name, std::vector<std::string>& log) : mLog(log)
      {
         mDeviceName = name;
      }

      void initDevice() override {}

      bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override
      {
         note("activate " + mode(width, height, bpp, fullScreen));
         // The call is noted before this, so a failed activation is in the log too, but it leaves
         // the resolution and full-screen state alone.
         if (activates)
         {
            Video::setResolutionState(Resolution(width, height, bpp));
            Video::setFullScreenState(fullScreen);
         }
         return activates;
      }

      void shutdown() override { note("shutdown"); }

      bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool, bool) override
      {
         note("setScreenMode " + mode(width, height, bpp, fullScreen));
         // The mode is accepted as given. The last two flags are neither noted nor used, so tests
         // can't see them.
         Video::setResolutionState(Resolution(width, height, bpp));
         Video::setFullScreenState(fullScreen);
         return true;
      }

      void restoreDesktopMode() override { note("restoreDesktopMode"); }
      void swapBuffers() override { note("swapBuffers"); }
      const char* getDriverInfo() override { return "driver"; }

      bool getGammaCorrection(F32& gamma) override
      {
         note("getGammaCorrection");
         // A fixed value that can be recognised when Video hands it back; std::to_string prints it
         // as 1.500000.
         gamma = 1.5f;
         return true;
      }

      bool setGammaCorrection(F32 gamma) override
      {
         note("setGammaCorrection " + std::to_string(gamma));
         return true;
      }

      bool setVerticalSync(bool on) override
      {
         note(on ? "setVerticalSync on" : "setVerticalSync off");
         return true;
      }

      // Replaces the inherited list and keeps the order given, which matters to the tests that
      // step through it.
      void setModes(const std::vector<Resolution>& modes)
      {
         mResolutionList.clear();
         for (const Resolution& entry : modes)
         {
            mResolutionList.push_back(entry);
         }
      }

      // Set to false by a test to make activate() fail.
      bool activates = true;

   private:
      void note(const std::string& call) { mLog.push_back(std::string(mDeviceName) + " " + call); }

      static std::string mode(U32 width, U32 height, U32 bpp, bool fullScreen)
      {
         return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bpp) +
                (fullScreen ? " fs" : " w");
      }

      std::vector<std::string>& mLog;
   };

   class VideoLayer : public DisplayDeviceTest
   {
   protected:
      // The devices write to the log until they are freed.
      ~VideoLayer() override { resetVideo(); }

      NamedDevice& install(const char* name)
      {
         // Video keeps the device once it is installed. The returned reference is good until
         // resetVideo() frees it.
         NamedDevice* device = new NamedDevice(name, log);
         Video::installDevice(device);
         return *device;
      }

      // Members are destroyed after the body of this class's destructor but before the base class
      // is torn down. The devices are therefore freed in that body; a later release would write to
      // a dead vector.
      std::vector<std::string> log;
   };

   TEST_F(VideoLayer, AnUnknownDeviceIsNotFoundAndNothingShutsDown)
   {
      install("OpenGL");
      // Gives Video a current device first, so the empty log below proves that a failed search
      // does not shut it down.
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      log.clear();
      mCapture.clear();
      EXPECT_EQ(call({"setDisplayDevice", "Nope"}), "0");
      EXPECT_EQ(lines(), (std::vector<std::string>{"Setting device: Nope", "\"Nope\" display device not found!"}));
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(call({"getResolutionList", "Nope"}), "");
      EXPECT_EQ(call({"isDeviceFullScreenOnly", "Nope"}), "0");
   }

   TEST_F(VideoLayer, ActivationReappliesGammaAndReportsTheTextureSize)
   {
      install("OpenGL");
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      // After activating, Video reads the gamma from the device and sets the same value again,
      // hence 1.5 in both directions.
      EXPECT_EQ(log, (std::vector<std::string>{"OpenGL activate 1024x768x32 w", "OpenGL getGammaCorrection",
                                               "OpenGL setGammaCorrection 1.500000"}));
      EXPECT_TRUE(printedInOrder({"Setting device: OpenGL", "Activating the OpenGL display device...",
                                  "Max Texture Size reported as: 2048"}));
      EXPECT_EQ(call({"getRes"}), "1024 768 32");
      EXPECT_EQ(call({"getDisplayDeviceList"}), "OpenGL");
   }

   TEST_F(VideoLayer, AFailedActivationKeepsTheDeviceAndReadsTheTextureSizeFromZero)
   {
      install("OpenGL").activates = false;
      // With no number scripted, the query leaves the caller's variable untouched, so the printed
      // 0 is the value it started with.
      recording.numbers.erase(GL_MAX_TEXTURE_SIZE);
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "0");
      EXPECT_TRUE(printed("Max Texture Size reported as: 0 !"));
      // The size was still reported and the device is still the current one, although
      // setDisplayDevice answered 0.
      EXPECT_NE(Video::getCurrentDevice(), nullptr);
   }

   TEST_F(VideoLayer, WithoutAD3DDeviceOpenGLCountsAsAllowed)
   {
      // allowOpenGL is not set here. With no D3D device installed, that does not keep OpenGL out
      // of the list or from being activated.
      install("OpenGL");
      install("Voodoo2");
      EXPECT_EQ(call({"getDisplayDeviceList"}), "OpenGL\tVoodoo2");
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      EXPECT_STREQ(Con::getVariable("$pref::Video::appliedPref"), "1");
   }

   TEST_F(VideoLayer, OpenGLNotAllowedGoesToD3DWithThePreferredMode)
   {
      install("OpenGL");
      install("D3D");
      // Differs from the mode in the call, so the log shows that a redirected request takes the
      // windowed preference: 1280x1024x16 instead of 1024x768x32.
      Con::setVariable("$pref::Video::windowedRes", "1280 1024 16");
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      EXPECT_EQ(log[0], "D3D activate 1280x1024x16 w");
      EXPECT_EQ(call({"getDisplayDeviceList"}), "D3D");
   }

   TEST_F(VideoLayer, D3DNotAllowedGoesToOpenGL)
   {
      install("OpenGL");
      install("D3D");
      Con::setBoolVariable("$pref::Video::allowOpenGL", true);
      // The request is for full screen, so the redirection reads this preference and not
      // windowedRes.
      Con::setVariable("$pref::Video::resolution", "1600 1200 32");
      EXPECT_EQ(call({"setDisplayDevice", "D3D", "1024", "768", "32", "1"}), "1");
      EXPECT_EQ(log[0], "OpenGL activate 1600x1200x32 fs");
      EXPECT_EQ(call({"getDisplayDeviceList"}), "OpenGL");
   }

   TEST_F(VideoLayer, TheD3DPreferenceIsAppliedOnce)
   {
      install("OpenGL");
      install("D3D");
      Con::setBoolVariable("$pref::Video::allowOpenGL", true);
      Con::setBoolVariable("$pref::Video::allowD3D", true);
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      // Both devices are allowed, yet the first request for OpenGL goes to D3D. appliedPref then
      // records that the preference has been used.
      EXPECT_EQ(log[0], "D3D activate 1024x768x32 w");
      EXPECT_STREQ(Con::getVariable("$pref::Video::appliedPref"), "1");
      log.clear();
      EXPECT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      // With appliedPref set, the identical request reaches OpenGL, and the D3D device is shut
      // down before OpenGL is activated.
      EXPECT_EQ(log[0], "D3D shutdown");
      EXPECT_EQ(log[1], "OpenGL activate 1024x768x32 w");
   }

   TEST_F(VideoLayer, OnlyAnotherDeviceIsShutDownFirst)
   {
      install("OpenGL");
      install("Voodoo2");
      call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"});
      // A new mode on the current device activates it again without a shutdown, so only the change
      // to Voodoo2 below adds one.
      call({"setDisplayDevice", "OpenGL", "1280", "1024", "32", "0"});
      call({"setDisplayDevice", "Voodoo2", "1280", "1024", "32", "0"});
      EXPECT_EQ(std::count(log.begin(), log.end(), "OpenGL shutdown"), 1);
      // Counted from the end: the shutdown, the activation, then one more entry. A first
      // activation leaves two entries after it, a gamma read and a gamma set.
      EXPECT_EQ(log[log.size() - 3], "OpenGL shutdown");
      EXPECT_EQ(log[log.size() - 2], "Voodoo2 activate 1280x1024x32 w");
   }

   TEST_F(VideoLayer, ARedirectionShutsThePreviousDeviceDownOnce)
   {
      install("OpenGL");
      install("D3D");
      Con::setBoolVariable("$pref::Video::allowOpenGL", true);
      Con::setBoolVariable("$pref::Video::allowD3D", true);
      // Keeps the first request on OpenGL although D3D is allowed as well; without it the
      // preference for D3D would redirect the call.
      Con::setBoolVariable("$pref::Video::preferOpenGL", true);
      ASSERT_EQ(call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"}), "1");
      Con::setBoolVariable("$pref::Video::allowD3D", false);
      log.clear();
      EXPECT_EQ(call({"setDisplayDevice", "D3D", "1024", "768", "32", "0"}), "1");
      // The request names D3D but is sent back to OpenGL, which is also the device in use. Leaving
      // it and choosing it again must not add up to two shutdowns.
      EXPECT_EQ(std::count(log.begin(), log.end(), "OpenGL shutdown"), 1);
      EXPECT_EQ(Video::getCurrentDevice(), Video::findDevice("OpenGL"));
   }

   TEST_F(VideoLayer, ScriptFunctionsWithoutADeviceAnswerFalse)
   {
      for (const char* function : {"toggleFullScreen", "prevResolution", "nextResolution", "isFullScreen"})
      {
         EXPECT_EQ(call({function}), "0") << function;
      }
      EXPECT_EQ(call({"setScreenMode", "1024", "768", "32", "0"}), "0");
      EXPECT_EQ(call({"setVerticalSync", "1"}), "0");
      EXPECT_EQ(call({"getDisplayDeviceList"}), "");
      EXPECT_EQ(call({"getVideoDriverInfo"}), "");
      // The mode reads as zeros before any device has been activated.
      EXPECT_EQ(call({"getRes"}), "0 0 0");
   }

   TEST_F(VideoLayer, SwitchBitDepthNeedsFullScreen)
   {
      install("OpenGL");
      call({"setDisplayDevice", "OpenGL", "1024", "768", "16", "0"});
      mCapture.clear();
      EXPECT_EQ(call({"switchBitDepth"}), "0");
      EXPECT_EQ(lines(), std::vector<std::string>{"Can only switch bit depth in full-screen mode!"});
      // Goes to full screen at 16 bits, so the switch that follows has to pick 32 and keep the
      // size.
      call({"setScreenMode", "1024", "768", "16", "1"});
      log.clear();
      EXPECT_EQ(call({"switchBitDepth"}), "1");
      EXPECT_EQ(log, std::vector<std::string>{"OpenGL setScreenMode 1024x768x32 fs"});
   }

   TEST_F(VideoLayer, SetResKeepsTheDepthUnlessItIs16Or32)
   {
      install("OpenGL");
      call({"setDisplayDevice", "OpenGL", "1024", "768", "16", "0"});
      log.clear();
      // 24 is neither 16 nor 32, so the current 16 stays. Leaving the depth out in the next call
      // has the same result.
      call({"setRes", "800", "600", "24"});
      call({"setRes", "1280", "1024"});
      call({"setRes", "1280", "1024", "32"});
      EXPECT_EQ(log, (std::vector<std::string>{"OpenGL setScreenMode 800x600x16 w",
                                               "OpenGL setScreenMode 1280x1024x16 w",
                                               "OpenGL setScreenMode 1280x1024x32 w"}));
      // Zeros are replaced before the device is asked: the call arrives as 1024x768x16 and not as
      // the 1280x1024x32 set just before.
      EXPECT_EQ(call({"setScreenMode", "0", "0", "0", "0"}), "1");
      EXPECT_EQ(log.back(), "OpenGL setScreenMode 1024x768x16 w");
   }

   TEST_F(VideoLayer, PrevAndNextWalkTheListInItsOrder)
   {
      NamedDevice& device = install("OpenGL");
      // Deliberately not sorted by size, so that a step by list position can be told from a step
      // to the nearest size.
      device.setModes({{1920, 1080, 32}, {1024, 768, 32}, {1280, 1024, 32}, {1280, 1024, 16}});
      call({"setDisplayDevice", "OpenGL", "1280", "1024", "32", "1"});
      log.clear();
      EXPECT_EQ(call({"prevResolution"}), "1");
      EXPECT_EQ(call({"nextResolution"}), "1");
      // From 1280x1024x32, previous gives 1024x768x32. Next then gives 1920x1080x32, the entry at
      // the front of the list, although 1280x1024 is closer in size to 1024x768.
      EXPECT_EQ(log, (std::vector<std::string>{"OpenGL setScreenMode 1024x768x32 fs",
                                               "OpenGL setScreenMode 1920x1080x32 fs"}));
      // The current 1920x1080 is no longer listed, and the one remaining entry is still taken.
      device.setModes({{1024, 768, 32}});
      log.clear();
      EXPECT_EQ(call({"prevResolution"}), "1");
      EXPECT_EQ(log, std::vector<std::string>{"OpenGL setScreenMode 1024x768x32 fs"});
      device.setModes({});
      // An empty list gives no mode to go to, so both directions answer 0.
      EXPECT_EQ(call({"prevResolution"}), "0");
      EXPECT_EQ(call({"nextResolution"}), "0");
   }

   TEST_F(VideoLayer, GammaCorrectionIsStoredAndAppliedOnChange)
   {
      install("OpenGL");
      call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "0"});
      log.clear();
      // The results fit 2 minus the setting, with the setting held between 0 and 1. Here 2 - 0.5 =
      // 1.5 is the value already taken from the device, so nothing is sent.
      call({"videoSetGammaCorrection", "0.5"});
      EXPECT_TRUE(log.empty());
      // Held at 1, this gives 2 - 1 = 1. The -1 in the next call is held at 0 and gives 2 - 0 = 2.
      call({"videoSetGammaCorrection", "2"});
      call({"videoSetGammaCorrection", "-1"});
      EXPECT_EQ(log, (std::vector<std::string>{"OpenGL setGammaCorrection 1.000000",
                                               "OpenGL setGammaCorrection 2.000000"}));
   }

   TEST_F(VideoLayer, LosingActivationInFullScreenReturnsToTheDesktop)
   {
      install("OpenGL");
      call({"setDisplayDevice", "OpenGL", "1024", "768", "32", "1"});
      log.clear();
      Video::deactivate();
      EXPECT_TRUE(Video::isDeactivated());
      Video::reactivate();
      EXPECT_FALSE(Video::isDeactivated());
      // The log is read after both calls, so it fixes the order over the pair: desktop mode back,
      // a window of the same size, and full screen again at the end.
      EXPECT_EQ(log, (std::vector<std::string>{"OpenGL restoreDesktopMode",
                                               "OpenGL setScreenMode 1024x768x32 w",
                                               "OpenGL setScreenMode 1024x768x32 fs"}));
   }
}
