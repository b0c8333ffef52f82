/*
 * Carries script calls through the event queue: an event copies its arguments when made and, when
 * run, calls an object's method, a global function or a function named with its namespace. A call
 * from another thread is posted as an event on the root group, and the caller sleeps on a
 * semaphore until a copy of the result is stored. That copy then passes to a per-thread holder,
 * which frees it at the thread's next such call or at the thread's end.
 */
#include "sim/simEvent.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/stringTable.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/threads/semaphore.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

namespace
{
   // The last result a thread got through a cross-thread call. It must outlive the call, and the
   // main thread's result buffers are overwritten by the next script that runs there.
   struct ThreadResult
   {
      char* text = nullptr;

      ~ThreadResult() { memFree(text); }

      const char* keep(char* newText)
      {
         memFree(text);
         text = newText;
         return text;
      }
   };

   thread_local ThreadResult tThreadResult;

   // Runs argv[0] of the form "namespace::function" when both exist; nothing otherwise. Names
   // that were never interned cannot name either.
   void executeQualified(const char* separator, S32 argc, const char** argv)
   {
      // For "Foo::bar" the separator lies 3 characters in, so the namespace is the first 3
      // characters and the function name starts at separator + 2.
      const char* name = argv[0];
      const StringTableEntry nsName = StringTable::lookupn(name, U32(separator - name));
      const StringTableEntry functionName = StringTable::lookup(separator + 2);
      if (!nsName || !functionName)
      {
         return;
      }
      Namespace::Member* member = Namespace::find(nsName)->lookup(functionName);
      if (member)
      {
         member->execute(&gEvalState, argc, argv);
      }
   }
}

SimConsoleEvent::SimConsoleEvent(S32 argc, const char* const* argv, bool onObject)
    : mArgc(argc), mArgv(nullptr), mOnObject(onObject)
{
   // The arguments "echo" and "hi", for example, need two pointers plus 5 + 3 bytes of text,
   // terminators included.
   dsize_t size = dsize_t(argc) * sizeof(const char*);
   for (S32 i = 0; i < argc; i++)
   {
      size += strLength(argv[i]) + 1;
   }
   mArgv = static_cast<const char**>(memAlloc(size));
   char* text = reinterpret_cast<char*>(mArgv + argc);
   for (S32 i = 0; i < argc; i++)
   {
      const dsize_t length = strLength(argv[i]) + 1;
      memCopy(text, argv[i], length);
      mArgv[i] = text;
      text += length;
   }
}

SimConsoleEvent::~SimConsoleEvent()
{
   memFree(mArgv);
}

void SimConsoleEvent::process(SimObject* object)
{
   if (mOnObject)
   {
      Con::execute(object, mArgc, mArgv);
      return;
   }
   const char* separator = strFindSubstring(mArgv[0], "::");
   if (separator)
   {
      executeQualified(separator, mArgc, mArgv);
   }
   else
   {
      Con::executeGlobal(mArgc, mArgv);
   }
}

SimConsoleThreadExecEvent::SimConsoleThreadExecEvent(S32 argc, const char* const* argv, Result* result)
    : SimConsoleEvent(argc, argv, false), mResult(result)
{
}

SimConsoleThreadExecEvent::~SimConsoleThreadExecEvent()
{
   // finish clears mResult, so it is still set only when process never ran; the semaphore is thus
   // released once.
   if (mResult)
   {
      finish("");
   }
}

void SimConsoleThreadExecEvent::process(SimObject*)
{
   finish(Con::executeGlobal(mArgc, mArgv));
}

void SimConsoleThreadExecEvent::finish(const char* text)
{
   Result* result = mResult;
   mResult = nullptr;
   // The text is stored before the release: the record lives on the waiting thread's stack and may
   // be gone once that thread wakes.
   result->text = strDuplicate(text);
   result->done->release();
}

// Not for the main thread, which would wait for an event that only it can run.
const char* SimConsoleThreadExecEvent::executeOnMainThread(S32 argc, const char** argv)
{
   Semaphore done(0);
   Result result = {&done, nullptr};
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleThreadExecEvent(argc, argv, &result),
                  Sim::getCurrentTime());
   // If the queue refused the event, its destructor has already released the semaphore, and this
   // returns at once with the empty text.
   done.acquire();
   return tThreadResult.keep(result.text);
}
