#include "console/consoleObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/namespace.h"
#include "core/crc.h"
#include "core/pairKeyTable.h"
#include "core/utility.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>

AbstractClassRep* AbstractClassRep::smClassList = nullptr;
AbstractClassRep* AbstractClassRep::smOldestClass = nullptr;
bool AbstractClassRep::smInitialized = false;
U32 AbstractClassRep::smInitializeRun = 0;

namespace
{
   constexpr U32 GroupMarkerNameSize = 256;

   // What field registration does right now: nothing outside a class's registration; at
   // start-up it only interns the names, in the order the records would; a class building its
   // records collects them in gFieldList.
   enum class Registration
   {
      Closed,
      InternNames,
      CollectFields,
   };
   Registration gRegistration = Registration::Closed;
   Vector<AbstractClassRep::Field> gFieldList;

   // Per network class group and type: the classes in the order of their ids, and the bits a
   // class id takes on the wire.
   Vector<AbstractClassRep*> gNetClassTable[AbstractClassRep::NetClassGroupsCount]
                                           [AbstractClassRep::NetClassTypesCount];
   U32 gNetClassBitSize[AbstractClassRep::NetClassGroupsCount][AbstractClassRep::NetClassTypesCount];
   U32 gNetClassCRC[AbstractClassRep::NetClassGroupsCount];

   bool isNetTable(U32 group, U32 type)
   {
      return group < AbstractClassRep::NetClassGroupsCount && type < AbstractClassRep::NetClassTypesCount;
   }

   // By network class type, then by name byte for byte.
   S32 compareByTypeAndName(const void* a, const void* b)
   {
      const AbstractClassRep* first = *static_cast<AbstractClassRep* const*>(a);
      const AbstractClassRep* second = *static_cast<AbstractClassRep* const*>(b);
      if (first->getClassType() != second->getClassType())
      {
         return first->getClassType() < second->getClassType() ? -1 : 1;
      }
      return strCompare(first->getClassName(), second->getClassName());
   }

   void sortByTypeAndName(Vector<AbstractClassRep*>& classes)
   {
      sortArray(classes.address(), classes.size(), sizeof(AbstractClassRep*), compareByTypeAndName);
   }

   void appendInternedField(StringTableEntry fieldName, StringTableEntry groupName, StringTableEntry docs,
                            S32 type, U32 offset, U32 elementCount, const EnumTable* table,
                            SetDataNotify setDataFn, GetDataNotify getDataFn)
   {
      AbstractClassRep::Field field;
      field.pFieldname = fieldName;
      field.pGroupname = groupName;
      field.pFieldDocs = docs;
      field.groupExpand = false;
      field.type = type;
      field.offset = offset;
      field.elementCount = elementCount;
      field.table = table;
      field.setDataFn = setDataFn;
      field.getDataFn = getDataFn;
      gFieldList.push_back(field);
   }

   // While the class records start, every class registers its ancestors' fields again by
   // the same names, nearly all of them literals. Each interned name is kept here by the address
   // of the text it came from and the kind of entry made from it, and taken again only while that
   // address holds a text the table would answer with the same entry: the table keeps its entries
   // for as long as it lives, and answers a case-sensitive insert with the entry spelling the text
   // exactly, a case-blind one with the first entry equal to it ignoring case. A group marker is
   // made from its group's name, which its group entry spells exactly.
   class RegistrationNames
   {
   public:
      enum Kind : U32
      {
         FieldName,
         Docs,
         BeginGroup,
         EndGroup,
      };

      struct Remembered
      {
         StringTableEntry entry;
         StringTableEntry group;
      };

      // The place for the entries remembered for text as kind; its entry is null when there are
      // none. They hold only while known(...) says so.
      Remembered* place(const char* text, Kind kind)
      {
         bool found = false;
         return mEntries.slotFor(text, kind, &found);
      }

      // Whether a place's entries still answer for text, interned case-sensitively or not.
      static bool known(const Remembered& remembered, const char* text, bool caseSensitive)
      {
         if (remembered.entry == nullptr)
         {
            return false;
         }
         const char* spelling = remembered.group ? remembered.group : remembered.entry;
         return strCompare(spelling, text) == 0 || (!caseSensitive && strCompareNoCase(spelling, text) == 0);
      }

