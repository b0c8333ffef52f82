#pragma once
// Calls a console function the way the interpreter does: found by name in the global namespace
// and run through its member, with the member's argument check and result conversion.

#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/stringTable.h"

#include <string>
#include <vector>

// The function's result as text; "<none>" when no function has the name argv[0].
inline std::string callNative(std::vector<const char*> argv)
{
   Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(argv[0]));
   if (!member)
   {
      return "<none>";
   }
   return member->execute(&gEvalState, S32(argv.size()), argv.data());
}
