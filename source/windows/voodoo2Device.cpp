/*
 * Drives a Voodoo2 board, in full screen only, through its own GL library. Detection asks Glide 2
 * for the boards and Glide 3 for the hardware's name, and leaves its findings in static flags from
 * which the constructor builds the resolution list. Activation replaces the window and the GL
 * library, sets the pixel format and then relies on setScreenMode() to change the display and
 * create the context. Window, device context and rendering context live in winState, shared with
 * OpenGLDevice, whose static helpers do much of the releasing and creating.
 */
#include "windows/voodoo2Device.h"

#include "console/console.h"
#include "core/littleEndian.h"
#include "host/hostLibrary.h"
#include "host/hostScreen.h"
#include "host/hostWindow.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "windows/glFunctions.h"
#include "windows/glLoader.h"
#include "windows/openGLDevice.h"
#include "windows/winPlatformState.h"

// Static because create() fills it before a device exists; initDevice() reads it from the
// constructor.
U8 Voodoo2Device::smProbeFlags = 0;

namespace
{
   // Glide's entry points, by the names its libraries export them under.
   typedef S32 (*QueryFunction)(U8* hardwareConfiguration);
   typedef void (*VoidFunction)();
   typedef const char* (*GetStringFunction)(U32 name);

   // Glide's hardware record: the board count, then per board its type and its configuration.
   // Room for the whole record of four boards; only the first board is read.
   constexpr U32 HardwareRecordSize = 1024;
   constexpr U32 BoardCountOffset = 0;
   // The count takes bytes 0 to 3 and the first board's type 4 to 7, so its configuration starts
   // here with the memory size; the SLI flag lies 12 bytes further on.
   constexpr U32 MemoryOffset = 8;
   constexpr U32 SLIOffset = 20;
   constexpr U32 HardwareNameCode = 0xA1;

   HostScreen& screen()
   {
      return HostScreen::get();
   }

   template <typename Function>
   Function findEntry(void* library, const char* name)
   {
      return reinterpret_cast<Function>(HostLibrary::find(library, name));
   }

   // Glide 2 counts the boards and reads the first one's memory and SLI flag. False when it
   // finds no board.
   bool probeBoards(void* glide2, U8& flags)
   {
      QueryFunction queryBoards = findEntry<QueryFunction>(glide2, "_grSstQueryBoards@4");
      if (queryBoards == nullptr)
      {
         return false;
      }
      U8 record[HardwareRecordSize] = {};
      queryBoards(record);
      if (readLittleEndianU32(record + BoardCountOffset) == 0)
      {
         return false;
      }
      VoidFunction init = findEntry<VoidFunction>(glide2, "_grGlideInit@0");
      QueryFunction queryHardware = findEntry<QueryFunction>(glide2, "_grSstQueryHardware@4");
      VoidFunction shutdown = findEntry<VoidFunction>(glide2, "_grGlideShutdown@0");
      // Boards were counted, so detection goes on; the flags stay 0 and the device offers just
      // 640x480.
      if (init == nullptr || queryHardware == nullptr || shutdown == nullptr)
      {
         return true;
      }
      init();
      queryHardware(record);
      const bool fourMegabytes = S32(readLittleEndianU32(record + MemoryOffset)) >= 4;
      // A single board with 4 gives FourMegabytes, and with 2 gives nothing. An SLI pair with 2
      // gives FourMegabytes alone, which adds 800x600, and with 4 gives both flags and so all four
      // modes.
      if (readLittleEndianU32(record + SLIOffset) == 0)
      {
         flags = fourMegabytes ? Voodoo2Device::FourMegabytes : 0;
      }
      else
      {
         flags = fourMegabytes ? Voodoo2Device::FourMegabytes | Voodoo2Device::SLI : Voodoo2Device::FourMegabytes;
      }
      shutdown();
      return true;
   }

