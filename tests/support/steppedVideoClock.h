#pragma once
// The video texture's clock and frame wait under a test's control. The millisecond clock stands
// still except when a frame wait moves it on by the wait's length (and one more millisecond, so
// the frame is surely due). In lockstep each wait first stops the play thread until the test
// resumes it, so the test can look at the frames while nothing changes them; a stop still ends
// such a wait.

#include "dgl/theoraTexture.h"
#include "host/hostClock.h"

#include "platform/threads/semaphore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class SteppedVideoClock
{
public:
   static constexpr U64 Start = 100000;

   explicit SteppedVideoClock(bool lockstep)
   {
      State& s = state();
      s.now = Start;
      s.lockstep = lockstep;
      s.waits.clear();
      s.taken = 0;
      s.resumes = 0;
      s.extra = 0;
      HostClock::setMillisecondSource(&read);
      TheoraTexture::setFrameWait(&wait);
   }

   ~SteppedVideoClock()
   {
      runFree();
      HostClock::setMillisecondSource(nullptr);
      TheoraTexture::setFrameWait(nullptr);
   }

   // Blocks until the play thread waits for its next frame; the wait's length in milliseconds.
   S32 nextWait()
   {
      State& s = state();
      std::unique_lock<std::mutex> lock(s.mutex);
      s.changed.wait(lock, [&] { return s.waits.size() > s.taken; });
      return s.waits[s.taken++];
   }

   // Lets the waiting thread go on, with the clock moved on by extra milliseconds beyond the wait.
   void resume(U64 extra = 0)
   {
      State& s = state();
      std::lock_guard<std::mutex> lock(s.mutex);
      s.extra += extra;
      s.resumes++;
      s.changed.notify_all();
   }

   // From now on no wait stops the thread.
   void runFree()
   {
      State& s = state();
      std::lock_guard<std::mutex> lock(s.mutex);
      s.lockstep = false;
      s.changed.notify_all();
   }

   // From now on frames wait for real, on the clock standing still; nextWait still sees each wait.
   static void useRealWaits() { TheoraTexture::setFrameWait(&realWait); }

   static U64 now() { return state().now; }
   // Every wait so far, in milliseconds.
   static std::vector<S32> waits()
   {
      std::lock_guard<std::mutex> lock(state().mutex);
      return state().waits;
   }

private:
   struct State
   {
      std::mutex mutex;
      std::condition_variable changed;
      std::atomic<U64> now{Start};
      bool lockstep = false;
      std::vector<S32> waits;
      size_t taken = 0;
      U32 resumes = 0;
      U64 extra = 0;
   };

   static State& state()
   {
      static State s;
      return s;
   }

   static U64 read() { return state().now.load(); }

   // A stop releases the wake semaphore while the thread may be held here: the hold looks for
   // that release between short waits for the test's resume.
   static void wait(Semaphore& wake, S32 milliseconds)
   {
      State& s = state();
      std::unique_lock<std::mutex> lock(s.mutex);
      s.waits.push_back(milliseconds);
      s.changed.notify_all();
      bool woken = false;
      while (s.lockstep && s.resumes == 0 && !woken)
      {
         lock.unlock();
         woken = wake.acquire(0);
         lock.lock();
         if (!woken)
         {
            s.changed.wait_for(lock, std::chrono::milliseconds(1));
         }
      }
      // A resume that came before the stop still counts.
      if (s.resumes > 0)
      {
         s.resumes--;
      }
      else if (woken)
      {
         return;
      }
      s.now += U64(milliseconds) + 1 + s.extra;
      s.extra = 0;
   }

   static void realWait(Semaphore& wake, S32 milliseconds)
   {
      State& s = state();
      {
         std::lock_guard<std::mutex> lock(s.mutex);
         s.waits.push_back(milliseconds);
         s.changed.notify_all();
      }
      wake.acquire(milliseconds);
   }
};
