#pragma once
// Where time enters the game: once per main-loop pass the time manager measures the real time
// since the previous pass, waits when passes would come closer together than the configured
// interval or when the game has nothing to do, and posts a time event with the whole
// milliseconds.

#include "platform/types.h"

namespace TimeManager
{
   // One step per main-loop pass; posts through the application object. idleMs is how long after
   // the previous pass the game has nothing due: without an interval to keep, the pass waits
   // until then, so that an idle game sleeps instead of spinning. Input and ready sockets end
   // any wait early; input already queued for this pass skips it.
   void process(U32 idleMs = 0);

   // The natives of the script preferences Pref::backgroundSleepTime (used while another
   // program is in front) and Pref::timeManagerProcessInterval, in milliseconds; bound by the
   // library start-up. A value of 0 or below means no wait.
   extern S32 backgroundSleepTime;
   extern S32 processInterval;
}
