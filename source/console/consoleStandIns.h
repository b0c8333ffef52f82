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

// The object named by a name, a decimal id or a "/"-separated path, or null.
SimObject* findPathObject(const char* name);
// The object's name, or null when it has none.
StringTableEntry getObjectName(SimObject* object);
U32 getObjectId(SimObject* object);
// The value of the object's field (no array index), or null when it has none.
const char* getPathField(SimObject* object, StringTableEntry fieldName);

// Runs a script function's body in a new call frame and returns its result.
const char* execScriptFunction(CodeBlock* code, U32 functionOffset, StringTableEntry functionName,
                               Namespace* ns, S32 argc, const char** argv, StringTableEntry package);

// The object whose script methods the console's completion offers, held by a reference that
// clears itself when the object is deleted. False when no object has that name.
bool setCompletionObject(const char* objectName);
void clearCompletionObject();
// The next method name of the held object's namespace, or null (also without an object).
const char* completeObjectMethod(const char* currentWord, S32 prefixLength, bool forward);
bool hasCompletionObject();

// Wildcard match of text against a pattern of "*" and "?".
bool matchesWildcard(const char* pattern, const char* text, bool caseSensitive);
