// Reading and writing an object's fields by name: a name its class registered reaches the native
// member through the field's console type; any other name is a dynamic field.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/escapeString.h"
#include "console/namespace.h"
#include "core/scratchAllocator.h"
#include "core/tVector.h"
#include "platform/platformString.h"
#include "sim/dynamicFieldDictionary.h"
#include "sim/simObject.h"

#include <algorithm>

namespace
{
   // Gives scripts and native code access to an object's fields as text. setDataField and
   // getDataField first look the name up among the fields the class registered, then fall back to
   // the object's dynamic field dictionary, which is made on the first write. Two flags steer
   // this: ModStaticFields opens the registered fields and ModDynamicFields the dynamic ones.
   // Registered values pass through readField and storeFieldValue, which apply the field's own get
   // and set functions around the console type. Copying and dumping build on the same helpers, and
   // the script methods at the end are thin wrappers.
   constexpr U32 FieldValueBufferSize = 2048;
   // Includes the terminator, so a joined dynamic field name has at most 255 characters.
   constexpr U32 DynamicFieldNameSize = 256;

   typedef AbstractClassRep::Field Field;

   // Entries with a negative type carry no value. Code that finds a field by name has to test this
   // before it uses the type or offset.
   bool isDataField(const Field& field)
   {
      return field.type >= 0;
   }

   // The offset counts bytes from the SimObject address, hence the cast to a byte pointer before
   // adding.
   void* fieldStorage(SimObject* object, const Field& field)
   {
      return reinterpret_cast<U8*>(object) + field.offset;
   }

   // The field's text as the script sees it: its console type's text through its get function.
   const char* readField(SimObject* reader, SimObject* owner, const Field& field, U32 index)
   {
      // The value comes from owner, but the get function is called with reader. The two differ
      // only in copyFieldsFrom, where the receiving object reads the source's storage.
      const char* text = Con::getData(field.type, fieldStorage(owner, field), S32(index), field.table);
      return field.getDataFn ? field.getDataFn(reader, text) : text;
   }

   // Stores value when the field's set function agrees with the prepared form of it.
   bool storeFieldValue(SimObject* object, const Field& field, U32 index, const char* value)
   {
      const ScratchMark mark;
      // One piece of scratch room for the prepared value and, after it, the set function's copy.
      char* prepareBuffer = static_cast<char*>(ScratchAllocator::alloc(2 * FieldValueBufferSize));
      const char* prepared =
         ConsoleBaseType::getType(field.type)->prepareValue(value, prepareBuffer, FieldValueBufferSize);
      if (field.setDataFn)
      {
         // The set function gets a copy of its own, cut to the buffer.
         char* setterCopy = prepareBuffer + FieldValueBufferSize;
         // The prepared text need not lie in the buffer or fit it, so its length is measured and
         // limited to 2047 characters, leaving one byte for the terminator.
         const dsize_t length = std::min(strLength(prepared), dsize_t(FieldValueBufferSize - 1));
         memCopy(setterCopy, prepared, length);
         setterCopy[length] = '\0';
         // A set function that returns false vetoes the write: the member keeps its old value.
         if (!field.setDataFn(object, setterCopy))
         {
            return false;
         }
      }
      // The member is set from the caller's value; the prepared text only serves the set function.
      Con::setData(field.type, fieldStorage(object, field), S32(index), 1, &value, field.table);
      return true;
   }

   // The sorted array holds pointers, so each argument is a pointer to a pointer and needs one
   // more dereference.
   S32 compareFieldNames(const void* a, const void* b)
   {
      return strCompareNoCase((*static_cast<const Field* const*>(a))->pFieldname,
                              (*static_cast<const Field* const*>(b))->pFieldname);
   }

   S32 compareEntryNames(const void* a, const void* b)
   {
      typedef const DynamicFieldDictionary::Entry* EntryPointer;
      return strCompareNoCase((*static_cast<const EntryPointer*>(a))->slotName,
                              (*static_cast<const EntryPointer*>(b))->slotName);
   }

