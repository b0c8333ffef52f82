/*
 * Wraps POSIX mutexes, semaphores and threads in handles allocated on the heap. A create or start
 * call gives the handle to the caller, who returns it through the matching destroy call or a
 * successful join. A thread's handle is also shared with the thread itself, which reads its body
 * from it and marks its end in it.
 */
#include "host/hostThreads.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

// Semaphore counts reach the largest S32.
static_assert(SEM_VALUE_MAX >= S32_MAX);

struct Host::MutexHandle
{
   pthread_mutex_t mutex;
};

struct Host::SemaphoreHandle
{
   sem_t semaphore;
};

struct Host::ThreadHandle
{
   pthread_t thread;
   void (*body)(void*);
   void* argument;
   std::atomic<bool> finished;
};

// The attributes are needed only while the mutex is made, so they are destroyed on success and
// failure alike. Being recursive, the mutex must be unlocked as often as its owner locked it.
Host::MutexHandle* Host::createMutex()
{
   pthread_mutexattr_t attributes;
   if (pthread_mutexattr_init(&attributes) != 0)
   {
      return nullptr;
   }
   MutexHandle* handle = new MutexHandle;
   const bool made = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
                     pthread_mutex_init(&handle->mutex, &attributes) == 0;
   pthread_mutexattr_destroy(&attributes);
   if (!made)
   {
      delete handle;
      return nullptr;
   }
   return handle;
}

void Host::destroyMutex(MutexHandle* mutex)
{
   pthread_mutex_destroy(&mutex->mutex);
   delete mutex;
}

bool Host::lockMutex(MutexHandle* mutex, bool block)
{
   if (block)
   {
      return pthread_mutex_lock(&mutex->mutex) == 0;
   }
   return pthread_mutex_trylock(&mutex->mutex) == 0;
}

void Host::unlockMutex(MutexHandle* mutex)
{
   pthread_mutex_unlock(&mutex->mutex);
}

Host::SemaphoreHandle* Host::createSemaphore(S32 initialCount)
{
   // Checked before the cast to unsigned, which would turn -1 into a huge count.
   if (initialCount < 0)
   {
      return nullptr;
   }
   SemaphoreHandle* handle = new SemaphoreHandle;
   if (sem_init(&handle->semaphore, 0, static_cast<unsigned>(initialCount)) != 0)
   {
      delete handle;
      return nullptr;
   }
   return handle;
}

void Host::destroySemaphore(SemaphoreHandle* semaphore)
{
   sem_destroy(&semaphore->semaphore);
   delete semaphore;
}

bool Host::acquireSemaphore(SemaphoreHandle* semaphore, S32 timeout)
{
   if (timeout == 0)
   {
      return sem_trywait(&semaphore->semaphore) == 0;
   }
   if (timeout < 0)
   {
      // A signal handler can interrupt the wait without a count being taken, so EINTR waits again.
      while (sem_wait(&semaphore->semaphore) != 0)
      {
         if (errno != EINTR)
         {
            return false;
         }
      }
      return true;
   }

   // A monotonic deadline, so that a change of the wall clock neither shortens nor stretches it.
   timespec deadline;
   clock_gettime(CLOCK_MONOTONIC, &deadline);
   deadline.tv_sec += timeout / 1000;
   deadline.tv_nsec += static_cast<long>(timeout % 1000) * 1000000L;
   // tv_nsec must stay below one second. With 2500 ms and a clock at 10 s and 700000000 ns, the
   // sums are 12 s and 1200000000 ns, carried over to 13 s and 200000000 ns.
   if (deadline.tv_nsec >= 1000000000L)
   {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
   }
   // The deadline is absolute, so waiting again after a signal does not lengthen the timeout.
   while (sem_clockwait(&semaphore->semaphore, CLOCK_MONOTONIC, &deadline) != 0)
   {
      if (errno != EINTR)
      {
         return false;
      }
   }
   return true;
}

void Host::releaseSemaphore(SemaphoreHandle* semaphore)
{
   sem_post(&semaphore->semaphore);
}

static void* threadEntry(void* data)
{
   Host::ThreadHandle* handle = static_cast<Host::ThreadHandle*>(data);
   handle->body(handle->argument);
   // The release store pairs with the acquire load in `isThreadRunning`: whoever sees the thread
   // finished also sees what body wrote. The handle must still exist here, so it may be freed only
   // after a join.
   handle->finished.store(true, std::memory_order_release);
   return nullptr;
}

Host::ThreadHandle* Host::startThread(void (*body)(void*), void* argument)
{
   ThreadHandle* handle = new ThreadHandle;
   // Filled in before pthread_create, because the new thread may read them at once.
   handle->body = body;
   handle->argument = argument;
   handle->finished.store(false, std::memory_order_relaxed);
   if (pthread_create(&handle->thread, nullptr, threadEntry, handle) != 0)
   {
      delete handle;
      return nullptr;
   }
   return handle;
}

bool Host::isThreadRunning(const ThreadHandle* thread)
{
   return !thread->finished.load(std::memory_order_acquire);
}

// A finished thread still has to be joined, as this alone frees its handle. After true the handle
// is gone and must not be passed to `isThreadRunning` either.
bool Host::joinThread(ThreadHandle* thread)
{
   if (pthread_join(thread->thread, nullptr) != 0)
   {
      return false;
   }
   delete thread;
   return true;
}

U32 Host::getCurrentThreadId()
{
   // A thread keeps its id for life, and the engine starts processes without forking, so one
   // system call per thread is enough: the profiler asks on every block it opens and closes.
   thread_local const U32 id = static_cast<U32>(gettid());
   return id;
}
