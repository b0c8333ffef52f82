/*
 * Checks the conversions between script texts, integers and floats, including the input for which
 * plain C++ has undefined results. Tables with fixed answers cover the edges, and the C library's
 * snprintf, strtod and strtol act as the measure for wider sets of values. Two tests add long
 * pseudo-random samples from fixed seeds, so a failing value comes up again on the next run.
 * Doubles are often compared by their bits or sign, because == treats 0 and -0 as equal and NaN as
 * unequal to itself.
 */
#include "console/scriptNumbers.h"
#include "math/mMathFn.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>

// Extra leading digits drop out, as in arithmetic modulo 2^32: "1ffffffff" keeps ffffffff, which
// is -1 as a signed value, and "100000000" keeps eight zeros.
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
      // The length is a separate argument, so the digits are delimited by a count and not by a
      // terminator.
      EXPECT_EQ(ScriptNumbers::hexDigitsToS32(digits, std::string(digits).size()), value) << digits;
   }
}

// Decimal digits saturate where hexadecimal ones wrap: 4294967296 is 2^32 and would wrap to 0, but
// must give S32_MAX. Leading zeros add nothing, so "0007" is 7.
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

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number, so "  -1.5e2x" is -150. Text without a number gives 0, and one too large gives infinity.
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
   // Kept out of the table because NaN never compares equal, not even to itself.
   EXPECT_TRUE(std::isnan(ScriptNumbers::textToF64("nan")));
}

TEST(ScriptNumbers, IntegerStackArithmeticHasNoUndefinedCases)
{
   const S64 smallest = std::numeric_limits<S64>::min();
   const S64 largest = std::numeric_limits<S64>::max();
   // In C++ a remainder by zero is undefined, and so is the smallest value with -1, whose quotient
   // overflows. Both must give 0 here. Otherwise the sign follows the left operand: -7 with 3
   // gives -1, while 7 with -3 gives 1.
   const std::tuple<S64, S64, S64> remainders[] = {
      {7, 3, 1}, {-7, 3, -1}, {7, -3, 1}, {7, 0, 0}, {smallest, -1, 0}, {smallest, 0, 0}, {largest, -1, 0},
   };
   for (const auto& [left, right, value] : remainders)
   {
      EXPECT_EQ(ScriptNumbers::remainder(left, right), value) << left << " % " << right;
   }
   // C++ leaves shifts by 64 or more undefined. Here they push out every bit, so a left shift
   // gives 0 and a right shift leaves only copies of the sign: -8 by 64 is -1. A count of -255 has
   // the low byte 1, so 4 becomes 8 or 2.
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
   // Only the lower 32 bits survive, read as signed: 0x1ffffffff leaves 0xffffffff, which is -1.
   EXPECT_EQ(ScriptNumbers::low32(S64(0x1ffffffffLL)), -1);
   EXPECT_EQ(ScriptNumbers::low32(S64(0x100000000LL)), 0);
   // The same 32 bits widen in two ways: filled with zeros -1 becomes 2^32 - 1, filled with the
   // sign it stays -1.
   EXPECT_EQ(ScriptNumbers::widenUnsigned(-1), 4294967295LL);
   EXPECT_EQ(ScriptNumbers::widenSigned(-1), -1);
}

