/*
 * Checks small helpers for hashing, table sizes, text and powers of two against fixed results.
 * Nearly all of the tests are tables of input and expected value, chosen around the limits: empty
 * text, zero, the top of the 32-bit range and the values on either side of a change.
 */
#include "core/utility.h"

#include <gtest/gtest.h>

#include <string>

TEST(HashBytes, MatchesLookup2WithInitialValueZero)
{
   struct Case
   {
      std::string bytes;
      U32 hash;
   };
   // Lookup2 mixes 12 bytes at a time, so texts of 11, 12 and 13 bytes end just before, on and
   // after a block. The four-byte entry gives its length because it contains a zero byte.
   const Case cases[] = {
      {"", 0xbd49d10du},
      {"a", 0x29eec818u},
      {std::string("\xff\x80\x00\x7f", 4), 0x6a7ff41cu},
      {"hello world", 0x1aa919e6u},
      {"hello world!", 0x1eccb293u},
      {"hello world!?", 0x252bb841u},
      {"The quick brown fox jumps over the lazy dog", 0xfc1558deu},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(hashBytes(c.bytes.data(), U32(c.bytes.size())), c.hash) << c.bytes.size() << " bytes";
   }
}

TEST(NextHashTableSize, GivesTheFirstListedPrimeAboveN)
{
   // The result is strictly greater than n, so 53 gives 97. From the last prime on nothing greater
   // is listed, and that prime itself is returned.
   const U32 cases[][2] = {
      {0, 53},
      {52, 53},
      {53, 97},
      {96, 97},
      {97, 193},
      {1000000, 1572869},
      {3221225472u, 3221225473u},
      {3221225473u, 4294967291u},
      {4294967290u, 4294967291u},
      {4294967291u, 4294967291u},
      {4294967295u, 4294967291u},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(nextHashTableSize(c[0]), c[1]) << c[0];
   }
}

TEST(GetStringElementCount, CountsRunsBetweenBlanksTabsAndNewlines)
{
   struct Case
   {
      const char* text;
      U32 count;
   };
   // A carriage return does not separate elements, so "a\rb" counts as one.
   const Case cases[] = {
      {"", 0},        {" \t  \t", 0}, {"word", 1}, {" \t 12  \t\t 34 \t ", 2},
      {"1 2 3 4", 4}, {"a\nb\n", 2},  {"a\rb", 1},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(getStringElementCount(c.text), c.count) << '"' << c.text << '"';
   }
}

TEST(HexDigitValue, CoversDigitsAndLettersOfBothCases)
{
   // Letters past F are accepted up to z = 35, so callers that need real hex digits must check the
   // range themselves. Other characters give -1, and 0xe9 does so both as a char, which may be
   // negative, and as a plain number.
   const S32 cases[][2] = {
      {'0', 0},  {'9', 9},  {'a', 10}, {'f', 15},          {'F', 15},  {'z', 35},
      {'Z', 35}, {'-', -1}, {'/', -1}, {':', -1},          {'@', -1},  {'[', -1},
      {'`', -1}, {'{', -1}, {0, -1},   {char('\xe9'), -1}, {0xe9, -1},
   };
   for (const auto& c : cases)
   {
      EXPECT_EQ(hexDigitValue(c[0]), c[1]) << c[0];
   }
}

TEST(PowersOfTwo, NextPowerOfTwoAndFloorLog2)
{
   // An exact power returns itself. Zero and values above 0x80000000, whose next power would not
   // fit in 32 bits, all give 0x80000000.
   const U32 nextPower[][2] = {
      {0, 0x80000000u},
      {1, 1},
      {2, 2},
      {3, 4},
      {4, 4},
      {5, 8},
      {1000, 1024},
      {1024, 1024},
      {0x7fffffffu, 0x80000000u},
      {0x80000000u, 0x80000000u},
      {0x80000001u, 0x80000000u},
      {0xffffffffu, 0x80000000u},
   };
   for (const auto& c : nextPower)
   {
      EXPECT_EQ(nextPowerOfTwo(c[0]), c[1]) << c[0];
   }

   // The result is the index of the highest set bit: 1023 gives 9 and 1024 gives 10. Zero has no
   // set bit and gives -1.
   const std::pair<U32, S32> log2[] = {
      {0, -1}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10}, {0xffffffffu, 31},
   };
   for (const auto& [n, expected] : log2)
   {
      EXPECT_EQ(floorLog2(n), expected) << n;
   }
}

TEST(ForwardSlash, TurnsEveryBackslashInPlace)
{
   // Each doubled backslash in the literal is one character, so the two in the middle become two
   // slashes and the length stays the same.
   char path[] = "a\\b\\\\c/d\\";
   forwardSlash(path);
   EXPECT_STREQ(path, "a/b//c/d/");

   char empty[] = "";
   forwardSlash(empty);
   EXPECT_STREQ(empty, "");
}
