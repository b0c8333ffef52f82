#include "sim/scriptObject.h"

#include "console/console.h"
#include "sim/scriptCallStandIns.h"

ImplementConsoleClass(ScriptObject);

ScriptObject::ScriptObject() : SimObject(LinkClassName | LinkSuperClassName) {}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Con::callMethod(this, 1, "onAdd");
   return true;
}

void ScriptObject::onRemove()
{
   Con::callMethod(this, 1, "onRemove");
   Parent::onRemove();
}
