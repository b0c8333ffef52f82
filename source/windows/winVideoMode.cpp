/*
 * Brings up the display devices, sets a video mode from the preferences and looks after the main
 * window's title, size and place. initWindow installs the devices, then
 * setVideoModeFromPreferences offers the mode to one device after another until one takes it. The
 * title and size live in file statics, so they can be set before a window exists.
 * getDesktopResolution has to fill winState before centerWindow runs: with a desktop of 0 by 0 the
 * window would be set to that size. The pixel format functions choose among the formats a device
 * context offers.
 */
#include "console/console.h"
#include "core/unicode.h"
#include "host/hostMessageQueue.h"
#include "host/hostProcess.h"
#include "host/hostScreen.h"
#include "host/hostWindow.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/video.h"
#include "windows/d3dDevice.h"
#include "windows/glFunctions.h"
#include "windows/openGLDevice.h"
#include "windows/voodoo2Device.h"
#include "windows/winPlatformState.h"

namespace
{
   constexpr U32 TitleUnits = 256;
   UTF16 sWindowTitle[TitleUnits] = u"Umbrel Window";
   Point2I sWindowSize;

   // Keeps the system from taking the game for hung while devices are probed.
   void pollMessages()
   {
      Host::hasMessage();
   }

   // The result only picks the line to print, so a device that is not detected does not stop the
   // next one from being tried.
   void installDevice(DisplayDevice* device, const char* detected, const char* notDetected)
   {
      Con::print("%s", Video::installDevice(device) ? detected : notDetected);
      pollMessages();
   }

   // Width, height and bits per pixel from "w h bpp" or "wxhxbpp"; 1024, 768 and 16 where
   // missing. The bits are the rest of the text after the second number.
   void parseResolution(const char* text, U32& width, U32& height, U32& bpp)
   {
      // The tokens are cut by writing zeros into the text, so this works on a copy, which holds at
      // most 255 characters.
      char copy[256];
      strCopyN(copy, text, sizeof(copy) - 1);
      copy[sizeof(copy) - 1] = '\0';
      width = 1024;
      height = 768;
      bpp = 16;
      char* cursor = copy;
      // Skips separators, then ends the token by overwriting the separator after it and steps past
      // that. With "1280x720 32" the first call returns "1280" and leaves the cursor at "720 32".
      // Returns null when nothing but separators is left.
      auto nextToken = [&cursor]() -> char*
      {
         while (*cursor == ' ' || *cursor == 'x')
         {
            cursor++;
         }
         if (*cursor == '\0')
         {
            return nullptr;
         }
         char* token = cursor;
         while (*cursor != '\0' && *cursor != ' ' && *cursor != 'x')
         {
            cursor++;
         }
         if (*cursor != '\0')
         {
            *cursor++ = '\0';
         }
         return token;
      };
      // Each number is read only if the one before it was there, so "1280" gives 1280, 768 and 16.
      if (char* token = nextToken())
      {
         width = U32(strToInt(token));
         if ((token = nextToken()) != nullptr)
         {
            height = U32(strToInt(token));
            // Trailing separators are skipped first, so "800 600 " keeps 16 bits instead of
            // converting an empty text.
            while (*cursor == ' ' || *cursor == 'x')
            {
               cursor++;
            }
            if (*cursor != '\0')
            {
               bpp = U32(strToInt(cursor));
            }
         }
      }
   }

   // Whether the candidate beats the best on one count of bits: the best misses the request
   // and the candidate meets it, or the best has fewer.
   bool betterOn(U8 best, U8 candidate, U8 requested)
   {
      // For a request of 24, a best of 16 loses to a candidate of 32, which has more. That 32 then
      // loses to a 24, which meets the request, and after that no candidate wins on this count.
      return best != requested && (candidate == requested || best < candidate);
   }

   // Whether one count of bits leaves the choice to the next one.
   bool undecidedOn(U8 best, U8 candidate, U8 requested)
   {
      return best == requested || (candidate != requested && best >= candidate);
   }
}

