#pragma once
// The video layer: the installed display devices, the current one and its mode. The platform's
// window start-up installs the devices and picks one; the window procedure tells the layer when
// the game window loses and regains activation.

#include "platform/types.h"

class DisplayDevice;
struct PixelFormatDescriptor;

namespace Video
{
   // Empties the device list.
   void init();
   // Shuts the current device down and frees every installed device.
   void destroy();
   // Appends a created device; false, installing nothing, for nullptr.
   bool installDevice(DisplayDevice* device);
   // Activates the named device in the mode; false when it is not installed or does not activate.
   bool setDevice(const char* deviceName, U32 width, U32 height, U32 bpp, bool fullScreen);
   // 0 x 0 x 0, windowed.
   void clearCurrentResolution();
   bool isFullScreen();
   // Loss and regain of the game window's activation.
   void deactivate();
   void reactivate();
   // Set by deactivate until reactivate or a new device.
   bool isDeactivated();
   // While reactivate re-applies the mode.
   bool isReactivating();
}

// Each probes for its device and creates it, or gives nullptr when there is none.
class OpenGLDevice
{
public:
   static DisplayDevice* create();
};

class D3DDevice
{
public:
   static DisplayDevice* create();
};

class Voodoo2Device
{
public:
   static DisplayDevice* create();
};

// The OpenGL library's pixel-format description: fills descriptor (when not nullptr) with format
// index (from 1) and returns the number of formats; 0 when the device context has none.
S32 wglDescribePixelFormat(void* deviceContext, S32 pixelFormat, U32 descriptorSize, PixelFormatDescriptor* descriptor);
