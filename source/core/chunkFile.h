#pragma once
// Chunk files: trees of typed chunks, each chunk type served by a script class.

class ChunkFile
{
public:
   // Maps every chunk class's four-character code to the class, and registers ".chunk" files
   // with the resource manager.
   static void initChunkMappings();
};
