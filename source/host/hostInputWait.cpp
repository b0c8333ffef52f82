#include "host/hostInputWait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
   std::mutex sInputLock;
   std::condition_variable sInputArrived;
   bool sInputPending = false;
   bool (*sWaitSource)(U32) = nullptr;
}

bool Host::waitForInput(U32 milliseconds)
{
   if (sWaitSource != nullptr)
   {
      return sWaitSource(milliseconds);
   }
   std::unique_lock<std::mutex> lock(sInputLock);
   sInputPending = false;
   const bool arrived =
      sInputArrived.wait_for(lock, std::chrono::milliseconds(milliseconds), [] { return sInputPending; });
   sInputPending = false;
   return arrived;
}

void Host::signalInput()
{
   {
      std::lock_guard<std::mutex> lock(sInputLock);
      sInputPending = true;
   }
   sInputArrived.notify_all();
}

void Host::setInputWaitSource(bool (*wait)(U32 milliseconds))
{
   sWaitSource = wait;
}
