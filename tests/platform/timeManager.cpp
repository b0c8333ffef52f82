#include "support/recordingGame.h"

#include "host/hostClock.h"
#include "host/hostInputWait.h"
#include "platform/timeManager.h"
#include "platform/winTimer.h"
#include "windows/winPlatformState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
   constexpr S64 CountsPerMs = 1000000;
   constexpr S64 CountsPerSecond = 1000 * CountsPerMs;

   S64 sCounter = 0;
   U64 sMilliseconds = 0;
   std::vector<U32> sWaits;
   // How far the clock moves while a wait runs, and whether input ends it.
   S64 sCountsPerWait = 0;
   bool sWaitEndsOnInput = false;

   S64 readCounter()
   {
      return sCounter;
   }

   U64 readMilliseconds()
   {
      return sMilliseconds;
   }

   bool recordWait(U32 milliseconds)
   {
      sWaits.push_back(milliseconds);
      sCounter += sCountsPerWait;
      return sWaitEndsOnInput;
   }

   // The time manager's timer measures from a stepped counter and its waits are recorded; one
   // pass is made first, so that the next measurement starts on the stepped counter.
   class TimeManagerPass : public testing::Test
   {
   protected:
      void SetUp() override
      {
         sCounter = HostClock::getCounter();
         HostClock::setCounterSource(readCounter, CountsPerSecond);
         Host::setInputWaitSource(recordWait);
         TimeManager::process();
         sWaits.clear();
         sCountsPerWait = 0;
         sWaitEndsOnInput = false;
         game.elapsedTimes.clear();
         game.handled.clear();
         game.processEvents();
      }

      void TearDown() override
      {
         TimeManager::processInterval = 0;
         TimeManager::backgroundSleepTime = 25;
         winState.background = false;
         Host::setInputWaitSource(nullptr);
         HostClock::setCounterSource(nullptr, 0);
      }

      // One main-loop pass that took counts, then the time manager's step with the game idle for
      // idleMs after the previous pass.
      U32 passTaking(S64 counts, U32 idleMs = 0)
      {
         sCounter += counts;
         TimeManager::process(idleMs);
         game.elapsedTimes.clear();
         game.processEvents();
         EXPECT_EQ(game.elapsedTimes.size(), 1u);
         return game.elapsedTimes.empty() ? U32_MAX : game.elapsedTimes[0];
      }

      RecordingGame game;
   };
}

TEST_F(TimeManagerPass, ThePostedTimeKeepsUpWithTheMeasuredTimeOverALongRun)
{
   // The fraction carried in from before the test is below a millisecond, so the posted sum
   // stays within one millisecond of the measured time either way: nothing lost, nothing made up.
   U64 posted = 0;
   S64 measuredCounts = 0;
   const S64 step = 1234567;
   for (U32 pass = 0; pass < 1000; ++pass)
   {
      posted += passTaking(step);
      measuredCounts += step;
      const F64 measured = F64(measuredCounts) / F64(CountsPerMs);
      ASSERT_GT(F64(posted), measured - 1.0);
      ASSERT_LT(F64(posted), measured + 1.0);
   }
}

TEST_F(TimeManagerPass, ATimeEventIsPostedOnEveryPassEvenWithNoTime)
{
   EXPECT_EQ(passTaking(0), 0u);
   EXPECT_EQ(passTaking(0), 0u);
   EXPECT_EQ(passTaking(250 * CountsPerMs), 250u);
   EXPECT_TRUE(sWaits.empty());
}

TEST_F(TimeManagerPass, AShortPassWaitsOutTheIntervalOrTheIdleTimeAndPostsTheTimeMeasuredAfterTheWait)
{
   struct Case
   {
      const char* name;
      bool background;
      S32 interval;
      S64 passCounts;
      std::vector<U32> waits;
      U32 posted;
      U32 idleMs = 0;
   };
   const Case cases[] = {
      {"foreground interval", false, 16, 5 * CountsPerMs, {11}, 9},
      {"background sleep", true, 16, 5 * CountsPerMs, {20}, 9},
      {"pass as long as the interval", false, 16, 16 * CountsPerMs, {}, 16},
      {"no interval", false, 0, 5 * CountsPerMs, {}, 5},
      {"negative interval", false, -1, 5 * CountsPerMs, {}, 5},
      {"no interval, idle game", false, 0, 5 * CountsPerMs, {15}, 9, 20},
      {"no interval, pass as long as the idle time", false, 0, 5 * CountsPerMs, {}, 5, 5},
      {"the interval over the idle time", false, 16, 5 * CountsPerMs, {11}, 9, 30},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      winState.background = c.background;
      TimeManager::processInterval = c.interval;
      TimeManager::backgroundSleepTime = 25;
      // The wait ends early on input, 4 ms in.
      sCountsPerWait = 4 * CountsPerMs;
      sWaitEndsOnInput = true;
      sWaits.clear();
      EXPECT_EQ(passTaking(c.passCounts, c.idleMs), c.posted);
      EXPECT_EQ(sWaits, c.waits);
   }
}

