/*
 * Pins down the contracts of the string and memory functions: return values, buffer limits, and
 * behaviour on empty, null or out-of-range input. The tests need no fixture and mostly run tables
 * of cases. Two functions keep state between calls, strFormatTemp its buffer and strTokenize its
 * place in the text, so their calls depend on order.
 */
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringFunctions, JoinCopiesTextsInOrderAndCutsAtTheBufferSize)
{
   struct Case
   {
      dsize_t size;
      const char* expected;
   };
   // The size includes the terminator: the 8 letters need 9 bytes, so size 8 keeps 7 letters and
   // size 1 leaves an empty string.
   const Case cases[] = {{8, "abcdefg"}, {9, "abcdefgh"}, {32, "abcdefgh"}, {4, "abc"}, {2, "a"}, {1, ""}};
   for (const Case& c : cases)
   {
      char buffer[64];
      // The filler makes a write past the given size visible in the byte right after it.
      memSet(buffer, 'x', sizeof(buffer));
      EXPECT_EQ(buffer, strJoin(buffer, c.size, "abc", "defgh", nullptr));
      EXPECT_STREQ(c.expected, buffer) << "size " << c.size;
      EXPECT_EQ('x', buffer[c.size]) << "wrote past size " << c.size;
   }
}

TEST(StringFunctions, CompareIsBytewiseUnsignedWithUnitResults)
{
   struct Case
   {
      const char* a;
      const char* b;
      S32 expected;
   };
   // Bytes compare as unsigned: \xC3 is 195 and beats "z" at 122, where a signed char would make
   // it -61. A text that is a prefix of the other comes first.
   const Case cases[] = {
      {"a", "b", -1},    {"b", "a", 1},     {"abc", "abc", 0}, {"\xC3", "z", 1},
      {"z", "\x80", -1}, {"ab", "abc", -1}, {"", "", 0},       {"b", "azzz", 1},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(c.expected, strCompare(c.a, c.b)) << c.a << " vs " << c.b;
   }
   // X and Y differ in the fourth byte, so a limit of 3 doesn't reach them.
   EXPECT_EQ(0, strCompareN("abcX", "abcY", 3));
   EXPECT_EQ(-1, strCompareN("abcX", "abcY", 4));
   EXPECT_EQ(1, strCompareN("\xFF", "a", 1));
}

TEST(StringFunctions, CompareIgnoringCase)
{
   EXPECT_EQ(0, strCompareNoCase("Hello", "hELLO"));
   EXPECT_NE(0, strCompareNoCase("Hello", "Help"));
   EXPECT_EQ(0, strCompareNoCaseN("SCRIPT.cs", "script.dso", 7));
   // The first 7 characters, "SCRIPT.", match; the eighth sets c against d.
   EXPECT_NE(0, strCompareNoCaseN("SCRIPT.cs", "script.dso", 8));
}

TEST(StringFunctions, CompareUTF16ByUnits)
{
   EXPECT_EQ(0, strCompareUTF16(u"abc", u"abc"));
   EXPECT_EQ(-1, strCompareUTF16(u"ab", u"abc"));
   // Units are unsigned as well: as a signed 16-bit value 0xFFFD would be -3 and sort before "z".
   EXPECT_EQ(1, strCompareUTF16(u"\xFFFD", u"z"));
   EXPECT_EQ(-1, strCompareUTF16(u"a\x0100", u"a\xFF00"));
}

TEST(StringFunctions, ToBoolReadsTrueOrANonZeroNumber)
{
   struct Case
   {
      const char* text;
      bool expected;
   };
   // Only the whole word "true" counts, in whatever case, so "truex" is false. Other text is read
   // as a number, with leading spaces skipped, and "yes" yields none.
   const Case cases[] = {
      {"1", true}, {"2.5", true},   {"TRUE", true}, {"True", true},   {"-1", true},     {"yes", false},
      {"", false}, {" 0.0", false}, {"0", false},   {"false", false}, {"truex", false}, {" 3", true},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(c.expected, strToBool(c.text)) << '"' << c.text << '"';
   }
}

TEST(StringFunctions, ToIntFollowsTheRuntimeRulesAndSaturates)
{
   struct Case
   {
      const char* text;
      S32 expected;
   };
   // Reading stops at the first character that doesn't fit, so "0x10" is 0 and not 16. Values
   // beyond the range clamp to its nearest end instead of wrapping.
   const Case cases[] = {
      {"42", 42},
      {"0", 0},
      {"007", 7},
      {"12abc", 12},
      {"0x10", 0},
      {"123456789", 123456789},
      {"1234567890", 1234567890},
      {"  -17xyz", -17},
      {"+8", 8},
      {"abc", 0},
      {"", 0},
      {"2147483647", S32_MAX},
      {"-2147483648", S32_MIN},
      {"99999999999", S32_MAX},
      {"-99999999999", S32_MIN},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(c.expected, strToInt(c.text)) << '"' << c.text << '"';
   }
   EXPECT_FLOAT_EQ(2.5f, strToFloat(" 2.5abc"));
   EXPECT_FLOAT_EQ(0.0f, strToFloat("x"));
}