// The devices are installed before a mode is set, since setVideoModeFromPreferences needs one to
// accept it. The title is stored first too, because createMainWindow takes it from sWindowTitle.
void Platform::initWindow(const Point2I& initialSize, const char* title)
{
   Con::print("Video Init:");
   Video::init();
   installDevice(OpenGLDevice::create(), "   Accelerated OpenGL display device detected.",
                 "   Accelerated OpenGL display device not detected.");
   installDevice(D3DDevice::create(), "   Accelerated D3D device detected.", "   Accelerated D3D device not detected.");
   installDevice(Voodoo2Device::create(), "   Voodoo 2 display device detected.",
                 "   Voodoo 2 display device not detected.");
   Con::print("%s", "");

   winState.windowExists = true;
   convertUTF8toUTF16(title, sWindowTitle, TitleUnits);
   sWindowSize = initialSize;
   winState.processId = Host::getProcessId();
   setVideoModeFromPreferences();
}

void Platform::setVideoModeFromPreferences()
{
   Video::clearCurrentResolution();
   const bool fullScreen = Con::getBoolVariable("$pref::Video::fullScreen", false);
   U32 width;
   U32 height;
   U32 bpp;
   parseResolution(Con::getVariable(fullScreen ? "$pref::Video::resolution" : "$pref::Video::windowedRes"), width,
                   height, bpp);
   // The preferred device comes first and the fixed names are the fallback, so a preferred
   // "OpenGL" that fails is tried a second time. If no device accepts the mode, the function
   // returns without centring a window.
   const char* const devices[] = {Con::getVariable("$pref::Video::displayDevice"), "OpenGL", "D3D", "Voodoo2"};
   for (const char* device : devices)
   {
      if (Video::setDevice(device, width, height, bpp, fullScreen))
      {
         // The game's window has no menu bar of its own.
         centerWindow(false);
         return;
      }
   }
}

void Platform::registerWindowClasses()
{
   // The windowing library has no window classes: each window takes its style when it is made.
}

DesktopResolution Platform::getDesktopResolution()
{
   Host::DesktopMode mode = {0, 0, 0};
   Host::getDesktopMode(mode);
   winState.desktopBitsPixel = mode.bitsPerPixel;
   winState.desktopWidth = mode.width;
   winState.desktopHeight = mode.height;
   return {mode.width, mode.height, mode.bitsPerPixel};
}

// The stored UTF-16 title is turned back into UTF-8 for the host. windowCreated is set only on
// success; a failure returns false and leaves it as it was.
bool Platform::createMainWindow(bool fullScreen, S32 width, S32 height)
{
   // One UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair takes four for its
   // two units, so three bytes per unit are enough.
   char title[TitleUnits * 3];
   convertUTF16toUTF8(sWindowTitle, title, sizeof(title));
   if (HostScreen::get().createWindow(fullScreen ? HostScreen::MainFullScreen : HostScreen::MainWindowed, title,
                                      U32(width), U32(height)) == nullptr)
   {
      return false;
   }
   winState.windowCreated = true;
   return true;
}

// Unlike createMainWindow, this leaves winState.windowCreated alone.
bool Platform::createCurtainWindow(S32 width, S32 height)
{
   return Host::createWindow("", width, height, Host::WindowStyle::Curtain);
}

// The windowing library draws no menu bar into the frame, so the frame alone is added.
void Platform::centerWindow(bool)
{
   // An 800 by 600 client with a frame of 8 left, 30 top, 8 right and 8 bottom makes a window of
   // 816 by 638. On a 1920 by 1080 desktop it goes to x (1920 - 816) / 2 = 552 and y (1080 - 638)
   // / 2 = 221. An axis that does not fit starts at 0 and is cut to the desktop.
   const Host::WindowRect client = Host::getClientRect();
   const Host::WindowRect frame = Host::getFrameSize();
   const S32 width = client.right - client.left + frame.left + frame.right;
   const S32 height = client.bottom - client.top + frame.top + frame.bottom;
   const S32 desktopWidth = winState.desktopWidth;
   const S32 desktopHeight = winState.desktopHeight;
   const S32 x = width < desktopWidth ? (desktopWidth - width) / 2 : 0;
   const S32 y = height < desktopHeight ? (desktopHeight - height) / 2 : 0;
   Host::setWindowRect(x, y, width < desktopWidth ? width : desktopWidth, height < desktopHeight ? height : desktopHeight);
}

Point2I Platform::getWindowSize()
{
   return sWindowSize;
}

// Records the size for getWindowSize without resizing the window; windowProc calls it with the
// size from WM_SIZE.
void Platform::setWindowSize(U32 width, U32 height)
{
   sWindowSize.set(S32(width), S32(height));
}

const UTF16* Platform::getWindowTitle()
{
   return sWindowTitle;
}

