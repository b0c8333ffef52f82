/*
 * Checks how the display device, the video mode and the pixel format are chosen. For the mode, a
 * started game gets its preferences set and a recording device installed, and the device's trace
 * lines show what it was asked for. The desktop check goes through the program's entry point,
 * before a game exists. The format tests need no game: they call the chooser directly on lists
 * made by hand.
 */
#include "support/startedGame.h"

#include "host/hostWindow.h"
#include "platform/platform.h"
#include "platform/platformWindow.h"
#include "platform/video.h"

namespace
{
   // A device that notes the mode it is asked for and does not activate.
   class ModeRecorder : public DisplayDevice
   {
   public:
      explicit ModeRecorder(const char* name) { mDeviceName = name; }
      void initDevice() override {}
      bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override
      {
         ServiceTrace::note((std::string("activate ") + mDeviceName + " " + std::to_string(width) + " " +
                             std::to_string(height) + " " + std::to_string(bpp) +
                             (fullScreen ? " fullscreen" : " windowed"))
                               .c_str());
         // Refusing keeps the search going, so a test sees the whole order in which devices are
         // tried.
         return false;
      }
      void shutdown() override {}
      bool setScreenMode(U32, U32, U32, bool, bool, bool) override { return false; }
      void swapBuffers() override {}
      const char* getDriverInfo() override { return ""; }
      bool getGammaCorrection(F32&) override { return false; }
      bool setGammaCorrection(F32) override { return false; }
      bool setVerticalSync(bool) override { return false; }
   };

   class VideoModes : public StartedGameTest
   {
   protected:
      // The display devices the preferences name are tried in order; only "Voodoo2" is installed
   // here, and it does not activate.
      LifeRecord chooseMode(const char* device, const char* fullScreen, const char* resolution,
                            const char* windowedRes)
      {
         return liveStarted(
            [=]
            {
               Video::init();
               Video::installDevice(new ModeRecorder("Voodoo2"));
               Con::setVariable("$pref::Video::displayDevice", device);
               Con::setVariable("$pref::Video::fullScreen", fullScreen);
               Con::setVariable("$pref::Video::resolution", resolution);
               Con::setVariable("$pref::Video::windowedRes", windowedRes);
               // Comes last because it acts on the device and the preferences set up above.
               Platform::setVideoModeFromPreferences();
            });
      }

      static PixelFormatDescriptor format(U8 colorBits, U8 depthBits, U8 stencilBits, U32 extraFlags = 0)
      {
         PixelFormatDescriptor descriptor;
         Platform::initPixelFormatDescriptor(&descriptor, colorBits, depthBits);
         // Must follow the initialisation, which sets 8 stencil bits itself. The extra flags are
         // added to the default ones.
         descriptor.stencilBits = stencilBits;
         descriptor.flags |= extraFlags;
         return descriptor;
      }
   };

   // Reports a desktop below the 1024x768 minimum; true tells the caller that the mode was filled
   // in.
   bool smallDesktop(Host::DesktopMode& mode)
   {
      mode = {800, 600, 32};
      return true;
   }
}

TEST_F(VideoModes, ThePreferredDeviceComesFirstThenOpenGLD3DAndVoodoo2)
{
   struct Case
   {
      const char* device;
      const char* fullScreen;
      const char* resolution;
      const char* windowedRes;
      const char* mode;
   };
   // The fullScreen preference selects the string: resolution when it is on, windowedRes when it
   // is off. Numbers missing from that string come from 1024 768 16, so "1280" becomes 1280 768 16
   // and "800 600" gets a depth of 16. The x and the extra text around the numbers do no harm.
   const Case cases[] = {
      {"D3D", "0", "", "800 600", "800 600 16 windowed"},
      {"", "0", "1600 1200 32", "", "1024 768 16 windowed"},
      {"Voodoo2", "1", "640x480x32", "800 600", "640 480 32 fullscreen"},
      {"OpenGL", "true", "1280", "", "1280 768 16 fullscreen"},
      {"", "0", "", "1152 864  24 bits", "1152 864 24 windowed"},
   };
   for (const Case& c : cases)
   {
      const LifeRecord life = chooseMode(c.device, c.fullScreen, c.resolution, c.windowedRes);
      ASSERT_TRUE(life.exited) << life.err;
      // The preferred name is announced first, even when it is empty, and the three fixed devices
      // follow regardless. A preferred device is therefore tried twice.
      EXPECT_EQ(life.only({"[console] Setting device"}),
                (std::vector<std::string>{"[console] Setting device: " + std::string(c.device),
                                          "[console] Setting device: OpenGL", "[console] Setting device: D3D",
                                          "[console] Setting device: Voodoo2"}))
         << c.device << " " << c.resolution << " " << c.windowedRes;
      // With Voodoo2 preferred there are two activate lines, and back() takes the later one. It
      // needs at least one such line to exist.
      EXPECT_EQ(life.only({"activate"}).back(), "activate Voodoo2 " + std::string(c.mode)) << c.device;
   }
}

