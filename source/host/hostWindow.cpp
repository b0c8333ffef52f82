/*
 * Owns the single main SDL window and answers questions about the desktop around it. The handle in
 * sWindow is the shared state: createWindow sets it, destroyWindow clears it, and the window
 * operations do nothing or give zeros or false while it is null. A surface format has to be stored
 * before createWindow, which hands it to SDL as GL attributes just before the window is made.
 * Positions and sizes are read from SDL on request, and getWindowRect and setWindowRect convert
 * between the client area and the whole framed window.
 */
#include "host/hostWindow.h"

#include "host/hostDisplay.h"
#include "host/hostSDL.h"

namespace
{
   SDL_Window* sWindow = nullptr;
   Host::SurfaceFormat sSurfaceFormat;
   bool (*sDesktopModeSource)(Host::DesktopMode&) = nullptr;

   void applySurfaceFormat()
   {
      // Below 24 bits the channels get 5, 6 and 5 bits, the usual 16-bit layout; 24 and 32 both
      // give 8 per channel, and no alpha bits are requested.
      const S32 channelBits = sSurfaceFormat.colorBits >= 24 ? 8 : 5;
      HostSDL::get().glSetAttribute(SDL_GL_RED_SIZE, channelBits);
      HostSDL::get().glSetAttribute(SDL_GL_GREEN_SIZE, channelBits == 8 ? 8 : 6);
      HostSDL::get().glSetAttribute(SDL_GL_BLUE_SIZE, channelBits);
      HostSDL::get().glSetAttribute(SDL_GL_DEPTH_SIZE, sSurfaceFormat.depthBits);
      HostSDL::get().glSetAttribute(SDL_GL_STENCIL_SIZE, sSurfaceFormat.stencilBits);
      HostSDL::get().glSetAttribute(SDL_GL_DOUBLEBUFFER, sSurfaceFormat.doubleBuffer ? 1 : 0);
   }

   void fillGrey()
   {
      SDL_Surface* surface = HostSDL::get().getWindowSurface(sWindow);
      if (surface != nullptr)
      {
         HostSDL::get().fillRect(surface, nullptr, HostSDL::get().mapRGB(surface->format, 0x80, 0x80, 0x80));
         HostSDL::get().updateWindowSurface(sWindow);
      }
   }
}

bool Host::getDesktopMode(DesktopMode& mode)
{
   // Tested before video is acquired, so a source answers without a display. createWindow takes
   // its desktop size through here and follows the source too.
   if (sDesktopModeSource != nullptr)
   {
      return sDesktopModeSource(mode);
   }
   SDL_DisplayMode display;
   if (!acquireVideo() || HostSDL::get().getDesktopDisplayMode(0, &display) != 0)
   {
      return false;
   }
   mode.width = display.w;
   mode.height = display.h;
   // A depth of 24 is stored in 32-bit pixels.
   const S32 bits = S32(SDL_BITSPERPIXEL(display.format));
   mode.bitsPerPixel = bits == 24 ? 32 : bits;
   return true;
}

void Host::setDesktopModeSource(bool (*source)(DesktopMode& mode))
{
   sDesktopModeSource = source;
}

void Host::setSurfaceFormat(const SurfaceFormat& format)
{
   sSurfaceFormat = format;
}

bool Host::createWindow(const char* title, S32 width, S32 height, WindowStyle style)
{
   // Runs before anything can fail, so a failed call leaves no window at all, not the previous
   // one.
   destroyWindow();
   if (!acquireVideo())
   {
      return false;
   }
   U32 flags = SDL_WINDOW_SHOWN;
   S32 x = 0;
   S32 y = 0;
   if (style == WindowStyle::Curtain || style == WindowStyle::FullScreen)
   {
      DesktopMode desktop;
      // When the desktop cannot be read, the caller's width and height stay in use.
      if (getDesktopMode(desktop))
      {
         width = desktop.width;
         height = desktop.height;
      }
      flags |= SDL_WINDOW_BORDERLESS;
   }
   // The curtain gets no OpenGL flag because fillGrey paints through SDL's window surface, which
   // cannot be combined with OpenGL on one window.
   if (style != WindowStyle::Curtain)
   {
      flags |= SDL_WINDOW_OPENGL;
      applySurfaceFormat();
   }
   sWindow = HostSDL::get().createWindow(title, x, y, width, height, flags);
   if (sWindow == nullptr)
   {
      return false;
   }
   if (style == WindowStyle::Curtain)
   {
      fillGrey();
   }
   return true;
}

