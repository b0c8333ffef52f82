/*
 * Runs Thread and ThreadManager through small functions that execute on the started thread and
 * report through a struct passed as their argument. Some runs finish at once, others are held open
 * by a semaphore or a polling loop so that the test can inspect a live thread. Plain fields
 * written by a run are read only after join. The structs are declared before the threads that use
 * them, so on leaving a test the thread is destroyed first.
 */
#include "platform/threads/semaphore.h"
#include "platform/threads/thread.h"
#include "platform/threads/threadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
   // What a run saw of itself from the inside.
   struct RunRecord
   {
      Thread* thread = nullptr;
      std::atomic<U32> runs{0};
      U32 idInside = 0;
      Thread* registeredInside = nullptr;
   };

   void recordRun(void* argument)
   {
      RunRecord* record = static_cast<RunRecord*>(argument);
      record->idInside = ThreadManager::getCurrentThreadId();
      // Looked up during the run, because the manager forgets the thread once the run has ended.
      record->registeredInside = ThreadManager::getInstance()->findThreadById(record->idInside);
      record->runs++;
   }

   TEST(Thread, RunsItsFunctionOnAThreadOfItsOwn)
   {
      RunRecord record;
      Thread thread(recordRun, &record);
      EXPECT_FALSE(thread.isAlive());
      EXPECT_EQ(thread.getId(), 0u);

      thread.start();
      EXPECT_TRUE(thread.join());
      EXPECT_FALSE(thread.isAlive());

      EXPECT_EQ(record.runs.load(), 1u);
      // The id outlives the run, although the manager no longer finds the thread by it.
      EXPECT_EQ(thread.getId(), record.idInside);
      EXPECT_FALSE(ThreadManager::compare(record.idInside, ThreadManager::getCurrentThreadId()));
      EXPECT_EQ(record.registeredInside, &thread);
      EXPECT_EQ(ThreadManager::getInstance()->findThreadById(thread.getId()), nullptr);
   }

   TEST(Thread, StartsAgainAfterARunHasEnded)
   {
      RunRecord record;
      Thread thread(recordRun, &record);
      for (U32 i = 0; i < 3; i++)
      {
         thread.start();
         // Joining before the next start matters: a start while the thread is alive is ignored,
         // and the count could then stay below 3.
         EXPECT_TRUE(thread.join());
      }
      EXPECT_EQ(record.runs.load(), 3u);
   }

   TEST(Thread, JoinWithoutARunSucceeds)
   {
      Thread thread;
      EXPECT_TRUE(thread.join());
   }

   struct Gate
   {
      // Both semaphores begin at zero, so each acquire blocks until the other side releases:
      // entered tells the test that the run has begun, leave lets the run finish.
      Semaphore entered{0};
      Semaphore leave{0};
      std::atomic<U32> runs{0};
   };

   void waitAtGate(void* argument)
   {
      Gate* gate = static_cast<Gate*>(argument);
      // Counted before entered is released, so a test that got past entered already sees this run
      // in the count.
      gate->runs++;
      gate->entered.release();
      gate->leave.acquire(-1);
   }

   TEST(Thread, StartWhileAliveIsIgnored)
   {
      Gate gate;
      Thread thread(waitAtGate, &gate);
      thread.start();
      gate.entered.acquire(-1);
      EXPECT_TRUE(thread.isAlive());

      // The first run is still held at leave here. Had this start led to another run, the count
      // would reach 2.
      thread.start();
      gate.leave.release();
      EXPECT_TRUE(thread.join());
      EXPECT_EQ(gate.runs.load(), 1u);
   }

   struct Stoppable
   {
      // Has to be set before start, since the run reads it without any lock as soon as it polls.
      Thread* thread = nullptr;
      Semaphore running{0};
   };

   void runUntilStopped(void* argument)
   {
      Stoppable* stoppable = static_cast<Stoppable*>(argument);
      stoppable->running.release();
      while (!stoppable->thread->isStopRequested())
      {
         std::this_thread::yield();
      }
   }

   TEST(Thread, StopRequestEndsAPollingRun)
   {
      Stoppable stoppable;
      Thread thread(runUntilStopped, &stoppable);
      stoppable.thread = &thread;
      thread.start();
      stoppable.running.acquire(-1);
      // Nobody has asked for a stop yet, so the run is still polling and the request below is what
      // ends it.
      EXPECT_FALSE(thread.isStopRequested());

      thread.requestStop();
      EXPECT_TRUE(thread.join());

      // A new run starts with the request cleared.
      thread.start();
      stoppable.running.acquire(-1);
      EXPECT_FALSE(thread.isStopRequested());
      thread.requestStop();
      EXPECT_TRUE(thread.join());
   }

   TEST(Thread, DestructionStopsAndWaitsForTheRun)
   {
      Stoppable stoppable;
      Thread* thread = new Thread(runUntilStopped, &stoppable);
      stoppable.thread = thread;
      thread->start();
      stoppable.running.acquire(-1);
      // No stop was requested, so the destructor has to do it. Without the request the run would
      // poll forever, and without the wait it would go on reading a destroyed Thread.
      delete thread;
   }

   TEST(ThreadManager, KeepsOneThreadPerId)
   {
      ThreadManager* manager = ThreadManager::getInstance();
      ASSERT_EQ(manager, ThreadManager::getInstance());

      // Threads that never ran share the id 0.
      Thread first;
      Thread second;
      // The manager is shared by the whole process, so an entry for id 0 left by an earlier test
      // would spoil the checks below.
      ASSERT_EQ(manager->findThreadById(0), nullptr);

      manager->addThread(&first);
      manager->addThread(&first);
      manager->addThread(&second);
      // Neither the repeated add nor a second thread with the same id displaces the entry made
      // first.
      EXPECT_EQ(manager->findThreadById(0), &first);

      // Removal goes by id and not by pointer: both threads have id 0, so removing second drops
      // the entry that holds first. The later removal of first then finds nothing and does no
      // harm.
      manager->removeThread(&second);
      EXPECT_EQ(manager->findThreadById(0), nullptr);
      manager->removeThread(&first);
      EXPECT_EQ(manager->findThreadById(0), nullptr);
   }

   TEST(ThreadManager, FindsRunningThreadsById)
   {
      Gate firstGate;
      Gate secondGate;
      Thread first(waitAtGate, &firstGate);
      Thread second(waitAtGate, &secondGate);
      first.start();
      second.start();
      firstGate.entered.acquire(-1);
      secondGate.entered.acquire(-1);

      ThreadManager* manager = ThreadManager::getInstance();
      EXPECT_FALSE(ThreadManager::compare(first.getId(), second.getId()));
      EXPECT_EQ(manager->findThreadById(first.getId()), &first);
      EXPECT_EQ(manager->findThreadById(second.getId()), &second);
      // The test's own thread was not started through Thread, so the manager has no entry for it.
      EXPECT_EQ(manager->findThreadById(ThreadManager::getCurrentThreadId()), nullptr);

      firstGate.leave.release();
      EXPECT_TRUE(first.join());
      EXPECT_EQ(manager->findThreadById(first.getId()), nullptr);
      EXPECT_EQ(manager->findThreadById(second.getId()), &second);

      secondGate.leave.release();
      EXPECT_TRUE(second.join());
   }
}
