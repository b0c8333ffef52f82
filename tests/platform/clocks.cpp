/*
 * Checks the millisecond, virtual, wall and calendar clocks against exact values. The fixture
 * replaces the host's time sources with functions that return file-level variables, so a test
 * moves time by assigning to them. It also saves the time zone and puts it back, because both are
 * shared by the whole process. The last test stands outside the fixture and reads the real system
 * clocks.
 */
#include "host/hostClock.h"
#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
   // These are at file level because the sources are plain functions with no object to read from.
   // They keep their values between tests, so each test sets the one it uses before reading a
   // clock.
   U64 sSteppedMilliseconds = 0;
   S64 sFixedWallSeconds = 0;

   U64 readSteppedMilliseconds()
   {
      return sSteppedMilliseconds;
   }

   S64 readFixedWallSeconds()
   {
      return sFixedWallSeconds;
   }

   // Holds the host clocks on test sources and the local zone on a chosen one for one test.
   class ClockTest : public testing::Test
   {
   protected:
      void SetUp() override
      {
         // The text is copied because a later setenv() may invalidate the pointer. The flag keeps
         // an unset zone apart from one set to an empty string, so TearDown can restore either.
         const char* zone = std::getenv("TZ");
         mHadZone = zone != nullptr;
         mZone = mHadZone ? zone : "";
         HostClock::setMillisecondSource(readSteppedMilliseconds);
         HostClock::setWallSecondsSource(readFixedWallSeconds);
      }

      void TearDown() override
      {
         HostClock::setMillisecondSource(nullptr);
         HostClock::setWallSecondsSource(nullptr);
         if (mHadZone)
         {
            setenv("TZ", mZone.c_str(), 1);
         }
         else
         {
            unsetenv("TZ");
         }
         // The C library has to be told to read TZ again, or later tests would keep this test's
         // zone.
         tzset();
      }

      static void useZone(const char* zone)
      {
         setenv("TZ", zone, 1);
         tzset();
      }

   private:
      bool mHadZone = false;
      std::string mZone;
   };
}

TEST_F(ClockTest, RealMillisecondsFollowTheSourceAndWrapAt32Bits)
{
   sSteppedMilliseconds = 1000;
   EXPECT_EQ(1000u, Platform::getRealMilliseconds());
   sSteppedMilliseconds += 16;
   EXPECT_EQ(1016u, Platform::getRealMilliseconds());

   // Adding 0x20 to 0xFFFFFFF0 gives 0x100000010, whose low 32 bits are 0x10. The unsigned
   // difference 0x10 - 0xFFFFFFF0 is still 0x20, so elapsed time survives the wrap.
   sSteppedMilliseconds = 0xFFFFFFF0ull;
   const U32 before = Platform::getRealMilliseconds();
   sSteppedMilliseconds += 0x20;
   EXPECT_EQ(0x10u, Platform::getRealMilliseconds());
   EXPECT_EQ(0x20u, Platform::getRealMilliseconds() - before);
}

TEST_F(ClockTest, VirtualTimeIsTheSumOfTheSteps)
{
   // Virtual time may already have advanced in this process, so only the difference is checked: 0
   // + 16 + 100 + 33 = 149.
   const U32 start = Platform::getVirtualTime();
   for (U32 step : {0u, 16u, 100u, 33u})
   {
      Platform::advanceTime(step);
   }
   EXPECT_EQ(149u, Platform::getVirtualTime() - start);
}

TEST_F(ClockTest, WallTimeKeepsTheLow32Bits)
{
   struct Case
   {
      S64 seconds;
      U32 expected;
   };
   // 0x100000005 is 2^32 + 5 and leaves 5, while 4294967295 is the largest value that still fits.
   const Case cases[] = {{0, 0u}, {1700000000, 1700000000u}, {0x100000005ll, 5u}, {4294967295ll, U32_MAX}};
   for (const Case& c : cases)
   {
      sFixedWallSeconds = c.seconds;
      EXPECT_EQ(c.expected, Platform::getTime()) << c.seconds;
   }
}

TEST_F(ClockTest, LocalTimeFillsEveryField)
{
   struct Case
   {
      const char* zone;
      S64 seconds;
      // Months and year days count from 0 and years from 1900: 29 February 2024 is month 1, year
      // 124, day 31 + 28 = 59. In the summer case 12:30 UTC becomes 14:30, two hours ahead.
      LocalTime expected;
   };
   // 2024-02-29 23:59:58 UTC, a Thursday in a leap year; 2021-07-04 12:30:05 UTC in summer time;
   // a reading past the calendar's range gives the epoch.
   const Case cases[] = {
      {"UTC0", 1709251198, {58, 59, 23, 1, 29, 4, 124, 59, false}},
      {"UTC0", 0, {0, 0, 0, 0, 1, 4, 70, 0, false}},
      {"UTC0", 1704067199, {59, 59, 23, 11, 31, 0, 123, 364, false}},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1625401805, {5, 30, 14, 6, 4, 0, 121, 184, true}},
      {"UTC0", INT64_MAX, {0, 0, 0, 0, 1, 4, 70, 0, false}},
   };
   for (const Case& c : cases)
   {
      useZone(c.zone);
      sFixedWallSeconds = c.seconds;
      LocalTime local;
      Platform::getLocalTime(local);
      SCOPED_TRACE(c.seconds);
      EXPECT_EQ(c.expected.sec, local.sec);
      EXPECT_EQ(c.expected.min, local.min);
      EXPECT_EQ(c.expected.hour, local.hour);
      EXPECT_EQ(c.expected.month, local.month);
      EXPECT_EQ(c.expected.monthday, local.monthday);
      EXPECT_EQ(c.expected.weekday, local.weekday);
      EXPECT_EQ(c.expected.year, local.year);
      EXPECT_EQ(c.expected.yearday, local.yearday);
      EXPECT_EQ(c.expected.isdst, local.isdst);
   }
}

TEST(SystemClock, ReadsTheSystemWhenNoSourceIsSet)
{
   const U32 before = Platform::getRealMilliseconds();
   Platform::sleep();
   EXPECT_GE(Platform::getRealMilliseconds() - before, 10u);

   // The second may change between the two readings, so a difference of 1 is allowed. The
   // subtraction is unsigned, so a clock behind this reading would wrap to a huge number and fail.
   const U32 now = U32(U64(std::time(nullptr)));
   EXPECT_LE(Platform::getTime() - now, 1u);
}
