// The Voodoo2 display device over a scripted screen: detection through fake Glide libraries whose
// hardware record the probe reads at its byte offsets, the board's fixed modes, and activation
// through a fake 3dfx GL driver.
#include "displayDeviceFixture.h"

#include "core/littleEndian.h"
#include "windows/voodoo2Device.h"

#include <cstring>

namespace
{
   // What the fake Glide libraries report.
   struct Board
   {
      U32 boards = 1;
      // With these defaults, 4 megabytes and no SLI, the probe offers 640 480 16 and 800 600 16. A
      // test that wants another list has to change the board before it calls create().
      U32 megabytes = 4;
      U32 sli = 0;
      const char* name = "Voodoo2";
      // False makes the Glide 2 library answer null for its hardware query, which leaves the probe
      // no way to read the memory and SLI values above.
      bool withHardwareQuery = true;
   };

   Board& board()
   {
      // The exports are plain function pointers that carry no state, so they read this one shared
      // object. A change made by a test is seen by the next call and lasts until the board is
      // reset.
      static Board current;
      return current;
   }

   std::vector<std::string>& glideCalls()
   {
      static std::vector<std::string> calls;
      return calls;
   }

   S32 queryBoards(U8* record)
   {
      glideCalls().push_back("grSstQueryBoards");
      writeLittleEndianU32(record, board().boards);
      return 1;
   }

   // Fills 24 bytes as six little-endian words. The count at 0, the megabytes at 8 and the SLI
   // value at 20 come from the board; the words at 4, 12 and 16 are the same in every test.
   S32 queryHardware(U8* record)
   {
      glideCalls().push_back("grSstQueryHardware");
      writeLittleEndianU32(record, board().boards);
      writeLittleEndianU32(record + 4, 2);
      writeLittleEndianU32(record + 8, board().megabytes);
      writeLittleEndianU32(record + 12, 7);
      writeLittleEndianU32(record + 16, 2);
      writeLittleEndianU32(record + 20, board().sli);
      return 1;
   }

   void glideInit()
   {
      glideCalls().push_back("grGlideInit");
   }

   void glideShutdown()
   {
      glideCalls().push_back("grGlideShutdown");
   }

   const char* getString(U32 code)
   {
      // The board's name is given out for this one code, so a probe that asked with a different
      // one would read "other" and find no Voodoo2.
      return code == 0xA1 ? board().name : "other";
   }

   void* glide2Exports(const char* name)
   {
      const std::string asked = name;
      // Exports are matched by their full decorated names, in which the number after the @ counts
      // the bytes of arguments: 4 for one pointer, 0 for none. An unmatched name gets null, as
      // from a library that lacks the export.
      if (asked == "_grSstQueryBoards@4")
      {
         return reinterpret_cast<void*>(&queryBoards);
      }
      if (asked == "_grSstQueryHardware@4")
      {
         return board().withHardwareQuery ? reinterpret_cast<void*>(&queryHardware) : nullptr;
      }
      if (asked == "_grGlideInit@0")
      {
         return reinterpret_cast<void*>(&glideInit);
      }
      if (asked == "_grGlideShutdown@0")
      {
         return reinterpret_cast<void*>(&glideShutdown);
      }
      return nullptr;
   }

   void* glide3Exports(const char* name)
   {
      const std::string asked = name;
      if (asked == "_grGetString@4")
      {
         return reinterpret_cast<void*>(&getString);
      }
      if (asked == "_grGlideInit@0" || asked == "_grGlideShutdown@0")
      {
         // Both libraries hand out the same start and stop functions, so the call log shows when
         // Glide starts but not through which library.
         return glide2Exports(name);
      }
      return nullptr;
   }

   class Voodoo2DeviceTest : public DisplayDeviceTest
   {
   protected:
      Voodoo2DeviceTest()
      {
         // The board and the call log are static and outlive a test, so both start afresh here
         // before anything is probed.
         board() = Board();
         glideCalls().clear();
         // The driver pair is "3dfxvgl" with the system's GLU.
         HostLibrary::setFakeLibrary("opengl32", nullptr);
         HostLibrary::setFakeLibrary("glide2x", &glide2Exports);
         HostLibrary::setFakeLibrary("glide3x", &glide3Exports);
         HostLibrary::setFakeLibrary("3dfxvgl", &exports);
      }

      ~Voodoo2DeviceTest() override
      {
         HostLibrary::setFakeLibrary("glide2x", nullptr);
         HostLibrary::setFakeLibrary("glide3x", nullptr);
         HostLibrary::setFakeLibrary("3dfxvgl", nullptr);
         // The probe flags are static as well; a value left behind by one test would carry over
         // into the next.
         Voodoo2Device::smProbeFlags = 0;
      }

