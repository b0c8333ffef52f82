/*
 * Stores text values under interned names in a small hash table. Names are hashed and compared by
 * address, so a caller must pass the interned pointer and not just equal text. Adding or removing
 * a field raises the version and takes a new stamp, while rewriting a value leaves both alone and
 * keeps the entry in place. Entries and whole dictionaries are recycled through free lists. An
 * entry holds short texts itself and longer ones in a heap block.
 */
#include "sim/dynamicFieldDictionary.h"

#include "console/scriptNumbers.h"
#include "core/chunkAllocator.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <bit>

namespace
{
   constexpr U32 EntryBlockSize = 16376;

   // Entries of every dictionary, never returned to the heap; freed ones wait for reuse.
   DynamicFieldDictionary::Entry* gFreeEntries = nullptr;

   // Shared by all dictionaries, so two of them do not carry the same stamp, even when one reuses
   // the other's memory. The first stamp given out is 1.
   U64 gStampCount = 0;

   // Freed dictionaries, chained through their first word.
   void* gFreeDictionaries = nullptr;

   DynamicFieldDictionary::Entry* allocEntry()
   {
      static ChunkAllocator* allocator = new ChunkAllocator(EntryBlockSize);
      if (gFreeEntries)
      {
         DynamicFieldDictionary::Entry* entry = gFreeEntries;
         gFreeEntries = entry->next;
         return entry;
      }
      // Raw memory, as a reused entry also holds leftovers: the caller has to set the fields
      // itself.
      return static_cast<DynamicFieldDictionary::Entry*>(
         allocator->alloc(sizeof(DynamicFieldDictionary::Entry)));
   }

   void freeEntry(DynamicFieldDictionary::Entry* entry)
   {
      // The short text is part of the entry, so only a separate block goes back to the heap.
      if (entry->text != entry->shortText)
      {
         memFree(entry->text);
      }
      entry->text = nullptr;
      entry->next = gFreeEntries;
      gFreeEntries = entry;
   }
}

void* DynamicFieldDictionary::operator new(size_t size)
{
   if (!gFreeDictionaries)
   {
      return ::operator new(size);
   }
   // The size is not looked at here, so every block on the list must be as large as a
   // DynamicFieldDictionary.
   void* block = gFreeDictionaries;
   gFreeDictionaries = *static_cast<void**>(block);
   return block;
}

void DynamicFieldDictionary::operator delete(void* block)
{
   *static_cast<void**>(block) = gFreeDictionaries;
   gFreeDictionaries = block;
}

DynamicFieldDictionary::DynamicFieldDictionary()
    : mUsedBuckets(0), mCount(0), mVersion(0), mStamp(++gStampCount)
{
   for (Entry*& head : mHashTable)
   {
      head = nullptr;
   }
}

DynamicFieldDictionary::~DynamicFieldDictionary()
{
   while (mUsedBuckets)
   {
      // Visits only buckets in use, lowest first. With bits 2 and 4 set (binary 10100) it frees
      // bucket 2, the next line leaves 10000, then it frees bucket 4 and stops.
      const U32 bucket = U32(std::countr_zero(mUsedBuckets));
      mUsedBuckets &= mUsedBuckets - 1;
      for (Entry* entry = mHashTable[bucket]; entry;)
      {
         // Read first, because freeEntry reuses next to chain the entry into the free list.
         Entry* next = entry->next;
         freeEntry(entry);
         entry = next;
      }
   }
}

U32 DynamicFieldDictionary::bucketOf(StringTableEntry slotName)
{
   // The result is also a bit position in the 32-bit mask of used buckets, so HashTableSize must
   // not exceed 32.
   return U32((uintptr_t(slotName) >> 2) % HashTableSize);
}

