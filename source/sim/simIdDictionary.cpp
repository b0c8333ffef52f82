#include "sim/simIdDictionary.h"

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
{
   for (SimObject*& head : mTable)
   {
      head = nullptr;
   }
}

SimIdDictionary::~SimIdDictionary()
{
   // Another dictionary may later take this one's address.
   sChangeCount.fetch_add(1);
}

void SimIdDictionary::insert(SimObject* object)
{
   mMutex.lock();
   sChangeCount.fetch_add(1);
   SimObject*& head = mTable[object->getId() & TableMask];
   object->mNextIdObject = head;
   head = object;
   mMutex.unlock();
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
   SimObject* walk = mTable[id & TableMask];
   while (walk && walk->getId() != id)
   {
      walk = walk->mNextIdObject;
   }
   if (walk)
   {
      last = {this, sChangeCount.load(std::memory_order_relaxed), id, walk};
   }
   mMutex.unlock();
   return walk;
}

void SimIdDictionary::remove(SimObject* object)
{
   mMutex.lock();
   sChangeCount.fetch_add(1);
   for (SimObject** link = &mTable[object->getId() & TableMask]; *link; link = &(*link)->mNextIdObject)
   {
      if (*link == object)
      {
         *link = object->mNextIdObject;
         object->mNextIdObject = nullptr;
         break;
      }
   }
   mMutex.unlock();
}
