/*
 * Keeps objects in chains linked through the objects themselves, so an object can be in one
 * dictionary at a time and must keep its id while it is there. Insertion, removal and destruction
 * raise a change count shared by all dictionaries, which makes every remembered object stale at
 * once. Objects are neither owned nor deleted here.
 */
#include "sim/simIdDictionary.h"

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

SimIdDictionary::SimIdDictionary()
   : mTable(static_cast<SimObject**>(memAllocZeroed(FirstTableSize * sizeof(SimObject*))))
{
   AssertFatal(mTable != nullptr, "SimIdDictionary - out of memory");
}

SimIdDictionary::~SimIdDictionary()
{
   memFree(mTable);
   // What anyone remembered of this dictionary's objects is forgotten with it.
   sChangeCount++;
}

void SimIdDictionary::insert(SimObject* object)
{
   sChangeCount++;
   // The table grows before the chain is chosen, because doubling it changes which chain an id
   // belongs to.
   if (mCount == mTableSize)
   {
      grow();
   }
   SimObject*& head = chainOf(object->getId());
   object->mNextIdObject = head;
   head = object;
   mCount++;
   mLastId = object->getId();
   mLastObject = object;
   // Copied after the count was raised above, so the new object is valid as the remembered one.
   mLastChangeCount = sChangeCount;
}

void SimIdDictionary::insertWithFreeId(SimObject* object, SimObjectId& counter)
{
   // 0 stands for no object and is skipped, also when the counter wraps. walkChain, unlike find,
   // leaves the remembered object alone while ids are probed.
   while (counter == 0 || walkChain(counter))
   {
      counter++;
   }
   object->mId = counter++;
   insert(object);
}

void SimIdDictionary::grow()
{
   const U32 newSize = mTableSize * 2;
   // Doubling 2^31 chains would wrap to 0, which this test detects.
   AssertFatal(newSize > mTableSize, "SimIdDictionary - the table cannot grow further");
   SimObject** oldTable = mTable;
   const U32 oldSize = mTableSize;
   mTable = static_cast<SimObject**>(memAllocZeroed(dsize_t(newSize) * sizeof(SimObject*)));
   AssertFatal(mTable != nullptr, "SimIdDictionary - out of memory");
   mTableSize = newSize;
   for (U32 i = 0; i < oldSize; i++)
   {
      SimObject* walk = oldTable[i];
      while (walk)
      {
         // Read first, since relinking overwrites the object's link. Id 100, for example, moves
         // from chain 36 of 64 to chain 100 of 128.
         SimObject* next = walk->mNextIdObject;
         SimObject*& head = chainOf(walk->getId());
         walk->mNextIdObject = head;
         head = walk;
         walk = next;
      }
   }
   memFree(oldTable);
}

SimObject* SimIdDictionary::find(SimObjectId id)
{
   if (id != 0 && id == mLastId && mLastChangeCount == sChangeCount)
   {
      return mLastObject;
   }
   return id == 0 ? nullptr : findInTable(id);
}

__attribute__((noinline)) SimObject* SimIdDictionary::findInTable(SimObjectId id)
{
   SimObject* walk = walkChain(id);
   if (walk)
   {
      mLastId = id;
      mLastObject = walk;
      mLastChangeCount = sChangeCount;
   }
   return walk;
}

SimObject* SimIdDictionary::walkChain(SimObjectId id)
{
   SimObject* walk = chainOf(id);
   while (walk && walk->getId() != id)
   {
      walk = walk->mNextIdObject;
   }
   return walk;
}

void SimIdDictionary::remove(SimObject* object)
{
   sChangeCount++;
   // link points at the pointer that leads to the object, so the head of a chain and a later entry
   // are unlinked alike.
   for (SimObject** link = &chainOf(object->getId()); *link; link = &(*link)->mNextIdObject)
   {
      if (*link == object)
      {
         *link = object->mNextIdObject;
         object->mNextIdObject = nullptr;
         mCount--;
         break;
      }
   }
}
