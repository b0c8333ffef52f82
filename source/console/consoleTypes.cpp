/*
 * Converts between script text and native memory, with one class for each kind of value.
 * Constructing a type object links it into a list and takes the next id;
 * ConsoleBaseType::initialize then turns that list into a table indexed by id. Con::setData and
 * Con::getData look a type up in the table, step to the wanted array element and hand over to the
 * type's own setData or getData. So the types have to be registered first, the table built second
 * and values converted last. Texts handed back are literals, stored strings or console return
 * buffers, so the caller does not own them.
 */
#include "console/consoleTypes.h"

#include "console/console.h"
#include "console/consoleStandIns.h"
#include "console/pathExpansion.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "math/color.h"
#include "platform/platformAssert.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ConsoleBaseType* ConsoleBaseType::smListHead = nullptr;
// Both the number of types made so far and the id that the next one gets, so ids run from 0
// without gaps.
S32 ConsoleBaseType::smTypeCount = 0;

namespace
{
   // Indexed by type id. It has no slots until initialize runs, so getType answers null for every
   // id before that.
   Vector<ConsoleBaseType*> gTypeTable;
}

// mListNext takes the old head before the body puts this object in its place, and the id is the
// count before it is raised. The first type made gets id 0, the second id 1, and the list runs
// from the newest type to the oldest.
ConsoleBaseType::ConsoleBaseType(U32 size, const char* typeName, S32* idOut)
    : mListNext(smListHead), mTypeID(smTypeCount++), mTypeSize(size), mTypeName(typeName),
      mInspectorFieldType(nullptr)
{
   smListHead = this;
   *idOut = mTypeID;
}

// Rebuilds the whole table from the list, so it can run again. A type made after the last run
// cannot be found by id until the next one.
void ConsoleBaseType::initialize()
{
   gTypeTable.setSize(U32(smTypeCount));
   for (U32 i = 0; i < gTypeTable.size(); i++)
   {
      gTypeTable[i] = nullptr;
   }
   // Each type goes to the slot of its own id, so the newest-first order of the list does not
   // matter. Ids are below smTypeCount, which is the table's size, so every index fits.
   for (ConsoleBaseType* type = smListHead; type; type = type->mListNext)
   {
      gTypeTable[U32(type->mTypeID)] = type;
   }
}

// Type variables hold -1 until their type is declared, and the first test turns that into null.
// The second test catches ids at or past the end, including every id while the table is still
// empty.
ConsoleBaseType* ConsoleBaseType::getType(S32 typeId)
{
   if (typeId < 0 || U32(typeId) >= gTypeTable.size())
   {
      return nullptr;
   }
   return gTypeTable[U32(typeId)];
}

// By default the value passes through as the same pointer and the buffer is not written. Callers
// must therefore use the returned pointer and not read the buffer.
const char* ConsoleBaseType::prepareValue(const char* value, char*, U32)
{
   return value;
}

// Until the start-up list declares the types, no id is valid.
S32 TypeString = -1;
S32 TypeCaseString = -1;
S32 TypeFilename = -1;
S32 TypeS8 = -1;
S32 TypeS32 = -1;
S32 TypeS32Vector = -1;
S32 TypeF32 = -1;
S32 TypeF32Vector = -1;
S32 TypeBool = -1;
S32 TypeBoolVector = -1;
S32 TypeEnum = -1;
S32 TypeFlag = -1;
S32 TypeColorF = -1;
S32 TypeColorI = -1;
S32 TypeSimObjectPtr = -1;
S32 TypeSimObjectName = -1;

namespace
{
   // Holds the longest texts of one number: -2147483648 has 11 characters and a "%g" text such as
   // -1.17549e-38 has 12, each followed by a terminator.
   constexpr U32 NumberTextSize = 32;
   // Four "%g" texts of at most 12 characters, three blanks and the terminator need 4 * 12 + 3 + 1
   // = 52 bytes.
   constexpr U32 ColorTextSize = 64;
   constexpr U32 FilenameBufferSize = 1024;
   // The longest "%d " and "%g " texts of one list element, blank included.
   constexpr U32 IntElementSize = 12;
   // A text such as -1.17549e-38 with its blank takes 13 bytes, so three stay spare.
   constexpr U32 FloatElementSize = 16;
   // One digit, 0 or 1, and its blank.
   constexpr U32 BoolElementSize = 2;