      void clear() { mEntries.clear(); }

   private:
      // The classes' registrations make some 670 entries: the table then holds them without
      // growing, in the memory the console's member index has just freed.
      PairKeyTable<const char*, Kind, Remembered> mEntries{1024};
   };

   RegistrationNames gRegistrationNames;

   // A class building its records later asks the table itself: the remembered entries last only
   // while the classes start.
   StringTableEntry internName(const char* text, RegistrationNames::Kind kind, bool caseSensitive)
   {
      if (gRegistration == Registration::CollectFields)
      {
         return StringTable::insert(text, caseSensitive);
      }
      RegistrationNames::Remembered* place = gRegistrationNames.place(text, kind);
      if (!RegistrationNames::known(*place, text, caseSensitive))
      {
         *place = {StringTable::insert(text, caseSensitive), nullptr};
      }
      return place->entry;
   }

   void assertRegistrationOpen()
   {
      AssertFatal(gRegistration != Registration::Closed,
                  "ConsoleObject - fields are added only while a class record initialises.");
   }

   void appendField(const char* fieldName, StringTableEntry groupName, const char* docs, S32 type, U32 offset,
                    U32 elementCount, const EnumTable* table, SetDataNotify setDataFn,
                    GetDataNotify getDataFn)
   {
      assertRegistrationOpen();
      const StringTableEntry name = internName(fieldName, RegistrationNames::FieldName, false);
      const StringTableEntry docsEntry = docs ? internName(docs, RegistrationNames::Docs, true) : nullptr;
      if (gRegistration == Registration::CollectFields)
      {
         appendInternedField(name, groupName, docsEntry, type, offset, elementCount, table, setDataFn,
                             getDataFn);
      }
   }

   // groupName's entry and its marker's: groupName then suffix, with every blank made '_'.
   RegistrationNames::Remembered internGroupMarker(const char* groupName, const char* suffix)
   {
      const U32 groupLength = U32(strLength(groupName));
      const U32 suffixLength = U32(strLength(suffix));
      AssertFatal(groupLength + suffixLength < GroupMarkerNameSize,
                  "ConsoleObject - a field group's name is too long.");
      // Past the assertion, a name too long is cut to the buffer.
      char markerName[GroupMarkerNameSize];
      const U32 length = std::min(groupLength + suffixLength, GroupMarkerNameSize - 1);
      const U32 groupPart = std::min(groupLength, length);
      memCopy(markerName, groupName, groupPart);
      memCopy(markerName + groupPart, suffix, length - groupPart);
      for (U32 i = 0; i < length; i++)
      {
         if (markerName[i] == ' ')
         {
            markerName[i] = '_';
         }
      }
      const StringTableEntry group = StringTable::insert(groupName, groupLength, true);
      return {StringTable::insert(markerName, length, false), group};
   }

   void appendGroupMarker(const char* groupName, const char* suffix, RegistrationNames::Kind kind, S32 type)
   {
      assertRegistrationOpen();
      if (gRegistration == Registration::CollectFields)
      {
         const RegistrationNames::Remembered names = internGroupMarker(groupName, suffix);
         appendInternedField(names.entry, names.group, nullptr, type, 0, 0, nullptr,
                             &ConsoleObject::defaultProtectedSetter, &ConsoleObject::defaultProtectedGetter);
         return;
      }
      // The group's entry spells groupName exactly, whatever the marker's spelling.
      RegistrationNames::Remembered* place = gRegistrationNames.place(groupName, kind);
      if (!RegistrationNames::known(*place, groupName, true))
      {
         *place = internGroupMarker(groupName, suffix);
      }
   }
}

// ---- Class records ---------------------------------------------------------------------------------

AbstractClassRep::AbstractClassRep(RegistrationName className, U32 classGroupMask, S32 classType,
                                   AbstractClassRep* parent, bool ownRegistration, S32 netEventDirection)
    : mClassGroupMask(classGroupMask), mClassType(classType), mNetEventDirection(netEventDirection),
      mClassName(className.text),
      mClassNameLength(className.length), mClassNameHash(className.hash), mNextClass(nullptr),
      mParentClass(parent), mDepth(parent ? parent->mDepth + 1 : 0), mNamespace(nullptr), mInitializeRun(0),
      mOwnRegistration(ownRegistration), mFieldsBuilt(false), mFieldSlots(nullptr), mFieldSlotMask(0),
      mFieldNameFilter(~U64(0))
{
   for (S32& id : mClassId)
   {
      id = -1;
   }
}

