/*
 * Independent helpers for hashing, table sizes, bit arithmetic and text scans. They share no
 * changing state: each works from its arguments and the constants below. The text routines read up
 * to the 0 terminator and need a pointer that is not null.
 */
#include "core/utility.h"

#include <bit>

namespace
{
   constexpr U32 GoldenRatio = 0x9e3779b9;

   // Must stay in ascending order, since nextHashTableSize returns the first entry that is large
   // enough.
   constexpr U32 HashTableSizes[] = {53,        97,         193,        389,       769,       1543,
                                     3079,      6151,       12289,      24593,     49157,     98317,
                                     196613,    393241,     786433,     1572869,   3145739,   6291469,
                                     12582917,  25165843,   50331653,   100663319, 201326611, 402653189,
                                     805306457, 1610612741, 3221225473, 4294967291};

   constexpr U32 LargestPowerOfTwo = 0x80000000;

   // Each step changes one value by the other two and can be undone, so different inputs never
   // merge here. Subtraction wraps modulo 2^32. Changing the order or a shift changes the hashes.
   void mix(U32& a, U32& b, U32& c)
   {
      a -= b;
      a -= c;
      a ^= c >> 13;
      b -= c;
      b -= a;
      b ^= a << 8;
      c -= a;
      c -= b;
      c ^= b >> 13;
      a -= b;
      a -= c;
      a ^= c >> 12;
      b -= c;
      b -= a;
      b ^= a << 16;
      c -= a;
      c -= b;
      c ^= b >> 5;
      a -= b;
      a -= c;
      a ^= c >> 3;
      b -= c;
      b -= a;
      b ^= a << 10;
      c -= a;
      c -= b;
      c ^= b >> 15;
   }

   U32 readWord(const U8* bytes)
   {
      // Assembling the word from single bytes gives the same result on any byte order and needs no
      // alignment: 01 02 03 04 gives 0x04030201. The casts keep a byte of 0x80 or more from being
      // shifted into the sign bit of an int.
      return U32(bytes[0]) | (U32(bytes[1]) << 8) | (U32(bytes[2]) << 16) | (U32(bytes[3]) << 24);
   }

   bool isElementSeparator(char c)
   {
      return c == ' ' || c == '\t' || c == '\n';
   }
}

U32 hashBytes(const void* data, U32 length)
{
   const U8* bytes = static_cast<const U8*>(data);
   U32 a = GoldenRatio;
   U32 b = GoldenRatio;
   U32 c = 0;

   U32 left = length;
   while (left >= 12)
   {
      a += readWord(bytes);
      b += readWord(bytes + 4);
      c += readWord(bytes + 8);
      mix(a, b, c);
      bytes += 12;
      left -= 12;
   }

   // The lowest byte of c holds the length, so the tail's bytes for c start one byte up.
   c += length;
   // Enters at the number of bytes left and falls through to 1. With 5 left, bytes[4] goes to b
   // and the other four fill a.
   switch (left)
   {
      case 11:
         c += U32(bytes[10]) << 24;
         [[fallthrough]];
      case 10:
         c += U32(bytes[9]) << 16;
         [[fallthrough]];
      case 9:
         c += U32(bytes[8]) << 8;
         [[fallthrough]];
      case 8:
         b += U32(bytes[7]) << 24;
         [[fallthrough]];
      case 7:
         b += U32(bytes[6]) << 16;
         [[fallthrough]];
      case 6:
         b += U32(bytes[5]) << 8;
         [[fallthrough]];
      case 5:
         b += bytes[4];
         [[fallthrough]];
      case 4:
         a += U32(bytes[3]) << 24;
         [[fallthrough]];
      case 3:
         a += U32(bytes[2]) << 16;
         [[fallthrough]];
      case 2:
         a += U32(bytes[1]) << 8;
         [[fallthrough]];
      case 1:
         a += bytes[0];
         break;
      default:
         break;
   }
   // Runs even when no bytes are left, so the length added to c is mixed in as well.
   mix(a, b, c);
   return c;
}

U32 nextHashTableSize(U32 n)
{
   for (U32 size : HashTableSizes)
   {
      // Strictly greater: 53 gives 97, not 53.
      if (size > n)
      {
         return size;
      }
   }
   return HashTableSizes[sizeof(HashTableSizes) / sizeof(HashTableSizes[0]) - 1];
}

U32 getStringElementCount(const char* text)
{
   U32 count = 0;
   bool inElement = false;
   for (const char* c = text; *c != '\0'; c++)
   {
      const bool separator = isElementSeparator(*c);
      // Counts the starts of elements, so runs of separators and those at either end add nothing:
      // " a  b " gives 2.
      if (!separator && !inElement)
      {
         count++;
      }
      inElement = !separator;
   }
   return count;
}

S32 hexDigitValue(S32 c)
{
   if (c >= '0' && c <= '9')
   {
      return c - '0';
   }
   // Letters past 'F' are accepted too: 'G' gives 16, so a caller that wants base 16 must refuse
   // results above 15.
   if (c >= 'A' && c <= 'Z')
   {
      return c - 'A' + 10;
   }
   if (c >= 'a' && c <= 'z')
   {
      return c - 'a' + 10;
   }
   return -1;
}

U32 nextPowerOfTwo(U32 n)
{
   // std::bit_ceil is undefined when the result does not fit the type, so large values must be
   // caught before it.
   if (n == 0 || n > LargestPowerOfTwo)
   {
      return LargestPowerOfTwo;
   }
   return std::bit_ceil(n);
}

S32 floorLog2(U32 n)
{
   // std::bit_width counts the bits needed: 8 needs 4 and gives 3, while 0 needs none and gives
   // -1.
   return S32(std::bit_width(n)) - 1;
}

void forwardSlash(char* text)
{
   for (char* c = text; *c != '\0'; c++)
   {
      if (*c == '\\')
      {
         *c = '/';
      }
   }
}
