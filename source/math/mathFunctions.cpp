// The math script functions: vector and transform arithmetic on their text forms, scalar
// functions and the polynomial solvers. Vectors are "x y z" and transforms "PosX PosY PosZ RotX
// RotY RotZ theta" (theta in radians); numbers a text does not hold count as 0.

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "math/mAngAxis.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "math/mSolver.h"
#include "platform/platformString.h"

#include <cstdarg>

namespace
{
   // Room for the longest result here: nine %g numbers take at most about 13 characters each with
   // their spaces, and the largest F32 with nine decimals takes about 50.
   constexpr U32 ResultSize = 256;

   // Results live in a console return buffer until the next script call.
   const char* formatResult(const char* format, ...) __attribute__((format(printf, 1, 2)));

   const char* formatResult(const char* format, ...)
   {
      char* text = Con::allocReturnBuffer(ResultSize);
      va_list arguments;
      va_start(arguments, format);
      strFormatV(text, ResultSize, format, arguments);
      va_end(arguments);
      return text;
   }

   // The point starts at zeros, and a coordinate without a number in the text keeps its 0: "1 2"
   // gives (1, 2, 0).
   Point3F scanVector(const char* text)
   {
      Point3F vector;
      strScan(text, "%g %g %g", &vector.x, &vector.y, &vector.z);
      return vector;
   }

   // %g keeps six significant digits, so 1234567 is written as 1.23457e+06. A script that feeds
   // one result into the next call works on the rounded text.
   const char* vectorResult(const Point3F& vector)
   {
      return formatResult("%g %g %g", vector.x, vector.y, vector.z);
   }

   // The seven numbers of a transform text in memory: three for the position, three for the axis
   // and the angle in radians.
   struct Transform
   {
      Point3F position;
      AxisAngleF rotation;
   };

   Transform scanTransform(const char* text)
   {
      Transform transform;
      strScan(text, "%g %g %g %g %g %g %g", &transform.position.x, &transform.position.y,
              &transform.position.z, &transform.rotation.axis.x, &transform.rotation.axis.y,
              &transform.rotation.axis.z, &transform.rotation.angle);
      return transform;
   }

   // The rotation is written first and the translation after it, so whatever setMatrix leaves in
   // elements 3, 7 and 11 is replaced. The result is what mulPoint and the matrix product expect:
   // points as columns, translation in the last column.
   MatrixF transformMatrix(const Transform& transform)
   {
      MatrixF matrix;
      transform.rotation.setMatrix(matrix);
      matrix[3] = transform.position.x;
      matrix[7] = transform.position.y;
      matrix[11] = transform.position.z;
      return matrix;
   }

   // Writes the numbers in the order scanTransform reads them, so a returned transform can be
   // passed straight to another transform function.
   const char* transformResult(const Point3F& position, const AxisAngleF& rotation)
   {
      return formatResult("%g %g %g %g %g %g %g", position.x, position.y, position.z, rotation.axis.x,
                          rotation.axis.y, rotation.axis.z, rotation.angle);
   }

   // Uses the 3 x 3 rotation block alone. With no rotation and a translation of (5, 0, 0), the
   // vector (1, 0, 0) stays as it is, where mulPoint would give (6, 0, 0).
   Point3F rotateVector(const MatrixF& matrix, const Point3F& vector)
   {
      return Point3F(matrix[0] * vector.x + matrix[1] * vector.y + matrix[2] * vector.z,
                     matrix[4] * vector.x + matrix[5] * vector.y + matrix[6] * vector.z,
                     matrix[8] * vector.x + matrix[9] * vector.y + matrix[10] * vector.z);
   }

   // The dot product of a vector with itself is its squared length, so (3, 4, 0) gives the root of
   // 25, which is 5.
   F32 vectorLength(const Point3F& vector)
   {
      return mSqrtF(mDot(vector, vector));
   }

   // Multiplies before dividing: 90 becomes 90 * pi / 180, about 1.5708.
   F32 degreesToRadians(F32 degrees)
   {
      return degrees * M_PI_F / 180.0f;
   }

   F32 radiansToDegrees(F32 radians)
   {
      return radians * 180.0f / M_PI_F;
   }
}

