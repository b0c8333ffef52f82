#pragma once
// The process-wide table through which the engine reaches its vector, matrix and quaternion
// arithmetic, so that start-up can put processor-specific versions in place of the portable
// ones. The table holds the portable versions until the math initialisation fills it.

#include "math/mMatrix.h"
#include "math/mPoint.h"

struct MathRoutines
{
   S32 (*mulDivSigned)(S32 a, S32 b, S32 c);
   U32 (*mulDivUnsigned)(U32 a, U32 b, U32 c);
   F32 (*catmullRom)(F32 t, F32 p0, F32 p1, F32 p2, F32 p3);
   // No guard against length 0: the components become NaN.
   void (*normalize2F)(Point2F& p);
   void (*normalize2FTo)(Point2F& p, F32 length);
   void (*normalize2D)(Point2D& p);
   void (*normalize2DTo)(Point2D& p, F64 length);
   // A point of length exactly 0 becomes (0, 0, 1).
   void (*normalize3F)(Point3F& p);
   void (*normalize3FTo)(Point3F& p, F32 length);
   void (*lerp3F)(const Point3F& from, const Point3F& to, F32 t, Point3F& out);
   void (*normalize3D)(Point3D& p);
   void (*lerp3D)(const Point3D& from, const Point3D& to, F64 t, Point3D& out);
   // out[i] = reference . point i, where point i starts i * stride bytes after points.
   void (*bulkDot3F)(const Point3F& reference, const F32* points, U32 count, U32 stride, F32* out);
   // out[i] = reference . point indices[i].
   void (*bulkDotIndexed3F)(const Point3F& reference, const F32* points, U32 count, U32 stride,
                            const U32* indices, F32* out);
   void (*quatToMatrix)(F32 x, F32 y, F32 z, F32 w, MatrixF& out);
   // Angles in radians.
   void (*matrixFromEuler)(const Point3F& angles, MatrixF& out);
   void (*matrixFromEulerPoint)(const Point3F& angles, const Point3F& position, MatrixF& out);
   void (*matrixIdentity)(MatrixF& m);
   // Assumes row 3 is (0, 0, 0, 1); a zero determinant is not guarded.
   void (*matrixInverse)(MatrixF& m);
   // The inverse of a rotation and a translation.
   void (*matrixAffineInverse)(MatrixF& m);
   void (*matrixTranspose)(MatrixF& m);
   // Columns 0, 1 and 2 scaled by scale x, y and z.
   void (*matrixScale)(MatrixF& m, const Point3F& scale);
   // Makes the rotation block orthonormal from its first two columns; the translation stays.
   void (*matrixNormalize)(MatrixF& m);
   // Of the upper-left 3 x 3 block.
   F32 (*matrixDeterminant)(const MatrixF& m);
   // out = a x b; out must be neither a nor b.
   void (*matrixMultiply)(const MatrixF& a, const MatrixF& b, MatrixF& out);
   void (*matrixMulPoint4)(const MatrixF& m, const Point4F& p, Point4F& out);
   // A plane as normal (x, y, z) and distance (w), transformed by m with the scale applied.
   void (*matrixMulScalePlane)(const MatrixF& m, const Point3F& scale, const Point4F& plane, Point4F& out);
   // The axis-aligned box around the transformed box, in place.
   void (*matrixMulBox)(const MatrixF& m, Point3F& min, Point3F& max);
};

extern MathRoutines MathRoutineTable;

// a * b / c with a 64-bit product and a 32-bit quotient (kept to its low 32 bits). A divisor of
// 0 gives 0.
S32 mulDivS32(S32 a, S32 b, S32 c);
U32 mulDivU32(U32 a, U32 b, U32 c);

namespace Math
{
   // Every entry gets its portable version.
   void installPortableRoutines();
   // The multiply-divide entries get mulDivS32 and mulDivU32.
   void installIntegerRoutines();
   // The matrix product gets its SSE version where the build has one.
   void installSSERoutines();
}
