#include "console/consoleServiceStandIns.h"

bool isWriteableFileName(const char*)
{
   // With no writeable paths set the resource manager allows writing anywhere.
   return true;
}

void setFileAccessEcho(bool) {}