TEST(ScriptNumbers, FloatConversionsOfTheUnrepresentable)
{
   const F64 infinity = std::numeric_limits<F64>::infinity();
   const F64 nan = std::numeric_limits<F64>::quiet_NaN();
   const S64 smallest = std::numeric_limits<S64>::min();
   // Fractions are cut toward zero. Values outside the 64-bit range, infinities and NaN all give
   // the smallest integer, so that result does not tell an error from a real -2^63. The largest
   // power of two that still fits is 2^62.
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
   // Exceeds the largest float by far less than half the gap to the next step, so it rounds back
   // down and does not overflow.
   EXPECT_EQ(ScriptNumbers::f64ToF32(F64(largest) * (1 + 1e-9)), largest);
   EXPECT_EQ(ScriptNumbers::f64ToF32(0.5), 0.5f);
   EXPECT_TRUE(std::isnan(ScriptNumbers::f64ToF32(nan)));
   // Half a unit in the last place above the largest float rounds to even, which is infinity;
   // just below it, to the largest. Tiny values round to the nearest subnormal or to a zero of
   // their sign; values between two floats round to nearest, ties to even.
   const F64 roundsToInfinity = F64(largest) + std::ldexp(1.0, 103);
   // The nearest double below the halfway point, so the pair tests the exact spot where rounding
   // switches from the largest float to infinity.
   const F64 belowInfinity = std::nextafter(roundsToInfinity, 0.0);
   const F32 infinity32 = std::numeric_limits<F32>::infinity();
   const F32 tiniest = std::numeric_limits<F32>::denorm_min();
   // Floats near 1 are 2^-23 apart, so 1 + 2^-24 is a tie and goes to the even 1, while 1 + 3 *
   // 2^-24 is a tie that goes up to 1 + 2^-22. Likewise 16777217 lies between 16777216 and
   // 16777218 and takes the lower, even one.
   const std::tuple<F64, F32> toFloat[] = {
      {roundsToInfinity, infinity32}, {-roundsToInfinity, -infinity32}, {belowInfinity, largest},
      {-belowInfinity, -largest},     {infinity, infinity32},           {-infinity, -infinity32},
      {F64(tiniest) * 0.5, 0.0f},     {F64(tiniest) * 0.75, tiniest},   {-F64(tiniest) * 0.75, -tiniest},
      {1.0 + std::ldexp(1.0, -24), 1.0f}, {1.0 + std::ldexp(3.0, -24), 1.0f + std::ldexp(1.0f, -22)},
      {16777217.0, 16777216.0f},
   };
   for (const auto& [value, expected] : toFloat)
   {
      const F32 converted = ScriptNumbers::f64ToF32(value);
      EXPECT_EQ(converted, expected) << value;
      // The equality above accepts 0 for -0, so the sign has to be compared on its own.
      EXPECT_EQ(std::signbit(converted), std::signbit(expected)) << value;
   }
   // Half of the smallest subnormal is a tie with zero and rounds to zero, but the minus sign must
   // survive.
   EXPECT_TRUE(std::signbit(ScriptNumbers::f64ToF32(-F64(tiniest) * 0.5)));
}

TEST(ScriptNumbers, NumberTextsReadAndWriteAsTheLibraryDoes)
{
   // Integers are read in base ten and stop at the first other character, so "0x10" is 0 although
   // textToF64 reads it as 16. Values beyond 32 bits stop at the nearer end of the range.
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
   // This integer is beyond 2^53 and has no exact double, so the reader must round to the same
   // neighbour as the compiler does for the literal.
   EXPECT_EQ(ScriptNumbers::textToF64("1234567890123456789"), 1234567890123456789.0);

   // Six significant digits are kept with trailing zeros dropped. 1e6 would need seven digits and
   // so takes the exponent form, while 1/3 loses everything after 0.333333.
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
      // The returned length leaves out the terminating zero, which is still written, as the string
      // comparison below needs it.
      EXPECT_EQ(ScriptNumbers::formatF64(out, value), std::string(text).size()) << text;
      EXPECT_STREQ(out, text);
   }
   // Integers are written in full: 1000000 stays "1000000" here, whereas formatF64 gives "1e+06"
   // for the same number.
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

// The two results may differ for one text, so neither can be derived from the other: "0x10" is 16
// as a float and 0 as an integer, and "-2.5e3" is -2500 and -2.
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
      // Both are left unset on purpose of the check: textToNumbers has to write each of them for
      // every text, including the empty one.
      F64 asFloat;
      S32 asInt;
      ScriptNumbers::textToNumbers(text, &asFloat, &asInt);
      const F64 expected = ScriptNumbers::textToF64(text);
      // NaN needs its own branch, since an equality check would fail even when both readings
      // agree.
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

namespace
{
   // A repeatable sequence of well-mixed 64-bit patterns (xorshift), for samples over every bit.
   class BitsSequence
   {
   public:
      // The seed must not be zero: shifts and exclusive-ors of zero give zero, so the sequence
      // would never leave it.
      explicit BitsSequence(U64 seed) : mState(seed) {}
      U64 operator()()
      {
         // Each step works on the result of the one before. Changing the order or the distances
         // changes which values the samples test.
         mState ^= mState << 13;
         mState ^= mState >> 7;
         mState ^= mState << 17;
         return mState;
      }

   private:
      U64 mState;
   };

