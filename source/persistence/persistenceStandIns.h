#pragma once
// A stand-in for the object writer's field filter, which comes with object persistence. It keeps
// the filter's contract for plain objects and goes when SimObject::writeField is built.

#include "core/stringTable.h"

class SimObject;

// SimObject::writeField: whether the object's text form writes the field with that value.
bool simObjectWriteField(SimObject* object, StringTableEntry fieldName, const char* value);
