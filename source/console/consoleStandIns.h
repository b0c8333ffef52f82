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

// The object whose script methods the console's completion offers, held by a reference that
// clears itself when the object is deleted. False when no object has that name.
bool setCompletionObject(const char* objectName);
void clearCompletionObject();
// The next method name of the held object's namespace, or null (also without an object).
const char* completeObjectMethod(const char* currentWord, S32 prefixLength, bool forward);
bool hasCompletionObject();

// Wildcard match of text against a pattern of "*" and "?".
bool matchesWildcard(const char* pattern, const char* text, bool caseSensitive);

namespace Con
{
   // Writes source into destination with quotes, backslashes and control characters as escape
   // sequences; destination holds four bytes per source byte.
   void expandEscapeString(char* destination, const char* source);
}

// A text file opened for writing through the resource manager's write check, or, with append,
// for reading and writing at its end. Null when it cannot be opened.
struct ExportFile;
ExportFile* openExportFile(const char* path, bool append);
void writeExportFile(ExportFile* file, const char* text);
void closeExportFile(ExportFile* file);
