#pragma once
// The display device "OpenGL": renders through the system GL library, creates the main window,
// its pixel format and rendering context, switches between windowed and full-screen modes and
// keeps the desktop gamma ramp to put it back.

#include "windows/glTypes.h"
#include "windows/winDisplayDevice.h"

class OpenGLDevice : public WinDisplayDevice
{
public:
   OpenGLDevice();

   // Detection: a new device when an accelerated format exists, else nullptr.
   static DisplayDevice* create();

   void initDevice() override;
   bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override;
   void shutdown() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                      bool repaint = true) override;
   void restoreDesktopMode() override;
   void swapBuffers() override;
   const char* getDriverInfo() override;
   bool getGammaCorrection(F32& gamma) override;
   bool setGammaCorrection(F32 gamma) override;
   bool setVerticalSync(bool on) override;

   // Asks the display, as a test only, whether it can take the mode.
   static bool testDisplayMode(const Resolution& mode);
   static void probeDisplayModes();
   // "Display Change Failed" with the text for the display's answer.
   static void alertDisplayChangeFailed(HostScreen::ChangeResult result);
   // Whether the card was profiled already: the vendor and renderer equal the profiled ones.
   static bool isProfiledCard(const char* vendor, const char* renderer);
   // "OpenGL driver information:" with the vendor, renderer and version the context names.
   static void printDriverInfo();
   // Vendor, renderer, version and extensions, separated by tabs.
   static const char* describeDriver();
   // Releases the textures and deletes the rendering context when there is one (texturesReleased
   // tells); false when the context cannot be let go.
   static bool releaseContext(bool& texturesReleased);
   // Releases the main window's device context when there is one.
   static void releaseDeviceContext();
   // A new rendering context on the main window's device context, made current; false when
   // either step fails.
   static bool createContext();
   // "Pixel format set:" with the format's colour, depth and stencil bits.
   static void printPixelFormat(const PIXELFORMATDESCRIPTOR& descriptor);
   // Gives the game its textures back after the rendering context was replaced.
   static void resurrectTextures();
   // The mode becomes the video's resolution and the window's size, and is kept in the preference
   // as "width height bpp".
   static void takeResolution(const Resolution& mode, const char* preference);
   // The gamma the desktop ramp follows; false when the ramp cannot be read or tells nothing.
   static bool readGammaCorrection(F32& gamma);
   // The same 256 entries of 65535 x (i / 256) to the power gamma for red, green and blue.
   static void buildGammaRamp(F32 gamma, U16* ramp);
   // 0 for an NT system of major version 4 or later, 1 for the 95 family, 2 for any other
   // system, 3 when the version cannot be read.
   static S32 getOSVersionClass();

   // The one full-screen probe of the process has run.
   static bool smFullScreenProbeDone;
   static bool smHas16BitModes;
   static bool smHas32BitModes;
   static bool smCanSwitchBitDepth;
   // An accelerated format was found and the desktop or the format has 16 colour bits.
   static bool smAccelerated16Bit;
};
