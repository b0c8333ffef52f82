#pragma once
// The math library's routine table gets the versions that suit the processor.

#include "platform/types.h"

namespace Math
{
   // Installs the routines of the extensions in flags; 0 installs every extension detected.
   void install(U32 flags);
}
