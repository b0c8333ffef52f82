/*
 * Checks that opening and listing input devices leaves SDL2 unmapped when no joystick is attached,
 * and that video, clipboard, alerts and input each report failure when the library cannot be used.
 * The process's own memory map shows whether the library is present, and a fake library without
 * exports brings about the failure. A separate table test feeds hand-made key and axis bitmaps to
 * the joystick probe, so it needs neither a device nor the library.
 */
#include "support/savedEnvironment.h"

#include "host/hostAlert.h"
#include "host/hostClipboard.h"
#include "host/hostDisplay.h"
#include "host/hostInputDevices.h"
#include "host/hostJoystickProbe.h"
#include "host/hostLibrary.h"
#include "host/hostSDL.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

// The windowing library is loaded only when a window, the desktop, a message box or a joystick
// needs it. This program does not link it, so it is mapped here only when the engine loads it.
namespace
{
   // Linux lists each mapped file by path in this file, so a line naming libSDL2 means the library
   // is loaded. If the file cannot be read, the answer is false.
   bool isMapped()
   {
      std::ifstream maps("/proc/self/maps");
      std::string line;
      while (std::getline(maps, line))
      {
         if (line.find("libSDL2") != std::string::npos)
         {
            return true;
         }
      }
      return false;
   }

   // Symbol lookup for the fake library: the library is found, but no function in it resolves.
   void* noExports(const char*)
   {
      return nullptr;
   }

   class WindowingLibraryLoading : public testing::Test
   {
   protected:
      void SetUp() override
      {
         // Once loaded, the library would make the checks for an unmapped or failing library
         // meaningless, so the test is skipped and not failed.
         if (HostSDL::isLoaded())
         {
            GTEST_SKIP() << "an earlier test in this process loaded the library";
         }
      }

      void TearDown() override
      {
         HostLibrary::setFakeLibrary("SDL2", nullptr);
         mEnvironment.restore();
      }

      SavedEnvironment mEnvironment;
   };

   // Key and axis codes of the event interface, as a device reports them.
   enum Code : U32
   {
      AxisX = 0x00,
      AxisY = 0x01,
      AxisZ = 0x02,
      AxisRx = 0x03,
      AxisThrottle = 0x06,
      AxisGas = 0x09,
      KeyA = 0x1E,
      Button1 = 0x101,
      ButtonLeft = 0x110,
      ButtonTrigger = 0x120,
      ButtonSouth = 0x130,
      ButtonToolPen = 0x140,
      ButtonToolFinger = 0x145,
      ButtonTouch = 0x14A,
      ButtonStylus = 0x14B,
   };

   // One bit for each code the device reports, with keys and axes in separate maps because their
   // numbers overlap.
   struct Capabilities
   {
      U8 keys[HostJoystickProbe::KeyBytes] = {};
      U8 axes[HostJoystickProbe::AxisBytes] = {};
   };

   Capabilities capabilities(std::initializer_list<U32> keys, std::initializer_list<U32> axes)
   {
      Capabilities result;
      for (U32 key : keys)
      {
         // Code 0x14A is 330, which sets bit 2 of byte 41. A code must lie below KeyBytes * 8.
         result.keys[key / 8] |= U8(1u << (key % 8));
      }
      for (U32 axis : axes)
      {
         result.axes[axis / 8] |= U8(1u << (axis % 8));
      }
      return result;
   }
}

