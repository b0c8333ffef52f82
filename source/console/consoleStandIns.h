#pragma once
// Small stand-ins for console and object-model services that the variables and namespaces call.
// Each keeps the contract of the service it stands for and goes when that service is built.

#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;
class Namespace;
class SimObject;

namespace Con
{
   // Whether the global namespace has a visible function of that name; never interns the name.
   bool isFunction(const char* name);
}

// Runs a script function's body in a new call frame and returns its result.
const char* execScriptFunction(CodeBlock* code, U32 functionOffset, StringTableEntry functionName,
                               Namespace* ns, S32 argc, const char** argv, StringTableEntry package);