namespace
{
   // Classes found by name, by a hash of the name: objects are made of a few classes, over and
   // over, and the list holds hundreds. Emptied whenever a class is registered.
   AbstractClassRep* gFoundClasses[64];

   // Class names differ in their length or their ends often enough for a cache this small;
   // hashing those costs less than hashing every character.
   U32 classNameSlot(const char* className)
   {
      const U32 length = U32(strLength(className));
      if (length < 2)
      {
         return length;
      }
      const U32 hash = length * 0x9E3779B1u ^ U8(className[0]) * 0x85EBCA6Bu ^
                       U8(className[length - 2]) * 0xC2B2AE35u ^ U8(className[length - 1]) * 0x27D4EB2Fu;
      return hash >> 26;
   }
}

void AbstractClassRep::registerClassRep(AbstractClassRep* rep)
{
   // Registering twice would close the list into a loop. A listed record links to the next one,
   // or is the oldest.
   AssertFatal(rep->mNextClass == nullptr && rep != smClassList && rep != smOldestClass,
               "AbstractClassRep - a class was registered twice.");
   rep->mNextClass = smClassList;
   smClassList = rep;
   memSet(gFoundClasses, 0, sizeof(gFoundClasses));
   if (!smOldestClass)
   {
      smOldestClass = rep;
   }
}

AbstractClassRep* AbstractClassRep::findClassRep(const char* className)
{
   AbstractClassRep*& found = gFoundClasses[classNameSlot(className)];
   if (found && strCompare(found->mClassName, className) == 0)
   {
      return found;
   }
   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
   {
      if (strCompare(walk->mClassName, className) == 0)
      {
         found = walk;
         return walk;
      }
   }
   return nullptr;
}

ConsoleObject* AbstractClassRep::createByName(const char* className)
{
   AbstractClassRep* rep = findClassRep(className);
   return rep ? rep->create() : nullptr;
}

ConsoleObject* AbstractClassRep::createById(U32 group, U32 type, U32 id)
{
   if (!isNetTable(group, type) || id >= gNetClassTable[group][type].size())
   {
      return nullptr;
   }
   return gNetClassTable[group][type][id]->create();
}

U32 AbstractClassRep::getNetClassCount(U32 group, U32 type)
{
   return isNetTable(group, type) ? gNetClassTable[group][type].size() : 0;
}

U32 AbstractClassRep::getNetClassBitSize(U32 group, U32 type)
{
   return isNetTable(group, type) ? gNetClassBitSize[group][type] : 0;
}

U32 AbstractClassRep::getClassCRC(U32 group)
{
   return group < NetClassGroupsCount ? gNetClassCRC[group] : 0;
}

S32 AbstractClassRep::getClassId(U32 group) const
{
   return group < NetClassGroupsCount ? mClassId[group] : -1;
}

namespace
{
   bool sameField(const AbstractClassRep::Field& a, const AbstractClassRep::Field& b)
   {
      return a.pFieldname == b.pFieldname && a.pGroupname == b.pGroupname && a.pFieldDocs == b.pFieldDocs &&
             a.groupExpand == b.groupExpand && a.type == b.type && a.offset == b.offset &&
             a.elementCount == b.elementCount && a.table == b.table && a.setDataFn == b.setDataFn &&
             a.getDataFn == b.getDataFn;
   }
}

const AbstractClassRep::Field& AbstractClassRep::FieldList::operator[](U32 index) const
{
   const FieldList* list = this;
   while (index < list->mInheritedCount)
   {
      list = list->mInherited;
   }
   return list->mOwn[index - list->mInheritedCount];
}

const AbstractClassRep::Field* AbstractClassRep::findFieldSlot(StringTableEntry name, U32 hash) const
{
   buildFieldsOnce();
   if (!name || mFieldSlots == nullptr)
   {
      return nullptr;
   }
   for (U32 i = hash & mFieldSlotMask;; i = (i + 1) & mFieldSlotMask)
   {
      const Field* field = mFieldSlots[i];
      if (field == nullptr || field->pFieldname == name)
      {
         return field;
      }
   }
}