TEST_F(WindowingLibraryLoading, InputWithoutAJoystickLeavesTheLibraryUnloaded)
{
   if (HostJoystickProbe::isJoystickAttached())
   {
      GTEST_SKIP() << "this machine shows a joystick";
   }
   // Checked up front, so that the same check at the end speaks for the calls in between.
   ASSERT_FALSE(isMapped());
   ASSERT_TRUE(Host::openInputDevices());
   S32 joysticks = 0;
   for (U8 type : {U8(Host::JoystickInputDevice), U8(Host::GamepadInputDevice)})
   {
      // The lambda captures nothing, so it can serve as a plain callback; the counter travels
      // through the void pointer.
      Host::enumerateInputDevices(
         type, [](const Host::InputDeviceInstance&, void* count) { ++*static_cast<S32*>(count); },
         &joysticks);
   }
   // Even asking outright for a joystick must fail without loading the library.
   Host::InputDeviceInstance joystick = {};
   joystick.deviceType = Host::JoystickInputDevice;
   EXPECT_EQ(Host::createInputDevice(joystick), -1);
   Host::closeInputDevices();
   EXPECT_EQ(joysticks, 0);
   EXPECT_FALSE(isMapped());
}

TEST_F(WindowingLibraryLoading, ALibraryThatDoesNotLoadFailsEachUserAsItsOwnStartWould)
{
   HostLibrary::setFakeLibrary("SDL2", &noExports);
   mEnvironment.unset("ORBRIX_ALERT_ANSWER");
   // The variable is set directly below, so mEnvironment has to know the old value first for
   // TearDown to restore it.
   mEnvironment.remember("DISPLAY");
   setenv("DISPLAY", ":0", 1);

   EXPECT_FALSE(Host::acquireVideo());
   EXPECT_FALSE(Host::isVideoStarted());
   EXPECT_EQ(Host::getClipboardText(), nullptr);
   EXPECT_FALSE(Host::setClipboardText("text"));
   testing::internal::CaptureStderr();
   // With no message box to show, the text goes to stderr as "title: message" and the answer is
   // Cancel.
   EXPECT_EQ(Host::showAlert("t", "m", Host::AlertButtons::YesNoCancel), Host::AlertAnswer::Cancel);
   EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: m\n");
   // The library counts as present, so joystick input needs it.
   EXPECT_FALSE(Host::openInputDevices());
   EXPECT_FALSE(Host::areInputDevicesOpen());
   // A failed load must not count as loaded; the fixture would otherwise skip the tests that
   // follow.
   EXPECT_FALSE(HostSDL::isLoaded());
}

TEST(JoystickProbe, JoysticksAndGamepadsAreToldFromOtherInputDevices)
{
   struct Case
   {
      const char* device;
      Capabilities capabilities;
      bool joystick;
   };
   // Several rows differ in one respect only. A touchpad and a pad with numbered buttons both have
   // X and Y, so the buttons decide. Without any buttons, X and Y plus a gas axis make a joystick,
   // while X, Y and Z do not, nor do X and Rx without Y.
   const Case cases[] = {
      {"gamepad", capabilities({ButtonSouth}, {AxisX, AxisY, AxisRx}), true},
      {"flight stick", capabilities({ButtonTrigger}, {AxisX, AxisY, AxisThrottle}), true},
      {"pedals without buttons", capabilities({}, {AxisX, AxisY, AxisGas}), true},
      {"pad with numbered buttons", capabilities({Button1}, {AxisX, AxisY}), true},
      {"buttons only", capabilities({ButtonTrigger}, {}), true},
      {"keyboard", capabilities({KeyA}, {}), false},
      {"mouse", capabilities({ButtonLeft}, {}), false},
      {"touchpad", capabilities({ButtonLeft, ButtonToolFinger, ButtonTouch}, {AxisX, AxisY}), false},
      {"pen tablet", capabilities({ButtonToolPen, ButtonStylus, ButtonTouch}, {AxisX, AxisY}), false},
      {"accelerometer", capabilities({}, {AxisX, AxisY, AxisZ}), false},
      {"one axis", capabilities({}, {AxisX, AxisRx}), false},
   };
   for (const Case& test : cases)
   {
      EXPECT_EQ(HostJoystickProbe::looksLikeJoystick(test.capabilities.keys, test.capabilities.axes),
                test.joystick)
         << test.device;
   }
}