   // The text goes into a return buffer because it has to outlive this call; a local array would
   // be gone when the caller reads it.
   char* formatInt(S32 value)
   {
      char* text = Con::allocReturnBuffer(NumberTextSize);
      strFormat(text, NumberTextSize, "%d", value);
      return text;
   }

   // Keeps the low eight bits and does not clamp: 300 becomes 44 and -1 becomes 255. The cast to
   // unsigned comes first, so that a negative value has a defined bit pattern to mask.
   U8 lowByte(S32 value)
   {
      return U8(U32(value) & 0xFF);
   }

   // ---- Texts ---------------------------------------------------------------------------------

   const char* storedText(void* dataPtr)
   {
      // A native text that was never set reads as the empty text.
      StringTableEntry value = *static_cast<StringTableEntry*>(dataPtr);
      return value ? value : "";
   }

   // The field holds a string table pointer and not a text of its own, so setting it swaps the
   // pointer and frees nothing. With any argument count but one, the field keeps its value and a
   // line is printed.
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

      const char* getData(void* dataPtr, const EnumTable*, U32) override { return storedText(dataPtr); }
      const char* typeDisplayName() const override { return "string"; }
   };

   // Works as TypeString does, except that it passes true as the second argument of
   // StringTable::insert.
   class ConsoleTypeTypeCaseString : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeCaseString()
          : ConsoleBaseType(sizeof(StringTableEntry), "TypeCaseString", &TypeCaseString)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<StringTableEntry*>(dataPtr) = StringTable::insert(argv[0], true);
         }
         else
         {
            Con::print("(TypeCaseString) Cannot set multiple args to a single string.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override { return storedText(dataPtr); }
      const char* typeDisplayName() const override { return "caseString"; }
   };

   // The path is expanded before it is stored, so reading the field gives the expanded form and
   // not the text that was set. A path that cannot be expanded leaves the field as it was.
   class ConsoleTypeTypeFilename : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeFilename() : ConsoleBaseType(sizeof(StringTableEntry), "TypeFilename", &TypeFilename) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc != 1)
         {
            Con::print("(TypeFilename) Cannot set multiple args to a single filename.");
            return;
         }
         char expanded[FilenameBufferSize];
         if (!Con::expandFilename(sizeof(expanded), expanded, argv[0]))
         {
            Con::warn("(TypeFilename) illegal filename detected: %s", argv[0]);
            return;
         }
         *static_cast<StringTableEntry*>(dataPtr) = StringTable::insert(expanded);
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override { return storedText(dataPtr); }
      const char* typeDisplayName() const override { return "filename"; }

      // Where setData refuses a path that cannot be expanded, this warns and falls back to the
      // value as given. On success the text lives in the caller's buffer, so that buffer has to
      // last as long as the result is used.
      const char* prepareValue(const char* value, char* buffer, U32 bufferSize) override
      {
         if (!Con::expandFilename(bufferSize, buffer, value))
         {
            Con::warn("(TypeFilename) illegal filename detected: %s", value);
            return value;
         }
         return buffer;
      }
   };

   // ---- Numbers and booleans ------------------------------------------------------------------

   class ConsoleTypeTypeS8 : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeS8() : ConsoleBaseType(sizeof(U8), "TypeS8", &TypeS8) {}

      // The byte is written and read as unsigned and wraps through lowByte: "-1" is stored as 255
      // and reads back as "255", while "256" is stored as 0.
      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<U8*>(dataPtr) = lowByte(strToInt(argv[0]));
         }
         else
         {
            Con::print("(TypeU8) Cannot set multiple args to a single S32.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         return formatInt(*static_cast<const U8*>(dataPtr));
      }

      const char* typeDisplayName() const override { return "char"; }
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
         return formatInt(*static_cast<const S32*>(dataPtr));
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
         // "%g" keeps six significant digits, so 0.1234567 reads as 0.123457, and setting a field
         // from its own text can change it slightly.
         strFormat(text, NumberTextSize, "%g", F64(*static_cast<const F32*>(dataPtr)));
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
         // Read as a byte: native code may have stored any value there.
         return *static_cast<const U8*>(dataPtr) ? "1" : "0";
      }

      const char* typeDisplayName() const override { return "bool"; }
   };

   // ---- Lists ---------------------------------------------------------------------------------

   // Reads one value at text as "%d" would; false when text does not start with one. Values
   // outside the 32-bit range saturate as every other text-to-integer conversion does.
   bool scanS32(const char* text, S32& value)
   {
      S32 scanned;
      // The scan only decides whether a number is present. Its result is dropped and the text is
      // converted again by strToInt, which supplies the saturated value.
      if (strScan(text, "%d", &scanned) != 1)
      {
         return false;
      }
      value = strToInt(text);
      return true;
   }

   // The scan writes straight into value, so callers may use value only after a true result.
   bool scanF32(const char* text, F32& value)
   {
      return strScan(text, "%g", &value) == 1;
   }

   // Goes through the integer scan, so "5" counts as true and "0" as false, while a word such as
   // "true" is not a number and ends the list. Separate arguments take another path in setList and
   // are converted by strToBool.
   bool scanBool(const char* text, bool& value)
   {
      S32 number;
      if (!scanS32(text, number))
      {
         return false;
      }
      value = number != 0;
      return true;
   }

   // Values separated by blanks, up to the first text that is not a value. A run of blanks is
   // one separator; a tab alone separates nothing.
   template<class T>
   void parseList(Vector<T>& list, const char* text, bool (*scan)(const char*, T&))
   {
      // For integers, "1  2 x 3" gives 1 and 2: after each value the position moves to the next
      // blank, the loop skips the whole run of blanks, and the failed scan of "x" ends the parse.
      // Values read before that point stay in the list.
      const char* position = text;
      while (true)
      {
         while (charIsSpace(*position))
         {
            position++;
         }
         T value;
         // The end of the text is tested first, so scan is not called on an empty rest. value has
         // no defined content until scan has returned true, which is why it is added only after
         // this test.
         if (*position == '\0' || !scan(position, value))
         {
            return;
         }
         list.push_back(value);
         // The search starts at the value itself and not where its number ended, so what follows
         // the number up to the next blank is passed over: "1,2 3" gives 1 and 3.
         position = strFindChar(position, ' ');
         // No further blank means that the value just added was the last one.
         if (!position)
         {
            return;
         }
      }
   }

   // The elements' texts joined by single blanks, in a return buffer sized for the whole list.
   template<class T, class Format>
   const char* joinList(const Vector<T>& list, U32 elementSize, Format format)
   {
      // With no element, length would stay 0 and the closing write at length - 1 would wrap round
      // to an index far outside the buffer.
      if (list.empty())
      {
         return "";
      }
      // Each share already counts the blank after the element, and one byte is added to the sum:
      // three integers get 3 * 12 + 1 = 37 bytes. An elementSize below the longest possible text
      // would break the assertion in the loop.
      const U32 size = list.size() * elementSize + 1;
      char* text = Con::allocReturnBuffer(size);
      U32 length = 0;
      for (const T& value : list)
      {
         // format must return the number of characters it wrote, without the terminator, because
         // length decides where the next element starts. The blank stored below then replaces that
         // terminator.
         length += U32(format(text + length, size - length, value));
         AssertFatal(length < size, "joinList - an element is longer than its share of the buffer");
         text[length++] = ' ';
      }
      // Turns the blank after the last element into the terminator: the values 1 and 2 have built
      // "1 2 " and leave as "1 2".
      text[length - 1] = '\0';
      return text;
   }

   // Sets a list from one text of values or from one text per value; with no text at all it
   // prints how to set it. The list is emptied first in every case.
   template<class T>
   void setList(void* dataPtr, S32 argc, const char** argv, bool (*scan)(const char*, T&),
                T (*convert)(const char*), const char* typeText)
   {
      // dataPtr must point to a constructed Vector<T> of exactly this element type, because the
      // list is cleared and refilled in place.
      Vector<T>& list = *static_cast<Vector<T>*>(dataPtr);
      list.clear();
      if (argc == 1)
      {
         parseList(list, argv[0], scan);
      }
      else if (argc > 1)
      {
         // Every argument adds one element, whatever its text. The three arguments "1", "x" and
         // "3" make three elements, while the single text "1 x 3" stops at "x" and makes one.
         for (S32 i = 0; i < argc; i++)
         {
            list.push_back(convert(argv[i]));
         }
      }
      else
      {
         Con::print("%s must be set as { a, b, c, ... } or \"a b c ...\"", typeText);
      }
   }

   // The scan and convert functions handed to setList must agree on the element type: scanS32
   // serves a single text, strToInt separate arguments.
   class ConsoleTypeTypeS32Vector : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeS32Vector() : ConsoleBaseType(sizeof(Vector<S32>), "TypeS32Vector", &TypeS32Vector) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         setList<S32>(dataPtr, argc, argv, scanS32, strToInt, "Vector<S32>");
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         return joinList(*static_cast<const Vector<S32>*>(dataPtr), IntElementSize,
                         [](char* at, U32 room, S32 value) { return strFormat(at, room, "%d", value); });
      }

      const char* typeDisplayName() const override { return "intList"; }
   };

   class ConsoleTypeTypeF32Vector : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeF32Vector() : ConsoleBaseType(sizeof(Vector<F32>), "TypeF32Vector", &TypeF32Vector) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         setList<F32>(dataPtr, argc, argv, scanF32, strToFloat, "Vector<F32>");
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         // Elements are printed with six significant digits, as TypeF32 prints a single value.
         return joinList(*static_cast<const Vector<F32>*>(dataPtr), FloatElementSize,
                         [](char* at, U32 room, F32 value) { return strFormat(at, room, "%g", F64(value)); });
      }

      const char* typeDisplayName() const override { return "floatList"; }
   };

   class ConsoleTypeTypeBoolVector : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeBoolVector() : ConsoleBaseType(sizeof(Vector<bool>), "TypeBoolVector", &TypeBoolVector)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         setList<bool>(dataPtr, argc, argv, scanBool, strToBool, "Vector<bool>");
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         // Only a stored byte of exactly 1 prints as 1 and any other byte as 0, so an element is
         // one digit and fits its share. The formatter takes the element by reference so that it
         // looks at the stored byte itself.
         return joinList(*static_cast<const Vector<bool>*>(dataPtr), BoolElementSize,
                         [](char* at, U32 room, const bool& value)
                         { return strFormat(at, room, "%d", *reinterpret_cast<const U8*>(&value) == 1); });
      }

      const char* typeDisplayName() const override { return "boolList"; }
   };

   // ---- Enumerations and flags ----------------------------------------------------------------

   class ConsoleTypeTypeEnum : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeEnum() : ConsoleBaseType(sizeof(S32), "TypeEnum", &TypeEnum) {}

      // Names are compared without regard to case. With the entries (1, "Low") and (2, "High"),
      // "high" stores 2. A name that is not listed, or a missing table, stores 0 without a
      // message. Any argument count but one leaves the field alone, also without a message.
      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable* enumTable, U32) override
      {
         if (argc != 1)
         {
            return;
         }
         S32 value = 0;
         const S32 count = enumTable ? enumTable->size : 0;
         // The first match wins, so of two entries with the same name the earlier one decides.
         // getData searches in the same order, so of two names for one value it gives the earlier.
         for (S32 i = 0; i < count; i++)
         {
            if (strCompareNoCase(enumTable->table[i].name, argv[0]) == 0)
            {
               value = enumTable->table[i].value;
               break;
            }
         }
         *static_cast<S32*>(dataPtr) = value;
      }

      // The text returned is the table's own name, not a copy, so the table must outlive its use.
      // A value that no entry has, or a missing table, reads as the empty text.
      const char* getData(void* dataPtr, const EnumTable* enumTable, U32) override
      {
         const S32 value = *static_cast<const S32*>(dataPtr);
         const S32 count = enumTable ? enumTable->size : 0;
         for (S32 i = 0; i < count; i++)
         {
            if (enumTable->table[i].value == value)
            {
               return enumTable->table[i].name;
            }
         }
         return "";
      }

      const char* typeDisplayName() const override { return "enumval"; }
   };

   // flag is a bit mask within the U32 at dataPtr, so several fields can share one word, each with
   // its own mask.
   class ConsoleTypeTypeFlag : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeFlag() : ConsoleBaseType(sizeof(U32), "TypeFlag", &TypeFlag) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32 flag) override
      {
         if (argc != 1)
         {
            Con::print("flag must be true or false");
            return;
         }
         U32& bits = *static_cast<U32*>(dataPtr);
         // Only the bits of the mask change. With bits at 5 and flag 2, true gives 5 | 2 = 7, and
         // false then gives 7 & ~2 = 5 again.
         bits = strToBool(argv[0]) ? bits | flag : bits & ~flag;
      }

      const char* getData(void* dataPtr, const EnumTable*, U32 flag) override
      {
         // One set bit of the mask is enough to read as true, while setting true sets them all;
         // for a mask of a single bit the two mean the same.
         return (*static_cast<const U32*>(dataPtr) & flag) ? "true" : "false";
      }

      const char* typeDisplayName() const override { return "flag"; }
   };

   // ---- Colours -------------------------------------------------------------------------------

   constexpr const char* ColorUsage = "Color must be set as { r, g, b [,a] }";

   class ConsoleTypeTypeColorF : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeColorF() : ConsoleBaseType(sizeof(ColorF), "TypeColorF", &TypeColorF) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         ColorF& color = *static_cast<ColorF*>(dataPtr);
         if (argc == 1)
         {
            F32 channels[4];
            // scanned counts the channels read from the left, and the array entries after them
            // hold no defined value, so each is used only when the count covers it. "0.5 0.2"
            // gives red 0.5, green 0.2, blue 0 and alpha 1.
            const S32 scanned =
               strScan(argv[0], "%g %g %g %g", &channels[0], &channels[1], &channels[2], &channels[3]);
            color = ColorF(scanned >= 1 ? channels[0] : 0.0f, scanned >= 2 ? channels[1] : 0.0f,
                           scanned >= 3 ? channels[2] : 0.0f, scanned == 4 ? channels[3] : 1.0f);
         }
         else if (argc == 3 || argc == 4)
         {
            // As separate arguments red, green and blue are all required and only alpha may be
            // left out. A single text, in contrast, may stop after any channel.
            color = ColorF(strToFloat(argv[0]), strToFloat(argv[1]), strToFloat(argv[2]),
                           argc == 4 ? strToFloat(argv[3]) : 1.0f);
         }
         else
         {
            // With no argument, two, or more than four, the colour stays as it was.
            Con::print("%s", ColorUsage);
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const ColorF& color = *static_cast<const ColorF*>(dataPtr);
         char* text = Con::allocReturnBuffer(ColorTextSize);
         strFormat(text, ColorTextSize, "%g %g %g %g", F64(color.red), F64(color.green), F64(color.blue),
                   F64(color.alpha));
         return text;
      }

      const char* typeDisplayName() const override { return "ColorF"; }
   };

   // Follows the same argument rules as TypeColorF, but on byte channels, with 255 as the alpha of
   // a colour that gives none.
   class ConsoleTypeTypeColorI : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeColorI() : ConsoleBaseType(sizeof(ColorI), "TypeColorI", &TypeColorI) {}

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         ColorI& color = *static_cast<ColorI*>(dataPtr);
         if (argc == 1)
         {
            S32 channels[4];
            const S32 scanned =
               strScan(argv[0], "%d %d %d %d", &channels[0], &channels[1], &channels[2], &channels[3]);
            // Channels outside 0 to 255 wrap and are not clamped: "300 -1 0" gives red 44, green
            // 255, blue 0 and alpha 255.
            color =
               ColorI(scanned >= 1 ? lowByte(channels[0]) : 0, scanned >= 2 ? lowByte(channels[1]) : 0,
                      scanned >= 3 ? lowByte(channels[2]) : 0, scanned == 4 ? lowByte(channels[3]) : 255);
         }
         else if (argc == 3 || argc == 4)
         {
            color = ColorI(lowByte(strToInt(argv[0])), lowByte(strToInt(argv[1])), lowByte(strToInt(argv[2])),
                           argc == 4 ? lowByte(strToInt(argv[3])) : 255);
         }
         else
         {
            Con::print("%s", ColorUsage);
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         const ColorI& color = *static_cast<const ColorI*>(dataPtr);
         char* text = Con::allocReturnBuffer(ColorTextSize);
         strFormat(text, ColorTextSize, "%d %d %d %d", color.red, color.green, color.blue, color.alpha);
         return text;
      }

      const char* typeDisplayName() const override { return "ColorI"; }
   };

   // ---- Object references ---------------------------------------------------------------------

   class ConsoleTypeTypeSimObjectPtr : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeSimObjectPtr()
          : ConsoleBaseType(sizeof(SimObject*), "TypeSimObjectPtr", &TypeSimObjectPtr)
      {
      }

      // Whatever the lookup answers is stored, null included, so a text that names no object
      // clears the former reference.
      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<SimObject**>(dataPtr) = Sim::findObject(argv[0]);
         }
         else
         {
            Con::print("(TypeSimObjectPtr) Cannot set multiple args to a single S32.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         SimObject* object = *static_cast<SimObject**>(dataPtr);
         if (!object)
         {
            return "";
         }
         const char* name = object->getName();
         // A named object reads as its name and an unnamed one as its id in decimal. The name is
         // handed on without a copy, while the id text lives in a return buffer.
         return name ? name : formatInt(S32(object->getId()));
      }

      const char* typeDisplayName() const override { return "SimObjectPtr"; }
   };

   // Stores the same pointer by the same lookup as TypeSimObjectPtr and differs in reading: an
   // unnamed object gives the empty text instead of its id, and a name is copied into a return
   // buffer.
   class ConsoleTypeTypeSimObjectName : public ConsoleBaseType
   {
   public:
      ConsoleTypeTypeSimObjectName()
          : ConsoleBaseType(sizeof(SimObject*), "TypeSimObjectName", &TypeSimObjectName)
      {
      }

      void setData(void* dataPtr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc == 1)
         {
            *static_cast<SimObject**>(dataPtr) = Sim::findObject(argv[0]);
         }
         else
         {
            Con::print("(TypeSimObjectName) Cannot set multiple args to a single S32.");
         }
      }

      const char* getData(void* dataPtr, const EnumTable*, U32) override
      {
         SimObject* object = *static_cast<SimObject**>(dataPtr);
         const char* name = object ? object->getName() : nullptr;
         return name ? Con::copyToReturnBuffer(name) : "";
      }

      const char* typeDisplayName() const override { return "SimObjectPtr"; }
   };
}

