/*
 * Neither entry point runs script: a request is noted in the service trace, reported on the
 * console and answered with an empty text, so the caller cannot tell it from a script that
 * returned nothing.
 */
#include "console/scriptCalls.h"

#include "console/console.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"

#include <cstdarg>

// There is no interpreter yet: no script text runs and no script function exists.

const char* Con::evaluate(const char* text, const char* fileName)
{
   (void)text;
   ServiceTrace::note("Con::evaluate");
   Con::error("Con::evaluate - cannot run %s: this build has no script interpreter yet.",
              fileName != nullptr ? fileName : "script text");
   return "";
}

const char* Con::callFunction(S32 argc, ...)
{
   // With no name passed, reading a variadic argument would be undefined behaviour.
   if (argc < 1)
   {
      return "";
   }
   va_list arguments;
   va_start(arguments, argc);
   const char* name = va_arg(arguments, const char*);
   va_end(arguments);
   ServiceTrace::note(strFormatTemp("Con::callFunction %s", name));
   Con::warn("%s: Unknown command.", name);
   return "";
}
