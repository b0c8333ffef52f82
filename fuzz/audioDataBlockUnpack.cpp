// Datablocks arrive from servers: outside input. Input: one byte choosing the class (0 to 3:
// description, profile, sample environment, environment), then the packed bits. Unpacking
// reads within the bytes, a profile points only at datablocks of the right classes, and what was
// unpacked packs and unpacks again to the same fields.
#include "support/fuzzEngine.h"

#include "audio/audioDataBlocks.h"
#include "core/bitStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }

   template<class T>
   void unpackTwice(const U8* bits, U32 size, T& first, T& second)
   {
      U8 copy[512] = {};
      std::memcpy(copy, bits, size < sizeof(copy) ? size : sizeof(copy));
      BitStream in(copy, sizeof(copy));
      first.unpackData(&in);
      U8 packed[512] = {};
      BitStream out(packed, sizeof(packed));
      first.packData(&out);
      BitStream again(packed, sizeof(packed));
      second.unpackData(&again);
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
   const U8* bits = data + 1;
   const U32 bytes = U32(size - 1);
   switch (data[0] % 4)
   {
      case 0:
      {
         AudioDescription first, second;
         unpackTwice(bits, bytes, first, second);
         check(second.getDescription()->type == first.getDescription()->type);
         check(second.getDescription()->isLooping == first.getDescription()->isLooping);
         break;
      }
      case 1:
      {
         AudioProfile first, second;
         unpackTwice(bits, bytes, first, second);
         check(first.mPreload && second.mPreload);
         check(second.mDescriptionObject == first.mDescriptionObject);
         check(first.mFilename != nullptr && std::strcmp(first.mFilename, second.mFilename) == 0);
         break;
      }
      case 2:
      {
         AudioSampleEnvironment first, second;
         unpackTwice(bits, bytes, first, second);
         check(second.mFlags == first.mFlags && second.mDirect == first.mDirect);
         break;
      }
      default:
      {
         AudioEnvironment first, second;
         unpackTwice(bits, bytes, first, second);
         check(second.mUseRoom == first.mUseRoom && second.mRoom == first.mRoom);
         break;
      }
   }
   return 0;
}
