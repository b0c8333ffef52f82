#pragma once
// Script-creatable classes. Each has one class record (an AbstractClassRep) that creates
// instances by name, links the class's namespace under its base class's, and holds the class's
// persistent fields: named, typed slots of the object that scripts read and write with the dot
// syntax, that the object writer saves and the inspector shows.
//
// A class names its base as Parent and carries the record's declaration in its body; its source
// file defines the record:
//
//    class ConsoleLogger : public SimObject
//    {
//       typedef SimObject Parent;
//    public:
//       ConsoleClass(ConsoleLogger);
//       static void initPersistFields();   // Parent::initPersistFields(), then addField(...)
//    };
//
//    ImplementConsoleClass(ConsoleLogger)
//
// Classes that travel over the network use ImplementNetConsoleClass with their class-group mask
// and network class type. The record is listed with ConsoleDeclareClass(ConsoleLogger) in the
// subsystem's registration function (console/consoleRegistration.h), so the class list follows
// the engine's start-up list; AbstractClassRep::initialize, run by Con::init, then gives every
// listed class its namespace and its network class ids, and interns the names its fields
// register. A class's field records are built when something first asks for them: a short
// program touches a few of the classes.

#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "platform/types.h"

#include <cstddef>
#include <type_traits>

class ConsoleObject;
class Namespace;

// Called before a script value is stored in a field; false keeps it from being stored.
typedef bool (*SetDataNotify)(ConsoleObject* object, const char* data);
// Called with the field's text when the field is read; returns the text the script gets.
typedef const char* (*GetDataNotify)(ConsoleObject* object, const char* data);

class AbstractClassRep
{
public:
   enum NetClassType
   {
      NetClassTypeNone = -1,
      NetClassTypeObject = 0,
      NetClassTypeDataBlock,
      NetClassTypeEvent,
      NetClassTypesCount,
   };

   enum
   {
      NetClassGroupsCount = 4,
   };

   // Which way an event class may travel; a connection refuses one coming the other way.
   enum NetEventDirection
   {
      NetEventDirAny = 0,
      NetEventDirServerToClient = 1,
      NetEventDirClientToServer = 2,
   };

   // Field types below 0; every other field type is a console type id.
   enum FieldMarkerType
   {
      DeprecatedFieldType = -1,
      EndGroupFieldType = -2,
      StartGroupFieldType = -3,
   };

   struct Field
   {
      // A group marker's name is the group name with its blanks turned into underscores,
      // followed by "_begingroup" or "_endgroup".
      StringTableEntry pFieldname;
      // The group's name as given, for group markers only.
      StringTableEntry pGroupname;
      StringTableEntry pFieldDocs;
      bool groupExpand;
      S32 type;
      U32 offset;
      // 0 for group markers and deprecated fields.
      U32 elementCount;
      const EnumTable* table;
      SetDataNotify setDataFn;
      GetDataNotify getDataFn;
   };

   // A class's fields in registration order. A class whose registration begins with its base
   // class's whole list (its initPersistFields calls the parent's first) shares the base's
   // fields and stores only those it adds, so the many classes under a large base do not each
   // hold a copy. Fields never move once a class has its list.
   class FieldList
   {
   public:
      class Iterator
      {
      public:
         Iterator(const FieldList* list, U32 index) : mList(list), mIndex(index) {}
         const Field& operator*() const { return (*mList)[mIndex]; }
         Iterator& operator++()
         {
            mIndex++;
            return *this;
         }
         bool operator!=(const Iterator& other) const { return mIndex != other.mIndex; }

      private:
         const FieldList* mList;
         U32 mIndex;
      };

      U32 size() const { return mInheritedCount + mOwnCount; }
      bool empty() const { return size() == 0; }
      const Field& operator[](U32 index) const;
      Iterator begin() const { return Iterator(this, 0); }
      Iterator end() const { return Iterator(this, size()); }

   private:
      friend class AbstractClassRep;
      // The base class's list, whose whole length this list begins with; null when it shares
      // nothing.
      const FieldList* mInherited = nullptr;
      U32 mInheritedCount = 0;
      // Allocated to the exact count, for the life of the process.
      Field* mOwn = nullptr;
      U32 mOwnCount = 0;
   };

   // ownRegistration is false for a class that declares no initPersistFields of its own and so
   // runs its base class's.
   AbstractClassRep(RegistrationName className, U32 classGroupMask, S32 classType, AbstractClassRep* parent,
                    bool ownRegistration, S32 netEventDirection = NetEventDirAny);
   AbstractClassRep(const AbstractClassRep&) = delete;
   AbstractClassRep& operator=(const AbstractClassRep&) = delete;

   // A new instance, not yet registered with the object model.
   virtual ConsoleObject* create() const = 0;

