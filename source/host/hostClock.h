#pragma once
// The system's clocks and the thread sleep.

#include "platform/types.h"

struct LocalTime;

namespace HostClock
{
   // Milliseconds of a clock that never goes back (time since the system started).
   U64 getMonotonicMilliseconds();
   // Seconds since 1970-01-01 00:00 UTC.
   S64 getWallSeconds();
   // The calendar fields of a wall-clock reading in the local time zone.
   void toLocalTime(S64 seconds, LocalTime& localTime);
   void sleepMilliseconds(U32 milliseconds);

   // For tests: the readings above come from these functions instead of the system, so time can
   // be held still or stepped; nullptr gives the system clock back.
   void setMillisecondSource(U64 (*source)());
   void setWallSecondsSource(S64 (*source)());
}
