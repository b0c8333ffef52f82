#pragma once
// A recursive lock: the thread that holds it may lock it again, and unlocks it as often.

#include "platform/types.h"

namespace Host
{
   struct MutexHandle;
}

class Mutex
{
public:
   Mutex();
   virtual ~Mutex();
   Mutex(const Mutex&) = delete;
   Mutex& operator=(const Mutex&) = delete;

   // Waits for the mutex when block is true; otherwise takes it only when no other thread holds
   // it. True when the calling thread now holds it.
   virtual bool lock(bool block = true);
   virtual void unlock();

private:
   Host::MutexHandle* mHandle;
};
