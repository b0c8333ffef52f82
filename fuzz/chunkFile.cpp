// Chunk files are outside input. Input: the bytes of a chunk file. Loading must refuse anything
// it cannot read without reading outside the file or leaving chunks behind, and a tree it does
// load must save and load again.
#include "support/fuzzEngine.h"
#include "support/memoryStream.h"

#include "core/chunkFile.h"
#include "core/resManager.h"
#include "sim/simManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
   void check(bool condition)
   {
      if (!condition)
      {
         std::abort();
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), ChunkFile::initChunkMappings(), true);
   (void)started;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   ChunkFile file;
   SimGroup* group = Sim::getChunkFileGroup();
   if (!file.load(stream))
   {
      check(group->size() == 0);
      return 0;
   }
   check(group->size() == 1 && file.getRoot() != nullptr);

   const std::string path = "/tmp/orbrix-fuzz-chunk-" + std::to_string(getpid()) + ".chunk";
   check(file.save(path.c_str()));
   Stream* saved = gResourceManager->openStream(path.c_str());
   check(saved != nullptr);
   ChunkFile again;
   check(again.load(*saved));
   gResourceManager->closeStream(saved);
   unlink(path.c_str());

   again.getRoot()->deleteObject();
   file.getRoot()->deleteObject();
   return 0;
}
