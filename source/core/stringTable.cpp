#include "core/stringTable.h"

#include "core/chunkAllocator.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <array>

namespace
{
   constexpr U32 AllocatorBlockSize = 16376;
   // Texts need no alignment, but callers hash entries by their address divided by 4.
   constexpr U32 TextAlignment = 4;

   // Upper- and lower-case letters fold to the same value, so the hash ignores case.
   constexpr std::array<U8, 256> makeFoldTable()
   {
      std::array<U8, 256> table{};
      for (U32 value = 0; value < 256; value++)
      {
         const U32 c = (value >= 'A' && value <= 'Z') ? value + 32 : value;
         table[value] = U8((c * c) % 256);
      }
      return table;
   }

   constexpr std::array<U8, 256> FoldTable = makeFoldTable();

   constexpr std::array<U8, 256> makeLowerCaseTable()
   {
      std::array<U8, 256> table{};
      for (U32 value = 0; value < 256; value++)
      {
         table[value] = U8((value >= 'A' && value <= 'Z') ? value + 32 : value);
      }
      return table;
   }

   constexpr std::array<U8, 256> LowerCaseTable = makeLowerCaseTable();

   // Every entry has one slot, found by a hash that spreads names differing only in their last
   // characters (array elements: "$a0" to "$a99999"). Packed: there are at least two slots per
   // entry.
   struct __attribute__((packed)) IndexSlot
   {
      const char* text;
      U32 hash;
   };
   static_assert(sizeof(IndexSlot) == sizeof(const char*) + sizeof(U32));

   // Marks, in a slot's hash, a text inserted case-sensitively while an entry equal to it
   // ignoring case already existed. A lookup that ignores case answers with the first entry
   // inserted of those equal to its text: the one left unmarked.
   constexpr U32 LaterCaseVariant = 0x80000000u;

   constexpr U32 InitialIndexSize = 64;

   struct Table
   {
      Table() : allocator(AllocatorBlockSize, TextAlignment) {}

      U32 entryCount = 0;
      // Open addressing over a power-of-two number of slots, at most half of them used.
      IndexSlot* index = nullptr;
      U32 indexSize = 0;
      // Holds every copied text.
      ChunkAllocator allocator;
   };

   Table* gTable = nullptr;

   Table& table()
   {
      AssertFatal(gTable != nullptr, "StringTable - used before StringTable::create");
      return *gTable;
   }

   U32 fullLength(const char* text)
   {
      const dsize_t length = strLength(text);
      AssertFatal(length < U32_MAX, "StringTable - text too long");
      return U32(length);
   }

   // Callers may give a length that runs past the text's terminator; never read beyond it.
   U32 boundedLength(const char* text, U32 length)
   {
      U32 bounded = 0;
      while (bounded < length && text[bounded] != '\0')
      {
         bounded++;
      }
      return bounded;
   }

   // FNV-1a over the text with letters folded, then mixed so that the low bits, which pick the
   // slot, depend on every character. The top bit is left for LaterCaseVariant.
   U32 indexHash(const char* text, U32 length)
   {
      U32 hash = 2166136261u;
      // Most names are short: unrolled, the loop's own steps cost less than its characters.
#pragma GCC unroll 4
      for (U32 i = 0; i < length; i++)
      {
         hash = (hash ^ LowerCaseTable[U8(text[i])]) * 16777619u;
      }
      hash ^= hash >> 16;
      hash *= 0x85ebca6bu;
      hash ^= hash >> 13;
      return hash & ~LaterCaseVariant;
   }

   void placeInIndex(IndexSlot* index, U32 size, const IndexSlot& entry)
   {
      U32 slot = entry.hash & (size - 1);
      while (index[slot].text != nullptr)
      {
         slot = (slot + 1) & (size - 1);
      }
      index[slot] = entry;
   }

   void growIndex(Table& t)
   {
      const U32 newSize = t.indexSize ? t.indexSize * 2 : InitialIndexSize;
      AssertFatal(newSize > t.indexSize, "StringTable - the index cannot grow further");
      IndexSlot* grown = static_cast<IndexSlot*>(memAlloc(dsize_t(newSize) * sizeof(IndexSlot)));
      AssertFatal(grown != nullptr, "StringTable - out of memory");
      memSet(grown, 0, dsize_t(newSize) * sizeof(IndexSlot));
      for (U32 i = 0; i < t.indexSize; i++)
      {
         if (t.index[i].text != nullptr)
         {
            placeInIndex(grown, newSize, t.index[i]);
         }
      }
      memFree(t.index);
      t.index = grown;
      t.indexSize = newSize;
   }

