// Each entry of the routine table against a plain reference computation.
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
   // The routine table is global and some tests install integer or SSE versions into it. Putting
   // the portable routines back both before and after a test keeps one test's choice from deciding
   // what the next one measures.
   class MathRoutinesTest : public ::testing::Test
   {
   protected:
      void SetUp() override { Math::installPortableRoutines(); }
      void TearDown() override { Math::installPortableRoutines(); }

      // Fills the matrix by linear index, which runs along the rows: elements 3, 7 and 11 are the
      // translation column. The list may hold at most 16 values, since nothing stops the index
      // from running past the matrix; with fewer, the remaining elements stay as the default
      // constructor left them.
      static MatrixF matrixOf(std::initializer_list<F32> elements)
      {
         MatrixF m;
         U32 i = 0;
         for (F32 e : elements)
         {
            m[i++] = e;
         }
         return m;
      }

      // The tolerance is absolute, not relative, so it suits elements of about unit size. A
      // mismatch does not end the loop, and one failure can therefore show the whole pattern of
      // wrong elements.
      static void expectMatrixNear(const MatrixF& actual, const MatrixF& expected, F32 tolerance = 1e-5f)
      {
         for (U32 i = 0; i < 16; ++i)
         {
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
         }
      }

      // Sums in F64 and rounds once per element, so small integers and halves come out exact and a
      // caller may compare without a tolerance.
      static MatrixF referenceProduct(const MatrixF& a, const MatrixF& b)
      {
         MatrixF out;
         for (U32 r = 0; r < 4; ++r)
         {
            for (U32 c = 0; c < 4; ++c)
            {
               F64 sum = 0.0;
               for (U32 k = 0; k < 4; ++k)
               {
                  sum += F64(a(r, k)) * b(k, c);
               }
               out(r, c) = F32(sum);
            }
         }
         return out;
      }

      // A rotation about a tilted axis with a translation: an affine matrix with no symmetry.
      static MatrixF sampleTransform()
      {
         // The matrix is built through the routine table, so it depends on whichever routines are
         // installed at the moment of the call.
         MatrixF m;
         MathRoutineTable.matrixFromEulerPoint(Point3F(0.3f, -0.7f, 1.1f), Point3F(4.0f, -2.0f, 7.5f), m);
         return m;
      }
   };
}

TEST_F(MathRoutinesTest, MultiplyDivideFormsTheProductIn32BitsUntilTheIntegerVersionsAreInstalled)
{
   // 100000 * 100000 wraps in 32 bits to 1410065408.
   EXPECT_EQ(MathRoutineTable.mulDivSigned(100000, 100000, 1000), 1410065);
   EXPECT_EQ(MathRoutineTable.mulDivUnsigned(100000, 100000, 1000), 1410065u);
   Math::installIntegerRoutines();
   // The integer versions keep the full product: 100000 * 100000 = 10^10, and divided by 1000 that
   // is 10^7, which fits 32 bits again.
   EXPECT_EQ(MathRoutineTable.mulDivSigned(100000, 100000, 1000), 10000000);
   EXPECT_EQ(MathRoutineTable.mulDivSigned(-100000, 100000, 1000), -10000000);
   // The product 1.2 * 10^10 needs more than 32 bits, and the quotient 3000000000 fits U32 but not
   // S32, so this also tells unsigned from signed handling.
   EXPECT_EQ(MathRoutineTable.mulDivUnsigned(4000000000u, 3u, 4u), 3000000000u);
}

