/*
 * Moves the simulation's clock by hand and checks when posted events run, when they are dropped
 * and what the queries by id answer. Tests post NoteEvent objects, which append "tag@time" to the
 * shared gRuns list as they run, then advance the clock and compare the list with the expected
 * order. The list outlives a test, so the tests that read it clear it first. An event's destructor
 * can set a caller's bool, which shows that the queue freed an event the test may no longer touch.
 */
#include "support/simTestFixture.h"

#include "sim/scriptObject.h"
#include "sim/simEvent.h"

#include <functional>

namespace
{
   using TimedEvents = SimTest;

   std::vector<std::string> gRuns;

   // Notes its tag and the clock when it runs, then does its action.
   class NoteEvent : public SimEvent
   {
   public:
      // The bool behind deleted must outlive the event, because the destructor writes through it;
      // null leaves the deletion unnoted.
      explicit NoteEvent(std::string tag, std::function<void()> action = nullptr, bool* deleted = nullptr)
          : mTag(std::move(tag)), mAction(std::move(action)), mDeleted(deleted)
      {
      }
      ~NoteEvent() override
      {
         if (mDeleted)
         {
            *mDeleted = true;
         }
      }

      void process(SimObject*) override
      {
         gRuns.push_back(mTag + "@" + std::to_string(Sim::getCurrentTime()));
         if (mAction)
         {
            mAction();
         }
      }

   private:
      std::string mTag;
      std::function<void()> mAction;
      bool* mDeleted;
   };

