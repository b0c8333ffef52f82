/*
 * Holds the project's decimal formatting and reading against the C library, character for
 * character when writing and bit for bit when reading. Chosen edge cases come first, then random
 * values from fixed seeds, so that a failing value comes up again on the next run. Short texts go
 * through readShortDecimal, and strToFloat has to match the library whether or not that reader
 * accepts the text.
 */
#include "platform/decimalText.h"
#include "platform/platformString.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{
   std::string libraryFixed(F32 value)
   {
      char text[DecimalText::FixedTextSize];
      // A smaller buffer would cut the text: the largest negative float needs a sign, 39 digits, a
      // point and six decimals, 47 characters plus the terminator.
      std::snprintf(text, sizeof(text), "%f", F64(value));
      return text;
   }

   std::string fixed(F32 value)
   {
      char text[DecimalText::FixedTextSize];
      const U32 length = DecimalText::formatFixed(text, value);
      EXPECT_EQ(length, std::strlen(text));
      return text;
   }
}

TEST(DecimalTexts, FixedFormattingWritesTheLibrarysTextForEveryKindOfFloat)
{
   const F32 edges[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 0.0078125f, 0.0234375f, 0.9999995f, 0.99999994f,
                        999999.94f, 16777216.0f, 16777217.0f, 1e-7f, -1e-7f, 5e-7f, 4.9999997e-7f,
                        std::numeric_limits<F32>::max(), -std::numeric_limits<F32>::max(),
                        std::numeric_limits<F32>::min(), std::numeric_limits<F32>::denorm_min(),
                        std::numeric_limits<F32>::infinity(), -std::numeric_limits<F32>::infinity(),
                        std::numeric_limits<F32>::quiet_NaN()};
   for (const F32 value : edges)
   {
      EXPECT_EQ(fixed(value), libraryFixed(value)) << std::bit_cast<U32>(value);
   }
   // Halves of a millionth fall on ties, which go to the even neighbour.
   for (U32 numerator = 1; numerator < 4096; numerator += 2)
   {
      // An odd count of 128ths has a 5 as its seventh and last decimal: 1/128 = 0.0078125 becomes
      // 0.007812, and 3/128 = 0.0234375 becomes 0.023438.
      const F32 value = F32(numerator) / 128.0f;
      EXPECT_EQ(fixed(value), libraryFixed(value)) << numerator;
   }
   std::mt19937 random(7);
   for (int i = 0; i < 200000; i++)
   {
      // Every 32-bit pattern is some float, so this also reaches subnormals, infinities and NaNs.
      const F32 value = std::bit_cast<F32>(U32(random()));
      ASSERT_EQ(fixed(value), libraryFixed(value)) << std::bit_cast<U32>(value);
      // Game values: positions and sizes of a few thousand units with a few decimals.
      const F32 near = F32(S32(random() % 2000000) - 1000000) / F32(1 << (random() % 12));
      ASSERT_EQ(fixed(near), libraryFixed(near)) << near;
   }
}

TEST(DecimalTexts, ShortDecimalsReadAsTheLibraryReadsThemAndOthersAreLeftToIt)
{
   struct Case
   {
      const char* text;
      bool shortForm;
   };
   // The limits lie at fifteen digits and at powers of ten an F64 holds exactly: 3.4e-21 is 34 /
   // 10^22, but 3.4e-22 would need 10^23. A blank may follow the number but not lead it.
   const Case cases[] = {{"0", true},          {"-0", true},          {"12.5", true},       {"-0.25", true},
                         {"1.23457e+06", true}, {"3.4e-21", true},     {".5", true},         {"5.", true},
                         {"+7", true},          {"123456789012345", true},
                         {"3.000000 4.000000", true}, {"-1.5\t2", true}, {"7\n", true},
                         {"1234567890123456", false}, {"1e23", false}, {"3.4e-22", false},     {" 1", false},
                         {"1,5", false},        {"1e 5", false},
                         {"1.5abc", false},     {"0x10", false},       {"inf", false},       {"", false},
                         {"-", false},          {".", false},          {"1e", false},        {"1e+1000", false}};
   for (const Case& c : cases)
   {
      F64 value = 0;
      EXPECT_EQ(DecimalText::readShortDecimal(c.text, &value), c.shortForm) << c.text;
      if (c.shortForm)
      {
         // Bits are compared because -0 and 0 are equal as numbers, and "-0" must keep its sign.
         EXPECT_EQ(std::bit_cast<U64>(value), std::bit_cast<U64>(std::strtod(c.text, nullptr))) << c.text;
      }
      EXPECT_EQ(std::bit_cast<U32>(strToFloat(c.text)), std::bit_cast<U32>(F32(std::strtod(c.text, nullptr))))
         << c.text;
   }
   // Every float's own "%f" text reads back through the short form to the library's value.
   std::mt19937 random(11);
   for (int i = 0; i < 100000; i++)
   {
      // At most eight digits stand before the point and six after it, so the texts stay below the
      // fifteen digits the short form takes.
      const F32 value = F32(S32(random() % 20000000) - 10000000) / F32(1 << (random() % 16));
      const std::string text = libraryFixed(value);
      ASSERT_EQ(std::bit_cast<U32>(strToFloat(text.c_str())), std::bit_cast<U32>(F32(std::strtod(text.c_str(), nullptr))))
         << text;
   }
}
