/*
 * Stops or ends the process on failure paths and writes debug text to standard error.
 */
#include "host/hostDebug.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
   // A traced process has a tracer's id other than 0 in its status file.
   bool debuggerAttached()
   {
      FILE* status = std::fopen("/proc/self/status", "r");
      if (status == nullptr)
      {
         return false;
      }
      char line[256];
      bool traced = false;
      while (std::fgets(line, sizeof(line), status) != nullptr)
      {
         if (std::strncmp(line, "TracerPid:", 10) == 0)
         {
            // atoi skips the tab after the ten-character label, so a tracer id of 1234 gives true
            // and 0 gives false.
            traced = std::atoi(line + 10) != 0;
            break;
         }
      }
      std::fclose(status);
      return traced;
   }
}

void Host::debugBreak()
{
   if (debuggerAttached())
   {
      std::raise(SIGTRAP);
   }
   // Also reached when the debugger continues past the trap, which keeps the promise not to
   // return.
   std::abort();
}

void Host::exitNow(int code)
{
   // _exit does not flush stdio, so buffered output would be lost.
   std::fflush(stdout);
   std::fflush(stderr);
   _exit(code);
}

void Host::outputDebugString(const char* text)
{
   std::fprintf(stderr, "%s\n", text);
   std::fflush(stderr);
}
