#include "platform/processor.h"

#include "platform/serviceTrace.h"

// The processor is not identified yet: nothing is reported or installed.

void Processor::init()
{
   ServiceTrace::note("Processor::init");
}
