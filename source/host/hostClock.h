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

   // A high-resolution count that never goes back, for measuring fractions of a millisecond,
   // and its counts per second; a frequency of 0 means there is no such counter.
   S64 getCounter();
   S64 getCounterFrequency();

   // For tests: the readings above come from these functions instead of the system, so time can
   // be held still or stepped; nullptr gives the system clock back.
   void setMillisecondSource(U64 (*source)());
   void setWallSecondsSource(S64 (*source)());
   // The counter reads source, which counts frequency per second; frequency 0 takes the counter
   // away. nullptr gives the system counter back.
   void setCounterSource(S64 (*source)(), S64 frequency);
}
