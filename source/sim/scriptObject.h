#pragma once
// An object whose behaviour scripts give it, through the methods of its name's, its "class"'s and
// its "superclass"'s namespaces. It tells its scripts when it is added and removed.

#include "sim/simObject.h"

class ScriptObject : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(ScriptObject);

   ScriptObject();

   // After registration: the script method "onAdd".
   bool onAdd() override;
   // Before removal: the script method "onRemove".
   void onRemove() override;
};
