// The one formatter every message of the program passes through and the consumers it feeds. Other
// threads print too (video decoding, the shell-execute worker), so the whole path runs under the
// output lock.

#include "console/consoleOutput.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/preDecodedCode.h"
#include "console/scriptEvalState.h"
#include "core/tVector.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   bool gActive = false;
   Vector<Con::ConsumerCallback> gConsumers;

   // While tracing, each open call frame indents the line by three blanks. The frames belong to
   // the main thread, so lines printed by other threads are not indented.
   U32 traceIndent()
   {
      if (!gEvalState.traceOn || !Con::isMainThread())
      {
         return 0;
      }
      return U32(gEvalState.getFrameCount()) * 3;
   }

   void printLine(ConsoleLogEntry::Level level, const char* format, va_list arguments)
   {
      ConsoleOutput::Guard guard;
      const bool wasActive = gActive;
      gActive = false;

      char line[Con::LineBufferSize];
      const U32 indent = traceIndent();
      if (indent < Con::LineBufferSize)
      {
         memSet(line, ' ', indent);
         const dsize_t room = Con::LineBufferSize - indent;
         const S32 length = strFormatV(line + indent, room, format, arguments);
         if (length > 0 && dsize_t(length) < room)
         {
            // By index: a consumer may add another consumer while it runs.
            for (U32 i = 0; i < gConsumers.size(); i++)
            {
               gConsumers[i](level, line);
            }
            if (ConsoleLog::wantsLines())
            {
               ConsoleLog::writeLine(level, line);
            }
         }
      }
      gActive = wasActive;
   }

   // Joins the arguments after the function name into one line and prints it.
   void printArguments(ConsoleLogEntry::Level level, S32 argc, const char** argv)
   {
      char text[Con::LineBufferSize];
      dsize_t length = 0;
      for (S32 i = 1; i < argc; i++)
      {
         const dsize_t part = strLength(argv[i]);
         if (part >= sizeof(text) - length)
         {
            // Longer than any line that can be printed.
            return;
         }
         memCopy(text + length, argv[i], part);
         length += part;
      }
      text[length] = '\0';
      switch (level)
      {
         case ConsoleLogEntry::Normal:
            Con::print("%s", text);
            break;
         case ConsoleLogEntry::Warning:
            Con::warn("%s", text);
            break;
         case ConsoleLogEntry::Error:
            Con::error("%s", text);
            break;
      }
   }
}

namespace ConsoleOutput
{
   void start()
   {
      Guard guard;
      gActive = true;
      ConsoleLog::requestDateLine();
   }

   void stop()
   {
      Guard guard;
      gActive = false;
      ConsoleLog::close();
   }

   Mutex& lock()
   {
      static Mutex* const outputLock = new Mutex;
      return *outputLock;
   }
}

namespace Con
{
   bool isActive()
   {
      return gActive;
   }

   void addConsumer(ConsumerCallback consumer)
   {
      ConsoleOutput::Guard guard;
      gConsumers.push_back(consumer);
   }

   void print(const char* format, ...)
   {
      va_list arguments;
      va_start(arguments, format);
      printLine(ConsoleLogEntry::Normal, format, arguments);
      va_end(arguments);
   }

   void warn(const char* format, ...)
   {
      va_list arguments;
      va_start(arguments, format);
      printLine(ConsoleLogEntry::Warning, format, arguments);
      va_end(arguments);
   }

   void error(const char* format, ...)
   {
      va_list arguments;
      va_start(arguments, format);
      printLine(ConsoleLogEntry::Error, format, arguments);
      va_end(arguments);
   }

   void warnTyped(ConsoleLogEntry::Type, const char* format, ...)
   {
      va_list arguments;
      va_start(arguments, format);
      printLine(ConsoleLogEntry::Warning, format, arguments);
      va_end(arguments);
   }

   void errorTyped(ConsoleLogEntry::Type, const char* format, ...)
   {
      va_list arguments;
      va_start(arguments, format);
      printLine(ConsoleLogEntry::Error, format, arguments);
      va_end(arguments);
   }
}

ConsoleFunction(echo, void, 2, 0, "(text, ...) Prints the texts joined together.")
{
   printArguments(ConsoleLogEntry::Normal, argc, argv);
}

ConsoleFunction(warn, void, 2, 0, "(text, ...) Prints the texts joined together as a warning.")
{
   printArguments(ConsoleLogEntry::Warning, argc, argv);
}

ConsoleFunction(error, void, 2, 0, "(text, ...) Prints the texts joined together as an error.")
{
   printArguments(ConsoleLogEntry::Error, argc, argv);
}

ConsoleFunction(trace, void, 2, 2, "(bool) Prints every script function call and return while on.")
{
   gEvalState.traceOn = strToBool(argv[1]);
   // Calls entered at their sites check tracing again.
   PreDecoding::bumpCallEpoch();
   Con::print("Console trace is %s", gEvalState.traceOn ? "on." : "off.");
}

void registerOutputFunctions()
{
   ConsoleGroupBegin(Output, "Functions to output to the console.");
   ConsoleDeclare(echo);
   ConsoleDeclare(warn);
   ConsoleDeclare(error);
   ConsoleGroupEnd(Output);
   ConsoleDeclare(trace);
}