// ---- Vectors ------------------------------------------------------------------------------------

ConsoleFunction(VectorAdd, const char*, 3, 3, "(Vector3F a, Vector3F b) Returns a + b.")
{
   const Point3F a = scanVector(argv[1]);
   const Point3F b = scanVector(argv[2]);
   return vectorResult(Point3F(a.x + b.x, a.y + b.y, a.z + b.z));
}

ConsoleFunction(VectorSub, const char*, 3, 3, "(Vector3F a, Vector3F b) Returns a - b.")
{
   const Point3F a = scanVector(argv[1]);
   const Point3F b = scanVector(argv[2]);
   return vectorResult(Point3F(a.x - b.x, a.y - b.y, a.z - b.z));
}

// The scalar multiplies each coordinate, so a negative one also turns the vector round: "1 2 3" by
// -2 gives "-2 -4 -6".
ConsoleFunction(VectorScale, const char*, 3, 3, "(Vector3F a, float scalar) Returns a scaled by scalar.")
{
   const Point3F a = scanVector(argv[1]);
   const F32 scale = strToFloat(argv[2]);
   return vectorResult(Point3F(a.x * scale, a.y * scale, a.z * scale));
}

ConsoleFunction(VectorNormalize, const char*, 2, 2,
                "(Vector3F a) Returns a scaled to length 1; a vector of length 0 stays as it is.")
{
   Point3F a = scanVector(argv[1]);
   // The test is made on the squared length in F32. Coordinates as small as 1e-30 have squares
   // below the F32 range, so such a vector also counts as length 0 and comes back unscaled.
   if (mDot(a, a) != 0.0f)
   {
      MathRoutineTable.normalize3F(a);
   }
   return vectorResult(a);
}

ConsoleFunction(VectorDot, F32, 3, 3, "(Vector3F a, Vector3F b) Returns the dot product of a and b.")
{
   return mDot(scanVector(argv[1]), scanVector(argv[2]));
}

// Swapping the arguments flips the sign of the result: "1 0 0" and "0 1 0" give "0 0 1", the other
// way round its negative.
ConsoleFunction(VectorCross, const char*, 3, 3, "(Vector3F a, Vector3F b) Returns the cross product a x b.")
{
   return vectorResult(mCross(scanVector(argv[1]), scanVector(argv[2])));
}

// The distance is the length of b - a: from "1 1 1" to "1 4 5" the difference is (0, 3, 4) and the
// result 5.
ConsoleFunction(VectorDist, F32, 3, 3, "(Vector3F a, Vector3F b) Returns the distance between a and b.")
{
   const Point3F a = scanVector(argv[1]);
   const Point3F b = scanVector(argv[2]);
   return vectorLength(Point3F(b.x - a.x, b.y - a.y, b.z - a.z));
}

ConsoleFunction(VectorLen, F32, 2, 2, "(Vector3F v) Returns the length of v.")
{
   return vectorLength(scanVector(argv[1]));
}

ConsoleFunction(VectorOrthoBasis, const char*, 2, 2,
                "(AngAxisF aaf) Returns the columns of the rotation matrix of the axis and angle \"x y z "
                "theta\" (theta in radians), nine numbers.")
{
   AxisAngleF rotation;
   strScan(argv[1], "%g %g %g %g", &rotation.axis.x, &rotation.axis.y, &rotation.axis.z, &rotation.angle);
   MatrixF matrix;
   rotation.setMatrix(matrix);
   // The matrix is stored by rows, so a column is every fourth element: 0, 4 and 8 make the first,
   // which is where the rotation takes the x axis. Text in row order would describe the opposite
   // rotation.
   return formatResult("%g %g %g %g %g %g %g %g %g", matrix[0], matrix[4], matrix[8], matrix[1], matrix[5],
                       matrix[9], matrix[2], matrix[6], matrix[10]);
}

// ---- Transforms ---------------------------------------------------------------------------------

