#pragma once
// The 2D layer's vector and rotation matrix. A vector may carry a mark saying it is already given
// in a body's own frame (centred on the body, unrotated), which the point-in-object test passes to
// the segment test.

#include "math/mMathFn.h"
#include "platform/types.h"

// A magnitude below this counts as zero throughout the 2D layer.
constexpr F32 O2D_EPSILON = 0.0001f;

struct o2dVector
{
   F32 x = 0.0f;
   F32 y = 0.0f;
   // True when the point is in a body's own frame.
   bool localFrame = false;

   constexpr o2dVector() = default;
   constexpr o2dVector(F32 inX, F32 inY) : x(inX), y(inY) {}

   o2dVector operator+(const o2dVector& other) const { return {x + other.x, y + other.y}; }
   o2dVector operator-(const o2dVector& other) const { return {x - other.x, y - other.y}; }
   o2dVector operator*(F32 scale) const { return {x * scale, y * scale}; }
   o2dVector& operator+=(const o2dVector& other)
   {
      x += other.x;
      y += other.y;
      return *this;
   }
   F32 dot(const o2dVector& other) const { return x * other.x + y * other.y; }
   // Exchanges x and y with the other vector's, each keeping its own frame mark.
   void swap(o2dVector& other)
   {
      const F32 otherX = other.x;
      const F32 otherY = other.y;
      other.x = x;
      other.y = y;
      x = otherX;
      y = otherY;
   }
   F32 lenSquared() const { return x * x + y * y; }
   F32 len() const { return mSqrtF(lenSquared()); }
   bool isNearZero() const { return len() < O2D_EPSILON; }
   // Unit length when longer than 0; returns the old length.
   F32 normaliseSafe() { return normaliseSafeTo(1.0f); }
   // The given length when longer than 0; returns the old length.
   F32 normaliseSafeTo(F32 length)
   {
      const F32 old = len();
      if (old > 0.0f)
      {
         const F32 scale = length / old;
         x *= scale;
         y *= scale;
      }
      return old;
   }

   static const o2dVector zero;
};

inline constexpr o2dVector o2dVector::zero{};

// Row order: a point (x, y) maps to (m0 x + m1 y, m2 x + m3 y).
struct o2dMatrix
{
   F32 m[4] = {1.0f, 0.0f, 0.0f, 1.0f};

   // Angle 0 faces -y and 90 faces +x.
   void setRotation(F32 degrees)
   {
      const F32 t = degrees * M_PI_F / -180.0f;
      const F32 c = mCosF(t);
      const F32 s = mSinF(t);
      m[0] = c;
      m[1] = s;
      m[2] = -s;
      m[3] = c;
   }
   o2dVector mul(const o2dVector& v) const { return {m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y}; }
   o2dVector mulTransposed(const o2dVector& v) const
   {
      return {m[0] * v.x + m[2] * v.y, m[1] * v.x + m[3] * v.y};
   }
   void mulInPlace(o2dVector& v) const { v = mul(v); }
   o2dMatrix transposed() const { return {{m[0], m[2], m[1], m[3]}}; }

   static const o2dMatrix identity;
};

inline constexpr o2dMatrix o2dMatrix::identity{};
