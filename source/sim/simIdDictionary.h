#pragma once
// Every registered object by id: a fixed table of 4096 chains (one per value of the id's low 12
// bits), so lookups of the dense object ids stay one short walk. Each operation holds the
// dictionary's lock for its whole run, so other threads may look objects up. Each thread also
// remembers the object it found last: finding it again (a script calling methods of one object
// in a loop) takes neither the walk nor the lock, for as long as no object has entered or left
// any dictionary since.

#include "platform/threads/mutex.h"
#include "sim/simObject.h"

#include <atomic>

class SimIdDictionary
{
public:
   SimIdDictionary();
   ~SimIdDictionary();
   SimIdDictionary(const SimIdDictionary&) = delete;
   SimIdDictionary& operator=(const SimIdDictionary&) = delete;

   // Pushes the object at the head of its chain.
   void insert(SimObject* object);
   // Null for 0 and for ids no object holds.
   SimObject* find(SimObjectId id);
   // Nothing when the object is not in the dictionary.
   void remove(SimObject* object);

   // Moves with every insertion and removal in any dictionary, and every dictionary's end: an
   // object remembered for an id is the one that id finds for as long as the count stays.
   static U64 getChangeCount() { return sChangeCount.load(std::memory_order_acquire); }

private:
   // The walk and the lock, kept apart so that finding the last object found again stays short.
   SimObject* findInTable(SimObjectId id);

   enum
   {
      TableSize = 4096,
      TableMask = TableSize - 1,
   };

   static inline std::atomic<U64> sChangeCount{0};

   SimObject* mTable[TableSize];
   Mutex mMutex;
};
