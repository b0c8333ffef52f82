/*
 * Formats the console lines for entering and leaving a script call and for a call that found no
 * function. Each line grows piece by piece in a fixed buffer on the stack, and the two trace lines
 * share one helper for the call's name. The finished text is printed through "%s", so percent
 * signs in script arguments or results are not read as format directives.
 */
#include "console/scriptTrace.h"

#include "console/console.h"
#include "console/namespace.h"
#include "platform/platformString.h"
#include "sim/simObject.h"

namespace
{
   constexpr U32 TraceLineSize = 4096;

   // Appends at the current end of line, which must already hold a terminated string, and passes
   // on only the room that is left. Unused pieces default to "" because a null marks the end of
   // strJoin's argument list.
   void appendTo(char* line, const char* a, const char* b = "", const char* c = "")
   {
      const dsize_t used = strLength(line);
      strJoin(line + used, TraceLineSize - used, a, b, c, nullptr);
   }

   // "[package]namespace::function" as tracing prints it.
   void appendCallName(char* line, StringTableEntry package, Namespace* ns, StringTableEntry functionName)
   {
      if (package)
      {
         appendTo(line, "[", package, "]");
      }
      if (ns && ns->getName())
      {
         appendTo(line, ns->getName(), "::");
      }
      appendTo(line, functionName ? functionName : "");
   }
}

__attribute__((noinline, cold)) void ScriptTrace::traceEntering(StringTableEntry package, Namespace* ns,
                                                                StringTableEntry functionName, S32 argCount,
                                                                const char** argv)
{
   char line[TraceLineSize] = "Entering ";
   appendCallName(line, package, ns, functionName);
   appendTo(line, "(");
   // argv[0] is skipped: with argCount 2 this prints argv[1], then ", " and argv[2].
   for (S32 i = 0; i < argCount; i++)
   {
      appendTo(line, i ? ", " : "", argv[i + 1]);
   }
   appendTo(line, ")");
   Con::print("%s", line);
}

__attribute__((noinline, cold)) void ScriptTrace::traceLeaving(StringTableEntry package, Namespace* ns,
                                                               StringTableEntry functionName,
                                                               const char* result)
{
   char line[TraceLineSize] = "Leaving ";
   appendCallName(line, package, ns, functionName);
   appendTo(line, "() - return ", result);
   Con::print("%s", line);
}

__attribute__((noinline, cold)) void ScriptTrace::warnUnknownCommand(const char* location,
                                                                     StringTableEntry name, SimObject* object)
{
   Con::warn("%s: Unknown command %s.", location, name);
   if (object)
   {
      char chain[TraceLineSize] = "";
      for (Namespace* walk = object->getNamespace(); walk; walk = walk->getParent())
      {
         // The arrow depends on the text so far, so an unnamed first namespace leaves no leading "
         // -> ".
         appendTo(chain, chain[0] ? " -> " : "", walk->getName() ? walk->getName() : "");
      }
      const char* objectName = object->getName();
      Con::warn("  Object %s(%u) %s", objectName ? objectName : "", object->getId(), chain);
   }
}
