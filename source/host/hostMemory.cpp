#include "host/hostMemory.h"

#include <malloc.h>

namespace
{
   // Free memory at the top of the heap beyond this goes back to the system.
   constexpr int KeptFreeBytes = 64 * 1024 * 1024;
}

void Host::keepFreedMemoryForReuse()
{
   mallopt(M_TRIM_THRESHOLD, KeptFreeBytes);
}
