/*
 * Keeps the running threads in one list guarded by a mutex and matches them by system id, so a
 * thread must have stored its id before it registers.
 */
#include "platform/threads/threadManager.h"

#include "host/hostThreads.h"
#include "platform/platformAssert.h"
#include "platform/threads/thread.h"

ThreadManager* ThreadManager::getInstance()
{
   // The language makes this initialisation happen once, even when several threads arrive
   // together.
   static ThreadManager* const instance = new ThreadManager;
   AssertFatal(instance != nullptr, "Thread manager doesn't exist.");
   return instance;
}

void ThreadManager::addThread(Thread* thread)
{
   mMutex.lock();
   // The check and the insertion share one lock, so two threads cannot both pass the check with
   // the same id.
   if (findThreadById(thread->getId()) == nullptr)
   {
      mThreads.push_back(thread);
   }
   mMutex.unlock();
}

void ThreadManager::removeThread(Thread* thread)
{
   const U32 id = thread->getId();
   mMutex.lock();
   for (U32 i = 0; i < mThreads.size(); i++)
   {
      if (compare(mThreads[i]->getId(), id))
      {
         mThreads.erase(i);
         break;
      }
   }
   mMutex.unlock();
}

Thread* ThreadManager::findThreadById(U32 id)
{
   Thread* found = nullptr;
   mMutex.lock();
   // Counts from the size down to 1 and reads i - 1, which finds the newest match first and keeps
   // the unsigned index from wrapping.
   for (U32 i = mThreads.size(); i > 0; i--)
   {
      if (compare(mThreads[i - 1]->getId(), id))
      {
         found = mThreads[i - 1];
         break;
      }
   }
   mMutex.unlock();
   return found;
}

U32 ThreadManager::getCurrentThreadId()
{
   return Host::getCurrentThreadId();
}

bool ThreadManager::compare(U32 a, U32 b)
{
   return a == b;
}
