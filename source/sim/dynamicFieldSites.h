#pragma once
// A dynamic field remembered by a place that reads or writes it often (a field access in a
// script function): two words, the field's entry and the stamp of the dictionary holding it.
// Remembered only for a field name the object's class does not declare, and trusted only while
// the object's dictionary keeps that stamp, so a remembered field reads and writes exactly what
// SimObject::getDataField and setDataField without an index would.

#include "platform/types.h"
#include "core/stringTable.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/simObject.h"

#include <cstdint>

namespace DynamicFieldSites
{
   // The field's entry, for its value and the numbers kept beside it; null when the site does not
   // hold the object's field of that name. Inline: the interpreter asks it for every field access.
   __attribute__((always_inline)) inline DynamicFieldDictionary::Entry* find(const SimObject* object,
                                                                           StringTableEntry name,
                                                                           const uintptr_t* site)
   {
      const DynamicFieldDictionary* dictionary = object->getFieldDictionary();
      if (!dictionary || dictionary->getStamp() != site[1] || !(object->getFlags() & SimObject::ModDynamicFields))
      {
         return nullptr;
      }
      auto* entry = reinterpret_cast<DynamicFieldDictionary::Entry*>(site[0]);
      return entry->slotName == name ? entry : nullptr;
   }
   // Writes a non-empty value; false, with nothing written, when the site does not hold the
   // object's field of that name or the value is empty (which removes the field).
   bool write(SimObject* object, StringTableEntry name, const uintptr_t* site, const char* value);
   // Writes text, the "%d" text of value and length bytes long, which reads as value; false as
   // write.
   bool writeInt(SimObject* object, StringTableEntry name, const uintptr_t* site, S32 value, const char* text,
                 U32 length);
   // Writes the "%d" text of value, formatted when something first reads it; false as write.
   bool writeInt(SimObject* object, StringTableEntry name, const uintptr_t* site, S32 value);
   // Remembers the object's dynamic field of that name, when it has one that getDataField and
   // setDataField reach without an index.
   void remember(const SimObject* object, StringTableEntry name, uintptr_t* site);
   // The same for the entry of the object's dictionary that setDataField has just written, or null.
   void rememberEntry(const SimObject* object, const DynamicFieldDictionary::Entry* entry, uintptr_t* site);
}
