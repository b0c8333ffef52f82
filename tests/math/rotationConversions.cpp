// Quaternions, axis-angle rotations and matrices converted into one another.
#include "math/mAngAxis.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "math/mQuat.h"

#include <gtest/gtest.h>

namespace
{
   void expectQuatNear(const QuatF& actual, const QuatF& expected, F32 tolerance = 1e-6f)
   {
      EXPECT_NEAR(actual.x, expected.x, tolerance);
      EXPECT_NEAR(actual.y, expected.y, tolerance);
      EXPECT_NEAR(actual.z, expected.z, tolerance);
      EXPECT_NEAR(actual.w, expected.w, tolerance);
   }

   void expectMatrixNear(const MatrixF& actual, const MatrixF& expected, F32 tolerance = 1e-6f)
   {
      for (U32 i = 0; i < 16; ++i)
      {
         EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
      }
   }

   // Rotation matrices that exercise every branch of the matrix-to-quaternion conversion.
   const Point3F SampleAngles[] = {
      Point3F(0.3f, -0.7f, 1.1f), Point3F(2.9f, 0.1f, 0.2f),  Point3F(0.1f, 2.9f, -0.3f),
      Point3F(0.2f, 0.1f, 3.0f),  Point3F(-1.5f, 1.4f, 2.2f), Point3F(M_PI_F, 0.0f, 0.0f),
   };
}

TEST(RotationConversions, QuaternionsWithoutAnAxisGiveTheIdentity)
{
   MatrixF m;
   m[3] = 5.0f;
   QuatF(0.0f, 0.0f, 0.0f, 1.0f).setMatrix(m);
   EXPECT_EQ(m, MatrixF());
   m[3] = 5.0f;
   QuatF(0.0f, 0.0f, 0.0f, 0.0f).setMatrix(m);
   EXPECT_EQ(m, MatrixF());
}

TEST(RotationConversions, KnownMatricesGiveKnownQuaternions)
{
   QuatF q;
   q.setFromMatrix(MatrixF());
   EXPECT_EQ(q, QuatF(0.0f, 0.0f, 0.0f, 1.0f));

   // A half turn about z has the trace -1 and takes the branch of the largest element 2.
   MatrixF halfTurn;
   halfTurn[0] = -1.0f;
   halfTurn[5] = -1.0f;
   q.setFromMatrix(halfTurn);
   EXPECT_EQ(q, QuatF(0.0f, 0.0f, 1.0f, 0.0f));

   // A quarter turn about z: the matrix that a quaternion of angle pi/2 about z gives.
   const QuatF quarter = QuatF().setFromAxisAngle(Point3F(0.0f, 0.0f, 1.0f), M_HALFPI_F);
   EXPECT_NEAR(quarter.z, std::sqrt(0.5f), 1e-7f);
   EXPECT_NEAR(quarter.w, std::sqrt(0.5f), 1e-7f);
   MatrixF m;
   quarter.setMatrix(m);
   MatrixF expected;
   expected[0] = 0.0f;
   expected[1] = 1.0f;
   expected[4] = -1.0f;
   expected[5] = 0.0f;
   expectMatrixNear(m, expected);
}

TEST(RotationConversions, MatrixToQuaternionAndBackIsTheSameRotation)
{
   for (const Point3F& angles : SampleAngles)
   {
      MatrixF original;
      MathRoutineTable.matrixFromEuler(angles, original);
      QuatF q;
      q.setFromMatrix(original);
      EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
      MatrixF back;
      q.setMatrix(back);
      expectMatrixNear(back, original, 2e-6f);
   }
}

// The Euler quaternion halves the negated angles: it is the inverse of the Euler matrix.
TEST(RotationConversions, EulerQuaternionsTurnBackTheEulerMatrices)
{
   for (const Point3F& angles : SampleAngles)
   {
      MatrixF fromEuler;
      MathRoutineTable.matrixFromEuler(angles, fromEuler);
      MathRoutineTable.matrixTranspose(fromEuler);
      MatrixF fromQuat;
      QuatF().setFromEuler(angles).setMatrix(fromQuat);
      expectMatrixNear(fromQuat, fromEuler, 2e-6f);
   }
}

TEST(RotationConversions, AxisAngleRoundTrips)
{
   AxisAngleF rotation;
   rotation.setFromQuat(QuatF(0.0f, 0.0f, 0.0f, 1.0f));
   EXPECT_EQ(rotation.axis, Point3F(1.0f, 0.0f, 0.0f));
   EXPECT_EQ(rotation.angle, 0.0f);

   const AxisAngleF original(Point3F(0.0f, 0.6f, 0.8f), 1.2f);
   MatrixF m;
   original.setMatrix(m);
   AxisAngleF back;
   back.setFromMatrix(m);
   EXPECT_NEAR(back.axis.x, 0.0f, 1e-6f);
   EXPECT_NEAR(back.axis.y, 0.6f, 1e-6f);
   EXPECT_NEAR(back.axis.z, 0.8f, 1e-6f);
   EXPECT_NEAR(back.angle, 1.2f, 1e-6f);

   // A zero axis is no rotation; the rest of the matrix is written too.
   m[3] = 5.0f;
   AxisAngleF(Point3F(0.0f, 0.0f, 0.0f), 1.0f).setMatrix(m);
   EXPECT_EQ(m, MatrixF());
}

TEST(RotationConversions, ProductsAndNormalizingOfQuaternions)
{
   // Two quarter turns about z make a half turn.
   QuatF q = QuatF().setFromAxisAngle(Point3F(0.0f, 0.0f, 1.0f), M_HALFPI_F);
   q.multiply(QuatF().setFromAxisAngle(Point3F(0.0f, 0.0f, 1.0f), M_HALFPI_F));
   expectQuatNear(q, QuatF(0.0f, 0.0f, 1.0f, 0.0f));

   // The Hamilton product keeps this on the left: i * j = k, j * i = -k.
   QuatF i(1.0f, 0.0f, 0.0f, 0.0f);
   QuatF j(0.0f, 1.0f, 0.0f, 0.0f);
   EXPECT_EQ(QuatF(i).multiply(j), QuatF(0.0f, 0.0f, 1.0f, 0.0f));
   EXPECT_EQ(QuatF(j).multiply(i), QuatF(0.0f, 0.0f, -1.0f, 0.0f));

   QuatF long4(0.0f, 3.0f, 0.0f, 4.0f);
   long4.normalize();
   EXPECT_EQ(long4, QuatF(0.0f, 0.6f, 0.0f, 0.8f));
   QuatF zero(0.0f, 0.0f, 0.0f, 0.0f);
   zero.normalize();
   EXPECT_EQ(zero, QuatF(0.0f, 0.0f, 0.0f, 1.0f));
}
