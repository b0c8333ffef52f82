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

   struct Node
   {
      const char* text;
      Node* next;
   };

   struct Table
   {
      Table() : allocator(AllocatorBlockSize) {}

      Node** buckets = nullptr;
      U32 bucketCount = 0;
      U32 entryCount = 0;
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

   Node** bucketOf(Table& t, const char* text, U32 length)
   {
      return &t.buckets[StringTable::hashStringn(text, length) % t.bucketCount];
   }

   void resize(Table& t, U32 newCount)
   {
      Node* everyNode = nullptr;
      for (U32 bucket = 0; bucket < t.bucketCount; bucket++)
      {
         Node* node = t.buckets[bucket];
         while (node != nullptr)
         {
            Node* next = node->next;
            node->next = everyNode;
            everyNode = node;
            node = next;
         }
      }

      t.buckets = static_cast<Node**>(memRealloc(t.buckets, dsize_t(newCount) * sizeof(Node*)));
      AssertFatal(t.buckets != nullptr, "StringTable - out of memory");
      memSet(t.buckets, 0, dsize_t(newCount) * sizeof(Node*));
      t.bucketCount = newCount;

      while (everyNode != nullptr)
      {
         Node* node = everyNode;
         everyNode = node->next;
         Node** bucket = &t.buckets[StringTable::hashString(node->text) % newCount];
         node->next = *bucket;
         *bucket = node;
      }
   }

   // text's first length characters hold no terminator.
   StringTableEntry insertText(const char* text, U32 length, bool caseSensitive)
   {
      Table& t = table();
      Node** link = bucketOf(t, text, length);
      for (; *link != nullptr; link = &(*link)->next)
      {
         if (isEntryFor((*link)->text, text, length, caseSensitive))
         {
            return (*link)->text;
         }
      }

      AssertFatal(length < U32_MAX, "StringTable - text too long");
      char* copy = static_cast<char*>(t.allocator.alloc(length + 1));
      memCopy(copy, text, length);
      copy[length] = '\0';

      Node* node = static_cast<Node*>(t.allocator.alloc(sizeof(Node)));
      node->text = copy;
      node->next = nullptr;
      *link = node;
      t.entryCount++;

      if (t.entryCount > 2 * t.bucketCount)
      {
         resize(t, 4 * t.bucketCount - 1);
      }
      return copy;
   }

   StringTableEntry lookupText(const char* text, U32 length)
   {
      Table& t = table();
      for (Node* node = *bucketOf(t, text, length); node != nullptr; node = node->next)
      {
         if (isEntryFor(node->text, text, length, false))
         {
            return node->text;
         }
      }
      return nullptr;
   }
}

void StringTable::create()
{
   AssertFatal(gTable == nullptr, "StringTable::create - the table already exists");
   gTable = new Table;
   gTable->buckets = static_cast<Node**>(memAlloc(InitialBucketCount * sizeof(Node*)));
   AssertFatal(gTable->buckets != nullptr, "StringTable - out of memory");
   memSet(gTable->buckets, 0, InitialBucketCount * sizeof(Node*));
   gTable->bucketCount = InitialBucketCount;
}

void StringTable::destroy()
{
   Table& t = table();
   memFree(t.buckets);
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
