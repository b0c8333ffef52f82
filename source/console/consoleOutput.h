#pragma once
// What the console's output shares between its formatter, its log file and the start-up.

#include "platform/threads/mutex.h"

namespace ConsoleOutput
{
   // Marks the console active; the next line written to the log file is preceded by the date line.
   void start();
   // Marks the console inactive and closes the log file.
   void stop();

   // The one lock of the output path, recursive: a consumer may print in turn. It lives until the
   // process ends, so that lines printed late in the exit still find it.
   Mutex& lock();

   class Guard
   {
   public:
      Guard() { lock().lock(); }
      ~Guard() { lock().unlock(); }
      Guard(const Guard&) = delete;
      Guard& operator=(const Guard&) = delete;
   };
}

namespace ConsoleLog
{
   // Whether printed lines are to be handed to writeLine.
   bool wantsLines();
   // Appends the line to "console.log" as the log mode says (every level goes to the file), and
   // to the log buffer while that is enabled.
   void writeLine(S32 level, const char* line);
   void requestDateLine();
   void close();
}
