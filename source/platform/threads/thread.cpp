/*
 * Runs a function or an overridden run on a host thread. The start method takes the gate and
 * launches threadBody, which records its id, registers, runs, unregisters and releases the gate,
 * so two runs never overlap.
 */
#include "platform/threads/thread.h"

#include "host/hostThreads.h"
#include "platform/platformAssert.h"
#include "platform/threads/semaphore.h"
#include "platform/threads/threadManager.h"

struct ThreadData
{
   ThreadData(ThreadRunFunction function, void* data, Thread* thread)
       : runFunction(function), argument(data), owner(thread), handle(nullptr), gate(1), id(0)
   {
   }

   ThreadRunFunction runFunction;
   void* argument;
   Thread* owner;
   Host::ThreadHandle* handle;
   // Starts with one count, so the first start passes without waiting.
   Semaphore gate;
   std::atomic<U32> id;
};

static void threadBody(void* data)
{
   ThreadData* threadData = static_cast<ThreadData*>(data);
   // Stored before addThread, which looks threads up by this id.
   threadData->id.store(ThreadManager::getCurrentThreadId());
   ThreadManager::getInstance()->addThread(threadData->owner);
   threadData->owner->run(threadData->argument);
   ThreadManager::getInstance()->removeThread(threadData->owner);
   // Comes last: a waiting start may go on as soon as the count is back.
   threadData->gate.release();
}

Thread::Thread(ThreadRunFunction runFunction, void* argument)
    : mData(new ThreadData(runFunction, argument, this)), mStopRequested(false)
{
}

Thread::~Thread()
{
   requestStop();
   const bool joined = join();
   AssertFatal(joined, "Thread::~Thread - a thread cannot delete itself from its own run.");
   delete mData;
}

void Thread::start()
{
   if (isAlive())
   {
      return;
   }
   mData->gate.acquire(-1);
   // The previous run has released the gate, so its thread is ending: collect it first.
   join();
   // Cleared for the new run, so that a stop meant for the previous one does not end it.
   mStopRequested.store(false);
   mData->handle = Host::startThread(threadBody, mData);
   if (mData->handle == nullptr)
   {
      // No threadBody will run to give the count back, and the next start would wait forever.
      mData->gate.release();
   }
}

bool Thread::join()
{
   if (mData->handle == nullptr)
   {
      return true;
   }
   if (!Host::joinThread(mData->handle))
   {
      // The handle is kept, so another thread can still join later.
      return false;
   }
   mData->handle = nullptr;
   return true;
}

bool Thread::isAlive() const
{
   return mData->handle != nullptr && Host::isThreadRunning(mData->handle);
}

U32 Thread::getId() const
{
   return mData->id.load();
}

void Thread::requestStop()
{
   mStopRequested.store(true);
}

bool Thread::isStopRequested() const
{
   return mStopRequested.load();
}

void Thread::run(void* argument)
{
   if (mData->runFunction != nullptr)
   {
      mData->runFunction(argument);
   }
}
