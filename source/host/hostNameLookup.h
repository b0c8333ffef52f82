#pragma once
// Host names resolved without holding up the main loop: each lookup runs on a thread of its own,
// which only hands its result back. A finished lookup ends the main loop's idle wait.

#include "platform/types.h"

namespace Host
{
   struct FinishedLookup
   {
      U32 lookup;
      bool found;
      // The first IPv4 address of the name, when found.
      U8 address[4];
   };

   // The lookup's number, never 0; 0 when no thread could be started for it.
   U32 startHostNameLookup(const char* name);
   // The oldest finished lookup that has not been taken; false when there is none. A caller that
   // no longer wants a lookup drops its result when it comes.
   bool takeFinishedLookup(FinishedLookup& result);
}
