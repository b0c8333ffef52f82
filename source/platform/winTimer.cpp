#include "platform/winTimer.h"

#include "host/hostClock.h"
#include "platform/platformTime.h"

#include <cmath>

// The system's monotonic clocks read the same on every processor, so the process is not pinned
// to one as it would be for a counter that differs between processors.
WinTimer::WinTimer()
{
   mFrequency = HostClock::getCounterFrequency();
   mUseCounter = mFrequency > 0;
   if (mUseCounter)
   {
      mStartCount = HostClock::getCounter();
      mCurrentCount = mStartCount;
   }
   else
   {
      mStartTick = Platform::getRealMilliseconds();
      mCurrentTick = mStartTick;
   }
}

U32 WinTimer::getElapsedMS()
{
   if (!mUseCounter)
   {
      mCurrentTick = Platform::getRealMilliseconds();
      return mCurrentTick - mStartTick;
   }
   mCurrentCount = HostClock::getCounter();
   const F64 elapsed = F64(mCurrentCount - mStartCount) * 1000.0 / F64(mFrequency) + mCarriedFraction;
   // Whole milliseconds are taken in double precision: rounding the sum to single precision first
   // could lift it to the next whole number and leave a negative fraction, which would later
   // measure as a negative time.
   const F64 whole = std::floor(elapsed);
   if (!(whole >= 0.0))
   {
      mNewFraction = 0.0;
      return 0;
   }
   if (whole >= F64(U32_MAX))
   {
      mNewFraction = 0.0;
      return U32_MAX;
   }
   mNewFraction = elapsed - whole;
   return U32(whole);
}

void WinTimer::reset()
{
   mCarriedFraction = mNewFraction;
   mStartCount = mCurrentCount;
   mStartTick = mCurrentTick;
}
