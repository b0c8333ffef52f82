#pragma once
// Registered objects by name. The same table serves twice with different chain links: the
// global dictionary of every named object and each group's dictionary of its named members.
// Names are StringTable entries, hashed and compared by address; of several objects with one
// name a lookup finds the one inserted last. Like all simulation state the dictionaries belong to
// the main thread, so they take no lock.

#include "sim/simObject.h"

class SimNameDictionary
{
public:
   enum
   {
      InitialBucketCount = 29,
   };

   // The link that chains the objects of this dictionary.
   enum class Link
   {
      Group,
      Manager,
   };

   // initialBuckets 0 makes the buckets on the first insert.
   SimNameDictionary(Link link, U32 initialBuckets);
   ~SimNameDictionary();
   SimNameDictionary(const SimNameDictionary&) = delete;
   SimNameDictionary& operator=(const SimNameDictionary&) = delete;

   // The value of an object's link while it is in no dictionary of that kind.
   static SimObject* notInDictionary() { return reinterpret_cast<SimObject*>(~uintptr_t(0)); }

   // Unnamed objects are not entered.
   void insert(SimObject* object);
   SimObject* find(StringTableEntry name);
   // Nothing when the object is not in this dictionary.
   void remove(SimObject* object);

   U32 getBucketCount() const { return mBucketCount; }
   U32 getCount() const { return mCount; }

private:
   SimObject*& next(SimObject* object) const;
   U32 bucketOf(StringTableEntry name) const;
   void grow();

   Link mLink;
   SimObject** mBuckets;
   U32 mBucketCount;
   U32 mCount;
};
