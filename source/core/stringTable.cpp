#include "core/stringTable.h"

#include "core/chunkAllocator.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <array>

namespace
{
   constexpr U32 InitialBucketCount = 29;
   constexpr U32 AllocatorBlockSize = 16376;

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

   // A node and its text are one piece, the text right behind the node: packed, a node takes
   // no padding, and an interned array element's name fits with its node in 24 bytes.
   struct __attribute__((packed)) Node
   {
      Node* next;
      // The text's hash, kept so that growing the table need not read the text again.
      U32 hash;

      char* text() { return reinterpret_cast<char*>(this + 1); }
   };
   static_assert(sizeof(Node) == sizeof(Node*) + sizeof(U32));

   // The chains' own hash keeps little of a text's start, so names that differ only in their
   // last characters (array elements: "$a0" to "$a99999") share long chains. A second index
   // over every entry, by a hash that spreads such names, finds an entry without walking its
   // chain. The chains still decide which entry a text gets where several could (texts inserted
   // case-sensitively that differ only in case), and where a new node goes.
   // Packed: the index has at least two slots per entry.
   struct __attribute__((packed)) IndexSlot
   {
      const char* text;
      U32 hash;
   };
   static_assert(sizeof(IndexSlot) == sizeof(const char*) + sizeof(U32));

   constexpr U32 InitialIndexSize = 64;

   struct Table
   {
      Table() : allocator(AllocatorBlockSize) {}

      Node** buckets = nullptr;
      // The last node of each chain, where a new node is linked.
      Node** tails = nullptr;
      U32 bucketCount = 0;
      U32 entryCount = 0;
      // Open addressing over a power-of-two number of slots, at most half of them used.
      IndexSlot* index = nullptr;
      U32 indexSize = 0;
      // Holds every node and every copied text.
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

   // text has no terminator among its first length characters, so an equal entry has at least
   // length characters and entry[length] can be read.
   bool isEntryFor(const char* entry, const char* text, U32 length, bool caseSensitive)
   {
      const S32 difference =
         caseSensitive ? strCompareN(entry, text, length) : strCompareNoCaseN(entry, text, length);
      return difference == 0 && entry[length] == '\0';
   }

   U32 bucketOf(const Table& t, const char* text, U32 length)
   {
      return StringTable::hashStringn(text, length) % t.bucketCount;
   }

