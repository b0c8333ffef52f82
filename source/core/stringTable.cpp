#include "core/stringTable.h"

#include "core/stringTableHash.h"

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <array>

using StringTableHash::indexHash;

namespace
{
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

   // Every text sits in a block of this many bytes, or in one of its own when longer, and is
   // named in the index by 32 bits: its block's number and its place in the block, counted in
   // steps of TextAlignment.
   constexpr U32 TextBlockSize = 16384;
   constexpr U32 PlaceBits = 12;
   static_assert((U32(1) << PlaceBits) * TextAlignment == TextBlockSize);
   // Block numbers start at 1: a reference of 0 marks an empty slot.
   constexpr U32 MaxTextBlocks = (U32(1) << (32 - PlaceBits)) - 1;

   // Holds every copied text; texts never move and are freed all at once.
   class TextArena
   {
   public:
      TextArena() = default;
      ~TextArena()
      {
         for (U32 i = 0; i < mBlockCount; i++)
         {
            memFree(mBlocks[i]);
         }
         memFree(mBlocks);
      }
      TextArena(const TextArena&) = delete;
      TextArena& operator=(const TextArena&) = delete;

      // Room for size bytes, and the reference that finds them again.
      char* alloc(U32 size, U32* reference)
      {
         if (mCurrent != 0 && size <= TextBlockSize - mUsed)
         {
            *reference = (mCurrent << PlaceBits) | (mUsed / TextAlignment);
            char* room = mBlocks[mCurrent - 1] + mUsed;
            mUsed += roundUp(size);
            return room;
         }
         return allocInNewBlock(size, reference);
      }
      const char* textOf(U32 reference) const
      {
         return mBlocks[(reference >> PlaceBits) - 1] +
                (reference & ((U32(1) << PlaceBits) - 1)) * TextAlignment;
      }

   private:
      static U32 roundUp(U32 size) { return (size + TextAlignment - 1) & ~(TextAlignment - 1); }

      char* allocInNewBlock(U32 size, U32* reference)
      {
         AssertFatal(mBlockCount < MaxTextBlocks, "StringTable - too many texts");
         if (mBlockCount == mBlockCapacity)
         {
            mBlockCapacity = mBlockCapacity ? mBlockCapacity * 2 : 64;
            mBlocks = static_cast<char**>(memRealloc(mBlocks, dsize_t(mBlockCapacity) * sizeof(char*)));
         }
         // A text longer than a block gets one of its own, and the block being filled stays the
         // current one.
         const bool ownBlock = size > TextBlockSize;
         char* block = static_cast<char*>(memAlloc(ownBlock ? size : TextBlockSize));
         mBlocks[mBlockCount++] = block;
         *reference = mBlockCount << PlaceBits;
         if (!ownBlock)
         {
            mCurrent = mBlockCount;
            mUsed = roundUp(size);
         }
         return block;
      }

      char** mBlocks = nullptr;
      U32 mBlockCount = 0;
      U32 mBlockCapacity = 0;
      // The number of the block being filled (from 1; 0 before the first), and the bytes taken
      // in it.
      U32 mCurrent = 0;
      U32 mUsed = 0;
   };

   // Every entry has one slot, found by a hash that spreads names differing before their last
   // two characters (array elements: "$a0" to "$a99999") and keeps those differing only in them
   // side by side: a loop making elements fills neighbouring slots per hundred names rather than
   // a hundred slots anywhere in megabytes. There are at least two slots per entry: the text is named by
   // its arena reference rather than its address.
   struct IndexSlot
   {
      U32 text;
      U32 hash;
   };

   // Marks, in a slot's hash, a text inserted case-sensitively while an entry equal to it
   // ignoring case already existed. A lookup that ignores case answers with the first entry
   // inserted of those equal to its text: the one left unmarked.
   constexpr U32 LaterCaseVariant = ~StringTableHash::HashBits;

   // Room for the names the engine's start-up interns (functions, classes, fields and their
   // documentation: some 2,600, more than 4,096 slots hold at half use), so the index does not
   // grow while the engine starts.
   constexpr U32 InitialIndexSize = 8192;
   // A slot taken is passed over by this many: the next slots are most often its neighbours'.
   constexpr U32 ProbeStep = 101;

   struct Table
   {
      U32 entryCount = 0;
      // Open addressing over a power-of-two number of slots, at most half of them used.
      IndexSlot* index = nullptr;
      U32 indexSize = 0;
      TextArena texts;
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

   void placeInIndex(IndexSlot* index, U32 size, const IndexSlot& entry)
   {
      U32 slot = entry.hash & (size - 1);
      while (index[slot].text != 0)
      {
         slot = (slot + ProbeStep) & (size - 1);
      }
      index[slot] = entry;
   }