   // Glide 3 names the hardware; only a Voodoo2 will do.
   bool isVoodoo2(void* glide3)
   {
      VoidFunction init = findEntry<VoidFunction>(glide3, "_grGlideInit@0");
      GetStringFunction getString = findEntry<GetStringFunction>(glide3, "_grGetString@4");
      VoidFunction shutdown = findEntry<VoidFunction>(glide3, "_grGlideShutdown@0");
      // Without these entry points the hardware cannot be named, and unlike in probeBoards() that
      // counts as not found.
      if (init == nullptr || getString == nullptr || shutdown == nullptr)
      {
         return false;
      }
      init();
      const char* name = getString(HardwareNameCode);
      // The name is the library's own string, so it is compared before the shutdown and before
      // create() frees the library.
      const bool found = name != nullptr && strCompare(name, "Voodoo2") == 0;
      shutdown();
      return found;
   }

   // A value of 0 becomes 1, while a 3 set by the user stays.
   void raiseToAtLeastOne(const char* preference)
   {
      if (Con::getIntVariable(preference) < 1)
      {
         Con::setIntVariable(preference, 1);
      }
   }

   // Subtracts the smaller from the larger, since 480 - 600 in unsigned arithmetic would wrap to a
   // huge number instead of giving 120.
   U32 distance(U32 a, U32 b)
   {
      return a > b ? a - b : b - a;
   }
}

Voodoo2Device::Voodoo2Device()
{
   initDevice();
}

void Voodoo2Device::initDevice()
{
   mDeviceName = "Voodoo2";
   mFullScreenOnly = true;
   // Cleared first, so that a repeated call does not list modes twice. 640x480 is added whatever
   // the flags say, so the list is never empty, which the search in setScreenMode() needs.
   mResolutionList.clear();
   mResolutionList.push_back(Resolution(640, 480, 16));
   if ((smProbeFlags & FourMegabytes) != 0)
   {
      mResolutionList.push_back(Resolution(800, 600, 16));
   }
   if ((smProbeFlags & SLI) != 0)
   {
      Con::print("SLI detected.");
      mResolutionList.push_back(Resolution(960, 720, 16));
      mResolutionList.push_back(Resolution(1024, 768, 16));
   }
}

// Flags are reset so that an earlier probe cannot leak into this one. Each library is freed once
// its probe is over, whatever the outcome, and a device is made only when both probes succeed.
DisplayDevice* Voodoo2Device::create()
{
   smProbeFlags = 0;
   void* glide2 = HostLibrary::load("glide2x");
   if (glide2 == nullptr)
   {
      return nullptr;
   }
   const bool boards = probeBoards(glide2, smProbeFlags);
   HostLibrary::free(glide2);
   if (!boards)
   {
      return nullptr;
   }
   void* glide3 = HostLibrary::load("glide3x");
   if (glide3 == nullptr)
   {
      return nullptr;
   }
   const bool voodoo2 = isVoodoo2(glide3);
   HostLibrary::free(glide3);
   return voodoo2 ? new Voodoo2Device() : nullptr;
}

