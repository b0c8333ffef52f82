#pragma once
// The dynamic fields of one object: script-added name and text pairs, beside the static fields
// its class registers. An empty value does not exist: writing one removes the field. Entries are
// recycled through a free list, and each holds a short value in a block of its own: only longer
// values use the heap.

#include "core/stringTable.h"
#include "platform/platformMemory.h"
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
      // The field's value. A whole number stored where nothing reads its text at once leaves the
      // text to be formatted here, on its first reading.
      const char* getValue() const
      {
         if (textPending)
         {
            formatPendingText(this);
         }
         return text;
      }

      StringTableEntry slotName;
      // The value's text, out of date while textPending is set: read it through getValue.
      mutable char* text;
      Entry* next;
      // The bytes text's block holds, its terminator included.
      U32 capacity;
      // Set while intValue and floatValue hold what reading the value as numbers gives, so
      // readers of a field in arithmetic read its text once.
      bool hasNumbers;
      // Set while the value is the "%d" text of intValue and text does not hold it yet.
      mutable bool textPending;
      // Set once the owner's class was found to declare no field of this name, so that a place
      // remembering the field need not search the class's fields again.
      bool undeclared;
      S32 intValue;
      F64 floatValue;
      // The block of short values, "-2147483648" among them: text points here until a longer
      // value needs a block from the heap.
      char shortText[16];
   };

   DynamicFieldDictionary();
   ~DynamicFieldDictionary();
   DynamicFieldDictionary(const DynamicFieldDictionary&) = delete;
   DynamicFieldDictionary& operator=(const DynamicFieldDictionary&) = delete;

   // Objects made and deleted by the thousand each take a dictionary: freed ones wait for reuse.
   static void* operator new(size_t size);
   static void operator delete(void* block);

   // A non-empty value replaces or adds the field and gives its entry; an empty or null one
   // removes it and gives null.
   Entry* setFieldValue(StringTableEntry slotName, const char* value);
   // Null when there is no such field.
   const char* getFieldValue(StringTableEntry slotName) const;
   // Sets every field of source here, in its iteration order; fields source lacks stay.
   void copyFrom(const DynamicFieldDictionary& source);
   U32 getFieldCount() const { return mCount; }

   // Null when there is no such field.
   Entry* findEntry(StringTableEntry slotName) const;
   // Replaces the value of a field the dictionary holds with a non-empty one.
   void setEntryValue(Entry* entry, const char* value);
   // Replaces it with text, the "%d" text of value, length bytes long, which reads as value.
   // Inline: a field written with numbers in a loop keeps its block.
   void setEntryInt(Entry* entry, S32 value, const char* text, U32 length)
   {
      if (length < entry->capacity)
      {
         memCopy(entry->text, text, length + 1);
         entry->textPending = false;
      }
      else
      {
         storeText(entry, text, length);
      }
      entry->hasNumbers = true;
      entry->intValue = value;
      entry->floatValue = F64(value);
   }
   // Replaces it with the "%d" text of value, formatted in the entry's block when first read:
   // every block holds a whole number's text.
   static void setEntryIntUnformatted(Entry* entry, S32 value)
   {
      entry->textPending = true;
      entry->hasNumbers = true;
      entry->intValue = value;
      entry->floatValue = F64(value);
   }
   // Reads the entry's value as numbers, as ScriptNumbers::textToNumbers does, unless it holds
   // them already.
   static void readNumbers(Entry* entry)
   {
      if (!entry->hasNumbers)
      {
         readNumbersOfText(entry);
      }
   }

   // Raised when a field is added or removed and once per copy; not when a value changes.
   S32 getVersion() const { return mVersion; }
   // Unique to this dictionary and its set of fields: a process-wide count taken when the
   // dictionary is made and whenever its version is raised. An entry found in a dictionary
   // stays its field's entry while the stamp holds.
   U64 getStamp() const { return mStamp; }
   Entry* getBucket(U32 index) const { return mHashTable[index]; }

private:
   static U32 bucketOf(StringTableEntry slotName);
   static void storeText(Entry* entry, const char* text, dsize_t length);
   static void readNumbersOfText(Entry* entry);
   static void formatPendingText(const Entry* entry);

   void raiseVersion();

   Entry* mHashTable[HashTableSize];
   // Bit b is set while bucket b holds an entry, so that emptying a dictionary of a field or two
   // visits only their buckets.
   U32 mUsedBuckets;
   static_assert(HashTableSize <= 32, "one bit per bucket");
   U32 mCount;
   S32 mVersion;
   U64 mStamp;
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
