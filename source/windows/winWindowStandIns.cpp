/*
 * Provides a small set of window services for the display devices: the desktop's size, the main
 * window, a pixel format and the start of the video system. initWindow reads the desktop into
 * winState, installs three devices and offers them the preferred mode until one accepts.
 * Minimizing, restoring and the suspend and resume hooks do no more than leave a note in the
 * service trace.
 */
#include "windows/winWindowStandIns.h"

#include "console/console.h"
#include "host/hostScreen.h"
#include "platform/platform.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"
#include "windows/glFunctions.h"
#include "windows/displayDeviceStandIns.h"
#include "windows/openGLDevice.h"
#include "windows/winPlatformState.h"

// Besides returning the mode, this stores it in winState for code that reads the desktop's size
// from there.
Resolution Platform::getDesktopResolution()
{
   const HostScreen::Mode desktop = HostScreen::get().getDesktopMode();
   winState.desktopWidth = desktop.width;
   winState.desktopHeight = desktop.height;
   winState.desktopBitsPixel = desktop.bitsPerPixel;
   return Resolution(desktop.width, desktop.height, desktop.bitsPerPixel);
}

// Hands the handle straight to the caller and records nothing in winState.
HWND Platform::createMainWindow(bool fullScreen, U32 width, U32 height)
{
   return HostScreen::get().createWindow(
      fullScreen ? HostScreen::MainFullScreen : HostScreen::MainWindowed, width, height);
}

void Platform::initPixelFormatDescriptor(PIXELFORMATDESCRIPTOR& descriptor, U32 colorBits, U32 depthBits)
{
   // Cleared first, so the fields not set below, such as alpha and accumulation bits, are 0.
   descriptor = PIXELFORMATDESCRIPTOR{};
   descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
   descriptor.nVersion = 1;
   descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
   descriptor.iPixelType = PFD_TYPE_RGBA;
   descriptor.cColorBits = U8(colorBits);
   descriptor.cDepthBits = U8(depthBits);
   descriptor.cStencilBits = 8;
   descriptor.iLayerType = PFD_MAIN_PLANE;
}

// Takes the first format that qualifies and does not compare colour, depth or stencil bits, so the
// result may differ from the request. The descriptor then holds the bits actually found. When 0 is
// returned it is unchanged.
S32 Platform::chooseBestPixelFormat(HDC dc, PIXELFORMATDESCRIPTOR& descriptor)
{
   PIXELFORMATDESCRIPTOR candidate;
   // With no description to fill, the call returns the number of formats; the loop looks at no
   // more than 256 of them.
   const S32 count = wglDescribePixelFormat(dc, 1, sizeof(candidate), nullptr);
   for (S32 format = 1; format <= count && format <= 256; format++)
   {
      wglDescribePixelFormat(dc, format, sizeof(candidate), &candidate);
      if ((candidate.dwFlags & PFD_GENERIC_FORMAT) == 0 && candidate.iPixelType == PFD_TYPE_RGBA &&
          (candidate.dwFlags & descriptor.dwFlags) == descriptor.dwFlags)
      {
         descriptor = candidate;
         return format;
      }
   }
   return 0;
}

void Platform::minimizeWindow()
{
   ServiceTrace::note("Platform::minimizeWindow");
}

void Platform::restoreWindow()
{
   ServiceTrace::note("Platform::restoreWindow");
}

void Platform::initWindow(U32 width, U32 height, const char* title)
{
   (void)title;
   // Done before the devices are created, so that winState already holds the desktop's size when
   // they run.
   Platform::getDesktopResolution();
   Con::print("Video Init:");
   Video::init();
   Con::print(Video::installDevice(OpenGLDevice::create())
                 ? "   Accelerated OpenGL display device detected."
                 : "   Accelerated OpenGL display device not detected.");
   Con::print(Video::installDevice(D3DDevice::create()) ? "   Accelerated D3D device detected."
                                                          : "   Accelerated D3D device not detected.");
   Con::print(Video::installDevice(Voodoo2Device::create())
                 ? "   Voodoo 2 display device detected."
                 : "   Voodoo 2 display device not detected.");
   Con::print("%s", "");
   Platform::setWindowSize(width, height);

   Video::clearCurrentResolution();
   const bool fullScreen = Con::getBoolVariable("$pref::Video::fullScreen", false);
   char mode[256];
   // strTokenize cuts the text in place, so it gets a copy and the console variable stays whole.
   strCopyN(mode, Con::getVariable(fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes"),
            sizeof(mode) - 1);
   mode[sizeof(mode) - 1] = '\0';
   // Both a space and an x separate the numbers, so "800 600 32" and "800x600x32" read the same. A
   // later part is looked for only if the one before it was found, and a missing one takes its
   // default: "800x600" gives 16 bits.
   const char* widthText = strTokenize(mode, " x");
   const char* heightText = widthText != nullptr ? strTokenize(nullptr, " x") : nullptr;
   const char* bppText = heightText != nullptr ? strTokenize(nullptr, "") : nullptr;
   const U32 modeWidth = widthText != nullptr ? U32(strToInt(widthText)) : 1024;
   const U32 modeHeight = heightText != nullptr ? U32(strToInt(heightText)) : 768;
   const U32 modeBpp = bppText != nullptr ? U32(strToInt(bppText)) : 16;

   // The preferred device is tried first, then the fixed names in order. The loop ends at the
   // first that accepts the mode; if none does, the function returns without a sign of it.
   const char* devices[] = {Con::getVariable("$pref::Video::displayDevice"), "OpenGL", "D3D", "Voodoo2"};
   for (const char* device : devices)
   {
      if (Video::setDevice(device, modeWidth, modeHeight, modeBpp, fullScreen))
      {
         break;
      }
   }
}

// A global function outside the Platform namespace, like resumeGameWindow below.
void suspendGameWindow()
{
   ServiceTrace::note("suspendGameWindow");
}

void resumeGameWindow()
{
   ServiceTrace::note("resumeGameWindow");
}