      // A detected device, installed and active at 640 x 480.
      Voodoo2Device& activated()
      {
         device = static_cast<Voodoo2Device*>(Voodoo2Device::create());
         // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
         // has to return a device.
         EXPECT_NE(device, nullptr);
         Video::installDevice(device);
         EXPECT_TRUE(device->activate(640, 480, 16, true));
         // Forgets what activation itself logged, so that a test sees just the calls and console
         // lines of its own step.
         screen.calls.clear();
         recording.calls.clear();
         mCapture.clear();
         return *device;
      }

      // Set by activated() or by a test that installs a device itself. The tests delete the
      // devices they merely detect, but not one that was handed to Video::installDevice.
      Voodoo2Device* device = nullptr;
   };

   TEST_F(Voodoo2DeviceTest, TheBoardsMemoryAndSLIDecideTheModes)
   {
      struct Case
      {
         U32 megabytes;
         U32 sli;
         const char* modes;
         bool sliLine;
      };
      // Memory and SLI count together: two 2-megabyte boards get the list of a single 4-megabyte
      // one, and are not announced as SLI. Two of 4 megabytes add 960x720 and 1024x768.
      const Case cases[] = {
         {2, 0, "640 480 16", false},
         {4, 0, "640 480 16\t800 600 16", false},
         {4, 1, "640 480 16\t800 600 16\t960 720 16\t1024 768 16", true},
         {2, 1, "640 480 16\t800 600 16", false},
      };
      for (const Case& test : cases)
      {
         // Without this the SLI line printed by the third case would still be found in the fourth,
         // which expects none.
         mCapture.clear();
         board().megabytes = test.megabytes;
         board().sli = test.sli;
         DisplayDevice* detected = Voodoo2Device::create();
         ASSERT_NE(detected, nullptr) << test.modes;
         EXPECT_STREQ(detected->getName(), "Voodoo2");
         EXPECT_TRUE(detected->isFullScreenOnly());
         EXPECT_STREQ(detected->getResolutionList(), test.modes);
         EXPECT_EQ(printed("SLI detected."), test.sliLine) << test.modes;
         delete detected;
      }
      // The log runs on over the four cases, so its first four entries are the probe of the first
      // one. They show that the boards are counted before Glide starts and the hardware is queried
      // while it runs.
      EXPECT_EQ(std::vector<std::string>(glideCalls().begin(), glideCalls().begin() + 4),
                (std::vector<std::string>{"grSstQueryBoards", "grGlideInit", "grSstQueryHardware", "grGlideShutdown"}));
   }

   TEST_F(Voodoo2DeviceTest, DetectionNeedsABoardThatNamesItselfVoodoo2)
   {
      board().boards = 0;
      EXPECT_EQ(Voodoo2Device::create(), nullptr);

      // Back to a working board, so that the name is the one thing left to refuse.
      board() = Board();
      board().name = "Voodoo3";
      EXPECT_EQ(Voodoo2Device::create(), nullptr) << "even when Glide 2 found boards";

      board() = Board();
      // Glide 2 still reports a board here, but without Glide 3 nothing can give its name.
      HostLibrary::setFakeLibrary("glide3x", nullptr);
      EXPECT_EQ(Voodoo2Device::create(), nullptr);

      HostLibrary::setFakeLibrary("glide2x", nullptr);
      EXPECT_EQ(Voodoo2Device::create(), nullptr);
   }

   TEST_F(Voodoo2DeviceTest, WithoutTheHardwareQueryTheBoardGetsTheSmallestModes)
   {
      board().withHardwareQuery = false;
      DisplayDevice* detected = Voodoo2Device::create();
      ASSERT_NE(detected, nullptr);
      // The board still holds 4 megabytes, which would allow 800x600 if the probe could read it.
      // Unable to, it settles for the list of a 2-megabyte board.
      EXPECT_STREQ(detected->getResolutionList(), "640 480 16");
      EXPECT_EQ(glideCalls(), (std::vector<std::string>{"grSstQueryBoards", "grGlideInit", "grGlideShutdown"}))
         << "only Glide 3 starts, to name the board";
      delete detected;
   }

