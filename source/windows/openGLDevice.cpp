/*
 * Drives the main window, device context and rendering context of an OpenGL display on Windows,
 * with the handles kept in winState. create tries a throwaway window to learn whether the driver
 * is accelerated and whether it can only run full screen. activate then sets the mode through
 * setScreenMode, and only after that reads the extensions and the final driver strings, because
 * those need a current context. setScreenMode works through display mode, window, DC, pixel format
 * and context in that order, creating only what is missing, and serves later mode changes as well.
 * shutdown lets go of the context, the DC and the full-screen mode.
 */
#include "windows/openGLDevice.h"

#include "console/console.h"
#include "math/mMathFn.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "windows/cardProfile.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"
#include "windows/winPlatformState.h"
#include "platform/platformWindow.h"

bool OpenGLDevice::smFullScreenProbeDone = false;
bool OpenGLDevice::smHas16BitModes = false;
bool OpenGLDevice::smHas32BitModes = false;
bool OpenGLDevice::smCanSwitchBitDepth = false;
bool OpenGLDevice::smAccelerated16Bit = false;

namespace
{
   // A display that keeps answering "failed" is asked this many times in all.
   constexpr U32 DisplayChangeAttempts = 10;

   const char* glText(GLenum name)
   {
      // glGetString answers null without a current context; the empty string keeps the comparisons
      // and length counts of the callers valid.
      const char* text = reinterpret_cast<const char*>(glGetString(name));
      return text != nullptr ? text : "";
   }

   HostScreen& screen()
   {
      return HostScreen::get();
   }

   template <typename Change>
   HostScreen::ChangeResult retryWhileFailed(Change change, const char* retryMessage)
   {
      // The first try is outside the loop, so the loop adds at most nine more to reach ten. An
      // answer other than Failed ends it at once, since a bad mode or a needed restart does not
      // change by asking again.
      HostScreen::ChangeResult result = change();
      for (U32 attempt = 1; result == HostScreen::Failed && attempt < DisplayChangeAttempts; attempt++)
      {
         if (retryMessage != nullptr)
         {
            Con::print("%s", retryMessage);
         }
         screen().waitBeforeRetry();
         result = change();
      }
      return result;
   }

   bool isNT5()
   {
      HostScreen::SystemVersion version;
      return screen().getSystemVersion(version) && version.nt && version.major == 5;
   }

   // The "%d %d %d" of a preference; numbers it lacks keep the fallback's.
   Resolution readMode(const char* preference, const Resolution& fallback)
   {
      // Seeded with the fallback because the scan writes only the numbers it finds: "1280 800"
      // with a fallback depth of 32 gives 1280x800x32, and an empty preference gives the fallback
      // unchanged.
      S32 width = S32(fallback.w);
      S32 height = S32(fallback.h);
      S32 bpp = S32(fallback.bpp);
      strScan(Con::getVariable(preference), "%d %d %d", &width, &height, &bpp);
      return Resolution(U32(width), U32(height), U32(bpp));
   }

   void alertDisplayChange(const char* text)
   {
      Platform::alertOK("Display Change Failed", text);
   }

   void alertRequires16Bit()
   {
      Platform::alertOK("Requires 16-Bit Desktop",
                        "You must run in 16-bit color to run a Orbrix game.\nPlease quit the game, "
                        "set your desktop color depth to 16-bit\nand then restart the application.");
   }

   // Describes the best format for the request on dc; 0 when there is none.
   S32 findFormat(HDC dc, U32 colorBits, U32 depthBits, PIXELFORMATDESCRIPTOR& descriptor)
   {
      PixelFormatDescriptor request;
      Platform::initPixelFormatDescriptor(&request, U8(colorBits), U8(depthBits));
      const S32 format = Platform::chooseBestPixelFormat(dc, &request);
      if (format != 0)
      {
         wglDescribePixelFormat(dc, format, sizeof(descriptor), &descriptor);
      }
      return format;
   }

   U32 desktopWidth()
   {
      return U32(winState.desktopWidth);
   }

   U32 desktopHeight()
   {
      return U32(winState.desktopHeight);
   }

