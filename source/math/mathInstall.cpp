#include "math/mathInstall.h"

#include "platform/serviceTrace.h"

// No routine table exists yet: there is nothing to install.

void Math::install(U32 flags)
{
   (void)flags;
   ServiceTrace::note("Math::install");
}
