#include "console/localSlots.h"

void LocalSlots::handToFrame()
{
   VariableDictionary* frame = mFrame;
   mFrame = nullptr;
   mOwn = false;
   for (U32 i = 0; i < count; i++)
   {
      if (slots[i])
      {
         // The table owns it now: the place keeps no entry. A slot of the run's own names the
         // entry kept at its place.
         frame->adopt(mEntries[i]);
         mEntries[i] = nullptr;
      }
   }
}
