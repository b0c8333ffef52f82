#include "host/hostSDL.h"

#include "host/hostLibrary.h"

namespace
{
   HostSDL::Library sLibrary;
   bool sLoaded = false;

   template<typename Function>
   bool bind(void* library, const char* name, Function& function)
   {
      function = reinterpret_cast<Function>(HostLibrary::find(library, name));
      return function != nullptr;
   }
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
#define ORBRIX_SDL_BIND(function, member) complete = bind(library, #function, sLibrary.member) && complete;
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
