// Copy files and scene files hold scrollers, chunked sprites and vector shapes: input is the bytes
// of one such object's stream (its scene object part, then "2DSC", "2DCS" or "2DSV"), the class
// chosen by the first byte. A load never crashes, and one that succeeds writes bytes that load
// again into another object of the class, which writes the same bytes.
#include "sceneObjectRoundTrip.h"
#include "support/fuzzEngine.h"

#include "O2D/o2dChunkedSprite.h"
#include "O2D/o2dScroller.h"
#include "O2D/o2dShapeVector.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
   std::unique_ptr<o2dSceneObject> makeObject(uint8_t kind)
   {
      switch (kind % 3)
      {
         case 0:
            return std::make_unique<o2dScroller>();
         case 1:
            return std::make_unique<o2dChunkedSprite>();
         default:
            return std::make_unique<o2dShapeVector>();
      }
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
   const uint8_t kind = data[0];
   const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
   std::unique_ptr<o2dSceneObject> object = makeObject(kind);
   loadsAndWritesAgain(*object, input, [kind] { return makeObject(kind); });
   return 0;
}
