/*
 * Runs the OpenGL renderer on a pair of wrapper libraries in place of the system's own. create
 * only probes whether the pair loads and offers a pixel format; activate later loads it for use,
 * sets the screen mode and adjusts the preferences. setScreenMode first settles size, depth and
 * mode, then replaces whichever of window, device context and GL context no longer fits. These
 * handles live in winState, shared with the platform code and OpenGLDevice, and a null handle
 * means that it must be created. shutdown gives them up in reverse order.
 */
#include "windows/d3dDevice.h"

#include "console/console.h"
#include "platform/platformAssert.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"
#include "windows/openGLDevice.h"
#include "windows/winPlatformState.h"

bool D3DDevice::smSwapTrouble = false;

namespace
{
   const char* const WrapperLibrary = "opengl2d3d";
   const char* const WrapperGLULibrary = "glu2d3d";
   constexpr U32 WindowedWidth = 1024;
   constexpr U32 WindowedHeight = 768;

   HostScreen& screen()
   {
      return HostScreen::get();
   }

   const char* glText(GLenum name)
   {
      const char* text = reinterpret_cast<const char*>(glGetString(name));
      // glGetString returns null when no context is current; callers get an empty string.
      return text != nullptr ? text : "";
   }

   U32 desktopWidth()
   {
      return U32(winState.desktopWidth);
   }

   U32 desktopHeight()
   {
      return U32(winState.desktopHeight);
   }

   U32 distance(U32 a, U32 b)
   {
      // Subtracts the smaller value, since an unsigned difference would wrap: 768 and 1024 give
      // 256 in either order.
      return a > b ? a - b : b - a;
   }

   void callIfDefined(const char* function)
   {
      if (Con::isFunction(function))
      {
         Con::callFunction(1, function);
      }
   }
}

D3DDevice::D3DDevice()
{
   initDevice();
}

void D3DDevice::initDevice()
{
   mDeviceName = "D3D";
   WinDisplayDevice::initDevice();
}

DisplayDevice* D3DDevice::create()
{
   HostScreen::SystemVersion version;
   // NT 4 and older get no device. A version that cannot be read does not stop the probe.
   if (screen().getSystemVersion(version) && version.nt && version.major <= 4)
   {
      return nullptr;
   }
   // The wrapper takes the place of a library that is already loaded. From here on, each way out
   // leaves no GL library loaded; activate loads the pair again.
   if (winState.hinstOpenGL != nullptr)
   {
      GLLoader::unload();
   }
   if (!GLLoader::load(WrapperLibrary, WrapperGLULibrary))
   {
      // The GL half of the pair may have loaded without its GLU companion.
      GLLoader::unload();
      return nullptr;
   }
   bool described = false;
   HWND window = screen().createWindow(HostScreen::ProbeWindow, "", 1024, 768);
   if (window != nullptr)
   {
      if (HDC dc = screen().getDC(window))
      {
         PIXELFORMATDESCRIPTOR descriptor;
         // Zero means failure. Format 1 is asked for because setScreenMode gives that same format
         // to a new window.
         described = wglDescribePixelFormat(dc, 1, sizeof(descriptor), &descriptor) != 0;
         screen().releaseDC(window, dc);
      }
      screen().destroyWindow(window);
   }
   GLLoader::unload();
   if (!described)
   {
      return nullptr;
   }
   D3DDevice* device = new D3DDevice();
   const DisplayDevice* openGL = Video::findDevice("OpenGL");
   // The OpenGL device has to be known to Video by now for its restriction to carry over; without
   // one, windowed mode stays allowed.
   device->setFullScreenOnly(openGL != nullptr && openGL->isFullScreenOnly());
   return device;
}

