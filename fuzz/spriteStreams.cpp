// Copy files and scene files hold sprites: input is the bytes of a static sprite's stream (its
// scene object part, then "2DSS") or of an animated sprite's (then "2DAS" with its controller's
// "2DAC"), chosen by the first byte. A load never crashes, and one that succeeds writes bytes that
// load again into another sprite of the class, which writes the same bytes.
#include "sceneObjectRoundTrip.h"
#include "support/fuzzEngine.h"

#include "O2D/o2dAnimatedSprite.h"
#include "O2D/o2dStaticSprite.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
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
   loadsAndWritesAgain(*sprite, input, [animated] { return makeSprite(animated); });
   return 0;
}
