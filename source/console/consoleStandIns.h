#pragma once
// Small stand-ins for console and object-model services that the variables and namespaces call.
// Each keeps the contract of the service it stands for and goes when that service is built.

#include "core/stringTable.h"
#include "platform/types.h"

class CodeBlock;
class Namespace;

namespace Con
{
   // Whether the global namespace has a visible function of that name; never interns the name.
   bool isFunction(const char* name);
   // A buffer for a native result, valid until the next script call.
   char* allocReturnBuffer(U32 bufferSize);
}

// The value of a dotted object path such as "obj.a.b": the first part names an object, each
// further part a field, whose value names the next object while parts follow. Anything missing
// gives the empty text.
const char* getObjectPathValue(const char* path);

// A code block stays alive while script functions refer to it.
void retainCodeBlock(CodeBlock* code);
void releaseCodeBlock(CodeBlock* code);
// Runs a script function's body in a new call frame and returns its result.
const char* execScriptFunction(CodeBlock* code, U32 functionOffset, StringTableEntry functionName, Namespace* ns,
                               S32 argc, const char** argv, StringTableEntry package);