TEST_F(MathRoutinesTest, MultiplyDivideNeverTrapsOnAZeroDivisorOrAnOverflowingQuotient)
{
   // A zero divisor is defined to give 0 in both the portable and the integer versions, so the
   // same checks run again after the installation below.
   EXPECT_EQ(MathRoutineTable.mulDivSigned(5, 7, 0), 0);
   EXPECT_EQ(MathRoutineTable.mulDivUnsigned(5, 7, 0), 0u);
   // The true quotient is 2^31, one more than S32_MAX. A plain signed division of these operands
   // is undefined in C++ and traps on x86, so the routine has to treat the case on its own.
   EXPECT_EQ(MathRoutineTable.mulDivSigned(S32_MIN, 1, -1), S32_MIN);
   Math::installIntegerRoutines();
   EXPECT_EQ(MathRoutineTable.mulDivSigned(5, 7, 0), 0);
   EXPECT_EQ(MathRoutineTable.mulDivUnsigned(5, 7, 0), 0u);
   EXPECT_EQ(mulDivS32(S32_MIN, 1, -1), S32_MIN);                // 2^31 keeps its low 32 bits
   // S32_MIN squared is 2^62, and (2^31 - 1) * (2^31 + 1) = 2^62 - 1, so the quotient is 2^31 + 1.
   // Its low 32 bits read as a signed number are S32_MIN + 1.
   EXPECT_EQ(mulDivS32(S32_MIN, S32_MIN, S32_MAX), S32_MIN + 1); // 2^31 + 1
}

TEST_F(MathRoutinesTest, CatmullRomPassesThroughTheInnerPoints)
{
   // The first argument is the position between the second and third points: 0 gives 2 and 1 gives
   // 4. The outer points 1 and 8 only shape the curve between them.
   EXPECT_FLOAT_EQ(MathRoutineTable.catmullRom(0.0f, 1.0f, 2.0f, 4.0f, 8.0f), 2.0f);
   EXPECT_FLOAT_EQ(MathRoutineTable.catmullRom(1.0f, 1.0f, 2.0f, 4.0f, 8.0f), 4.0f);
   const F32 t = 0.25f;
   // With these points the cubic factor is 1, the quadratic 0, the linear 3 and the constant 4, so
   // t = 0.25 gives 0.5 * (0.015625 + 0.75 + 4) = 2.3828125.
   const F32 expected =
      0.5f * ((3 * 2.0f - 3 * 4.0f + 8.0f - 1.0f) * t * t * t +
              (2 * 1.0f - 5 * 2.0f + 4 * 4.0f - 8.0f) * t * t + (4.0f - 1.0f) * t + 2 * 2.0f);
   EXPECT_FLOAT_EQ(MathRoutineTable.catmullRom(t, 1.0f, 2.0f, 4.0f, 8.0f), expected);
}

TEST_F(MathRoutinesTest, NormalizingGivesUnitOrChosenLengths)
{
   Point2F p2(3.0f, 4.0f);
   MathRoutineTable.normalize2F(p2);
   EXPECT_FLOAT_EQ(p2.x, 0.6f);
   EXPECT_FLOAT_EQ(p2.y, 0.8f);
   // The point has to be set again because the routines overwrite their argument. Length 5
   // stretched to 10 doubles both coordinates.
   p2.set(3.0f, 4.0f);
   MathRoutineTable.normalize2FTo(p2, 10.0f);
   EXPECT_FLOAT_EQ(p2.x, 6.0f);
   EXPECT_FLOAT_EQ(p2.y, 8.0f);

   Point2D d2(3.0, 4.0);
   MathRoutineTable.normalize2D(d2);
   EXPECT_DOUBLE_EQ(d2.x, 0.6);
   // Starts from the unit vector (0.6, 0.8) left by the call above, so length 5 brings back y = 4.
   MathRoutineTable.normalize2DTo(d2, 5.0);
   EXPECT_DOUBLE_EQ(d2.y, 4.0);

   // 2, 3 and 6 give the whole length 7 (4 + 9 + 36 = 49), which keeps the expected fractions
   // simple.
   Point3F p3(2.0f, 3.0f, 6.0f);
   MathRoutineTable.normalize3F(p3);
   EXPECT_FLOAT_EQ(p3.x, 2.0f / 7.0f);
   EXPECT_FLOAT_EQ(p3.z, 6.0f / 7.0f);
   p3.set(2.0f, 3.0f, 6.0f);
   MathRoutineTable.normalize3FTo(p3, 14.0f);
   EXPECT_FLOAT_EQ(p3.y, 6.0f);

   Point3D d3(2.0, 3.0, 6.0);
   MathRoutineTable.normalize3D(d3);
   EXPECT_DOUBLE_EQ(d3.z, 6.0 / 7.0);
}

