#include "console/scriptNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

TEST(ScriptNumbers, HexadecimalDigitsKeepTheLastEight)
{
   const std::pair<const char*, S32> cases[] = {
      {"0", 0},
      {"fF", 255},
      {"7fffffff", S32_MAX},
      {"80000000", S32_MIN},
      {"ffffffff", -1},
      {"1ffffffff", -1},
      {"100000000", 0},
      {"00000000000000001", 1},
      {"DEADBEEF", static_cast<S32>(0xdeadbeefu)},
   };
   for (const auto& [digits, value] : cases)
   {
      EXPECT_EQ(ScriptNumbers::hexDigitsToS32(digits, std::string(digits).size()), value) << digits;
   }
}

TEST(ScriptNumbers, DecimalDigitsStopAtTheLargestValue)
{
   const std::pair<const char*, S32> cases[] = {
      {"0", 0},
      {"0007", 7},
      {"2147483647", S32_MAX},
      {"2147483648", S32_MAX},
      {"4294967296", S32_MAX},
      {"99999999999999999999999", S32_MAX},
   };
   for (const auto& [digits, value] : cases)
   {
      EXPECT_EQ(ScriptNumbers::decimalDigitsToS32(digits, std::string(digits).size()), value) << digits;
   }
}

TEST(ScriptNumbers, TextToNumberReadsTheLeadingNumber)
{
   const std::pair<const char*, F64> cases[] = {
      {"", 0},      {"abc", 0},  {"12abc", 12},       {"  -1.5e2x", -150},
      {"0x10", 16}, {".5", 0.5}, {"1e999", HUGE_VAL}, {"+3", 3},
   };
   for (const auto& [text, value] : cases)
   {
      EXPECT_EQ(ScriptNumbers::textToF64(text), value) << text;
   }
   EXPECT_TRUE(std::isnan(ScriptNumbers::textToF64("nan")));
}

