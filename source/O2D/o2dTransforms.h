#pragma once
// Small conversions between an object's own space and the world, and the tolerance tests the
// mounting, collision, picking and container code share. Every result's frame mark is cleared.

#include "O2D/o2dVector.h"

#include <cmath>

// std::fmod(degrees, 360): an angle inside one turn comes back unchanged (signed zeros too), so
// only the others need the division.
inline F32 fmod360(F32 degrees)
{
   return degrees > -360.0f && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
}

// A vector of the given length pointing at angle degrees: 0 faces -y (up), 90 faces +x.
inline o2dVector polarVector(F32 degrees, F32 length)
{
   const F32 radians = fmod360(degrees) * M_PI_F / 180.0f;
   return o2dVector(mSinF(radians) * length, -mCosF(radians) * length);
}

// M * local + position.
inline o2dVector transformLocalToWorld(const o2dMatrix& matrix, const o2dVector& local, const o2dVector& position)
{
   return matrix.mul(local) + position;
}

// M * (point - origin) + offset.
inline o2dVector transformPointAbout(const o2dVector& origin, const o2dVector& point, const o2dVector& offset,
                                     const o2dMatrix& matrix)
{
   return matrix.mul(point - origin) + offset;
}

// M * (world - position); the caller passes the inverse rotation.
inline o2dVector transformWorldToLocal(const o2dVector& position, const o2dVector& world, const o2dMatrix& matrix)
{
   return matrix.mul(world - position);
}

// centre + M * (point - centre).
inline o2dVector rotatePointAbout(const o2dVector& point, const o2dMatrix& matrix, const o2dVector& centre)
{
   return centre + matrix.mul(point - centre);
}

// The four points each through transformPointAbout.
inline void transformQuad(const o2dVector& origin, const o2dVector* points, const o2dVector& offset,
                          const o2dMatrix& matrix, o2dVector* result)
{
   for (U32 index = 0; index < 4; index++)
   {
      result[index] = transformPointAbout(origin, points[index], offset, matrix);
   }
}

// True when p lies in the axis-aligned box spanned by a and b, edges included.
inline bool isPointInSegmentBox(const o2dVector& a, const o2dVector& b, const o2dVector& p)
{
   const bool inX = a.x <= b.x ? (p.x >= a.x && p.x <= b.x) : (p.x >= b.x && p.x <= a.x);
   const bool inY = a.y <= b.y ? (p.y >= a.y && p.y <= b.y) : (p.y >= b.y && p.y <= a.y);
   return inX && inY;
}

// Slab test of the segment against the box, x first.
bool segmentIntersectsBox(const o2dVector& start, const o2dVector& end, const o2dVector& boxMin,
                          const o2dVector& boxMax);

// True when a and b differ by at least the 2D layer's epsilon.
inline bool floatsDiffer(F32 a, F32 b)
{
   return mAbsF(a - b) >= O2D_EPSILON;
}

// True when both components differ by less than the 2D layer's epsilon.
inline bool pointsEqual(const o2dVector& a, const o2dVector& b)
{
   return mAbsF(a.x - b.x) < O2D_EPSILON && mAbsF(a.y - b.y) < O2D_EPSILON;
}