   // Puts the record at the head of the class list; a record is registered once.
   static void registerClassRep(AbstractClassRep* rep);
   // Exact byte comparison of the name; null when no class has it.
   static AbstractClassRep* findClassRep(const char* className);
   static ConsoleObject* createByName(const char* className);
   // Null for a group, type or id outside the network class tables.
   static ConsoleObject* createById(U32 group, U32 type, U32 id);
   // Class start-up: namespaces, the names of the fields in registration order (the string
   // table keeps the first spelling it is given, whoever asks for a name later) and network
   // class ids. May run again: a class keeps its first field list.
   static void initialize();
   static bool isInitialized() { return smInitialized; }
   // The newest class first.
   static AbstractClassRep* getClassList() { return smClassList; }
   // 0 for a group or type outside the tables.
   static U32 getNetClassCount(U32 group, U32 type);
   static U32 getNetClassBitSize(U32 group, U32 type);
   // The CRC-32 of the group's network class names, by type and then class id, each followed by
   // a zero byte; both ends of a connection must agree on it. 0 for a group outside the tables.
   static U32 getClassCRC(U32 group);

   const char* getClassName() const { return mClassName; }
   Namespace* getNameSpace() const { return mNamespace; }
   AbstractClassRep* getParentClass() const { return mParentClass; }
   // Whether this is base's record or the record of a class derived from it: only base's depth
   // up from here can be base, and a class no deeper than base is no class below it.
   bool isDerivedFrom(const AbstractClassRep* base) const
   {
      if (!base || base->mDepth > mDepth)
      {
         return false;
      }
      const AbstractClassRep* walk = this;
      for (U32 steps = mDepth - base->mDepth; steps; steps--)
      {
         walk = walk->mParentClass;
      }
      return walk == base;
   }
   AbstractClassRep* getNextClass() const { return mNextClass; }
   U32 getClassGroupMask() const { return mClassGroupMask; }
   S32 getClassType() const { return mClassType; }
   S32 getNetEventDirection() const { return mNetEventDirection; }
   // -1 for a group the class does not belong to, or one outside the tables.
   S32 getClassId(U32 group) const;
   // Both build the class's field records at the first call after start-up.
   const FieldList& getFieldList() const
   {
      buildFieldsOnce();
      return mFieldList;
   }
   // Compares the interned name by pointer. Objects ask for every dynamic field they read and
   // write, which nearly always is no field of their class: the name filter answers those.
   const Field* findField(StringTableEntry name) const
   {
      const U32 hash = fieldNameHash(name);
      if (!(mFieldNameFilter & fieldNameBit(hash)))
      {
         return nullptr;
      }
      return findFieldSlot(name, hash);
   }

protected:
   // A class record is a function's static and lives as long as the process, its field records
   // with it: the process's exit releases them, with no exit handler registered per class.
   ~AbstractClassRep() = default;
   // Runs the class's field registration (initPersistFields).
   virtual void registerFields() const = 0;

private:
   static AbstractClassRep* smClassList;
   // The first class registered: the end of the list.
   static AbstractClassRep* smOldestClass;
   static bool smInitialized;
   // Counts the runs of initialize; a class started in the current run holds its number.
   static U32 smInitializeRun;

   U32 mClassGroupMask;
   S32 mClassType;
   S32 mNetEventDirection;
   S32 mClassId[NetClassGroupsCount];
   const char* mClassName;
   // The class name's length and string table hash, worked out while compiling.
   U32 mClassNameLength;
   U32 mClassNameHash;
   AbstractClassRep* mNextClass;
   AbstractClassRep* mParentClass;
   // How many parent links lead up from here.
   U32 mDepth;
   Namespace* mNamespace;
   U32 mInitializeRun;
   bool mOwnRegistration;
   // Set once the field records below are built, which happens once per class.
   bool mFieldsBuilt;
   FieldList mFieldList;

   // The field list's names hashed by their interned pointers: each slot holds the first field
   // of its name, null in a free slot. Objects look their fields up at every script read and
   // write. A power of two at least twice the number of names, allocated to the exact size; a
   // class that adds no fields to its base's uses its base's slots.
   const Field** mFieldSlots;
   U32 mFieldSlotMask;
   // One bit for each name the slots hold (fieldNameBit), every bit until the fields are built:
   // a name whose bit is clear is no field of the class.
   U64 mFieldNameFilter;

   static U32 fieldNameHash(StringTableEntry name)
   {
      return U32((U64(uintptr_t(name)) * 0x9E3779B97F4A7C15ull) >> 32);
   }
   // The slots are picked by the hash's low bits, the filter's bit by its high ones.
   static U64 fieldNameBit(U32 hash) { return U64(1) << (hash >> 26); }
   const Field* findFieldSlot(StringTableEntry name, U32 hash) const;

   // Only listed classes have a namespace.
   bool hasListedBase() const { return mParentClass && mParentClass->mNamespace; }
   void initializeAfterBase();
   void buildFieldsOnce() const
   {
      if (!mFieldsBuilt)
      {
         // The records are a cache of the registration the class ran at start-up.
         const_cast<AbstractClassRep*>(this)->buildFields();
      }
   }
   void buildFields();
   void takeFields(const Vector<Field>& registered);
   void hashFieldNames();
};

template<class T>
class ConcreteClassRep : public AbstractClassRep
{
public:
   ConcreteClassRep(RegistrationName className, U32 classGroupMask, S32 classType, AbstractClassRep* parent,
                    bool ownRegistration, S32 netEventDirection = NetEventDirAny)
       : AbstractClassRep(className, classGroupMask, classType, parent, ownRegistration, netEventDirection)
   {
   }

