/*
 * Passes the name of each noted call to the one registered listener, or drops it while there is
 * none.
 */
#include "platform/serviceTrace.h"

namespace
{
   ServiceTrace::Listener sListener = nullptr;
}

void ServiceTrace::setListener(Listener listener)
{
   sListener = listener;
}

void ServiceTrace::note(const char* call)
{
   if (sListener != nullptr)
   {
      sListener(call);
   }
}
