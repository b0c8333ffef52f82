#pragma once
// The elements of global arrays by whole-number index: for an array's name and an index, the
// global entry named by the array's name followed by the index's "%d" text. A loop over an
// array finds each element here without building and interning its name. It only remembers
// what the dictionary gave: the dictionary empties it whenever it frees an entry.

#include "core/stringTable.h"
#include "platform/types.h"

class VariableEntry;

class ArrayElementIndex
{
public:
   ArrayElementIndex() = default;
   ~ArrayElementIndex();
   ArrayElementIndex(const ArrayElementIndex&) = delete;
   ArrayElementIndex& operator=(const ArrayElementIndex&) = delete;

   VariableEntry* find(StringTableEntry arrayName, S32 index)
   {
      const Array* array =
         mRecent < mArrayCount && mArrays[mRecent].name == arrayName ? &mArrays[mRecent] : findArray(arrayName);
      if (!array || index < 0 || U32(index) >= array->capacity)
      {
         return nullptr;
      }
      return array->elements[index];
   }
   // find, for the array used last only: null for any other.
   VariableEntry* findInRecent(StringTableEntry arrayName, S32 index) const
   {
      if (mRecent >= mArrayCount || mArrays[mRecent].name != arrayName || index < 0 ||
          U32(index) >= mArrays[mRecent].capacity)
      {
         return nullptr;
      }
      return mArrays[mRecent].elements[index];
   }
   // Remembers only indexes that keep an array dense: from 0, and past the end only while at
   // least half of the places are taken and not far past it, so that a few scattered indexes
   // cannot make a list of billions of places.
   void remember(StringTableEntry arrayName, S32 index, VariableEntry* entry)
   {
      // A loop filling an array remembers within the places its array already has.
      Array* array = mRecent < mArrayCount && mArrays[mRecent].name == arrayName ? &mArrays[mRecent] : nullptr;
      if (!array || index < 0 || U32(index) >= array->capacity)
      {
         rememberOutside(arrayName, index, entry);
         return;
      }
      array->count += array->elements[index] == nullptr;
      array->elements[index] = entry;
   }
   void clear();

private:
   // Arrays past this many are not remembered: their elements are found by name.
   static constexpr U32 MaxArrays = 32;
   static constexpr U32 MinimumCapacity = 1024;

   struct Array
   {
      StringTableEntry name;
      VariableEntry** elements;
      U32 capacity;
      // The places taken.
      U32 count;
   };

   Array* findArray(StringTableEntry arrayName);
   // Remembers in another array than the one used last, or past the end of its places.
   void rememberOutside(StringTableEntry arrayName, S32 index, VariableEntry* entry);

   Array mArrays[MaxArrays] = {};
   U32 mArrayCount = 0;
   // The array used last, which a loop uses again.
   U32 mRecent = 0;
};