void DynamicFieldDictionary::raiseVersion()
{
   mVersion++;
   mStamp = ++gStampCount;
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::setFieldValue(StringTableEntry slotName, const char* value)
{
   const U32 bucket = bucketOf(slotName);
   // Points at whatever pointer leads to the entry, the bucket head or the previous entry's next.
   // Unlinking and appending thus need no special case for the first entry.
   Entry** link = &mHashTable[bucket];
   while (*link && (*link)->slotName != slotName)
   {
      link = &(*link)->next;
   }
   // Null or empty text removes the field. If the field is not there, nothing changes, the version
   // included.
   if (!value || !*value)
   {
      if (*link)
      {
         Entry* entry = *link;
         *link = entry->next;
         freeEntry(entry);
         mCount--;
         if (!mHashTable[bucket])
         {
            mUsedBuckets &= ~(U32(1) << bucket);
         }
         raiseVersion();
      }
      return nullptr;
   }
   if (*link)
   {
      setEntryValue(*link, value);
      return *link;
   }
   Entry* entry = allocEntry();
   entry->slotName = slotName;
   // Text and capacity must be set before storeText, which reads both to decide whether the text
   // fits.
   entry->text = entry->shortText;
   entry->capacity = sizeof(entry->shortText);
   storeText(entry, value, strLength(value));
   entry->hasNumbers = false;
   entry->undeclared = false;
   entry->next = nullptr;
   *link = entry;
   mUsedBuckets |= U32(1) << bucket;
   mCount++;
   raiseVersion();
   return entry;
}

void DynamicFieldDictionary::setEntryValue(Entry* entry, const char* value)
{
   storeText(entry, value, strLength(value));
   // Numbers read earlier belong to the old text and must not be used again.
   entry->hasNumbers = false;
}

void DynamicFieldDictionary::readNumbersOfText(Entry* entry)
{
   ScriptNumbers::textToNumbers(entry->getValue(), &entry->floatValue, &entry->intValue);
   entry->hasNumbers = true;
}

void DynamicFieldDictionary::formatPendingText(const Entry* entry)
{
   // Formats the whole number only, so a value with a fraction must not be left pending.
   ScriptNumbers::formatS32(entry->text, entry->intValue);
   entry->textPending = false;
}

void DynamicFieldDictionary::storeText(Entry* entry, const char* text, dsize_t length)
{
   // A field rewritten in a loop keeps its block while the new text fits. The text may lie in
   // that block.
   entry->textPending = false;
   // Strictly less, to leave room for the terminator: a capacity of 16 takes at most 15
   // characters.
   if (length < entry->capacity)
   {
      memMove(entry->text, text, length);
      entry->text[length] = '\0';
      return;
   }
   // The new block is longer than the short one, so every block takes any whole number's text and
   // a field written with numbers is written in place.
   const dsize_t capacity = length + 1;
   char* copy = static_cast<char*>(memAlloc(capacity));
   memCopy(copy, text, length);
   copy[length] = '\0';
   // Freed only after the copy, since the new text may lie in the old block.
   if (entry->text != entry->shortText)
   {
      memFree(entry->text);
   }
   entry->text = copy;
   entry->capacity = U32(capacity);
}

const char* DynamicFieldDictionary::getFieldValue(StringTableEntry slotName) const
{
   const Entry* entry = findEntry(slotName);
   return entry ? entry->getValue() : nullptr;
}

DynamicFieldDictionary::Entry* DynamicFieldDictionary::findEntry(StringTableEntry slotName) const
{
   for (Entry* walk = mHashTable[bucketOf(slotName)]; walk; walk = walk->next)
   {
      if (walk->slotName == slotName)
      {
         return walk;
      }
   }
   return nullptr;
}

void DynamicFieldDictionary::copyFrom(const DynamicFieldDictionary& source)
{
   if (&source == this)
   {
      return;
   }
   // Raised even when every field already exists here or the source is empty. Fields that the
   // source lacks are kept, so this merges and does not replace.
   raiseVersion();
   for (DynamicFieldDictionaryIterator walk(&source); *walk; ++walk)
   {
      setFieldValue(walk->slotName, walk->getValue());
   }
}

DynamicFieldDictionaryIterator::DynamicFieldDictionaryIterator(const DynamicFieldDictionary* dictionary)
    : mDictionary(dictionary), mBucket(-1), mEntry(nullptr)
{
   // The bucket starts at -1 and is raised before use, so the search begins at 0. A null
   // dictionary leaves the entry null, which is also how the end looks.
   findBucket();
}

DynamicFieldDictionaryIterator& DynamicFieldDictionaryIterator::operator++()
{
   // Reads the current entry's next, so step past an entry before removing it: freeing redirects
   // next into the free list. Fields come in bucket order, not in the order they were set.
   mEntry = mEntry ? mEntry->next : nullptr;
   if (!mEntry)
   {
      findBucket();
   }
   return *this;
}

void DynamicFieldDictionaryIterator::findBucket()
{
   if (!mDictionary)
   {
      return;
   }
   while (!mEntry && ++mBucket < DynamicFieldDictionary::HashTableSize)
   {
      mEntry = mDictionary->getBucket(U32(mBucket));
   }
}
