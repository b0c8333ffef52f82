#pragma once
// The one entry through which the engine checks its invariants.

#include "platform/types.h"

class PlatformAssert
{
public:
   // Reports a failed check; true asks the caller to break into the debugger.
   static bool processAssert(const char* message, U32 line, const char* fileName);
   // True while an assertion is being handled; event dispatch waits meanwhile.
   static bool isProcessing();

   // The handler lives from the library start-up to the library shutdown; create does nothing
   // when it exists.
   static void create();
   static void destroy();
};

namespace Platform
{
   [[noreturn]] void debugBreak();
   // A modal information alert with an OK button.
   void alertOK(const char* title, const char* message);
}

#define AssertFatal(condition, message)                                                                \
   do                                                                                                  \
   {                                                                                                   \
      if (!(condition) && PlatformAssert::processAssert(message, __LINE__, __FILE__))                  \
      {                                                                                                \
         Platform::debugBreak();                                                                       \
      }                                                                                                \
   } while (0)
