// Sequence files are outside input: a shape constructor names them from its datablock. Input: a
// ".dts" file prefixed by its length as four little-endian bytes, then a sequence file imported
// into the shape read from it. A failed import leaves the shape's sequences and keys as they
// were; a successful one adds sequences whose members and keys lie inside the shape's arrays.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "core/littleEndian.h"
#include "shapes3d/tsShape.h"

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

   // members x keyframes from base, inside size.
   void checkKeys(const BitSet192& members, S32 base, S32 keyframes, U32 size)
   {
      const U64 count = U64(members.count()) * U64(keyframes);
      check(count == 0 || (base >= 0 && U64(base) + count <= size));
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = []
   {
      startFuzzEngine();
      return true;
   }();
   (void)started;

   if (size < 4)
   {
      return 0;
   }
   const U32 shapeSize = readLittleEndianU32(data);
   if (shapeSize > size - 4)
   {
      return 0;
   }
   const std::string bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
   MemoryStream shapeStream(bytes.substr(0, shapeSize));
   std::unique_ptr<TSShape> shape(static_cast<TSShape*>(createShapeResource(shapeStream)));
   if (shape == nullptr)
   {
      return 0;
   }
   const U32 sequences = shape->sequences.size();
   const U32 rotations = shape->nodeRotations.size();
   MemoryStream sequenceStream(bytes.substr(shapeSize));
   if (!shape->importSequences(sequenceStream))
   {
      check(shape->sequences.size() == sequences && shape->nodeRotations.size() == rotations);
      return 0;
   }
   for (U32 i = sequences; i < shape->sequences.size(); i++)
   {
      const TSShape::Sequence& sequence = shape->sequences[i];
      check(sequence.rotationMatters.end() <= shape->nodes.size());
      checkKeys(sequence.rotationMatters, sequence.baseRotation, sequence.numKeyframes, shape->nodeRotations.size());
      checkKeys(sequence.translationMatters, sequence.baseTranslation, sequence.numKeyframes,
                shape->nodeTranslations.size());
      check(sequence.firstTrigger >= 0 && U64(sequence.firstTrigger) + U64(sequence.numTriggers) <= shape->triggers.size());
   }
   return 0;
}