TEST(StringFunctions, IntToStrCoversTheWholeRange)
{
   struct Case
   {
      S32 value;
      const char* expected;
   };
   const Case cases[] = {
      {0, "0"}, {7, "7"}, {-7, "-7"}, {1000, "1000"}, {S32_MAX, "2147483647"}, {S32_MIN, "-2147483648"},
   };
   for (const Case& c : cases)
   {
      // Exactly enough for the longest result: "-2147483648" has 11 characters plus the
      // terminator.
      char buffer[12];
      EXPECT_EQ(buffer, intToStr(buffer, c.value));
      EXPECT_STREQ(c.expected, buffer);
   }
}

TEST(StringFunctions, ScanFillsThePointersAndReturnsTheAssignedCount)
{
   S32 a = 0;
   S32 b = 0;
   EXPECT_EQ(2, strScan("10 20", "%d %d", &a, &b));
   EXPECT_EQ(10, a);
   EXPECT_EQ(20, b);

   F32 f = 0.0f;
   char word[16];
   // "%*d" reads the 7 without storing it and "%%" matches the percent sign, so only the number
   // and the word count. The width 15 leaves room for the terminator in word.
   EXPECT_EQ(2, strScan("7% 1.5 name", "%*d%% %f %15s", &f, word));
   EXPECT_FLOAT_EQ(1.5f, f);
   EXPECT_STREQ("name", word);

   // The second conversion fails at "x", so the count is 1.
   EXPECT_EQ(1, strScan("5 x", "%d %d", &a, &b));
   EXPECT_EQ(5, a);
}

TEST(StringFunctions, ScanRefusesFormatsWithoutConversionsOrWithMoreThanTwenty)
{
   // Room for 21 values, so that each conversion of the refused format still has a valid target.
   S32 v[21] = {};
   EXPECT_EQ(0, strScan("100%", "100%%"));

   std::string twenty;
   std::string input;
   for (S32 i = 0; i < 20; ++i)
   {
      twenty += "%d ";
      input += std::to_string(i + 1) + " ";
   }
   EXPECT_EQ(20, strScan(input.c_str(), twenty.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                         &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17],
                         &v[18], &v[19]));
   EXPECT_EQ(20, v[19]);

   // The earlier scan left 1 here; -1 shows that a refused format stores nothing.
   v[0] = -1;
   const std::string twentyOne = twenty + "%d";
   EXPECT_EQ(0, strScan((input + "21").c_str(), twentyOne.c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16],
                        &v[17], &v[18], &v[19], &v[20]));
   EXPECT_EQ(-1, v[0]);
}

TEST(StringFunctions, FormatCutsAtTheBufferAndReportsTheFullLength)
{
   char buffer[8];
   memSet(buffer, 'x', sizeof(buffer));
   // The full text "abcd-123456" has 11 characters, but size 6 keeps 5 and the terminator.
   EXPECT_EQ(11, strFormat(buffer, 6, "%s-%d", "abcd", 123456));
   EXPECT_STREQ("abcd-", buffer);
   EXPECT_EQ('x', buffer[6]);
   // A null buffer of size 0 only measures the length.
   EXPECT_EQ(3, strFormat(nullptr, 0, "%d", 123));
}

TEST(StringFunctions, FormatTempIsBoundedAndSharedByTheNextCall)
{
   const std::string longText(5000, 'q');
   const char* first = strFormatTemp("%s", longText.c_str());
   EXPECT_EQ(4095u, strLength(first));
   const char* second = strFormatTemp("%d", 5);
   // Both calls return the same buffer, so a result must be used or copied before the next call.
   EXPECT_EQ(first, second);
   EXPECT_STREQ("5", second);
}

TEST(StringFunctions, CopyAndAppendLimits)
{
   char buffer[16];
   memSet(buffer, 'x', sizeof(buffer));
   strCopyN(buffer, "abcdef", 3);
   // strCopyN wrote just the 3 letters, so the buffer is no terminated string and has to be
   // compared as bytes.
   EXPECT_EQ(0, memcmp(buffer, "abcx", 4)) << "no terminator for a longer source";

   strCopy(buffer, "ab");
   // The limit counts the characters taken from the source; the result is terminated.
   strAppendN(buffer, "cdef", 2);
   EXPECT_STREQ("abcd", buffer);
   EXPECT_STREQ("abcdxy", strAppend(buffer, "xy"));

   char* copy = strDuplicate("dup");
   EXPECT_STREQ("dup", copy);
   memFree(copy);
   memFree(nullptr);
}

