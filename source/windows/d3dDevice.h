#pragma once
// The display device "D3D": renders through the GL-over-Direct3D wrapper library pair, whose
// context functions carry the wrapper's own prefix. Creating the rendering context brings up the
// mode, full screen included, so the device never changes the display settings for it; windows
// are always 1024 x 768.

#include "windows/winDisplayDevice.h"

class D3DDevice : public WinDisplayDevice
{
public:
   D3DDevice();

   // Detection: a new device when the wrapper loads and describes a pixel format, else nullptr.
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

   // The fixed settings this device takes for any card it has not profiled yet.
   static void applyProfile(const char* vendor, const char* renderer);

   // The last present went wrong: the wrapper is asked about its device instead of presenting.
   static bool smSwapTrouble;
};
