#pragma once
// Selecting the object that a script variable names, for the interpreter's field and method
// instructions, without writing the variable's text when it needs no writing.

#include "platform/types.h"

class SimObject;
class VariableEntry;

namespace ObjectSelection
{
   // The object that Sim::findObject would find for the variable's text, as selecting an object
   // reads it (an empty text or one holding a space names none). Null when none is found, or when
   // the text cannot be known without writing it (a number that "%g" writes otherwise than as
   // plain digits, a negative number, a native variable): the caller then writes the text and
   // selects through it.
   SimObject* findObjectOfVariable(const VariableEntry* variable);
   // The object that Sim::findObject would find for the "%d" text of value; null when none is
   // found or the text could be a name (a negative number).
   SimObject* findObjectOfNumber(S32 value);
}
