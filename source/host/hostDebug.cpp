#include "platform/platformAssert.h"

#include <cstdlib>

void Platform::debugBreak()
{
   std::abort();
}
