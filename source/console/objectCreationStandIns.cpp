#include "console/objectCreationStandIns.h"

bool isMessageObject(SimObject*)
{
   return false;
}

bool isComponentObject(SimObject*)
{
   return false;
}

bool addComponentObject(SimObject*, SimObject*)
{
   return false;
}
