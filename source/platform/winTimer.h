#pragma once
// The game's frame timer: whole milliseconds between main-loop passes, with the fraction of a
// millisecond carried into the next measurement so that no time is lost over a long run.

#include "platform/types.h"

class WinTimer
{
public:
   // Starts measuring now, on the high-resolution counter when the system has one and on the
   // millisecond tick otherwise.
   WinTimer();

   // Whole milliseconds since the last reset. Calls between resets all measure from the same
   // start.
   U32 getElapsedMS();
   // Starts the next measurement where the last one ended, carrying its fraction.
   void reset();

private:
   U32 mStartTick = 0;
   U32 mCurrentTick = 0;
   S64 mStartCount = 0;
   S64 mCurrentCount = 0;
   S64 mFrequency = 0;
   F64 mCarriedFraction = 0.0;
   F64 mNewFraction = 0.0;
   bool mUseCounter = false;
};
