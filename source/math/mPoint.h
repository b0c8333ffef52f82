/*
 * Gives the math code its small value types, whose coordinates are public, start at 0 and can be
 * written directly or, in the integer and float classes, together through set. The defaulted
 * comparisons are exact, coordinate by coordinate, with no tolerance for rounding. The two free
 * functions take Point3F vectors and return new values, leaving their arguments unchanged.
 */
#pragma once
// The point and vector values: integer and float points in two dimensions, float points in
// three and four, and the double-precision points a few routines work on.

#include "platform/types.h"

class Point2I
{
public:
   constexpr Point2I() = default;
   constexpr Point2I(S32 inX, S32 inY) : x(inX), y(inY) {}

   void set(S32 inX, S32 inY)
   {
      x = inX;
      y = inY;
   }

   bool operator==(const Point2I&) const = default;

   S32 x = 0;
   S32 y = 0;
};

class Point2F
{
public:
   constexpr Point2F() = default;
   constexpr Point2F(F32 inX, F32 inY) : x(inX), y(inY) {}

   void set(F32 inX, F32 inY)
   {
      x = inX;
      y = inY;
   }

   bool operator==(const Point2F&) const = default;

   F32 x = 0.0f;
   F32 y = 0.0f;
};

class Point3F
{
public:
   constexpr Point3F() = default;
   constexpr Point3F(F32 inX, F32 inY, F32 inZ) : x(inX), y(inY), z(inZ) {}

   void set(F32 inX, F32 inY, F32 inZ)
   {
      x = inX;
      y = inY;
      z = inZ;
   }

   bool operator==(const Point3F&) const = default;

   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
};

class Point4F
{
public:
   constexpr Point4F() = default;
   constexpr Point4F(F32 inX, F32 inY, F32 inZ, F32 inW) : x(inX), y(inY), z(inZ), w(inW) {}

   void set(F32 inX, F32 inY, F32 inZ, F32 inW)
   {
      x = inX;
      y = inY;
      z = inZ;
      w = inW;
   }

   bool operator==(const Point4F&) const = default;

   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 w = 0.0f;
};

class Point2D
{
public:
   constexpr Point2D() = default;
   constexpr Point2D(F64 inX, F64 inY) : x(inX), y(inY) {}

   bool operator==(const Point2D&) const = default;

   F64 x = 0.0;
   F64 y = 0.0;
};

class Point3D
{
public:
   constexpr Point3D() = default;
   constexpr Point3D(F64 inX, F64 inY, F64 inZ) : x(inX), y(inY), z(inZ) {}

   bool operator==(const Point3D&) const = default;

   F64 x = 0.0;
   F64 y = 0.0;
   F64 z = 0.0;
};

// The sum of products: (1, 2, 3) and (4, 5, 6) give 4 + 10 + 18 = 32. A vector with itself gives
// its squared length.
inline F32 mDot(const Point3F& a, const Point3F& b)
{
   return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order of the arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped
// gives (0, 0, -1).
inline Point3F mCross(const Point3F& a, const Point3F& b)
{
   return Point3F(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
