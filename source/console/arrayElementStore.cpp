/*
 * Finds, makes and removes array elements by going from an array's name through a hash table to
 * its pages, from a page to a chunk, and from a chunk to a cell whose presence bit says whether an
 * entry lives there. A full element name goes through splitName first, and its array part must
 * then become the string table's own pointer, since arrays are compared by address. Chunks come
 * from shared blocks that only clear gives back, so removing an element empties its cell and
 * leaves its chunk, page and array in place.
 */
#include "console/arrayElementStore.h"

#include "console/scriptNumbers.h"
#include "core/wildcardMatcher.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   bool isDecimalDigit(char c)
   {
      return c >= '0' && c <= '9';
   }

   // At most this many digits write a number below the index limit.
   constexpr U32 MaxIndexDigits = 8;

   U32 slotOf(StringTableEntry name, U32 tableSize)
   {
      const uintptr_t address = reinterpret_cast<uintptr_t>(name) >> 2;
      // The mask keeps the slot in range only because tableSize is a power of two; folding in
      // higher address bits lets them affect the slot in a small table too.
      return U32((address ^ (address >> 11)) & (tableSize - 1));
   }
}

ArrayElementStore::~ArrayElementStore()
{
   clear();
}

bool ArrayElementStore::splitName(const char* name, U32* arrayNameLength, S32* index)
{
   const U32 length = U32(strLength(name));
   U32 start = length;
   while (start > 0 && isDecimalDigit(name[start - 1]))
   {
      start--;
   }
   const U32 digits = length - start;
   // Refuses names without a final number, names that are nothing but digits, and leading zeros,
   // which the "%d" text of an index never has. The digit limit also keeps the sum below from
   // overflowing: eight digits reach at most 99999999.
   if (digits == 0 || start == 0 || digits > MaxIndexDigits || (digits > 1 && name[start] == '0'))
   {
      return false;
   }
   S32 value = 0;
   for (U32 i = start; i < length; i++)
   {
      value = value * 10 + (name[i] - '0');
   }
   // Eight digits can still pass the limit: 16777215 is accepted and 16777216 is not.
   if (value >= IndexLimit)
   {
      return false;
   }
   *arrayNameLength = start;
   *index = value;
   return true;
}

bool ArrayElementStore::isArrayName(StringTableEntry arrayName)
{
   const U32 length = arrayName ? U32(strLength(arrayName)) : 0;
   return length > 0 && !isDecimalDigit(arrayName[length - 1]) && StringTable::lookup(arrayName) == arrayName;
}

ArrayElementStore::Chunk* ArrayElementStore::findChunk(StringTableEntry arrayName, U32 index)
{
   const Array* array = findArray(arrayName);
   Chunk* chunk = array ? array->chunkAt(index) : nullptr;
   // A miss is not remembered, so the previous chunk stays the shortcut for later calls.
   return chunk ? rememberChunk(chunk, arrayName, index) : nullptr;
}

ArrayElementStore::Chunk* ArrayElementStore::chunkInNewPlace(StringTableEntry arrayName, U32 index)
{
   Array* array = findArray(arrayName);
   if (!array)
   {
      array = addArray(arrayName);
   }
   Chunk* chunk = array->chunkAt(index);
   return rememberChunk(chunk ? chunk : addChunk(*array, index), arrayName, index);
}

ArrayElementStore::Chunk* ArrayElementStore::rememberChunk(Chunk* chunk, StringTableEntry arrayName, U32 index)
{
   // A chunk stays where it is until the whole store is cleared.
   mRecentChunk = chunk;
   mRecentChunkArray = arrayName;
   mRecentChunkNumber = index / CellsPerChunk;
   return chunk;
}

VariableEntry* ArrayElementStore::findByName(const char* name, U32 arrayNameLength, S32 index)
{
   // Looks the name up without interning it: a name the string table lacks cannot belong to an
   // array here.
   const StringTableEntry arrayName = StringTable::lookupn(name, arrayNameLength);
   return arrayName ? find(arrayName, index) : nullptr;
}

VariableEntry* ArrayElementStore::addByName(const char* name, U32 arrayNameLength, S32 index)
{
   return add(StringTable::insert(name, arrayNameLength, false), index);
}

ArrayElementStore::Array* ArrayElementStore::findArray(StringTableEntry arrayName)
{
   if (mTableSize == 0)
   {
      return nullptr;
   }
   // The search ends at an empty slot, which addArray guarantees by keeping half the table free.
   // Arrays leave the table only in clear, so no gap can cut a run of taken slots short.
   for (U32 slot = slotOf(arrayName, mTableSize);; slot = (slot + 1) & (mTableSize - 1))
   {
      Array* array = mTable[slot];
      if (!array || array->name == arrayName)
      {
         return array;
      }
   }
}

ArrayElementStore::Array* ArrayElementStore::addArray(StringTableEntry arrayName)
{
   // At most half the slots are taken, so every search meets an empty one.
   if ((mArrayCount + 1) * 2 > mTableSize)
   {
      // Eight arrays fit in 16 slots; the ninth doubles the table first.
      growTable();
   }
   Array* array = static_cast<Array*>(memAlloc(sizeof(Array)));
   *array = Array{arrayName, U32(strLength(arrayName)), 0, nullptr};
   U32 slot = slotOf(arrayName, mTableSize);
   while (mTable[slot])
   {
      slot = (slot + 1) & (mTableSize - 1);
   }
   mTable[slot] = array;
   mArrayCount++;
   return array;
}

