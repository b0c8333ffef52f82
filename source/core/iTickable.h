#pragma once
// Everything that moves with time and is not a timed simulation event advances through
// ITickable. The tick manager turns each frame's elapsed time into whole fixed ticks of 32 ms,
// a fraction for drawing between ticks, and the frame's elapsed seconds.

#include "core/tVector.h"
#include "platform/types.h"

class ITickable
{
public:
   static constexpr U32 TickMs = 32;
   static constexpr U32 TickMask = TickMs - 1;

   // Joins the process list, processing ticks.
   ITickable();
   // Leaves the process list; a walk in progress goes on with the next object.
   virtual ~ITickable();
   ITickable(const ITickable&) = delete;
   ITickable& operator=(const ITickable&) = delete;

   // The fraction of a tick still to come before the next tick boundary, 0 to 0.96875.
   virtual void interpolateTick(F32 delta) = 0;
   // One fixed 32 ms step.
   virtual void processTick() = 0;
   // The frame's elapsed time in seconds; called whether or not the object processes ticks.
   virtual void advanceTime(F32 timeDelta) = 0;

   virtual bool isProcessingTicks() const { return mProcessTicks; }
   virtual void setProcessTicks(bool tick = true) { mProcessTicks = tick; }

   // Every live tickable in order of construction.
   static Vector<ITickable*>& getProcessList();
   // The per-frame step: the ticks due up to the boundary at or after the new time, then the
   // interpolation and the elapsed time. True when at least one tick was processed. An object
   // constructed during a walk that makes the list grow ends that walk and the later walks of
   // this call.
   static bool advanceTimeAll(U32 elapsedMs);
   // The least elapsed time of a step that processes a tick: one that passes the boundary of
   // the last tick processed. 1 to 32.
   static U32 getTimeToNextTick();

private:
   bool mProcessTicks = true;
};
