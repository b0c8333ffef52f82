#pragma once
// The small rotation and scale values every shape keeps its keys in: the packed rotation, its
// fast interpolation, and the scale along rotated axes with its application to a transform.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "platform/types.h"

// A rotation stored at a quarter of its float size; not normalised when unpacked.
struct PackedQuat
{
   QuatF& unpack(QuatF& out) const;
   PackedQuat& pack(const QuatF& rotation);

   S16 x = 0;
   S16 y = 0;
   S16 z = 0;
   S16 w = 0;
};

// A scale along the axes of rotation.
struct ArbitraryScale
{
   QuatF rotation;
   Point3F scale = Point3F(1.0f, 1.0f, 1.0f);
};

// The shorter-arc linear blend, brought near unit length by a polynomial instead of a square root.
QuatF interpolateRotation(const QuatF& from, const QuatF& to, F32 t);
ArbitraryScale interpolateArbitraryScale(const ArbitraryScale& from, const ArbitraryScale& to, F32 t);

// Each scales in the matrix's local space, before its own rotation and translation.
void applyUniformScale(MatrixF& transform, F32 scale);
void applyAlignedScale(MatrixF& transform, const Point3F& scale);
void applyArbitraryScale(MatrixF& transform, const ArbitraryScale& scale);
