/*
 * Converts rotations between axis-angle, quaternion and matrix form, matrices going through a
 * quaternion both ways; the axis is the quaternion's vector part divided by sin(angle / 2).
 */
#include "math/mAngAxis.h"

#include "math/mMathFn.h"

AxisAngleF& AxisAngleF::setFromQuat(const QuatF& q)
{
   angle = 2.0f * mAcosF(q.w);
   const F32 s = mSqrtF(1.0f - q.w * q.w);
   if (s == 0.0f)
   {
      axis.set(1.0f, 0.0f, 0.0f);
   }
   else
   {
      axis.set(q.x / s, q.y / s, q.z / s);
   }
   return *this;
}

AxisAngleF& AxisAngleF::setFromMatrix(const MatrixF& m)
{
   QuatF q;
   q.setFromMatrix(m);
   return setFromQuat(q);
}

MatrixF& AxisAngleF::setMatrix(MatrixF& out) const
{
   QuatF q;
   q.setFromAxisAngle(axis, angle);
   return q.setMatrix(out);
}
