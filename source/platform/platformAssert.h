#pragma once
// The one entry through which the engine checks its invariants. A failed check is logged to the
// console, shown in a modal alert and ends the process, unless $FP::DisableAsserts ends it at once.

#include "platform/types.h"

class PlatformAssert
{
public:
   enum Type
   {
      Unknown = 0,
      FatalISV = 1,
      Fatal = 2,
      Warning = 3
   };

   // Reports a failed check; true asks the caller to break into the debugger.
   static bool processAssert(const char* message, U32 line, const char* fileName);
   // True while an assertion is being handled; event dispatch waits meanwhile.
   static bool isProcessing();

   // The handler lives from the library start-up to the library shutdown; create does nothing
   // when it exists.
   static void create();
   static void destroy();

   virtual ~PlatformAssert() = default;
   // Shows the alert: with retry, Retry and Cancel (true for Retry); without, OK (false).
   virtual bool displayMessageBox(const char* title, const char* message, bool retry);
   // Handles one assertion; true asks the caller to break into the debugger.
   virtual bool process(Type type, const char* fileName, U32 line, const char* message);

private:
   bool mProcessing = false;
};

namespace Platform
{
   [[noreturn]] void debugBreak();
   // Ends the process at once with exit code 1, the log written out first.
   [[noreturn]] void forceShutdown();

   // Modal information alerts.
   void alertOK(const char* title, const char* message);
   // True for Retry, false for Cancel.
   bool alertRetry(const char* title, const char* message);
   // Asks "Use debugger?" with the last assertion's question; true for OK.
   bool askUseDebugger();
   // The question askUseDebugger shows: the last assertion's text asked of the user.
   char* getAssertionQuestion();
   constexpr U32 AssertionQuestionSize = 1024;
}

#define AssertFatal(condition, message)                                                                \
   do                                                                                                  \
   {                                                                                                   \
      if (!(condition) && PlatformAssert::processAssert(message, __LINE__, __FILE__))                  \
      {                                                                                                \
         Platform::debugBreak();                                                                       \
      }                                                                                                \
   } while (0)
