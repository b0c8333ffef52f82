// Where scene objects live: cut in the order they are made from 2 MB blocks that the system may
// back with large pages. A scene ticks its objects in about that order, every tick, and a few
// large pages cover what thousands of small ones would: the walk does not wait on the address
// translation of each object. A freed object's place goes to the next object of the same
// rounded size; blocks are kept for the whole run. Main thread only, as all scene state.
#include "O2D/o2dSceneObject.h"
#include "platform/platformMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define O2D_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define O2D_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define O2D_POISON(address, size) ((void)(address), (void)(size))
#define O2D_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace
{
   // Sizes are rounded up to whole cache lines, so every object starts on one.
   constexpr dsize_t Granule = 64;
   // Larger objects come from the heap.
   constexpr dsize_t LargestPooled = 16 * 1024;
   constexpr dsize_t ClassCount = LargestPooled / Granule;

   // Each block starts with the link to the block made before it, in a granule of its own.
   struct BlockHeader
   {
      BlockHeader* previous;
   };

   struct Pool
   {
      // Freed places, linked through their first word, by size class.
      void* freePlaces[ClassCount] = {};
      BlockHeader* lastBlock = nullptr;
      char* next = nullptr;
      char* end = nullptr;
   };

   Pool& pool()
   {
      LargeStatic static Pool instance;
      return instance;
   }

   dsize_t sizeClass(dsize_t size)
   {
      return (size + Granule - 1) / Granule - 1;
   }

   void* cutPlace(Pool& from, dsize_t rounded)
   {
      if (dsize_t(from.end - from.next) < rounded)
      {
         auto* block = static_cast<BlockHeader*>(memAllocLargeBlock());
         if (!block)
         {
            return memAlloc(rounded);
         }
         block->previous = from.lastBlock;
         from.lastBlock = block;
         from.next = reinterpret_cast<char*>(block) + Granule;
         from.end = reinterpret_cast<char*>(block) + LargeBlockSize;
         O2D_POISON(from.next, dsize_t(from.end - from.next));
      }
      void* place = from.next;
      from.next += rounded;
      return place;
   }
}

void* o2dSceneObject::operator new(dsize_t size)
{
   if (size > LargestPooled)
   {
      void* memory = memAlloc(size);
      if (!memory)
      {
         throw std::bad_alloc();
      }
      return memory;
   }
   Pool& from = pool();
   const dsize_t index = sizeClass(size);
   const dsize_t rounded = (index + 1) * Granule;
   void* place = from.freePlaces[index];
   if (place)
   {
      O2D_UNPOISON(place, rounded);
      from.freePlaces[index] = *static_cast<void**>(place);
   }
   else
   {
      place = cutPlace(from, rounded);
      if (!place)
      {
         throw std::bad_alloc();
      }
      O2D_UNPOISON(place, rounded);
   }
   return place;
}

void o2dSceneObject::operator delete(void* memory, dsize_t size)
{
   if (!memory)
   {
      return;
   }
   if (size > LargestPooled)
   {
      memFree(memory);
      return;
   }
   Pool& from = pool();
   const dsize_t index = sizeClass(size);
   *static_cast<void**>(memory) = from.freePlaces[index];
   from.freePlaces[index] = memory;
   O2D_POISON(memory, (index + 1) * Granule);
}
