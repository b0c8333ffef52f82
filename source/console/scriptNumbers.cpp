#include "console/scriptNumbers.h"

#include "core/utility.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cmath>
#include <cstdlib>

namespace
{
   // Up to this many digits a decimal integer is exact in a double and needs no library parse.
   constexpr U32 ExactDigits = 15;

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
   return std::strtod(text, nullptr);
}

S32 ScriptNumbers::textToS32(const char* text)
{
   S64 plain;
   if (readPlainInteger(text, 9, &plain))
   {
      return S32(plain);
   }
   return strToInt(text);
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
   *asFloat = std::strtod(text, nullptr);
   *asInt = textToS32(text);
}

U32 ScriptNumbers::formatS32(char* out, S32 value)
{
   return U32(strLength(intToStr(out, value)));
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
   return U32(strFormat(out, NumberTextSize, "%g", value));
}