TEST_F(VideoModes, ASmallDesktopIsRefusedBeforeAnythingStarts)
{
   // Uses live, not liveStarted, because winMain is itself the start being tested.
   const LifeRecord life = live(
      []
      {
         Host::setDesktopModeSource(smallDesktop);
         const char* argv[] = {"orbrix"};
         observe("entry returned " + std::to_string(Platform::winMain(1, argv)));
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.err, "Resolution Not Supported!: Resolution Width less than 1024 or Resoulution Height less "
                       "than 768, is not supported.\n");
   EXPECT_TRUE(life.has("entry returned 0"));
   // The missing trace line shows that the refusal came before the single-instance claim.
   EXPECT_FALSE(life.has("Platform::claimSingleInstance"));
}

TEST_F(VideoModes, TheFormatNearestTheRequestWins)
{
   struct Case
   {
      const char* what;
      std::vector<PixelFormatDescriptor> formats;
      PixelFormatDescriptor request;
      // Counted from 1, so that 0 can mean that no format fits.
      S32 chosen;
   };
   const U32 generic = PixelFormatDescriptor::GenericFormat;
   PixelFormatDescriptor colourIndex = format(32, 24, 8);
   colourIndex.pixelType = PixelFormatDescriptor::TypeColorIndex;
   PixelFormatDescriptor singleBuffered = format(32, 24, 8);
   singleBuffered.flags &= ~U32(PixelFormatDescriptor::DoubleBuffer);
   // Colour depth is compared first, then depth bits, then stencil bits. In the row of skipped
   // formats the first three match the request in its bit counts but are ruled out, so the much
   // poorer 16-bit format in place 4 wins.
   const Case cases[] = {
      {"32 colour bits asked", {format(16, 16, 0), format(32, 16, 0)}, format(32, 16, 0), 2},
      {"32 colour bits asked, listed first", {format(32, 16, 0), format(16, 16, 0)}, format(32, 16, 0), 1},
      {"equal colour, depth decides", {format(32, 16, 0), format(32, 24, 0), format(32, 32, 0)}, format(32, 24, 0), 2},
      {"more colour bits beat fewer when none matches", {format(16, 24, 8), format(24, 24, 8)}, format(32, 24, 8), 2},
      {"stencil decides last", {format(32, 24, 0), format(32, 24, 8)}, format(32, 24, 8), 2},
      {"no stencil asked: more is no better", {format(32, 24, 0), format(32, 24, 8)}, format(32, 24, 0), 1},
      {"generic, colour-index and single-buffered formats are skipped",
       {format(32, 24, 8, generic), colourIndex, singleBuffered, format(16, 16, 0)},
       format(32, 24, 8),
       4},
      {"nothing fits", {format(32, 24, 8, generic)}, format(32, 24, 8), 0},
      {"no formats", {}, format(32, 24, 8), 0},
   };
   for (const Case& c : cases)
   {
      // A copy, because the chooser writes the bits of the chosen format back into the request.
      PixelFormatDescriptor request = c.request;
      EXPECT_EQ(Platform::chooseBestPixelFormat(c.formats.data(), S32(c.formats.size()), &request), c.chosen)
         << c.what;
      // With 0 chosen there is no entry to compare, and chosen - 1 would index outside the list.
      if (c.chosen != 0)
      {
         EXPECT_EQ(request.colorBits, c.formats[c.chosen - 1].colorBits) << c.what;
         EXPECT_EQ(request.depthBits, c.formats[c.chosen - 1].depthBits) << c.what;
      }
   }
}

TEST_F(VideoModes, TheRequestedFormatIsDoubleBufferedRGBAForAWindow)
{
   PixelFormatDescriptor descriptor;
   Platform::initPixelFormatDescriptor(&descriptor, 32, 24);
   EXPECT_EQ(descriptor.size, 40);
   EXPECT_EQ(descriptor.version, 1);
   // 0x25 is 0x20 + 0x04 + 0x01: OpenGL support, drawing to a window and double buffering.
   EXPECT_EQ(descriptor.flags, 0x25u);
   EXPECT_EQ(descriptor.pixelType, PixelFormatDescriptor::TypeRGBA);
   EXPECT_EQ(descriptor.colorBits, 32);
   EXPECT_EQ(descriptor.depthBits, 24);
   // The caller passes only colour and depth; the 8 stencil bits come from the function itself.
   EXPECT_EQ(descriptor.stencilBits, 8);
}
