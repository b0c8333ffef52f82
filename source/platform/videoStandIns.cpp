/*
 * Implements the part of the Video layer that opens and closes the main window, with devices that
 * carry just a name. A device from a create() function goes to installDevice, setDevice then finds
 * it by name and opens the window, and destroy undoes both. The static variables below hold all
 * the state, and several calls leave a note in ServiceTrace.
 */
#include "host/hostWindow.h"
#include "platform/platformWindow.h"
#include "platform/serviceTrace.h"
#include "platform/video.h"
#include "platform/platformString.h"

// Until the display devices are built, the one device is "OpenGL" wherever a display exists: it
// activates by opening the main window in the mode asked for, without a rendering context.

class DisplayDevice
{
public:
   explicit DisplayDevice(const char* name) : mName(name) {}
   const char* getName() const { return mName; }

private:
   // The pointer is kept without copying the text, so the name must outlive the device; a string
   // literal does.
   const char* mName;
};

namespace
{
   // The first sDeviceCount entries are owned here; sCurrent merely points at one of them.
   DisplayDevice* sDevices[3] = {};
   U32 sDeviceCount = 0;
   DisplayDevice* sCurrent = nullptr;
   bool sFullScreen = false;
   bool sDeactivated = false;
}

void Video::init()
{
   destroy();
}

void Video::destroy()
{
   ServiceTrace::note("Video::destroy");
   if (sCurrent != nullptr)
   {
      Host::destroyWindow();
      sCurrent = nullptr;
   }
   // Resetting the count retires every slot, so a repeated call deletes nothing twice.
   for (U32 i = 0; i < sDeviceCount; i++)
   {
      delete sDevices[i];
   }
   sDeviceCount = 0;
}

bool Video::installDevice(DisplayDevice* device)
{
   // Ownership passes even on failure: a fourth device is deleted, and nullptr is harmless to
   // delete.
   if (device == nullptr || sDeviceCount == 3)
   {
      delete device;
      return false;
   }
   sDevices[sDeviceCount++] = device;
   return true;
}

bool Video::setDevice(const char* deviceName, U32 width, U32 height, U32 bpp, bool fullScreen)
{
   char call[160];
   strFormat(call, sizeof(call), "Video::setDevice %s %u %u %u %s", deviceName, width, height, bpp,
             fullScreen ? "fullscreen" : "windowed");
   // Noted before the lookup, so failed requests are traced too.
   ServiceTrace::note(call);
   for (U32 i = 0; i < sDeviceCount; i++)
   {
      if (strCompare(sDevices[i]->getName(), deviceName) == 0)
      {
         // State changes only after the window opens; on failure the previous device and flags
         // remain.
         if (!Platform::createMainWindow(fullScreen, S32(width), S32(height)))
         {
            return false;
         }
         Platform::setWindowSize(width, height);
         sCurrent = sDevices[i];
         sFullScreen = fullScreen;
         sDeactivated = false;
         return true;
      }
   }
   return false;
}

void Video::clearCurrentResolution()
{
   sFullScreen = false;
}

bool Video::isFullScreen()
{
   return sFullScreen;
}

void Video::deactivate()
{
   ServiceTrace::note("Video::deactivate");
   sDeactivated = true;
}

void Video::reactivate()
{
   ServiceTrace::note("Video::reactivate");
   sDeactivated = false;
}

bool Video::isDeactivated()
{
   return sDeactivated;
}

bool Video::isReactivating()
{
   // reactivate() finishes in one step, leaving no in-between state to report.
   return false;
}

// The one format of the main window's surface.
S32 wglDescribePixelFormat(void*, S32 pixelFormat, U32, PixelFormatDescriptor* descriptor)
{
   // A null descriptor or another index skips the filling but still returns 1, the highest format
   // index.
   if (descriptor != nullptr && pixelFormat == 1)
   {
      Platform::initPixelFormatDescriptor(descriptor, 32, 24);
   }
   return 1;
}

DisplayDevice* OpenGLDevice::create()
{
   Host::DesktopMode desktop;
   // Without a desktop mode the result is nullptr, which installDevice rejects.
   return Host::getDesktopMode(desktop) ? new DisplayDevice("OpenGL") : nullptr;
}

DisplayDevice* D3DDevice::create()
{
   return nullptr;
}

DisplayDevice* Voodoo2Device::create()
{
   return nullptr;
}