   ConsoleObject* create() const override { return new T; }

protected:
   void registerFields() const override { T::initPersistFields(); }
};

class ConsoleObject
{
public:
   virtual ~ConsoleObject() = default;

   virtual AbstractClassRep* getClassRep() const { return nullptr; }
   // The root of every class chain has no record.
   static AbstractClassRep* getStaticClassRep() { return nullptr; }
   static void initPersistFields() {}

   // The functions of fields that declare none: every value is stored, and read as it is.
   static bool defaultProtectedSetter(ConsoleObject* object, const char* data);
   static const char* defaultProtectedGetter(ConsoleObject* object, const char* data);

   // Field registration, valid only inside a class's initPersistFields. Names and documentation
   // are interned.
   static void addField(const char* fieldName, S32 type, U32 offset, U32 elementCount = 1,
                        const EnumTable* table = nullptr, const char* docs = nullptr);
   static void addSingleField(const char* fieldName, S32 type, U32 offset, const char* docs);
   static void addProtectedField(const char* fieldName, S32 type, U32 offset, SetDataNotify setDataFn,
                                 GetDataNotify getDataFn = &defaultProtectedGetter,
                                 const EnumTable* table = nullptr, const char* docs = nullptr);
   static void addSingleProtectedField(const char* fieldName, S32 type, U32 offset, SetDataNotify setDataFn,
                                       GetDataNotify getDataFn, const char* docs);
   // A field that no longer exists: reads, writes and persistence skip it.
   static void addDeprecatedField(const char* fieldName);
   static void addGroup(const char* groupName);
   static void endGroup(const char* groupName);
};

// dynamic_cast for script classes, asked through the class records: a walk of a few parent links
// where the compiler's cast compares type names. T declares its own record (ConsoleClass); a class
// without one has its nearest base's record, which answers the same for every such T. A cast to a
// base of From (a method wrapper of SimObject's) needs no record.
template<class T, class From>
T* classCast(From* object)
{
   if constexpr (std::is_base_of_v<T, From>)
   {
      return object;
   }
   if (!object)
   {
      return nullptr;
   }
   const AbstractClassRep* rep = object->getClassRep();
   return rep && rep->isDerivedFrom(T::getStaticClassRep()) ? static_cast<T*>(object) : nullptr;
}

// The byte position of a member inside its class, for field registration. Script classes are
// polymorphic but have no virtual bases, for which g++ gives the real offset.
// clang-format off
#define Offset(member, className)                                                                            \
   ([]()                                                                                                     \
   {                                                                                                         \
      _Pragma("GCC diagnostic push")                                                                         \
      _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                                               \
      constexpr U32 offset = U32(offsetof(className, member));                                               \
      _Pragma("GCC diagnostic pop")                                                                          \
      return offset;                                                                                         \
   }())
// clang-format on

// getClassRep is defined by the Implement macros, beside getStaticClassRep, so that it reads the
// record without a call.
#define ConsoleClass(className)                                                                              \
   static AbstractClassRep* getStaticClassRep();                                                             \
   AbstractClassRep* getClassRep() const override;

// Bit g of classGroupMask puts the class into network class group g; classType is one of
// AbstractClassRep::NetClassType.
#define ImplementNetConsoleClass(className, classGroupMask, classType)                                       \
   AbstractClassRep* className::getStaticClassRep()                                                          \
   {                                                                                                         \
      static_assert(std::is_base_of_v<className::Parent, className>, "Parent names a base class");          \
      static ConcreteClassRep<className> rep(                                                                \
         #className, classGroupMask, classType, className::Parent::getStaticClassRep(),                      \
         &className::initPersistFields != &className::Parent::initPersistFields);                            \
      return &rep;                                                                                           \
   }                                                                                                         \
   AbstractClassRep* className::getClassRep() const                                                          \
   {                                                                                                         \
      return getStaticClassRep();                                                                            \
   }

// An event class of the class groups in classGroupMask that may travel only in the given
// AbstractClassRep::NetEventDirection.
#define ImplementNetEventClass(className, classGroupMask, direction)                                        \
   AbstractClassRep* className::getStaticClassRep()                                                          \
   {                                                                                                         \
      static_assert(std::is_base_of_v<className::Parent, className>, "Parent names a base class");          \
      static ConcreteClassRep<className> rep(                                                                \
         #className, classGroupMask, AbstractClassRep::NetClassTypeEvent,                                    \
         className::Parent::getStaticClassRep(),                                                             \
         &className::initPersistFields != &className::Parent::initPersistFields, direction);                 \
      return &rep;                                                                                           \
   }                                                                                                         \
   AbstractClassRep* className::getClassRep() const                                                          \
   {                                                                                                         \
      return getStaticClassRep();                                                                            \
   }

#define ImplementConsoleClass(className)                                                                     \
   ImplementNetConsoleClass(className, 0, AbstractClassRep::NetClassTypeNone)

#define ConsoleDeclareClass(className) AbstractClassRep::registerClassRep(className::getStaticClassRep())
