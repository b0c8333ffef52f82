#include "sim/simManager.h"

#include "platform/serviceTrace.h"

// No simulation object or timed event exists yet: the clock only moves on.

namespace
{
   U32 sCurrentTime = 0;
}

void Sim::init()
{
   ServiceTrace::note("Sim::init");
   sCurrentTime = 0;
}

void Sim::shutdown()
{
   ServiceTrace::note("Sim::shutdown");
}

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
