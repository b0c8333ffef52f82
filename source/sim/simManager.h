#pragma once
// The simulation: its object tree from start-up to shutdown and its clock of timed events.

#include "platform/types.h"

namespace Sim
{
   // Creates the root group with its named sets and groups, and starts the event queue.
   void init();
   // Deletes every object and stops the event queue.
   void shutdown();

   // Runs every timed event that comes due within deltaMs and moves the clock on by it.
   void advanceTime(U32 deltaMs);
   U32 getCurrentTime();

   // Queues a call of the global script function argv[0] with the other arguments, run by the
   // root group at the current simulation time.
   void postGlobalCall(S32 argc, const char** argv);
}
