/*
 * Binds the sound library's functions by name into one table shared by all callers.
 */
#include "host/hostOpenAL.h"

#include "host/hostLibrary.h"

namespace
{
   HostOpenAL::Functions sFunctions;
   bool sLoaded = false;
}

const HostOpenAL::Functions* HostOpenAL::load()
{
   if (!sLoaded)
   {
      void* library = HostLibrary::load("OpenAl32");
      bool complete = library != nullptr;
// The first missing export ends the binding, since && skips the remaining lookups.
#define ORBRIX_BIND_OPENAL(function) complete = complete && HostLibrary::bind(library, #function, sFunctions.function);
      ORBRIX_OPENAL_FUNCTIONS(ORBRIX_BIND_OPENAL)
#undef ORBRIX_BIND_OPENAL
      sLoaded = complete;
   }
   return sLoaded ? &sFunctions : nullptr;
}
