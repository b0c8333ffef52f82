#include "host/hostDisplay.h"

#include "host/hostCursor.h"
#include "host/hostSDL.h"
#include "host/hostWindow.h"

#include <cstdlib>

namespace
{
   bool sVideoStarted = false;

   bool isSet(const char* name)
   {
      const char* value = std::getenv(name);
      return value != nullptr && value[0] != '\0';
   }
}

bool Host::hasDisplay()
{
   return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

bool Host::acquireVideo()
{
   if (sVideoStarted)
   {
      return true;
   }
   if (!hasDisplay() || !HostSDL::load())
   {
      return false;
   }
   // Closing the window is the game's decision, and signals keep their default handling.
   HostSDL::get().setHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
   HostSDL::get().setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   // The click that brings the window to the front is a click in the game, as on the desktop.
   HostSDL::get().setHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
   sVideoStarted = HostSDL::get().initSubSystem(SDL_INIT_VIDEO) == 0;
   if (sVideoStarted)
   {
      // Composed text is asked for only while a text field has the keyboard.
      HostSDL::get().stopTextInput();
   }
   return sVideoStarted;
}

void Host::releaseVideo()
{
   if (sVideoStarted)
   {
      Host::destroyWindow();
      Host::releaseCursors();
      HostSDL::get().quitSubSystem(SDL_INIT_VIDEO);
      sVideoStarted = false;
      // The library's last user also ends its connection to the desktop's message bus.
      if (HostSDL::get().wasInit(SDL_INIT_EVERYTHING) == 0)
      {
         HostSDL::get().quit();
      }
   }
}

bool Host::isVideoStarted()
{
   return sVideoStarted;
}
