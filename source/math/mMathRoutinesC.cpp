// The portable versions of the math routines, and the table that starts out holding them.
#include "math/mMathRoutines.h"

#include "math/mMathFn.h"
#include "platform/platformAssert.h"

namespace
{
   // The product is formed in 32 bits and wraps, as the table's first version does.
   S32 mulDivSignedC(S32 a, S32 b, S32 c)
   {
      // Multiplied as unsigned because signed overflow is undefined. 100000 * 100000 wraps to
      // 1410065408, so dividing by 100000 gives 14100 here, where mulDivS32 gives 100000.
      const S32 product = static_cast<S32>(static_cast<U32>(a) * static_cast<U32>(b));
      if (c == 0)
      {
         return 0;
      }
      // -2147483648 / -1 has no S32 result and is undefined as a division; the unsigned negation
      // wraps back to -2147483648 instead.
      if (c == -1)
      {
         return static_cast<S32>(0u - static_cast<U32>(product));
      }
      return product / c;
   }

   U32 mulDivUnsignedC(U32 a, U32 b, U32 c)
   {
      // The multiplication comes first and wraps at 32 bits: 65536 * 65536 / 65536 gives 0.
      return c == 0 ? 0 : a * b / c;
   }

   F32 catmullRomC(F32 t, F32 p0, F32 p1, F32 p2, F32 p3)
   {
      // The curve passes through the middle two points: t = 0 gives p1 and t = 1 gives p2, while
      // p0 and p3 shape the tangents. Evenly spaced values 0, 1, 2, 3 at t = 0.5 give 1.5.
      return 0.5f * ((3.0f * p1 - 3.0f * p2 + p3 - p0) * t * t * t +
                     (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t + (p2 - p0) * t + 2.0f * p1);
   }

   void normalize2FC(Point2F& p)
   {
      const F32 factor = 1.0f / mSqrtF(p.x * p.x + p.y * p.y);
      p.x *= factor;
      p.y *= factor;
   }

   void normalize2FToC(Point2F& p, F32 length)
   {
      const F32 factor = length / mSqrtF(p.x * p.x + p.y * p.y);
      p.x *= factor;
      p.y *= factor;
   }

   void normalize2DC(Point2D& p)
   {
      const F64 factor = 1.0 / std::sqrt(p.x * p.x + p.y * p.y);
      p.x *= factor;
      p.y *= factor;
   }

   void normalize2DToC(Point2D& p, F64 length)
   {
      const F64 factor = length / std::sqrt(p.x * p.x + p.y * p.y);
      p.x *= factor;
      p.y *= factor;
   }

   void normalize3FC(Point3F& p)
   {
      // The test is on the squared length, so a vector too short for its squares to be held in
      // F32, such as one with components of 1e-30, also becomes (0, 0, 1).
      const F32 squared = p.x * p.x + p.y * p.y + p.z * p.z;
      if (squared == 0.0f)
      {
         p.set(0.0f, 0.0f, 1.0f);
         return;
      }
      const F32 factor = 1.0f / mSqrtF(squared);
      p.x *= factor;
      p.y *= factor;
      p.z *= factor;
   }

   void normalize3FToC(Point3F& p, F32 length)
   {
      // Unlike normalize3FC this has no zero case: a zero vector gives NaN components. (3, 0, 4)
      // with length 10 is scaled by 2 to (6, 0, 8).
      const F32 factor = length / mSqrtF(p.x * p.x + p.y * p.y + p.z * p.z);
      p.x *= factor;
      p.y *= factor;
      p.z *= factor;
   }

   void lerp3FC(const Point3F& from, const Point3F& to, F32 t, Point3F& out)
   {
      // t is not clamped, so values outside 0 to 1 extrapolate. All three results are computed
      // before out is written, so out may be one of the inputs.
      const F32 keep = 1.0f - t;
      out.set(from.x * keep + to.x * t, from.y * keep + to.y * t, from.z * keep + to.z * t);
   }

   void normalize3DC(Point3D& p)
   {
      // No zero case here either, in contrast to the F32 version: a zero vector becomes NaN.
      const F64 factor = 1.0 / std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
      p.x *= factor;
      p.y *= factor;
      p.z *= factor;
   }

   void lerp3DC(const Point3D& from, const Point3D& to, F64 t, Point3D& out)
   {
      const F64 keep = 1.0 - t;
      out = Point3D(from.x * keep + to.x * t, from.y * keep + to.y * t, from.z * keep + to.z * t);
   }

   const F32* pointAt(const F32* points, U32 index, U32 stride)
   {
      // The stride counts bytes, not floats, so points can sit inside larger vertices: with a
      // stride of 32, point 2 starts at byte 64. The index is widened before the multiplication.
      return reinterpret_cast<const F32*>(reinterpret_cast<const U8*>(points) +
                                          static_cast<dsize_t>(index) * stride);
   }

   F32 dotWith(const Point3F& reference, const F32* point)
   {
      return reference.x * point[0] + reference.y * point[1] + reference.z * point[2];
   }

   void bulkDot3FC(const Point3F& reference, const F32* points, U32 count, U32 stride, F32* out)
   {
      for (U32 i = 0; i < count; ++i)
      {
         // Results are stored while later points are still to be read, so out must not overlap
         // them.
         out[i] = dotWith(reference, pointAt(points, i, stride));
      }
   }

   void bulkDotIndexed3FC(const Point3F& reference, const F32* points, U32 count, U32 stride,
                          const U32* indices, F32* out)
   {
      for (U32 i = 0; i < count; ++i)
      {
         // Results are packed in the order of the indices, not of the points; an index may repeat,
         // but each one must name an existing point.
         out[i] = dotWith(reference, pointAt(points, indices[i], stride));
      }
   }

   void quatToMatrixC(F32 x, F32 y, F32 z, F32 w, MatrixF& out)
   {
      // Expects a unit quaternion, since nothing is normalised here. A quarter turn about z has z
      // = w = 0.7071, so zz and wz are about 1, which gives m[0] = 0, m[1] = 1, m[4] = -1 and m[5]
      // = 0.
      const F32 xx = 2.0f * x * x;
      const F32 yy = 2.0f * y * y;
      const F32 zz = 2.0f * z * z;
      const F32 xy = 2.0f * x * y;
      const F32 xz = 2.0f * x * z;
      const F32 yz = 2.0f * y * z;
      const F32 wx = 2.0f * w * x;
      const F32 wy = 2.0f * w * y;
      const F32 wz = 2.0f * w * z;
      F32* m = out.m;
      m[0] = 1.0f - (yy + zz);
      m[1] = xy + wz;
      m[2] = xz - wy;
      m[3] = 0.0f;
      m[4] = xy - wz;
      m[5] = 1.0f - (xx + zz);
      m[6] = yz + wx;
      m[7] = 0.0f;
      m[8] = xz + wy;
      m[9] = yz - wx;
      m[10] = 1.0f - (xx + yy);
      m[11] = 0.0f;
      m[12] = 0.0f;
      m[13] = 0.0f;
      m[14] = 0.0f;
      m[15] = 1.0f;
   }

   void matrixIdentityC(MatrixF& matrix)
   {
      matrix = MatrixF();
   }

   void matrixFromEulerC(const Point3F& angles, MatrixF& out)
   {
      // The branches below write only the rotation elements they change, so the rest, translation
      // included, must already be identity.
      matrixIdentityC(out);
      F32* m = out.m;
      const F32 sx = mSinF(angles.x);
      const F32 cx = mCosF(angles.x);
      const F32 sy = mSinF(angles.y);
      const F32 cy = mCosF(angles.y);
      const F32 sz = mSinF(angles.z);
      const F32 cz = mCosF(angles.z);
      // Exact comparisons: each single-axis branch is the general formula with the other sines 0
      // and cosines 1, so it saves work without changing the rotation.
      const bool hasX = angles.x != 0.0f;
      const bool hasY = angles.y != 0.0f;
      const bool hasZ = angles.z != 0.0f;

      if (!hasX && !hasY && !hasZ)
      {
         return;
      }
      if (hasX && !hasY && !hasZ)
      {
         m[5] = cx;
         m[6] = sx;
         m[9] = -sx;
         m[10] = cx;
         return;
      }
      if (!hasX && hasY && !hasZ)
      {
         m[0] = cy;
         m[2] = -sy;
         m[8] = sy;
         m[10] = cy;
         return;
      }
      if (!hasX && !hasY && hasZ)
      {
         m[0] = cz;
         m[1] = sz;
         m[4] = -sz;
         m[5] = cz;
         return;
      }
      // This is the product Y * X * Z of the three single-axis matrices above. With points as
      // columns, as in matrixMulPoint4C, the z rotation acts first, then x, then y.
      m[0] = cz * cy - sz * sy * sx;
      m[1] = sx * cz * sy + cy * sz;
      m[2] = -cx * sy;
      m[4] = -cx * sz;
      m[5] = cz * cx;
      m[6] = sx;
      m[8] = cz * sy + sx * cy * sz;
      m[9] = sz * sy - sx * cz * cy;
      m[10] = cy * cx;
   }

   void matrixFromEulerPointC(const Point3F& angles, const Point3F& position, MatrixF& out)
   {
      // Has to come before the translation is stored, because it resets the whole matrix.
      matrixFromEulerC(angles, out);
      out.m[3] = position.x;
      out.m[7] = position.y;
      out.m[11] = position.z;
   }

   F32 matrixDeterminantC(const MatrixF& matrix)
   {
      const F32* m = matrix.m;
      return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
             m[2] * (m[4] * m[9] - m[5] * m[8]);
   }

   // translation = -(block . translation), with the block already replaced.
   void negateTranslationThroughBlock(MatrixF& matrix, const Point3F& translation)
   {
      // A point p maps to block * p + t, so the inverse needs -(inverse block * t). Callers save
      // the old translation and replace the block before calling.
      F32* m = matrix.m;
      m[3] = -(m[0] * translation.x + m[1] * translation.y + m[2] * translation.z);
      m[7] = -(m[4] * translation.x + m[5] * translation.y + m[6] * translation.z);
      m[11] = -(m[8] * translation.x + m[9] * translation.y + m[10] * translation.z);
   }

   void matrixInverseC(MatrixF& matrix)
   {
      F32* m = matrix.m;
      // The determinant and the copies below are taken before the first write, since each new
      // element depends on several old ones.
      const F32 d = matrixDeterminantC(matrix);
      const F32 a = m[0], b = m[1], c = m[2];
      const F32 e = m[4], f = m[5], g = m[6];
      const F32 h = m[8], i = m[9], j = m[10];
      const Point3F translation(m[3], m[7], m[11]);

      // Each element is a cofactor of the transposed position divided by the determinant. A block
      // of 2 on the diagonal with translation (4, 0, 0) has d = 8, so the diagonal becomes 4 / 8 =
      // 0.5 and the translation -2. Row 3 is left as it was.
      m[0] = (f * j - g * i) / d;
      m[1] = (c * i - b * j) / d;
      m[2] = (b * g - c * f) / d;
      m[4] = (g * h - e * j) / d;
      m[5] = (a * j - c * h) / d;
      m[6] = (c * e - a * g) / d;
      m[8] = (e * i - f * h) / d;
      m[9] = (b * h - a * i) / d;
      m[10] = (a * f - b * e) / d;
      negateTranslationThroughBlock(matrix, translation);
   }

   void swapElements(F32* m, U32 a, U32 b)
   {
      const F32 kept = m[a];
      m[a] = m[b];
      m[b] = kept;
   }

   void matrixAffineInverseC(MatrixF& matrix)
   {
      F32* m = matrix.m;
      const Point3F translation(m[3], m[7], m[11]);
      // Transposing inverts the block only when it is a pure rotation. A scale of 2 would stay 2
      // instead of becoming 0.5; matrixInverseC handles such matrices.
      swapElements(m, 1, 4);
      swapElements(m, 2, 8);
      swapElements(m, 6, 9);
      negateTranslationThroughBlock(matrix, translation);
   }

   void matrixTransposeC(MatrixF& matrix)
   {
      F32* m = matrix.m;
      swapElements(m, 1, 4);
      swapElements(m, 2, 8);
      swapElements(m, 3, 12);
      swapElements(m, 6, 9);
      swapElements(m, 7, 13);
      swapElements(m, 11, 14);
   }

   void matrixScaleC(MatrixF& matrix, const Point3F& scale)
   {
      F32* m = matrix.m;
      // Row 3 is scaled as well, which makes this a full product with a diagonal scale matrix on
      // the right: points are scaled before they are rotated. Column 3, the translation, stays.
      for (U32 row = 0; row < 4; ++row)
      {
         m[row * 4 + 0] *= scale.x;
         m[row * 4 + 1] *= scale.y;
         m[row * 4 + 2] *= scale.z;
      }
   }

   void matrixNormalizeC(MatrixF& matrix)
   {
      F32* m = matrix.m;
      Point3F column0(m[0], m[4], m[8]);
      Point3F column1(m[1], m[5], m[9]);
      // Column 0 keeps its direction, and column 1 is rebuilt at right angles to it. (2, 0, 0) and
      // (1, 1, 0) give (0, 0, 2) and then (0, 4, 0), which normalise to the unit axes. Columns 0
      // and 1 must not be parallel, and the old column 2 is ignored, so a mirrored block loses its
      // mirroring.
      Point3F column2 = mCross(column0, column1);
      column1 = mCross(column2, column0);
      MathRoutineTable.normalize3F(column0);
      MathRoutineTable.normalize3F(column1);
      MathRoutineTable.normalize3F(column2);
      m[0] = column0.x;
      m[4] = column0.y;
      m[8] = column0.z;
      m[1] = column1.x;
      m[5] = column1.y;
      m[9] = column1.z;
      m[2] = column2.x;
      m[6] = column2.y;
      m[10] = column2.z;
   }

   void matrixMultiplyC(const MatrixF& a, const MatrixF& b, MatrixF& out)
   {
      AssertFatal(&out != &a && &out != &b, "matrixMultiply - the product cannot be written over a factor.");
      for (U32 row = 0; row < 4; ++row)
      {
         for (U32 column = 0; column < 4; ++column)
         {
            // The terms are added in the order k = 0 to 3. The SSE version uses the same order to
            // give equal results, so a change here needs the same change there.
            F32 sum = a.m[row * 4] * b.m[column];
            for (U32 k = 1; k < 4; ++k)
            {
               sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            }
            out.m[row * 4 + column] = sum;
         }
      }
   }

   void matrixMulPoint4C(const MatrixF& matrix, const Point4F& p, Point4F& out)
   {
      const F32* m = matrix.m;
      // Copied so that out may be the same point as p.
      const Point4F source = p;
      out.x = m[0] * source.x + m[1] * source.y + m[2] * source.z + m[3] * source.w;
      out.y = m[4] * source.x + m[5] * source.y + m[6] * source.z + m[7] * source.w;
      out.z = m[8] * source.x + m[9] * source.y + m[10] * source.z + m[11] * source.w;
      out.w = m[12] * source.x + m[13] * source.y + m[14] * source.z + m[15] * source.w;
   }

   void matrixMulScalePlaneC(const MatrixF& matrix, const Point3F& scale, const Point4F& plane, Point4F& out)
   {
      const F32* m = matrix.m;
      Point3F normal;
      F32* normalElements[3] = {&normal.x, &normal.y, &normal.z};
      // Normals are divided by the scale where points are multiplied by it, which keeps them
      // perpendicular to a stretched surface; no scale component may be 0.
      for (U32 row = 0; row < 3; ++row)
      {
         *normalElements[row] = m[row * 4] * plane.x / scale.x + m[row * 4 + 1] * plane.y / scale.y +
                                m[row * 4 + 2] * plane.z / scale.z;
      }
      MathRoutineTable.normalize3F(normal);

      // The normal times -w is a point on the plane when the given normal has unit length. With an
      // identity matrix, scale (1, 1, 2) and the plane (0, 0, 1, -5), that point goes from z = 5
      // to z = 10, and the new distance is -10.
      Point3F onPlane(plane.x * -plane.w * scale.x, plane.y * -plane.w * scale.y,
                      plane.z * -plane.w * scale.z);
      matrix.mulPoint(onPlane);
      out.set(normal.x, normal.y, normal.z, -mDot(normal, onPlane));
   }

   void matrixMulBoxC(const MatrixF& matrix, Point3F& min, Point3F& max)
   {
      const F32* m = matrix.m;
      const F32 oldMin[3] = {min.x, min.y, min.z};
      const F32 oldMax[3] = {max.x, max.y, max.z};
      // Both corners start at the translation, and each matrix element then adds its smaller
      // product to the minimum and its larger one to the maximum, which avoids transforming eight
      // corners. An element of -1 with an extent of 1 to 3 and a translation of 10 gives 7 to 9.
      F32 newMin[3] = {m[3], m[7], m[11]};
      F32 newMax[3] = {m[3], m[7], m[11]};
      for (U32 row = 0; row < 3; ++row)
      {
         for (U32 axis = 0; axis < 3; ++axis)
         {
            const F32 a = m[row * 4 + axis] * oldMin[axis];
            const F32 b = m[row * 4 + axis] * oldMax[axis];
            if (a < b)
            {
               newMin[row] += a;
               newMax[row] += b;
            }
            else
            {
               newMin[row] += b;
               newMax[row] += a;
            }
         }
      }
      min.set(newMin[0], newMin[1], newMin[2]);
      max.set(newMax[0], newMax[1], newMax[2]);
   }

   // The order must follow the members of MathRoutines. Several entries, such as the inverse,
   // transpose and normalise functions, share one signature, so the compiler would accept them
   // swapped.
   constexpr MathRoutines PortableRoutines = {
      mulDivSignedC,    mulDivUnsignedC,       catmullRomC,
      normalize2FC,     normalize2FToC,        normalize2DC,
      normalize2DToC,   normalize3FC,          normalize3FToC,
      lerp3FC,          normalize3DC,          lerp3DC,
      bulkDot3FC,       bulkDotIndexed3FC,     quatToMatrixC,
      matrixFromEulerC, matrixFromEulerPointC, matrixIdentityC,
      matrixInverseC,   matrixAffineInverseC,  matrixTransposeC,
      matrixScaleC,     matrixNormalizeC,      matrixDeterminantC,
      matrixMultiplyC,  matrixMulPoint4C,      matrixMulScalePlaneC,
      matrixMulBoxC,
   };
}

// Initialised from a constant, so the table is already usable by constructors of static objects
// that run before start-up installs anything.
MathRoutines MathRoutineTable = PortableRoutines;

void Math::installPortableRoutines()
{
   // Replaces every entry, so the integer and SSE routines have to be installed after this call,
   // not before it.
   MathRoutineTable = PortableRoutines;
}
