/*
 * Recognises messages by run-time type but no components, so placeChild never reaches
 * addComponentObject.
 */
#include "console/objectCreationStandIns.h"

#include "sim/message.h"

bool isMessageObject(SimObject* object)
{
   return dynamic_cast<Message*>(object) != nullptr;
}

bool isComponentObject(SimObject*)
{
   return false;
}

bool addComponentObject(SimObject*, SimObject*)
{
   return false;
}
