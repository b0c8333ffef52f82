/*
 * Starts a program and, when that succeeds, a worker that polls it until it ends or a stop is
 * requested, then reports through postExecuteCleanup.
 */
#include "platform/threads/executeThread.h"

#include "core/tVector.h"
#include "host/hostProcess.h"
#include "platform/commandLine.h"
#include "platform/platformPaths.h"

// When no full path can be made or the program does not start, mProcess stays null and no thread
// runs.
ExecuteThread::ExecuteThread(const char* executable, const char* args, const char* directory)
    : Thread(), mProcess(nullptr), mProcessEnded(false)
{
   char path[Platform::MaxPathLength];
   if (Platform::makeFullPath(executable, path, sizeof(path)) == nullptr)
   {
      return;
   }

   Vector<char*> words;
   if (args != nullptr)
   {
      Platform::splitCommandLine(args, words);
   }
   mProcess = Host::startProcess(path, words.address(), words.size(), directory);
   Platform::freeCommandLine(words);

   if (mProcess != nullptr)
   {
      // Comes after mProcess is set, because run reads it on the new thread.
      start();
   }
}

ExecuteThread::~ExecuteThread()
{
   // The wait uses the process handle: it must be over before the handle is closed.
   requestStop();
   join();
   if (mProcess != nullptr)
   {
      Host::closeProcess(mProcess);
   }
}

bool ExecuteThread::hasProcess() const
{
   return mProcess != nullptr;
}

bool ExecuteThread::processEnded() const
{
   return mProcessEnded;
}

void ExecuteThread::run(void*)
{
   if (mProcess == nullptr)
   {
      return;
   }
   Host::ProcessWait wait;
   do
   {
      // The short step bounds how late a stop request is noticed: about 200 milliseconds.
      wait = Host::waitForProcess(mProcess, WaitStep);
   } while (wait == Host::ProcessWait::Running && !isStopRequested());
   mProcessEnded = wait == Host::ProcessWait::Ended;
   postExecuteCleanup(this, mProcessEnded);
}
