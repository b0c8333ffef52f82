/*
 * Puts the display-device interface on SDL and the host's own window code, and holds the pointer
 * to the screen in use. Callers reach it through HostScreen::get, which returns the SDL screen
 * until install names another. No mode call touches the desktop: they only compare the request
 * with what the display offers. Window handles are SDL_Window pointers cast to HWND; the main
 * window is managed by Host, while probe and curtain windows are created and destroyed here
 * through SDL directly.
 */
#include "host/hostScreen.h"

#include "host/hostClock.h"
#include "host/hostDisplay.h"
#include "host/hostSDL.h"
#include "host/hostWGL.h"
#include "host/hostWindow.h"

#include <cstring>

namespace
{
   SDL_Window* sdlWindow(HWND window)
   {
      return reinterpret_cast<SDL_Window*>(window);
   }

   // Counts whole bytes, not colour depth: a format with 24 colour bits stored in four bytes gives
   // 32.
   U32 storageBits(Uint32 format)
   {
      return SDL_BYTESPERPIXEL(format) * 8;
   }

   // X fixes the visual at window creation, so windows are made with the one format the host's
   // WGL describes. Full screen is a borderless window the size of the mode.
   class SDLScreen : public HostScreen
   {
   public:
      bool enumerateMode(U32 index, Mode& mode) override
      {
         SDL_DisplayMode display;
         // acquireVideo comes first so that a failure leaves the function table unused. A negative
         // mode count, SDL's error answer, also ends the listing, as index 0 is not below it.
         if (!Host::acquireVideo() || S32(index) >= HostSDL::get().getNumDisplayModes(0) ||
             HostSDL::get().getDisplayMode(0, S32(index), &display) != 0)
         {
            return false;
         }
         mode = {U32(display.w), U32(display.h), storageBits(display.format), U32(display.refresh_rate)};
         return true;
      }

      // The desktop keeps its own mode: a mode the display lists is taken as set.
      ChangeResult testMode(const Mode& mode) override
      {
         Mode listed;
         for (U32 i = 0; enumerateMode(i, listed); i++)
         {
            // The refresh rate is left out: a request for 1920 by 1080 at 32 bits matches whether
            // the list has it at 60 or 144 Hz.
            if (listed.width == mode.width && listed.height == mode.height &&
                listed.bitsPerPixel == mode.bitsPerPixel)
            {
               return Successful;
            }
         }
         return BadMode;
      }

      ChangeResult changeMode(const Mode& mode) override { return testMode(mode); }

      ChangeResult changeBitDepth(U32 bitsPerPixel) override
      {
         Host::DesktopMode desktop;
         // The depth is not changed here, so only the one the desktop already has succeeds.
         return Host::getDesktopMode(desktop) && U32(desktop.bitsPerPixel) == bitsPerPixel ? Successful : BadMode;
      }

      // Nothing to undo, since changeMode never alters the desktop.
      void restoreDesktopMode() override {}

      void waitBeforeRetry() override { HostClock::sleepMilliseconds(500); }

      bool getGammaRamp(HDC dc, U16* ramp) override
      {
         SDL_Window* window = static_cast<SDL_Window*>(HostWGL::windowOf(dc));
         // The ramp holds 768 entries, and SDL takes each colour apart: red from 0, green from
         // 256, blue from 512.
         return window != nullptr &&
                HostSDL::get().getWindowGammaRamp(window, ramp, ramp + 256, ramp + 512) == 0;
      }

      bool setGammaRamp(HDC dc, const U16* ramp) override
      {
         SDL_Window* window = static_cast<SDL_Window*>(HostWGL::windowOf(dc));
         return window != nullptr &&
                HostSDL::get().setWindowGammaRamp(window, ramp, ramp + 256, ramp + 512) == 0;
      }

      // The engine is written for an NT 5 system; this host answers as one.
      bool getSystemVersion(SystemVersion& version) override
      {
         version = SystemVersion{true, 5, 0, {}};
         return true;
      }