   // Checks one value's "%g" text against the library's, and that reading it back (and a longer
   // text of the same value) gives the library's double, bit for bit.
   ::testing::AssertionResult agreesWithTheLibrary(F64 value)
   {
      char expected[64];
      std::snprintf(expected, sizeof(expected), "%g", value);
      char out[ScriptNumbers::NumberTextSize];
      const U32 length = ScriptNumbers::formatF64(out, value);
      // The length is compared too, because callers may use it in place of scanning the text, and
      // a right text with a wrong length would go unnoticed.
      if (std::string(out) != expected || length != std::string(expected).size())
      {
         return ::testing::AssertionFailure()
                << "%g of " << std::hexfloat << value << ": " << out << ", library " << expected;
      }
      char precise[64];
      // Fifteen digits take the reader through longer digit strings than the six of "%g", so
      // rounding in the reader is tested as well.
      std::snprintf(precise, sizeof(precise), "%.15g", value);
      for (const char* text : {static_cast<const char*>(expected), static_cast<const char*>(precise)})
      {
         const F64 read = ScriptNumbers::textToF64(text);
         const F64 library = std::strtod(text, nullptr);
         // Comparing bytes tells -0 from 0 and shows a difference in the last bit. Two NaNs are
         // accepted whatever their bits, since a text does not fix them.
         if (std::memcmp(&read, &library, sizeof(F64)) != 0 && !(std::isnan(read) && std::isnan(library)))
         {
            return ::testing::AssertionFailure()
                   << "reading " << text << ": " << std::hexfloat << read << ", library " << library;
         }
      }
      return ::testing::AssertionSuccess();
   }
}

TEST(ScriptNumbers, NumberTextsAtTheEdgesOfTheirShortForms)
{
   // Six-digit ties go to the even digit: 1000005 drops to 1e+06, 1000015 rises to 1.00002e+06,
   // and 123456.5 prints as 123456. Rounding can also change the form, as 999999.5 becomes 1000000
   // and is then written 1e+06.
   const std::pair<F64, const char*> edges[] = {
      {999999, "999999"},
      {1000000, "1e+06"},
      {1000005, "1e+06"},
      {1000015, "1.00002e+06"},
      {1234567, "1.23457e+06"},
      {9007199254740992.0, "9.0072e+15"},
      {-0.0, "-0"},
      {999999.5, "1e+06"},
      {123456.5, "123456"},
      {0.000123456789, "0.000123457"},
      {1e-5, "1e-05"},
      {16777216, "1.67772e+07"},
      {4294967295.0, "4.29497e+09"},
      {std::nan(""), "nan"},
      {-std::numeric_limits<F64>::infinity(), "-inf"},
   };
   for (const auto& [value, text] : edges)
   {
      char out[ScriptNumbers::NumberTextSize];
      ScriptNumbers::formatF64(out, value);
      EXPECT_STREQ(out, text);
      // Checks the table's own text against the library as well, and adds the reading back, which
      // the comparison above leaves out.
      EXPECT_TRUE(agreesWithTheLibrary(value));
   }
   // Reading returns the printed value and not its source: 1234567 prints as this text but comes
   // back as 1234570.
   EXPECT_EQ(ScriptNumbers::textToF64("1.23457e+06"), 1234570.0);
   // Texts that start like no number, and those that only look as if they did not.
   for (const char* text :
        {"item5_6", "x1",  "_7",  "#3",   "",       "inf",    "Infinity", "-inf", "NaN", "nano",  "n1",
         "i5",      "\t7", "\v8", "\r-2", "\n.5e1", " +0x1f", "0x10",     ".e1",  "-.5", "1e400", "5e-400",
         "iNf",     "in",  "N",   "nAn5", "InFiNiTy"})
   {
      // Words such as "nano" and "nAn5" begin with a number name that strtod accepts, while "in"
      // and "n1" do not, so judging by the first letter is not enough.
      const F64 read = ScriptNumbers::textToF64(text);
      const F64 library = std::strtod(text, nullptr);
      EXPECT_TRUE(std::memcmp(&read, &library, sizeof(F64)) == 0 || (std::isnan(read) && std::isnan(library)))
         << text;
      const long integer = std::strtol(text, nullptr, 10);
      // Where long has 64 bits strtol can return values outside the 32-bit range, so they are
      // clamped here to the limits that textToS32 uses.
      EXPECT_EQ(ScriptNumbers::textToS32(text), integer > S32_MAX   ? S32_MAX
                                                : integer < S32_MIN ? S32_MIN
                                                                    : integer)
         << text;
   }
   EXPECT_TRUE(std::signbit(ScriptNumbers::textToF64("-0.0")));
}

