#include "core/iTickable.h"

namespace
{
   // All time advanced so far and the last tick boundary processed, in milliseconds; they only
   // grow (and wrap at 32 bits, which the unsigned arithmetic below follows).
   U32 sCurrentTime = 0;
   U32 sLastTickTime = 0;

   // The index of the object that the walk in progress is calling, -1 between walks. Removing
   // an object at or before it moves it back by one, so that the walk neither calls a removed
   // object nor skips the one that moved into its place.
   S32 sWalkIndex = -1;

   // Walks the list with one call per object; value is what the call passes on.
   void walk(void (*call)(ITickable* object, F32 value), F32 value)
   {
      Vector<ITickable*>& list = ITickable::getProcessList();
      for (sWalkIndex = 0; sWalkIndex < S32(list.size()) && !list.wasReallocated(); ++sWalkIndex)
      {
         call(list[U32(sWalkIndex)], value);
      }
      sWalkIndex = -1;
   }

   void callProcessTick(ITickable* object, F32)
   {
      if (object->isProcessingTicks())
      {
         object->processTick();
      }
   }

   void callInterpolateTick(ITickable* object, F32 delta)
   {
      if (object->isProcessingTicks())
      {
         object->interpolateTick(delta);
      }
   }

   void callAdvanceTime(ITickable* object, F32 seconds)
   {
      object->advanceTime(seconds);
   }
}

ITickable::ITickable()
{
   getProcessList().push_back(this);
}

ITickable::~ITickable()
{
   Vector<ITickable*>& list = getProcessList();
   const S32 index = list.find_next(this);
   if (index < 0)
   {
      return;
   }
   list.erase(U32(index));
   if (index <= sWalkIndex)
   {
      --sWalkIndex;
   }
}

Vector<ITickable*>& ITickable::getProcessList()
{
   static Vector<ITickable*> processList;
   return processList;
}

bool ITickable::advanceTimeAll(U32 elapsedMs)
{
   // Only growth during this call ends its walks; growth since the last call (objects created
   // between frames) must not cost everyone this frame's ticks.
   getProcessList().clearReallocated();
   const U32 target = sCurrentTime + elapsedMs;
   const U32 targetTick = (target + TickMask) & ~TickMask;
   const U32 tickCount = (targetTick - sLastTickTime) / TickMs;

   while (sLastTickTime != targetTick)
   {
      walk(callProcessTick, 0.0f);
      sLastTickTime += TickMs;
   }
   walk(callInterpolateTick, F32((0u - target) & TickMask) * (1.0f / TickMs));
   walk(callAdvanceTime, F32(elapsedMs) / 1000.0f);

   sCurrentTime = target;
   getProcessList().clearReallocated();
   return tickCount != 0;
}

U32 ITickable::getTimeToNextTick()
{
   return sLastTickTime - sCurrentTime + 1;
}
