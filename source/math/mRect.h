#pragma once
// Rectangles: a point and an extent. A rectangle covers the points from its point up to, and
// not including, point + extent.

#include "math/mPoint.h"

class RectI
{
public:
   constexpr RectI() = default;
   constexpr RectI(const Point2I& inPoint, const Point2I& inExtent) : point(inPoint), extent(inExtent) {}
   constexpr RectI(S32 x, S32 y, S32 width, S32 height) : point(x, y), extent(width, height) {}

   // Becomes the overlap of the two. Without an overlap the extents computed stay (0 or
   // negative) and the result is false.
   bool intersect(const RectI& other);
   bool pointInRect(const Point2I& p) const;

   bool operator==(const RectI&) const = default;

   Point2I point;
   Point2I extent;
};

class RectF
{
public:
   constexpr RectF() = default;
   constexpr RectF(const Point2F& inPoint, const Point2F& inExtent) : point(inPoint), extent(inExtent) {}
   constexpr RectF(F32 x, F32 y, F32 width, F32 height) : point(x, y), extent(width, height) {}

   // Becomes the overlap of the two; false when it is empty.
   bool intersect(const RectF& other);

   bool operator==(const RectF&) const = default;

   Point2F point;
   Point2F extent;
};