void AbstractClassRep::takeFields(const Vector<Field>& registered)
{
   const FieldList* base = mParentClass ? &mParentClass->mFieldList : nullptr;
   U32 shared = base ? base->size() : 0;
   if (shared > registered.size())
   {
      shared = 0;
   }
   for (U32 i = 0; i < shared; i++)
   {
      if (!sameField((*base)[i], registered[i]))
      {
         shared = 0;
         break;
      }
   }
   mFieldList.mInherited = shared ? base : nullptr;
   mFieldList.mInheritedCount = shared;
   mFieldList.mOwnCount = registered.size() - shared;
   if (mFieldList.mOwnCount == 0)
   {
      mFieldSlots = mParentClass->mFieldSlots;
      mFieldSlotMask = mParentClass->mFieldSlotMask;
      mFieldNameFilter = mParentClass->mFieldNameFilter;
      return;
   }
   mFieldList.mOwn = static_cast<Field*>(memAlloc(mFieldList.mOwnCount * sizeof(Field)));
   memCopy(mFieldList.mOwn, registered.address() + shared, mFieldList.mOwnCount * sizeof(Field));
   hashFieldNames();
}

void AbstractClassRep::hashFieldNames()
{
   U32 size = 1;
   while (size < 2 * mFieldList.size())
   {
      size *= 2;
   }
   mFieldSlots = static_cast<const Field**>(memAllocZeroed(size * sizeof(const Field*)));
   mFieldSlotMask = size - 1;
   for (const Field& field : mFieldList)
   {
      const StringTableEntry name = field.pFieldname;
      if (!name)
      {
         continue;
      }
      const U32 hash = fieldNameHash(name);
      mFieldNameFilter |= fieldNameBit(hash);
      U32 i = hash & mFieldSlotMask;
      while (mFieldSlots[i] != nullptr && mFieldSlots[i]->pFieldname != name)
      {
         i = (i + 1) & mFieldSlotMask;
      }
      // A later field of the same name stays hidden behind the first.
      if (mFieldSlots[i] == nullptr)
      {
         mFieldSlots[i] = &field;
      }
   }
}

// A listed base class starts first: the names a class interns are those of its base's
// registration first either way, since a class registers its base's fields before its own. A
// class that runs its listed base's registration has nothing to intern: the base's start did.
void AbstractClassRep::initializeAfterBase()
{
   if (mInitializeRun == smInitializeRun)
   {
      return;
   }
   mInitializeRun = smInitializeRun;
   const bool baseListed = hasListedBase();
   if (baseListed)
   {
      mParentClass->initializeAfterBase();
   }
   Con::classLinkNamespaces(baseListed ? mParentClass->mNamespace : nullptr, mNamespace);
   if (baseListed && !mOwnRegistration)
   {
      return;
   }
   gRegistration = Registration::InternNames;
   registerFields();
   gRegistration = Registration::Closed;
}

// Registers the fields again, now keeping them; every name is already interned. A listed base
// class builds its records first, so that its list is there to share. A class that never
// started has no fields.
void AbstractClassRep::buildFields()
{
   if (mInitializeRun == 0)
   {
      return;
   }
   mFieldsBuilt = true;
   // Until the fields below are taken, the class has none.
   mFieldNameFilter = 0;
   if (hasListedBase())
   {
      mParentClass->buildFieldsOnce();
   }
   gFieldList.clear();
   gRegistration = Registration::CollectFields;
   registerFields();
   gRegistration = Registration::Closed;
   if (!gFieldList.empty())
   {
      takeFields(gFieldList);
   }
   gFieldList.clear();
}