ConsoleFunction(MatrixCreate, const char*, 3, 3,
                "(Vector3F pos, Vector3F rot) Returns the transform \"PosX PosY PosZ RotX RotY RotZ theta\" "
                "of the position and the axis and angle rot (angle in degrees); theta is in radians.")
{
   const Point3F position = scanVector(argv[1]);
   AxisAngleF rotation;
   strScan(argv[2], "%g %g %g %g", &rotation.axis.x, &rotation.axis.y, &rotation.axis.z, &rotation.angle);
   // Only this function takes the angle of its axis and angle in degrees. The conversion makes its
   // result fit the other transform functions, which read radians: "0 0 0" with "0 0 1 90" gives
   // "0 0 0 0 0 1 1.5708". The axis is passed on as it was given, without being scaled to length
   // 1.
   rotation.angle = degreesToRadians(rotation.angle);
   return transformResult(position, rotation);
}

ConsoleFunction(MatrixCreateFromEuler, const char*, 2, 2,
                "(Vector3F e) Returns the transform at the origin that rotates by the Euler angles e (in "
                "radians).")
{
   // The angles go through a quaternion because the text form needs one axis and one angle, which
   // setFromQuat takes from it. The default Point3F supplies the zero position.
   QuatF quaternion;
   quaternion.setFromEuler(scanVector(argv[1]));
   AxisAngleF rotation;
   rotation.setFromQuat(quaternion);
   return transformResult(Point3F(), rotation);
}

ConsoleFunction(MatrixMultiply, const char*, 3, 3,
                "(Transform left, Transform right) Returns the transform of the product left x right.")
{
   const MatrixF left = transformMatrix(scanTransform(argv[1]));
   const MatrixF right = transformMatrix(scanTransform(argv[2]));
   MatrixF product;
   // Points are columns, so the product applies right first and then left. The translation of
   // right is therefore turned by the rotation of left before the translation of left is added,
   // and swapping the arguments generally gives another transform.
   MathRoutineTable.matrixMultiply(left, right, product);

   AxisAngleF rotation;
   rotation.setFromMatrix(product);
   // The axis is brought to length 1 before it is written, and the angle stays as setFromMatrix
   // gave it. The position is read from the last column of the product.
   MathRoutineTable.normalize3F(rotation.axis);
   return transformResult(Point3F(product[3], product[7], product[11]), rotation);
}

ConsoleFunction(MatrixMulVector, const char*, 3, 3,
                "(Transform xfrm, Vector3F vector) Returns the vector rotated by the transform, without its "
                "translation.")
{
   // For directions and offsets, which must not move with the position of the transform;
   // MatrixMulPoint is the one for places.
   const MatrixF matrix = transformMatrix(scanTransform(argv[1]));
   return vectorResult(rotateVector(matrix, scanVector(argv[2])));
}

ConsoleFunction(MatrixMulPoint, const char*, 3, 3,
                "(Transform xfrm, Point3F pnt) Returns the point moved by the transform: rotated, then "
                "translated.")
{
   const MatrixF matrix = transformMatrix(scanTransform(argv[1]));
   Point3F point = scanVector(argv[2]);
   // mulPoint overwrites its argument, so the scanned point is a local that is not const and then
   // holds the result.
   matrix.mulPoint(point);
   return vectorResult(point);
}

ConsoleFunction(getBoxCenter, const char*, 2, 2,
                "(Box b) Returns the center of the box \"xMin yMin zMin xMax yMax zMax\".")
{
   Point3F min;
   Point3F max;
   strScan(argv[1], "%g %g %g %g %g %g", &min.x, &min.y, &min.z, &max.x, &max.y, &max.z);
   // Each coordinate is the mean of two corners, so it does not matter which corner comes first:
   // "0 0 0 2 4 6" gives "1 2 3".
   return vectorResult(Point3F((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f));
}

// ---- Scalars ------------------------------------------------------------------------------------

ConsoleFunction(mSolveQuadratic, const char*, 4, 4,
                "(float a, float b, float c)Solve a quadratic equation of form a*x^2 + b*x + c = 0.\n"
                "Returns the number of real roots, then the two root places (0 beyond the count).")
{
   // The solver writes just the roots it finds, so the zeros set here are what fills the unused
   // places. "1", "-3" and "2" give "2 1 2". The count is needed to tell a root of 0 from an empty
   // place.
   F32 roots[2] = {};
   const S32 count =
      MathSolverTable.quadratic(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]), roots);
   return formatResult("%d %g %g", count, roots[0], roots[1]);
}

