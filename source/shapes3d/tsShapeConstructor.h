#pragma once
// A datablock that extends a shape with sequences kept in separate files: when preloaded it
// loads the base shape and imports each listed sequence file into it, once per shape resource,
// so every later user of that shape sees the added sequences.

#include "core/resManager.h"
#include "core/stringTable.h"
#include "sim/simDataBlock.h"
#include "shapes3d/tsShape.h"

class TSShapeConstructor : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   static constexpr U32 MaxSequences = 127;

   ConsoleClass(TSShapeConstructor);
   static void initPersistFields();

   TSShapeConstructor();

   // The base shape, the number of filled entries in 7 bits, then those entries.
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   bool preload(bool server, char errorBuffer[256]) override;

   StringTableEntry getBaseShape() const { return mBaseShape; }
   StringTableEntry getSequence(U32 index) const { return mSequences[index]; }

private:
   StringTableEntry mBaseShape;
   // Each a file name, optionally followed by blanks or tabs and the name the file's last
   // sequence takes.
   StringTableEntry mSequences[MaxSequences];
   Resource<TSShape> mShape;
};
