#include "sim/simIdDictionary.h"

#include "platform/platformAssert.h"
#include "platform/platformMemory.h"

namespace
{
   struct LastFound
   {
      const SimIdDictionary* dictionary;
      U64 changeCount;
      SimObjectId id;
      SimObject* object;
   };
   thread_local LastFound tLastFound = {nullptr, 0, 0, nullptr};
}

SimIdDictionary::SimIdDictionary()
   : mTable(static_cast<SimObject**>(memAllocZeroed(FirstTableSize * sizeof(SimObject*))))
{
   AssertFatal(mTable != nullptr, "SimIdDictionary - out of memory");
}

SimIdDictionary::~SimIdDictionary()
{
   memFree(mTable);
   // Another dictionary may later take this one's address.
   sChangeCount.fetch_add(1);
}

void SimIdDictionary::insert(SimObject* object)
{
   mMutex.lock();
   insertLocked(object);
   mMutex.unlock();
}

void SimIdDictionary::insertWithFreeId(SimObject* object, SimObjectId& counter)
{
   mMutex.lock();
   while (counter == 0 || walkChain(counter))
   {
      counter++;
   }
   object->mId = counter++;
   insertLocked(object);
   mMutex.unlock();
}

void SimIdDictionary::insertLocked(SimObject* object)
{
   const U64 changeCount = sChangeCount.fetch_add(1) + 1;
   if (mCount == mTableSize)
   {
      grow();
   }
   SimObject*& head = chainOf(object->getId());
   object->mNextIdObject = head;
   head = object;
   mCount++;
   tLastFound = {this, changeCount, object->getId(), object};
}

void SimIdDictionary::grow()
{
   const U32 newSize = mTableSize * 2;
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
   const LastFound& last = tLastFound;
   if (id != 0 && last.id == id && last.dictionary == this &&
       last.changeCount == sChangeCount.load(std::memory_order_acquire))
   {
      return last.object;
   }
   return id == 0 ? nullptr : findInTable(id);
}

__attribute__((noinline)) SimObject* SimIdDictionary::findInTable(SimObjectId id)
{
   LastFound& last = tLastFound;
   mMutex.lock();
   SimObject* walk = walkChain(id);
   if (walk)
   {
      last = {this, sChangeCount.load(std::memory_order_relaxed), id, walk};
   }
   mMutex.unlock();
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
   mMutex.lock();
   sChangeCount.fetch_add(1);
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
   mMutex.unlock();
}