ConsoleFunction(
   mSolveCubic, const char*, 5, 5,
   "(float a, float b, float c, float d)Solve a cubic equation of form a*x^3 + b*x^2 + c*x + d = "
   "0.\nReturns the number of real roots, then the three root places (0 beyond the count).")
{
   F32 roots[3] = {};
   // Calls go through MathSolverTable, as they do between the solvers, so scripts get the same
   // routine as the engine code. x^3 - 8 has one real root and gives "1 2 0 0".
   const S32 count = MathSolverTable.cubic(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                                           strToFloat(argv[4]), roots);
   return formatResult("%d %g %g %g", count, roots[0], roots[1], roots[2]);
}

ConsoleFunction(
   mSolveQuartic, const char*, 6, 6,
   "(float a, float b, float c, float d, float e)Solve a quartic equation of form a*x^4 + b*x^3 + "
   "c*x^2 + d*x + e = 0.\nReturns the number of real roots, then the four root places (0 beyond "
   "the count).")
{
   // Four places are needed because the solver puts the roots of its second quadratic directly
   // behind those of the first.
   F32 roots[4] = {};
   const S32 count = MathSolverTable.quartic(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                                             strToFloat(argv[4]), strToFloat(argv[5]), roots);
   return formatResult("%d %g %g %g %g", count, roots[0], roots[1], roots[2], roots[3]);
}

ConsoleFunction(mFloor, S32, 2, 2, "(float v) Returns the largest integer not above v.")
{
   // The floor comes before the conversion because truncation alone goes towards 0: -1.5 would
   // become -1, while the floor makes it -2.
   return mTruncToS32(mFloorF(strToFloat(argv[1])));
}

ConsoleFunction(mRound, S32, 2, 2,
                "(float v) Returns v rounded up when v is at least 0.5, and rounded down otherwise.")
{
   const F32 value = strToFloat(argv[1]);
   // The test looks at the value itself and not at its fraction: 2.2 gives 3, 0.4 gives 0 and -0.2
   // gives -1.
   return mTruncToS32(value >= 0.5f ? mCeilF(value) : mFloorF(value));
}

ConsoleFunction(mCeil, S32, 2, 2, "(float v) Returns the smallest integer not below v.")
{
   // The ceiling is already a whole number, so the truncation only changes its type: 1.2 gives 2
   // and -1.2 gives -1.
   return mTruncToS32(mCeilF(strToFloat(argv[1])));
}

ConsoleFunction(mFloatLength, const char*, 3, 3,
                "(float v, int numDecimals) Returns v written with numDecimals decimals (0 to 9; 9 for any "
                "other count).")
{
   const S32 decimals = strToInt(argv[2]);
   // A count of -1 or 12 becomes 9, which also bounds the length of the text. The %.*f format
   // takes this count as its precision: 3.14159 with 2 gives "3.14".
   const S32 digits = decimals >= 0 && decimals <= 9 ? decimals : 9;
   return formatResult("%.*f", digits, strToFloat(argv[1]));
}

ConsoleFunction(mAbs, F32, 2, 2, "(float v) Returns the absolute value of v.")
{
   return mAbsF(strToFloat(argv[1]));
}

ConsoleFunction(mSqrt, F32, 2, 2, "(float v) Returns the square root of v.")
{
   return mSqrtF(strToFloat(argv[1]));
}

ConsoleFunction(mPow, F32, 3, 3, "(float b, float p) Returns b raised to the power p.")
{
   return mPowF(strToFloat(argv[1]), strToFloat(argv[2]));
}

ConsoleFunction(mLog, F32, 2, 2, "(float v) Returns the natural logarithm of v.")
{
   return mLogF(strToFloat(argv[1]));
}

ConsoleFunction(mSin, F32, 2, 2, "(float th) Returns the sine of th, in radians.")
{
   return mSinF(strToFloat(argv[1]));
}

ConsoleFunction(mCos, F32, 2, 2, "(float th) Returns the cosine of th, in radians.")
{
   return mCosF(strToFloat(argv[1]));
}

