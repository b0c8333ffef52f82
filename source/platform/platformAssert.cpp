#include "platform/platformAssert.h"

#include "platform/platformString.h"
#include "platform/serviceTrace.h"

namespace
{
   bool sHandlerExists = false;
}

bool PlatformAssert::processAssert(const char* message, U32 line, const char* fileName)
{
   // No assertion handler is installed yet: report on standard output and let the caller stop.
   printToStdout("\n%s: (%s @ %ld) %s\n", "Fatal-ISV", fileName, static_cast<long>(line), message);
   return true;
}

bool PlatformAssert::isProcessing()
{
   return false;
}

void PlatformAssert::create()
{
   if (!sHandlerExists)
   {
      ServiceTrace::note("PlatformAssert::create");
      sHandlerExists = true;
   }
}

void PlatformAssert::destroy()
{
   ServiceTrace::note("PlatformAssert::destroy");
   sHandlerExists = false;
}
