#pragma once
// A counting semaphore.

#include "platform/types.h"

namespace Host
{
   struct SemaphoreHandle;
}

class Semaphore
{
public:
   static constexpr S32 MaxCount = S32_MAX;

   explicit Semaphore(S32 initialCount);
   ~Semaphore();
   Semaphore(const Semaphore&) = delete;
   Semaphore& operator=(const Semaphore&) = delete;

   // Takes one count, waiting at most timeout milliseconds; -1 waits without limit. False when
   // the wait timed out without a count.
   bool acquire(S32 timeout = -1);
   void release();

private:
   Host::SemaphoreHandle* mHandle;
};
