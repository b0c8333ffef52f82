#include "console/scriptNumbers.h"

#include "core/utility.h"
#include "platform/decimalText.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
   using DecimalText::ExactDigits;
   using DecimalText::readShortDecimal;

   // The value of text when it is nothing but an optional sign and at most maxDigits decimal
   // digits; false otherwise (the library then reads it).
   bool readPlainInteger(const char* text, U32 maxDigits, S64* value)
   {
      const char* p = text;
      const bool negative = *p == '-';
      if (*p == '-' || *p == '+')
      {
         p++;
      }
      S64 magnitude = 0;
      U32 digits = 0;
      while (*p >= '0' && *p <= '9')
      {
         if (++digits > maxDigits)
         {
            return false;
         }
         magnitude = magnitude * 10 + (*p++ - '0');
      }
      if (digits == 0 || *p != '\0')
      {
         return false;
      }
      *value = negative ? -magnitude : magnitude;
      return true;
   }

   // Whether text starts with word's three lower-case letters, each in either case. A letter
   // and its capital differ only in the 0x20 bit, which no other character sets to a letter; the
   // end of text never matches, so nothing behind it is read.
   bool startsWithWordNoCase(const char* text, const char* word)
   {
      return (text[0] | 0x20) == word[0] && (text[1] | 0x20) == word[1] && (text[2] | 0x20) == word[2];
   }

   // True when the library reads no number at all from text: its first character can start
   // none (a blank, sign, digit or point can) and it does not start with "inf" or "nan". Both
   // readings are then 0, and most texts that are not numbers ("item5") are known at once.
   bool startsWithoutNumber(const char* text)
   {
      const char c = *text;
      if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ' ' || (c >= '\t' && c <= '\r'))
      {
         return false;
      }
      return !startsWithWordNoCase(text, "inf") && !startsWithWordNoCase(text, "nan");
   }



   constexpr U32 SignificantDigits = 6;
   constexpr U64 SmallestSixDigits = 100000;
   constexpr U64 BeyondSixDigits = 1000000;

   unsigned __int128 powerOfTen(S32 exponent)
   {
      unsigned __int128 power = 1;
      for (S32 i = 0; i < exponent; ++i)
      {
         power *= 10;
      }
      return power;
   }

   // The six significant digits that "%g" keeps of magnitude (rounded to nearest, ties to even,
   // from the exact binary value) and the decimal exponent of the first. False outside
   // [2^-16, 2^63), where the exact integer arithmetic below would not fit.
   bool roundToSixDigits(F64 magnitude, U64* kept, S32* exponent)
   {
      if (!(magnitude >= 0x1p-16 && magnitude < 0x1p63))
      {
         return false;
      }
      int binaryExponent;
      const U64 mantissa = U64(std::ldexp(std::frexp(magnitude, &binaryExponent), 53));
      // magnitude = mantissa * 2^shift exactly.
      const S32 shift = binaryExponent - 53;
      // log10(2) from below: the estimate is the exponent or one above it.
      S32 decimal = S32(std::floor((binaryExponent - 1) * 0.30102999566398119521));
      for (;;)
      {
         // magnitude * 10^(5 - decimal) = numerator / denominator.
         const S32 scale = S32(SignificantDigits) - 1 - decimal;
         unsigned __int128 numerator = mantissa;
         unsigned __int128 denominator = 1;
         numerator *= scale > 0 ? powerOfTen(scale) : 1;
         denominator *= scale < 0 ? powerOfTen(-scale) : 1;
         numerator <<= shift > 0 ? shift : 0;
         denominator <<= shift < 0 ? -shift : 0;
         U64 whole = U64(numerator / denominator);
         if (whole >= BeyondSixDigits)
         {
            decimal++;
            continue;
         }
         if (whole < SmallestSixDigits)
         {
            decimal--;
            continue;
         }
         const unsigned __int128 twiceRest = 2 * (numerator % denominator);
         if (twiceRest > denominator || (twiceRest == denominator && (whole & 1) != 0))
         {
            whole++;
         }
         if (whole == BeyondSixDigits)
         {
            whole = SmallestSixDigits;
            decimal++;
         }
         *kept = whole;
         *exponent = decimal;
         return true;
      }
   }

   // "%g" of a value whose six digits and exponent roundToSixDigits gave.
   U32 writeSixDigits(char* out, bool negative, U64 kept, S32 exponent)
   {
      char digits[SignificantDigits];
      for (S32 i = S32(SignificantDigits) - 1; i >= 0; --i)
      {
         digits[i] = char('0' + kept % 10);
         kept /= 10;
      }
      U32 count = SignificantDigits;
      while (count > 1 && digits[count - 1] == '0')
      {
         count--;
      }
      char* p = out;
      if (negative)
      {
         *p++ = '-';
      }
      if (exponent < -4 || exponent >= S32(SignificantDigits))
      {
         *p++ = digits[0];
         if (count > 1)
         {
            *p++ = '.';
            memCopy(p, digits + 1, count - 1);
            p += count - 1;
         }
         *p++ = 'e';
         *p++ = exponent < 0 ? '-' : '+';
         const U32 size = U32(exponent < 0 ? -exponent : exponent);
         if (size >= 100)
         {
            *p++ = char('0' + size / 100);
         }
         *p++ = char('0' + size / 10 % 10);
         *p++ = char('0' + size % 10);
      }
      else if (exponent >= 0)
      {
         const U32 wholeDigits = U32(exponent) + 1;
         for (U32 i = 0; i < wholeDigits; ++i)
         {
            *p++ = digits[i];
         }
         if (count > wholeDigits)
         {
            *p++ = '.';
            memCopy(p, digits + wholeDigits, count - wholeDigits);
            p += count - wholeDigits;
         }
      }
      else
      {
         *p++ = '0';
         *p++ = '.';
         for (S32 i = -1; i > exponent; --i)
         {
            *p++ = '0';
         }
         memCopy(p, digits, count);
         p += count;
      }
      *p = '\0';
      return U32(p - out);
   }
}

