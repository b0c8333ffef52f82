#pragma once
// The display device "Voodoo2" for a 3dfx Voodoo2 add-on board: full screen only, 16 bits per
// pixel, modes fixed by the board's memory and by whether two boards run in SLI. It renders
// through the 3dfx GL driver; the Glide libraries are loaded only to detect the board.

#include "platform/video.h"

class Voodoo2Device : public DisplayDevice
{
public:
   // Bits of smProbeFlags.
   enum ProbeFlags : U8
   {
      FourMegabytes = 0x01,
      SLI = 0x02
   };

   Voodoo2Device();

   // Detection: a new device when Glide finds a board that names itself "Voodoo2", else nullptr.
   static DisplayDevice* create();

   void initDevice() override;
   bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) override;
   void shutdown() override;
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                      bool repaint = true) override;
   void swapBuffers() override;
   const char* getDriverInfo() override;
   // Always 0.8: the board's ramp cannot be read.
   bool getGammaCorrection(F32& gamma) override;
   bool setGammaCorrection(F32 gamma) override;
   bool setVerticalSync(bool on) override;

   // What detection found of the board.
   static U8 smProbeFlags;
};
