#include "platform/platformAssert.h"

#include "platform/platformString.h"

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
