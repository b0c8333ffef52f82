#include "sim/linkNames.h"

#include "platform/platformString.h"

namespace
{
   // Slots picked by the first two characters, which most class names differ in.
   constexpr U32 SlotCount = 16;

   StringTableEntry gKnown[SlotCount];
}

// An entry that interning gave is what interning its own text gives again.
StringTableEntry LinkNames::intern(const char* text)
{
   const U32 slot = (U32(U8(text[0])) * 31 + (text[0] ? U8(text[1]) : 0)) & (SlotCount - 1);
   StringTableEntry& known = gKnown[slot];
   if (!known || strCompare(known, text) != 0)
   {
      known = StringTable::insert(text);
   }
   return known;
}

void LinkNames::forget()
{
   for (StringTableEntry& known : gKnown)
   {
      known = nullptr;
   }
}
