/*
 * Calls the object's scripts once the parent's onAdd has succeeded, and again before the parent's
 * onRemove takes it away.
 */
#include "sim/scriptObject.h"

#include "console/console.h"

ImplementConsoleClass(ScriptObject);

ScriptObject::ScriptObject() : SimObject(LinkClassName | LinkSuperClassName) {}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   Con::callMethod(this, OnAddCallback);
   return true;
}

void ScriptObject::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   Parent::onRemove();
}
