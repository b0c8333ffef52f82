#include "console/localSlots.h"

void LocalSlots::handToFrame()
{
   VariableDictionary* frame = mFrame;
   mFrame = nullptr;
   for (U32 i = 0; i < count; i++)
   {
      if (slots[i])
      {
         // The table owns it now: the place keeps no entry.
         frame->adopt(slots[i]);
         mEntries[i] = nullptr;
      }
   }
}