ConsoleFunction(mTan, F32, 2, 2, "(float th) Returns the tangent of th, in radians.")
{
   return mTanF(strToFloat(argv[1]));
}

ConsoleFunction(mAsin, F32, 2, 2, "(float th) Returns the arc sine of th, in radians.")
{
   return mAsinF(strToFloat(argv[1]));
}

ConsoleFunction(mAcos, F32, 2, 2, "(float th) Returns the arc cosine of th, in radians.")
{
   return mAcosF(strToFloat(argv[1]));
}

ConsoleFunction(mAtan, F32, 3, 3, "(float rise, float run) Returns the angle of slope rise/run, in radians.")
{
   // Rise and run stay separate so that their signs select the quadrant and a run of 0 needs no
   // division: 1 and -1 give about 2.356, where the quotient -1 alone would give -0.785.
   return mAtan2F(strToFloat(argv[1]), strToFloat(argv[2]));
}

ConsoleFunction(mRadToDeg, F32, 2, 2, "(float radians) Returns the angle in degrees.")
{
   // The inverse of mDegToRad apart from rounding: 3.14159 gives about 180.
   return radiansToDegrees(strToFloat(argv[1]));
}

ConsoleFunction(mDegToRad, F32, 2, 2, "(float degrees) Returns the angle in radians.")
{
   return degreesToRadians(strToFloat(argv[1]));
}

ConsoleFunction(mClamp, F32, 4, 4,
                "(float number, float min, float max) Returns number kept between min and max; min when min "
                "is above max.")
{
   // The order is number, lower limit, upper limit: 5 between 0 and 3 gives 3, and 5 with the
   // limits 10 and 0 gives 10.
   return mClampF(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]));
}

// Every ConsoleFunction above has its ConsoleDeclare here, so a function that is added, renamed or
// removed changes this list too. The Begin and End lines of a group carry the same name and
// enclose its functions.
void registerMathFunctions()
{
   ConsoleGroupBegin(VectorMath, "Vector manipulation functions.");
   ConsoleDeclare(VectorAdd);
   ConsoleDeclare(VectorSub);
   ConsoleDeclare(VectorScale);
   ConsoleDeclare(VectorNormalize);
   ConsoleDeclare(VectorDot);
   ConsoleDeclare(VectorCross);
   ConsoleDeclare(VectorDist);
   ConsoleDeclare(VectorLen);
   ConsoleDeclare(VectorOrthoBasis);
   ConsoleGroupEnd(VectorMath);

   ConsoleGroupBegin(MatrixMath, "Matrix manipulation functions.");
   ConsoleDeclare(MatrixCreate);
   ConsoleDeclare(MatrixCreateFromEuler);
   ConsoleDeclare(MatrixMultiply);
   ConsoleDeclare(MatrixMulVector);
   ConsoleDeclare(MatrixMulPoint);
   ConsoleGroupEnd(MatrixMath);

   // Declared between two groups, after MatrixMath has ended and before GeneralMath begins, so it
   // belongs to neither.
   ConsoleDeclare(getBoxCenter);

   ConsoleGroupBegin(GeneralMath,
                     "General math functions. Use these whenever possible, as they'll run much faster "
                     "than script equivalents.");
   ConsoleDeclare(mSolveQuadratic);
   ConsoleDeclare(mSolveCubic);
   ConsoleDeclare(mSolveQuartic);
   ConsoleDeclare(mFloor);
   ConsoleDeclare(mRound);
   ConsoleDeclare(mCeil);
   ConsoleDeclare(mFloatLength);
   ConsoleDeclare(mAbs);
   ConsoleDeclare(mSqrt);
   ConsoleDeclare(mPow);
   ConsoleDeclare(mLog);
   ConsoleDeclare(mSin);
   ConsoleDeclare(mCos);
   ConsoleDeclare(mTan);
   ConsoleDeclare(mAsin);
   ConsoleDeclare(mAcos);
   ConsoleDeclare(mAtan);
   ConsoleDeclare(mRadToDeg);
   ConsoleDeclare(mDegToRad);
   ConsoleDeclare(mClamp);
   ConsoleGroupEnd(GeneralMath);
}
