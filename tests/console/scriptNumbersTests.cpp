/*
 * Checks the conversions from digit strings, free text and doubles to script numbers. The tests
 * call the routines directly and walk tables of input and expected value, streaming the input on
 * failure so that a broken row names itself.
 */
#include "console/scriptNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// The low 32 bits are what counts: 1ffffffff loses its leading 1 and reads as ffffffff, which is
// -1 when signed.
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

// Overflow saturates here instead of wrapping as in hexadecimal, so 4294967296 gives S32_MAX and
// not 0.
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
   // NaN is unequal even to itself, so it cannot be a row of the table above.
   EXPECT_TRUE(std::isnan(ScriptNumbers::textToF64("nan")));
}

TEST(ScriptNumbers, FloatToIntegerTruncatesAndMarksTheUnrepresentable)
{
   // S32_MIN is both a value and the mark: -2147483648.9 truncates to it, while 2147483648.0 does
   // not fit.
   const std::pair<F64, S32> cases[] = {
      {0.0, 0},
      {-0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483647.9, S32_MAX},
      {-2147483648.9, S32_MIN},
      {2147483648.0, S32_MIN},
      {-2147483649.0, S32_MIN},
      {1e300, S32_MIN},
      {std::numeric_limits<F64>::infinity(), S32_MIN},
      {-std::numeric_limits<F64>::infinity(), S32_MIN},
      {std::numeric_limits<F64>::quiet_NaN(), S32_MIN},
   };
   for (const auto& [value, expected] : cases)
   {
      EXPECT_EQ(ScriptNumbers::f64ToS32(value), expected) << value;
   }
}
