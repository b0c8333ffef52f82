/*
 * Keeps a bare simulation clock that starts at 0 and moves by each advance; no events are held, so
 * a posted global call is noted in the service trace and not run.
 */
#include "sim/simManager.h"

#include "platform/serviceTrace.h"

// No timed event exists yet: the clock only moves on.

namespace
{
   U32 sCurrentTime = 0;
}

void Sim::initEventQueue()
{
   sCurrentTime = 0;
}

void Sim::shutdownEventQueue() {}

void Sim::cancelPendingEvents(SimObject*) {}

void Sim::advanceTime(U32 deltaMs)
{
   ServiceTrace::note("Sim::advanceTime");
   sCurrentTime += deltaMs;
}

U32 Sim::getCurrentTime()
{
   return sCurrentTime;
}

void Sim::postGlobalCall(S32 argc, const char** argv)
{
   (void)argc;
   (void)argv;
   ServiceTrace::note("Sim::postGlobalCall");
}
