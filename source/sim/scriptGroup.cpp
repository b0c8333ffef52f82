/*
 * Runs the group's script callbacks within its registered life, after the parent's onAdd and
 * before its onRemove.
 */
#include "sim/scriptGroup.h"

#include "console/console.h"

ImplementConsoleClass(ScriptGroup);

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Con::callMethod(this, OnAddCallback);
   return true;
}

void ScriptGroup::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   Parent::onRemove();
}