// The order of these lines sets the ids: if TypeString gets id n, TypeCaseString gets n + 1. A
// line put in between moves the ids of all that follow. Each type object is a static of this
// function, so a second call makes no new types and uses up no ids.
void registerConsoleTypes()
{
   ConsoleDeclareType(ConsoleTypeTypeString);
   ConsoleDeclareType(ConsoleTypeTypeCaseString);
   ConsoleDeclareType(ConsoleTypeTypeFilename);
   ConsoleDeclareType(ConsoleTypeTypeS8);
   ConsoleDeclareType(ConsoleTypeTypeS32);
   ConsoleDeclareType(ConsoleTypeTypeS32Vector);
   ConsoleDeclareType(ConsoleTypeTypeF32);
   ConsoleDeclareType(ConsoleTypeTypeF32Vector);
   ConsoleDeclareType(ConsoleTypeTypeBool);
   ConsoleDeclareType(ConsoleTypeTypeBoolVector);
   ConsoleDeclareType(ConsoleTypeTypeEnum);
   ConsoleDeclareType(ConsoleTypeTypeFlag);
   ConsoleDeclareType(ConsoleTypeTypeColorF);
   ConsoleDeclareType(ConsoleTypeTypeColorI);
   ConsoleDeclareType(ConsoleTypeTypeSimObjectPtr);
   ConsoleDeclareType(ConsoleTypeTypeSimObjectName);
}

