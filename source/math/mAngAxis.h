#pragma once
// A rotation as an axis and an angle in radians.

#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"

class AxisAngleF
{
public:
   constexpr AxisAngleF() = default;
   constexpr AxisAngleF(const Point3F& inAxis, F32 inAngle) : axis(inAxis), angle(inAngle) {}

   // A quaternion without rotation axis (w of +-1) gives the axis (1, 0, 0).
   AxisAngleF& setFromQuat(const QuatF& q);
   AxisAngleF& setFromMatrix(const MatrixF& m);
   // A zero axis gives the identity.
   MatrixF& setMatrix(MatrixF& out) const;

   bool operator==(const AxisAngleF&) const = default;

   Point3F axis;
   F32 angle = 0.0f;
};
