/*
 * Fills the two-word sites that remember dynamic fields, and writes values through them. Both
 * kinds of write go through find and report false on a mismatch, so that the caller can take the
 * ordinary path and then refresh the site with remember or rememberEntry. Replacing a value leaves
 * the dictionary's stamp alone, so a site stays valid across repeated writes.
 */
#include "sim/dynamicFieldSites.h"

#include "console/consoleObject.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/simObject.h"

bool DynamicFieldSites::write(SimObject* object, StringTableEntry name, const uintptr_t* site, const char* value)
{
   // The empty test comes first because setEntryValue takes non-empty text only. A found entry
   // also proves that the object has a dictionary.
   DynamicFieldDictionary::Entry* entry = value[0] ? find(object, name, site) : nullptr;
   if (!entry)
   {
      return false;
   }
   object->getFieldDictionary()->setEntryValue(entry, value);
   return true;
}

bool DynamicFieldSites::writeInt(SimObject* object, StringTableEntry name, const uintptr_t* site, S32 value,
                                 const char* text, U32 length)
{
   DynamicFieldDictionary::Entry* entry = find(object, name, site);
   if (!entry)
   {
      return false;
   }
   object->getFieldDictionary()->setEntryInt(entry, value, text, length);
   return true;
}

bool DynamicFieldSites::writeInt(SimObject* object, StringTableEntry name, const uintptr_t* site, S32 value)
{
   DynamicFieldDictionary::Entry* entry = find(object, name, site);
   if (!entry)
   {
      return false;
   }
   DynamicFieldDictionary::setEntryIntUnformatted(entry, value);
   return true;
}

void DynamicFieldSites::remember(const SimObject* object, StringTableEntry name, uintptr_t* site)
{
   const DynamicFieldDictionary* dictionary = object->getFieldDictionary();
   rememberEntry(object, dictionary ? dictionary->findEntry(name) : nullptr, site);
}

void DynamicFieldSites::rememberEntry(const SimObject* object, const DynamicFieldDictionary::Entry* entry,
                                      uintptr_t* site)
{
   if (!entry)
   {
      return;
   }
   // A declared field of that name is what getDataField and setDataField reach while the
   // object's static fields are on, whatever its dictionary holds.
   if (!entry->undeclared)
   {
      const AbstractClassRep* rep = object->getClassRep();
      if (rep && rep->findField(entry->slotName))
      {
         return;
      }
   }
   // Taken after the write that made the entry, since adding a field changes the stamp. The early
   // returns leave the old words, still guarded by their own stamp.
   site[0] = reinterpret_cast<uintptr_t>(entry);
   site[1] = uintptr_t(object->getFieldDictionary()->getStamp());
}
