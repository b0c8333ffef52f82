/*
 * Hands the host clock's readings to the engine, cutting tick and seconds counts to 32 bits, and
 * keeps the virtual time that advanceTime alone moves.
 */
#include "platform/platformTime.h"

#include "host/hostClock.h"

namespace
{
   constexpr U32 SleepMilliseconds = 10;

   U32 sVirtualTime = 0;
}

U32 Platform::getRealMilliseconds()
{
   return U32(HostClock::getMonotonicMilliseconds());
}

U32 Platform::getVirtualTime()
{
   return sVirtualTime;
}

void Platform::advanceTime(U32 deltaMs)
{
   // Unsigned, so it wraps to 0 past 4,294,967,295.
   sVirtualTime += deltaMs;
}

U32 Platform::getTime()
{
   return U32(U64(HostClock::getWallSeconds()));
}

void Platform::getLocalTime(LocalTime& localTime)
{
   HostClock::toLocalTime(HostClock::getWallSeconds(), localTime);
}

void Platform::sleep()
{
   HostClock::sleepMilliseconds(SleepMilliseconds);
}
