/*
 * Gives the engine short names for fixed-width numbers and characters, with their limits and a
 * helper for single-bit masks.
 */
#pragma once
// The engine's fixed-width value types. Every file and wire format is described in these.

#include <cstddef>
#include <cstdint>

typedef int8_t S8;
typedef uint8_t U8;
typedef int16_t S16;
typedef uint16_t U16;
typedef int32_t S32;
typedef uint32_t U32;
typedef int64_t S64;
typedef uint64_t U64;
typedef float F32;
typedef double F64;

typedef char UTF8;
typedef char16_t UTF16;
typedef char32_t UTF32;

typedef size_t dsize_t;

constexpr S8 S8_MIN = INT8_MIN;
constexpr S8 S8_MAX = INT8_MAX;
constexpr U8 U8_MAX = UINT8_MAX;
constexpr S16 S16_MIN = INT16_MIN;
constexpr S16 S16_MAX = INT16_MAX;
constexpr U16 U16_MAX = UINT16_MAX;
constexpr S32 S32_MIN = INT32_MIN;
constexpr S32 S32_MAX = INT32_MAX;
constexpr U32 U32_MAX = UINT32_MAX;
constexpr F32 F32_MAX = 3.402823466e+38F;
// The smallest positive normal value, unlike the integer minimums; the most negative float is
// -F32_MAX.
constexpr F32 F32_MIN = 1.175494351e-38F;

// n must be below 32, the width of the shifted value; BIT(3) is 8.
constexpr U32 BIT(U32 n)
{
   return 1u << n;
}
