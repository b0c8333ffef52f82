/*
 * Resizes storage for any element type, knowing only the element's size, and hands the results
 * back through its reference parameters.
 */
#include "core/tVector.h"

namespace
{
   constexpr U32 GrowthStep = 16;
}

bool VectorResize(U32 newCount, void*& array, U32& capacity, U32& count, U32 elementSize)
{
   if (newCount == 0)
   {
      memFree(array);
      array = nullptr;
      capacity = 0;
      count = 0;
      return true;
   }

   AssertFatal(newCount <= U32_MAX - (GrowthStep - 1), "VectorResize - element count overflow");
   // Rounds up: 17 elements give 1 + 1 = 2 blocks, a capacity of 32; 16 give 1 block.
   const U32 blocks = newCount / GrowthStep + (newCount % GrowthStep != 0 ? 1 : 0);
   const U32 newCapacity = blocks * GrowthStep;
   const dsize_t bytes = dsize_t(newCapacity) * elementSize;
   void* newArray = array != nullptr ? memRealloc(array, bytes) : memAlloc(bytes);
   AssertFatal(newArray != nullptr, "VectorResize - out of memory");

   array = newArray;
   capacity = newCapacity;
   count = newCount;
   return true;
}
