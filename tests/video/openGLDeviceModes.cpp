/*
 * Checks how OpenGLDevice builds its list of resolutions, changes between window and full screen,
 * and reads and writes the gamma ramp. List tests use a device on the stack that Video never sees.
 * The other tests start from openWindowed(), which installs a device and brings it to a 1024x768
 * window, then clears the records so that only the change under test is seen. The scripted screen
 * supplies the desktop, the modes and the answers to mode changes, and the outcome is read from
 * Video and from the preference variables.
 */
#include "displayDeviceFixture.h"

#include <cmath>

namespace
{
   using Mode = HostScreen::Mode;

   class OpenGLDeviceModes : public DisplayDeviceTest
   {
   protected:
      // A device with its window, device context and rendering context, windowed at 1024x768.
      OpenGLDevice& openWindowed()
      {
         device = new OpenGLDevice();
         Video::installDevice(device);
         EXPECT_TRUE(device->setScreenMode(1024, 768, 32, false, true, false));
         // Cleared last, after the window is open, so tests can demand an empty record when a
         // request should touch nothing.
         screen.calls.clear();
         recording.calls.clear();
         mCapture.clear();
         return *device;
      }

      // Null until openWindowed() runs. The list tests hide it with a local of the same name.
      OpenGLDevice* device = nullptr;
   };

   TEST_F(OpenGLDeviceModes, TheListHoldsTheDesktopThenUsableModesOnce)
   {
      // 800x600 is too small and the 8-bit mode too shallow, so both drop out. The three
      // 1920x1080x32 entries differ at most in refresh rate, which is not part of a list entry,
      // and fold into the desktop entry.
      screen.modes = {{1920, 1080, 32, 60}, {1920, 1080, 32, 75}, {800, 600, 32, 60},
                      {1280, 1024, 8, 60},  {1280, 1024, 16, 60}, {1920, 1080, 32, 60}};
      OpenGLDevice device;
      EXPECT_STREQ(device.getResolutionList(), "1920 1080 32\t1280 1024 16");
   }

   TEST_F(OpenGLDeviceModes, ADesktopOf24BitsIsStillTheFirstEntry)
   {
      screen.desktop = {1280, 1024, 24, 0};
      screen.modes = {{1280, 1024, 24, 60}, {1024, 768, 32, 60}};
      Platform::getDesktopResolution();
      OpenGLDevice device;
      // The 24-bit size appears once, in the desktop's place at the front, although the same mode
      // is also in the screen's own list.
      EXPECT_STREQ(device.getResolutionList(), "1280 1024 24\t1024 768 32");
   }

   TEST_F(OpenGLDeviceModes, ClipHighRemovesModesForGood)
   {
      screen.desktop = {1152, 864, 32, 0};
      // The second mode exceeds the desktop in both directions. The third has the same width and
      // is 900 high against 864, so exceeding one side is enough to be clipped.
      screen.modes = {{1024, 768, 32, 60}, {1600, 1200, 32, 60}, {1152, 900, 16, 60}};
      Platform::getDesktopResolution();
      OpenGLDevice device;
      Con::setBoolVariable("$pref::Video::clipHigh", true);
      EXPECT_STREQ(device.getResolutionList(), "1152 864 32\t1024 768 32");
      Con::setBoolVariable("$pref::Video::clipHigh", false);
      // Clipping deletes entries from the device's list instead of hiding them while it is read,
      // so clearing the preference does not bring them back.
      EXPECT_STREQ(device.getResolutionList(), "1152 864 32\t1024 768 32");
   }

   TEST_F(OpenGLDeviceModes, ModesSmallerThan1024x768AreRefused)
   {
      OpenGLDevice& opened = openWindowed();
      EXPECT_FALSE(opened.setScreenMode(800, 600, 32, false, false, false));
      EXPECT_EQ(lines(), std::vector<std::string>{"OpenGLDevice::setScreenMode -- can't go smaller than 640x480!"});
      // The refusal comes before any window or display call, so the open window stays as it was.
      EXPECT_TRUE(screen.calls.empty());
   }

