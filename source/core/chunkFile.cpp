#include "core/chunkFile.h"

#include "platform/serviceTrace.h"

// No chunk class exists yet: there is nothing to map.

void ChunkFile::initChunkMappings()
{
   ServiceTrace::note("ChunkFile::initChunkMappings");
}
