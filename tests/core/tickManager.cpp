/*
 * Drives the shared tick clock through ITickable::advanceTimeAll and compares the callbacks it
 * makes with an expected list. Recording objects append one line of text per callback to a common
 * log, so the log shows who was called, in what order and with which times. The clock and the
 * process list outlive a single test, so the fixture requires an empty list and moves the clock to
 * a 32 ms boundary before the body runs. The later tests delete or create objects from inside a
 * tick to pin down what a running walk does when its list changes.
 */
#include "core/iTickable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
   // Shared by all recorders, so calls to different objects stay in one sequence. Clear it before
   // each step whose calls are compared.
   std::vector<std::string> gCalls;

   class Recorder : public ITickable
   {
   public:
      explicit Recorder(std::string name) : mName(std::move(name)) {}

      void interpolateTick(F32 delta) override
      {
         char text[64];
         // %g prints six significant digits, which hides float rounding: a delta of 0.1f appears
         // as "0.1" in the expected lists.
         std::snprintf(text, sizeof(text), "%s interpolate %g", mName.c_str(), delta);
         gCalls.push_back(text);
      }

      void processTick() override
      {
         // The entry is written before the hook runs, because the hook may delete this very object
         // and mName with it.
         gCalls.push_back(mName + " tick");
         if (onTick)
         {
            onTick();
         }
      }

      void advanceTime(F32 timeDelta) override
      {
         char text[64];
         std::snprintf(text, sizeof(text), "%s advance %g", mName.c_str(), timeDelta);
         gCalls.push_back(text);
      }

      // Runs inside processTick and is empty unless a test sets it; tests use it to change the
      // process list in the middle of a walk.
      std::function<void()> onTick;

   private:
      std::string mName;
   };

   // A silent tickable that only takes up a place in the process list.
   class Filler : public ITickable
   {
   public:
      void interpolateTick(F32) override {}
      void processTick() override {}
      void advanceTime(F32) override {}
   };

   // Starts every test on a tick boundary with an empty call log; the tick clock only grows,
   // so it is moved forward to the next boundary, found from the interpolation it reports.
   class TickManager : public testing::Test
   {
   protected:
      void SetUp() override
      {
         // An object left over from an earlier test would add its own calls and shift the order
         // that the expected lists rely on.
         ASSERT_TRUE(ITickable::getProcessList().empty());
         {
            // The inner scope destroys the probe before the test body starts, so it holds no place
            // in the list there.
            Recorder probe("probe");
            gCalls.clear();
            // Advancing by zero starts no tick, so the first log entry is the interpolation at the
            // current clock position.
            ITickable::advanceTimeAll(0);
            F32 delta = 0.0f;
            ASSERT_EQ(std::sscanf(gCalls.at(0).c_str(), "probe interpolate %g", &delta), 1);
            // The reported value is the part of a 32 ms tick still to come. At 100 ms it is 0.875,
            // and 0.875 * 32 = 28 ms leads to 128. Adding 0.5 rounds to the nearest millisecond
            // instead of cutting down; on a boundary the step is 0.
            ITickable::advanceTimeAll(U32(delta * 32.0f + 0.5f));
         }
         gCalls.clear();
      }

      void TearDown() override { gCalls.clear(); }
   };
}

TEST_F(TickManager, FramesBecomeWholeTicksWithInterpolationAndElapsedTime)
{
   Recorder a("a");
   EXPECT_FALSE(ITickable::advanceTimeAll(0));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a interpolate 0", "a advance 0"}));

   gCalls.clear();
   // Ticks start at 0, 32, 64 and 96 ms, so 100 ms runs four. The fourth ends at 128, which leaves
   // 28 / 32 = 0.875 to interpolate. The elapsed time is passed in seconds.
   EXPECT_TRUE(ITickable::advanceTimeAll(100));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a tick", "a tick", "a tick", "a tick", "a interpolate 0.875",
                                               "a advance 0.1"}));

   // 100 ms in, the next boundary is 128: 28 ms more reach it without another tick.
   gCalls.clear();
   EXPECT_FALSE(ITickable::advanceTimeAll(28));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a interpolate 0", "a advance 0.028"}));
}

