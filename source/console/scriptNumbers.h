#pragma once
// The script language's numeric rules: conversions between text and numbers, the interpreter's
// 64-bit integer arithmetic and its float conversions, written out so that every platform gives
// the same values and nothing is left undefined.

#include "platform/types.h"

#include <bit>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ScriptNumbers
{
   // Room a formatted number needs, terminator included.
   constexpr U32 NumberTextSize = 32;

   // ---- Literals ----------------------------------------------------------------------------------

   // Hexadecimal digits to a 32-bit value: each digit shifts the value left by four bits, so
   // only the last eight digits count ("0x1ffffffff" is -1, "0x100000000" is 0).
   S32 hexDigitsToS32(const char* digits, dsize_t count);

   // Decimal digits (no sign) to a 32-bit value; values above 2147483647 give 2147483647.
   S32 decimalDigitsToS32(const char* digits, dsize_t count);

   // ---- Text and numbers --------------------------------------------------------------------------

   // The number at the start of text (leading blanks, sign, decimals, exponent, "inf", "nan"),
   // 0 when text does not start with one.
   F64 textToF64(const char* text);

   // The decimal integer at the start of text (leading blanks, sign), 0 when there is none;
   // values beyond the 32-bit range give the nearest end of it.
   S32 textToS32(const char* text);

   // Both readings of one text, as textToF64 and textToS32 give them, reading it once where
   // it is a plain integer.
   void textToNumbers(const char* text, F64* asFloat, S32* asInt);

   // "%d" and "%g" into out (NumberTextSize bytes); each returns the length written.
   U32 formatS32(char* out, S32 value);
   U32 formatF64(char* out, F64 value);

   // Whole numbers below a million other than -0: "%g" prints them as plain integers, and
   // reading that text back as a float or an integer gives the value itself.
   inline bool printsAsPlainInteger(F64 value)
   {
      // Inside the range the value truncates to 32 bits; it is whole where the integer converted
      // back has its very bits, which -0 (converted back as +0) has not.
      return std::fabs(value) < 1e6 && std::bit_cast<U64>(F64(S32(value))) == std::bit_cast<U64>(value);
   }

   // Where "%g" prints value in plain decimals (a fraction, or a whole number of six digits that
   // value rounds to), the number its text reads back as (textToF64), found without writing the
   // text; NaN otherwise. That text's integer reading (textToS32) is this number truncated, and a
   // variable holding this number as a float prints that same text.
   F64 fixedTextValue(F64 value);

   // ---- Float conversions -------------------------------------------------------------------------

   // Truncates toward zero. NaN and values outside the 64-bit range give the smallest 64-bit
   // integer, as the processor's conversion does.
   inline S64 f64ToS64(F64 value)
   {
      // -2^63 is a double; every double below 2^63 and not below -2^63 truncates into the range.
      if (value >= -9223372036854775808.0 && value < 9223372036854775808.0)
      {
         return static_cast<S64>(value);
      }
      return INT64_MIN;
   }

   // Rounds to the nearest 32-bit float; values beyond its range become the infinity of their
   // sign, NaN stays NaN.
   inline F32 f64ToF32(F64 value)
   {
#if defined(__SSE2__)
      // The conversion instruction rounds as the default rounding mode does, to nearest, which
      // gives exactly this for every value: one instruction, no tests.
      return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(value)));
#else
      constexpr F64 largest = F64(F32_MAX);
      // Half a unit in the last place above the largest float: from there on rounding reaches
      // infinity.
      constexpr F64 roundsToInfinity = largest + 0x1p103;
      if ((value >= -largest && value <= largest) || std::isnan(value))
      {
         return static_cast<F32>(value);
      }
      if (value >= roundsToInfinity || value <= -roundsToInfinity)
      {
         return value > 0 ? HUGE_VALF : -HUGE_VALF;
      }
      return value > 0 ? F32_MAX : -F32_MAX;
#endif
   }

   // ---- The interpreter's integer stack -----------------------------------------------------------

   // A 32-bit value entering the stack from a constant, a text or an object id: its bits read
   // as an unsigned number.
   inline S64 widenUnsigned(S32 value)
   {
      return S64(U32(value));
   }

   // A 32-bit value entering the stack from a variable or a native result: with its sign.
   inline S64 widenSigned(S32 value)
   {
      return value;
   }

   // An integer leaving the stack as text or into a variable: its low 32 bits, signed.
   inline S32 low32(S64 value)
   {
      return S32(U32(U64(value)));
   }

   // left % right with the sign of left; 0 when right is 0 (and for the smallest integer by -1).
   inline S64 remainder(S64 left, S64 right)
   {
      if (right == 0 || right == -1)
      {
         return 0;
      }
      return left % right;
   }

   // Shifts by the low byte of count. Left: counts of 64 or more give 0. Right (arithmetic):
   // counts of 64 or more give all sign bits.
   inline S64 shiftLeft(S64 value, S64 count)
   {
      const U32 bits = U32(U64(count) & 0xff);
      if (bits >= 64)
      {
         return 0;
      }
      return S64(U64(value) << bits);
   }

   inline S64 shiftRight(S64 value, S64 count)
   {
      const U32 bits = U32(U64(count) & 0xff);
      if (bits >= 64)
      {
         return value < 0 ? -1 : 0;
      }
      // Right shifts of negative values are arithmetic in C++20.
      return value >> bits;
   }
}
