// The main thread's side of the shellExecute worker: the script function that starts it, and the
// event by which the worker reports that its wait is over.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/threads/executeThread.h"
#include "platform/threads/threadManager.h"
#include "sim/simEvent.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

namespace
{
   // Tells the scripts through "onExecuteDone" and deletes the worker. The event owns the worker
   // from the moment it is queued.
   class ExecuteCleanupEvent : public SimEvent
   {
   public:
      ExecuteCleanupEvent(ExecuteThread* thread, bool processEnded)
          : mThread(thread), mProcessEnded(processEnded)
      {
      }

      // An event that never ran (cancelled with its destination, or dropped at shutdown) still
      // deletes the worker. One refused while no simulation runs is deleted on the worker itself,
      // which cannot join itself: the worker then stays with whoever made it.
      ~ExecuteCleanupEvent() override
      {
         if (mThread && !ThreadManager::compare(mThread->getId(), ThreadManager::getCurrentThreadId()))
         {
            delete mThread;
         }
      }

      void process(SimObject*) override
      {
         Con::callFunction(2, "onExecuteDone", mProcessEnded ? "1" : "0");
         ExecuteThread* thread = mThread;
         mThread = nullptr;
         delete thread;
      }

   private:
      ExecuteThread* mThread;
      bool mProcessEnded;
   };
}

void postExecuteCleanup(ExecuteThread* thread, bool processEnded)
{
   Sim::postEvent(Sim::getRootGroup(), new ExecuteCleanupEvent(thread, processEnded), U32(-1));
}

ConsoleFunction(
   shellExecute, bool, 2, 4,
   "(executable, [args], [directory]) Starts the program and returns whether it started; when it "
   "ends, onExecuteDone is called with 1.")
{
   ExecuteThread* thread =
      new ExecuteThread(argv[1], argc > 2 ? argv[2] : nullptr, argc > 3 ? argv[3] : nullptr);
   // Only a started program has a wait that reports back and deletes the worker. The program may
   // already have ended, so whether the thread is still alive says nothing.
   if (thread->hasProcess())
   {
      return true;
   }
   delete thread;
   return false;
}

void registerShellExecuteFunctions()
{
   ConsoleDeclare(shellExecute);
}
