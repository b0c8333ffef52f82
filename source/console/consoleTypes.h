#pragma once
// Console types: named conversions between script text and native values of a fixed size. Bound
// script variables and object fields name their type by id.
//
// A type is a subclass of ConsoleBaseType named ConsoleType followed by the type's name
// (ConsoleTypeTypeString for TypeString). Its object is made by ConsoleDeclareType in its
// subsystem's registration function, which gets one line in ConsoleBaseType::declareAll
// (console/consoleRegistrationOrder.cpp); construction gives the type the next id and writes it
// into the type-id variable, so ids follow that list. Nothing may use a type id before the list
// has run.

#include "platform/types.h"

// The (value, name) pairs of an enumeration field.
struct EnumTable
{
   struct Entry
   {
      S32 value;
      const char* name;
   };

   S32 size;
   const Entry* table;
};

class ConsoleBaseType
{
public:
   ConsoleBaseType(U32 size, const char* typeName, S32* idOut);
   ConsoleBaseType(const ConsoleBaseType&) = delete;
   ConsoleBaseType& operator=(const ConsoleBaseType&) = delete;

   // Runs the engine's start-up list of console types; later calls do nothing.
   static void declareAll();
   // Builds the lookup table by id from the types declared so far.
   static void initialize();
   // Null for an id that no type has.
   static ConsoleBaseType* getType(S32 typeId);
   // The newest type first.
   static ConsoleBaseType* getList() { return smListHead; }

   S32 getTypeID() const { return mTypeID; }
   U32 getTypeSize() const { return mTypeSize; }
   const char* getTypeName() const { return mTypeName; }
   ConsoleBaseType* getListNext() const { return mListNext; }
   // The name of the inspector's field class that edits values of this type, or null.
   const char* getInspectorFieldType() const { return mInspectorFieldType; }
   void setInspectorFieldType(const char* fieldType) { mInspectorFieldType = fieldType; }

   // enumTable is the field's enumeration; flag is the field's bit mask for TypeFlag.
   virtual void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable* enumTable, U32 flag) = 0;
   // The text lives in a return buffer (or is the stored text itself).
   virtual const char* getData(void* dataPtr, const EnumTable* enumTable, U32 flag) = 0;
   virtual const char* typeDisplayName() const = 0;
   virtual bool refersToDatablock() const { return false; }
   // The text to store for value: value itself, or a rewritten form in buffer.
   virtual const char* prepareValue(const char* value, char* buffer, U32 bufferSize);

protected:
   // A type is a function's static and lives as long as the process: no exit handler is
   // registered for each.
   ~ConsoleBaseType() = default;

private:
   static ConsoleBaseType* smListHead;
   static S32 smTypeCount;

   ConsoleBaseType* mListNext;
   S32 mTypeID;
   U32 mTypeSize;
   const char* mTypeName;
   const char* mInspectorFieldType;
};

#define ConsoleDeclareType(typeClass)                                                                        \
   do                                                                                                        \
   {                                                                                                         \
      static typeClass consoleType;                                                                          \
   } while (0)

// The console's own types: texts, numbers, lists, enumerations, flags, colours and object
// references.
extern S32 TypeString;
extern S32 TypeCaseString;
extern S32 TypeFilename;
extern S32 TypeS8;
extern S32 TypeS32;
extern S32 TypeS32Vector;
extern S32 TypeF32;
extern S32 TypeF32Vector;
extern S32 TypeBool;
extern S32 TypeBoolVector;
extern S32 TypeEnum;
extern S32 TypeFlag;
extern S32 TypeColorF;
extern S32 TypeColorI;
extern S32 TypeSimObjectPtr;
extern S32 TypeSimObjectName;
