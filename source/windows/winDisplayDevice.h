#pragma once
// The base of the display devices that drive the desktop's own display: the resolution list
// from the display's modes, and room for the desktop gamma ramp saved on activation.

#include "host/hostScreen.h"
#include "platform/video.h"

class WinDisplayDevice : public DisplayDevice
{
public:
   // The desktop mode first (as the platform last read it), then every mode of at least
   // 1024 x 768 at 16 or 32 bits per pixel, once each, in the display's order.
   void initDevice() override;

protected:
   // The start of an activation: releases the textures and deletes the rendering context when
   // there is one (texturesReleased tells), releases the device context, destroys the window and
   // loads the GL library pair afresh. False when the context cannot be let go.
   bool replaceContextAndLibraries(const char* glLibrary, const char* gluLibrary, bool& texturesReleased);

   bool mRestoreGamma = false;
   U16 mOriginalRamp[HostScreen::RampEntries] = {};
};