void AbstractClassRep::initialize()
{
   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
   {
      walk->mNamespace = Namespace::find(
         StringTable::insertHashed(walk->mClassName, walk->mClassNameLength, walk->mClassNameHash));
      walk->mNamespace->setClassRep(walk);
   }

   smInitializeRun++;
   for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
   {
      walk->initializeAfterBase();
   }
   gRegistrationNames.clear();

   // Ids depend only on the set of network classes and their names, so every copy of the
   // program gives a class the same id.
   for (U32 group = 0; group < NetClassGroupsCount; group++)
   {
      U32 crc = CRC32InitialValue;
      for (U32 type = 0; type < NetClassTypesCount; type++)
      {
         Vector<AbstractClassRep*>& table = gNetClassTable[group][type];
         table.clear();
         for (AbstractClassRep* walk = smClassList; walk; walk = walk->mNextClass)
         {
            if (walk->mClassType == S32(type) && (walk->mClassGroupMask & (1u << group)))
            {
               table.push_back(walk);
            }
         }
         sortByTypeAndName(table);
         for (U32 i = 0; i < table.size(); i++)
         {
            table[i]->mClassId[group] = S32(i);
            // With its terminating zero byte.
            crc = computeCRC32(table[i]->mClassName, table[i]->mClassNameLength + 1, crc);
         }
         gNetClassBitSize[group][type] = U32(floorLog2(nextPowerOfTwo(table.size() + 1)));
      }
      gNetClassCRC[group] = ~crc;
   }

   smInitialized = true;
}

// ---- Field registration ----------------------------------------------------------------------------

bool ConsoleObject::defaultProtectedSetter(ConsoleObject*, const char*)
{
   return true;
}

const char* ConsoleObject::defaultProtectedGetter(ConsoleObject*, const char* data)
{
   return data;
}

void ConsoleObject::addField(const char* fieldName, S32 type, U32 offset, U32 elementCount,
                             const EnumTable* table, const char* docs)
{
   appendField(fieldName, nullptr, docs, type, offset, elementCount, table, &defaultProtectedSetter,
               &defaultProtectedGetter);
}

void ConsoleObject::addSingleField(const char* fieldName, S32 type, U32 offset, const char* docs)
{
   addField(fieldName, type, offset, 1, nullptr, docs);
}

void ConsoleObject::addProtectedField(const char* fieldName, S32 type, U32 offset, SetDataNotify setDataFn,
                                      GetDataNotify getDataFn, const EnumTable* table, const char* docs)
{
   appendField(fieldName, nullptr, docs, type, offset, 1, table, setDataFn, getDataFn);
}

void ConsoleObject::addSingleProtectedField(const char* fieldName, S32 type, U32 offset,
                                            SetDataNotify setDataFn, GetDataNotify getDataFn,
                                            const char* docs)
{
   addProtectedField(fieldName, type, offset, setDataFn, getDataFn, nullptr, docs);
}

void ConsoleObject::addDeprecatedField(const char* fieldName)
{
   appendField(fieldName, nullptr, nullptr, AbstractClassRep::DeprecatedFieldType, 0, 0, nullptr,
               &defaultProtectedSetter, &defaultProtectedGetter);
}

void ConsoleObject::addGroup(const char* groupName)
{
   appendGroupMarker(groupName, "_begingroup", RegistrationNames::BeginGroup,
                     AbstractClassRep::StartGroupFieldType);
}

void ConsoleObject::endGroup(const char* groupName)
{
   appendGroupMarker(groupName, "_endgroup", RegistrationNames::EndGroup,
                     AbstractClassRep::EndGroupFieldType);
}

// ---- Script functions ------------------------------------------------------------------------------

ConsoleFunction(enumerateConsoleClasses, const char*, 1, 2, "enumerateConsoleClasses(<\"base class\">);")
{
   const AbstractClassRep* base = nullptr;
   if (argc > 1)
   {
      base = AbstractClassRep::findClassRep(argv[1]);
      if (!base)
      {
         return "";
      }
   }

   Vector<AbstractClassRep*> classes;
   U32 size = 0;
   for (AbstractClassRep* walk = AbstractClassRep::getClassList(); walk; walk = walk->getNextClass())
   {
      if (!base || walk->isDerivedFrom(base))
      {
         classes.push_back(walk);
         size += U32(strLength(walk->getClassName())) + 1;
      }
   }
   if (classes.empty())
   {
      return "";
   }
   sortByTypeAndName(classes);

   char* result = Con::allocReturnBuffer(size);
   char* at = result;
   for (const AbstractClassRep* rep : classes)
   {
      const dsize_t length = strLength(rep->getClassName());
      memCopy(at, rep->getClassName(), length);
      at += length;
      *at++ = '\t';
   }
   at[-1] = '\0';
   return result;
}

void registerClassFunctions()
{
   ConsoleDeclare(enumerateConsoleClasses);
}