   void growIndex(Table& t)
   {
      const U32 newSize = t.indexSize ? t.indexSize * 2 : InitialIndexSize;
      AssertFatal(newSize > t.indexSize, "StringTable - the index cannot grow further");
      IndexSlot* grown = static_cast<IndexSlot*>(memAllocZeroed(dsize_t(newSize) * sizeof(IndexSlot)));
      AssertFatal(grown != nullptr, "StringTable - out of memory");
      for (U32 i = 0; i < t.indexSize; i++)
      {
         if (t.index[i].text != 0)
         {
            placeInIndex(grown, newSize, t.index[i]);
         }
      }
      memFree(t.index);
      t.index = grown;
      t.indexSize = newSize;
   }

   // Most names are short: one of 4 to 16 characters is copied in two overlapping pieces of a
   // fixed size, which take no call.
   inline void copyText(char* to, const char* from, U32 length)
   {
      if (length >= 8 && length <= 16)
      {
         memCopy(to, from, 8);
         memCopy(to + length - 8, from + length - 8, 8);
      }
      else if (length >= 4 && length < 8)
      {
         memCopy(to, from, 4);
         memCopy(to + length - 4, from + length - 4, 4);
      }
      else
      {
         memCopy(to, from, length);
      }
   }

   // Whether the entry's text is text's length characters, equal ignoring case (the hash's
   // folding, which is the C locale's). Most names are short: a loop in place costs less than a
   // call to the C library's comparison.
   inline bool equalsIgnoringCase(const char* entryText, const char* text, U32 length)
   {
      for (U32 i = 0; i < length; i++)
      {
         if (StringTableHash::LowerCaseTable[U8(entryText[i])] != StringTableHash::LowerCaseTable[U8(text[i])])
         {
            return false;
         }
      }
      return entryText[length] == '\0';
   }

   // text has no terminator among its first length characters. The entry equal to it exactly
   // when caseSensitive, else the first inserted of those equal to it ignoring case; null when
   // there is none. *equalIgnoringCase tells whether any entry equals it ignoring case; *freeSlot
   // is the empty slot the search ended at. Inline: its out-parameters then live in registers.
   __attribute__((always_inline)) inline StringTableEntry find(const Table& t, const char* text, U32 length, U32 hash, bool caseSensitive,
                         bool* equalIgnoringCase, U32* freeSlot)
   {
      U32 slot = hash & (t.indexSize - 1);
      for (; t.index[slot].text != 0; slot = (slot + ProbeStep) & (t.indexSize - 1))
      {
         const IndexSlot& entry = t.index[slot];
         if ((entry.hash & ~LaterCaseVariant) != hash)
         {
            continue;
         }
         const char* entryText = t.texts.textOf(entry.text);
         if (!equalsIgnoringCase(entryText, text, length))
         {
            continue;
         }
         *equalIgnoringCase = true;
         const bool answers = caseSensitive ? strCompareN(entryText, text, length) == 0
                                            : (entry.hash & LaterCaseVariant) == 0;
         if (answers)
         {
            return entryText;
         }
      }
      *freeSlot = slot;
      return nullptr;
   }

   // text's first length characters hold no terminator; hash is indexHash's value for them.
   __attribute__((always_inline)) inline StringTableEntry insertHashedText(const char* text, U32 length, U32 hash, bool caseSensitive, bool* inserted)
   {
      Table& t = table();
      bool equalIgnoringCase = false;
      U32 freeSlot = 0;
      if (StringTableEntry existing = find(t, text, length, hash, caseSensitive, &equalIgnoringCase, &freeSlot))
      {
         return existing;
      }
      if (inserted)
      {
         *inserted = true;
      }

      AssertFatal(length < U32_MAX, "StringTable - text too long");
      U32 reference;
      char* copy = t.texts.alloc(length + 1, &reference);
      copyText(copy, text, length);
      copy[length] = '\0';
      t.entryCount++;

      const IndexSlot slot{reference, equalIgnoringCase ? hash | LaterCaseVariant : hash};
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

   StringTableEntry insertText(const char* text, U32 length, bool caseSensitive, bool* inserted = nullptr)
   {
      return insertHashedText(text, length, indexHash(text, length), caseSensitive, inserted);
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

StringTableEntry StringTable::insert(const char* text, U32 length, bool caseSensitive, bool* inserted)
{
   if (inserted)
   {
      *inserted = false;
   }
   return insertText(text, length, caseSensitive, inserted);
}

StringTableEntry StringTable::insertHashed(const char* text, U32 length, U32 hash)
{
   return insertHashedText(text, length, hash, false, nullptr);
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
