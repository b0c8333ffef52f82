#pragma once
// The lines tracing prints around script calls, and the warning for a call nothing answers. They
// own large line buffers and stay out of line, so that the frames of the interpreter's runs stay
// small and deep script recursion fits the native stack.

#include "core/stringTable.h"
#include "platform/types.h"

class Namespace;
class SimObject;

namespace ScriptTrace
{
   // "Entering [package]namespace::function(arguments)", with argv[1] to argv[argCount].
   void traceEntering(StringTableEntry package, Namespace* ns, StringTableEntry functionName, S32 argCount,
                      const char** argv);
   // "Leaving [package]namespace::function() - return result".
   void traceLeaving(StringTableEntry package, Namespace* ns, StringTableEntry functionName,
                     const char* result);
   // With an object, the namespaces its methods were looked up in follow.
   void warnUnknownCommand(const char* location, StringTableEntry name, SimObject* object);
}
