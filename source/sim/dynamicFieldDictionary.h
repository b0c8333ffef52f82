#pragma once
// The dynamic fields of one object: script-added name and text pairs, beside the static fields
// its class registers. An empty value does not exist: writing one removes the field. Entries are
// recycled through a free list, so only the copies of the values use the heap.

#include "core/stringTable.h"
#include "platform/types.h"

class DynamicFieldDictionary
{
public:
   enum
   {
      HashTableSize = 19,
   };

   struct Entry
   {
      StringTableEntry slotName;
      char* value;
      Entry* next;
   };

   DynamicFieldDictionary();
   ~DynamicFieldDictionary();
   DynamicFieldDictionary(const DynamicFieldDictionary&) = delete;
   DynamicFieldDictionary& operator=(const DynamicFieldDictionary&) = delete;

   // A non-empty value replaces or adds the field; an empty or null one removes it.
   void setFieldValue(StringTableEntry slotName, const char* value);
   // Null when there is no such field.
   const char* getFieldValue(StringTableEntry slotName) const;
   // Sets every field of source here, in its iteration order; fields source lacks stay.
   void copyFrom(const DynamicFieldDictionary& source);
   U32 getFieldCount() const;

   // Raised when a field is added or removed and once per copy; not when a value changes.
   S32 getVersion() const { return mVersion; }
   Entry* getBucket(U32 index) const { return mHashTable[index]; }

private:
   static U32 bucketOf(StringTableEntry slotName);

   Entry* mHashTable[HashTableSize];
   S32 mVersion;
};

// Walks the fields in bucket order, each chain from its head.
class DynamicFieldDictionaryIterator
{
public:
   // A null dictionary gives an empty walk.
   explicit DynamicFieldDictionaryIterator(const DynamicFieldDictionary* dictionary);

   // Null at the end.
   DynamicFieldDictionary::Entry* operator*() const { return mEntry; }
   DynamicFieldDictionary::Entry* operator->() const { return mEntry; }
   DynamicFieldDictionaryIterator& operator++();

private:
   void findBucket();

   const DynamicFieldDictionary* mDictionary;
   S32 mBucket;
   DynamicFieldDictionary::Entry* mEntry;
};
