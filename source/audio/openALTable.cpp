/*
 * Keeps gOpenAL callable whether or not the OpenAL library could be loaded. The table starts out
 * full of stubs, loading replaces them with the library's functions, and a failed load or an
 * unload puts them back. The same row list drives the stubs and the binding, so both cover the
 * same core entries; the two EAX entries are handled apart.
 */
#include "audio/openALTable.h"

#include "console/console.h"
#include "host/hostLibrary.h"

#include <type_traits>

namespace
{
   template<typename Function, long long Result>
   struct Stub;

   // Taking the function type to pieces gives call the same parameters and return type as the
   // entry it replaces, so it can be assigned without a cast. A pointer result is null whatever
   // the row's number says.
   template<typename R, typename... Args, long long Result>
   struct Stub<R (*)(Args...), Result>
   {
      static R call(Args...)
      {
         if constexpr (std::is_pointer_v<R>)
         {
            return nullptr;
         }
         else if constexpr (!std::is_void_v<R>)
         {
            return R(Result);
         }
      }
   };

   ALenum eaxStub(const struct _GUID*, ALuint, ALuint, ALvoid*, ALuint)
   {
      return 0;
   }

   void setStubs(OpenALEntryTable& table)
   {
#define ORBRIX_OPENAL_SET_STUB(function, stubResult)                                                         \
   table.function = &Stub<decltype(&::function), stubResult>::call;
      ORBRIX_OPENAL_ENTRIES(ORBRIX_OPENAL_SET_STUB)
#undef ORBRIX_OPENAL_SET_STUB
      table.EAXSet = &eaxStub;
      table.EAXGet = &eaxStub;
   }

   OpenALEntryTable makeStubTable()
   {
      OpenALEntryTable table;
      setStubs(table);
      return table;
   }


   template<typename Function>
   void bindExtension(Function& entry, const char* name, Function stub)
   {
      // The lookup itself goes through the table, so the core entries must be bound first; with
      // the stub in place it would return null for any name.
      entry = reinterpret_cast<Function>(gOpenAL.alGetProcAddress(name));
      if (entry == nullptr)
      {
         Con::error(" Missing OpenAL Extension function '%s'", name);
         entry = stub;
      }
   }
}

OpenALEntryTable gOpenAL = makeStubTable();

bool loadOpenALLibrary()
{
   unloadOpenALLibrary();
   void* library = HostLibrary::load("OpenAl32");
   if (library == nullptr)
   {
      return false;
   }
   bool complete = true;
#define ORBRIX_OPENAL_BIND(function, stubResult)                                                             \
   if (!HostLibrary::bind(library, #function, gOpenAL.function))                                             \
   {                                                                                                         \
      Con::error(" Missing OpenAL function '%s'", #function);                                                \
      complete = false;                                                                                      \
   }
   ORBRIX_OPENAL_ENTRIES(ORBRIX_OPENAL_BIND)
#undef ORBRIX_OPENAL_BIND
   if (!complete)
   {
      // Some entries may already point into the library, so the whole table goes back to stubs
      // rather than staying half bound.
      unloadOpenALLibrary();
      return false;
   }
   bindExtension(gOpenAL.EAXSet, "EAXSet", &eaxStub);
   bindExtension(gOpenAL.EAXGet, "EAXGet", &eaxStub);
   return true;
}

void unloadOpenALLibrary()
{
   // The library is never freed (see the header), so a later load finds it mapped already.
   setStubs(gOpenAL);
}
