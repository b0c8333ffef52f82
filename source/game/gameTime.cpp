/*
 * Turns the elapsed time of a pass into the step the game sees and hands that step to the server
 * and client sides. Scripts steer it through the three globals, which replace or scale the step
 * and thin out full drawing. Audio pacing and the frame-rate figures read the platform's clocks
 * instead, so a changed time scale does not alter how often sound is updated. The timers and
 * counters are file-level state carried from one call to the next.
 */
#include "game/gameTime.h"

#include "audio/audio.h"
#include "console/console.h"
#include "core/iTickable.h"
#include "game/fmodManager.h"
#include "gui/core/guiCanvas.h"
#include "math/mMathFn.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/profiler.h"
#include "sim/simManager.h"

F32 gTimeScale = 1.0f;
S32 gTimeAdvance = 0;
S32 gFrameSkip = 0;

namespace
{
   constexpr U32 ServerTickMask = 0x1F;
   constexpr U32 AudioUpdateIntervalMs = 125;
   constexpr F32 FpsNewWeight = 0.07f;
   constexpr F32 FpsOldWeight = 0.93f;
   constexpr F32 FpsPublishInterval = 0.25f;
   constexpr F32 FpsPublishDelay = 0.5f;

   struct ServerProcessTimer
   {
      U32 accumulatedTime = 0;
      U32 lastServerTickTime = 0;
   };

   struct FrameRateTracker
   {
      bool initialized = false;
      F32 lastReal = 0.0f;
      F32 lastVirtual = 0.0f;
      F32 smoothedReal = 0.0f;
      F32 smoothedVirtual = 0.0f;
      F32 frameCount = 0.0f;
      F32 nextPublish = 0.0f;
   };

   ServerProcessTimer sServerTimer;
   FrameRateTracker sFrameRate;
   U32 sLastAudioUpdate = 0;
   U32 sFrameCounter = 0;

   // A scaled step is whole milliseconds forward: a scale that would run time backwards (or is
   // no number at all) stops it, and one too large for the clock holds at its largest step.
   S32 scaleStep(U32 elapsedMs)
   {
      const F32 scaled = F32(elapsedMs) * gTimeScale;
      if (!(scaled > 0.0f))
      {
         return 0;
      }
      // As a float S32_MAX rounds up to 2147483648, so testing with >= catches that value too,
      // before a cast that could not hold it.
      if (scaled >= F32(S32_MAX))
      {
         return S32_MAX;
      }
      return S32(scaled);
   }

   void publishRate(const char* name, F32 frameTime)
   {
      char text[32];
      strFormat(text, sizeof(text), "%4.1f", 1.0f / frameTime);
      Con::setVariable(name, text);
   }
}

U32 getTimeEventStep(U32 elapsedMs)
{
   // A negative step would wrap into a jump of weeks; time stands still instead.
   const S32 step = gTimeAdvance != 0 ? gTimeAdvance : scaleStep(elapsedMs);
   return step > 0 ? U32(step) : 0;
}

bool serverProcess(U32 stepMs)
{
   sServerTimer.accumulatedTime += stepMs;
   // The mask drops the low five bits: a total of 31 gives 0 and answers false, while 40 gives 32
   // and answers true.
   return (sServerTimer.accumulatedTime & ~ServerTickMask) != sServerTimer.lastServerTickTime;
}

bool clientProcess(U32 stepMs)
{
   ITickable::advanceTimeAll(stepMs);
   const U32 now = Platform::getRealMilliseconds();
   // Unsigned subtraction stays right when the millisecond count wraps: from 0xFFFFFFF0 to 0x70 is
   // 128 ms.
   if (now - sLastAudioUpdate >= AudioUpdateIntervalMs)
   {
      alxUpdate();
      sLastAudioUpdate = now;
   }
   return true;
}

U32 getIdleWaitTime()
{
   if (Canvas != nullptr || gTimeAdvance != 0 || Game->isJournalReading() ||
       FModManager::getInstance()->isPlayingAnything())
   {
      return 0;
   }
   // In step time first, which the time scale turns into real time.
   U32 due = Sim::getTimeToNextEvent();
   if (!ITickable::getProcessList().empty() && ITickable::getTimeToNextTick() < due)
   {
      due = ITickable::getTimeToNextTick();
   }
   if (due == 0)
   {
      return 0;
   }
   // A stopped clock brings nothing due; the cap below still paces the loop.
   const F32 real = gTimeScale > 0.0f ? mCeilF(F32(due) / gTimeScale) : F32(ITickable::TickMs);
   // Rounding up keeps the wait from ending before the event is due: 5 ms of step time at scale 2
   // is 2.5 real ms, so 3. Comparing as floats first means a huge value is never cast.
   return real < F32(ITickable::TickMs) ? U32(real) : ITickable::TickMs;
}

void renderNextFrame()
{
   // With a skip of 3, frames 0, 3 and 6 are drawn in full. The zero test must come first, as it
   // guards the modulo.
   const bool preRenderOnly = gFrameSkip != 0 && sFrameCounter % U32(gFrameSkip) != 0;
   PROFILE_START(RenderFrame);
   Canvas->renderFrame(preRenderOnly, true);
   PROFILE_END();
   sFrameCounter++;
}

void fpsUpdate()
{
   const F32 realTime = F32(Platform::getRealMilliseconds()) / 1000.0f;
   const F32 virtualTime = F32(Platform::getVirtualTime()) / 1000.0f;
   FrameRateTracker& fps = sFrameRate;
   if (!fps.initialized)
   {
      fps = FrameRateTracker();
      fps.initialized = true;
      fps.nextPublish = realTime + FpsPublishInterval;
   }

   fps.frameCount += 1.0f;
   // The first call has no earlier time to subtract, so it only records one.
   if (fps.frameCount > 1.0f)
   {
      fps.smoothedReal = FpsNewWeight * (realTime - fps.lastReal) + FpsOldWeight * fps.smoothedReal;
      fps.smoothedVirtual =
         FpsNewWeight * (virtualTime - fps.lastVirtual) + FpsOldWeight * fps.smoothedVirtual;
   }
   fps.lastReal = realTime;
   fps.lastVirtual = virtualTime;

   if (realTime > fps.nextPublish + FpsPublishDelay)
   {
      publishRate("fps::real", fps.smoothedReal);
      publishRate("fps::virtual", fps.smoothedVirtual);
      fps.nextPublish = realTime + FpsPublishInterval;
   }
}