   // text has no terminator among its first length characters. The entry equal to it exactly
   // when caseSensitive, else the first inserted of those equal to it ignoring case; null when
   // there is none. *equalIgnoringCase tells whether any entry equals it ignoring case; *freeSlot
   // is the empty slot the search ended at.
   StringTableEntry find(const Table& t, const char* text, U32 length, U32 hash, bool caseSensitive,
                         bool* equalIgnoringCase, U32* freeSlot)
   {
      U32 slot = hash & (t.indexSize - 1);
      for (; t.index[slot].text != nullptr; slot = (slot + 1) & (t.indexSize - 1))
      {
         const IndexSlot& entry = t.index[slot];
         if ((entry.hash & ~LaterCaseVariant) != hash || strCompareNoCaseN(entry.text, text, length) != 0 ||
             entry.text[length] != '\0')
         {
            continue;
         }
         *equalIgnoringCase = true;
         const bool answers = caseSensitive ? strCompareN(entry.text, text, length) == 0
                                            : (entry.hash & LaterCaseVariant) == 0;
         if (answers)
         {
            return entry.text;
         }
      }
      *freeSlot = slot;
      return nullptr;
   }

   // text's first length characters hold no terminator.
   StringTableEntry insertText(const char* text, U32 length, bool caseSensitive)
   {
      Table& t = table();
      const U32 hash = indexHash(text, length);
      bool equalIgnoringCase = false;
      U32 freeSlot = 0;
      if (StringTableEntry existing = find(t, text, length, hash, caseSensitive, &equalIgnoringCase, &freeSlot))
      {
         return existing;
      }

      AssertFatal(length < U32_MAX, "StringTable - text too long");
      char* copy = static_cast<char*>(t.allocator.alloc(length + 1));
      memCopy(copy, text, length);
      copy[length] = '\0';
      t.entryCount++;

      const IndexSlot slot{copy, equalIgnoringCase ? hash | LaterCaseVariant : hash};
      if (t.entryCount * 2 > t.indexSize)
      {
         growIndex(t);
         placeInIndex(t.index, t.indexSize, slot);
      }
      else
      {
         t.index[freeSlot] = slot;
      }
      return copy;
   }

   StringTableEntry lookupText(const char* text, U32 length)
   {
      bool equalIgnoringCase = false;
      U32 freeSlot = 0;
      return find(table(), text, length, indexHash(text, length), false, &equalIgnoringCase, &freeSlot);
   }
}

void StringTable::create()
{
   AssertFatal(gTable == nullptr, "StringTable::create - the table already exists");
   gTable = new Table;
   growIndex(*gTable);
}

void StringTable::destroy()
{
   Table& t = table();
   memFree(t.index);
   delete gTable;
   gTable = nullptr;
}

StringTableEntry StringTable::insert(const char* text, bool caseSensitive)
{
   return insertText(text, fullLength(text), caseSensitive);
}

StringTableEntry StringTable::insert(const char* text, U32 length, bool caseSensitive)
{
   return insertText(text, length, caseSensitive);
}

StringTableEntry StringTable::insertn(const char* text, U32 length)
{
   return insertText(text, boundedLength(text, length), true);
}

StringTableEntry StringTable::lookup(const char* text)
{
   return lookupText(text, fullLength(text));
}

StringTableEntry StringTable::lookupn(const char* text, U32 length)
{
   return lookupText(text, boundedLength(text, length));
}

U32 StringTable::hashString(const char* text)
{
   return hashStringn(text, U32_MAX);
}

U32 StringTable::hashStringn(const char* text, U32 length)
{
   U32 hash = 0;
   for (U32 i = 0; i < length && text[i] != '\0'; i++)
   {
      hash = (hash << 1) ^ FoldTable[U8(text[i])];
   }
   return hash;
}

U32 StringTable::getEntryCount()
{
   return table().entryCount;
}