TEST_F(MathRoutinesTest, ZeroLengthPointsHaveNoDirection)
{
   // The 3D routine replaces a zero vector by the unit z axis, so its result can be used as a
   // direction whatever came in.
   Point3F zero3(0.0f, 0.0f, 0.0f);
   MathRoutineTable.normalize3F(zero3);
   EXPECT_EQ(zero3, Point3F(0.0f, 0.0f, 1.0f));

   // The 2D routine has no such fallback and yields NaN, so a caller must rule out a zero length
   // first. NaN is unequal even to itself, hence isnan instead of a comparison.
   Point2F zero2(0.0f, 0.0f);
   MathRoutineTable.normalize2F(zero2);
   EXPECT_TRUE(std::isnan(zero2.x));
   EXPECT_TRUE(std::isnan(zero2.y));
}

TEST_F(MathRoutinesTest, InterpolationAndDotProducts)
{
   Point3F out;
   // A factor of 0.25 moves a quarter of the way: 0 + 1, 10 + 2.5 and -4 + 2. These values are
   // exact in binary, so no tolerance is needed.
   MathRoutineTable.lerp3F(Point3F(0.0f, 10.0f, -4.0f), Point3F(4.0f, 20.0f, 4.0f), 0.25f, out);
   EXPECT_EQ(out, Point3F(1.0f, 12.5f, -2.0f));
   Point3D outD;
   MathRoutineTable.lerp3D(Point3D(0.0, 10.0, -4.0), Point3D(4.0, 20.0, 4.0), 0.75, outD);
   EXPECT_EQ(outD, Point3D(3.0, 17.5, 2.0));

   // Points with a fourth float between them: a 16-byte stride.
   const F32 points[] = {1, 2, 3, 99, 4, 5, 6, 99, -1, 0, 1, 99};
   // The weights 1, 10 and 100 put each coordinate in its own decimal digit: point (1, 2, 3) gives
   // 321. A swapped coordinate, or a 99 read as one because of a wrong stride, shows at once in
   // the sum.
   const Point3F reference(1.0f, 10.0f, 100.0f);
   F32 dots[3];
   MathRoutineTable.bulkDot3F(reference, points, 3, 16, dots);
   EXPECT_EQ(dots[0], 321.0f);
   EXPECT_EQ(dots[1], 654.0f);
   EXPECT_EQ(dots[2], 99.0f);

   // Results are stored in the order of the index list, not of the points: dots[0] belongs to
   // point 2 and dots[1] to point 0.
   const U32 indices[] = {2, 0};
   MathRoutineTable.bulkDotIndexed3F(reference, points, 2, 16, indices, dots);
   EXPECT_EQ(dots[0], 99.0f);
   EXPECT_EQ(dots[1], 321.0f);
}

