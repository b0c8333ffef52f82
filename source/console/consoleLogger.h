#pragma once
// A script object that copies the console's lines of its chosen level and above into a file of
// its own. Attached loggers receive lines in the order they were attached; the file lives where
// the resource manager allows writes.

#include "core/fileStream.h"
#include "core/stringTable.h"
#include "sim/simObject.h"

class ConsoleLogger : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(ConsoleLogger);
   static void initPersistFields();

   ConsoleLogger();
   ~ConsoleLogger() override;

   // The creation arguments after the object's name, as in new ConsoleLogger(name, fileName
   // [, append]): the logger attaches at once, and a failed attach still creates it. Without a
   // file name there is no logger.
   bool processArguments(S32 argc, const char** argv) override;

   // Opens the file (emptied unless appending) and joins the end of the logger list. False when
   // already attached, without a file name, or when the file may not or cannot be written.
   bool attach();
   // Closes the file and leaves the logger list. False when not attached.
   bool detach();

   bool isAttached() const { return mAttached; }

private:
   // Hands every printed line to the attached loggers.
   static void logLine(S32 level, const char* line);

   FileStream mStream;
   StringTableEntry mFileName;
   bool mAttached;
   bool mAppend;
   // The lowest ConsoleLogEntry::Level written.
   S32 mLevel;
};
