#pragma once
// The video layer: the installed display devices, the one current device, the current mode and
// the full-screen flag. It selects and activates devices by name under the $pref::Video::
// preferences, changes modes, and follows the window's loss and regain of activation.

#include "core/tVector.h"
#include "platform/types.h"

struct Resolution
{
   U32 w = 0;
   U32 h = 0;
   U32 bpp = 0;

   Resolution() = default;
   Resolution(U32 width, U32 height, U32 bitsPerPixel) : w(width), h(height), bpp(bitsPerPixel) {}
   bool operator==(const Resolution&) const = default;
};

// A way to open a rendering context, change the screen mode, present frames and reach the
// gamma ramp. The video layer owns the installed devices.
class DisplayDevice
{
public:
   DisplayDevice() = default;
   virtual ~DisplayDevice() = default;
   DisplayDevice(const DisplayDevice&) = delete;
   DisplayDevice& operator=(const DisplayDevice&) = delete;

   // Sets the name and fills the resolution list.
   virtual void initDevice() = 0;
   virtual bool activate(U32 width, U32 height, U32 bpp, bool fullScreen) = 0;
   // Releases the rendering and device contexts and returns to the desktop mode.
   virtual void shutdown() = 0;
   virtual bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt = false,
                              bool repaint = true) = 0;
   virtual void restoreDesktopMode() {}
   virtual bool setResolution(U32 width, U32 height, U32 bpp);
   virtual bool toggleFullScreen();
   virtual void swapBuffers() = 0;
   virtual const char* getDriverInfo() = 0;
   virtual bool getGammaCorrection(F32& gamma) = 0;
   virtual bool setGammaCorrection(F32 gamma) = 0;
   virtual bool setVerticalSync(bool on) = 0;

   // The resolutions as "w h bpp" separated by tabs, after the clipHigh and only16 preferences
   // removed their modes for good; nullptr for an empty list.
   const char* getResolutionList();
   // The previous (lower) or next (higher) resolution of the current depth in list order.
   bool prevRes();
   bool nextRes();

   const char* getName() const { return mDeviceName; }
   bool isFullScreenOnly() const { return mFullScreenOnly; }
   void setFullScreenOnly(bool fullScreenOnly) { mFullScreenOnly = fullScreenOnly; }
   const Vector<Resolution>& getResolutions() const { return mResolutionList; }

protected:
   // The filters of getResolutionList, which the devices also apply after profiling.
   void filterResolutions();

   const char* mDeviceName = nullptr;
   Vector<Resolution> mResolutionList;
   bool mFullScreenOnly = false;
};

namespace Video
{
   // Empties the layer.
   void init();
   // Shuts the current device down and frees every installed device.
   void destroy();
   // Takes ownership; false for nullptr.
   bool installDevice(DisplayDevice* device);
   bool setDevice(const char* name, U32 width, U32 height, U32 bpp, bool fullScreen);
   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen);
   bool setResolution(U32 width, U32 height, U32 bpp);
   bool toggleFullScreen();
   bool prevRes();
   bool nextRes();
   void swapBuffers();

   Resolution getResolution();
   bool isFullScreen();
   // Written by the devices when they set a mode.
   void setResolutionState(const Resolution& resolution);
   void setFullScreenState(bool fullScreen);
   void clearCurrentResolution();

   // The installed devices' names joined by tabs; nullptr with none.
   const char* getDeviceList();
   DisplayDevice* findDevice(const char* name);
   DisplayDevice* getCurrentDevice();
   // The current device's list; nullptr without a device.
   const char* getResolutionList();
   const char* getDriverInfo();
   bool getGammaCorrection(F32& gamma);
   bool setGammaCorrection(F32 gamma);
   bool setVerticalSync(bool on);
   // Stores the gamma correction (applied again after each activation) and, when it changed and
   // the device's base gamma is known, applies it now.
   void applyGammaCorrection(F32 correction);

   // The window lost or regained activation.
   void deactivate();
   void reactivate();
   // Read by the window procedure.
   bool isDeactivated();
   bool isReactivating();

   // For tests: no device, no mode, every flag and gamma value as at start.
   void resetForTests();
}

namespace Platform
{
   // The character-set word of font cache file names.
   const char* getFontCharSetName();
}