bool D3DDevice::activate(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   bool reloadTextures = false;
   if (!replaceContextAndLibraries(WrapperLibrary, WrapperGLULibrary, reloadTextures))
   {
      return false;
   }

   // Forced, because the shortcut for an unchanged mode could otherwise return before a context
   // exists for the newly loaded libraries.
   if (!setScreenMode(width, height, bpp, fullScreen || isFullScreenOnly(), true, false))
   {
      return false;
   }

   // Kept for shutdown, which puts the ramp back only if it could be read here.
   mRestoreGamma = screen().getGammaRamp(winState.appDC, mOriginalRamp);
   OpenGLDevice::printDriverInfo();
   // Textures can be uploaded only with a current context, so they wait until setScreenMode has
   // succeeded.
   if (reloadTextures)
   {
      OpenGLDevice::resurrectTextures();
   }
   GLLoader::initExtensions();

   Con::setVariable("$pref::Video::displayDevice", mDeviceName);
   // These three are switched off for this device whatever the wrapper's driver reports.
   Con::setBoolVariable("$SwapIntervalSupported", false);
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", false);
   Con::setBoolVariable("$pref::environmentMaps", false);

   if (!Con::getBoolVariable("$DisableSystemProfiling"))
   {
      const char* vendor = glText(GL_VENDOR);
      const char* renderer = glText(GL_RENDERER);
      if (!OpenGLDevice::isProfiledCard(vendor, renderer))
      {
         applyProfile(vendor, renderer);
      }
   }
   return true;
}

void D3DDevice::applyProfile(const char* vendor, const char* renderer)
{
   Con::setBoolVariable("$pref::Video::safeModeOn", true);
   Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", false);
   Con::setBoolVariable("$pref::OpenGL::disableSubImage", false);
   Con::setBoolVariable("$pref::OpenGL::noEnvColor", true);
   Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", false);
   Con::setBoolVariable("$pref::Interior::lockArrays", true);
   Con::setBoolVariable("$pref::TS::skipFirstFog", false);
   Con::setBoolVariable("$pref::OpenGL::disableEXTFogCoord", false);
   // Records the card together with the fixed settings, under the same names that
   // CardProfileManager uses.
   Con::setVariable("$pref::Video::profiledVendor", vendor);
   Con::setVariable("$pref::Video::profiledRenderer", renderer);
}

