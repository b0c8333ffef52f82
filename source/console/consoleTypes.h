#pragma once
// Console types: named conversions between script text and native values of a fixed size. Bound
// script variables and object fields name their type by id.

#include "platform/types.h"

struct EnumTable;

class ConsoleBaseType
{
public:
   ConsoleBaseType(S32 size, const char* typeName, S32* idOut);
   virtual ~ConsoleBaseType() = default;
   ConsoleBaseType(const ConsoleBaseType&) = delete;
   ConsoleBaseType& operator=(const ConsoleBaseType&) = delete;

   static ConsoleBaseType* getType(S32 typeId);
   static ConsoleBaseType* getList() { return smListHead; }

   S32 getTypeID() const { return mTypeID; }
   S32 getTypeSize() const { return mTypeSize; }
   const char* getTypeName() const { return mTypeName; }
   ConsoleBaseType* getListNext() const { return mListNext; }

   virtual void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable* enumTable, U32 flag) = 0;
   // The text lives in a return buffer (or is the stored text itself).
   virtual const char* getData(void* dataPtr, const EnumTable* enumTable, U32 flag) = 0;
   virtual const char* typeDisplayName() const = 0;

private:
   static ConsoleBaseType* smListHead;
   static S32 smTypeCount;

   ConsoleBaseType* mListNext;
   S32 mTypeID;
   S32 mTypeSize;
   const char* mTypeName;
};

extern S32 TypeString;
extern S32 TypeS32;
extern S32 TypeF32;
extern S32 TypeBool;
