#pragma once
// A rotation quaternion (x, y, z, w). The conversions to and from matrices go through the math
// routine table.

#include "math/mMatrix.h"
#include "math/mPoint.h"

class QuatF
{
public:
   constexpr QuatF() = default;
   constexpr QuatF(F32 inX, F32 inY, F32 inZ, F32 inW) : x(inX), y(inY), z(inZ), w(inW) {}

   void set(F32 inX, F32 inY, F32 inZ, F32 inW)
   {
      x = inX;
      y = inY;
      z = inZ;
      w = inW;
   }

   // Angles in radians.
   QuatF& setFromEuler(const Point3F& angles);
   // The axis is used as given, not normalised.
   QuatF& setFromAxisAngle(const Point3F& axis, F32 angle);
   // From the rotation block.
   QuatF& setFromMatrix(const MatrixF& m);
   // The rotation matrix; a quaternion with x, y and z all near 0 gives the identity.
   MatrixF& setMatrix(MatrixF& out) const;
   // A length of 0 gives (0, 0, 0, 1).
   QuatF& normalize();
   // this = this * other (the Hamilton product, this on the left).
   QuatF& multiply(const QuatF& other);

   bool operator==(const QuatF&) const = default;

   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 z = 0.0f;
   F32 w = 1.0f;
};
