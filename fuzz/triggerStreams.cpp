// Copy files and scene files hold triggers: input is the bytes of a trigger's stream (its scene
// object part, then "2DTR"). A load never crashes, and one that succeeds writes bytes that load
// again into another trigger, which writes the same bytes.
#include "sceneObjectRoundTrip.h"
#include "support/fuzzEngine.h"

#include "O2D/o2dTrigger.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   const std::string input(reinterpret_cast<const char*>(data), size);
   auto trigger = std::make_unique<o2dTrigger>();
   loadsAndWritesAgain(*trigger, input, [] { return std::make_unique<o2dTrigger>(); });
   return 0;
}
