#include "host/hostZlib.h"

#include "host/hostLibrary.h"

namespace
{
   HostZlib::Library sLibrary;
   bool sLoaded = false;
}

const HostZlib::Library* HostZlib::load()
{
   // Loaded once for the life of the process: any member may be read again at any time.
   if (!sLoaded)
   {
      void* library = HostLibrary::load("zlib");
      bool complete = library != nullptr;
#define ORBRIX_ZLIB_BIND(function, member)                                                                   \
   complete = complete && HostLibrary::bind(library, #function, sLibrary.member);
      ORBRIX_ZLIB_FUNCTIONS(ORBRIX_ZLIB_BIND)
#undef ORBRIX_ZLIB_BIND
      sLoaded = complete;
   }
   return sLoaded ? &sLibrary : nullptr;
}
