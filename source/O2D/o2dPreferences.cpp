/*
 * Reads a boolean console variable, taking an empty value as true.
 */
#include "O2D/o2dPreferences.h"

#include "console/console.h"

bool o2dPreferenceTrueWhenUnset(const char* name)
{
   const char* value = Con::getVariable(name);
   return value[0] == '\0' || Con::getBoolVariable(name);
}
