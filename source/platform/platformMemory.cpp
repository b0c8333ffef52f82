#include "platform/platformMemory.h"

#include <cstdlib>
#include <cstring>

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
   return std::calloc(1, size);
}

void memFree(void* block)
{
   std::free(block);
}

// The runtime's copy and fill functions require valid pointers even for zero bytes; empty vectors
// call these with null storage, so an empty range returns before reaching them.

void* memCopy(void* destination, const void* source, dsize_t size)
{
   if (size == 0)
   {
      return destination;
   }
   return std::memcpy(destination, source, size);
}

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
