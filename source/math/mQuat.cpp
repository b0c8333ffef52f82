/*
 * Builds rotation quaternions from Euler angles, an axis and angle or a matrix, and normalises,
 * multiplies and converts them back. The setters overwrite all four components and return *this,
 * so calls can be chained. setFromMatrix does its arithmetic here, while setMatrix hands the work
 * to MathRoutineTable.
 */
#include "math/mQuat.h"

#include "math/mMathFn.h"
#include "math/mMathRoutines.h"

QuatF& QuatF::setFromEuler(const Point3F& angles)
{
   // The half angles are negated: a turn of pi/2 about x alone gives x = -0.7071 and w = 0.7071.
   const F32 hx = -angles.x * 0.5f;
   const F32 hy = -angles.y * 0.5f;
   const F32 hz = -angles.z * 0.5f;
   const F32 sx = mSinF(hx), cx = mCosF(hx);
   const F32 sy = mSinF(hy), cy = mCosF(hy);
   const F32 sz = mSinF(hz), cz = mCosF(hz);

   w = cx * cy * cz + sx * sy * sz;
   x = sx * cy * cz + cx * sy * sz;
   y = cx * sy * cz - sx * cy * sz;
   z = cx * cy * sz - sx * sy * cz;
   return *this;
}

QuatF& QuatF::setFromAxisAngle(const Point3F& axis, F32 angle)
{
   const F32 s = mSinF(angle * 0.5f);
   x = axis.x * s;
   y = axis.y * s;
   z = axis.z * s;
   w = mCosF(angle * 0.5f);
   return *this;
}

QuatF& QuatF::setFromMatrix(const MatrixF& matrix)
{
   const F32* m = matrix.m;
   const F32 trace = m[0] + m[5] + m[10];
   // For a rotation the trace is 4w*w - 1, so s is first 2w and then 1 / (4w): the identity has
   // trace 3, s = 2, w = 1, then s = 0.25.
   if (trace > 0.0f)
   {
      F32 s = mSqrtF(trace + 1.0f);
      w = s * 0.5f;
      s = 0.5f / s;
      x = (m[6] - m[9]) * s;
      y = (m[8] - m[2]) * s;
      z = (m[1] - m[4]) * s;
      return *this;
   }

   // w can be near 0 here, so the largest diagonal element picks the component to divide by: a
   // diagonal of 1, -1, -1 gives i = 0, s = 2 and x = 1.
   F32* components[3] = {&x, &y, &z};
   U32 i = 0;
   if (m[5] > m[0])
   {
      i = 1;
   }
   if (m[10] > m[i * 5])
   {
      i = 2;
   }
   const U32 j = (i + 1) % 3;
   const U32 k = (j + 1) % 3;
   F32 s = mSqrtF(m[i * 5] - (m[j * 5] + m[k * 5]) + 1.0f);
   *components[i] = s * 0.5f;
   s = 0.5f / s;
   *components[j] = (m[4 * j + i] + m[4 * i + j]) * s;
   *components[k] = (m[4 * k + i] + m[4 * i + k]) * s;
   w = (m[4 * j + k] - m[4 * k + j]) * s;
   return *this;
}

MatrixF& QuatF::setMatrix(MatrixF& out) const
{
   // The limit applies to a squared length, so it stands for a length of (x, y, z) of about 3e-10.
   if (x * x + y * y + z * z < 1e-19f)
   {
      MathRoutineTable.matrixIdentity(out);
   }
   else
   {
      MathRoutineTable.quatToMatrix(x, y, z, w, out);
   }
   return out;
}

QuatF& QuatF::normalize()
{
   const F32 length = mSqrtF(x * x + y * y + z * z + w * w);
   if (length == 0.0f)
   {
      set(0.0f, 0.0f, 0.0f, 1.0f);
      return *this;
   }
   x /= length;
   y /= length;
   z /= length;
   w /= length;
   return *this;
}

QuatF& QuatF::multiply(const QuatF& other)
{
   const QuatF a = *this;
   const QuatF& b = other;
   w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
   x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
   y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
   z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
   return *this;
}
