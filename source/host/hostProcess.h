#pragma once
// Other programs, started as child processes with an argument vector (never through a shell).

#include "platform/types.h"

namespace Host
{
   struct ProcessHandle;

   enum class ProcessWait
   {
      Ended,
      Running,
      Failed
   };

   // Starts the program at path with the given arguments (the program's own name is put before
   // them), in directory, or in the current directory when directory is null or empty. Null when
   // the program could not be started.
   ProcessHandle* startProcess(const char* path, const char* const* arguments, U32 argumentCount,
                               const char* directory);
   // Waits at most timeout milliseconds for the process to end.
   ProcessWait waitForProcess(ProcessHandle* process, U32 timeout);
   // Frees the handle; a process still running goes on by itself.
   void closeProcess(ProcessHandle* process);

   U32 getProcessId();
   // The running executable's full path, or "" when the system does not tell it.
   const char* getExecutablePath();
}
