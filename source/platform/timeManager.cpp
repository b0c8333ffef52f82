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
   // Input ends either wait early, so pacing the loop never holds back a key, a click or a
   // packet.
   if (interval > 0)
   {
      if (elapsed < U32(interval))
      {
         Host::waitForInput(U32(interval) - elapsed);
      }
   }
   else if (elapsed < idleMs)
   {
      Host::waitForInput(idleMs - elapsed);
   }
   TimeEvent event;
   event.elapsedTime = sTimer.getElapsedMS();
   sTimer.reset();
   Game->postEvent(event);
}
