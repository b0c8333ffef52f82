#include "console/console.h"
#include "host/hostDebug.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

void Platform::debugBreak()
{
   Host::debugBreak();
}

void Platform::forceShutdown()
{
   // The log holds the assertion that usually causes this exit.
   Con::flushLog();
   Host::exitNow(1);
}

void Platform::outputDebugString(const char* text)
{
   Host::outputDebugString(text);
}
