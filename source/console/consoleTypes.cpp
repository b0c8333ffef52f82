#include "console/consoleTypes.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"

ConsoleBaseType* ConsoleBaseType::smListHead = nullptr;
S32 ConsoleBaseType::smTypeCount = 0;

ConsoleBaseType::ConsoleBaseType(S32 size, const char* typeName, S32* idOut)
    : mListNext(smListHead), mTypeID(smTypeCount++), mTypeSize(size), mTypeName(typeName)
{
   smListHead = this;
   *idOut = mTypeID;
}

ConsoleBaseType* ConsoleBaseType::getType(S32 typeId)
{
   for (ConsoleBaseType* type = smListHead; type; type = type->mListNext)
   {
      if (type->mTypeID == typeId)
      {
         return type;
      }
   }
   AssertFatal(false, "ConsoleBaseType::getType - unknown type id");
   return nullptr;
}

S32 TypeString;
S32 TypeS32;
S32 TypeF32;
S32 TypeBool;

namespace
{
   constexpr dsize_t NumberTextSize = 32;

   class ConsoleTypeTypeString : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeString() : ConsoleBaseType(sizeof(StringTableEntry), "TypeString", &TypeString) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<StringTableEntry*>(dataPtr) = StringTable::insert(argv[0]);
         }
         else
         {
            Con::print("(TypeString) Cannot set multiple args to a single string.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         // A native string that was never set reads as the empty text.
         StringTableEntry value = *static_cast<StringTableEntry*>(dataPtr);
         return value ? value : "";
      }

      const char* typeDisplayName() const override { return "string"; }
   };

   class ConsoleTypeTypeS32 : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeS32() : ConsoleBaseType(sizeof(S32), "TypeS32", &TypeS32) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<S32*>(dataPtr) = strToInt(argv[0]);
         }
         else
         {
            Con::print("(TypeS32) Cannot set multiple args to a single S32.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         char* text = Con::allocReturnBuffer(NumberTextSize);
         strFormat(text, NumberTextSize, "%d", *static_cast<S32*>(dataPtr));
         return text;
      }

      const char* typeDisplayName() const override { return "int"; }
   };

   class ConsoleTypeTypeF32 : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeF32() : ConsoleBaseType(sizeof(F32), "TypeF32", &TypeF32) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<F32*>(dataPtr) = strToFloat(argv[0]);
         }
         else
         {
            Con::print("(TypeF32) Cannot set multiple args to a single F32.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         char* text = Con::allocReturnBuffer(NumberTextSize);
         strFormat(text, NumberTextSize, "%g", static_cast<F64>(*static_cast<F32*>(dataPtr)));
         return text;
      }

      const char* typeDisplayName() const override { return "float"; }
   };

   class ConsoleTypeTypeBool : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeBool() : ConsoleBaseType(sizeof(bool), "TypeBool", &TypeBool) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<bool*>(dataPtr) = strToBool(argv[0]);
         }
         else
         {
            Con::print("(TypeBool) Cannot set multiple args to a single bool.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         return *static_cast<const U8*>(dataPtr) ? "1" : "0";
      }

      const char* typeDisplayName() const override { return "bool"; }
   };

   // Constructed in this order, which gives the ids.
   ConsoleTypeTypeString gTypeString;
   ConsoleTypeTypeS32 gTypeS32;
   ConsoleTypeTypeF32 gTypeF32;
   ConsoleTypeTypeBool gTypeBool;
}

void Con::setData(S32 type, void* dataPtr, S32 index, S32 argc, const char** argv, const EnumTable* enumTable,
                  U32 flag)
{
   ConsoleBaseType* consoleType = ConsoleBaseType::getType(type);
   consoleType->setData(static_cast<U8*>(dataPtr) + index * consoleType->getTypeSize(), argc, argv, enumTable,
                        flag);
}

const char* Con::getData(S32 type, void* dataPtr, S32 index, const EnumTable* enumTable, U32 flag)
{
   ConsoleBaseType* consoleType = ConsoleBaseType::getType(type);
   return consoleType->getData(static_cast<U8*>(dataPtr) + index * consoleType->getTypeSize(), enumTable,
                               flag);
}
