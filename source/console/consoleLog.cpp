// The console log file "console.log", its modes and the console's log buffer. Everything here runs
// under the output lock.

#include "console/consoleOutput.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/resManager.h"
#include "core/fileStream.h"
#include "core/tVector.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

bool Con::logBufferEnabled = false;

namespace
{
   const char* const LogFileName = "console.log";

   enum LogMode
   {
      LogNone = 0,
      LogPerLine = 1,
      LogKeepOpen = 2,
      LogFileModeMask = 3,
      LogWriteBuffer = 4
   };

   S32 gLogMode = LogNone;
   bool gDateLinePending = false;
   // While $Con::logBufferEnabled is set every printed line is kept here, for the console view;
   // the texts are owned by the buffer.
   Vector<ConsoleLogEntry> gLogBuffer;
   bool gLogBufferLocked = false;

   // One stream for the whole run; it lives until the process ends like the output lock.
   FileStream& logStream()
   {
      static FileStream* const stream = new FileStream;
      return *stream;
   }

   void openLogFile(File::AccessMode mode)
   {
      if (gResourceManager && gResourceManager->isWriteableFileName(LogFileName))
      {
         logStream().open(LogFileName, mode);
      }
   }

   void writeLogText(const char* text)
   {
      logStream().write(U32(strLength(text)), text);
      logStream().write(2, "\r\n");
   }

   void writeDateLine()
   {
      LocalTime time;
      Platform::getLocalTime(time);
      char line[80];
      strFormat(line, sizeof(line), "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----",
                time.month + 1, time.monthday, time.year + 1900, time.hour, time.min, time.sec);
      writeLogText(line);
   }

   void writeLogBuffer()
   {
      U32 count;
      ConsoleLogEntry* entries;
      Con::lockLog(count, entries);
      for (U32 i = 0; i < count; i++)
      {
         writeLogText(entries[i].mString);
      }
      Con::unlockLog();
   }

   // A reader holds the buffer between lockLog and unlockLog, and with it the output lock, so
   // only a line its own thread prints meanwhile finds it held: that line is left out rather
   // than moving the entries under the reader.
   void keepLine(S32 level, const char* line)
   {
      if (!Con::logBufferEnabled || gLogBufferLocked)
      {
         return;
      }
      gLogBuffer.push_back(
         ConsoleLogEntry{ConsoleLogEntry::Level(level), ConsoleLogEntry::General, strDuplicate(line)});
   }

   void writeFileLine(const char* line)
   {
      if (gLogMode == LogNone)
      {
         return;
      }
      const bool perLine = (gLogMode & LogFileModeMask) == LogPerLine;
      if (perLine)
      {
         openLogFile(File::ReadWrite);
      }
      FileStream& stream = logStream();
      if (stream.getStatus() == Stream::Ok || stream.getStatus() == Stream::EOS)
      {
         stream.setPosition(stream.getStreamSize());
         if (gDateLinePending)
         {
            writeDateLine();
            gDateLinePending = false;
            if (gLogMode & LogWriteBuffer)
            {
               gLogMode &= ~LogWriteBuffer;
               writeLogBuffer();
            }
         }
         writeLogText(line);
         // A file kept open must still hold every line printed before the process is killed.
         stream.flush();
      }
      if (perLine)
      {
         stream.close();
      }
   }
}

namespace ConsoleLog
{
   bool wantsLines()
   {
      return Con::logBufferEnabled || gLogMode != LogNone;
   }

   void writeLine(S32 level, const char* line)
   {
      writeFileLine(line);
      keepLine(level, line);
   }

   void requestDateLine()
   {
      gDateLinePending = true;
   }

   void close()
   {
      logStream().close();
   }
}

namespace Con
{
   void setLogMode(S32 mode)
   {
      ConsoleOutput::Guard guard;
      if ((mode & LogFileModeMask) == (gLogMode & LogFileModeMask))
      {
         return;
      }
      if (mode != LogNone && gLogMode == LogNone)
      {
         gDateLinePending = true;
      }
      if ((gLogMode & LogFileModeMask) == LogKeepOpen)
      {
         logStream().close();
      }
      else if ((mode & LogFileModeMask) == LogKeepOpen)
      {
         openLogFile(File::Write);
      }
      gLogMode = mode;
   }

   S32 getLogMode()
   {
      return gLogMode;
   }

   void lockLog(U32& count, ConsoleLogEntry*& entries)
   {
      ConsoleOutput::lock().lock();
      count = gLogBuffer.size();
      entries = gLogBuffer.address();
      gLogBufferLocked = true;
   }

   void unlockLog()
   {
      gLogBufferLocked = false;
      ConsoleOutput::lock().unlock();
   }

   void flushLog()
   {
      ConsoleOutput::Guard guard;
      if (logStream().getStatus() != Stream::Closed)
      {
         logStream().flush();
      }
   }
}

ConsoleFunction(setLogMode, void, 2, 2,
                "(mode) Sets how console.log is written: 0 not at all, 1 opened and closed for every line, 2 "
                "kept open; add 4 to write the log buffer first.")
{
   Con::setLogMode(strToInt(argv[1]));
}

ConsoleFunction(setEchoFileLoads, void, 2, 2,
                "(bool) Prints the name of every file the resource manager opens.")
{
   if (gResourceManager)
   {
      gResourceManager->setFileAccessEcho(strToBool(argv[1]));
   }
}

ConsoleFunction(cls, void, 1, 1, "() Empties the console's log buffer.")
{
   ConsoleOutput::Guard guard;
   if (!gLogBufferLocked)
   {
      for (ConsoleLogEntry& entry : gLogBuffer)
      {
         memFree(const_cast<char*>(entry.mString));
      }
      gLogBuffer.clear();
   }
}

void registerLogFunctions()
{
   ConsoleDeclare(setLogMode);
   ConsoleDeclare(setEchoFileLoads);
   ConsoleDeclare(cls);
}
