#pragma once
// `%x = %x @ e` (or `$x = $x @ e`) and its joins by space, tab and newline, run in place on the
// variable's own text instead of copying the whole text onto the string stack and back
// (AppendToVariable and AppendToVariableDrop in the pre-decoded form).

#include "console/interpreterRun.h"

namespace Interpreter
{
   // Runs the AppendToVariable or AppendToVariableDrop instruction at run.opIp. Returns how many
   // words ran: all it covers; 2 when the variable does not exist yet or is bound to a native
   // one (its lookup ran, and the covered instructions from LoadVarText on build and store the
   // text as before); or 0 when the string stack cannot open another text, and the covered
   // instructions run one by one from the head.
   U32 appendToVariable(Run& run, bool dropsText);
}
