#pragma once
// The registry of running engine threads, for finding a Thread by its system id.

#include "core/tVector.h"
#include "platform/threads/mutex.h"
#include "platform/types.h"

class Thread;

class ThreadManager
{
public:
   // The one manager, made on first use; it lives until the process ends.
   static ThreadManager* getInstance();

   // Registers thread unless a thread with the same id is registered.
   void addThread(Thread* thread);
   // Removes the first registered thread with the same id as thread.
   void removeThread(Thread* thread);
   // The most recently registered thread with this id, or null.
   Thread* findThreadById(U32 id);

   static U32 getCurrentThreadId();
   static bool compare(U32 a, U32 b);

private:
   ThreadManager() = default;

   Vector<Thread*> mThreads;
   // Recursive: addThread holds it while findThreadById takes it again.
   Mutex mMutex;
};