   TEST_F(TimedEvents, RunInTimeOrderAtTheirOwnTimeAndEqualTimesInPostingOrder)
   {
      gRuns.clear();
      SimObject* target = make<ScriptObject>();
      Sim::postEvent(target, new NoteEvent("a"), 100);
      Sim::postEvent(target, new NoteEvent("b"), 100);
      Sim::postEvent(target, new NoteEvent("early"), 50);
      // U32(-1) stands for the current time, so this event, posted last, still runs first, at
      // clock 0.
      Sim::postEvent(target, new NoteEvent("now"), U32(-1));

      // Stops one short of 100, so "a" and "b" still wait; the single step after it runs both.
      Sim::advanceTime(99);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"now@0", "early@50"}));
      EXPECT_EQ(Sim::getCurrentTime(), 99u);
      Sim::advanceTime(1);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"now@0", "early@50", "a@100", "b@100"}));
      EXPECT_EQ(Sim::getTargetTime(), 100u);
   }

   TEST_F(TimedEvents, AnEventPostedWhileRunningRunsInTheSameAdvanceWhenItIsDueByItsTarget)
   {
      gRuns.clear();
      SimObject* target = make<ScriptObject>();
      Sim::postEvent(target,
                     new NoteEvent("first",
                                   [target]
                                   {
                                      // Posted while the clock stands at 10. Times are absolute,
                                      // not delays: 30 means clock 30, not 10 + 30.
                                      Sim::postEvent(target, new NoteEvent("sameTime"), U32(-1));
                                      Sim::postEvent(target, new NoteEvent("byTarget"), 30);
                                      Sim::postEvent(target, new NoteEvent("later"), 31);
                                   }),
                     10);
      // An event due exactly at the target still belongs to this advance, so 30 runs and 31 waits.
      Sim::advanceTime(30);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"first@10", "sameTime@10", "byTarget@30"}));
      Sim::advanceTime(1);
      EXPECT_EQ(gRuns.back(), "later@31");
   }

   TEST_F(TimedEvents, CancelPendingAndTimeQueries)
   {
      gRuns.clear();
      SimObject* target = make<ScriptObject>();
      Sim::advanceTime(40);
      const U32 kept = Sim::postEvent(target, new NoteEvent("kept"), 100);
      bool cancelledDeleted = false;
      const U32 cancelled =
         Sim::postEvent(target, new NoteEvent("cancelled", nullptr, &cancelledDeleted), 100);
      EXPECT_NE(kept, 0u);
      EXPECT_NE(kept, cancelled);

      Sim::advanceTime(15);
      // Posted at 40 for 100 and asked at 55: 100 - 55 = 45 left, 55 - 40 = 15 gone, 100 - 40 = 60
      // in total.
      EXPECT_TRUE(Sim::isEventPending(kept));
      EXPECT_EQ(Sim::getEventTimeLeft(kept), 45);
      EXPECT_EQ(Sim::getTimeSinceStart(kept), 15);
      EXPECT_EQ(Sim::getScheduleDuration(kept), 60);

      Sim::cancelEvent(cancelled);
      // Cancelling deletes the event at once instead of leaving it in the queue until its time.
      EXPECT_TRUE(cancelledDeleted);
      EXPECT_FALSE(Sim::isEventPending(cancelled));
      Sim::advanceTime(100);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"kept@100"}));

      // Ids that ran, were cancelled or never existed are all harmless and report nothing.
      for (U32 id : {kept, cancelled, 0u, 987654u})
      {
         Sim::cancelEvent(id);
         EXPECT_FALSE(Sim::isEventPending(id));
         EXPECT_EQ(Sim::getEventTimeLeft(id), 0);
         EXPECT_EQ(Sim::getTimeSinceStart(id), 0);
         EXPECT_EQ(Sim::getScheduleDuration(id), 0);
      }
   }

   TEST_F(TimedEvents, DeletingTheDestinationCancelsItsEventsOnly)
   {
      gRuns.clear();
      SimObject* doomed = make<ScriptObject>();
      SimObject* other = make<ScriptObject>();
      bool deleted = false;
      const U32 lost = Sim::postEvent(doomed, new NoteEvent("lost", nullptr, &deleted), 10);
      const U32 kept = Sim::postEvent(other, new NoteEvent("kept"), 10);
      doomed->deleteObject();
      EXPECT_TRUE(deleted);
      EXPECT_FALSE(Sim::isEventPending(lost));
      EXPECT_TRUE(Sim::isEventPending(kept));
      Sim::advanceTime(10);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"kept@10"}));
   }

   // The object's run and cancelled events are already freed when it is deleted, so the deletion
   // must reach the waiting one without tripping over them.
   TEST_F(TimedEvents, DeletingCancelsWhatWaitsAfterOtherEventsOfTheObjectRanOrWereCancelled)
   {
      gRuns.clear();
      SimObject* target = make<ScriptObject>();
      Sim::postEvent(target, new NoteEvent("ran"), 10);
      Sim::cancelEvent(Sim::postEvent(target, new NoteEvent("cancelled"), 20));
      Sim::advanceTime(10);
      bool deleted = false;
      const U32 waiting = Sim::postEvent(target, new NoteEvent("waiting", nullptr, &deleted), 30);
      target->deleteObject();
      EXPECT_TRUE(deleted);
      EXPECT_FALSE(Sim::isEventPending(waiting));
      Sim::advanceTime(30);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"ran@10"}));
   }

   TEST_F(TimedEvents, AnEventThatDeletesItsOwnDestinationFinishesCleanly)
   {
      gRuns.clear();
      SimObject* target = make<ScriptObject>();
      // The object goes away while its own event is still running. "after" is due at the same time
      // but behind it in the queue, so it is cancelled before its turn.
      Sim::postEvent(target, new NoteEvent("deleter", [target] { target->deleteObject(); }), 5);
      const U32 after = Sim::postEvent(target, new NoteEvent("after"), 5);
      Sim::advanceTime(5);
      EXPECT_EQ(gRuns, (std::vector<std::string>{"deleter@5"}));
      EXPECT_FALSE(Sim::isEventPending(after));
   }

   TEST_F(TimedEvents, AnEventWithoutDestinationOrSimulationIsDroppedWithId0)
   {
      bool deleted = false;
      // postEvent owns the event even when it refuses it: it deletes the event and answers 0, so a
      // caller must not delete or reuse it.
      EXPECT_EQ(Sim::postEvent(nullptr, new NoteEvent("none", nullptr, &deleted), 0), 0u);
      EXPECT_TRUE(deleted);

      SimObject* target = make<ScriptObject>();
      bool pendingDeleted = false;
      Sim::postEvent(target, new NoteEvent("pending", nullptr, &pendingDeleted), 1000);
      Sim::shutdown();
      EXPECT_TRUE(pendingDeleted);

      deleted = false;
      // Lives on the stack and is never registered, since no simulation is running at this point.
      ScriptObject loose;
      EXPECT_EQ(Sim::postEvent(&loose, new NoteEvent("afterShutdown", nullptr, &deleted), 0), 0u);
      EXPECT_TRUE(deleted);
      // The fixture's TearDown shuts the simulation down, so one has to be running again when the
      // test ends.
      Sim::init();
   }

   TEST_F(TimedEvents, TheClockStartsAtZeroWithEveryStart)
   {
      Sim::advanceTime(1234);
      // Only a restart sets the clock back; the 1234 reached before it must not carry over.
      Sim::shutdown();
      Sim::init();
      EXPECT_EQ(Sim::getCurrentTime(), 0u);
   }
}
