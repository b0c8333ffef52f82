/*
 * Resolves each host name on its own detached thread and passes the outcome to the main loop
 * through a locked queue. The caller matches a result to its request by number, as results come in
 * order of completion, not of starting.
 */
#include "host/hostNameLookup.h"

#include "host/hostInputWait.h"
#include "host/hostSockets.h"

#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace
{
   // Lookup threads are never joined (a resolver may take its time while the game shuts down),
   // so what they share lives for the whole process.
   struct LookupResults
   {
      std::mutex lock;
      std::deque<Host::FinishedLookup> finished;
      U32 lastLookup = 0;
   };

   LookupResults& results()
   {
      // Deliberately never deleted: a detached thread may still use it during exit.
      static LookupResults* shared = new LookupResults();
      return *shared;
   }

   void resolve(U32 lookup, const std::string& name)
   {
      // The slow resolving happens outside the lock; the signal follows the push, so the woken
      // loop finds the result.
      Host::FinishedLookup result = {lookup, false, {}};
      result.found = Host::resolveHostName(name.c_str(), result.address);
      {
         std::lock_guard<std::mutex> guard(results().lock);
         results().finished.push_back(result);
      }
      Host::signalInput();
   }
}

U32 Host::startHostNameLookup(const char* name)
{
   U32 lookup;
   {
      std::lock_guard<std::mutex> guard(results().lock);
      lookup = ++results().lastLookup;
      // After 0xFFFFFFFF the counter wraps to 0, which means failure, so 1 is used.
      if (lookup == 0)
      {
         lookup = ++results().lastLookup;
      }
   }
   try
   {
      std::thread(resolve, lookup, std::string(name)).detach();
   }
   catch (const std::system_error&)
   {
      return 0;
   }
   return lookup;
}

bool Host::takeFinishedLookup(FinishedLookup& result)
{
   std::lock_guard<std::mutex> guard(results().lock);
   if (results().finished.empty())
   {
      return false;
   }
   result = results().finished.front();
   results().finished.pop_front();
   return true;
}
