// Copy files and scene files hold sprites: input is the bytes of a static sprite's stream (its
// scene object part, then "2DSS") or of an animated sprite's (then "2DAS" with its controller's
// "2DAC"), chosen by the first byte. A load never crashes, and one that succeeds writes bytes that
// load again into another sprite of the class, which writes the same bytes.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dAnimatedSprite.h"
#include "O2D/o2dStaticSprite.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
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

   std::unique_ptr<o2dSceneObject> makeSprite(bool animated)
   {
      if (animated)
      {
         return std::make_unique<o2dAnimatedSprite>();
      }
      return std::make_unique<o2dStaticSprite>();
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   if (size == 0)
   {
      return 0;
   }
   const bool animated = (data[0] & 1) != 0;
   const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
   std::unique_ptr<o2dSceneObject> sprite = makeSprite(animated);
   if (!load(*sprite, input))
   {
      return 0;
   }
   const std::string first = written(*sprite);
   std::unique_ptr<o2dSceneObject> again = makeSprite(animated);
   check(load(*again, first));
   check(written(*again) == first);
   return 0;
}
