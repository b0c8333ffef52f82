#pragma once
// The elements of global arrays: every global whose name is an array's name followed by the "%d"
// text of a whole number from 0 below IndexLimit ("$grid12" is element 12 of "$grid"; "$grid012"
// is no element and "$grid-1" is element 1 of "$grid-"). Whether a name is an element's depends on
// the name alone, so a variable reached by name in any spelling and one reached by array and index
// are the same.
// Elements are kept per array in chunks of cells, addressed by index: no interned name, no hash
// bucket, and cells that never move, so the interpreter may hold one while the array grows. An
// element's name is made only when something asks for it.

#include "console/variableDictionary.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/platformMemory.h"
#include "platform/types.h"

#include <bit>
#include <new>

class ArrayElementStore
{
public:
   // Past 2^24 the elements of a scattered array would cost their store more than their names.
   static constexpr S32 IndexLimit = 1 << 24;

   ArrayElementStore() = default;
   ~ArrayElementStore();
   ArrayElementStore(const ArrayElementStore&) = delete;
   ArrayElementStore& operator=(const ArrayElementStore&) = delete;

   // Whether name is an element's name, with the length of its array's name and its index.
   static bool splitName(const char* name, U32* arrayNameLength, S32* index);
   // Whether the elements of arrayName are reached by it: the name the string table gives for
   // its text ignoring case, and not ending in a digit, whose elements' names would split
   // elsewhere ("$a1" and index 5 make "$a15", element 15 of "$a").
   static bool isArrayName(StringTableEntry arrayName);

   // The element of an array (isArrayName) at index (0 to IndexLimit - 1), or null.
   VariableEntry* find(StringTableEntry arrayName, S32 index)
   {
      Chunk* chunk = isRecentChunk(arrayName, U32(index)) ? mRecentChunk : findChunk(arrayName, U32(index));
      const U32 cell = U32(index) % CellsPerChunk;
      return chunk && (chunk->present >> cell & 1) ? chunk->cells[cell].entry() : nullptr;
   }
   // find, making the element when absent.
   VariableEntry* add(StringTableEntry arrayName, S32 index)
   {
      Chunk* chunk = isRecentChunk(arrayName, U32(index)) ? mRecentChunk : chunkInNewPlace(arrayName, U32(index));
      const U32 cell = U32(index) % CellsPerChunk;
      if (!(chunk->present >> cell & 1))
      {
         makeCell(*chunk, cell);
      }
      return chunk->cells[cell].entry();
   }
   // find and add for a name splitName splits.
   VariableEntry* findByName(const char* name, U32 arrayNameLength, S32 index);
   VariableEntry* addByName(const char* name, U32 arrayNameLength, S32 index);

   U32 getCount() const { return mCount; }

   // Calls visit(name, element) for every element, with its name built in a buffer that lasts
   // for the call.
   template <typename Visit>
   void forEach(Visit&& visit) const;
   // Removes the element a name splitName splits names, or every element whose name matches
   // the wildcard pattern, ignoring case; current, when it is a removed element, becomes null.
   // Whether one was removed, and the count removed.
   bool removeByName(const char* name, U32 arrayNameLength, S32 index, VariableEntry*& current);
   U32 removeMatching(const char* pattern, VariableEntry*& current);
   // Removes every element, freeing the store.
   void clear();

private:
   static constexpr U32 CellsPerChunk = 64;
   static constexpr U32 ChunksPerPage = 64;
   static constexpr U32 IndexesPerPage = CellsPerChunk * ChunksPerPage;

   // The room of an entry, made in it only while the element is present.
   struct Cell
   {
      VariableEntry* entry() { return std::launder(reinterpret_cast<VariableEntry*>(room)); }

