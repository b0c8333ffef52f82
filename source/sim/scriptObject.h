#pragma once
// An object whose behaviour scripts give it, through the methods of its name's, its "class"'s and
// its "superclass"'s namespaces. It tells its scripts when it is added and removed.

#include "sim/objectRecycling.h"
#include "sim/simObject.h"

class ScriptObject : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(ScriptObject);
   // Scripts make and delete these by the thousand.
   static void* operator new(dsize_t size) { return ObjectRecycling::take(size); }
   static void operator delete(void* memory, dsize_t size) { ObjectRecycling::give(memory, size); }

   ScriptObject();

   // After registration: the script method "onAdd".
   bool onAdd() override;
   // Before removal: the script method "onRemove".
   void onRemove() override;
};