   // PFD_GENERIC_FORMAT marks a format served by the GDI software implementation, so its absence
   // means that a device driver supplies the format.
   bool isAccelerated(const PIXELFORMATDESCRIPTOR& descriptor)
   {
      return (descriptor.dwFlags & PFD_GENERIC_FORMAT) == 0;
   }
}

OpenGLDevice::OpenGLDevice()
{
   initDevice();
}

void OpenGLDevice::initDevice()
{
   mDeviceName = "OpenGL";
   WinDisplayDevice::initDevice();
}

void OpenGLDevice::probeDisplayModes()
{
   HostScreen::Mode mode;
   for (U32 i = 0; screen().enumerateMode(i, mode); i++)
   {
      // Only modes at least 1024 wide and 768 high count: 800x600 at 32 bits leaves both flags
      // alone. The flags are only ever raised here, so probing again cannot clear them.
      if (mode.width >= 1024 && mode.height >= 768)
      {
         smHas16BitModes = smHas16BitModes || mode.bitsPerPixel == 16;
         smHas32BitModes = smHas32BitModes || mode.bitsPerPixel == 32;
      }
   }
   smCanSwitchBitDepth = smHas16BitModes && smHas32BitModes;
}

// 0 is NT from version 4 on, 2 an older NT, 1 a Windows outside the NT line and 3 an unanswered
// query; create asks only about 0.
S32 OpenGLDevice::getOSVersionClass()
{
   HostScreen::SystemVersion version;
   if (!screen().getSystemVersion(version))
   {
      return 3;
   }
   if (version.nt)
   {
      return version.major >= 4 ? 0 : 2;
   }
   return 1;
}

// Returns null unless an accelerated format is found; otherwise the caller receives a new device
// with no library loaded, since loading again is left to activation. The trial window and DC are
// released on every path.
DisplayDevice* OpenGLDevice::create()
{
   probeDisplayModes();
   // load returns at once when both libraries are loaded, so a pair from an earlier device has to
   // go first.
   if (winState.hinstOpenGL != nullptr)
   {
      GLLoader::unload();
   }
   if (!GLLoader::load("opengl32", "glu32"))
   {
      return nullptr;
   }
   HWND window = screen().createWindow(HostScreen::ProbeWindow, "", 1024, 768);
   if (window == nullptr)
   {
      GLLoader::unload();
      return nullptr;
   }
   HDC dc = screen().getDC(window);
   if (dc == nullptr)
   {
      screen().destroyWindow(window);
      GLLoader::unload();
      return nullptr;
   }

   const U32 desktopBits = U32(winState.desktopBitsPixel);
   bool accelerated = false;
   bool fullScreenOnly = false;
   PIXELFORMATDESCRIPTOR descriptor;
   if (findFormat(dc, 16, 16, descriptor) != 0)
   {
      accelerated = isAccelerated(descriptor);
      if (accelerated && (desktopBits == 16 || descriptor.cColorBits == 16))
      {
         smAccelerated16Bit = true;
      }
      // On a desktop below 16 bits with no 32-bit mode found, a request for 32 bits that still
      // yields 16-bit colour means the card cannot be used from this desktop, so the device is
      // refused.
      if (accelerated && desktopBits < 16 && !smHas32BitModes)
      {
         PIXELFORMATDESCRIPTOR deep;
         if (findFormat(dc, 32, 24, deep) != 0 && deep.cColorBits == 16)
         {
            alertRequires16Bit();
            accelerated = false;
         }
      }
      else if (getOSVersionClass() == 0 && accelerated && descriptor.cColorBits == 16)
      {
         // A 16-bit accelerated format on NT 4 or later limits the device to full screen, where
         // setScreenMode fixes the depth at 16.
         fullScreenOnly = true;
      }
   }
   else if (desktopBits < 16 && smCanSwitchBitDepth)
   {
      // The depth switch is tried without the first window. Both handles are nulled so that the
      // shared cleanup below does not release them twice if the switch or the new window fails.
      screen().releaseDC(window, dc);
      screen().destroyWindow(window);
      dc = nullptr;
      window = nullptr;
      if (screen().changeBitDepth(16) == HostScreen::Successful)
      {
         window = screen().createWindow(HostScreen::MainWindowed, "", 1024, 768);
         dc = window != nullptr ? screen().getDC(window) : nullptr;
         if (dc != nullptr && findFormat(dc, 16, 16, descriptor) != 0 && isAccelerated(descriptor))
         {
            accelerated = true;
            fullScreenOnly = true;
         }
      }
      screen().restoreDesktopMode();
   }
   else if (desktopBits < 16)
   {
      alertRequires16Bit();
   }

   if (dc != nullptr)
   {
      screen().releaseDC(window, dc);
   }
   if (window != nullptr)
   {
      screen().destroyWindow(window);
   }
   GLLoader::unload();

   if (!accelerated)
   {
      return nullptr;
   }
   OpenGLDevice* device = new OpenGLDevice();
   device->setFullScreenOnly(fullScreenOnly);
   return device;
}

