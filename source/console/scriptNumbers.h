#pragma once
// The script language's conversions between text and numbers, written out so that every
// platform gives the same values.

#include "platform/types.h"

namespace ScriptNumbers
{
   // Hexadecimal digits to a 32-bit value: each digit shifts the value left by four bits, so
   // only the last eight digits count ("0x1ffffffff" is -1, "0x100000000" is 0).
   S32 hexDigitsToS32(const char* digits, dsize_t count);

   // Decimal digits (no sign) to a 32-bit value; values above 2147483647 give 2147483647.
   S32 decimalDigitsToS32(const char* digits, dsize_t count);

   // The number at the start of text (leading blanks, sign, decimals, exponent, "inf", "nan"),
   // 0 when text does not start with one.
   F64 textToF64(const char* text);

   // Truncates toward zero. NaN and values outside the 32-bit range give -2147483648.
   S32 f64ToS32(F64 value);
}