bool D3DDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   // Zero for all sizes and windowed asks for the desktop mode alone; window and context stay as
   // they are.
   if (width == 0 && height == 0 && bpp == 0 && !fullScreen)
   {
      restoreDesktopMode();
      return true;
   }

   // fullScreen remains what the caller asked for, and fullScreenChoice is the mode really used.
   // They differ when a device that allows only full screen is asked for a window.
   bool fullScreenChoice = fullScreen;
   if (!fullScreen)
   {
      // A windowed request ignores the caller's size and uses 1024x768.
      width = WindowedWidth;
      height = WindowedHeight;
   }
   if (!fullScreen && isFullScreenOnly())
   {
      Con::warn("D3DDevice::setScreenMode - device or desktop color depth does not allow windowed mode!");
      fullScreenChoice = true;
   }
   else if (!fullScreen && (width >= desktopWidth() || height >= desktopHeight()) && !mResolutionList.empty())
   {
      Con::warn("D3DDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!");
      // The last entry smaller than the desktop in both directions wins; entry 0 is the fallback
      // when none fits.
      Resolution chosen = mResolutionList[0];
      for (const Resolution& entry : mResolutionList)
      {
         if (entry.w < desktopWidth() && entry.h < desktopHeight())
         {
            chosen = entry;
         }
      }
      width = chosen.w;
      height = chosen.h;
      bpp = chosen.bpp;
   }

   // Checked after the replacement above, so a size taken from the list has to pass as well. A
   // full-screen request for 800x600 ends here.
   if (width < 1024 || height < 768)
   {
      Con::warn("D3DDevice::setScreenMode -- can't go smaller than %ix%i!", 1024, 768);
      return false;
   }

   if (fullScreenChoice)
   {
      if (isFullScreenOnly())
      {
         bpp = 16;
      }
      const Resolution wanted(width, height, bpp);
      // With an empty list there is nothing to compare with, and the request is used as it stands.
      if (!mResolutionList.empty() && !mResolutionList.contains(wanted))
      {
         // A request larger than the desktop in either direction keeps entry 0.
         U32 best = 0;
         if (width <= desktopWidth() && height <= desktopHeight())
         {
            U32 bestDistance = U32(-1);
            for (U32 i = 0; i < mResolutionList.size(); i++)
            {
               const Resolution& entry = mResolutionList[i];
               // A different depth costs 1, so it decides only between sizes that are otherwise
               // equally close. For 1100x800, an entry of 1024x768 scores 32 + 76 = 108 and one of
               // 1152x864 scores 64 + 52 = 116, so the first is taken. On a tie the earlier entry
               // stays.
               const U32 d = distance(height, entry.h) + distance(width, entry.w) + (entry.bpp != bpp ? 1 : 0);
               if (d < bestDistance)
               {
                  best = i;
                  bestDistance = d;
               }
            }
         }
         width = mResolutionList[best].w;
         height = mResolutionList[best].h;
         bpp = mResolutionList[best].bpp;
      }
   }
   else
   {
      bpp = OpenGLDevice::smAccelerated16Bit ? 16 : U32(winState.desktopBitsPixel);
   }

   // Compares the values after all adjustments, so a request that ends at the current mode changes
   // nothing.
   if (!forceIt && Resolution(width, height, bpp) == Video::getResolution() &&
       fullScreenChoice == Video::isFullScreen())
   {
      return true;
   }

   Con::print("Setting screen mode to %dx%dx%d (%s)...", S32(width), S32(height), S32(bpp),
              fullScreenChoice ? "fs" : "w");

   bool texturesReleased = false;
   // Another depth needs another pixel format, and Windows lets a window's format be set only
   // once. The window therefore goes too, after the context and the device context that depend on
   // it. With the same depth the window is kept and at most its style changes.
   if (bpp != Video::getResolution().bpp)
   {
      if (!OpenGLDevice::releaseContext(texturesReleased))
      {
         return false;
      }
      OpenGLDevice::releaseDeviceContext();
      if (winState.appWindow != nullptr)
      {
         Con::print("Destroying the window...");
         screen().destroyWindow(winState.appWindow);
         winState.appWindow = nullptr;
      }
   }
   else if (fullScreenChoice != Video::isFullScreen())
   {
      Con::print("Changing the window style...");
      if (winState.appWindow != nullptr && !screen().setWindowStyle(winState.appWindow, fullScreenChoice))
      {
         Platform::alertOK("Error", "Failed to change the window style!");
      }
   }

   if (fullScreenChoice)
   {
      if (winState.appWindow != nullptr)
      {
         screen().showWindow(winState.appWindow, HostScreen::ShowMaximized);
      }
      Con::print("Changing the display settings to %dx%dx%d...", S32(width), S32(height), S32(bpp));
      Video::setFullScreenState(true);
   }
   else
   {
      if (winState.appWindow != nullptr)
      {
         screen().showWindow(winState.appWindow, HostScreen::ShowNormal);
      }
      // Windowed rendering in accelerated 16-bit mode needs the desktop itself at 16 bits, so its
      // depth is changed when it differs.
      if (OpenGLDevice::smAccelerated16Bit && winState.desktopBitsPixel != 16)
      {
         Con::print("Changing the display settings to %dx%dx%d...", winState.desktopWidth, winState.desktopHeight,
                    S32(bpp));
         const HostScreen::ChangeResult result = screen().changeBitDepth(bpp);
         if (result != HostScreen::Successful)
         {
            Video::setFullScreenState(true);
            Con::setBoolVariable("$pref::Video::fullScreen", true);
            restoreDesktopMode();
            Con::error("D3DDevice::setScreenMode - ChangeDisplaySettings failed.");
            OpenGLDevice::alertDisplayChangeFailed(result);
            return false;
         }
         Video::setFullScreenState(false);
      }
      else if (Video::isFullScreen())
      {
         Con::print("Changing to the desktop display settings (%dx%dx%d)...", winState.desktopWidth,
                    winState.desktopHeight, winState.desktopBitsPixel);
         restoreDesktopMode();
         Video::setFullScreenState(false);
      }
   }
   Con::setBoolVariable("$pref::Video::fullScreen", Video::isFullScreen());

   bool newWindow = false;
   // Null at the first activation, or because the change of depth above destroyed the window.
   if (winState.appWindow == nullptr)
   {
      Con::print("Creating a new %swindow...", fullScreen ? "full-screen " : "");
      if (!Platform::createMainWindow(fullScreenChoice, S32(width), S32(height)))
      {
         return false;
      }
      winState.appWindow = screen().getMainWindow();
      newWindow = true;
   }
   else if (!fullScreenChoice)
   {
      S32 outerWidth = S32(width);
      S32 outerHeight = S32(height);
      // Turns the client size into the size with frame, which is then centred. If 1024x768 grows
      // to 1040x807 on a 1920x1080 desktop, the window goes to 440, 136.
      screen().getOuterSize(winState.appWindow, false, outerWidth, outerHeight);
      if (!screen().placeWindow(winState.appWindow, (winState.desktopWidth - outerWidth) / 2,
                                (winState.desktopHeight - outerHeight) / 2, outerWidth, outerHeight))
      {
         return false;
      }
   }
   else
   {
      if (!screen().placeWindow(winState.appWindow, 0, 0, winState.desktopWidth, winState.desktopHeight))
      {
         return false;
      }
      width = WindowedWidth;
      height = WindowedHeight;
   }

   // Still set when the window was kept; it is released together with the window.
   if (winState.appDC == nullptr)
   {
      Con::print("Acquiring a new device context...");
      winState.appDC = screen().getDC(winState.appWindow);
      if (winState.appDC == nullptr)
      {
         return false;
      }
   }

   // A window that was kept already has its format, which cannot be set again.
   if (newWindow)
   {
      PIXELFORMATDESCRIPTOR descriptor{};
      wglDescribePixelFormat(winState.appDC, 1, sizeof(descriptor), &descriptor);
      wglSetPixelFormat(winState.appDC, 1, &descriptor);
      OpenGLDevice::printPixelFormat(descriptor);
   }

   if (winState.hGLRC == nullptr)
   {
      if (!OpenGLDevice::createContext())
      {
         return false;
      }
      // Textures given up with the old context are loaded into the new one; they must wait until
      // it has been created.
      if (texturesReleased)
      {
         OpenGLDevice::resurrectTextures();
      }
   }

   OpenGLDevice::takeResolution(Resolution(width, height, bpp),
                                fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes");

   screen().showWindow(winState.appWindow, HostScreen::ShowNormal);
   if (repaint)
   {
      Con::evaluate("resetCanvas();");
   }
   return true;
}

