#include "platform/decimalText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
   // Powers of ten that a double holds exactly.
   constexpr F64 ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
   constexpr S32 LargestExactPower = 22;

   constexpr U64 DecimalsScale = 1000000;
   // A fraction of a 24-bit significand shifted further than this is under half a millionth.
   constexpr S32 LongestFractionShift = 44;

   char* writeUnsigned(char* out, unsigned __int128 value)
   {
      char reversed[40];
      U32 count = 0;
      do
      {
         reversed[count++] = char('0' + U32(value % 10));
         value /= 10;
      } while (value != 0);
      while (count > 0)
      {
         *out++ = reversed[--count];
      }
      return out;
   }
}

bool DecimalText::readShortDecimal(const char* text, F64* value)
{
   const char* p = text;
   const bool negative = *p == '-';
   if (*p == '-' || *p == '+')
   {
      p++;
   }
   U64 digits = 0;
   U32 significant = 0;
   S32 scale = 0;
   bool anyDigit = false;
   bool afterPoint = false;
   for (;; p++)
   {
      if (*p == '.' && !afterPoint)
      {
         afterPoint = true;
         continue;
      }
      if (*p < '0' || *p > '9')
      {
         break;
      }
      anyDigit = true;
      if (digits != 0 || *p != '0')
      {
         if (++significant > ExactDigits)
         {
            return false;
         }
         digits = digits * 10 + U64(*p - '0');
      }
      scale -= afterPoint ? 1 : 0;
   }
   if (!anyDigit)
   {
      return false;
   }
   if (*p == 'e' || *p == 'E')
   {
      p++;
      const bool negativeExponent = *p == '-';
      if (*p == '-' || *p == '+')
      {
         p++;
      }
      S32 exponent = 0;
      U32 exponentDigits = 0;
      for (; *p >= '0' && *p <= '9'; p++)
      {
         if (++exponentDigits > 3)
         {
            return false;
         }
         exponent = exponent * 10 + (*p - '0');
      }
      if (exponentDigits == 0)
      {
         return false;
      }
      scale += negativeExponent ? -exponent : exponent;
   }
   // The library stops at a blank as at the end, so a vector's first number reads the same way.
   const bool ends = *p == '\0' || *p == ' ' || *p == '\t' || *p == '\n';
   if (!ends || scale < -LargestExactPower || scale > LargestExactPower)
   {
      return false;
   }
   // The digits and the power are both exact in a double, so one multiplication or division
   // rounds as the library's reading does.
   const F64 magnitude =
      scale >= 0 ? F64(digits) * ExactPowersOfTen[scale] : F64(digits) / ExactPowersOfTen[-scale];
   *value = negative ? -magnitude : magnitude;
   return true;
}

U32 DecimalText::formatFixed(char* out, F32 value)
{
   if (!std::isfinite(value))
   {
      return U32(std::snprintf(out, FixedTextSize, "%f", F64(value)));
   }
   // value is significand * 2^exponent exactly; the decimals are that times a million, rounded
   // to the nearest with ties to even, as the library rounds.
   const U32 bits = std::bit_cast<U32>(value);
   const U32 storedExponent = (bits >> 23) & 0xff;
   const U64 significand = storedExponent == 0 ? bits & 0x7fffff : (bits & 0x7fffff) | 0x800000;
   const S32 exponent = (storedExponent == 0 ? 1 : S32(storedExponent)) - 150;

   unsigned __int128 whole = 0;
   U64 decimals = 0;
   if (exponent >= 0)
   {
      whole = static_cast<unsigned __int128>(significand) << exponent;
   }
   else
   {
      const S32 shift = -exponent;
      whole = shift < 64 ? significand >> shift : 0;
      if (shift <= LongestFractionShift)
      {
         const U64 fraction = significand & ((U64(1) << shift) - 1);
         const U64 scaled = fraction * DecimalsScale;
         decimals = scaled >> shift;
         const U64 rest = scaled & ((U64(1) << shift) - 1);
         const U64 half = U64(1) << (shift - 1);
         if (rest > half || (rest == half && (decimals & 1) != 0))
         {
            decimals++;
         }
         if (decimals == DecimalsScale)
         {
            decimals = 0;
            whole++;
         }
      }
   }

   char* p = out;
   if (bits >> 31)
   {
      *p++ = '-';
   }
   p = writeUnsigned(p, whole);
   *p++ = '.';
   for (U64 place = DecimalsScale / 10; place != 0; place /= 10)
   {
      *p++ = char('0' + (decimals / place) % 10);
   }
   *p = '\0';
   return U32(p - out);
}