   TEST_F(OpenGLDeviceModes, AWindowLargerThanTheDesktopIsCutToIt)
   {
      OpenGLDevice& opened = openWindowed();
      EXPECT_TRUE(opened.setScreenMode(4000, 3000, 32, false, false, false));
      EXPECT_TRUE(printed("OpenGLDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!"));
      // At the full size of the desktop the window is placed at the origin, and nothing is added
      // for a frame.
      EXPECT_EQ(screen.callsStartingWith("placeWindow"), std::vector<std::string>{"placeWindow 0,0 1920x1080"});
      EXPECT_EQ(Video::getResolution(), Resolution(1920, 1080, 32));
      EXPECT_STREQ(Con::getVariable("$pref::Video::windowedRes"), "1920 1080 32");
   }

   TEST_F(OpenGLDeviceModes, AWindowIsCentredOnTheDesktop)
   {
      OpenGLDevice& opened = openWindowed();
      EXPECT_TRUE(opened.setScreenMode(1280, 1024, 16, false, false, false));
      // The frame adds 8 to the width and 28 to the height, giving 1288x1052. Centred on
      // 1920x1080, that is (1920 - 1288) / 2 = 316 and (1080 - 1052) / 2 = 14.
      EXPECT_EQ(screen.callsStartingWith("placeWindow"), std::vector<std::string>{"placeWindow 316,14 1288x1052"});
      // A window takes the depth of the desktop, so the 16 bits asked for become 32.
      EXPECT_EQ(Video::getResolution(), Resolution(1280, 1024, 32));
   }

   TEST_F(OpenGLDeviceModes, RepeatingTheModeTouchesNothing)
   {
      OpenGLDevice& opened = openWindowed();
      // The request for 16 bits still counts as the current mode, because a window's depth comes
      // from the 32-bit desktop.
      EXPECT_TRUE(opened.setScreenMode(1024, 768, 16, false, false, false));
      EXPECT_TRUE(screen.calls.empty());
      EXPECT_TRUE(lines().empty());
   }

   TEST_F(OpenGLDeviceModes, FullScreenTakesTheNearestListedMode)
   {
      screen.modes = {{1280, 1024, 32, 60}, {1280, 1024, 16, 60}, {1152, 864, 16, 60}};
      OpenGLDevice& opened = openWindowed();
      Con::setBoolVariable("$pref::Video::only16", true);
      // The preference removes the 32-bit entries, the desktop's included, so the requests below
      // can only land on 16-bit modes.
      EXPECT_STREQ(opened.getResolutionList(), "1280 1024 16\t1152 864 16");

      EXPECT_TRUE(opened.setScreenMode(1280, 1024, 32, true, false, false));
      EXPECT_EQ(Video::getResolution(), Resolution(1280, 1024, 16));
      EXPECT_TRUE(Video::isFullScreen());
      EXPECT_EQ(screen.callsStartingWith("changeMode"), std::vector<std::string>{"changeMode 1280x1024x16"});

      // 1200x900 is not listed. 1152x864 is 48 and 36 away from it, 1280x1024 is 80 and 124 away,
      // so the former is taken.
      EXPECT_TRUE(opened.setScreenMode(1200, 900, 16, true, false, false));
      EXPECT_EQ(Video::getResolution(), Resolution(1152, 864, 16));
      EXPECT_STREQ(Con::getVariable("$pref::Video::resolution"), "1152 864 16");
      EXPECT_STREQ(Con::getVariable("$pref::Video::fullScreen"), "1");
   }

   TEST_F(OpenGLDeviceModes, AFailedFullScreenChangeReturnsToTheDesktop)
   {
      OpenGLDevice& opened = openWindowed();
      for (HostScreen::ChangeResult answer : {HostScreen::Restart, HostScreen::BadMode, HostScreen::NotUpdated})
      {
         screen.calls.clear();
         // A single answer is queued for each round; these results end the change instead of
         // leading to another try.
         screen.changeAnswers = {answer};
         EXPECT_FALSE(opened.setScreenMode(1920, 1080, 32, true, false, false));
         EXPECT_FALSE(Video::isFullScreen());
         EXPECT_STREQ(Con::getVariable("$pref::Video::fullScreen"), "0");
         // Checked in each round, because the records are cleared at its start: one return to the
         // desktop per failure.
         EXPECT_EQ(screen.callsStartingWith("restoreDesktopMode").size(), 1u);
      }
      EXPECT_TRUE(printed("OpenGLDevice::setScreenMode - ChangeDisplaySettings failed."));
   }

