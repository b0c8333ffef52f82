#pragma once
// The platform's clocks: a millisecond tick, the game's virtual clock and the calendar.

#include "platform/types.h"

struct LocalTime
{
   U8 sec;
   U8 min;
   U8 hour;
   U8 month;    // 0 to 11
   U8 monthday; // 1 to 31
   U8 weekday;  // 0 is Sunday
   U16 year;    // years since 1900
   U16 yearday; // 0 to 365
   bool isdst;
};

namespace Platform
{
   // A millisecond count that never goes back; it wraps at 32 bits.
   U32 getRealMilliseconds();

   // The sum of all time steps the game has taken, in milliseconds.
   U32 getVirtualTime();
   void advanceTime(U32 deltaMs);

   // Seconds since 1970-01-01 00:00 UTC, the low 32 bits.
   U32 getTime();
   void getLocalTime(LocalTime& localTime);

   // Suspends the calling thread for 10 ms.
   void sleep();
}
