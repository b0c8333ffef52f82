#pragma once
// Decimal texts of numbers, read and written exactly as the runtime library does, without its
// general machinery for the common short forms.

#include "platform/types.h"

namespace DecimalText
{
   // Up to this many digits a decimal integer is exact in a double.
   constexpr U32 ExactDigits = 15;

   // The value of text when it starts with an optional sign, at most ExactDigits significant
   // decimal digits with an optional point, and an optional exponent that keeps the scale within
   // the exact powers of ten ("1.23457e+06", "-0.25"), then ends or goes on after a blank, tab or
   // new line ("3.000000 4.000000"); false otherwise, and the library reads it.
   bool readShortDecimal(const char* text, F64* value);

   // Room formatFixed needs: the largest F32 has 39 integer digits, then a sign, a point, six
   // decimals and the terminator.
   constexpr U32 FixedTextSize = 48;

   // "%f" of value into out, the same text the library writes; returns its length.
   U32 formatFixed(char* out, F32 value);
}