void Host::destroyWindow()
{
   if (sWindow != nullptr)
   {
      HostSDL::get().destroyWindow(sWindow);
      sWindow = nullptr;
   }
}

bool Host::hasWindow()
{
   return sWindow != nullptr;
}

void* Host::getWindowHandle()
{
   return sWindow;
}

Host::WindowRect Host::getClientRect()
{
   WindowRect rect = {0, 0, 0, 0};
   if (sWindow != nullptr)
   {
      S32 width = 0;
      S32 height = 0;
      HostSDL::get().getWindowPosition(sWindow, &rect.left, &rect.top);
      HostSDL::get().getWindowSize(sWindow, &width, &height);
      rect.right = rect.left + width;
      rect.bottom = rect.top + height;
   }
   return rect;
}

Host::WindowRect Host::getFrameSize()
{
   WindowRect frame = {0, 0, 0, 0};
   if (sWindow != nullptr)
   {
      // SDL's order is top, left, bottom, right, which differs from the member order of
      // WindowRect.
      HostSDL::get().getWindowBordersSize(sWindow, &frame.top, &frame.left, &frame.bottom, &frame.right);
   }
   return frame;
}

Host::WindowRect Host::getWindowRect()
{
   WindowRect rect = getClientRect();
   const WindowRect frame = getFrameSize();
   return {rect.left - frame.left, rect.top - frame.top, rect.right + frame.right, rect.bottom + frame.bottom};
}

void Host::setWindowRect(S32 x, S32 y, S32 width, S32 height)
{
   if (sWindow == nullptr)
   {
      return;
   }
   // SDL places and sizes the client area, so the frame is taken off first: with borders of 4 and
   // a caption of 30, (0, 0) and 800 x 600 become a client area of 792 x 566 at (4, 30).
   const WindowRect frame = getFrameSize();
   HostSDL::get().setWindowPosition(sWindow, x + frame.left, y + frame.top);
   HostSDL::get().setWindowSize(sWindow, width - frame.left - frame.right, height - frame.top - frame.bottom);
}

void Host::setWindowTitle(const char* title)
{
   if (sWindow != nullptr)
   {
      HostSDL::get().setWindowTitle(sWindow, title);
   }
}

void Host::minimizeWindow()
{
   if (sWindow != nullptr)
   {
      HostSDL::get().minimizeWindow(sWindow);
   }
}

void Host::restoreWindow()
{
   if (sWindow != nullptr)
   {
      HostSDL::get().restoreWindow(sWindow);
   }
}

void Host::raiseWindow()
{
   if (sWindow != nullptr)
   {
      HostSDL::get().raiseWindow(sWindow);
   }
}

bool Host::hasInputFocus()
{
   return sWindow != nullptr && (HostSDL::get().getWindowFlags(sWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Host::getCursorPosition(S32& x, S32& y)
{
   x = 0;
   y = 0;
   if (isVideoStarted())
   {
      HostSDL::get().getGlobalMouseState(&x, &y);
   }
}

void Host::setCursorPosition(S32 x, S32 y)
{
   if (isVideoStarted())
   {
      HostSDL::get().warpMouseGlobal(x, y);
   }
}

void Host::setCursorConfined(bool confined)
{
   if (sWindow != nullptr)
   {
      HostSDL::get().setWindowGrab(sWindow, confined ? SDL_TRUE : SDL_FALSE);
   }
}

void Host::setMouseCapture(bool captured)
{
   if (sWindow != nullptr)
   {
      HostSDL::get().captureMouse(captured ? SDL_TRUE : SDL_FALSE);
   }
}
