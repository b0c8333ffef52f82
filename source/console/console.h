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
   // Printing, at the three levels. Lines longer than the 4,096-byte line buffer are dropped.
   void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
   void warnTyped(ConsoleLogEntry::Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));
   void errorTyped(ConsoleLogEntry::Type type, const char* format, ...) __attribute__((format(printf, 2, 3)));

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