// Whether "%g" prints value as the "%d" text of its integer, a text that reads back as the value.
static bool printsAsItsIntegerText(F64 value)
{
   // Written as a negated comparison so that NaN, for which every ordering is false, is turned
   // away too. The bound also keeps the cast to int below defined.
   if (!(std::fabs(value) < 2147483648.0))
   {
      return false;
   }
   char general[64];
   char integer[64];
   std::snprintf(general, sizeof(general), "%g", value);
   std::snprintf(integer, sizeof(integer), "%d", static_cast<int>(value));
   const F64 read = std::strtod(general, nullptr);
   // Equal texts are not enough: 123456.5 prints as "123456" and so does its integer, but the text
   // reads back as 123456. The byte comparison rejects it.
   return std::strcmp(general, integer) == 0 && std::memcmp(&read, &value, sizeof(F64)) == 0;
}

// Compares the quick test with the slow definition above, which goes through the library's texts.
// -0 must fail because it prints "-0", and 1000000 because it prints "1e+06".
TEST(ScriptNumbers, APlainIntegerIsAValueWhoseTextIsItsIntegersText)
{
   const F64 edges[] = {0,
                        -0.0,
                        1,
                        -1,
                        999999,
                        -999999,
                        1000000,
                        -1000000,
                        999999.5,
                        -999999.5,
                        123456.5,
                        0.5,
                        -0.25,
                        1e-300,
                        -1e-300,
                        std::numeric_limits<F64>::denorm_min(),
                        2147483648.0,
                        -2147483649.0,
                        9007199254740992.0,
                        std::nan(""),
                        -std::nan(""),
                        std::numeric_limits<F64>::infinity(),
                        -std::numeric_limits<F64>::infinity()};
   for (const F64 value : edges)
   {
      EXPECT_EQ(ScriptNumbers::printsAsPlainInteger(value), printsAsItsIntegerText(value)) << value;
   }
   // Every whole number, and every half, around both ends of the range.
   for (const F64 end : {1000000.0, -1000000.0})
   {
      // Steps of 0.5 are exact in binary at this size, so the loop meets each whole and half
      // number with no drift and ends exactly at end + 20.
      for (F64 value = end - 20; value <= end + 20; value += 0.5)
      {
         EXPECT_EQ(ScriptNumbers::printsAsPlainInteger(value), printsAsItsIntegerText(value)) << value;
      }
   }
}

// A sample of every kind of value a script meets: whole numbers of every size, every float a
// 32-bit variable can hold, and doubles of any bits.
TEST(ScriptNumbers, NumberTextsAgreeWithTheLibraryOverASample)
{
   BitsSequence next(0x9e3779b97f4a7c15ull);
   constexpr int SampleSize = 30000;
   for (int i = 0; i < SampleSize; ++i)
   {
      const U64 bits = next();
      // The shift runs from 11 to 50 and leaves at most 53 bits, so the conversion to double is
      // exact and the sizes are spread over many magnitudes.
      const F64 whole = F64(bits >> (11 + bits % 40));
      // Stops at the first mismatch, so one fault does not print thousands of failures.
      ASSERT_TRUE(agreesWithTheLibrary(whole));
      ASSERT_TRUE(agreesWithTheLibrary(-whole - 0.5));
      U32 floatBits = U32(bits);
      F32 single;
      // Copies the bits instead of converting the number, so infinities, NaNs and subnormals turn
      // up in the sample as well.
      std::memcpy(&single, &floatBits, sizeof(single));
      ASSERT_TRUE(agreesWithTheLibrary(F64(single)));
      F64 any;
      std::memcpy(&any, &bits, sizeof(any));
      ASSERT_TRUE(agreesWithTheLibrary(any));
      // Halfway cases: six digits and a five, at every scale.
      const F64 tie = F64((bits % 900000 + 100000) * 10 + 5) * std::pow(10.0, S32(bits >> 60) - 8);
      // Six digits such as 123456 become 1234565, midway between two six-digit results. After
      // scaling by 10^-8 to 10^7 the double may lie slightly to either side, and the library
      // decides which way it goes.
      ASSERT_TRUE(agreesWithTheLibrary(tie));
   }
}