   // Prints "  name = "value"" with the value escaped, as one line of at most a line buffer.
   void printFieldLine(const char* name, S32 index, const char* value)
   {
      const ScratchMark mark;
      // Room for each character to grow to four, plus the terminator: a value of 10 characters
      // gets 41 bytes.
      char* escaped = static_cast<char*>(ScratchAllocator::alloc(U32(strLength(value)) * 4 + 1));
      Con::expandEscapeString(escaped, value);
      char* line = static_cast<char*>(ScratchAllocator::alloc(Con::LineBufferSize));
      // A negative index means a name without a subscript, as for single fields and dynamic
      // fields.
      if (index < 0)
      {
         strFormat(line, Con::LineBufferSize, "  %s = \"%s\"", name, escaped);
      }
      else
      {
         strFormat(line, Con::LineBufferSize, "  %s[%d] = \"%s\"", name, index, escaped);
      }
      // The line goes through "%s" because a percent sign in a field's value would otherwise be
      // taken as a format directive.
      Con::print("%s", line);
   }

   // The registered fields that hold data, in registration order.
   void collectDataFields(const SimObject* object, Vector<const Field*>& out)
   {
      // The collected pointers refer to entries of the class's own list, so they hold only while
      // that list is unchanged.
      AbstractClassRep* rep = object->getClassRep();
      if (!rep)
      {
         return;
      }
      for (const Field& field : rep->getFieldList())
      {
         if (isDataField(field))
         {
            out.push_back(&field);
         }
      }
   }
}

// Field "slot" with index "3" becomes the separate dynamic field "slot3"; dynamic fields have no
// real arrays. Without an index the interned name comes back unchanged and without a length check.
StringTableEntry SimObject::dynamicFieldName(StringTableEntry fieldName, const char* arrayIndex) const
{
   if (!arrayIndex)
   {
      return fieldName;
   }
   char name[DynamicFieldNameSize];
   // The sum must stay below 256 to leave a byte for the terminator: 255 characters fit, 256 give
   // null.
   if (strLength(fieldName) + strLength(arrayIndex) >= sizeof(name))
   {
      return nullptr;
   }
   strJoin(name, sizeof(name), fieldName, arrayIndex, nullptr);
   return StringTable::insert(name);
}

DynamicFieldDictionary::Entry* SimObject::setDataField(StringTableEntry fieldName, const char* arrayIndex, const char* value)
{
   AbstractClassRep* rep = getClassRep();
   // With ModStaticFields off the class is not searched, so even a registered name is treated as a
   // dynamic field below.
   const Field* field = (mFlags & ModStaticFields) && rep ? rep->findField(fieldName) : nullptr;
   if (field)
   {
      // A registered entry without data swallows the write, so no dynamic field of the same name
      // comes into being.
      if (!isDataField(*field))
      {
         return nullptr;
      }
      // A write without an index goes to element 0, whereas getDataField without an index reads
      // only fields of one element.
      const S32 index = arrayIndex ? strToInt(arrayIndex) : 0;
      if (index >= 0 && U32(index) < field->elementCount)
      {
         storeFieldValue(this, *field, U32(index), value);
      }
      // This runs for each write that reaches a data field, even when the index was out of range
      // or the set function refused, so an override must not take the call as proof of a change.
      onStaticModified(fieldName, value);
      return nullptr;
   }
   if (!(mFlags & ModDynamicFields))
   {
      return nullptr;
   }
   const StringTableEntry name = dynamicFieldName(fieldName, arrayIndex);
   if (!name)
   {
      // Only a name joined with its index can be too long.
      if (arrayIndex)
      {
         Con::error("SimObject::setDataField - the field name %s%s is longer than %u characters.",
                    fieldName, arrayIndex, DynamicFieldNameSize - 1);
      }
      return nullptr;
   }
   if (!mFieldDictionary)
   {
      mFieldDictionary = new DynamicFieldDictionary();
   }
   DynamicFieldDictionary::Entry* entry = mFieldDictionary->setFieldValue(name, value);
   // Without an index the name is the one the class was searched for above.
   if (entry && !arrayIndex && (!rep || (mFlags & ModStaticFields)))
   {
      entry->undeclared = true;
   }
   return entry;
}

