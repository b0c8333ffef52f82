/*
 * Tells messages and components apart by class cast, and attaches components for placeChild.
 */
#include "console/objectCreationKinds.h"

#include "sim/message.h"
#include "sim/simComponent.h"

bool isMessageObject(SimObject* object)
{
   return classCast<Message>(object) != nullptr;
}

bool isComponentObject(SimObject* object)
{
   return classCast<SimComponent>(object) != nullptr;
}

bool addComponentObject(SimObject* parent, SimObject* component)
{
   // Neither cast is checked: placeChild calls this only after isComponentObject accepted both
   // objects.
   return static_cast<SimComponent*>(parent)->addComponent(static_cast<SimComponent*>(component));
}
