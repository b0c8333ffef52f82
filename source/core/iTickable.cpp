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

   template<class Call>
   void walk(Call call)
   {
      Vector<ITickable*>& list = ITickable::getProcessList();
      for (sWalkIndex = 0; sWalkIndex < S32(list.size()) && !list.wasReallocated(); ++sWalkIndex)
      {
         call(list[U32(sWalkIndex)]);
      }
      sWalkIndex = -1;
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
   const U32 target = sCurrentTime + elapsedMs;
   const U32 targetTick = (target + TickMask) & ~TickMask;
   const U32 tickCount = (targetTick - sLastTickTime) / TickMs;

   while (sLastTickTime != targetTick)
   {
      walk([](ITickable* object) {
         if (object->isProcessingTicks())
         {
            object->processTick();
         }
      });
      sLastTickTime += TickMs;
   }

   const F32 delta = F32((0u - target) & TickMask) * (1.0f / TickMs);
   walk([delta](ITickable* object) {
      if (object->isProcessingTicks())
      {
         object->interpolateTick(delta);
      }
   });

   const F32 seconds = F32(elapsedMs) / 1000.0f;
   walk([seconds](ITickable* object) { object->advanceTime(seconds); });

   sCurrentTime = target;
   getProcessList().clearReallocated();
   return tickCount != 0;
}
