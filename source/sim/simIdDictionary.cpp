#include "sim/simIdDictionary.h"

SimIdDictionary::SimIdDictionary()
{
   for (SimObject*& head : mTable)
   {
      head = nullptr;
   }
}

void SimIdDictionary::insert(SimObject* object)
{
   mMutex.lock();
   SimObject*& head = mTable[object->getId() & TableMask];
   object->mNextIdObject = head;
   head = object;
   mMutex.unlock();
}

SimObject* SimIdDictionary::find(SimObjectId id)
{
   if (id == 0)
   {
      return nullptr;
   }
   mMutex.lock();
   SimObject* walk = mTable[id & TableMask];
   while (walk && walk->getId() != id)
   {
      walk = walk->mNextIdObject;
   }
   mMutex.unlock();
   return walk;
}

void SimIdDictionary::remove(SimObject* object)
{
   mMutex.lock();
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
