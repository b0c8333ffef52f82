// The one formatter every message of the program passes through, and the consumers it feeds.

#include "console/console.h"

#include "core/tVector.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   Vector<Con::ConsumerCallback> gConsumers;

   // Call frames the interpreter has open while tracing; the evaluation state supplies them.
   U32 traceDepth()
   {
      return 0;
   }

   void printLine(ConsoleLogEntry::Level level, const char* format, va_list arguments)
   {
      char line[Con::LineBufferSize];
      const U32 indent = traceDepth() * 3;
      if (indent >= Con::LineBufferSize)
      {
         return;
      }
      memSet(line, ' ', indent);

      const dsize_t room = Con::LineBufferSize - indent;
      const S32 length = strFormatV(line + indent, room, format, arguments);
      if (length <= 0 || dsize_t(length) >= room)
      {
         return;
      }

      for (Con::ConsumerCallback consumer : gConsumers)
      {
         consumer(level, line);
      }
   }
}

namespace Con
{
   void addConsumer(ConsumerCallback consumer)
   {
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
