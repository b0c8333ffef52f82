#include "support/scriptSimTest.h"

#include "sim/simEvent.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
   using CrossThreadCalls = ScriptSimTest;

   // Steps the simulation until done is set; a worker that never finishes fails the test instead
   // of hanging it.
   void stepUntil(const std::atomic<bool>& done)
   {
      for (int i = 0; i < 20000 && !done; i++)
      {
         Sim::advanceTime(1);
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_TRUE(done);
   }

   TEST_F(CrossThreadCalls, RunOnTheMainThreadAndHandBackACopyOfTheResult)
   {
      run("function twice(%x) { $calledAt = $step; return %x * 2; }"
          "$step = \"before\";");

      std::atomic<bool> called = false;
      std::atomic<bool> mayRead = false;
      const char* result = nullptr;
      std::thread worker(
         [&]
         {
            const char* argv[] = {"twice", "21"};
            result = Con::executeGlobal(2, argv);
            called = true;
            while (!mayRead)
            {
               std::this_thread::yield();
            }
         });

      run("$step = \"stepping\";");
      stepUntil(called);
      // The main thread's result buffers are reused by the next scripts; the worker's text is not.
      run("twice(500); echo(twice(1000));");
      EXPECT_EQ(std::string(result), "42");
      EXPECT_EQ(variable("$calledAt"), "stepping");
      mayRead = true;
      worker.join();
   }

   TEST_F(CrossThreadCalls, ACallTheSimulationDropsStillReleasesItsThread)
   {
      run("function never() { $ran = 1; }");
      std::atomic<bool> returned = false;
      std::string result = "unset";
      std::thread worker(
         [&]
         {
            const char* argv[] = {"never"};
            result = Con::executeGlobal(1, argv);
            returned = true;
         });
      // The worker's event is the first of this start of the simulation.
      while (!Sim::isEventPending(1))
      {
         std::this_thread::yield();
      }
      Sim::shutdown();
      worker.join();
      EXPECT_TRUE(returned);
      EXPECT_EQ(result, "");
      EXPECT_EQ(variable("$ran"), "");

      // With no simulation running the call returns at once.
      std::thread late(
         [&]
         {
            const char* argv[] = {"never"};
            result = Con::executeGlobal(1, argv);
         });
      late.join();
      EXPECT_EQ(result, "");
      Sim::init();
   }
}
