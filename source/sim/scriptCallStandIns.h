#pragma once
// Stand-ins for the interpreter's calls of script methods, which objects use to send their script
// callbacks. They keep the contract of the calls they stand for and go when the interpreter
// exists: until then no script method is defined, so every call gives the empty text.

#include "platform/types.h"

class SimObject;

namespace Con
{
   // Calls the method argv[0] on object, with argv[1] set to the object's id while it runs; an
   // object whose scripts do not define the method gets the empty text, silently.
   const char* execute(SimObject* object, S32 argc, const char** argv, bool thisCallOnly = false);
   // argc counts the name and the texts that follow it.
   const char* callMethod(SimObject* object, S32 argc, ...);
}
