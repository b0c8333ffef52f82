#include "host/hostSDL.h"

#include "host/hostLibrary.h"

namespace
{
   HostSDL::Library sLibrary;
   bool sLoaded = false;
}

bool HostSDL::load()
{
   if (sLoaded)
   {
      return true;
   }
   // The library stays loaded for the life of the process: its threads and its connection to
   // the desktop may outlive every window.
   void* library = HostLibrary::load("SDL2");
   if (library == nullptr)
   {
      return false;
   }
   bool complete = true;
#define ORBRIX_SDL_BIND(function, member)                                                                    \
   complete = HostLibrary::bind(library, #function, sLibrary.member) && complete;
   ORBRIX_SDL_FUNCTIONS(ORBRIX_SDL_BIND)
#undef ORBRIX_SDL_BIND
   sLoaded = complete;
   return sLoaded;
}

bool HostSDL::isLoaded()
{
   return sLoaded;
}

const HostSDL::Library& HostSDL::get()
{
   return sLibrary;
}

bool HostSDL::isInProcess()
{
   return sLoaded || HostLibrary::isInProcess("SDL2");
}