      alignas(VariableEntry) unsigned char room[sizeof(VariableEntry)];
   };
   struct Chunk
   {
      U64 present;
      Cell cells[CellsPerChunk];
   };
   struct Page
   {
      Chunk* chunks[ChunksPerPage];
   };
   // Chunks are cut in order from blocks that grow with the store and are freed together by
   // clear: a store of many elements takes its memory a large block at a time.
   struct Block
   {
      Block* next;
   };
   static constexpr U32 FirstBlockChunks = 16;
   static constexpr U32 ChunksPerLargeBlock = U32((LargeBlockSize - sizeof(Block)) / sizeof(Chunk));
   struct Array
   {
      StringTableEntry name;
      U32 nameLength;
      U32 pageCount;
      Page** pages;

      Chunk* chunkAt(U32 index) const
      {
         const U32 page = index / IndexesPerPage;
         return page < pageCount && pages[page] ? pages[page]->chunks[index / CellsPerChunk % ChunksPerPage]
                                                : nullptr;
      }
   };

   // Writes the name of the element of array at index into name, ended.
   static void writeName(const Array& array, S32 index, Vector<char>& name);
   Array* findArray(StringTableEntry arrayName);
   // Whether index lies in the chunk found last.
   bool isRecentChunk(StringTableEntry arrayName, U32 index) const
   {
      return index / CellsPerChunk == mRecentChunkNumber && arrayName == mRecentChunkArray;
   }
   // The chunk holding index where it is not the one found last, remembered as found last; null
   // when not made yet.
   Chunk* findChunk(StringTableEntry arrayName, U32 index);
   // findChunk for add's element: the chunk is made when absent, as its array.
   Chunk* chunkInNewPlace(StringTableEntry arrayName, U32 index);
   Chunk* rememberChunk(Chunk* chunk, StringTableEntry arrayName, U32 index);
   void makeCell(Chunk& chunk, U32 cell)
   {
      new (chunk.cells[cell].room) VariableEntry();
      chunk.present |= U64(1) << cell;
      mCount++;
   }
   void removeCell(Chunk& chunk, U32 cell, VariableEntry*& current);
   Array* addArray(StringTableEntry arrayName);
   Chunk* addChunk(Array& array, U32 index);
   Chunk* cutChunk();
   void growTable();
   // Calls visit(array, chunk, cell, index) for every element.
   template <typename Visit>
   void forEachCell(Visit&& visit) const;

   // The arrays by the address of their name, open addressing; a power of two.
   Array** mTable = nullptr;
   U32 mTableSize = 0;
   U32 mArrayCount = 0;
   // The chunk found last, which a loop uses again, with its array and its number in the array.
   Chunk* mRecentChunk = nullptr;
   StringTableEntry mRecentChunkArray = nullptr;
   U32 mRecentChunkNumber = 0;
   U32 mCount = 0;
   // The blocks, latest first, and the chunks not yet cut from the latest.
   Block* mBlocks = nullptr;
   Chunk* mNextChunk = nullptr;
   U32 mChunksLeft = 0;
   U32 mNextBlockChunks = FirstBlockChunks;
};

template <typename Visit>
void ArrayElementStore::forEach(Visit&& visit) const
{
   Vector<char> name;
   forEachCell([&](const Array& array, Chunk& chunk, U32 cell, S32 index) {
      writeName(array, index, name);
      visit(static_cast<const char*>(name.address()), chunk.cells[cell].entry());
   });
}

template <typename Visit>
void ArrayElementStore::forEachCell(Visit&& visit) const
{
   for (U32 slot = 0; slot < mTableSize; slot++)
   {
      Array* array = mTable[slot];
      for (U32 page = 0; array && page < array->pageCount; page++)
      {
         for (U32 c = 0; array->pages[page] && c < ChunksPerPage; c++)
         {
            Chunk* chunk = array->pages[page]->chunks[c];
            for (U64 present = chunk ? chunk->present : 0; present != 0; present &= present - 1)
            {
               const U32 cell = U32(std::countr_zero(present));
               visit(*array, *chunk, cell, S32(page * IndexesPerPage + c * CellsPerChunk + cell));
            }
         }
      }
   }
}
