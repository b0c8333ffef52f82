#include "windows/winDisplayDevice.h"

#include "windows/winPlatformState.h"

void WinDisplayDevice::initDevice()
{
   mResolutionList.clear();
   mResolutionList.push_back(
      Resolution(U32(winState.desktopWidth), U32(winState.desktopHeight), U32(winState.desktopBitsPixel)));
   HostScreen::Mode mode;
   for (U32 i = 0; HostScreen::get().enumerateMode(i, mode); i++)
   {
      if (mode.width < 1024 || mode.height < 768 || (mode.bitsPerPixel != 16 && mode.bitsPerPixel != 32))
      {
         continue;
      }
      const Resolution entry(mode.width, mode.height, mode.bitsPerPixel);
      if (!mResolutionList.contains(entry))
      {
         mResolutionList.push_back(entry);
      }
   }
}