bool OpenGLDevice::activate(U32 width, U32 height, U32 bpp, bool fullScreen)
{
   Con::print("Activating the OpenGL display device...");
   bool reloadTextures = false;
   if (!replaceContextAndLibraries("opengl32", "glu32", reloadTextures))
   {
      return false;
   }

   bool profiled = false;
   if (!isFullScreenOnly() && fullScreen && !smFullScreenProbeDone)
   {
      if (isNT5())
      {
         // A forced 1024x768 window gives a current context, so the driver can be identified and
         // its profile processed before the first full-screen switch.
         if (!setScreenMode(1024, 768, bpp, false, true, false))
         {
            return false;
         }
         const char* vendor = glText(GL_VENDOR);
         const char* renderer = glText(GL_RENDERER);
         if (!Con::getBoolVariable("$DisableSystemProfiling") && !isProfiledCard(vendor, renderer))
         {
            CardProfileManager::processProfiles(vendor, renderer);
            profiled = true;
         }
      }
      smFullScreenProbeDone = true;
   }

   // Forced, because the early return for an unchanged mode would skip the steps that create a
   // missing DC or rendering context.
   if (!setScreenMode(width, height, bpp, fullScreen || isFullScreenOnly(), true, false))
   {
      return false;
   }

   mRestoreGamma = screen().getGammaRamp(winState.appDC, mOriginalRamp);

   printDriverInfo();

   // Textures can be loaded again only now that setScreenMode has made a context current.
   if (reloadTextures)
   {
      resurrectTextures();
   }

   GLLoader::initExtensions();
   Con::setVariable("$pref::Video::displayDevice", mDeviceName);

   const char* vendor = glText(GL_VENDOR);
   const char* renderer = glText(GL_RENDERER);
   // reapply stays true when a profile was processed, here or in the probe above; the mode is then
   // set again from the preferences instead of the arguments.
   bool reapply = true;
   if (!profiled)
   {
      if (Con::getBoolVariable("$DisableSystemProfiling") || isProfiledCard(vendor, renderer))
      {
         reapply = false;
      }
      else
      {
         CardProfileManager::processProfiles(vendor, renderer);
      }
   }

   if (reapply)
   {
      filterResolutions();
      const Resolution current = Video::getResolution();
      // A window is chosen only when both the preference and the caller say so; an unset
      // preference counts as full screen.
      if (!Con::getBoolVariable("$pref::Video::fullScreen", true) && !fullScreen)
      {
         const Resolution mode = readMode("$pref::Video::windowedRes", current);
         setScreenMode(mode.w, mode.h, mode.bpp, false, false, false);
      }
      else
      {
         const Resolution mode = readMode("$pref::Video::resolution", current);
         setScreenMode(mode.w, mode.h, mode.bpp, true, false, false);
      }
   }

   if (gGLCapabilities.hasSwapControl)
   {
      setVerticalSync(!Con::getBoolVariable("$pref::Video::disableVerticalSync", false));
   }
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", true);
   return true;
}

