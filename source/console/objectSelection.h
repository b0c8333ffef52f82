#pragma once
// Selecting the object that a script variable names, for the interpreter's field and method
// instructions, without writing the variable's text when it needs no writing.

#include "console/variableDictionary.h"
#include "platform/types.h"
#include "sim/simIdDictionary.h"

#include <bit>
#include <cstdint>

class SimObject;

namespace ObjectSelection
{
   // The object that Sim::findObject would find for the variable's text, as selecting an object
   // reads it (an empty text or one holding a space names none). Null when none is found, or when
   // the text cannot be known without writing it (a number that "%g" writes otherwise than as
   // plain digits, a negative number, a native variable): the caller then writes the text and
   // selects through it.
   SimObject* findObjectOfVariable(const VariableEntry* variable);
   // The key under which a site remembers the object of a variable holding a number: the
   // number's form and bits. Any other variable's key is one no site remembers. A site's first
   // words hold no object for id 0, which finds none.
   constexpr uintptr_t UnrememberedKey = ~uintptr_t(0);
   inline uintptr_t numberKey(const VariableEntry& variable)
   {
      const S32 type = variable.getType();
      if (type == VariableEntry::TypeInternalInt)
      {
         return U32(variable.getIntValue());
      }
      return type == VariableEntry::TypeInternalFloat
                ? uintptr_t(1) << 32 | std::bit_cast<U32>(variable.getFloatValue())
                : UnrememberedKey;
   }
   // findObjectOfVariable, remembering at site what the next one reads.
   SimObject* findAndRememberObjectOfVariable(const VariableEntry* variable, uintptr_t* site);
   // The same, for a place that selects objects often: site's three words (zero at first)
   // remember the object found for a variable holding its id as a number, which is found there
   // again while no object has entered or left the registry since.
   inline SimObject* findObjectOfVariable(const VariableEntry* variable, uintptr_t* site)
   {
      if (variable && site[1] == numberKey(*variable) && site[2] == SimIdDictionary::getChangeCount())
      {
         return reinterpret_cast<SimObject*>(site[0]);
      }
      return findAndRememberObjectOfVariable(variable, site);
   }
   // The object that Sim::findObject would find for the "%d" text of value; null when none is
   // found or the text could be a name (a negative number).
   SimObject* findObjectOfNumber(S32 value);
}