S32 ScriptNumbers::hexDigitsToS32(const char* digits, dsize_t count)
{
   U32 value = 0;
   for (dsize_t i = 0; i < count; ++i)
   {
      value = (value << 4) | static_cast<U32>(hexDigitValue(static_cast<U8>(digits[i])));
   }
   return static_cast<S32>(value);
}

S32 ScriptNumbers::decimalDigitsToS32(const char* digits, dsize_t count)
{
   U64 value = 0;
   for (dsize_t i = 0; i < count; ++i)
   {
      value = value * 10 + static_cast<U64>(digits[i] - '0');
      if (value > static_cast<U64>(S32_MAX))
      {
         return S32_MAX;
      }
   }
   return static_cast<S32>(value);
}

F64 ScriptNumbers::textToF64(const char* text)
{
   S64 plain;
   if (readPlainInteger(text, ExactDigits, &plain))
   {
      // "-0" is the negative zero, as the library reads it.
      return plain == 0 && *text == '-' ? -0.0 : F64(plain);
   }
   F64 value;
   if (readShortDecimal(text, &value))
   {
      return value;
   }
   return startsWithoutNumber(text) ? 0.0 : std::strtod(text, nullptr);
}

S32 ScriptNumbers::textToS32(const char* text)
{
   S64 plain;
   if (readPlainInteger(text, 9, &plain))
   {
      return S32(plain);
   }
   return startsWithoutNumber(text) ? 0 : strToInt(text);
}

void ScriptNumbers::textToNumbers(const char* text, F64* asFloat, S32* asInt)
{
   S64 plain;
   if (readPlainInteger(text, ExactDigits, &plain))
   {
      *asFloat = plain == 0 && *text == '-' ? -0.0 : F64(plain);
      // The library's integer reading saturates where the value leaves the 32-bit range.
      *asInt = plain > S32_MAX ? S32_MAX : plain < S32_MIN ? S32_MIN : S32(plain);
      return;
   }
   if (startsWithoutNumber(text))
   {
      *asFloat = 0.0;
      *asInt = 0;
      return;
   }
   if (!readShortDecimal(text, asFloat))
   {
      *asFloat = std::strtod(text, nullptr);
   }
   *asInt = textToS32(text);
}

F64 ScriptNumbers::fixedTextValue(F64 value)
{
   U64 kept;
   S32 exponent;
   // "%g" writes plain decimals for decimal exponents from -4 to 5.
   if (value == 0 || !roundToSixDigits(std::fabs(value), &kept, &exponent) || exponent < -4 ||
       exponent >= S32(SignificantDigits))
   {
      return std::numeric_limits<F64>::quiet_NaN();
   }
   // The text's digits over its power of ten, both exact in a double: one division rounds as
   // reading the text does.
   const F64 magnitude = F64(kept) / F64(powerOfTen(S32(SignificantDigits) - 1 - exponent));
   return value < 0 ? -magnitude : magnitude;
}

U32 ScriptNumbers::formatS32(char* out, S32 value)
{
   // "-2147483648" is the longest text.
   char* end = std::to_chars(out, out + 11, value).ptr;
   *end = '\0';
   return U32(end - out);
}

U32 ScriptNumbers::formatF64(char* out, F64 value)
{
   // Whole numbers below a million are printed by "%g" as plain integers.
   if (value > -1e6 && value < 1e6 && value == F64(S32(value)))
   {
      if (value == 0 && std::signbit(value))
      {
         strCopy(out, "-0");
         return 2;
      }
      return formatS32(out, S32(value));
   }
   U64 kept;
   S32 exponent;
   if (roundToSixDigits(std::fabs(value), &kept, &exponent))
   {
      return writeSixDigits(out, value < 0, kept, exponent);
   }
   return U32(strFormat(out, NumberTextSize, "%g", value));
}
