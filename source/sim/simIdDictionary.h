#pragma once
// Every registered object by id: a table of chains, one per value of the id's low bits, with at
// least as many chains as objects, so lookups of the dense object ids stay one short walk. The
// table starts small and doubles as objects come: a process with few objects touches few pages
// for it. Each operation holds the dictionary's lock for its whole run, so other threads may look
// objects up. Each thread also remembers the object it found last: finding it again (a script
// calling methods of one object in a loop) takes neither the walk nor the lock, for as long as no
// object has entered or left any dictionary since.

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

   // Pushes the object at the head of its chain. The inserting thread then finds it without the
   // walk: objects are most often used right after they are made.
   void insert(SimObject* object);
   // Gives the object the first id from counter on that no object holds, moves counter past it
   // and inserts the object, all under one hold of the lock.
   void insertWithFreeId(SimObject* object, SimObjectId& counter);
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
   SimObject*& chainOf(SimObjectId id) { return mTable[id & (mTableSize - 1)]; }
   // The caller holds the lock.
   SimObject* walkChain(SimObjectId id);
   void insertLocked(SimObject* object);
   // Doubles the chains and moves every object to its chain in the new table.
   void grow();

   static constexpr U32 FirstTableSize = 64;

   static inline std::atomic<U64> sChangeCount{0};

   // mTableSize chains, a power of two; heap memory, so a leak checker sees the objects they hold.
   SimObject** mTable;
   U32 mTableSize = FirstTableSize;
   U32 mCount = 0;
   Mutex mMutex;
};
