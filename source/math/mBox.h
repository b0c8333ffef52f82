#pragma once
// An axis-aligned box in three dimensions.

#include "math/mPoint.h"

class Box3F
{
public:
   constexpr Box3F() = default;
   constexpr Box3F(const Point3F& inMin, const Point3F& inMax) : min(inMin), max(inMax) {}

   bool operator==(const Box3F&) const = default;

   Point3F min;
   Point3F max;
};