TEST(ScriptNumbers, IntegerStackArithmeticHasNoUndefinedCases)
{
   const S64 smallest = std::numeric_limits<S64>::min();
   const S64 largest = std::numeric_limits<S64>::max();
   const std::tuple<S64, S64, S64> remainders[] = {
      {7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {7, 0, 0}, {smallest, -1, 0}, {smallest, 0, 0}, {largest, -1, 0},
   };
   for (const auto& [left, right, value] : remainders)
   {
      EXPECT_EQ(ScriptNumbers::remainder(left, right), value) << left << " % " << right;
   }
   const std::tuple<S64, S64, S64, S64> shifts[] = {
      // value, count, left shift, right shift
      {1, 0, 1, 1},
      {1, 63, smallest, 0},
      {1, 64, 0, 0},
      {-8, 1, -16, -4},
      {-8, 64, 0, -1},
      {-8, 200, 0, -1},
      // Only the count's low byte counts: 256 + 1 shifts by one.
      {4, 257, 8, 2},
      {4, -255, 8, 2},
      {largest, 1, -2, largest / 2},
   };
   for (const auto& [value, count, left, right] : shifts)
   {
      EXPECT_EQ(ScriptNumbers::shiftLeft(value, count), left) << value << " << " << count;
      EXPECT_EQ(ScriptNumbers::shiftRight(value, count), right) << value << " >> " << count;
   }
   EXPECT_EQ(ScriptNumbers::low32(S64(0x1ffffffffLL)), -1);
   EXPECT_EQ(ScriptNumbers::low32(S64(0x100000000LL)), 0);
   EXPECT_EQ(ScriptNumbers::widenUnsigned(-1), 4294967295LL);
   EXPECT_EQ(ScriptNumbers::widenSigned(-1), -1);
}

TEST(ScriptNumbers, FloatConversionsOfTheUnrepresentable)
{
   const F64 infinity = std::numeric_limits<F64>::infinity();
   const F64 nan = std::numeric_limits<F64>::quiet_NaN();
   const S64 smallest = std::numeric_limits<S64>::min();
   const std::pair<F64, S64> toInteger[] = {
      {2.9, 2},
      {-2.9, -2},
      {std::ldexp(1.0, 63), smallest},
      {-std::ldexp(1.0, 63), smallest},
      {1e300, smallest},
      {infinity, smallest},
      {-infinity, smallest},
      {nan, smallest},
      {4294967296.5, 4294967296},
      {std::ldexp(1.0, 62), S64(1) << 62},
   };
   for (const auto& [value, expected] : toInteger)
   {
      EXPECT_EQ(ScriptNumbers::f64ToS64(value), expected) << value;
   }
   const F32 largest = std::numeric_limits<F32>::max();
   EXPECT_EQ(ScriptNumbers::f64ToF32(1e300), std::numeric_limits<F32>::infinity());
   EXPECT_EQ(ScriptNumbers::f64ToF32(-1e300), -std::numeric_limits<F32>::infinity());
   EXPECT_EQ(ScriptNumbers::f64ToF32(F64(largest) * (1 + 1e-9)), largest);
   EXPECT_EQ(ScriptNumbers::f64ToF32(0.5), 0.5f);
   EXPECT_TRUE(std::isnan(ScriptNumbers::f64ToF32(nan)));
}

TEST(ScriptNumbers, NumberTextsReadAndWriteAsTheLibraryDoes)
{
   const std::pair<const char*, S32> integers[] = {
      {"12", 12},
      {"-12", -12},
      {"+7", 7},
      {"  42", 42},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"3000000000", S32_MAX},
      {"-3000000000", S32_MIN},
      {"999999999", 999999999},
      {"0x10", 0},
   };
   for (const auto& [text, value] : integers)
   {
      EXPECT_EQ(ScriptNumbers::textToS32(text), value) << text;
   }
   EXPECT_TRUE(std::signbit(ScriptNumbers::textToF64("-0")));
   EXPECT_EQ(ScriptNumbers::textToF64("123456789012345"), 123456789012345.0);
   EXPECT_EQ(ScriptNumbers::textToF64("1234567890123456789"), 1234567890123456789.0);

   const std::pair<F64, const char*> floats[] = {
      {0, "0"},
      {-0.0, "-0"},
      {7, "7"},
      {-999999, "-999999"},
      {1e6, "1e+06"},
      {0.5, "0.5"},
      {2.5e-7, "2.5e-07"},
      {1.0 / 3, "0.333333"},
      {std::numeric_limits<F64>::infinity(), "inf"},
   };
   for (const auto& [value, text] : floats)
   {
      char out[ScriptNumbers::NumberTextSize];
      EXPECT_EQ(ScriptNumbers::formatF64(out, value), std::string(text).size()) << text;
      EXPECT_STREQ(out, text);
   }
   const std::pair<S32, const char*> integerTexts[] = {
      {0, "0"}, {-1, "-1"}, {7, "7"}, {1000000, "1000000"}, {S32_MAX, "2147483647"}, {S32_MIN, "-2147483648"},
   };
   for (const auto& [value, text] : integerTexts)
   {
      char out[ScriptNumbers::NumberTextSize];
      EXPECT_EQ(ScriptNumbers::formatS32(out, value), std::string(text).size()) << text;
      EXPECT_STREQ(out, text);
   }
}

TEST(ScriptNumbers, BothReadingsOfATextAtOnceMatchTheSeparateOnes)
{
   const char* const texts[] = {"",
                                "0",
                                "-0",
                                "+7",
                                "12",
                                "-12",
                                "  42",
                                "12abc",
                                "abc",
                                "1.5",
                                "-2.5e3",
                                "0x10",
                                "999999999",
                                "1000000000",
                                "2147483647",
                                "2147483648",
                                "-2147483649",
                                "3000000000",
                                "-3000000000",
                                "123456789012345",
                                "1234567890123456789",
                                "nan",
                                "inf"};
   for (const char* text : texts)
   {
      F64 asFloat;
      S32 asInt;
      ScriptNumbers::textToNumbers(text, &asFloat, &asInt);
      const F64 expected = ScriptNumbers::textToF64(text);
      if (std::isnan(expected))
      {
         EXPECT_TRUE(std::isnan(asFloat)) << text;
      }
      else
      {
         EXPECT_EQ(asFloat, expected) << text;
         EXPECT_EQ(std::signbit(asFloat), std::signbit(expected)) << text;
      }
      EXPECT_EQ(asInt, ScriptNumbers::textToS32(text)) << text;
   }
}
