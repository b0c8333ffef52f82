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

void TimeManager::process()
{
   const S32 interval = winState.background ? backgroundSleepTime : processInterval;
   const U32 elapsed = sTimer.getElapsedMS();
   if (interval > 0 && elapsed < U32(interval))
   {
      // Input ends the wait early, so pacing the loop never holds back a key or a click.
      Host::waitForInput(U32(interval) - elapsed);
   }
   TimeEvent event;
   event.elapsedTime = sTimer.getElapsedMS();
   sTimer.reset();
   Game->postEvent(event);
}
