#include "host/hostMessageQueue.h"

#include <atomic>

namespace
{
   std::atomic<bool> sQuitPosted{false};
}

void Host::postQuitMessage()
{
   sQuitPosted.store(true);
}

bool Host::takeQuitMessage()
{
   return sQuitPosted.exchange(false);
}