const char* SimObject::getDataField(StringTableEntry fieldName, const char* arrayIndex)
{
   AbstractClassRep* rep = getClassRep();
   const Field* field = (mFlags & ModStaticFields) && rep ? rep->findField(fieldName) : nullptr;
   if (field)
   {
      if (!isDataField(*field))
      {
         return "";
      }
      // No index becomes -1, which reads element 0 of a single field but gives "" for an array.
      // With four elements, "3" reads the last one and "4" gives "".
      const S32 index = arrayIndex ? strToInt(arrayIndex) : -1;
      if (index == -1 && field->elementCount == 1)
      {
         return readField(this, this, *field, 0);
      }
      if (index >= 0 && U32(index) < field->elementCount)
      {
         return readField(this, this, *field, U32(index));
      }
      return "";
   }
   if (!(mFlags & ModDynamicFields) || !mFieldDictionary)
   {
      return "";
   }
   const StringTableEntry name = dynamicFieldName(fieldName, arrayIndex);
   const char* value = name ? mFieldDictionary->getFieldValue(name) : nullptr;
   return value ? value : "";
}

// Looks at the class alone, whatever the field flags say, and passes a negative type on for
// entries that hold no data.
S32 SimObject::getFieldType(StringTableEntry fieldName) const
{
   AbstractClassRep* rep = getClassRep();
   const Field* field = rep ? rep->findField(fieldName) : nullptr;
   return field ? field->type : 0;
}

void SimObject::copyFieldsFrom(SimObject* source)
{
   // Offsets and types are shared only when both objects have exactly the same class; otherwise
   // the registered fields are skipped and just the dynamic ones are copied.
   if (source->getClassRep() == getClassRep())
   {
      Vector<const Field*> fields;
      collectDataFields(this, fields);
      for (const Field* field : fields)
      {
         for (U32 index = 0; index < field->elementCount; index++)
         {
            const char* text = readField(this, source, *field, index);
            if (text)
            {
               // Each element travels as text, so this object's set functions can refuse it.
               // onStaticModified does not run here, unlike in setDataField.
               storeFieldValue(this, *field, index, text);
            }
         }
      }
   }
   copyDynamicFieldsFrom(source);
}

void SimObject::copyDynamicFieldsFrom(SimObject* source)
{
   // A source that never had dynamic fields leaves this object's own as they are.
   if (!source->mFieldDictionary)
   {
      return;
   }
   if (!mFieldDictionary)
   {
      mFieldDictionary = new DynamicFieldDictionary();
   }
   mFieldDictionary->copyFrom(*source->mFieldDictionary);
}

bool SimObject::isLocked()
{
   // Reads the dictionary directly, so the answer does not depend on ModDynamicFields. setLocked
   // goes through setDataField and does nothing while neither field flag is set.
   const char* value =
      mFieldDictionary ? mFieldDictionary->getFieldValue(StringTable::insert("locked")) : nullptr;
   return value && strToBool(value);
}

void SimObject::setLocked(bool locked)
{
   setDataField(StringTable::insert("locked"), nullptr, locked ? "true" : "false");
}

bool SimObject::isHidden()
{
   const char* value =
      mFieldDictionary ? mFieldDictionary->getFieldValue(StringTable::insert("hidden")) : nullptr;
   return value && strToBool(value);
}

