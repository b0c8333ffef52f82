#pragma once
// A group whose behaviour scripts give it, told like a ScriptObject when it is added and removed.

#include "sim/objectRecycling.h"
#include "sim/simGroup.h"

class ScriptGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   ConsoleClass(ScriptGroup);
   // Scripts make and delete these by the thousand.
   static void* operator new(dsize_t size) { return ObjectRecycling::take(size); }
   static void operator delete(void* memory, dsize_t size) { ObjectRecycling::give(memory, size); }

   // After registration: the script method "onAdd".
   bool onAdd() override;
   // Before the members are removed: the script method "onRemove".
   void onRemove() override;
};
