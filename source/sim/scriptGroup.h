#pragma once
// A group whose behaviour scripts give it, told like a ScriptObject when it is added and removed.

#include "sim/simGroup.h"

class ScriptGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   ConsoleClass(ScriptGroup);

   // After registration: the script method "onAdd".
   bool onAdd() override;
   // Before the members are removed: the script method "onRemove".
   void onRemove() override;
};