TEST(StringFunctions, SearchCaseAndReverse)
{
   char text[] = "Path/To/File.cs";
   EXPECT_EQ(text + 4, strFindChar(text, '/'));
   EXPECT_EQ(text + 7, strFindLastChar(text, '/'));
   EXPECT_EQ(nullptr, strFindChar(text, '?'));
   EXPECT_EQ(text + 8, strFindSubstring(text, "File"));
   EXPECT_EQ(nullptr, strFindSubstring(text, "file"));
   EXPECT_EQ(4u, strSpanExcluding(text, "/."));
   EXPECT_STREQ("path/to/file.cs", strToLower(text));
   EXPECT_STREQ("PATH/TO/FILE.CS", strToUpper(text));
   // The reversal works on the uppercase text that strToUpper left in the array, so the order of
   // these calls matters.
   EXPECT_STREQ("SC.ELIF/OT/HTAP", strReverse(text));

   char empty[] = "";
   EXPECT_STREQ("", strReverse(empty));
}

TEST(StringFunctions, TokenizeContinuesThePreviousText)
{
   char text[] = " a,b  c";
   EXPECT_STREQ("a", strTokenize(text, " ,"));
   // A null text goes on where the last call stopped. Separators at the start or in a row yield no
   // empty tokens.
   EXPECT_STREQ("b", strTokenize(nullptr, " ,"));
   EXPECT_STREQ("c", strTokenize(nullptr, " ,"));
   EXPECT_EQ(nullptr, strTokenize(nullptr, " ,"));
}

TEST(StringFunctions, CharacterClassesRejectValuesOutsideAByte)
{
   EXPECT_TRUE(charIsAlnum('z'));
   EXPECT_TRUE(charIsAlpha('Q'));
   EXPECT_FALSE(charIsAlpha('5'));
   EXPECT_TRUE(charIsDigit('5'));
   EXPECT_TRUE(charIsSpace('\t'));
   EXPECT_FALSE(charIsSpace('x'));
   // The C library's own tests are defined only for EOF and unsigned char values. A byte such as
   // 0xE9 held in a signed char arrives as -23, and these functions must answer false.
   for (S32 c : {-1, -23, 256, 100000})
   {
      EXPECT_FALSE(charIsAlnum(c) || charIsAlpha(c) || charIsSpace(c) || charIsDigit(c)) << c;
   }
}

TEST(MemoryFunctions, MoveHandlesOverlapAndEmptyRangesAreAllowed)
{
   char buffer[] = "abcdef";
   // Source and target overlap by 3 bytes: copying forward byte by byte would smear the "a" and
   // give "aaaaaf".
   memMove(buffer + 1, buffer, 4);
   EXPECT_STREQ("aabcdf", buffer);
   memMove(buffer, buffer + 2, 3);
   EXPECT_STREQ("bcdcdf", buffer);

   // With a length of 0 null pointers are accepted, and the target is returned as it is.
   EXPECT_EQ(nullptr, memCopy(nullptr, nullptr, 0));
   EXPECT_EQ(nullptr, memMove(nullptr, nullptr, 0));
   EXPECT_EQ(nullptr, memSet(nullptr, 0, 0));

   char* block = static_cast<char*>(memAlloc(4));
   memCopy(block, "xyz", 4);
   // Growing may move the block, so the old pointer must be replaced; the contents come along.
   block = static_cast<char*>(memRealloc(block, 4096));
   EXPECT_STREQ("xyz", block);
   memFree(block);
}

namespace
{
   S32 compareInts(const void* a, const void* b)
   {
      const S32 x = *static_cast<const S32*>(a);
      const S32 y = *static_cast<const S32*>(b);
      // Gives -1, 0 or 1 without subtracting the values, which could overflow for numbers far
      // apart.
      return (x > y) - (x < y);
   }
}

TEST(MemoryFunctions, SortArrayOrdersByTheComparison)
{
   S32 values[] = {5, -3, 9, 0, 5};
   sortArray(values, 5, sizeof(S32), compareInts);
   const S32 expected[] = {-3, 0, 5, 5, 9};
   for (S32 i = 0; i < 5; ++i)
   {
      EXPECT_EQ(expected[i], values[i]);
   }
   // An empty array may be null.
   sortArray(nullptr, 0, sizeof(S32), compareInts);
}
