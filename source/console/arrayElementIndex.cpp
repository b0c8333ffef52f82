/*
 * Holds the slower paths that the inline find and remember fall back on: searching the arrays by
 * name pointer, taking a slot for a new array, growing its list of places, and emptying
 * everything.
 */
#include "console/arrayElementIndex.h"

#include "platform/platformMemory.h"

ArrayElementIndex::~ArrayElementIndex()
{
   clear();
}

ArrayElementIndex::Array* ArrayElementIndex::findArray(StringTableEntry arrayName)
{
   for (U32 i = 0; i < mArrayCount; i++)
   {
      if (mArrays[i].name == arrayName)
      {
         mRecent = i;
         return &mArrays[i];
      }
   }
   return nullptr;
}

void ArrayElementIndex::rememberOutside(StringTableEntry arrayName, S32 index, VariableEntry* entry)
{
   if (index < 0)
   {
      return;
   }
   Array* array = findArray(arrayName);
   if (!array)
   {
      if (mArrayCount == MaxArrays)
      {
         return;
      }
      array = &mArrays[mArrayCount];
      *array = Array{arrayName, nullptr, 0, 0};
      mRecent = mArrayCount++;
   }
   if (U32(index) >= array->capacity)
   {
      const U64 wanted = U64(index) + 1;
      const U64 doubled = U64(array->capacity) * 2;
      // Refuses an index that is too far out or an array that is too sparse: with 1024 places,
      // index 3071 is the furthest accepted, and only when at least 512 places are taken.
      if (wanted > doubled + MinimumCapacity || U64(array->count) * 2 < array->capacity)
      {
         return;
      }
      const U32 capacity = U32(doubled > wanted ? doubled : wanted < MinimumCapacity ? MinimumCapacity : wanted);
      array->elements =
         static_cast<VariableEntry**>(memRealloc(array->elements, dsize_t(capacity) * sizeof(VariableEntry*)));
      // The added places must be null, since null is what marks an index as not remembered.
      memSet(array->elements + array->capacity, 0, dsize_t(capacity - array->capacity) * sizeof(VariableEntry*));
      array->capacity = capacity;
   }
   if (!array->elements[index])
   {
      array->count++;
   }
   array->elements[index] = entry;
}

void ArrayElementIndex::clear()
{
   for (U32 i = 0; i < mArrayCount; i++)
   {
      memFree(mArrays[i].elements);
   }
   mArrayCount = 0;
   mRecent = 0;
}
