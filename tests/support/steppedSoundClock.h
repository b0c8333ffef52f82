#pragma once
// The millisecond clock that the sound library mixes by when it has no device: it stands still
// until the test steps it, so sounds end exactly when the test says.

#include "host/hostClock.h"

#include <cstdlib>

class SteppedSoundClock
{
public:
   SteppedSoundClock()
   {
      sNow = 1000;
      HostClock::setMillisecondSource(&read);
   }
   ~SteppedSoundClock() { HostClock::setMillisecondSource(nullptr); }
   SteppedSoundClock(const SteppedSoundClock&) = delete;
   SteppedSoundClock& operator=(const SteppedSoundClock&) = delete;

   static void step(U64 milliseconds) { sNow += milliseconds; }

   // OpenAL reads its drivers once, at its first call in the process: naming none there leaves
   // it no playback device, so the game's sound set-up chooses the output that mixes into nothing.
   static void hideSoundDevices() { setenv("ALSOFT_DRIVERS", "none", 1); }

private:
   static U64 read() { return sNow; }
   static inline U64 sNow = 1000;
};
