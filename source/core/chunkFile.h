#pragma once
// Chunk files: a tree of chunks saved as nested records after the magic "OCHK" and the version 2.
// A record is a header length byte, a bit-packed header (version, data length, FourCC, child
// count and the CRC-32 register of the data), the chunk's data and its child records. Loaded
// trees are simulation objects in "ChunkFileGroup"; the file, the ".chunk" resource, only
// points at its root.
//
// Files are outside input: lengths, counts and nesting are checked against what the file holds,
// and a damaged file fails to load with an error, leaving no objects behind.

#include "core/resManager.h"
#include "core/simChunk.h"
#include "sim/simObjectPtr.h"

class ChunkFile : public ResourceInstance
{
public:
   static constexpr U32 FileVersion = 2;
   // Records nested deeper than this are refused.
   static constexpr U32 MaxNestingDepth = 1000;

   // Maps every chunk class's FourCC to the class, in class list order, and registers ".chunk"
   // files with the resource manager.
   static void initChunkMappings();

   bool save(const char* fileName);
   bool load(Stream& stream);

   SimChunk* getRoot() const { return mRoot; }
   void setRoot(SimChunk* root) { mRoot = root; }

private:
   bool saveInner(Stream& stream, SimObject* object, SimObject* parent);
   // The registered chunk of the record at the stream's position, with its children; null after
   // an error, with nothing left behind.
   SimChunk* loadInner(Stream& stream, U32 depth);

   SimObjectPtr<SimChunk> mRoot;
};
