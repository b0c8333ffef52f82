#include "console/scriptNumbers.h"

#include "core/utility.h"
#include "platform/platformString.h"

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
   F64 value = 0;
   if (strScan(text, "%lf", &value) != 1)
   {
      return 0;
   }
   return value;
}

S32 ScriptNumbers::f64ToS32(F64 value)
{
   // Exactly the doubles that truncate into the range; NaN fails both comparisons.
   if (value > -2147483649.0 && value < 2147483648.0)
   {
      return static_cast<S32>(value);
   }
   return S32_MIN;
}
