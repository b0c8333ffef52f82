#pragma once
// The worker behind the script function shellExecute: starts a program and waits for it to end.

#include "platform/threads/thread.h"

namespace Host
{
   struct ProcessHandle;
}

class ExecuteThread : public Thread
{
public:
   static constexpr U32 WaitStep = 200;

   // Starts executable, made a full path from the current directory, with the words of args (or
   // none) as its arguments, in directory (or the current one), and starts waiting for it when
   // it started.
   ExecuteThread(const char* executable, const char* args, const char* directory);
   ~ExecuteThread() override;

   // True when the program was started; only then does the wait run and report back.
   bool hasProcess() const;
   // Once the wait is over: true when the process ended, false when the wait was stopped first.
   bool processEnded() const;

   // Waits in steps of WaitStep milliseconds until the process ends or a stop is requested,
   // then hands the outcome to postExecuteCleanup.
   void run(void* argument) override;

private:
   Host::ProcessHandle* mProcess;
   bool mProcessEnded;
};

// Called on the worker once its wait is over. The main thread learns the outcome from here and
// deletes the thread.
void postExecuteCleanup(ExecuteThread* thread, bool processEnded);
