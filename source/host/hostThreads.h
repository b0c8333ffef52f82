#pragma once
// The operating system's locks and threads, as the engine's threading primitives need them.

#include "platform/types.h"

namespace Host
{
   struct MutexHandle;
   struct SemaphoreHandle;
   struct ThreadHandle;

   // A recursive mutex that no thread holds; null when the system could not make one.
   MutexHandle* createMutex();
   void destroyMutex(MutexHandle* mutex);
   // Waits for the mutex when block is true, otherwise takes it only when it is free at once.
   bool lockMutex(MutexHandle* mutex, bool block);
   void unlockMutex(MutexHandle* mutex);

   // Counts go up to S32_MAX; null for a negative count.
   SemaphoreHandle* createSemaphore(S32 initialCount);
   void destroySemaphore(SemaphoreHandle* semaphore);
   // Takes one count, waiting at most timeout milliseconds (a negative timeout waits without
   // limit). False when the time ran out first.
   bool acquireSemaphore(SemaphoreHandle* semaphore, S32 timeout);
   void releaseSemaphore(SemaphoreHandle* semaphore);

   // Runs body(argument) on a new thread; null when the thread could not be started.
   ThreadHandle* startThread(void (*body)(void*), void* argument);
   // False once body has returned.
   bool isThreadRunning(const ThreadHandle* thread);
   // Waits for the thread to end and frees the handle. False, keeping the handle, when the wait
   // is impossible (a thread waiting for itself).
   bool joinThread(ThreadHandle* thread);
   // The system's id of the calling thread, unique among the running threads of the system.
   U32 getCurrentThreadId();
}