// Colour depth and the full-screen flag are ignored: the device runs at 16 bits and full screen.
bool Voodoo2Device::activate(U32 width, U32 height, U32, bool)
{
   bool reloadTextures = false;
   // The order matters: the rendering context goes before the device context, that one before its
   // window, and the GL library is unloaded only after its context is deleted.
   if (!OpenGLDevice::releaseContext(reloadTextures))
   {
      return false;
   }
   if (winState.appWindow != nullptr)
   {
      OpenGLDevice::releaseDeviceContext();
      Con::print("Destroying the window...");
      screen().destroyWindow(winState.appWindow);
      winState.appWindow = nullptr;
   }
   if (winState.hinstOpenGL != nullptr)
   {
      GLLoader::unload();
   }
   GLLoader::load("3dfxvgl", "glu32");

   Video::setFullScreenState(true);
   Con::setVariable("$pref::Video::fullScreen", "true");

   Con::print("Creating a new full-screen window...");
   if (!Platform::createMainWindow(true, S32(width), S32(height)))
   {
      return false;
   }
   winState.appWindow = screen().getMainWindow();
   // A short-lived device context is enough here. Windows ties the pixel format to the window and
   // lets it be set just once, so the new window keeps it for the context that setScreenMode()
   // acquires later.
   HDC dc = screen().getDC(winState.appWindow);
   if (dc == nullptr)
   {
      return false;
   }
   PixelFormatDescriptor request;
   Platform::initPixelFormatDescriptor(&request, 16, 16);
   const S32 format = Platform::chooseBestPixelFormat(dc, &request);
   PIXELFORMATDESCRIPTOR descriptor{};
   wglDescribePixelFormat(dc, format, sizeof(descriptor), &descriptor);
   const bool set = wglSetPixelFormat(dc, format, &descriptor) != 0;
   screen().releaseDC(winState.appWindow, dc);
   if (!set)
   {
      return false;
   }
   OpenGLDevice::printPixelFormat(descriptor);

   Resolution current = Video::getResolution();
   current.bpp = 16;
   Video::setResolutionState(current);
   // Forced, because the video state may already equal the requested mode while there is no
   // context yet. The repaint is held back, as textures and extensions are still to be set up
   // below.
   if (!setScreenMode(width, height, 16, true, true, false))
   {
      return false;
   }

   // From here on a context is current, which glGetString needs to name the driver.
   OpenGLDevice::printDriverInfo();
   raiseToAtLeastOne("$pref::OpenGL::mipReduction");
   raiseToAtLeastOne("$pref::OpenGL::interiorMipReduction");
   raiseToAtLeastOne("$pref::OpenGL::skyMipReduction");

   const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
   const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
   // An unprofiled card gets this fixed set of preferences; a profiled one keeps its own. A null
   // string is passed on as an empty one.
   if (!OpenGLDevice::isProfiledCard(vendor != nullptr ? vendor : "", renderer != nullptr ? renderer : ""))
   {
      Con::setBoolVariable("$pref::OpenGL::disableEXTCompiledVertexArray", false);
      Con::setBoolVariable("$pref::OpenGL::disableSubImage", false);
      Con::setBoolVariable("$pref::OpenGL::noEnvColor", true);
      Con::setBoolVariable("$pref::OpenGL::disableARBTextureCompression", false);
      Con::setBoolVariable("$pref::Interior::lockArrays", true);
      Con::setBoolVariable("$pref::TS::skipFirstFog", false);
      Con::setBoolVariable("$pref::OpenGL::noDrawArraysAlpha", true);
   }

   // The flag comes from the release at the top. By the time setScreenMode() ran there was no
   // context left to release, so it did not bring the textures back itself.
   if (reloadTextures)
   {
      OpenGLDevice::resurrectTextures();
   }

   screen().showWindow(winState.appWindow, HostScreen::ShowNormal);
   Host::raiseWindow();

   GLLoader::initExtensions();
   // Agrees with setVerticalSync(), which refuses every request.
   Con::setBoolVariable("$SwapIntervalSupported", false);
   Con::setVariable("$pref::Video::displayDevice", mDeviceName);
   Con::setBoolVariable("$pref::OpenGL::allowTexGen", true);
   return true;
}

