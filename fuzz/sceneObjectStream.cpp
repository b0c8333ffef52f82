// Copy files and scene files are outside input. Input: the bytes of a scene object's stream part.
// A load either fails and leaves the object as it was, or succeeds, and then what the object
// writes loads again into another object that writes the same bytes.
#include "sceneObjectRoundTrip.h"
#include "support/fuzzEngine.h"

#include "O2D/o2dSceneObject.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;

   const std::string input(reinterpret_cast<const char*>(data), size);
   const auto object = std::make_unique<o2dSceneObject>();
   const std::string before = written(*object);
   if (!loadsAndWritesAgain(*object, input, [] { return std::make_unique<o2dSceneObject>(); }))
   {
      check(written(*object) == before);
   }
   return 0;
}
