/*
 * Checks the conversion between script text and native values that the registered console types
 * perform, along with their ids, names and sizes. Most tests write texts into raw storage with
 * Con::setData, read the value back with Con::getData and compare the text, the printed messages
 * or the native value itself. Scalar and list conversions are driven by two tables of cases, so a
 * new rule for them is usually a new row. The type of the storage passed in has to match the type
 * id, because it travels as a void pointer.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/tVector.h"
#include "math/color.h"

#include <string>
#include <vector>

namespace
{
   // What a bad argument count prints, one line or none.
   typedef std::vector<std::string> Lines;

   // The value 2 has two names, so both "Square" and "Box" store 2, but reading 2 back can give
   // just one of them. No entry has the value 0.
   const EnumTable::Entry gShapeEntries[] = {{1, "Circle"}, {2, "Square"}, {2, "Box"}};
   const EnumTable gShapes = {3, gShapeEntries};

   // Has no entry for 0, so a stored 0 must read as empty text and must not fall back to the first
   // name.
   const EnumTable::Entry gNoZeroEntries[] = {{5, "five"}};
   const EnumTable gNoZero = {1, gNoZeroEntries};

   class ConsoleTypeTest : public ConsoleStateTest
   {
   protected:
      // Reads element 0 of the storage. Returning std::string makes EXPECT_EQ compare the
      // characters; with two char pointers it would compare addresses.
      static std::string get(S32 type, void* storage, const EnumTable* table = nullptr, U32 flag = 0)
      {
         return Con::getData(type, storage, 0, table, flag);
      }

      // The size of the vector becomes the argument count, so an empty vector sets with no texts
      // at all, which differs from one empty text.
      static void set(S32 type, void* storage, const std::vector<const char*>& argv,
                      const EnumTable* table = nullptr, U32 flag = 0)
      {
         Con::setData(type, storage, 0, S32(argv.size()), const_cast<const char**>(argv.data()), table, flag);
      }
   };

   struct ScalarCase
   {
      // Holds the address of the id variable and not its value, so the id is read when the test
      // runs and not while this table is being initialised.
      const S32* type;
      // Set first with this one text, when there is one, so that a refused value shows.
      const char* initial;
      std::vector<const char*> argv;
      const char* expected;
      Lines printed;
   };

   // TypeS8 keeps the low byte and reads it unsigned: 300 - 256 gives 44 and -1 gives 255. The
   // parts of TypeColorI wrap the same way, while TypeS32 stops at 2147483647. In a colour given
   // as one text, missing parts become 0 and a missing alpha becomes full, 1 or 255, so "1 0.5"
   // reads "1 0.5 0 1". Given as separate texts, a colour needs three or four; two or five are
   // refused, the old value stays and a message is printed.
   const std::vector<ScalarCase> gScalarCases = {
      {&TypeString, nullptr, {"hello world"}, "hello world", {}},
      {&TypeString,
       "kept as it was",
       {"a", "b"},
       "kept as it was",
       {"(TypeString) Cannot set multiple args to a single string."}},
      {&TypeCaseString,
       "kept as it was",
       {},
       "kept as it was",
       {"(TypeCaseString) Cannot set multiple args to a single string."}},
      {&TypeFilename, nullptr, {"game/main.cs"}, "game/main.cs", {}},
      {&TypeFilename,
       "kept as it was",
       {"a", "b"},
       "kept as it was",
       {"(TypeFilename) Cannot set multiple args to a single filename."}},
      {&TypeS8, nullptr, {"300"}, "44", {}},
      {&TypeS8, nullptr, {"-1"}, "255", {}},
      {&TypeS8, nullptr, {"7 dwarves"}, "7", {}},
      {&TypeS8, "9", {"1", "2"}, "9", {"(TypeU8) Cannot set multiple args to a single S32."}},
      {&TypeS32, nullptr, {"17 apples"}, "17", {}},
      {&TypeS32, nullptr, {"apples"}, "0", {}},
      {&TypeS32, nullptr, {"-42"}, "-42", {}},
      {&TypeS32, nullptr, {"99999999999"}, "2147483647", {}},
      {&TypeS32, "3", {}, "3", {"(TypeS32) Cannot set multiple args to a single S32."}},
      {&TypeF32, nullptr, {"0.5"}, "0.5", {}},
      {&TypeF32, nullptr, {"1e3"}, "1000", {}},
      {&TypeF32, nullptr, {"1e40"}, "inf", {}},
      {&TypeF32, nullptr, {"half"}, "0", {}},
      {&TypeF32, "2", {"1", "2"}, "2", {"(TypeF32) Cannot set multiple args to a single F32."}},
      {&TypeBool, nullptr, {"true"}, "1", {}},
      {&TypeBool, nullptr, {"TRUE"}, "1", {}},
      {&TypeBool, nullptr, {"2.5"}, "1", {}},
      {&TypeBool, nullptr, {"yes"}, "0", {}},
      {&TypeBool, nullptr, {"0"}, "0", {}},
      {&TypeBool, "1", {"0", "0"}, "1", {"(TypeBool) Cannot set multiple args to a single bool."}},
      {&TypeColorF, nullptr, {"1 0.5"}, "1 0.5 0 1", {}},
      {&TypeColorF, nullptr, {"0.1 0.2 0.3 0.4"}, "0.1 0.2 0.3 0.4", {}},
      {&TypeColorF, "0.1 0.2 0.3 0.4", {"0.5 0.6 0.7"}, "0.5 0.6 0.7 1", {}},
      {&TypeColorF, "0.1 0.2 0.3 0.4", {""}, "0 0 0 1", {}},
      {&TypeColorF, nullptr, {"1", "2", "3"}, "1 2 3 1", {}},
      {&TypeColorF, nullptr, {"1", "2", "3", "0.5"}, "1 2 3 0.5", {}},
      {&TypeColorF,
       "0.1 0.2 0.3 0.4",
       {"1", "2"},
       "0.1 0.2 0.3 0.4",
       {"Color must be set as { r, g, b [,a] }"}},
      {&TypeColorI, nullptr, {"1 2 3"}, "1 2 3 255", {}},
      {&TypeColorI, nullptr, {"256 -1 3 4"}, "0 255 3 4", {}},
      {&TypeColorI, nullptr, {"1", "2", "3"}, "1 2 3 255", {}},
      {&TypeColorI, nullptr, {"1", "2", "300", "4"}, "1 2 44 4", {}},
      {&TypeColorI,
       "5 6 7 8",
       {"1", "2", "3", "4", "5"},
       "5 6 7 8",
       {"Color must be set as { r, g, b [,a] }"}},
      {&TypeSimObjectPtr, nullptr, {"noSuchObject"}, "", {}},
      {&TypeSimObjectPtr,
       nullptr,
       {"a", "b"},
       "",
       {"(TypeSimObjectPtr) Cannot set multiple args to a single S32."}},
      {&TypeSimObjectName, nullptr, {"noSuchObject"}, "", {}},
      {&TypeSimObjectName,
       nullptr,
       {},
       "",
       {"(TypeSimObjectName) Cannot set multiple args to a single S32."}},
   };

   // Picks the vector that fits the type; an id that is neither of the first two gets the bool
   // vector. The casts give the branches the common type void*, as the three pointers are
   // unrelated.
   void* listStorage(S32 type, Vector<S32>& ints, Vector<F32>& floats, Vector<bool>& bools)
   {
      return type == TypeS32Vector   ? static_cast<void*>(&ints)
             : type == TypeF32Vector ? static_cast<void*>(&floats)
                                     : &bools;
   }

   struct ListCase
   {
      const S32* type;
      std::vector<const char*> argv;
      const char* expected;
      Lines printed;
   };

   const char* const S32ListUsage = "Vector<S32> must be set as { a, b, c, ... } or \"a b c ...\"";
   const char* const F32ListUsage = "Vector<F32> must be set as { a, b, c, ... } or \"a b c ...\"";
   const char* const BoolListUsage = "Vector<bool> must be set as { a, b, c, ... } or \"a b c ...\"";

   // One text is split at blanks, while several texts give one value each, and the two differ on
   // bad input. In "7 x 8" the x ends the list, leaving "7", but as a text of its own x converts
   // to 0, giving "7 0 8". Likewise "true" counts as 1 on its own and ends a list inside one text.
   // With "1\t2 3" the first piece is "1\t2", which reads as 1, so the result is "1 3". No texts
   // at all print the usage, whereas one empty text is a valid empty list.
   const std::vector<ListCase> gListCases = {
      {&TypeS32Vector, {"1 2 3"}, "1 2 3", {}},
      {&TypeS32Vector, {"1", "2", "3"}, "1 2 3", {}},
      {&TypeS32Vector, {}, "", {S32ListUsage}},
      {&TypeS32Vector, {""}, "", {}},
      {&TypeS32Vector, {"-5 +6 2147483648"}, "-5 6 2147483647", {}},
      // A tab alone separates nothing; a run of blanks is one separator.
      {&TypeS32Vector, {"1\t2 3"}, "1 3", {}},
      {&TypeS32Vector, {"  4   5  "}, "4 5", {}},
      // Text that is not a number ends the list.
      {&TypeS32Vector, {"7 x 8"}, "7", {}},
      {&TypeS32Vector, {"7", "x", "8"}, "7 0 8", {}},
      {&TypeF32Vector, {"0.5 1e3 -2"}, "0.5 1000 -2", {}},
      {&TypeF32Vector, {"0.25", "4"}, "0.25 4", {}},
      {&TypeF32Vector, {}, "", {F32ListUsage}},
      {&TypeBoolVector, {"1 0 5"}, "1 0 1", {}},
      {&TypeBoolVector, {"true", "0", "2"}, "1 0 1", {}},
      {&TypeBoolVector, {"true 1"}, "", {}},
      {&TypeBoolVector, {}, "", {BoolListUsage}},
   };
}

TEST_F(ConsoleTypeTest, TheConsoleTypesHaveConsecutiveIdsInDeclarationOrder)
{
   const std::vector<const S32*> order = {
      &TypeString, &TypeCaseString, &TypeFilename,     &TypeS8,
      &TypeS32,    &TypeS32Vector,  &TypeF32,          &TypeF32Vector,
      &TypeBool,   &TypeBoolVector, &TypeEnum,         &TypeFlag,
      &TypeColorF, &TypeColorI,     &TypeSimObjectPtr, &TypeSimObjectName,
   };
   for (size_t i = 1; i < order.size(); i++)
   {
      // For example, TypeS32 stands at position 4, so its id must be that of TypeString plus 4.
      // Moving a declaration shifts the ids after it.
      EXPECT_EQ(*order[i], *order[0] + S32(i)) << i;
   }

   // The list runs newest first and the table finds every type at its id.
   S32 previousId = S32_MAX;
   S32 listed = 0;
   for (ConsoleBaseType* type = ConsoleBaseType::getList(); type; type = type->getListNext())
   {
      // Starting from S32_MAX, the first comparison holds for any ordinary id. After that the ids
      // must fall strictly, which also rules out two types sharing one.
      EXPECT_LT(type->getTypeID(), previousId);
      EXPECT_EQ(ConsoleBaseType::getType(type->getTypeID()), type);
      previousId = type->getTypeID();
      listed++;
   }
   // The oldest type ends the list and must have id 0.
   EXPECT_EQ(previousId, 0);
   // At least, not exactly, so that further registered types do not break the test.
   EXPECT_GE(listed, S32(order.size()));
}

TEST_F(ConsoleTypeTest, LookupsByIdOutsideTheTableFindNothing)
{
   EXPECT_EQ(ConsoleBaseType::getType(-1), nullptr);
   EXPECT_EQ(ConsoleBaseType::getType(-3), nullptr);
   // Far past the last of the types named here, to test the upper end of the table as the negative
   // ids test the lower.
   EXPECT_EQ(ConsoleBaseType::getType(TypeSimObjectName + 1000), nullptr);
   EXPECT_NE(ConsoleBaseType::getType(TypeString), nullptr);
}

TEST_F(ConsoleTypeTest, EachTypeHasItsNameDisplayNameAndRealSize)
{
   struct Expected
   {
      const S32* type;
      const char* name;
      const char* displayName;
      U32 size;
   };
   // The sizes are those of the native values, since they set the distance between array elements:
   // ColorF is four floats of 4 bytes, ColorI four single bytes. The two object types share a
   // display name, so that name does not identify a type.
   const std::vector<Expected> table = {
      {&TypeString, "TypeString", "string", sizeof(StringTableEntry)},
      {&TypeCaseString, "TypeCaseString", "caseString", sizeof(StringTableEntry)},
      {&TypeFilename, "TypeFilename", "filename", sizeof(StringTableEntry)},
      {&TypeS8, "TypeS8", "char", 1},
      {&TypeS32, "TypeS32", "int", 4},
      {&TypeS32Vector, "TypeS32Vector", "intList", sizeof(Vector<S32>)},
      {&TypeF32, "TypeF32", "float", 4},
      {&TypeF32Vector, "TypeF32Vector", "floatList", sizeof(Vector<F32>)},
      {&TypeBool, "TypeBool", "bool", 1},
      {&TypeBoolVector, "TypeBoolVector", "boolList", sizeof(Vector<bool>)},
      {&TypeEnum, "TypeEnum", "enumval", 4},
      {&TypeFlag, "TypeFlag", "flag", 4},
      {&TypeColorF, "TypeColorF", "ColorF", 16},
      {&TypeColorI, "TypeColorI", "ColorI", 4},
      {&TypeSimObjectPtr, "TypeSimObjectPtr", "SimObjectPtr", sizeof(void*)},
      {&TypeSimObjectName, "TypeSimObjectName", "SimObjectPtr", sizeof(void*)},
   };
   for (const Expected& expected : table)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(*expected.type);
      ASSERT_NE(type, nullptr) << expected.name;
      EXPECT_STREQ(type->getTypeName(), expected.name);
      EXPECT_STREQ(type->typeDisplayName(), expected.displayName) << expected.name;
      EXPECT_EQ(type->getTypeSize(), expected.size) << expected.name;
      EXPECT_FALSE(type->refersToDatablock()) << expected.name;
      EXPECT_EQ(type->getInspectorFieldType(), nullptr) << expected.name;
   }
}

TEST_F(ConsoleTypeTest, ScalarTypesConvertBetweenTextAndValue)
{
   for (const ScalarCase& test : gScalarCases)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(*test.type);
      // Big enough for the largest scalar, the 16 bytes of ColorF, and aligned for the pointer
      // types. It is zeroed for each case, so a case without an initial text starts from a null
      // pointer or 0.
      alignas(8) U8 storage[32] = {};
      if (test.initial)
      {
         set(*test.type, storage, {test.initial});
      }
      // Created after the initial text is set, so that the printed lines compared below come from
      // the tested set alone.
      ConsoleCapture capture;
      set(*test.type, storage, test.argv);
      EXPECT_EQ(get(*test.type, storage), test.expected)
         << type->getTypeName() << " set with " << test.argv.size() << " texts";
      EXPECT_EQ(capture.texts(), test.printed) << type->getTypeName();
   }
}

TEST_F(ConsoleTypeTest, ListTypesParseOneTextOrOneTextPerValueAndEmptyFirst)
{
   // The three lists are shared by all cases and carry values from one to the next, as the set at
   // the start of each pass requires no empty list.
   Vector<S32> ints;
   Vector<F32> floats;
   Vector<bool> bools;
   for (const ListCase& test : gListCases)
   {
      void* storage = listStorage(*test.type, ints, floats, bools);
      // A list that was set before shows that every set starts from an empty list.
      set(*test.type, storage, {"9 9"});
      // Begins after the "9 9" is stored. For a case with no texts, the empty result then shows
      // that the list is cleared even though the usage message is printed.
      ConsoleCapture capture;
      set(*test.type, storage, test.argv);
      EXPECT_EQ(get(*test.type, storage), test.expected)
         << ConsoleBaseType::getType(*test.type)->getTypeName() << " "
         << (test.argv.empty() ? "(none)" : test.argv[0]);
      EXPECT_EQ(capture.texts(), test.printed);
   }
   set(TypeS32Vector, &ints, {"1 2 3"});
   EXPECT_EQ(ints.size(), 3u);
}

TEST_F(ConsoleTypeTest, ALongBoolListReadsBackWhole)
{
   Vector<bool> bools;
   // 600 digits with 599 blanks between them make the 1199 characters expected below. The last
   // value differs from the rest, so a text cut short or a lost tail shows up.
   std::vector<const char*> argv(600, "1");
   argv[599] = "0";
   set(TypeBoolVector, &bools, argv);
   const std::string text = get(TypeBoolVector, &bools);
   EXPECT_EQ(text.size(), 1199u);
   EXPECT_EQ(text.substr(text.size() - 3), "1 0");
}

TEST_F(ConsoleTypeTest, StringTypesInternWithOrWithoutCase)
{
   // Interned first, so that the lower-case text set through TypeString finds this entry and
   // stores its pointer, with the capitals of the first insertion. TypeCaseString below gets an
   // entry spelled exactly as given.
   StringTableEntry first = StringTable::insert("MixedCaseText");
   StringTableEntry stored = nullptr;
   set(TypeString, &stored, {"mixedcasetext"});
   EXPECT_EQ(stored, first);
   EXPECT_STREQ(stored, "MixedCaseText");

   set(TypeCaseString, &stored, {"mixedcasetext"});
   EXPECT_STREQ(stored, "mixedcasetext");
   EXPECT_EQ(get(TypeCaseString, &stored), "mixedcasetext");

   // A string field that has not been set holds null and must read as empty text.
   StringTableEntry never = nullptr;
   EXPECT_EQ(get(TypeString, &never), "");
}

TEST_F(ConsoleTypeTest, FilenamesAreExpandedWhenSetAndWhenPrepared)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(TypeFilename);
   char buffer[64];
   // Compares addresses on purpose: a name that was expanded comes back in the caller's buffer,
   // even when its text did not change. On failure the original pointer is returned, as checked
   // further down.
   EXPECT_EQ(type->prepareValue("art/tile.png", buffer, sizeof(buffer)), buffer);
   EXPECT_STREQ(buffer, "art/tile.png");

   // A name that cannot be expanded leaves the field as it was and is prepared unchanged.
   StringTableEntry stored = StringTable::insert("kept.cs");
   const std::string tooLong(1500, 'a');
   ConsoleCapture capture;
   set(TypeFilename, &stored, {tooLong.c_str()});
   EXPECT_STREQ(stored, "kept.cs");
   EXPECT_EQ(type->prepareValue(tooLong.c_str(), buffer, sizeof(buffer)), tooLong.c_str());
   const std::string warning = "(TypeFilename) illegal filename detected: " + tooLong;
   // Counts matching lines instead of comparing the whole capture, so other output does not
   // matter. One warning comes from the set and one from prepareValue, which makes 2.
   size_t warnings = 0;
   for (const CapturedLine& line : capture.lines())
   {
      if (line.text == warning)
      {
         EXPECT_EQ(line.level, ConsoleLogEntry::Warning);
         warnings++;
      }
   }
   EXPECT_EQ(warnings, 2u);

   // Other types store the value as it is.
   const char* value = "as it is";
   // The same pointer comes back, so the buffer is not used for the result.
   EXPECT_EQ(ConsoleBaseType::getType(TypeS32)->prepareValue(value, buffer, sizeof(buffer)), value);
}

TEST_F(ConsoleTypeTest, EnumerationsMapNamesAndValues)
{
   S32 shape = 0;
   set(TypeEnum, &shape, {"square"}, &gShapes);
   // The table spells it "Square", so the lookup ignores case.
   EXPECT_EQ(shape, 2);
   // The first pair with the value gives the name.
   EXPECT_EQ(get(TypeEnum, &shape, &gShapes), "Square");
   set(TypeEnum, &shape, {"BOX"}, &gShapes);
   // The value was 2 already, yet this still proves that "BOX" was found, because an unknown name
   // would have stored 0.
   EXPECT_EQ(shape, 2);

   // An unknown name stores 0, which reads as the name paired with 0 or as the empty text.
   set(TypeEnum, &shape, {"triangle"}, &gShapes);
   EXPECT_EQ(shape, 0);
   EXPECT_EQ(get(TypeEnum, &shape, &gShapes), "");
   const EnumTable::Entry withZero[] = {{0, "None"}, {1, "One"}};
   const EnumTable zeroTable = {2, withZero};
   // The same stored 0 read through a table that does name it: the text depends on the table
   // passed with the read.
   EXPECT_EQ(get(TypeEnum, &shape, &zeroTable), "None");
   EXPECT_EQ(get(TypeEnum, &shape, &gNoZero), "");

   // Other argument counts are ignored without a message.
   shape = 1;
   ConsoleCapture capture;
   set(TypeEnum, &shape, {"Square", "Box"}, &gShapes);
   // Both refused names stand for 2, so a 1 here shows that neither was stored.
   EXPECT_EQ(shape, 1);
   EXPECT_TRUE(capture.texts().empty());
}

TEST_F(ConsoleTypeTest, FlagsSetAndClearOnlyTheirMask)
{
   U32 bits = 0x11;
   set(TypeFlag, &bits, {"true"}, nullptr, 4);
   // 0x11 with the mask 4 added gives 0x15; the bits 0x10 and 1 outside the mask stay.
   EXPECT_EQ(bits, 0x15u);
   EXPECT_EQ(get(TypeFlag, &bits, nullptr, 4), "true");
   EXPECT_EQ(get(TypeFlag, &bits, nullptr, 2), "false");

   set(TypeFlag, &bits, {"0"}, nullptr, 4 | 1);
   // The mask 4 | 1 covers two bits, and both are cleared at once: 0x15 without 5 leaves 0x10.
   EXPECT_EQ(bits, 0x10u);
   EXPECT_EQ(get(TypeFlag, &bits, nullptr, 4), "false");

   ConsoleCapture capture;
   set(TypeFlag, &bits, {"true", "true"}, nullptr, 4);
   // Both texts say "true", so applying either would have given 0x14. The value must be unchanged.
   EXPECT_EQ(bits, 0x10u);
   EXPECT_EQ(capture.texts(), Lines{"flag must be true or false"});
}

TEST_F(ConsoleTypeTest, ColoursFillTheirNativeValues)
{
   // Starts at 0.5 throughout, so the blue of 0 and the alpha of 1 can only come from the set. The
   // fractions used are exact in binary, which lets the colours be compared for equality.
   ColorF colorF(0.5f, 0.5f, 0.5f, 0.5f);
   set(TypeColorF, &colorF, {"0.25 0.75"});
   EXPECT_EQ(colorF, ColorF(0.25f, 0.75f, 0.0f, 1.0f));

   ColorI colorI(9, 9, 9, 9);
   set(TypeColorI, &colorI, {"10", "20", "30"});
   EXPECT_EQ(colorI, ColorI(10, 20, 30, 255));
}

TEST_F(ConsoleTypeTest, ElementsOfArraysLieOneRealTypeSizeApart)
{
   S32 numbers[3] = {1, 2, 3};
   const char* seven = "7";
   // The 2 is the element index and the 1 the number of texts. Element 2 lies 2 * 4 = 8 bytes in,
   // and the untouched neighbour shows that the step was right.
   Con::setData(TypeS32, numbers, 2, 1, &seven);
   EXPECT_EQ(numbers[2], 7);
   EXPECT_EQ(numbers[1], 2);
   EXPECT_STREQ(Con::getData(TypeS32, numbers, 1), "2");

   StringTableEntry names[3] = {nullptr, nullptr, nullptr};
   const char* name = "third";
   Con::setData(TypeString, names, 2, 1, &name);
   // A step smaller than a pointer would have written into these two entries, so they must still
   // be null.
   EXPECT_EQ(names[0], nullptr);
   EXPECT_EQ(names[1], nullptr);
   EXPECT_STREQ(names[2], "third");
   EXPECT_STREQ(Con::getData(TypeString, names, 2), "third");

   U8 bytes[4] = {0, 0, 0, 0};
   const char* big = "513";
   Con::setData(TypeS8, bytes, 3, 1, &big);
   // 513 is 2 * 256 + 1, so the low byte is 1. Index 3 is the last byte of the array, and the 0
   // before it shows that the step is a single byte.
   EXPECT_EQ(bytes[3], 1);
   EXPECT_EQ(bytes[2], 0);
}
