/*
 * Wraps a host mutex and frees it on destruction; without a handle, lock returns false and unlock
 * does nothing.
 */
#include "platform/threads/mutex.h"

#include "host/hostThreads.h"

Mutex::Mutex() : mHandle(Host::createMutex()) {}

Mutex::~Mutex()
{
   if (mHandle != nullptr)
   {
      Host::destroyMutex(mHandle);
   }
}

bool Mutex::lock(bool block)
{
   if (mHandle == nullptr)
   {
      return false;
   }
   return Host::lockMutex(mHandle, block);
}

void Mutex::unlock()
{
   if (mHandle != nullptr)
   {
      Host::unlockMutex(mHandle);
   }
}
