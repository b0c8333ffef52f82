#include "sim/objectRecycling.h"

#include "platform/platformMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RECYCLING_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define RECYCLING_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define RECYCLING_POISON(address, size) ((void)(address), (void)(size))
#define RECYCLING_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace
{
   // Sizes are rounded up to granules; larger objects always come from the heap and go back.
   constexpr dsize_t Granule = 16;
   constexpr dsize_t LargestRecycled = 4096;

   // Memory of deleted objects, linked through its first word, by size class. The rest is
   // poisoned for the address sanitizer while it waits, so that a use after deletion is still
   // caught; the link is not, so that the leak checker follows the chain.
   LargeStatic void* gWaiting[LargestRecycled / Granule];

   dsize_t sizeClass(dsize_t size)
   {
      return (size + Granule - 1) / Granule - 1;
   }
}

void* ObjectRecycling::take(dsize_t size)
{
   if (size <= LargestRecycled)
   {
      const dsize_t index = sizeClass(size);
      if (void* memory = gWaiting[index])
      {
         RECYCLING_UNPOISON(memory, (index + 1) * Granule);
         gWaiting[index] = *static_cast<void**>(memory);
         return memory;
      }
      size = (index + 1) * Granule;
   }
   void* memory = memAlloc(size);
   if (!memory)
   {
      throw std::bad_alloc();
   }
   return memory;
}

void ObjectRecycling::give(void* memory, dsize_t size)
{
   if (!memory)
   {
      return;
   }
   if (size > LargestRecycled)
   {
      memFree(memory);
      return;
   }
   const dsize_t index = sizeClass(size);
   *static_cast<void**>(memory) = gWaiting[index];
   gWaiting[index] = memory;
   RECYCLING_POISON(static_cast<void**>(memory) + 1, (index + 1) * Granule - sizeof(void*));
}
