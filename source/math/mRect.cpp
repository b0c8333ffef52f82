/*
 * Intersects rectangles in place and tests points against them. RectI works with the last covered
 * coordinate, hence the - 1 in farEdge and the + 1 in the extents, while RectF subtracts the edges
 * directly. Both take the far edges before they move point, because those depend on the old point.
 */
#include "math/mRect.h"

namespace
{
   S32 maxS32(S32 a, S32 b)
   {
      return a > b ? a : b;
   }

   S32 minS32(S32 a, S32 b)
   {
      return a < b ? a : b;
   }

   F32 maxF32(F32 a, F32 b)
   {
      return a > b ? a : b;
   }

   F32 minF32(F32 a, F32 b)
   {
      return a < b ? a : b;
   }

   // The last covered coordinate, computed without overflowing for extreme rectangles.
   S32 farEdge(S32 start, S32 length)
   {
      return static_cast<S32>(static_cast<S64>(start) + length - 1);
   }
}

bool RectI::intersect(const RectI& other)
{
   const S32 farX = minS32(farEdge(point.x, extent.x), farEdge(other.point.x, other.extent.x));
   const S32 farY = minS32(farEdge(point.y, extent.y), farEdge(other.point.y, other.extent.y));
   point.x = maxS32(point.x, other.point.x);
   point.y = maxS32(point.y, other.point.y);
   // For starts 0 and 5, both 10 wide, farX is 9 and point.x is 5, so the width is 9 - 5 + 1 = 5.
   extent.x = static_cast<S32>(static_cast<S64>(farX) - point.x + 1);
   extent.y = static_cast<S32>(static_cast<S64>(farY) - point.y + 1);
   return extent.x >= 1 && extent.y >= 1;
}

bool RectI::pointInRect(const Point2I& p) const
{
   // The sums are made in 64 bits, so a far edge past the S32 range does not wrap.
   return static_cast<S64>(p.x) >= point.x && static_cast<S64>(p.x) < static_cast<S64>(point.x) + extent.x &&
          static_cast<S64>(p.y) >= point.y && static_cast<S64>(p.y) < static_cast<S64>(point.y) + extent.y;
}

bool RectF::intersect(const RectF& other)
{
   const F32 farX = minF32(point.x + extent.x, other.point.x + other.extent.x);
   const F32 farY = minF32(point.y + extent.y, other.point.y + other.extent.y);
   point.x = maxF32(point.x, other.point.x);
   point.y = maxF32(point.y, other.point.y);
   extent.x = farX - point.x;
   extent.y = farY - point.y;
   // Rectangles that only touch get an extent of 0 and count as apart.
   return extent.x > 0.0f && extent.y > 0.0f;
}
