/*
 * Packs rotations into 16-bit parts and back, blends rotations and scales between two keys, and
 * applies scales to a matrix. Blending gives a rotation that is only close to unit length, which
 * is why packing clamps its parts.
 */
#include "shapes3d/tsTransform.h"

#include "math/mMathRoutines.h"

namespace
{
   constexpr F64 PackedUnit = 32767.0;

   // Blended rotations are only near unit length: a component just past 1 (or a NaN) packs as
   // the nearest value that fits instead of overflowing.
   S16 packComponent(F32 value)
   {
      const F64 scaled = F64(value) * PackedUnit;
      // The test is negated so that a NaN, which fails every comparison, lands here too.
      if (!(scaled > -PackedUnit))
      {
         return S16(-PackedUnit);
      }
      // The cast drops the fraction: 0.5 becomes 16383 and unpacks as about 0.49998. Clamping on
      // both sides means -32768 is never written.
      return S16(scaled < PackedUnit ? scaled : PackedUnit);
   }

   F32 unpackComponent(S16 value)
   {
      return F32(F64(value) / PackedUnit);
   }
}

QuatF& PackedQuat::unpack(QuatF& out) const
{
   out.set(unpackComponent(x), unpackComponent(y), unpackComponent(z), unpackComponent(w));
   return out;
}

PackedQuat& PackedQuat::pack(const QuatF& rotation)
{
   x = packComponent(rotation.x);
   y = packComponent(rotation.y);
   z = packComponent(rotation.z);
   w = packComponent(rotation.w);
   return *this;
}

QuatF interpolateRotation(const QuatF& from, const QuatF& to, F32 t)
{
   QuatF start = from;
   // A quaternion and its negative are the same rotation; flipping one when the dot product is
   // negative makes the blend take the shorter way.
   if (start.x * to.x + start.y * to.y + start.z * to.z + start.w * to.w < 0.0f)
   {
      start.set(-start.x, -start.y, -start.z, -start.w);
   }
   QuatF blend(start.x + (to.x - start.x) * t, start.y + (to.y - start.y) * t, start.z + (to.z - start.z) * t,
               start.w + (to.w - start.w) * t);
   const F32 n = blend.x * blend.x + blend.y * blend.y + blend.z * blend.z + blend.w * blend.w;
   // n is the squared length and f stands in for 1 / sqrt(n), with one polynomial for short blends
   // and one for those near 1. At n = 0.5 f is about 1.391 against the exact 1.414; at n = 1 it is
   // about 1.00004.
   const F32 f = n < 0.857f ? (0.699368f * n - 1.819985f) * n + 2.126369f : (0.454012f * n - 1.403517f) * n + 1.949542f;
   blend.set(blend.x * f, blend.y * f, blend.z * f, blend.w * f);
   return blend;
}

ArbitraryScale interpolateArbitraryScale(const ArbitraryScale& from, const ArbitraryScale& to, F32 t)
{
   ArbitraryScale result;
   result.rotation = interpolateRotation(from.rotation, to.rotation, t);
   result.scale.set(from.scale.x + t * (to.scale.x - from.scale.x), from.scale.y + t * (to.scale.y - from.scale.y),
                    from.scale.z + t * (to.scale.z - from.scale.z));
   return result;
}

void applyUniformScale(MatrixF& transform, F32 scale)
{
   MathRoutineTable.matrixScale(transform, Point3F(scale, scale, scale));
}

void applyAlignedScale(MatrixF& transform, const Point3F& scale)
{
   MathRoutineTable.matrixScale(transform, scale);
}

void applyArbitraryScale(MatrixF& transform, const ArbitraryScale& scale)
{
   MatrixF rotation;
   scale.rotation.setMatrix(rotation);
   // The inverse is taken before the rotation is scaled in place below. The product rotation *
   // scale * inverse turns into the scale's axes, stretches there and turns back; it multiplies on
   // the right, so it acts before the transform itself.
   MatrixF inverse = rotation;
   MathRoutineTable.matrixInverse(inverse);
   MathRoutineTable.matrixScale(rotation, scale.scale);
   MatrixF scaled;
   MathRoutineTable.matrixMultiply(rotation, inverse, scaled);
   MatrixF result;
   MathRoutineTable.matrixMultiply(transform, scaled, result);
   transform = result;
}
