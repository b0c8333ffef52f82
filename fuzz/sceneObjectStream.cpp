// Copy files and scene files are outside input. Input: the bytes of a scene object's stream part.
// A load either fails and leaves the object as it was, or succeeds, and then what the object
// writes loads again into another object that writes the same bytes.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dSceneObject.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   std::string written(o2dSceneObject& object)
   {
      static U32 saveKey = 3;
      MemoryStream stream;
      check(object.saveStream(stream, saveKey++, 1));
      return stream.bytes();
   }

   bool load(o2dSceneObject& object, const std::string& bytes)
   {
      MemoryStream stream(bytes);
      o2dLoadedObjects loaded;
      return object.loadStream(stream, nullptr, loaded, false);
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;

   const std::string input(reinterpret_cast<const char*>(data), size);
   auto* object = new o2dSceneObject();
   const std::string before = written(*object);
   if (!load(*object, input))
   {
      check(written(*object) == before);
      delete object;
      return 0;
   }
   const std::string first = written(*object);
   auto* again = new o2dSceneObject();
   check(load(*again, first));
   check(written(*again) == first);
   delete again;
   delete object;
   return 0;
}