bool OpenGLDevice::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   // A windowed request of all zeros is the signal to restore the desktop mode; window and context
   // stay untouched.
   if (width == 0 && height == 0 && bpp == 0 && !fullScreen)
   {
      restoreDesktopMode();
      return true;
   }
   // Tested before any state changes, so an unsupported mode leaves the present one running.
   if (fullScreen && !testDisplayMode(Resolution(width, height, bpp)))
   {
      alertDisplayChange("The specified mode is not supported by this device.");
      return false;
   }

   // fullScreen is what was asked for, fullScreenChoice what will be applied; they differ when a
   // full-screen-only device is asked for a window.
   bool fullScreenChoice = fullScreen;
   if (!fullScreen && isFullScreenOnly())
   {
      Con::warn("OpenGLDevice::setScreenMode - device or desktop color depth does not allow windowed mode!");
      fullScreenChoice = true;
   }
   else if (!fullScreen && (width > desktopWidth() || height > desktopHeight()))
   {
      Con::warn("OpenGLDevice::setScreenMode -- can't switch to resolution larger than desktop in windowed mode!");
      width = width > desktopWidth() ? desktopWidth() : width;
      height = height > desktopHeight() ? desktopHeight() : height;
   }

   if (width < 1024 || height < 768)
   {
      Con::warn("OpenGLDevice::setScreenMode -- can't go smaller than 640x480!");
      return false;
   }

   if (fullScreenChoice)
   {
      if (isFullScreenOnly())
      {
         bpp = 16;
      }
      const Resolution wanted(width, height, bpp);
      if (!mResolutionList.empty() && !mResolutionList.contains(wanted))
      {
         // The distance is the difference in height plus that in width, plus 1 when the depth
         // differs. For 1280x1000x32, the entry 1280x960x32 scores 40, 1280x1024x32 scores 24 and
         // 1280x1024x16 scores 25, so the second is taken. Depth thus decides only between
         // near-equal sizes, and on a tie the earlier entry stays. With an empty list the request
         // is used as it is.
         U32 best = 0;
         U32 bestDistance = U32(-1);
         for (U32 i = 0; i < mResolutionList.size(); i++)
         {
            const Resolution& entry = mResolutionList[i];
            const U32 distance = (height > entry.h ? height - entry.h : entry.h - height) +
                                 (width > entry.w ? width - entry.w : entry.w - width) +
                                 (entry.bpp != bpp ? 1 : 0);
            if (distance < bestDistance)
            {
               best = i;
               bestDistance = distance;
            }
         }
         width = mResolutionList[best].w;
         height = mResolutionList[best].h;
         bpp = mResolutionList[best].bpp;
      }
   }
   else
   {
      bpp = U32(winState.desktopBitsPixel);
   }

   // Compared after all adjustments, so a request that resolves to the running mode does nothing.
   // The early return also skips the window, the preference and the repaint.
   if (!forceIt && Resolution(width, height, bpp) == Video::getResolution() &&
       fullScreenChoice == Video::isFullScreen())
   {
      return true;
   }

   Con::print("Setting screen mode to %dx%dx%d (%s)...", S32(width), S32(height), S32(bpp),
              fullScreenChoice ? "fs" : "w");

   if (fullScreenChoice != Video::isFullScreen())
   {
      Con::print("Changing the window style...");
      if (winState.appWindow != nullptr && !screen().setWindowStyle(winState.appWindow, fullScreenChoice))
      {
         Con::error("SetWindowLong failed to change the window style!");
      }
   }

   if (fullScreenChoice)
   {
      if (winState.appWindow != nullptr)
      {
         screen().showWindow(winState.appWindow, HostScreen::ShowMaximized);
      }
      Con::print("Changing the display settings to %dx%dx%d...", S32(width), S32(height), S32(bpp));
      const HostScreen::Mode mode{width, height, bpp, 0};
      const HostScreen::ChangeResult result =
         retryWhileFailed([&mode] { return screen().changeMode(mode); },
                          "Changing the display settings to FS Failed, trying again.");
      // Recorded state, preference and desktop mode are all put back before the alert, so nothing
      // still claims full screen when false is returned.
      if (result != HostScreen::Successful)
      {
         Video::setFullScreenState(false);
         Con::setBoolVariable("$pref::Video::fullScreen", false);
         restoreDesktopMode();
         Con::error("OpenGLDevice::setScreenMode - ChangeDisplaySettings failed.");
         alertDisplayChangeFailed(result);
         return false;
      }
      Video::setFullScreenState(true);
   }
   else
   {
      if (winState.appWindow != nullptr)
      {
         screen().showWindow(winState.appWindow, HostScreen::ShowNormal);
      }
      // Asks for the old state, so it must precede setFullScreenState(false); a change from window
      // to window leaves the display mode alone.
      if (Video::isFullScreen())
      {
         Con::print("Changing to the desktop display settings (%dx%dx%d)...", winState.desktopWidth,
                    winState.desktopHeight, winState.desktopBitsPixel);
         restoreDesktopMode();
      }
      Video::setFullScreenState(false);
   }
   Con::setBoolVariable("$pref::Video::fullScreen", Video::isFullScreen());

   bool newWindow = false;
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
      // The wanted size is that of the client area, and getOuterSize turns it into the size with
      // the frame before centring. On a 1920x1080 desktop an outer size of 1296x808 lands at x
      // 312, y 136.
      S32 outerWidth = S32(width);
      S32 outerHeight = S32(height);
      screen().getOuterSize(winState.appWindow, false, outerWidth, outerHeight);
      const S32 desktopWidth = winState.desktopWidth;
      const S32 desktopHeight = winState.desktopHeight;
      const S32 x = outerWidth < desktopWidth ? (desktopWidth - outerWidth) / 2 : 0;
      const S32 y = outerHeight < desktopHeight ? (desktopHeight - outerHeight) / 2 : 0;
      if (outerWidth > desktopWidth)
      {
         outerWidth = desktopWidth;
         width = U32(desktopWidth);
      }
      if (outerHeight > desktopHeight)
      {
         outerHeight = desktopHeight;
         height = U32(desktopHeight);
      }
      if (!screen().placeWindow(winState.appWindow, x, y, outerWidth, outerHeight))
      {
         return false;
      }
   }
   else
   {
      for (S32 pass = 0; pass < 2; pass++)
      {
         if (!screen().placeWindow(winState.appWindow, 0, 0, S32(width), S32(height)))
         {
            return false;
         }
      }
   }

   bool newDC = false;
   if (winState.appDC == nullptr)
   {
      Con::print("Acquiring a new device context...");
      winState.appDC = screen().getDC(winState.appWindow);
      if (winState.appDC == nullptr)
      {
         return false;
      }
      newDC = true;
   }

   // Windows lets a window's pixel format be set only once, so this is done for a new window
   // alone. It comes before createContext because wglCreateContext needs a format on the DC.
   if (newWindow)
   {
      PIXELFORMATDESCRIPTOR descriptor;
      const S32 format = findFormat(winState.appDC, bpp, 24, descriptor);
      if (format == 0 || !wglSetPixelFormat(winState.appDC, format, &descriptor))
      {
         return false;
      }
      printPixelFormat(descriptor);
   }

   if (winState.hGLRC == nullptr && !createContext())
   {
      return false;
   }

   // Rows of texture data are read without padding: five RGB pixels of one byte per channel take
   // 15 bytes, where the default alignment of 4 would step 16.
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

   if (newDC && gGLCapabilities.hasSwapControl)
   {
      setVerticalSync(!Con::getBoolVariable("$pref::Video::disableVerticalSync", false));
   }

   Video::setResolutionState(Resolution(width, height, bpp));
   S32 clientWidth = 0;
   S32 clientHeight = 0;
   screen().getClientSize(winState.appWindow, clientWidth, clientHeight);
   Platform::setWindowSize(U32(clientWidth), U32(clientHeight));

   char mode[40];
   strFormat(mode, sizeof(mode), "%d %d %d", S32(width), S32(height), S32(bpp));
   Con::setVariable(fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes", mode);

   screen().showWindow(winState.appWindow, HostScreen::ShowNormal);
   if (repaint)
   {
      Con::evaluate("resetCanvas();");
   }
   return true;
}