TEST_F(TickManager, ATickRunsAsSoonAsAnyTimeHasPassedItsStart)
{
   Recorder a("a");
   // One millisecond already runs the whole tick that spans 0 to 32, leaving 31 / 32 = 0.96875.
   EXPECT_TRUE(ITickable::advanceTimeAll(1));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a tick", "a interpolate 0.96875", "a advance 0.001"}));
   gCalls.clear();
   EXPECT_FALSE(ITickable::advanceTimeAll(31));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a interpolate 0", "a advance 0.031"}));
}

TEST_F(TickManager, TheTimeToTheNextTickIsTheLeastStepThatProcessesOne)
{
   Recorder a("a");
   // On a boundary, the next millisecond starts a tick.
   EXPECT_EQ(ITickable::getTimeToNextTick(), 1u);
   // The steps add up on one clock, so their order matters. The clock reads 1, 11, 32, 33 and 73
   // ms; a tick needs the time to pass its start, so at 73 the next start is 96 and 97 - 73 = 24
   // ms are left.
   const struct
   {
      U32 step;
      bool ticks;
      U32 left;
   } steps[] = {{1, true, 32}, {10, false, 22}, {21, false, 1}, {1, true, 32}, {40, true, 24}};
   for (const auto& each : steps)
   {
      EXPECT_EQ(ITickable::advanceTimeAll(each.step), each.ticks) << "step " << each.step;
      EXPECT_EQ(ITickable::getTimeToNextTick(), each.left) << "step " << each.step;
   }
}

TEST_F(TickManager, EveryWalkGoesInOrderOfConstruction)
{
   Recorder a("a");
   Recorder b("b");
   // In 40 ms the ticks at 0 and 32 run, and (64 - 40) / 32 = 0.75 remains. Both objects finish
   // one tick before either begins the next, then all interpolate, then all advance.
   ITickable::advanceTimeAll(40);
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a tick", "b tick", "a tick", "b tick", "a interpolate 0.75",
                                               "b interpolate 0.75", "a advance 0.04", "b advance 0.04"}));
}

TEST_F(TickManager, AnObjectNotProcessingTicksStillGetsTheElapsedTime)
{
   Recorder a("a");
   a.setProcessTicks(false);
   EXPECT_FALSE(a.isProcessingTicks());
   // Ticks are still counted by time, whoever processes them.
   EXPECT_TRUE(ITickable::advanceTimeAll(32));
   // Switching ticks off also stops interpolateTick; advanceTime is the one callback left.
   EXPECT_EQ(gCalls, std::vector<std::string>{"a advance 0.032"});
}

TEST_F(TickManager, AnObjectRemovingItselfDuringAWalkIsNotCalledAgainAndSkipsNoOne)
{
   Recorder a("a");
   auto b = std::make_unique<Recorder>("b");
   Recorder c("c");
   // The hook destroys its own recorder, so the list shrinks while the walk stands on that entry.
   b->onTick = [&b] { b.reset(); };
   // 64 ms holds two ticks. In the first, c must still be called although it moved up into b's
   // place; from the second on, b is gone.
   EXPECT_TRUE(ITickable::advanceTimeAll(64));
   EXPECT_EQ(gCalls,
             (std::vector<std::string>{"a tick", "b tick", "c tick", "a tick", "c tick", "a interpolate 0",
                                       "c interpolate 0", "a advance 0.064", "c advance 0.064"}));
}