   TEST_F(Voodoo2DeviceTest, ActivationOpensAFullScreenWindowBehindACurtain)
   {
      board().sli = 1;
      device = static_cast<Voodoo2Device*>(Voodoo2Device::create());
      ASSERT_NE(device, nullptr);
      Video::installDevice(device);
      // The last argument is false here, yet the console lines and the window below are expected
      // to be full-screen.
      ASSERT_TRUE(device->activate(800, 600, 16, false));
      EXPECT_TRUE(printedInOrder({"Creating a new full-screen window...", "Pixel format set:",
                                  "Setting screen mode to 800x600x16 (fs)...",
                                  "Changing the display settings to 800x600x16...", "Acquiring a new device context...",
                                  "Creating a new rendering context...", "Making the new rendering context current...",
                                  "OpenGL driver information:"}));
      EXPECT_EQ(screen.callsStartingWith("createWindow"),
                (std::vector<std::string>{"createWindow main full-screen 800x600", "createWindow curtain 800x600"}));
      // The console names a depth of 16, but the screen is asked for depth 0.
      EXPECT_EQ(screen.callsStartingWith("changeMode"), std::vector<std::string>{"changeMode 800x600x0"});
      // The windows are kept in order of creation, so index 0 is the main window and index 1 the
      // curtain.
      EXPECT_TRUE(screen.windows[1].destroyed) << "the curtain goes once the mode is set";
      EXPECT_FALSE(screen.windows[0].destroyed);
      EXPECT_EQ(Video::getResolution(), Resolution(800, 600, 16));
      EXPECT_TRUE(Video::isFullScreen());
      EXPECT_STREQ(Con::getVariable("$pref::Video::resolution"), "800 600 16");
      EXPECT_STREQ(Con::getVariable("$pref::Video::displayDevice"), "Voodoo2");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::mipReduction"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::noDrawArraysAlpha"), "1");
      EXPECT_STREQ(Con::getVariable("$pref::Video::profiledVendor"), "") << "the profiled card is not recorded";
      EXPECT_STREQ(Con::getVariable("$pref::OpenGL::allowTexGen"), "1");
   }

   TEST_F(Voodoo2DeviceTest, ModesAreTheNearestOfTheBoardsWhateverTheDepth)
   {
      struct Case
      {
         U32 sli;
         U32 width;
         U32 height;
         U32 bpp;
         Resolution set;
      };
      // A request beyond the list gets its largest mode, and one between two modes the closer:
      // 900x700 is 100 and 100 away from 800x600 but 60 and 20 from 960x720. A depth of 32 still
      // ends up as 16.
      const Case cases[] = {
         {1, 1280, 1024, 16, Resolution(1024, 768, 16)},
         {0, 1280, 1024, 16, Resolution(800, 600, 16)},
         {0, 800, 600, 32, Resolution(800, 600, 16)},
         {1, 900, 700, 16, Resolution(960, 720, 16)},
      };
      for (const Case& test : cases)
      {
         // The device of the previous case goes first. The SLI value must then be set before
         // activated(), since the mode list is made when the device is created.
         resetVideo();
         board().sli = test.sli;
         Voodoo2Device& opened = activated();
         EXPECT_TRUE(opened.setScreenMode(test.width, test.height, test.bpp, true, false, false));
         EXPECT_EQ(Video::getResolution(), test.set) << test.width << "x" << test.height << "x" << test.bpp;
      }
   }

   TEST_F(Voodoo2DeviceTest, AWindowedRequestGoesFullScreenWithAWarning)
   {
      Voodoo2Device& opened = activated();
      EXPECT_TRUE(opened.setScreenMode(800, 600, 16, false, false, false));
      EXPECT_TRUE(printed("Sorry, the Voodoo 2 display device only supports full-screen!"));
      EXPECT_TRUE(printed("Setting screen mode to 800x600x16 (fs)..."));
      // activated() emptied the log, so the first entry belongs to this mode change.
      EXPECT_EQ(screen.callsStartingWith("showWindow").front(), "showWindow normal");
   }

   TEST_F(Voodoo2DeviceTest, AFailedModeChangeReturnsToTheDesktopAndTakesTheCurtainDown)
   {
      Voodoo2Device& opened = activated();
      // Scripted after activation, so that the refusal meets the change to 800x600 and not the one
      // that opened the device.
      screen.changeAnswers = {HostScreen::BadMode};
      EXPECT_FALSE(opened.setScreenMode(800, 600, 16, true, false, false));
      EXPECT_EQ(screen.callsStartingWith("restoreDesktopMode").size(), 1u);
      // The last window created is the curtain of the failed change.
      EXPECT_TRUE(screen.windows.back().destroyed);
   }

   TEST_F(Voodoo2DeviceTest, GammaGoesToTheBoardAndReadsBackAsAFixedValue)
   {
      Voodoo2Device& opened = activated();
      // Starts away from 0.8, so that the value read back must have been written by the device.
      F32 gamma = 0.0f;
      EXPECT_TRUE(opened.getGammaCorrection(gamma));
      EXPECT_FLOAT_EQ(gamma, 0.8f);
      EXPECT_TRUE(opened.setGammaCorrection(1.0f));
      // The driver call is logged with its two arguments as bare pointers, so this proves that a
      // ramp was sent but not what it held.
      EXPECT_EQ(recording.callsTo("wglSetDeviceGammaRamp3DFX"),
                std::vector<std::string>{"wglSetDeviceGammaRamp3DFX(ptr, ptr)"});
      EXPECT_FALSE(opened.setVerticalSync(true));

      opened.shutdown();
      EXPECT_EQ(winState.hGLRC, nullptr);
      // The restore made by shutdown is the single one in the log, which activated() had emptied.
      EXPECT_EQ(screen.callsStartingWith("restoreDesktopMode").size(), 1u) << "always, full screen being all it knows";
   }
}
