#pragma once
// Fills the math routine table with the versions that suit the processor.

#include "platform/types.h"

namespace Math
{
   // Installs the portable routines, the multiply-divide pair and the routines of the
   // extensions in flags (the processor's property bits) that the processor has; 0 installs
   // every extension detected. The processor must have been identified first.
   void install(U32 flags);

   // Installs the extensions named (ignoring case) "C", "FPU", "MMX", "3DNOW" and "SSE";
   // "DETECT" installs every extension detected at once and ends; unknown names are reported
   // and skipped. No names at all is the same as "DETECT".
   void installNamedExtensions(S32 count, const char* const* names);
}