bool OpenGLDevice::testDisplayMode(const Resolution& mode)
{
   Con::print("Changing the display settings to %dx%dx%d...", S32(mode.w), S32(mode.h), S32(mode.bpp));
   const HostScreen::Mode wanted{mode.w, mode.h, mode.bpp, 0};
   return retryWhileFailed([&wanted] { return screen().testMode(wanted); }, nullptr) ==
          HostScreen::Successful;
}

void OpenGLDevice::shutdown()
{
   if (winState.hGLRC != nullptr)
   {
      if (mRestoreGamma)
      {
         screen().setGammaRamp(winState.appDC, mOriginalRamp);
      }
      // The context is made not current before deletion. When the preference forbids deletion the
      // handle is merely forgotten, so a later mode change creates a new context.
      wglMakeCurrent(nullptr, nullptr);
      if (Con::getBoolVariable("$pref::Video::deleteContext", true))
      {
         wglDeleteContext(winState.hGLRC);
      }
      winState.hGLRC = nullptr;
   }
   if (winState.appDC != nullptr)
   {
      screen().releaseDC(winState.appWindow, winState.appDC);
      winState.appDC = nullptr;
   }
   if (Video::isFullScreen())
   {
      restoreDesktopMode();
   }
}

void OpenGLDevice::restoreDesktopMode()
{
   screen().restoreDesktopMode();
}