void SimObject::dump()
{
   Con::print("Member Fields:");
   Vector<const Field*> fields;
   collectDataFields(this, fields);
   sortArray(fields.address(), fields.size(), sizeof(const Field*), compareFieldNames);
   for (const Field* field : fields)
   {
      for (U32 index = 0; index < field->elementCount; index++)
      {
         const char* text = readField(this, this, *field, index);
         if (text)
         {
            // Single fields print without a subscript; only arrays get one, counted from 0.
            printFieldLine(field->pFieldname, field->elementCount > 1 ? S32(index) : -1, text);
         }
      }
   }

   Con::print("Tagged Fields:");
   Vector<const DynamicFieldDictionary::Entry*> entries;
   AbstractClassRep* rep = getClassRep();
   for (DynamicFieldDictionaryIterator walk(mFieldDictionary); *walk; ++walk)
   {
      // A dynamic field can share a registered name if it was written while ModStaticFields was
      // off. Such entries are left out here, although getDynamicFieldCount still counts them.
      if (!rep || !rep->findField(walk->slotName))
      {
         entries.push_back(*walk);
      }
   }
   sortArray(entries.address(), entries.size(), sizeof(const DynamicFieldDictionary::Entry*),
             compareEntryNames);
   for (const DynamicFieldDictionary::Entry* entry : entries)
   {
      printFieldLine(entry->slotName, -1, entry->getValue());
   }

   Con::print("Methods:");
   if (mNamespace)
   {
      Vector<Namespace::Member*> members;
      mNamespace->getMemberList(members);
      for (Namespace::Member* member : members)
      {
         Con::print("  %s() - %s", member->mFunctionName, member->mUsage ? member->mUsage : "");
      }
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(SimObject, getFieldValue, const char*, 3, 3, "(fieldName) The value of the field.")
{
   return object->getDataField(StringTable::insert(argv[2]), nullptr);
}

// The result is true whether or not the value was stored, so scripts cannot use it to detect a
// refused write.
ConsoleMethod(SimObject, setFieldValue, bool, 4, 4, "(fieldName, value) Writes the field.")
{
   object->setDataField(StringTable::insert(argv[2]), nullptr, argv[3]);
   return true;
}

ConsoleMethod(SimObject, getFieldType, const char*, 3, 3,
              "(fieldName) The name of the field's type, or nothing when the object's class has no such "
              "field.")
{
   AbstractClassRep* rep = object->getClassRep();
   const Field* field = rep ? rep->findField(StringTable::insert(argv[2])) : nullptr;
   if (!field || !isDataField(*field))
   {
      return "";
   }
   return ConsoleBaseType::getType(field->type)->typeDisplayName();
}

ConsoleMethod(SimObject, getDynamicFieldCount, S32, 2, 2, "() The number of dynamic fields.")
{
   return S32(object->getFieldDictionary() ? object->getFieldDictionary()->getFieldCount() : 0);
}

ConsoleMethod(SimObject, getDynamicField, const char*, 3, 3,
              "(index) The name of the dynamic field at index.")
{
   const S32 index = strToInt(argv[2]);
   S32 position = 0;
   // The index is a position in the dictionary's walk, found by stepping from the start each time.
   // A negative or too large one matches nothing and ends in the warning.
   for (DynamicFieldDictionaryIterator walk(object->getFieldDictionary()); *walk; ++walk, position++)
   {
      if (position == index)
      {
         char* result = Con::allocReturnBuffer(DynamicFieldNameSize);
         strJoin(result, DynamicFieldNameSize, walk->slotName, nullptr);
         return result;
      }
   }
   Con::warn("Invalid dynamic field index passed to SimObject::getDynamicField!");
   return "";
}

ConsoleMethod(SimObject, getFieldCount, S32, 2, 2, "() The number of fields the object's class registers.")
{
   // Both this count and getField use collectDataFields, so every index below the count names a
   // field there.
   Vector<const Field*> fields;
   collectDataFields(object, fields);
   return S32(fields.size());
}

ConsoleMethod(SimObject, getField, const char*, 3, 3, "(index) The name of the registered field at index.")
{
   Vector<const Field*> fields;
   collectDataFields(object, fields);
   const S32 index = strToInt(argv[2]);
   return index >= 0 && U32(index) < fields.size() ? fields[U32(index)]->pFieldname : "";
}

ConsoleMethod(SimObject, dump, void, 2, 2, "() Prints the object's fields and methods.")
{
   object->dump();
}

void registerSimObjectFieldMethods()
{
   ConsoleDeclareMethod(SimObject, getFieldValue);
   ConsoleDeclareMethod(SimObject, setFieldValue);
   ConsoleDeclareMethod(SimObject, getFieldType);
   ConsoleDeclareMethod(SimObject, getDynamicFieldCount);
   ConsoleDeclareMethod(SimObject, getDynamicField);
   ConsoleDeclareMethod(SimObject, getFieldCount);
   ConsoleDeclareMethod(SimObject, getField);
   ConsoleDeclareMethod(SimObject, dump);
}
