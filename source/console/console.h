#pragma once
// The console's native interface: printing and script variables.

#include "platform/types.h"

struct ConsoleLogEntry
{
   enum Level
   {
      Normal = 0,
      Warning,
      Error
   };

   enum Type
   {
      General = 0,
      Assert,
      Script
   };

   Level mLevel;
   Type mType;
   const char* mString;
};

namespace Con
{
   // ---- Output and log --------------------------------------------------------------------------
   enum
   {
      LineBufferSize = 4096
   };

   // Receives every printed line with its level (ConsoleLogEntry::Level); may be called from any
   // thread that prints, one line at a time.
   typedef void (*ConsumerCallback)(S32 level, const char* line);
   // Consumers stay registered for the rest of the process.
   void addConsumer(ConsumerCallback consumer);

   // Printing, at the three levels. Lines longer than the 4,096-byte line buffer are dropped.
   void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void warnTyped(ConsoleLogEntry::Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));
   void errorTyped(ConsoleLogEntry::Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));

   // ---- Result and argument buffers on the string stack -------------------------------------------
   // A native script function's result; valid until the next script call or the next request.
   char* allocReturnBuffer(U32 size);
   char* copyToReturnBuffer(const char* text);
   // Areas in which native code formats the arguments of a script call it is about to make; each
   // request lies behind the previous one until the call is made.
   char* getArgBuffer(U32 size = 512);
   char* getIntArg(S32 value);
   char* getFloatArg(F64 value);

   // ---- Variables and call frames ---------------------------------------------------------------
   // Script variables; names are given with or without the leading "$".
   void setVariable(const char* name, const char* value);
   void setLocalVariable(const char* name, const char* value);
   void setBoolVariable(const char* name, bool value);
   void setIntVariable(const char* name, S32 value);
   void setFloatVariable(const char* name, F32 value);
   const char* getVariable(const char* name);
   bool getBoolVariable(const char* name, bool defaultValue = false);
   S32 getIntVariable(const char* name, S32 defaultValue = 0);
   F32 getFloatVariable(const char* name, F32 defaultValue = 0.0f);
}