void OpenGLDevice::swapBuffers()
{
   wglSwapBuffers(winState.appDC);
}

void OpenGLDevice::alertDisplayChangeFailed(HostScreen::ChangeResult result)
{
   alertDisplayChange(result == HostScreen::Restart   ? "You must restart your machine to get the specified mode."
                      : result == HostScreen::BadMode ? "The specified mode is not supported by this device."
                                                      : "Hardware failed to switch to the specified mode.");
}

// Both strings must equal the ones stored in the preferences; activate then skips the profile.
bool OpenGLDevice::isProfiledCard(const char* vendor, const char* renderer)
{
   return strCompare(vendor, Con::getVariable("$pref::Video::profiledVendor")) == 0 &&
          strCompare(renderer, Con::getVariable("$pref::Video::profiledRenderer")) == 0;
}

void OpenGLDevice::printDriverInfo()
{
   const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
   const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
   const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
   Con::print("OpenGL driver information:");
   if (vendor != nullptr)
   {
      Con::print("  Vendor: %s", vendor);
   }
   if (renderer != nullptr)
   {
      Con::print("  Renderer: %s", renderer);
   }
   if (version != nullptr)
   {
      Con::print("  Version: %s", version);
   }
}

// Textures are released first, while the context that holds them still exists. A failure returns
// before hGLRC is cleared, and with no context at all the call succeeds and leaves
// texturesReleased untouched.
bool OpenGLDevice::releaseContext(bool& texturesReleased)
{
   if (winState.hGLRC == nullptr)
   {
      return true;
   }
   Con::print("Killing the texture manager...");
   if (Game != nullptr)
   {
      Game->releaseTextures();
   }
   texturesReleased = true;
   Con::print("Making the rendering context not current...");
   if (!wglMakeCurrent(nullptr, nullptr))
   {
      return false;
   }
   Con::print("Deleting the rendering context...");
   if (!wglDeleteContext(winState.hGLRC))
   {
      return false;
   }
   winState.hGLRC = nullptr;
   return true;
}

void OpenGLDevice::releaseDeviceContext()
{
   if (winState.appDC != nullptr)
   {
      Con::print("Releasing the device context...");
      screen().releaseDC(winState.appWindow, winState.appDC);
      winState.appDC = nullptr;
   }
}

bool OpenGLDevice::createContext()
{
   Con::print("Creating a new rendering context...");
   winState.hGLRC = wglCreateContext(winState.appDC);
   if (winState.hGLRC == nullptr)
   {
      return false;
   }
   Con::print("Making the new rendering context current...");
   return wglMakeCurrent(winState.appDC, winState.hGLRC) != 0;
}

