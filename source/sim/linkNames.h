#pragma once
// The names objects are linked under as their class and superclass. Scripts give a handful of
// them again and again, so the entries interned for them last answer the same text before the
// string table's search.

#include "core/stringTable.h"

namespace LinkNames
{
   // The same entry StringTable::insert gives for text.
   StringTableEntry intern(const char* text);
   // Forgets the remembered entries: the simulation starts them afresh, since a string table
   // made again frees the old ones.
   void forget();
}
