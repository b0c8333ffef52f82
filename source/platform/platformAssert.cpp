/*
 * Turns a failed check into a console entry, a modal alert and an answer on whether to break into
 * the debugger. The static entry hands the check to the single handler object while one exists,
 * and otherwise prints it and asks for the break. The handler's own flag marks the time a report
 * takes; isProcessing reads it, and a second report during that time breaks at once.
 */
#include "platform/platformAssert.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   PlatformAssert* sPlatformAssert = nullptr;

   const char* const TypeNames[] = {"Unknown", "Fatal-ISV", "Fatal", "Warning"};

   // The debugger question is asked once per process; later assertions take the first answer.
   bool sDebuggerAsked = false;
   bool sDebuggerAnswer = false;

   // The question goes into the shared buffer first, because askUseDebugger takes no text and
   // shows what the buffer holds.
   bool askToEnterDebugger(const char* message)
   {
      if (sDebuggerAsked)
      {
         return sDebuggerAnswer;
      }
      strFormat(Platform::getAssertionQuestion(), Platform::AssertionQuestionSize,
                "Orbrix has encountered an assertion with message\n\n%s\n\nWould you like to use the debugger? If "
                "you cancel, you won't be asked again until you restart Orbrix.",
                message);
      sDebuggerAnswer = Platform::askUseDebugger();
      sDebuggerAsked = true;
      return sDebuggerAnswer;
   }
}

char* Platform::getAssertionQuestion()
{
   LargeStatic static char question[AssertionQuestionSize];
   return question;
}

bool PlatformAssert::processAssert(const char* message, U32 line, const char* fileName)
{
   if (sPlatformAssert != nullptr)
   {
      return sPlatformAssert->process(FatalISV, fileName, line, message);
   }
   // With no handler there is no alert and no shutdown here: true makes AssertFatal break.
   printToStdout("\n%s: (%s @ %ld) %s\n", TypeNames[FatalISV], fileName, static_cast<long>(line), message);
   return true;
}

bool PlatformAssert::isProcessing()
{
   return sPlatformAssert != nullptr && sPlatformAssert->mProcessing;
}

void PlatformAssert::create()
{
   if (sPlatformAssert == nullptr)
   {
      sPlatformAssert = new PlatformAssert;
   }
}

void PlatformAssert::destroy()
{
   delete sPlatformAssert;
   // Clearing the pointer sends later checks to the plain printout and lets create make a new
   // handler.
   sPlatformAssert = nullptr;
}

bool PlatformAssert::displayMessageBox(const char* title, const char* message, bool retry)
{
   if (retry)
   {
      return Platform::alertRetry(title, message);
   }
   Platform::alertOK(title, message);
   return false;
}

bool PlatformAssert::process(Type type, const char* fileName, U32 line, const char* message)
{
   if (mProcessing)
   {
      // An assertion raised while reporting another one.
      Platform::debugBreak();
   }
   mProcessing = true;
   bool result = true;
   const long lineNumber = static_cast<long>(line);

   // A check can fail while the console is not active; the alert below then still reports it.
   if (Con::isActive())
   {
      if (type == Warning)
      {
         Con::warnTyped(ConsoleLogEntry::Assert, "%s: (%s @ %ld) %s", TypeNames[type], fileName, lineNumber,
                        message);
      }
      else
      {
         Con::errorTyped(ConsoleLogEntry::Assert, "%s: (%s @ %ld) %s", TypeNames[type], fileName, lineNumber,
                         message);
      }
   }

   if (type != Warning)
   {
      if (Con::getBoolVariable("$FP::DisableAsserts", false))
      {
         Platform::forceShutdown();
      }
      char title[512];
      strFormat(title, sizeof(title), "%s: (%s @ %ld)", TypeNames[type], fileName, lineNumber);
      // Only Fatal offers Retry. For the FatalISV that processAssert passes, the base
      // displayMessageBox returns false after OK, so the process ends here and the debugger
      // question is not reached.
      if (!displayMessageBox(title, message, type == Fatal))
      {
         Platform::forceShutdown();
      }
      result = askToEnterDebugger(message);
   }

   // Reached only when the process survives the report; until then isProcessing stays true.
   mProcessing = false;
   return result;
}

ConsoleFunction(o2dAssert, void, 3, 3, "(condition, message) - Fatal Script Assertion")
{
}

void registerAssertFunctions()
{
   ConsoleDeclare(o2dAssert);
}
