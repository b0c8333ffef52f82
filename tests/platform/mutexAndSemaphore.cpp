/*
 * Checks the locking rules of Mutex and the counting of Semaphore, using real threads where a
 * second party is needed. Results written by a thread are read only after it has been joined, so
 * the tests themselves need no further locking.
 */
#include "platform/threads/mutex.h"
#include "platform/threads/semaphore.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
   // Tries the lock from a new thread, because the holder's own attempt would succeed. A lock that
   // was gained is given back by that same thread, so the mutex is left as it was.
   bool lockFromAnotherThread(Mutex& mutex)
   {
      bool locked = false;
      std::thread other(
         [&]
         {
            locked = mutex.lock(false);
            if (locked)
            {
               mutex.unlock();
            }
         });
      other.join();
      return locked;
   }

   TEST(Mutex, HolderLocksAgainAndMustUnlockAsOften)
   {
      Mutex mutex;
      ASSERT_TRUE(mutex.lock());
      ASSERT_TRUE(mutex.lock(false));
      EXPECT_FALSE(lockFromAnotherThread(mutex));

      mutex.unlock();
      // Two locks and one unlock leave it held.
      EXPECT_FALSE(lockFromAnotherThread(mutex));

      mutex.unlock();
      EXPECT_TRUE(lockFromAnotherThread(mutex));
   }

   TEST(Mutex, NonBlockingLockOfAFreeMutexSucceeds)
   {
      Mutex mutex;
      EXPECT_TRUE(lockFromAnotherThread(mutex));
      EXPECT_TRUE(mutex.lock(false));
      mutex.unlock();
   }

   TEST(Mutex, KeepsThreadsOutOfEachOther)
   {
      Mutex mutex;
      // A plain integer, so increments that overlapped would be lost and the sum fall below 3 x
      // 20000.
      U32 counter = 0;
      auto work = [&]
      {
         for (U32 i = 0; i < 20000; i++)
         {
            mutex.lock();
            counter++;
            mutex.unlock();
         }
      };
      std::thread first(work);
      std::thread second(work);
      std::thread third(work);
      first.join();
      second.join();
      third.join();
      EXPECT_EQ(counter, 60000u);
   }

   TEST(Semaphore, TimedAcquireReportsWhetherACountWasTaken)
   {
      Semaphore semaphore(1);
      EXPECT_TRUE(semaphore.acquire(10));
      EXPECT_FALSE(semaphore.acquire(10));
      EXPECT_FALSE(semaphore.acquire(0));

      semaphore.release();
      EXPECT_TRUE(semaphore.acquire(0));
   }

   TEST(Semaphore, CountsEveryRelease)
   {
      // Two at the start and one release make three; the fourth attempt must fail.
      Semaphore semaphore(2);
      semaphore.release();
      for (int i = 0; i < 3; i++)
      {
         EXPECT_TRUE(semaphore.acquire(0)) << i;
      }
      EXPECT_FALSE(semaphore.acquire(0));
   }

   TEST(Semaphore, StartsAtTheLargestCount)
   {
      Semaphore semaphore(Semaphore::MaxCount);
      EXPECT_TRUE(semaphore.acquire(0));
   }

   TEST(Semaphore, WaitersWakeWhenAnotherThreadReleases)
   {
      Semaphore semaphore(0);
      bool unlimited = false;
      bool timed = false;
      std::thread first([&] { unlimited = semaphore.acquire(-1); });
      // The limit of ten minutes is there so that a slow machine does not run into it. Releases
      // made before a thread waits are kept in the count.
      std::thread second([&] { timed = semaphore.acquire(600000); });
      semaphore.release();
      semaphore.release();
      first.join();
      second.join();
      EXPECT_TRUE(unlimited);
      EXPECT_TRUE(timed);
   }
}
