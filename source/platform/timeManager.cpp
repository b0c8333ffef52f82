#include "platform/timeManager.h"

#include "host/hostInputWait.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/winTimer.h"
#include "windows/winPlatformState.h"

S32 TimeManager::backgroundSleepTime = 25;
S32 TimeManager::processInterval = 0;

namespace
{
   // Constructed at static initialisation, so the first measurement covers the whole start-up.
   WinTimer sTimer;
}

void TimeManager::process(U32 idleMs)
{
   const S32 interval = winState.background ? backgroundSleepTime : processInterval;
   const U32 elapsed = sTimer.getElapsedMS();
   U32 waitMs = 0;
   if (interval > 0)
   {
      waitMs = elapsed < U32(interval) ? U32(interval) - elapsed : 0;
   }
   else if (elapsed < idleMs)
   {
      waitMs = idleMs - elapsed;
   }
   // Input ends the wait early, so pacing the loop never holds back a key, a click or a packet;
   // input queued before the wait (what the sockets and the window gave this pass) skips it.
   if (waitMs > 0 && !Game->hasQueuedEvents())
   {
      Host::waitForInput(waitMs);
   }
   TimeEvent event;
   event.elapsedTime = sTimer.getElapsedMS();
   sTimer.reset();
   Game->postEvent(event);
}