void Platform::setWindowTitle(const char* title)
{
   convertUTF8toUTF16(title, sWindowTitle, TitleUnits);
   // Before initWindow the title is just stored, and initWindow then replaces it with its own.
   if (winState.windowExists)
   {
      Host::setWindowTitle(title);
   }
}

void Platform::minimizeWindow()
{
   Host::minimizeWindow();
}

void Platform::restoreWindow()
{
   Host::restoreWindow();
}

void Platform::initPixelFormatDescriptor(PixelFormatDescriptor* descriptor, U8 colorBits, U8 depthBits)
{
   *descriptor = {};
   descriptor->size = 40;
   descriptor->version = 1;
   descriptor->flags = PixelFormatDescriptor::DrawToWindow | PixelFormatDescriptor::SupportOpenGL |
                       PixelFormatDescriptor::DoubleBuffer;
   descriptor->pixelType = PixelFormatDescriptor::TypeRGBA;
   descriptor->colorBits = colorBits;
   descriptor->depthBits = depthBits;
   descriptor->stencilBits = 8;
}

// Returns the chosen format's number, counted from 1 as WGL does, or 0 if none qualifies. On
// success the request is overwritten with the chosen description; on 0 it is left as it was. When
// two formats are equal the earlier one stays.
S32 Platform::chooseBestPixelFormat(const PixelFormatDescriptor* formats, S32 count, PixelFormatDescriptor* requested)
{
   S32 best = 0;
   for (S32 index = 1; index <= count; index++)
   {
      const PixelFormatDescriptor& candidate = formats[index - 1];
      // Leaves out generic (software) formats, those that are not RGBA and those lacking a
      // requested flag. Extra flags do no harm.
      if ((candidate.flags & PixelFormatDescriptor::GenericFormat) != 0 ||
          candidate.pixelType != PixelFormatDescriptor::TypeRGBA ||
          (candidate.flags & requested->flags) != requested->flags)
      {
         continue;
      }
      // The first format that qualifies becomes the best whatever its bits, so a poor match is
      // still returned when there is no other.
      if (best == 0)
      {
         best = index;
         continue;
      }
      const PixelFormatDescriptor& current = formats[best - 1];
      bool replace = false;
      if (betterOn(current.colorBits, candidate.colorBits, requested->colorBits))
      {
         replace = true;
      }
      else if (undecidedOn(current.colorBits, candidate.colorBits, requested->colorBits))
      {
         if (betterOn(current.depthBits, candidate.depthBits, requested->depthBits))
         {
            replace = true;
         }
         else if (undecidedOn(current.depthBits, candidate.depthBits, requested->depthBits))
         {
            // More stencil bits count as a gain only if some were requested. For a request of 8, a
            // 4 replaces a 0; for a request of 0, a 0 replaces an 8 but a 16 does not.
            replace = current.stencilBits != requested->stencilBits &&
                      (candidate.stencilBits == requested->stencilBits ||
                       (current.stencilBits < candidate.stencilBits && requested->stencilBits > 0));
         }
      }
      if (replace)
      {
         best = index;
      }
   }
   if (best != 0)
   {
      *requested = formats[best - 1];
   }
   return best;
}

S32 Platform::chooseBestPixelFormat(void* deviceContext, PixelFormatDescriptor* requested)
{
   constexpr S32 MaxFormats = 256;
   HDC dc = static_cast<HDC>(deviceContext);
   PixelFormatDescriptor formats[MaxFormats];
   PIXELFORMATDESCRIPTOR described;
   // With no description to fill, the call returns the number of formats. At 0 or less the loops
   // do not run and the result is 0.
   S32 count = wglDescribePixelFormat(dc, 1, sizeof(described), nullptr);
   if (count > MaxFormats)
   {
      // The array holds 256 descriptions, so formats with higher numbers are not considered.
      count = MaxFormats;
   }
   for (S32 index = 1; index <= count; index++)
   {
      // Cleared each time, so a call that fills nothing leaves zero flags, not those of the format
      // before it.
      described = PIXELFORMATDESCRIPTOR{};
      wglDescribePixelFormat(dc, index, sizeof(described), &described);
      PixelFormatDescriptor& format = formats[index - 1];
      format = {};
      format.size = described.nSize;
      format.version = described.nVersion;
      format.flags = described.dwFlags;
      format.pixelType = described.iPixelType;
      format.colorBits = described.cColorBits;
      format.depthBits = described.cDepthBits;
      format.stencilBits = described.cStencilBits;
      format.layerType = described.iLayerType;
   }
   return chooseBestPixelFormat(formats, count, requested);
}
