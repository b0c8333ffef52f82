#include "host/hostDisplay.h"

#include "host/hostCursor.h"
#include "host/hostWindow.h"

#include <SDL.h>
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
   if (!hasDisplay())
   {
      return false;
   }
   // Closing the window is the game's decision, and signals keep their default handling.
   SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
   SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
   // The click that brings the window to the front is a click in the game, as on the desktop.
   SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
   sVideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
   if (sVideoStarted)
   {
      // Composed text is asked for only while a text field has the keyboard.
      SDL_StopTextInput();
   }
   return sVideoStarted;
}

void Host::releaseVideo()
{
   if (sVideoStarted)
   {
      Host::destroyWindow();
      Host::releaseCursors();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      sVideoStarted = false;
      // The library's last user also ends its connection to the desktop's message bus.
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
      {
         SDL_Quit();
      }
   }
}

bool Host::isVideoStarted()
{
   return sVideoStarted;
}
