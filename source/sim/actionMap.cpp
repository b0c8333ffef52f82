#include "sim/actionMap.h"

#include "platform/serviceTrace.h"

// No binding exists yet: no map takes an event.

void ActionMap::createGlobalActionMap()
{
   ServiceTrace::note("ActionMap::createGlobalActionMap");
}

bool ActionMap::handleEventGlobal(const InputEvent* event)
{
   (void)event;
   ServiceTrace::note("ActionMap::handleEventGlobal");
   return false;
}

bool ActionMap::handleEvent(const InputEvent* event)
{
   (void)event;
   ServiceTrace::note("ActionMap::handleEvent");
   return false;
}