TEST_F(TimeManagerPass, InputQueuedBeforeThePassSkipsTheWait)
{
   for (const S32 interval : {16, 0})
   {
      SCOPED_TRACE(interval);
      TimeManager::processInterval = interval;
      sWaits.clear();
      game.handled.clear();
      game.postEvent(SampleEvents().socketReceive);
      EXPECT_EQ(passTaking(5 * CountsPerMs, 20), 5u);
      EXPECT_TRUE(sWaits.empty());
      ASSERT_EQ(game.handled.size(), 2u);
      EXPECT_EQ(game.handled[0].rfind("socket receive ", 0), 0u);
   }
}

TEST(WinTimer, WithoutACounterTheElapsedTimeIsTheDifferenceOfTickCountsAcrossTheWrap)
{
   HostClock::setCounterSource(readCounter, 0);
   HostClock::setMillisecondSource(readMilliseconds);
   sMilliseconds = 0x7fffffff0ull;
   WinTimer timer;
   sMilliseconds += 0x15;
   EXPECT_EQ(timer.getElapsedMS(), 0x15u);
   sMilliseconds += 5;
   EXPECT_EQ(timer.getElapsedMS(), 0x1au);
   timer.reset();
   sMilliseconds += 3;
   EXPECT_EQ(timer.getElapsedMS(), 3u);
   HostClock::setMillisecondSource(nullptr);
   HostClock::setCounterSource(nullptr, 0);
}

TEST(WinTimer, FractionsOfAMillisecondAreCarriedIntoTheNextMeasurement)
{
   sCounter = 0;
   HostClock::setCounterSource(readCounter, CountsPerSecond);
   WinTimer timer;
   // Three passes of 0.4 ms, each measured twice and then reset as the time manager does.
   std::vector<U32> posted;
   for (U32 pass = 0; pass < 3; ++pass)
   {
      sCounter += 4 * CountsPerMs / 10;
      timer.getElapsedMS();
      posted.push_back(timer.getElapsedMS());
      timer.reset();
   }
   EXPECT_EQ(posted, (std::vector<U32>{0, 0, 1}));
   HostClock::setCounterSource(nullptr, 0);
}

TEST(WinTimer, CallsBetweenResetsMeasureFromTheSameStart)
{
   sCounter = 1000;
   HostClock::setCounterSource(readCounter, 1000);
   WinTimer timer;
   sCounter += 2500;
   EXPECT_EQ(timer.getElapsedMS(), 2500u);
   sCounter += 500;
   EXPECT_EQ(timer.getElapsedMS(), 3000u);
   timer.reset();
   EXPECT_EQ(timer.getElapsedMS(), 0u);
   HostClock::setCounterSource(nullptr, 0);
}

TEST(InputWait, ItEndsWithoutInputWhenTheTimeIsUp)
{
   EXPECT_FALSE(Host::waitForInput(1));
}

TEST(InputWait, InputBeforeTheWaitDoesNotEndIt)
{
   Host::signalInput();
   EXPECT_FALSE(Host::waitForInput(1));
}

TEST(InputWait, AnEventPostedOnAnotherThreadEndsTheWait)
{
   RecordingGame game;
   std::atomic<bool> waitEnded = false;
   std::thread producer(
      [&game, &waitEnded]
      {
         // Posting again until the wait has ended, since the wait may not have begun yet.
         while (!waitEnded)
         {
            game.postEvent(TimeEvent());
            std::this_thread::yield();
         }
      });
   // Ends long before the minute unless the posts fail to wake it.
   const bool byInput = Host::waitForInput(60000);
   waitEnded = true;
   producer.join();
   EXPECT_TRUE(byInput);
}
