/*
 * Keeps named objects in a chained hash table whose links live in the objects themselves, so only
 * the bucket array is ever allocated. Inserting, finding and removing pick the chain with bucketOf
 * and step along it with next, which chooses the link field for this kind of dictionary. An
 * object's name must stay the same while it is entered, because remove searches the bucket of the
 * present name.
 */
#include "sim/simNameDictionary.h"

#include "platform/platformMemory.h"

namespace
{
   SimObject** newBuckets(U32 count)
   {
      SimObject** buckets = static_cast<SimObject**>(memAlloc(sizeof(SimObject*) * count));
      for (U32 i = 0; i < count; i++)
      {
         buckets[i] = nullptr;
      }
      return buckets;
   }
}

SimNameDictionary::SimNameDictionary(Link link, U32 initialBuckets)
    : mLink(link), mBuckets(initialBuckets ? newBuckets(initialBuckets) : nullptr),
      mBucketCount(initialBuckets), mCount(0)
{
}

SimNameDictionary::~SimNameDictionary()
{
   // The entered objects are not owned and keep whatever their links held.
   memFree(mBuckets);
}

SimObject*& SimNameDictionary::next(SimObject* object) const
{
   return mLink == Link::Group ? object->mNextNameObject : object->mNextManagerNameObject;
}

U32 SimNameDictionary::bucketOf(StringTableEntry name) const
{
   // Entries are at least 4-byte aligned; the low 32 bits of the rest spread them well enough,
   // and their division is the quicker one.
   return U32(uintptr_t(name) >> 2) % mBucketCount;
}

void SimNameDictionary::insert(SimObject* object)
{
   if (!object->getName())
   {
      return;
   }
   if (!mBuckets)
   {
      mBucketCount = InitialBucketCount;
      mBuckets = newBuckets(mBucketCount);
   }
   SimObject*& head = mBuckets[bucketOf(object->getName())];
   next(object) = head;
   head = object;
   mCount++;
   // Keeps the average chain at one object or less: the 30th insert into 29 buckets grows the
   // table to 59.
   if (mCount > mBucketCount)
   {
      grow();
   }
}

void SimNameDictionary::grow()
{
   const U32 oldCount = mBucketCount;
   SimObject** oldBuckets = mBuckets;
   mBucketCount = oldCount * 2 + 1;
   mBuckets = newBuckets(mBucketCount);
   for (U32 i = 0; i < oldCount; i++)
   {
      SimObject* walk = oldBuckets[i];
      while (walk)
      {
         // Appending keeps the order of objects of one name, so the newest is still found first.
         SimObject* following = next(walk);
         SimObject** tail = &mBuckets[bucketOf(walk->getName())];
         while (*tail)
         {
            tail = &next(*tail);
         }
         *tail = walk;
         next(walk) = nullptr;
         walk = following;
      }
   }
   memFree(oldBuckets);
}

SimObject* SimNameDictionary::find(StringTableEntry name)
{
   if (!name)
   {
      return nullptr;
   }
   // The bucket test must come before bucketOf, which would divide by zero while there are no
   // buckets.
   SimObject* walk = mBuckets ? mBuckets[bucketOf(name)] : nullptr;
   while (walk && walk->getName() != name)
   {
      walk = next(walk);
   }
   return walk;
}

void SimNameDictionary::remove(SimObject* object)
{
   // A null link marks the last object of a chain, so absence needs a marker of its own.
   if (next(object) == notInDictionary() || !object->getName())
   {
      return;
   }
   if (mBuckets)
   {
      for (SimObject** link = &mBuckets[bucketOf(object->getName())]; *link; link = &next(*link))
      {
         if (*link == object)
         {
            *link = next(object);
            next(object) = notInDictionary();
            mCount--;
            break;
         }
      }
   }
}