   TEST_F(OpenGLDeviceModes, AFailingDisplayIsAskedAgainABoundedNumberOfTimes)
   {
      OpenGLDevice& opened = openWindowed();
      screen.changeAnswers = {HostScreen::Failed, HostScreen::Successful};
      EXPECT_TRUE(opened.setScreenMode(1920, 1080, 32, true, false, false));
      EXPECT_TRUE(printed("Changing the display settings to FS Failed, trying again."));

      screen.calls.clear();
      // Twenty failures are queued but only ten tests are made, so the limit is the device's own
      // and not the end of the queue.
      screen.testAnswers.assign(20, HostScreen::Failed);
      EXPECT_FALSE(opened.setScreenMode(1024, 768, 32, true, false, false));
      EXPECT_EQ(screen.callsStartingWith("testMode").size(), 10u);
   }

   TEST_F(OpenGLDeviceModes, AnUnsupportedFullScreenModeIsRefusedBeforeAnythingChanges)
   {
      OpenGLDevice& opened = openWindowed();
      screen.testAnswers = {HostScreen::BadMode};
      EXPECT_FALSE(opened.setScreenMode(1600, 1200, 32, true, false, false));
      // The mode is tested first. A bad answer ends the request there, so no change has to be
      // undone.
      EXPECT_EQ(screen.calls, std::vector<std::string>{"testMode 1600x1200x32"});
   }

   TEST_F(OpenGLDeviceModes, AWindowedRequestOnAFullScreenOnlyDeviceGoesFullScreen)
   {
      OpenGLDevice& opened = openWindowed();
      opened.setFullScreenOnly(true);
      EXPECT_TRUE(opened.setScreenMode(1280, 1024, 32, false, false, false));
      EXPECT_TRUE(printed("OpenGLDevice::setScreenMode - device or desktop color depth does not allow windowed mode!"));
      EXPECT_TRUE(Video::isFullScreen());
      // The refused window size of 1280x1024 does not end up in the windowed preference.
      EXPECT_STREQ(Con::getVariable("$pref::Video::windowedRes"), "1920 1080 32");
   }

   TEST_F(OpenGLDeviceModes, TheGammaRampFollowsThePowerCurve)
   {
      OpenGLDevice& opened = openWindowed();
      ASSERT_TRUE(opened.setGammaCorrection(2.2f));
      for (U32 i : {0u, 1u, 64u, 128u, 255u})
      {
         // Follows the device's mix of float and double so that the cut to U16 gives the same
         // integer. Entry 128 is 0.5 to the power 2.2, about 0.2176, times 65535, which is cut to
         // 14262. Entry 255 stays below 65535 because the divisor is 256.
         const U16 expected = U16(65535.0f * F32(std::pow(double(F32(i) / 256.0f), double(2.2f))));
         EXPECT_EQ(screen.ramp[i], expected) << i;
         // The ramp holds three channels of 256 entries one after the other, and all get the same
         // curve.
         EXPECT_EQ(screen.ramp[i + 256], expected);
         EXPECT_EQ(screen.ramp[i + 512], expected);
      }
      F32 gamma = 0.0f;
      ASSERT_TRUE(opened.getGammaCorrection(gamma));
      // The entries were cut to whole numbers, so the exponent can be recovered only
      // approximately.
      EXPECT_NEAR(gamma, 2.2f, 0.01f);
   }

   TEST_F(OpenGLDeviceModes, ARampWithOnlyExtremesHasNoGamma)
   {
      OpenGLDevice& opened = openWindowed();
      for (U32 i = 0; i < 256; i++)
      {
         // A power curve maps 0 to 0 and 1 to 1 whatever the exponent is, so entries at the two
         // ends of the range say nothing about gamma.
         screen.ramp[i] = i < 128 ? 0 : 65535;
      }
      F32 gamma = 7.0f;
      EXPECT_FALSE(opened.getGammaCorrection(gamma));
      // On failure the caller's value must stay as it was, hence a start value that no ramp here
      // would give.
      EXPECT_EQ(gamma, 7.0f);
   }
}
