/*
 * Wraps a host semaphore and frees it on destruction; without a handle, release does nothing.
 */
#include "platform/threads/semaphore.h"

#include "host/hostThreads.h"
#include "platform/platformAssert.h"

Semaphore::Semaphore(S32 initialCount) : mHandle(nullptr)
{
   AssertFatal(initialCount >= 0, "Semaphore::Semaphore - negative initial count.");
   mHandle = Host::createSemaphore(initialCount);
}

Semaphore::~Semaphore()
{
   if (mHandle != nullptr)
   {
      Host::destroySemaphore(mHandle);
   }
}

bool Semaphore::acquire(S32 timeout)
{
   // A missing handle gives false at once, even with an unlimited timeout, so false does not
   // always mean that time ran out.
   if (mHandle == nullptr)
   {
      return false;
   }
   return Host::acquireSemaphore(mHandle, timeout);
}

void Semaphore::release()
{
   if (mHandle != nullptr)
   {
      Host::releaseSemaphore(mHandle);
   }
}
