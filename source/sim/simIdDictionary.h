#pragma once
// Every registered object by id: a table of chains, one per value of the id's low bits, with at
// least as many chains as objects, so lookups of the dense object ids stay one short walk. The
// table starts small and doubles as objects come: a process with few objects touches few pages
// for it. Like all simulation state it belongs to the main thread, which registers, finds and
// deletes every object, so it takes no lock. It also remembers the object it found last: finding
// it again (a script calling methods of one object in a loop) takes no walk, for as long as no
// object has entered or left any id dictionary since.

#include "sim/simObject.h"

class SimIdDictionary
{
public:
   SimIdDictionary();
   ~SimIdDictionary();
   SimIdDictionary(const SimIdDictionary&) = delete;
   SimIdDictionary& operator=(const SimIdDictionary&) = delete;

   // Pushes the object at the head of its chain, and remembers it as the last found: objects are
   // most often used right after they are made.
   void insert(SimObject* object);
   // Gives the object the first id from counter on that no object holds, moves counter past it
   // and inserts the object.
   void insertWithFreeId(SimObject* object, SimObjectId& counter);
   // Null for 0 and for ids no object holds.
   SimObject* find(SimObjectId id);
   // Nothing when the object is not in the dictionary.
   void remove(SimObject* object);

   // Moves with every insertion and removal in any dictionary, and every dictionary's end: an
   // object remembered for an id is the one that id finds for as long as the count stays.
   static U64 getChangeCount() { return sChangeCount; }

private:
   // The walk, kept apart so that finding the last object found again stays short.
   SimObject* findInTable(SimObjectId id);
   SimObject*& chainOf(SimObjectId id) { return mTable[id & (mTableSize - 1)]; }
   SimObject* walkChain(SimObjectId id);
   // Doubles the chains and moves every object to its chain in the new table.
   void grow();

   static constexpr U32 FirstTableSize = 64;

   static inline U64 sChangeCount = 0;

   // mTableSize chains, a power of two; heap memory, so a leak checker sees the objects they hold.
   SimObject** mTable;
   U32 mTableSize = FirstTableSize;
   U32 mCount = 0;
   // The object found or inserted last, valid while the change count is mLastChangeCount.
   SimObjectId mLastId = 0;
   SimObject* mLastObject = nullptr;
   U64 mLastChangeCount = 0;
};
