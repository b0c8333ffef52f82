/*
 * Reads the system's clocks, converts seconds to calendar fields and sleeps. The millisecond,
 * wall-clock and counter readings each check a replaceable function pointer on every call, so a
 * new source takes effect with the next reading. Conversion and sleeping do not consult these
 * pointers.
 */
#include "host/hostClock.h"

#include "platform/platformMemory.h"
#include "platform/platformTime.h"

#include <cerrno>
#include <ctime>

namespace
{
   U64 (*sMillisecondSource)() = nullptr;
   S64 (*sWallSecondsSource)() = nullptr;
   S64 (*sCounterSource)() = nullptr;
   // Counts only while sCounterSource is set; otherwise getCounterFrequency ignores it.
   S64 sCounterSourceFrequency = 0;

   constexpr S64 NanosecondsPerSecond = 1000000000;
}

U64 HostClock::getMonotonicMilliseconds()
{
   if (sMillisecondSource != nullptr)
   {
      return sMillisecondSource();
   }
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   // Widening before the multiplication keeps the product in 64 bits. For example, 5 s and
   // 250000000 ns give 5000 + 250 = 5250.
   return U64(now.tv_sec) * 1000 + U64(now.tv_nsec) / 1000000;
}

S64 HostClock::getWallSeconds()
{
   if (sWallSecondsSource != nullptr)
   {
      return sWallSecondsSource();
   }
   return S64(std::time(nullptr));
}

void HostClock::toLocalTime(S64 seconds, LocalTime& localTime)
{
   const time_t clock = time_t(seconds);
   tm fields;
   if (localtime_r(&clock, &fields) == nullptr)
   {
      // Only a year beyond the system's range gets here; the record reads as the epoch.
      memSet(&fields, 0, sizeof(fields));
      // Days count from 1, years from 1900 and weekdays from Sunday as 0, so these three make
      // Thursday, 1 January 1970.
      fields.tm_mday = 1;
      fields.tm_year = 70;
      fields.tm_wday = 4;
   }
   // The fields keep the tm conventions: January is month 0, and 2024 is stored as year 124.
   localTime.sec = U8(fields.tm_sec);
   localTime.min = U8(fields.tm_min);
   localTime.hour = U8(fields.tm_hour);
   localTime.month = U8(fields.tm_mon);
   localTime.monthday = U8(fields.tm_mday);
   localTime.weekday = U8(fields.tm_wday);
   localTime.year = U16(fields.tm_year);
   localTime.yearday = U16(fields.tm_yday);
   localTime.isdst = fields.tm_isdst > 0;
}

void HostClock::sleepMilliseconds(U32 milliseconds)
{
   timespec remaining;
   remaining.tv_sec = time_t(milliseconds / 1000);
   // nanosleep refuses a nanosecond part of a full second or more, hence the split: 1500 ms
   // becomes 1 s and 500000000 ns.
   remaining.tv_nsec = long(milliseconds % 1000) * 1000000;
   // A signal cuts the sleep short; sleep on for what is left.
   while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
   {
   }
}

S64 HostClock::getCounter()
{
   if (sCounterSource != nullptr)
   {
      return sCounterSource();
   }
   timespec now;
   clock_gettime(CLOCK_MONOTONIC, &now);
   return S64(now.tv_sec) * NanosecondsPerSecond + S64(now.tv_nsec);
}

S64 HostClock::getCounterFrequency()
{
   return sCounterSource != nullptr ? sCounterSourceFrequency : NanosecondsPerSecond;
}

void HostClock::setMillisecondSource(U64 (*source)())
{
   sMillisecondSource = source;
}

void HostClock::setWallSecondsSource(S64 (*source)())
{
   sWallSecondsSource = source;
}

void HostClock::setCounterSource(S64 (*source)(), S64 frequency)
{
   sCounterSource = source;
   sCounterSourceFrequency = frequency;
}