// index selects an element of a native array that starts at dataPtr, and 0 serves a single value.
// The caller has to keep it inside the array, whose length is not known here.
void Con::setData(S32 type, void* dataPtr, S32 index, S32 argc, const char** argv, const EnumTable* enumTable,
                  U32 flag)
{
   ConsoleBaseType* consoleType = ConsoleBaseType::getType(type);
   if (!consoleType)
   {
      // Where the assertion does not stop the program, an unknown id leaves the native memory
      // untouched.
      AssertFatal(false, "Con::setData - no console type has that id");
      return;
   }
   // The step is the type's own size in bytes: for TypeS32, index 3 lies 3 * 4 = 12 bytes past
   // dataPtr. A type registered with a size other than that of its native value would reach the
   // wrong element.
   consoleType->setData(static_cast<U8*>(dataPtr) + dsize_t(index) * consoleType->getTypeSize(), argc, argv,
                        enumTable, flag);
}

// Finds the element as setData does. The result may live in a return buffer or be the stored text
// itself, so a caller that wants to keep it has to copy it. An unknown id reads as the empty text.
const char* Con::getData(S32 type, void* dataPtr, S32 index, const EnumTable* enumTable, U32 flag)
{
   ConsoleBaseType* consoleType = ConsoleBaseType::getType(type);
   if (!consoleType)
   {
      AssertFatal(false, "Con::getData - no console type has that id");
      return "";
   }
   return consoleType->getData(static_cast<U8*>(dataPtr) + dsize_t(index) * consoleType->getTypeSize(),
                               enumTable, flag);
}