      // Every window has the one surface format the host's WGL describes.
      HWND createWindow(WindowKind kind, const char* title, U32 width, U32 height) override
      {
         Host::setSurfaceFormat(Host::SurfaceFormat());
         if (kind == CurtainWindow)
         {
            return createCurtain(width, height);
         }
         if (kind != ProbeWindow)
         {
            const Host::WindowStyle style =
               kind == MainFullScreen ? Host::WindowStyle::FullScreen : Host::WindowStyle::Framed;
            // Host::createWindow only tells success, so the handle is fetched from the host
            // afterwards.
            return Host::createWindow(title, S32(width), S32(height), style) ? getMainWindow() : nullptr;
         }
         if (!Host::acquireVideo())
         {
            return nullptr;
         }
         // SDL reads these attributes when it creates an OpenGL window, so they must be set before
         // the call below.
         HostSDL::get().glSetAttribute(SDL_GL_RED_SIZE, 8);
         HostSDL::get().glSetAttribute(SDL_GL_GREEN_SIZE, 8);
         HostSDL::get().glSetAttribute(SDL_GL_BLUE_SIZE, 8);
         HostSDL::get().glSetAttribute(SDL_GL_DEPTH_SIZE, 24);
         HostSDL::get().glSetAttribute(SDL_GL_STENCIL_SIZE, 8);
         HostSDL::get().glSetAttribute(SDL_GL_DOUBLEBUFFER, 1);
         return reinterpret_cast<HWND>(
            HostSDL::get().createWindow(title, 0, 0, S32(width), S32(height),
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
      }

      void destroyWindow(HWND window) override
      {
         if (window == nullptr)
         {
            return;
         }
         // The main window goes back through Host, which hands out its handle; destroying it
         // through SDL alone would bypass the host.
         if (window == getMainWindow())
         {
            Host::destroyWindow();
         }
         else
         {
            HostSDL::get().destroyWindow(sdlWindow(window));
         }
      }

      HWND getMainWindow() override { return reinterpret_cast<HWND>(Host::getWindowHandle()); }

      HDC getDC(HWND window) override { return HostWGL::getDC(window); }

      void releaseDC(HWND, HDC dc) override { HostWGL::releaseDC(dc); }

      bool setWindowStyle(HWND window, bool fullScreen) override
      {
         HostSDL::get().setWindowBordered(sdlWindow(window), fullScreen ? SDL_FALSE : SDL_TRUE);
         return true;
      }

      void showWindow(HWND window, ShowMode mode) override
      {
         HostSDL::get().showWindow(sdlWindow(window));
         if (mode == ShowMaximized)
         {
            HostSDL::get().raiseWindow(sdlWindow(window));
         }
      }

      void getOuterSize(HWND window, bool fullScreen, S32& width, S32& height) override
      {
         int top = 0;
         int left = 0;
         int bottom = 0;
         int right = 0;
         // Width and height arrive as the client size and leave as the outer size. With borders of
         // 30 above and 1 on the other sides, 800 by 600 becomes 802 by 631. Unknown borders count
         // as 0.
         if (!fullScreen &&
             HostSDL::get().getWindowBordersSize(sdlWindow(window), &top, &left, &bottom, &right) != 0)
         {
            top = left = bottom = right = 0;
         }
         width += left + right;
         height += top + bottom;
      }

      bool placeWindow(HWND window, S32 x, S32 y, S32 width, S32 height) override
      {
         int top = 0;
         int left = 0;
         int bottom = 0;
         int right = 0;
         if (HostSDL::get().getWindowBordersSize(sdlWindow(window), &top, &left, &bottom, &right) != 0)
         {
            top = left = bottom = right = 0;
         }
         // The reverse of getOuterSize, shifted because SDL positions the client area. With
         // borders of 30 above and 1 elsewhere, an outer rectangle of 802 by 631 at (100, 50) puts
         // a client area of 800 by 600 at (101, 80).
         HostSDL::get().setWindowPosition(sdlWindow(window), x + left, y + top);
         HostSDL::get().setWindowSize(sdlWindow(window), width - left - right, height - top - bottom);
         HostSDL::get().showWindow(sdlWindow(window));
         return true;
      }

      void getClientSize(HWND window, S32& width, S32& height) override
      {
         HostSDL::get().getWindowSize(sdlWindow(window), &width, &height);
      }

   private:
      static HWND createCurtain(U32 width, U32 height)
      {
         if (!Host::acquireVideo())
         {
            return nullptr;
         }
         SDL_Window* curtain = HostSDL::get().createWindow("", 0, 0, S32(width), S32(height),
                                                           SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
         if (curtain == nullptr)
         {
            return nullptr;
         }
         // Without a surface the curtain is still returned, only unpainted; updateWindowSurface is
         // what brings the fill to the screen.
         if (SDL_Surface* surface = HostSDL::get().getWindowSurface(curtain))
         {
            HostSDL::get().fillRect(surface, nullptr,
                                    HostSDL::get().mapRGB(surface->format, 0x80, 0x80, 0x80));
            HostSDL::get().updateWindowSurface(curtain);
         }
         return reinterpret_cast<HWND>(curtain);
      }
   };

   SDLScreen sSDLScreen;
   HostScreen* sScreen = &sSDLScreen;
}

HostScreen& HostScreen::get()
{
   return *sScreen;
}

void HostScreen::install(HostScreen* screen)
{
   // Only the pointer is kept: an installed screen stays the caller's and must live until another
   // is installed.
   sScreen = screen != nullptr ? screen : &sSDLScreen;
}
