#include "sim/scriptGroup.h"

#include "console/console.h"
#include "sim/scriptCallStandIns.h"

ImplementConsoleClass(ScriptGroup);

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Con::callMethod(this, 1, "onAdd");
   return true;
}

void ScriptGroup::onRemove()
{
   Con::callMethod(this, 1, "onRemove");
   Parent::onRemove();
}