TEST_F(MathRoutinesTest, EulerMatricesOfSingleAxesAndOfAll)
{
   // Filling the matrix with nines first proves that the routine writes all 16 elements; one it
   // skipped would keep its 9 and differ from the identity.
   MatrixF m = matrixOf({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
   MathRoutineTable.matrixFromEuler(Point3F(0.0f, 0.0f, 0.0f), m);
   EXPECT_EQ(m, MatrixF());

   // A quarter turn about x puts the sine in element 6 and its negative in element 9. The cosine
   // in element 5 is only near 0, because the F32 angle is not exactly half of pi.
   MathRoutineTable.matrixFromEuler(Point3F(M_HALFPI_F, 0.0f, 0.0f), m);
   EXPECT_FLOAT_EQ(m[6], 1.0f);
   EXPECT_FLOAT_EQ(m[9], -1.0f);
   EXPECT_NEAR(m[5], 0.0f, 1e-7f);

   // The single-axis shortcuts give the same values as the general formula, which is what a
   // tiny second angle falls back to.
   const F32 tiny = 1e-30f;
   MatrixF single;
   MatrixF general;
   MathRoutineTable.matrixFromEuler(Point3F(0.0f, 0.8f, 0.0f), single);
   MathRoutineTable.matrixFromEuler(Point3F(tiny, 0.8f, 0.0f), general);
   expectMatrixNear(single, general, 1e-6f);
   MathRoutineTable.matrixFromEuler(Point3F(0.0f, 0.0f, -1.3f), single);
   MathRoutineTable.matrixFromEuler(Point3F(tiny, 0.0f, -1.3f), general);
   expectMatrixNear(single, general, 1e-6f);

   // The general matrix is a rotation: its determinant is 1.
   MathRoutineTable.matrixFromEuler(Point3F(0.3f, -0.7f, 1.1f), m);
   EXPECT_NEAR(MathRoutineTable.matrixDeterminant(m), 1.0f, 1e-6f);

   MathRoutineTable.matrixFromEulerPoint(Point3F(0.3f, -0.7f, 1.1f), Point3F(1.0f, 2.0f, 3.0f), general);
   EXPECT_EQ(general[3], 1.0f);
   EXPECT_EQ(general[7], 2.0f);
   EXPECT_EQ(general[11], 3.0f);
   // m still holds the rotation made from the same three angles, so adding a translation must
   // leave the rotation part unchanged.
   EXPECT_EQ(general[0], m[0]);
}

TEST_F(MathRoutinesTest, InversesUndoTheTransform)
{
   const MatrixF transform = sampleTransform();
   // The inverse is computed in place, so it works on a copy and the original stays available for
   // the product below.
   MatrixF inverse = transform;
   MathRoutineTable.matrixInverse(inverse);
   MatrixF product;
   MathRoutineTable.matrixMultiply(transform, inverse, product);
   expectMatrixNear(product, MatrixF());

   // The affine inverse may be compared with the general one only because this transform is a pure
   // rotation plus a translation, whose inverse rotation is its transpose.
   MatrixF affineInverse = transform;
   MathRoutineTable.matrixAffineInverse(affineInverse);
   expectMatrixNear(affineInverse, inverse);

   // A known scaling matrix: the general inverse divides, the affine one only transposes.
   MatrixF scaled = matrixOf({2, 0, 0, 4, 0, 4, 0, 8, 0, 0, 0.5f, 1, 0, 0, 0, 1});
   MathRoutineTable.matrixInverse(scaled);
   // The diagonal becomes 1/2, 1/4 and 1/0.5, and the translation is negated and divided by the
   // same factors: -4/2, -8/4 and -1/0.5 are all -2.
   expectMatrixNear(scaled, matrixOf({0.5f, 0, 0, -2, 0, 0.25f, 0, -2, 0, 0, 2, -2, 0, 0, 0, 1}));
}

TEST_F(MathRoutinesTest, TransposeScaleAndDeterminant)
{
   MatrixF m = matrixOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
   MathRoutineTable.matrixTranspose(m);
   EXPECT_EQ(m, matrixOf({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));

   m = matrixOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
   // Scaling multiplies whole columns, the bottom row included: 13, 14 and 15 become 26, 42 and
   // 60, while the fourth column is left alone.
   MathRoutineTable.matrixScale(m, Point3F(2.0f, 3.0f, 4.0f));
   EXPECT_EQ(m, matrixOf({2, 6, 12, 4, 10, 18, 28, 8, 18, 30, 44, 12, 26, 42, 60, 16}));

   // Only the upper 3x3 block counts: 2 * 3 * 4 = 24, whatever the sevens in the last row and
   // column are.
   EXPECT_EQ(MathRoutineTable.matrixDeterminant(matrixOf({2, 0, 0, 7, 0, 3, 0, 7, 0, 0, 4, 7, 7, 7, 7, 7})),
             24.0f);
   // Expanded along the first row: 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32 - 35) = 2 + 4 - 9 = -3.
   EXPECT_EQ(MathRoutineTable.matrixDeterminant(matrixOf({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 10, 0, 0, 0, 0, 1})),
             -3.0f);
}

TEST_F(MathRoutinesTest, NormalizingAMatrixMakesItsBlockOrthonormalAndKeepsTheTranslation)
{
   // The identity block is expected because column 0 keeps its direction, column 1 loses its part
   // along column 0, and column 2 ends up perpendicular to both; the old third column (5, 5, 5)
   // leaves no trace.
   MatrixF m = matrixOf({2, 0.1f, 5, 7, 0, 3, 5, 8, 0, 0, 5, 9, 0, 0, 0, 1});
   MathRoutineTable.matrixNormalize(m);
   expectMatrixNear(m, matrixOf({1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1}));

   // A skewed rotation comes back orthonormal.
   MatrixF skewed;
   MathRoutineTable.matrixFromEuler(Point3F(0.3f, -0.7f, 1.1f), skewed);
   skewed[1] += 0.05f;
   MathRoutineTable.matrixNormalize(skewed);
   MatrixF transposed = skewed;
   MathRoutineTable.matrixTranspose(transposed);
   MatrixF product;
   // A matrix with orthonormal rows times its own transpose is the identity, so this one product
   // checks lengths and right angles together.
   MathRoutineTable.matrixMultiply(skewed, transposed, product);
   for (U32 r = 0; r < 3; ++r)
   {
      for (U32 c = 0; c < 3; ++c)
      {
         EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
      }
   }
}

TEST_F(MathRoutinesTest, ProductsOfMatricesAndPoints)
{
   const MatrixF a = matrixOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
   const MatrixF b = matrixOf({-2, 1, 0, 3, 0.5f, 4, -1, 2, 7, 0, 2, -3, 1, 1, 1, 1});
   MatrixF out;
   MathRoutineTable.matrixMultiply(a, b, out);
   EXPECT_EQ(out, referenceProduct(a, b));

   Point4F p4;
   // The matrix stands on the left of a column vector, and the fourth coordinate weights the
   // translation column: 0.5 * 4 adds 2 to x.
   MathRoutineTable.matrixMulPoint4(a, Point4F(1.0f, -1.0f, 2.0f, 0.5f), p4);
   EXPECT_EQ(p4, Point4F(1 - 2 + 6 + 2, 5 - 6 + 14 + 4, 9 - 10 + 22 + 6, 13 - 14 + 30 + 8));

   Point3F p3(1.0f, -1.0f, 2.0f);
   // A Point3F counts as having a fourth coordinate of 1, so the full translation is added. The
   // bottom row would give 45 here, but the result is not divided by it.
   a.mulPoint(p3);
   EXPECT_EQ(p3, Point3F(1 - 2 + 6 + 4, 5 - 6 + 14 + 8, 9 - 10 + 22 + 12));
}

TEST_F(MathRoutinesTest, TheSSEProductMatchesThePortableOne)
{
   const MatrixF a = sampleTransform();
   MatrixF b;
   MathRoutineTable.matrixFromEulerPoint(Point3F(-1.2f, 0.4f, 2.5f), Point3F(-3.0f, 0.25f, 9.0f), b);
   // An ordinary transform ends in the row 0 0 0 1; changing that row makes the last terms of the
   // sums matter too.
   b[12] = 0.125f;
   b[15] = 3.0f;
   MatrixF portable;
   // Both versions are reached through the same table entry, so the portable product has to be
   // taken before the SSE routines replace it.
   MathRoutineTable.matrixMultiply(a, b, portable);

   Math::installSSERoutines();
   MatrixF sse;
   MathRoutineTable.matrixMultiply(a, b, sse);
   // No tolerance is given, so the SSE version has to round as the portable one does; adding the
   // terms in another order could already fail here.
   EXPECT_EQ(sse, portable);
}

TEST_F(MathRoutinesTest, PlanesFollowTheirPointsThroughAScaledTransform)
{
   const MatrixF transform = sampleTransform();
   const Point3F scale(2.0f, 0.5f, 3.0f);
   // The plane x + 2y - 2z = 6 (unit normal (1, 2, -2) / 3, distance -2).
   const Point4F plane(1.0f / 3.0f, 2.0f / 3.0f, -2.0f / 3.0f, -2.0f);
   Point4F out;
   // The plane is stored as a normal and a distance with n * p + d = 0; for the point (6, 0, 0)
   // that is 6/3 - 2 = 0.
   MathRoutineTable.matrixMulScalePlane(transform, scale, plane, out);
   // An uneven scale changes the length of a normal, so the routine has to bring it back to length
   // 1.
   EXPECT_NEAR(out.x * out.x + out.y * out.y + out.z * out.z, 1.0f, 1e-5f);

   // Points of the plane, scaled then transformed, lie on the new plane.
   const Point3F onPlane[] = {Point3F(6.0f, 0.0f, 0.0f), Point3F(0.0f, 3.0f, 0.0f), Point3F(2.0f, 2.0f, 0.0f),
                              Point3F(0.0f, 0.0f, -3.0f)};
   for (Point3F p : onPlane)
   {
      // Scale comes before the transform, as in the routine; the other order would stretch along
      // the rotated axes and take the points off the plane.
      p.set(p.x * scale.x, p.y * scale.y, p.z * scale.z);
      transform.mulPoint(p);
      EXPECT_NEAR(out.x * p.x + out.y * p.y + out.z * p.z + out.w, 0.0f, 1e-4f);
   }
}

TEST_F(MathRoutinesTest, BoxesBecomeTheBoxAroundTheirTransformedCorners)
{
   const MatrixF transform = sampleTransform();
   Point3F min(-1.0f, 0.0f, 2.0f);
   Point3F max(3.0f, 1.0f, 5.0f);
   // The routine overwrites min and max with the new box, so the old corners must be copied first
   // for the reference computation.
   const Point3F oldMin = min;
   const Point3F oldMax = max;
   MathRoutineTable.matrixMulBox(transform, min, max);

   Point3F expectedMin(1e30f, 1e30f, 1e30f);
   Point3F expectedMax(-1e30f, -1e30f, -1e30f);
   for (U32 corner = 0; corner < 8; ++corner)
   {
      // Each bit of the corner number picks one axis: corner 5, binary 101, takes the largest x,
      // the smallest y and the largest z.
      Point3F p((corner & 1) ? oldMax.x : oldMin.x, (corner & 2) ? oldMax.y : oldMin.y,
                (corner & 4) ? oldMax.z : oldMin.z);
      transform.mulPoint(p);
      expectedMin.set(std::fmin(expectedMin.x, p.x), std::fmin(expectedMin.y, p.y),
                      std::fmin(expectedMin.z, p.z));
      expectedMax.set(std::fmax(expectedMax.x, p.x), std::fmax(expectedMax.y, p.y),
                      std::fmax(expectedMax.z, p.z));
   }
   EXPECT_NEAR(min.x, expectedMin.x, 1e-5f);
   EXPECT_NEAR(min.y, expectedMin.y, 1e-5f);
   EXPECT_NEAR(min.z, expectedMin.z, 1e-5f);
   EXPECT_NEAR(max.x, expectedMax.x, 1e-5f);
   EXPECT_NEAR(max.y, expectedMax.y, 1e-5f);
   EXPECT_NEAR(max.z, expectedMax.z, 1e-5f);
}
