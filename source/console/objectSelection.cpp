/*
 * Finds the object that a script variable names: an integer or float goes straight to an id search
 * when its text would be plain digits, and a string is searched as text.
 * findAndRememberObjectOfVariable runs that search and fills the caller's three site words, which
 * the header's inline overload compares before it searches again.
 */
#include "console/objectSelection.h"

#include "console/scriptNumbers.h"
#include "console/variableDictionary.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

SimObject* ObjectSelection::findObjectOfNumber(S32 value)
{
   // "%d" of a value at or above 0 is plain digits: a bare id.
   return value >= 0 ? Sim::findObjectById(SimObjectId(value)) : nullptr;
}

SimObject* ObjectSelection::findObjectOfVariable(const VariableEntry* variable)
{
   if (!variable)
   {
      return nullptr;
   }
   switch (variable->getType())
   {
      case VariableEntry::TypeInternalInt:
      {
         return findObjectOfNumber(variable->getIntValue());
      }
      case VariableEntry::TypeInternalFloat:
      {
         const F64 value = F64(variable->getFloatValue());
         // A float of 12.0 prints as "12" and searches id 12, while 12.5 prints with a point and
         // gives null.
         return value >= 0 && ScriptNumbers::printsAsPlainInteger(value)
                   ? Sim::findObjectById(SimObjectId(value))
                   : nullptr;
      }
      case VariableEntry::TypeInternalString:
      {
         const char* text = variable->getStringValue();
         return text && text[0] && !strFindChar(text, ' ') ? Sim::findObject(text) : nullptr;
      }
      default:
         return nullptr;
   }
}

SimObject* ObjectSelection::findAndRememberObjectOfVariable(const VariableEntry* variable, uintptr_t* site)
{
   // Read before the search: a change during it leaves the site stale at once.
   const U64 changeCount = SimIdDictionary::getChangeCount();
   SimObject* object = findObjectOfVariable(variable);
   // A miss leaves the site untouched. A string's key is UnrememberedKey, and storing it would let
   // later string variables match this object while the change count stands.
   if (object && numberKey(*variable) != UnrememberedKey)
   {
      site[0] = reinterpret_cast<uintptr_t>(object);
      site[1] = numberKey(*variable);
      site[2] = uintptr_t(changeCount);
   }
   return object;
}
