/*
 * Decides which fields are written: empty values and parentGroup, whatever its case, are refused.
 */
#include "persistence/persistenceStandIns.h"

#include "platform/platformString.h"

bool simObjectWriteField(SimObject*, StringTableEntry fieldName, const char* value)
{
   return value[0] != '\0' && strCompareNoCase(fieldName, "parentGroup") != 0;
}
