#include "host/hostDisplay.h"

#include "host/hostCursor.h"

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
   sVideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
   return sVideoStarted;
}

void Host::releaseVideo()
{
   if (sVideoStarted)
   {
      Host::releaseCursors();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      sVideoStarted = false;
   }
}

bool Host::isVideoStarted()
{
   return sVideoStarted;
}