// A number handed over without its text: wherever "%g" prints plain decimals, the number the
// text reads back as, and the float a variable keeps of it, print that same text and read as the
// same integer, so they may stand for the text.
TEST(ScriptNumbers, AFixedTextValueReadsAndPrintsAsItsText)
{
   const auto standsForItsText = [](F64 value) -> ::testing::AssertionResult
   {
      char text[ScriptNumbers::NumberTextSize];
      ScriptNumbers::formatF64(text, value);
      // The finite check is needed because "inf" and "nan" contain no 'e' either. Zero is left
      // out, so fixedTextValue is expected to refuse it.
      const bool fixed = value != 0 && std::isfinite(value) && !std::strchr(text, 'e');
      const F64 read = ScriptNumbers::fixedTextValue(value);
      // NaN is the answer for "no plain decimal text", so the result must be NaN exactly when
      // fixed is false. The comparison catches a wrong refusal and a wrong acceptance alike.
      if (std::isnan(read) == fixed)
      {
         return ::testing::AssertionFailure() << value << " prints " << text;
      }
      if (!fixed)
      {
         return ::testing::AssertionSuccess();
      }
      // The float a variable keeps of it prints the text again and reads as its integer.
      const F32 number = ScriptNumbers::f64ToF32(read);
      char reprinted[ScriptNumbers::NumberTextSize];
      ScriptNumbers::formatF64(reprinted, F64(number));
      // For 1/3 the text is "0.333333", so read must be the double of that text and not 1/3, its
      // float must print "0.333333" again, and the integer must be 0 whether taken from the text,
      // the float or the double.
      if (std::bit_cast<U64>(read) != std::bit_cast<U64>(ScriptNumbers::textToF64(text)) ||
          std::strcmp(reprinted, text) != 0 || ScriptNumbers::textToS32(text) != mTruncToS32(number) ||
          ScriptNumbers::textToS32(text) != S32(read))
      {
         return ::testing::AssertionFailure() << value << " prints " << text << ", its float " << reprinted;
      }
      return ::testing::AssertionSuccess();
   };
   // Gathers values around both ends of plain decimals: 0.0001 is still written out while 1e-5 is
   // not, and 999999.4 prints as 999999 while 999999.6 rounds up into the exponent form.
   const F64 edges[] = {0.0001,   0.000099999949, 0.00009999995, 0.1,       0.25,      -0.5,   1.5,
                        999999.4, 999999.5,       999999.6,      99999.95,  -99999.95, 1e-5,   1e6,
                        0.0,      -0.0,           1.0 / 3.0,     -2.0 / 3.0, 12345.65, 0.123456789};
   for (const F64 value : edges)
   {
      EXPECT_TRUE(standsForItsText(value));
   }
   BitsSequence next(0x2545f4914f6cdd1dull);
   constexpr int SampleSize = 200000;
   for (int i = 0; i < SampleSize; ++i)
   {
      const U64 bits = next();
      // Any double of the decimal exponents around plain decimals, any float there, and halfway
      // cases of six digits.
      const F64 scale = std::pow(10.0, S32(bits % 13) - 6);
      // The top 53 bits become a fraction below 1, stretched to run from 1 to 10 and scaled by
      // 10^-6 to 10^6. Bit 10 picks the sign and lies just below the bits used for the fraction.
      const F64 any = (F64(bits >> 11) * 0x1p-53 * 9 + 1) * scale * (bits & 1024 ? -1 : 1);
      ASSERT_TRUE(standsForItsText(any));
      // Rounding to float first gives the values a 32-bit variable can hold, whose digits beyond
      // the sixth differ from those of the double.
      ASSERT_TRUE(standsForItsText(F64(F32(any))));
      // Seven digits ending in 5 are scaled by 10^-10 to 10^0, which spans from about 0.0001 to
      // ten million and so crosses both ends of the plain form.
      const F64 tie = F64((bits % 900000 + 100000) * 10 + 5) * std::pow(10.0, S32(bits >> 60) % 11 - 10);
      ASSERT_TRUE(standsForItsText(tie));
      // One step toward zero from the tie, where a method that rounds too early would still treat
      // the value as the tie itself.
      ASSERT_TRUE(standsForItsText(std::nextafter(tie, 0.0)));
   }
}