void OpenGLDevice::printPixelFormat(const PIXELFORMATDESCRIPTOR& descriptor)
{
   Con::print("Pixel format set:");
   Con::print("  %d color bits, %d depth bits, %d stencil bits", descriptor.cColorBits, descriptor.cDepthBits,
              descriptor.cStencilBits);
}

void OpenGLDevice::resurrectTextures()
{
   Con::print("Resurrecting the texture manager...");
   if (Game != nullptr)
   {
      Game->reloadTextures();
   }
}

void OpenGLDevice::takeResolution(const Resolution& mode, const char* preference)
{
   Video::setResolutionState(mode);
   Platform::setWindowSize(mode.w, mode.h);
   char text[40];
   strFormat(text, sizeof(text), "%d %d %d", S32(mode.w), S32(mode.h), S32(mode.bpp));
   Con::setVariable(preference, text);
}

const char* OpenGLDevice::getDriverInfo()
{
   return describeDriver();
}

const char* OpenGLDevice::describeDriver()
{
   const char* vendor = glText(GL_VENDOR);
   const char* renderer = glText(GL_RENDERER);
   const char* version = glText(GL_VERSION);
   const char* extensions = glText(GL_EXTENSIONS);
   // The 4 covers three tabs and the terminator. The size is computed because the extension string
   // has no fixed limit.
   const dsize_t size = strLength(vendor) + strLength(renderer) + strLength(version) + strLength(extensions) + 4;
   char* text = Con::allocReturnBuffer(U32(size));
   strFormat(text, size, "%s\t%s\t%s\t%s", vendor, renderer, version, extensions);
   return text;
}

bool OpenGLDevice::getGammaCorrection(F32& gamma)
{
   return readGammaCorrection(gamma);
}

// Estimates gamma as the inverse of buildGammaRamp: each usable entry gives log(value / 65535) /
// log(i / 256), and the mean is the answer. A value of 16383 at entry 128 gives log 0.25 / log
// 0.5, about 2. Only the first 256 entries are read, and gamma is written only on success.
bool OpenGLDevice::readGammaCorrection(F32& gamma)
{
   U16 ramp[HostScreen::RampEntries];
   if (!screen().getGammaRamp(winState.appDC, ramp))
   {
      return false;
   }
   F32 sum = 0.0f;
   U32 terms = 0;
   for (U32 i = 1; i < 256; i++)
   {
      const U16 value = ramp[i];
      // Zero has no logarithm, and 65535 gives log 1 = 0, which would pull the mean down whatever
      // the gamma is. The loop starts at 1 because i = 0 has no logarithm either.
      if (value == 0 || value == 65535)
      {
         continue;
      }
      sum += mLogF(F32(value) / 65535.0f) / mLogF(F32(i) / 256.0f);
      terms++;
   }
   // A ramp with no entry between the extremes tells nothing about its gamma.
   if (terms == 0)
   {
      return false;
   }
   gamma = sum / F32(terms);
   return true;
}

bool OpenGLDevice::setGammaCorrection(F32 gamma)
{
   U16 ramp[HostScreen::RampEntries];
   buildGammaRamp(gamma, ramp);
   return screen().setGammaRamp(winState.appDC, ramp);
}

// Raises i / 256 to gamma and writes the same curve to all three channels, 256 entries apart, so
// ramp must hold 768 entries. Entry 128 becomes 32767 for gamma 1 and 16383 for gamma 2, as the
// fraction is cut off. A gamma of zero or above keeps the result within U16.
void OpenGLDevice::buildGammaRamp(F32 gamma, U16* ramp)
{
   for (U32 i = 0; i < 256; i++)
   {
      const U16 value = U16(65535.0f * mPowF(F32(i) / 256.0f, gamma));
      ramp[i] = value;
      ramp[i + 256] = value;
      ramp[i + 512] = value;
   }
}

// The capability is checked first, so without it the swap function is not called and false is
// returned. An interval of 1 waits for one vertical retrace per swap, 0 for none.
bool OpenGLDevice::setVerticalSync(bool on)
{
   if (!gGLCapabilities.hasSwapControl)
   {
      return false;
   }
   return wglSwapIntervalEXT(on ? 1 : 0) != 0;
}
