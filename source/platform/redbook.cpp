#include "platform/redbook.h"

#include "platform/serviceTrace.h"

// No CD device is installed yet: there is nothing to close.

void RedBook::destroy()
{
   ServiceTrace::note("RedBook::destroy");
}