void ArrayElementStore::growTable()
{
   Array** old = mTable;
   const U32 oldSize = mTableSize;
   mTableSize = oldSize ? oldSize * 2 : 16;
   mTable = static_cast<Array**>(memAlloc(sizeof(Array*) * mTableSize));
   memSet(mTable, 0, sizeof(Array*) * mTableSize);
   for (U32 i = 0; i < oldSize; i++)
   {
      if (old[i])
      {
         // The slot depends on the table size, so each array is placed anew; the Array itself does
         // not move, and pointers to it stay valid.
         U32 slot = slotOf(old[i]->name, mTableSize);
         while (mTable[slot])
         {
            slot = (slot + 1) & (mTableSize - 1);
         }
         mTable[slot] = old[i];
      }
   }
   memFree(old);
}

ArrayElementStore::Chunk* ArrayElementStore::addChunk(Array& array, U32 index)
{
   // Index 5000 lies in page 1 (5000 / 4096), in chunk 14 of that page (78 % 64) and in cell 8 of
   // that chunk (5000 % 64).
   const U32 page = index / IndexesPerPage;
   if (page >= array.pageCount)
   {
      // Only the list of pages is copied as an array grows; its cells stay where they are.
      const U32 pageCount = page + 1 > array.pageCount * 2 ? page + 1 : array.pageCount * 2;
      array.pages = static_cast<Page**>(memRealloc(array.pages, sizeof(Page*) * pageCount));
      // chunkAt reads null as a page not made yet, so the added pointers must be cleared.
      memSet(array.pages + array.pageCount, 0, sizeof(Page*) * (pageCount - array.pageCount));
      array.pageCount = pageCount;
   }
   if (!array.pages[page])
   {
      array.pages[page] = static_cast<Page*>(memAlloc(sizeof(Page)));
      memSet(array.pages[page], 0, sizeof(Page));
   }
   Chunk* chunk = cutChunk();
   // Only the bits are cleared: a cell's room is not read as an entry until makeCell has built one
   // in it.
   chunk->present = 0;
   array.pages[page]->chunks[index / CellsPerChunk % ChunksPerPage] = chunk;
   return chunk;
}

ArrayElementStore::Chunk* ArrayElementStore::cutChunk()
{
   if (mChunksLeft == 0)
   {
      // Blocks double until one would fill half a large block, then each takes a large block; a
      // smaller store touches only the pages its chunks use.
      const bool large = mNextBlockChunks >= ChunksPerLargeBlock / 2;
      Block* block = static_cast<Block*>(large ? memAllocLargeBlock()
                                               : memAlloc(sizeof(Block) + sizeof(Chunk) * mNextBlockChunks));
      block->next = mBlocks;
      mBlocks = block;
      mNextChunk = reinterpret_cast<Chunk*>(block + 1);
      mChunksLeft = large ? ChunksPerLargeBlock : mNextBlockChunks;
      mNextBlockChunks = large ? mNextBlockChunks : mNextBlockChunks * 2;
   }
   mChunksLeft--;
   return mNextChunk++;
}

void ArrayElementStore::writeName(const Array& array, S32 index, Vector<char>& name)
{
   name.setSize(array.nameLength + ScriptNumbers::NumberTextSize);
   memCopy(name.address(), array.name, array.nameLength);
   ScriptNumbers::formatS32(name.address() + array.nameLength, index);
}

void ArrayElementStore::removeCell(Chunk& chunk, U32 cell, VariableEntry*& current)
{
   VariableEntry* element = chunk.cells[cell].entry();
   // Clears the caller's pointer when it is this element, so that it does not outlive the entry
   // destroyed below.
   if (current == element)
   {
      current = nullptr;
   }
   element->~VariableEntry();
   chunk.present &= ~(U64(1) << cell);
   mCount--;
}

bool ArrayElementStore::removeByName(const char* name, U32 arrayNameLength, S32 index, VariableEntry*& current)
{
   const StringTableEntry arrayName = StringTable::lookupn(name, arrayNameLength);
   const Array* array = arrayName ? findArray(arrayName) : nullptr;
   Chunk* chunk = array ? array->chunkAt(U32(index)) : nullptr;
   const U32 cell = U32(index) % CellsPerChunk;
   if (!chunk || !(chunk->present >> cell & 1))
   {
      return false;
   }
   removeCell(*chunk, cell, current);
   return true;
}

U32 ArrayElementStore::removeMatching(const char* pattern, VariableEntry*& current)
{
   Vector<char> name;
   U32 removed = 0;
   forEachCell([&](const Array& array, Chunk& chunk, U32 cell, S32 index) {
      writeName(array, index, name);
      if (WildcardMatcher::isMatch(pattern, name.address(), false))
      {
         // forEachCell walks a copy of the chunk's bits, so clearing the current one does not
         // disturb the walk.
         removeCell(chunk, cell, current);
         removed++;
      }
   });
   return removed;
}

void ArrayElementStore::clear()
{
   // Entries are destroyed first, since reaching them needs the table, pages and chunks that are
   // freed below.
   forEachCell([](const Array&, Chunk& chunk, U32 cell, S32) {
      chunk.cells[cell].entry()->~VariableEntry();
   });
   for (U32 slot = 0; slot < mTableSize; slot++)
   {
      if (Array* array = mTable[slot])
      {
         for (U32 page = 0; page < array->pageCount; page++)
         {
            memFree(array->pages[page]);
         }
         memFree(array->pages);
         memFree(array);
      }
   }
   while (mBlocks)
   {
      Block* next = mBlocks->next;
      memFree(mBlocks);
      mBlocks = next;
   }
   mNextChunk = nullptr;
   mChunksLeft = 0;
   mNextBlockChunks = FirstBlockChunks;
   memFree(mTable);
   mTable = nullptr;
   mTableSize = 0;
   mArrayCount = 0;
   // Left set, these would let find return a cell from a freed block.
   mRecentChunk = nullptr;
   mRecentChunkArray = nullptr;
   mRecentChunkNumber = 0;
   mCount = 0;
}
