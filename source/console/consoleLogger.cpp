// The logger list is read by the console's consumer, which runs under the output lock on whichever
// thread prints, so every change to the list and to an attached logger's stream takes that lock.

#include "console/consoleLogger.h"

#include "console/console.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/pathExpansion.h"
#include "core/resManager.h"
#include "core/tVector.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

namespace
{
   const EnumTable::Entry LevelNames[] = {
      {ConsoleLogEntry::Normal, "normal"},
      {ConsoleLogEntry::Warning, "warning"},
      {ConsoleLogEntry::Error, "error"},
   };
   const EnumTable LevelTable = {3, LevelNames};

   // In attachment order. It lives until the process ends, as the output lock does, for lines
   // printed late in the exit.
   Vector<ConsoleLogger*>& attachedLoggers()
   {
      static Vector<ConsoleLogger*>* const loggers = new Vector<ConsoleLogger*>;
      return *loggers;
   }

   bool gConsumerAdded = false;

   // Adds the loggers' consumer the first time a logger needs it; consumers are never removed.
   void startLoggerSystem(Con::ConsumerCallback consumer)
   {
      ConsoleOutput::Guard guard;
      if (!gConsumerAdded)
      {
         Con::addConsumer(consumer);
         gConsumerAdded = true;
      }
   }

   // Scripts name the file as they name files for export, relative to the running script; the
   // resource manager decides on the full path whether it may be written.
   bool openForWrite(StringTableEntry fileName, FileStream& stream, bool append)
   {
      char expanded[Platform::MaxPathLength];
      char fullPath[Platform::MaxPathLength];
      return Con::expandFilename(sizeof(expanded), expanded, fileName) &&
             Platform::makeFullPath(expanded, fullPath, sizeof(fullPath)) && gResourceManager &&
             gResourceManager->openFileForWrite(fullPath, stream, append ? File::WriteAppend : File::Write);
   }
}

ImplementConsoleClass(ConsoleLogger);

ConsoleLogger::ConsoleLogger()
    : mFileName(nullptr), mAttached(false), mAppend(false), mLevel(ConsoleLogEntry::Normal)
{
}

ConsoleLogger::~ConsoleLogger()
{
   detach();
}

void ConsoleLogger::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Logging");
   addField("level", TypeEnum, Offset(mLevel, ConsoleLogger), 1, &LevelTable);
   endGroup("Logging");
}

bool ConsoleLogger::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
   {
      return false;
   }
   mFileName = StringTable::insert(argv[0]);
   if (argc == 2)
   {
      mAppend = strToBool(argv[1]);
   }
   attach();
   return true;
}

bool ConsoleLogger::attach()
{
   if (!mFileName || mFileName[0] == '\0')
   {
      Con::error("ConsoleLogger failed to attach: no filename supplied.");
      return false;
   }
   startLoggerSystem(logLine);
   if (mAttached)
   {
      return false;
   }

   ConsoleOutput::Guard guard;
   if (!openForWrite(mFileName, mStream, mAppend))
   {
      Con::error("ConsoleLogger::attach - cannot open '%s' for writing.", mFileName);
      return false;
   }
   attachedLoggers().push_back(this);
   mAttached = true;
   return true;
}

bool ConsoleLogger::detach()
{
   ConsoleOutput::Guard guard;
   if (!mAttached)
   {
      return false;
   }
   mStream.close();
   Vector<ConsoleLogger*>& loggers = attachedLoggers();
   loggers.erase(U32(loggers.find_next(this)));
   mAttached = false;
   return true;
}

void ConsoleLogger::logLine(S32 level, const char* line)
{
   const Vector<ConsoleLogger*>& loggers = attachedLoggers();
   for (U32 i = 0; i < loggers.size(); i++)
   {
      if (loggers[i]->mLevel <= level)
      {
         loggers[i]->mStream.writeLine(line);
      }
   }
}

ConsoleMethod(ConsoleLogger, attach, bool, 2, 2, "() Attaches this object to the console and begins logging")
{
   return object->attach();
}

ConsoleMethod(ConsoleLogger, detach, bool, 2, 2, "() Detaches this object from the console and stops logging")
{
   return object->detach();
}

void registerConsoleLogger()
{
   ConsoleDeclareClass(ConsoleLogger);
   ConsoleDeclareMethod(ConsoleLogger, attach);
   ConsoleDeclareMethod(ConsoleLogger, detach);
}