void D3DDevice::shutdown()
{
   if (winState.hGLRC != nullptr)
   {
      // The ramp is set through the device context, so this comes before its release. The GL
      // context is made non-current before it is deleted.
      if (mRestoreGamma)
      {
         screen().setGammaRamp(winState.appDC, mOriginalRamp);
      }
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(winState.hGLRC);
      winState.hGLRC = nullptr;
   }
   if (winState.appDC != nullptr)
   {
      screen().releaseDC(winState.appWindow, winState.appDC);
      winState.appDC = nullptr;
   }
   // Covers both cases in which the display may differ from the desktop's own settings: full
   // screen, and a window that needed 16 bits.
   if (Video::isFullScreen() || (OpenGLDevice::smAccelerated16Bit && winState.desktopBitsPixel != 16))
   {
      restoreDesktopMode();
   }
   // Last, since the wgl calls above still need the library.
   GLLoader::unload();
}

void D3DDevice::restoreDesktopMode()
{
   screen().restoreDesktopMode();
}

void D3DDevice::swapBuffers()
{
   if (!smSwapTrouble)
   {
      smSwapTrouble = wglSwapBuffers(winState.appDC) != 0;
      return;
   }
   smSwapTrouble = wglCopyContext(nullptr, nullptr, 0) != 0;
   if (!smSwapTrouble)
   {
      // The two script functions bracket the reactivation, and either of them may be undefined.
      callIfDefined("detachMenuBars");
      Video::reactivate();
      callIfDefined("attachMenuBars");
   }
}

const char* D3DDevice::getDriverInfo()
{
   return OpenGLDevice::describeDriver();
}

bool D3DDevice::getGammaCorrection(F32& gamma)
{
   return OpenGLDevice::readGammaCorrection(gamma);
}

bool D3DDevice::setGammaCorrection(F32)
{
   // Reports success without changing the gamma, so the value passed in has no effect.
   return true;
}

bool D3DDevice::setVerticalSync(bool)
{
   // Reports failure for either setting, in line with $SwapIntervalSupported, which activate sets
   // to false.
   return false;
}
