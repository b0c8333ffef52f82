#pragma once
// The scalar helpers the whole engine uses on floats. The transcendental functions compute in
// double precision and narrow the result, so every platform gives the same F32 values.

#include "platform/types.h"

#include <cmath>

constexpr F32 M_PI_F = 3.14159265358979323846f;
constexpr F64 M_PI_D = 3.14159265358979323846;
constexpr F32 M_HALFPI_F = 1.57079632679489661923f;

// The one float-to-integer conversion of the engine: truncates toward zero. NaN, infinities and
// values outside the 32-bit range give -2147483648, the value an x86 conversion yields for them,
// so such input never reaches an undefined conversion.
inline S32 mTruncToS32(F64 value)
{
#if defined(__SSE2__)
   // The conversion instruction itself: one instruction, no test. Written as the instruction:
   // the compiler folds its intrinsic of a value known while compiling as a C++ conversion, which
   // gives 2147483647 for 2^31.
   S32 result;
   __asm__("cvttsd2si %1, %0" : "=r"(result) : "xm"(value));
   return result;
#else
   // One test: the values from -2^31 - 1 (excluded) to -2^31 it leaves out truncate to
   // -2147483648 too.
   if (std::fabs(value) < 2147483648.0)
   {
      return static_cast<S32>(value);
   }
   return S32_MIN;
#endif
}

// The same conversion of a float, which widens to a double of the same value: converted as it
// stands, without widening it first.
inline S32 mTruncToS32(F32 value)
{
#if defined(__SSE2__)
   S32 result;
   __asm__("cvttss2si %1, %0" : "=r"(result) : "xm"(value));
   return result;
#else
   return mTruncToS32(F64(value));
#endif
}

inline F32 mAbsF(F32 value)
{
   return std::fabs(value);
}

inline F32 mMinF(F32 a, F32 b)
{
   return b < a ? b : a;
}

inline F32 mMaxF(F32 a, F32 b)
{
   return b > a ? b : a;
}

// max(low, min(value, high)): low wins when low > high, and for a NaN value.
inline F32 mClampF(F32 value, F32 low, F32 high)
{
   const F32 upper = mMinF(value, high);
   return upper > low ? upper : low;
}

inline F32 mSinF(F32 angle)
{
   return static_cast<F32>(std::sin(static_cast<F64>(angle)));
}

inline F32 mCosF(F32 angle)
{
   return static_cast<F32>(std::cos(static_cast<F64>(angle)));
}

inline F32 mTanF(F32 angle)
{
   return static_cast<F32>(std::tan(static_cast<F64>(angle)));
}

inline F32 mAsinF(F32 value)
{
   return static_cast<F32>(std::asin(static_cast<F64>(value)));
}

inline F32 mAcosF(F32 value)
{
   return static_cast<F32>(std::acos(static_cast<F64>(value)));
}

inline F32 mAtan2F(F32 y, F32 x)
{
   return static_cast<F32>(std::atan2(static_cast<F64>(y), static_cast<F64>(x)));
}

inline F32 mSqrtF(F32 value)
{
   return static_cast<F32>(std::sqrt(static_cast<F64>(value)));
}

inline F32 mPowF(F32 base, F32 exponent)
{
   return static_cast<F32>(std::pow(static_cast<F64>(base), static_cast<F64>(exponent)));
}

inline F32 mLogF(F32 value)
{
   return static_cast<F32>(std::log(static_cast<F64>(value)));
}

inline F32 mFloorF(F32 value)
{
   return std::floor(value);
}

inline F32 mCeilF(F32 value)
{
   return std::ceil(value);
}

// Ordered values compare exactly; equal or unordered ones count as equal only within 0.0001, so
// equal values give true and a NaN gives false.
inline bool mGreaterOrEqualF(F32 a, F32 b)
{
   if (a > b)
   {
      return true;
   }
   if (a < b)
   {
      return false;
   }
   return mAbsF(b - a) < 0.0001f;
}

inline bool mLessOrEqualF(F32 a, F32 b)
{
   if (a < b)
   {
      return true;
   }
   if (a > b)
   {
      return false;
   }
   return mAbsF(b - a) < 0.0001f;
}
