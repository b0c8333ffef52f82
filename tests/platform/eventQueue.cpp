/*
 * Checks how events are queued, dispatched in passes and dropped, also with several threads
 * posting. RecordingGame notes what its handlers receive, and the tests compare those notes after
 * processEvents. Most tests use time events whose elapsed time is only a label that shows which
 * post arrived and in what order.
 */
#include "support/recordingGame.h"

#include "platform/platformTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
   TimeEvent timeEvent(U32 elapsed)
   {
      TimeEvent event;
      event.elapsedTime = elapsed;
      return event;
   }
}

TEST(EventQueue, EveryTypeReachesItsHandlerWithItsFields)
{
   RecordingGame game;
   const SampleEvents samples;
   for (const Event* event : samples.all())
   {
      game.postEvent(*event);
   }
   game.processEvents();
   EXPECT_EQ(game.handled, SampleEvents::lines());
}

TEST(EventQueue, EventsPostedDuringDispatchWaitForTheNextPass)
{
   RecordingGame game;
   game.onTime = [&game](const TimeEvent& event)
   {
      // Only the events 1 and 2 post again; 11 and 12 fail this test, so the chain ends.
      if (event.elapsedTime < 3)
      {
         game.postEvent(timeEvent(event.elapsedTime + 10));
      }
   };
   // The event is a temporary that is gone before the dispatch, so the queue must hold its own
   // copy.
   game.postEvent(timeEvent(1));
   game.postEvent(timeEvent(2));

   game.processEvents();
   EXPECT_EQ(game.elapsedTimes, (std::vector<U32>{1, 2}));

   // The posts of the first pass went to the other queue; this pass also takes a new post.
   game.postEvent(timeEvent(20));
   game.processEvents();
   EXPECT_EQ(game.elapsedTimes, (std::vector<U32>{1, 2, 11, 12, 20}));

   game.processEvents();
   EXPECT_EQ(game.elapsedTimes.size(), 5u);
}

TEST(EventQueue, TheQueuesKeepPostingOrderOverManyPasses)
{
   RecordingGame game;
   std::vector<U32> expected;
   for (U32 pass = 0; pass < 5; ++pass)
   {
      for (U32 i = 0; i < 40; ++i)
      {
         // Labels run 0 to 39, then 100 to 139 and so on, so an event from the wrong pass would
         // stand out.
         game.postEvent(timeEvent(pass * 100 + i));
         expected.push_back(pass * 100 + i);
      }
      game.processEvents();
   }
   EXPECT_EQ(game.elapsedTimes, expected);
}

TEST(EventQueue, EventsAreDroppedWhileNotRunning)
{
   RecordingGame game;
   game.postEvent(timeEvent(1));
   // The event posted before the stop is lost as well as the one posted after it, and running
   // again brings neither back.
   game.setRunning(false);
   game.postEvent(QuitEvent());
   game.processEvents();
   EXPECT_TRUE(game.handled.empty());

   game.setRunning(true);
   game.processEvents();
   EXPECT_TRUE(game.handled.empty());
}

TEST(EventQueue, UndispatchedEventsAreFreedWithTheApplicationObject)
{
   RecordingGame game;
   // Nothing is dispatched or expected here; the destructor has to release both events, which a
   // leak checker can confirm.
   game.postEvent(timeEvent(1));
   game.postEvent(SampleEvents().console);
}

TEST(EventQueue, TheApplicationObjectIsTheGlobalOneWhileItLives)
{
   {
      RecordingGame game;
      EXPECT_EQ(Game, &game);
   }
   EXPECT_EQ(Game, nullptr);
}

TEST(EventQueue, PostsFromOtherThreadsAllArriveInTheirOrder)
{
   RecordingGame game;
   constexpr U32 PostsPerThread = 2000;
   std::atomic<U32> finished = 0;
   std::vector<std::thread> producers;
   for (U32 thread = 0; thread < 3; ++thread)
   {
      producers.emplace_back(
         [&game, &finished, thread]
         {
            for (U32 i = 0; i < PostsPerThread; ++i)
            {
               game.postEvent(timeEvent(thread * PostsPerThread + i));
            }
            ++finished;
         });
   }
   while (finished < 3)
   {
      game.processEvents();
   }
   for (std::thread& producer : producers)
   {
      producer.join();
   }
   // A thread may post after the last pass and raise the counter before the loop looks at it, so
   // one more pass is needed after the join.
   game.processEvents();

   ASSERT_EQ(game.elapsedTimes.size(), 3 * PostsPerThread);
   std::vector<U32> next = {0, PostsPerThread, 2 * PostsPerThread};
   for (U32 elapsed : game.elapsedTimes)
   {
      // Threads may interleave, but each keeps its own order: 2005 / 2000 = 1 picks the second
      // thread, whose next label must be 2005.
      U32& expected = next[elapsed / PostsPerThread];
      EXPECT_EQ(elapsed, expected);
      expected = elapsed + 1;
   }
}
