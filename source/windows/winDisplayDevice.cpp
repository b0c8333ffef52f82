/*
 * Builds the list of selectable resolutions and clears away the old rendering setup before a new
 * one is made. The teardown runs from the inside out: textures, rendering context, device context,
 * window, then the GL libraries. It works on the shared winState and nulls the context, device
 * context and window handles as each is let go, so a repeated call skips those steps.
 */
#include "windows/winDisplayDevice.h"

#include "console/console.h"
#include "platform/gameInterface.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"
#include "windows/winPlatformState.h"

void WinDisplayDevice::initDevice()
{
   mResolutionList.clear();
   // Added without the size and depth test below, so the list is never empty.
   mResolutionList.push_back(
      Resolution(U32(winState.desktopWidth), U32(winState.desktopHeight), U32(winState.desktopBitsPixel)));
   HostScreen::Mode mode;
   for (U32 i = 0; HostScreen::get().enumerateMode(i, mode); i++)
   {
      // Both dimensions must pass: 1280 x 720 is dropped for its height.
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

bool WinDisplayDevice::replaceContextAndLibraries(const char* glLibrary, const char* gluLibrary, bool& texturesReleased)
{
   HostScreen& screen = HostScreen::get();
   texturesReleased = false;
   if (winState.hGLRC != nullptr)
   {
      Con::print("Killing the texture manager...");
      if (Game != nullptr)
      {
         // Textures belong to the rendering context, so they are released while it still exists.
         Game->releaseTextures();
      }
      Con::print("Making the rendering context not current...");
      // The context is detached before it is deleted; if that fails, its handle and the window
      // stay in place.
      if (!wglMakeCurrent(nullptr, nullptr))
      {
         return false;
      }
      Con::print("Deleting the rendering context ...");
      if (!wglDeleteContext(winState.hGLRC))
      {
         return false;
      }
      winState.hGLRC = nullptr;
      texturesReleased = true;
   }
   if (winState.appWindow != nullptr)
   {
      if (winState.appDC != nullptr)
      {
         Con::print("Releasing the device context...");
         // Needs the window handle, so it comes before the window is destroyed.
         screen.releaseDC(winState.appWindow, winState.appDC);
         winState.appDC = nullptr;
      }
      Con::print("Destroying the window...");
      screen.destroyWindow(winState.appWindow);
      winState.appWindow = nullptr;
   }
   if (winState.hinstOpenGL != nullptr)
   {
      GLLoader::unload();
   }
   // A pair that does not load leaves the stubs in the table; the mode change then fails.
   GLLoader::load(glLibrary, gluLibrary);
   return true;
}
