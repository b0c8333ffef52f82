#pragma once
// Native code runs script: evaluating a text, or calling a global script function by name.

#include "platform/types.h"

namespace Con
{
   // Compiles the text and runs it, named after fileName when one is given; returns the value of
   // the code.
   const char* evaluate(const char* text, const char* fileName = nullptr);
   // Calls the global function named by the first of the argc texts with the others as its
   // arguments; returns its result.
   const char* callFunction(S32 argc, ...);
}
