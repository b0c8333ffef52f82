#include "platform/platformMemory.h"

#include "host/hostMemory.h"

#include <cstdlib>
#include <cstring>

namespace
{
   // Smaller blocks come from pages the heap already holds.
   constexpr dsize_t MappedAtOnceSize = 64 * 1024;
}

void* memAlloc(dsize_t size)
{
   return std::malloc(size);
}

void* memRealloc(void* block, dsize_t size)
{
   return std::realloc(block, size);
}

void* memAllocZeroed(dsize_t size)
{
   if (size < MappedAtOnceSize)
   {
      return std::calloc(1, size);
   }
   // The heap's own clearing writes every page of a block it reuses or takes from the part of its
   // top it holds already, faulting in pages no one has used yet.
   void* block = std::malloc(size);
   if (block)
   {
      Host::clearForWriting(block, size);
   }
   return block;
}

void* memAllocZeroedSparse(dsize_t size)
{
   return std::calloc(1, size);
}

void* memAllocLargeBlock()
{
   void* block = std::aligned_alloc(LargeBlockSize, LargeBlockSize);
   if (block)
   {
      Host::adviseLargePages(block, LargeBlockSize);
   }
   return block;
}

void memFree(void* block)
{
   std::free(block);
}

// The runtime's move and fill functions require valid pointers even for zero bytes; empty vectors
// call these with null storage, so an empty range returns before reaching them.

void* memMove(void* destination, const void* source, dsize_t size)
{
   if (size == 0)
   {
      return destination;
   }
   return std::memmove(destination, source, size);
}

void* memSet(void* destination, S32 value, dsize_t size)
{
   if (size == 0)
   {
      return destination;
   }
   return std::memset(destination, value, size);
}

S32 memCompare(const void* a, const void* b, dsize_t size)
{
   return size == 0 ? 0 : std::memcmp(a, b, size);
}
