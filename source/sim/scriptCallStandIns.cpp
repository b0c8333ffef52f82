/*
 * Answers every script call with empty text, running nothing.
 */
#include "sim/scriptCallStandIns.h"

const char* Con::execute(SimObject*, S32, const char**, bool)
{
   return "";
}

const char* Con::callMethod(SimObject*, S32, ...)
{
   return "";
}