bool Voodoo2Device::setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen, bool forceIt, bool repaint)
{
   if (!fullScreen)
   {
      Con::warn("Sorry, the Voodoo 2 display device only supports full-screen!");
   }
   // Colour depth is part of the match, so 800x600x32 is not in the list; the search then finds
   // 800x600 at distance 0 and the depth becomes 16.
   const Resolution wanted(width, height, bpp);
   if (!mResolutionList.contains(wanted))
   {
      // The nearest mode has the smallest sum of width and height differences. For 900x660 with
      // all four modes listed, 800x600 is 160 away and 960x720 is 120, so 960x720 wins. On a tie
      // the earlier, smaller mode stays.
      U32 best = 0;
      U32 bestDistance = U32(-1);
      for (U32 i = 0; i < mResolutionList.size(); i++)
      {
         const U32 d = distance(height, mResolutionList[i].h) + distance(width, mResolutionList[i].w);
         if (d < bestDistance)
         {
            best = i;
            bestDistance = d;
         }
      }
      width = mResolutionList[best].w;
      height = mResolutionList[best].h;
      bpp = mResolutionList[best].bpp;
   }
   if (!forceIt && Resolution(width, height, bpp) == Video::getResolution())
   {
      return true;
   }

   Con::print("Setting screen mode to %dx%dx16 (fs)...", S32(width), S32(height));
   bool texturesReleased = false;
   if (!OpenGLDevice::releaseContext(texturesReleased))
   {
      return false;
   }
   OpenGLDevice::releaseDeviceContext();

   Con::print("Changing the display settings to %dx%dx16...", S32(width), S32(height));
   // Each way out below has to destroy this window, the failing ones included.
   HWND curtain = screen().createWindow(HostScreen::CurtainWindow, "", width, height);
   const HostScreen::ChangeResult result = screen().changeMode(HostScreen::Mode{width, height, 0, 0});
   if (result != HostScreen::Successful)
   {
      // The desktop mode is back and the curtain gone before the alert appears, so the message is
      // not shown behind it.
      screen().restoreDesktopMode();
      screen().destroyWindow(curtain);
      OpenGLDevice::alertDisplayChangeFailed(result);
      return false;
   }

   screen().showWindow(winState.appWindow, fullScreen ? HostScreen::ShowMaximized : HostScreen::ShowNormal);
   // The full-screen window sits at the desktop's origin already.
   if (!screen().placeWindow(winState.appWindow, 0, 0, S32(width), S32(height)))
   {
      Con::print("Voodoo2Device::setScreenMode - SetWindowPos sizing to %dx%d failed.", S32(width), S32(height));
      screen().destroyWindow(curtain);
      return false;
   }

   Con::print("Acquiring a new device context...");
   // createContext() works on this device context, so it must be stored first.
   winState.appDC = screen().getDC(winState.appWindow);
   if (winState.appDC == nullptr)
   {
      screen().destroyWindow(curtain);
      return false;
   }
   if (!OpenGLDevice::createContext())
   {
      screen().destroyWindow(curtain);
      return false;
   }
   // Textures belong to a context, so they can return only once the new one is current.
   if (texturesReleased)
   {
      OpenGLDevice::resurrectTextures();
   }

   // Recorded only after every step has succeeded; a failure above leaves the stored preference as
   // it was.
   OpenGLDevice::takeResolution(Resolution(width, height, bpp), "$pref::Video::resolution");

   screen().destroyWindow(curtain);
   if (repaint)
   {
      Con::evaluate("resetCanvas();");
   }
   return true;
}

// The context is made non-current before it is deleted, and the device context is released after
// it. Both handles are cleared, so a second call skips them and merely restores the desktop mode
// again. The window itself is left in place.
void Voodoo2Device::shutdown()
{
   if (winState.hGLRC != nullptr)
   {
      wglMakeCurrent(nullptr, nullptr);
      wglDeleteContext(winState.hGLRC);
      winState.hGLRC = nullptr;
   }
   if (winState.appDC != nullptr)
   {
      screen().releaseDC(winState.appWindow, winState.appDC);
      winState.appDC = nullptr;
   }
   screen().restoreDesktopMode();
}

void Voodoo2Device::swapBuffers()
{
   wglSwapBuffers(winState.appDC);
}

const char* Voodoo2Device::getDriverInfo()
{
   return OpenGLDevice::describeDriver();
}

bool Voodoo2Device::getGammaCorrection(F32& gamma)
{
   // A fixed answer: the ramp is not read back, so a value given to setGammaCorrection() does not
   // show here.
   gamma = 0.8f;
   return true;
}

bool Voodoo2Device::setGammaCorrection(F32 gamma)
{
   U16 ramp[HostScreen::RampEntries];
   OpenGLDevice::buildGammaRamp(gamma, ramp);
   // Goes through the 3dfx extension call with the current device context, so it depends on a
   // screen mode having been set; a result of 0 is reported as failure.
   return wglSetDeviceGammaRamp3DFX(winState.appDC, ramp) != 0;
}

bool Voodoo2Device::setVerticalSync(bool)
{
   return false;
}