TEST_F(TickManager, RemovingAnotherObjectDuringAWalkSkipsNoOneElse)
{
   struct Case
   {
      const char* name;
      // Which of a, c, d the tick of b deletes.
      U32 victim;
      std::vector<std::string> calls;
   };
   // 16 ms runs one tick and leaves 16 / 32 = 0.5. An earlier victim has already logged its tick
   // and then disappears; a later one logs nothing at all.
   const Case cases[] = {
      {"an earlier one",
       0,
       {"a tick", "b tick", "c tick", "d tick", "b interpolate 0.5", "c interpolate 0.5", "d interpolate 0.5",
        "b advance 0.016", "c advance 0.016", "d advance 0.016"}},
      {"the next one",
       1,
       {"a tick", "b tick", "d tick", "a interpolate 0.5", "b interpolate 0.5", "d interpolate 0.5",
        "a advance 0.016", "b advance 0.016", "d advance 0.016"}},
      {"a later one",
       2,
       {"a tick", "b tick", "c tick", "a interpolate 0.5", "b interpolate 0.5", "c interpolate 0.5",
        "a advance 0.016", "b advance 0.016", "c advance 0.016"}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Construction order is list order, so a is made before b, and c and d after it.
      std::unique_ptr<Recorder> others[3] = {std::make_unique<Recorder>("a"), nullptr, nullptr};
      Recorder b("b");
      others[1] = std::make_unique<Recorder>("c");
      others[2] = std::make_unique<Recorder>("d");
      b.onTick = [&others, &c] { others[c.victim].reset(); };
      gCalls.clear();
      ITickable::advanceTimeAll(16);
      EXPECT_EQ(gCalls, c.calls);
      // Back to a boundary for the next case.
      b.onTick = nullptr;
      ITickable::advanceTimeAll(16);
      gCalls.clear();
   }
}

TEST_F(TickManager, AnObjectCreatedDuringAWalkWithRoomInTheListIsCalledLaterInThatWalk)
{
   Vector<ITickable*>& list = ITickable::getProcessList();
   // Spare capacity lets the new object join the list without moving the storage under the running
   // walk.
   list.reserve(8);
   Recorder a("a");
   std::unique_ptr<Recorder> late;
   a.onTick = [&late]
   {
      if (!late)
      {
         late = std::make_unique<Recorder>("late");
      }
   };
   ASSERT_LT(list.size(), list.capacity());
   // The new object is appended behind a, so the tick walk that created it still reaches it.
   EXPECT_TRUE(ITickable::advanceTimeAll(32));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a tick", "late tick", "a interpolate 0", "late interpolate 0",
                                               "a advance 0.032", "late advance 0.032"}));
}

TEST_F(TickManager, AnObjectCreatedWhenTheListIsFullEndsEveryWalkOfThatCall)
{
   Vector<ITickable*>& list = ITickable::getProcessList();
   Recorder a("a");
   std::vector<std::unique_ptr<Filler>> fillers;
   // Fills the list to its capacity, so the next object constructed has to make it grow.
   while (list.size() < list.capacity())
   {
      fillers.push_back(std::make_unique<Filler>());
   }
   std::unique_ptr<Recorder> late;
   a.onTick = [&late]
   {
      if (!late)
      {
         late = std::make_unique<Recorder>("late");
      }
   };
   // 64 ms would give two ticks, but growth during the first stops the walk. The second tick, the
   // interpolation and the elapsed time are all dropped for this call, and the return value is
   // still true.
   EXPECT_TRUE(ITickable::advanceTimeAll(64));
   EXPECT_EQ(gCalls, std::vector<std::string>{"a tick"});

   // The skipped ticks' time has passed all the same; the next frame walks normally.
   gCalls.clear();
   EXPECT_FALSE(ITickable::advanceTimeAll(0));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a interpolate 0", "late interpolate 0", "a advance 0",
                                               "late advance 0"}));
}

TEST_F(TickManager, ObjectsCreatedBetweenFramesCostNoOneTheirTicks)
{
   Vector<ITickable*>& list = ITickable::getProcessList();
   Recorder a("a");
   std::vector<std::unique_ptr<Filler>> fillers;
   while (list.size() < list.capacity())
   {
      fillers.push_back(std::make_unique<Filler>());
   }
   // This one goes past the full capacity and forces the list to grow outside a walk.
   fillers.push_back(std::make_unique<Filler>());
   ASSERT_TRUE(list.wasReallocated());
   // The flag is still set when the call begins. It must not be mistaken for growth during the
   // walk, or a would lose its tick.
   EXPECT_TRUE(ITickable::advanceTimeAll(32));
   EXPECT_EQ(gCalls, (std::vector<std::string>{"a tick", "a interpolate 0", "a advance 0.032"}));
}