   // FNV-1a over the text with letters folded as the chains' hash folds them, then mixed so
   // that the low bits, which pick the slot, depend on every character.
   U32 indexHash(const char* text, U32 length)
   {
      U32 hash = 2166136261u;
      for (U32 i = 0; i < length; i++)
      {
         U32 c = U8(text[i]);
         if (c >= 'A' && c <= 'Z')
         {
            c += 32;
         }
         hash = (hash ^ c) * 16777619u;
      }
      hash ^= hash >> 16;
      hash *= 0x85ebca6bu;
      hash ^= hash >> 13;
      return hash;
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

   enum class IndexAnswer
   {
      Found,
      Absent,
      // Several entries equal the text ignoring case; the first in its chain is the answer.
      AskChain,
   };

   IndexAnswer findInIndex(const Table& t, const char* text, U32 length, U32 hash, bool caseSensitive,
                           StringTableEntry* found)
   {
      U32 matches = 0;
      for (U32 slot = hash & (t.indexSize - 1); t.index[slot].text != nullptr;
           slot = (slot + 1) & (t.indexSize - 1))
      {
         const IndexSlot& entry = t.index[slot];
         if (entry.hash != hash || !isEntryFor(entry.text, text, length, false))
         {
            continue;
         }
         // No two entries are exactly equal, so an exact match is the only one.
         if (caseSensitive && strCompareN(entry.text, text, length) != 0)
         {
            continue;
         }
         *found = entry.text;
         if (caseSensitive)
         {
            return IndexAnswer::Found;
         }
         matches++;
      }
      if (matches == 0)
      {
         return IndexAnswer::Absent;
      }
      return matches == 1 ? IndexAnswer::Found : IndexAnswer::AskChain;
   }

   StringTableEntry findInChain(const Table& t, const char* text, U32 length, bool caseSensitive)
   {
      for (Node* node = t.buckets[bucketOf(t, text, length)]; node != nullptr; node = node->next)
      {
         if (isEntryFor(node->text(), text, length, caseSensitive))
         {
            return node->text();
         }
      }
      return nullptr;
   }

   StringTableEntry find(const Table& t, const char* text, U32 length, U32 hash, bool caseSensitive)
   {
      StringTableEntry found = nullptr;
      switch (findInIndex(t, text, length, hash, caseSensitive, &found))
      {
         case IndexAnswer::Found:
            return found;
         case IndexAnswer::Absent:
            return nullptr;
         default:
            return findInChain(t, text, length, caseSensitive);
      }
   }

   // The same chains as taking every node off onto one list, bucket by bucket, and pushing each
   // back onto the head of its new chain: nodes that share a new chain keep the order in which a
   // walk of the old chains meets them. One walk that appends at the new chains' tails gives it.
   void resize(Table& t, U32 newCount)
   {
      Node** buckets = static_cast<Node**>(memAlloc(dsize_t(newCount) * sizeof(Node*)));
      Node** tails = static_cast<Node**>(memAlloc(dsize_t(newCount) * sizeof(Node*)));
      AssertFatal(buckets != nullptr && tails != nullptr, "StringTable - out of memory");
      memSet(buckets, 0, dsize_t(newCount) * sizeof(Node*));
      memSet(tails, 0, dsize_t(newCount) * sizeof(Node*));

      for (U32 bucket = 0; bucket < t.bucketCount; bucket++)
      {
         Node* node = t.buckets[bucket];
         while (node != nullptr)
         {
            Node* next = node->next;
            node->next = nullptr;
            const U32 target = node->hash % newCount;
            if (tails[target] != nullptr)
            {
               tails[target]->next = node;
            }
            else
            {
               buckets[target] = node;
            }
            tails[target] = node;
            node = next;
         }
      }

      memFree(t.buckets);
      memFree(t.tails);
      t.buckets = buckets;
      t.tails = tails;
      t.bucketCount = newCount;
   }

   // text's first length characters hold no terminator.
   StringTableEntry insertText(const char* text, U32 length, bool caseSensitive)
   {
      Table& t = table();
      const U32 hash = indexHash(text, length);
      if (StringTableEntry existing = find(t, text, length, hash, caseSensitive))
      {
         return existing;
      }

      AssertFatal(length < U32_MAX - sizeof(Node), "StringTable - text too long");
      Node* node = static_cast<Node*>(t.allocator.alloc(U32(sizeof(Node) + length + 1)));
      char* copy = node->text();
      memCopy(copy, text, length);
      copy[length] = '\0';
      node->next = nullptr;
      node->hash = StringTable::hashStringn(text, length);
      const U32 bucket = node->hash % t.bucketCount;
      if (t.tails[bucket] != nullptr)
      {
         t.tails[bucket]->next = node;
      }
      else
      {
         t.buckets[bucket] = node;
      }
      t.tails[bucket] = node;
      t.entryCount++;

      if (t.entryCount * 2 > t.indexSize)
      {
         growIndex(t);
      }
      placeInIndex(t.index, t.indexSize, IndexSlot{copy, hash});

      if (t.entryCount > 2 * t.bucketCount)
      {
         resize(t, 4 * t.bucketCount - 1);
      }
      return copy;
   }

   StringTableEntry lookupText(const char* text, U32 length)
   {
      const Table& t = table();
      return find(t, text, length, indexHash(text, length), false);
   }
}

void StringTable::create()
{
   AssertFatal(gTable == nullptr, "StringTable::create - the table already exists");
   gTable = new Table;
   resize(*gTable, InitialBucketCount);
   growIndex(*gTable);
}

void StringTable::destroy()
{
   Table& t = table();
   memFree(t.buckets);
   memFree(t.tails);
   memFree(t.index);
   delete gTable;
   gTable = nullptr;
}

StringTableEntry StringTable::insert(const char* text, bool caseSensitive)
{
   return insertText(text, fullLength(text), caseSensitive);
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

U32 StringTable::getBucketCount()
{
   return table().bucketCount;
}

U32 StringTable::getEntryCount()
{
   return table().entryCount;
}
