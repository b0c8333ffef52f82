// The console's start-up and shutdown.

#include "console/console.h"

#include "console/consoleObject.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/namespace.h"
#include "console/scriptParserEntry.h"
#include "net/netStringTable.h"
#include "platform/threads/threadManager.h"

const char* Con::currentFile = nullptr;
const char* Con::currentRoot = nullptr;

namespace
{
   U32 gMainThreadId = 0;
   // Scripts may set it; nothing reads it.
   S32 gPrintLevel = 10;
}

namespace Con
{
   void init()
   {
      // The types come first: bound variables name them from here on.
      ConsoleBaseType::declareAll();
      // Tagged literals take their ids from the shared string table as their code first runs.
      if (gNetStringTable == nullptr)
      {
         NetStringTable::create();
      }
      ConsoleOutput::start();
      warnUndefinedVariables = false;
      gMainThreadId = ThreadManager::getCurrentThreadId();
      Namespace::init();
      ConsoleRegistration::declareAll();
      ConsoleRegistration::setupAll();
      ScriptParserEntry::add();
      setVariable("Con::prompt", "% ");
      addVariable("Con::logBufferEnabled", TypeBool, &logBufferEnabled);
      addVariable("Con::printLevel", TypeS32, &gPrintLevel);
      addVariable("Con::warnUndefinedVariables", TypeBool, &warnUndefinedVariables);
      addVariable("Con::File", TypeString, &currentFile);
      addVariable("Con::Root", TypeString, &currentRoot);
      ConsoleBaseType::initialize();
      AbstractClassRep::initialize();
   }

   void shutdown()
   {
      ConsoleOutput::stop();
      Namespace::shutdown();
   }

   bool isMainThread()
   {
      return ThreadManager::compare(ThreadManager::getCurrentThreadId(), gMainThreadId);
   }
}
