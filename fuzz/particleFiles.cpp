// Effect and emitter files may come from anywhere: input is an effect stream (its scene object
// part, then "2DPF" with its emitters' "2DPE" parts) or, chosen by the first byte, one emitter's
// "2DPE" part. A load never crashes or runs away on a count, and one that succeeds writes bytes
// that load again into a fresh effect or emitter, which writes the same bytes.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
   void require(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   // The effect's bytes after a load; empty when the load failed.
   std::string effectRoundTrip(const std::string& input, U32 saveKey)
   {
      std::unique_ptr<o2dParticleEffect> effect = std::make_unique<o2dParticleEffect>();
      MemoryStream stream(input);
      o2dLoadedObjects loaded;
      if (!effect->loadStream(stream, nullptr, loaded, true))
      {
         return std::string();
      }
      MemoryStream out;
      require(effect->saveStream(out, saveKey, 1));
      return out.bytes();
   }

   std::string emitterRoundTrip(const std::string& input, U32 saveKey)
   {
      std::unique_ptr<o2dParticleEffect> effect = std::make_unique<o2dParticleEffect>();
      o2dParticleEmitter* emitter = effect->addEmitter(nullptr);
      require(emitter != nullptr);
      MemoryStream stream(input);
      o2dLoadedObjects loaded;
      if (!emitter->loadStream(stream, nullptr, loaded, true))
      {
         return std::string();
      }
      MemoryStream out;
      require(emitter->saveStream(out, saveKey, 1));
      return out.bytes();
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
   const bool emitterFile = (data[0] & 1) != 0;
   const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
   auto roundTrip = emitterFile ? &emitterRoundTrip : &effectRoundTrip;
   const std::string written = roundTrip(input, 3);
   if (!written.empty())
   {
      require(roundTrip(written, 4) == written);
   }
   return 0;
}
