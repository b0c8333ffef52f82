/*
 * Finds real roots by lowering the degree: a leading coefficient near 0 passes the rest to the
 * next lower solver, and the quartic itself solves a cubic and often two quadratics. The cubic and
 * quartic divide by the leading coefficient, shift x to remove the second term, solve, then shift
 * back and sort. Calls between solvers go through MathSolverTable, so an entry replaced there
 * serves the other solvers too.
 */
#include "math/mSolver.h"

#include "math/mMathFn.h"

// Every step stays in F32, and the zero tests compare those F32 values with +-1e-8, so a
// multiple root may come out as one root or as two close ones.

namespace
{
   constexpr F32 OneThird = 1.0f / 3.0f;
   constexpr F32 TwoTwentySevenths = 2.0f / 27.0f;

   bool isZero(F32 value)
   {
      return value > -1e-8f && value < 1e-8f;
   }

   // A fractional power of a negative number is not real, so the sign is taken out first: -8 gives
   // -2.
   F32 signedCubeRoot(F32 value)
   {
      return value < 0.0f ? -mPowF(-value, OneThird) : mPowF(value, OneThird);
   }

   void shiftRoots(F32* x, S32 count, F32 offset)
   {
      for (S32 i = 0; i < count; ++i)
      {
         x[i] -= offset;
      }
   }

   // Each place is exchanged with every later place that holds a smaller value.
   void sortRoots(F32* x, S32 count)
   {
      for (S32 i = 0; i < count; ++i)
      {
         for (S32 j = i + 1; j < count; ++j)
         {
            if (x[j] < x[i])
            {
               const F32 kept = x[i];
               x[i] = x[j];
               x[j] = kept;
            }
         }
      }
   }

   // Zero stays 0, a positive value gives its square root, a negative one has no real root.
   bool realSquareRoot(F32& value)
   {
      if (isZero(value))
      {
         value = 0.0f;
         return true;
      }
      if (value > 0.0f)
      {
         value = mSqrtF(value);
         return true;
      }
      return false;
   }
}

MathSolvers MathSolverTable = {mSolveQuadratic, mSolveCubic, mSolveQuartic};

S32 mSolveQuadratic(F32 a, F32 b, F32 c, F32* x)
{
   if (isZero(a))
   {
      // With no x left in the equation the count is 0, even when c is 0 as well.
      if (isZero(b))
      {
         return 0;
      }
      x[0] = -c / b;
      return 1;
   }

   const F32 discriminant = b * b - 4.0f * a * c;
   if (isZero(discriminant))
   {
      x[0] = -b / (2.0f * a);
      return 1;
   }
   if (discriminant < 0.0f)
   {
      return 0;
   }

   const F32 s = mSqrtF(discriminant);
   const F32 first = (-b + s) / (2.0f * a);
   const F32 second = (-b - s) / (2.0f * a);
   // A negative a makes first the smaller root, so the order is settled by comparing.
   x[0] = first < second ? first : second;
   x[1] = first < second ? second : first;
   return 2;
}

S32 mSolveCubic(F32 a, F32 b, F32 c, F32 d, F32* x)
{
   if (isZero(a))
   {
      return MathSolverTable.quadratic(b, c, d, x);
   }

   const F32 A = b / a;
   const F32 B = c / a;
   const F32 C = d / a;
   const F32 A2 = A * A;

   // With x = y - A/3 the cubic becomes y^3 + 3py + 2q = 0, and the sign of D tells how many real
   // roots it has.
   const F32 p = (-OneThird * A2 + B) * OneThird;
   const F32 q = (TwoTwentySevenths * A * A2 - OneThird * A * B + C) * 0.5f;
   const F32 p3 = p * p * p;
   const F32 D = q * q + p3;

   S32 count;
   if (isZero(D))
   {
      if (isZero(q))
      {
         x[0] = 0.0f;
         count = 1;
      }
      else
      {
         // One root is double and is written once: x^3 - 3x + 2 has p = -1, q = 1 and u = -1,
         // which gives -2 and 1.
         const F32 u = signedCubeRoot(-q);
         x[0] = 2.0f * u;
         x[1] = -u;
         count = 2;
      }
   }
   else if (D < 0.0f)
   {
      // D below 0 means p^3 is below -q*q, so p is negative and both square roots are taken of
      // positive values.
      const F32 phi = OneThird * mAcosF(-q / mSqrtF(-p3));
      const F32 t = 2.0f * mSqrtF(-p);
      x[0] = t * mCosF(phi);
      x[1] = -t * mCosF(phi + M_PI_F / 3.0f);
      x[2] = -t * mCosF(phi - M_PI_F / 3.0f);
      count = 3;
   }
   else
   {
      const F32 s = mSqrtF(D);
      x[0] = signedCubeRoot(s - q) - signedCubeRoot(s + q);
      count = 1;
   }

   shiftRoots(x, count, A * OneThird);
   sortRoots(x, count);
   return count;
}

S32 mSolveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32* x)
{
   if (isZero(a))
   {
      return MathSolverTable.cubic(b, c, d, e, x);
   }

   const F32 A = b / a;
   const F32 B = c / a;
   const F32 C = d / a;
   const F32 D = e / a;
   const F32 A2 = A * A;

   const F32 p = -3.0f / 8.0f * A2 + B;
   const F32 q = 1.0f / 8.0f * A * A2 - 1.0f / 2.0f * A * B + C;
   const F32 r = -3.0f / 256.0f * A2 * A2 + 1.0f / 16.0f * A2 * B - 1.0f / 4.0f * A * C + D;

   S32 count;
   if (isZero(r))
   {
      // With r at 0, y factors out and leaves y^3 + py + q: x^4 - x gives 1 from the cubic and the
      // added 0. If q is 0 too, the root 0 can be listed twice.
      count = MathSolverTable.cubic(1.0f, 0.0f, p, q, x);
      x[count++] = 0.0f;
   }
   else
   {
      F32 resolvent[3] = {0.0f, 0.0f, 0.0f};
      MathSolverTable.cubic(1.0f, -1.0f / 2.0f * p, -r, 1.0f / 2.0f * r * p - 1.0f / 8.0f * q * q, resolvent);
      // The cubic sorts its roots, so this is the smallest one.
      const F32 z = resolvent[0];
      F32 u = z * z - r;
      F32 v = 2.0f * z - p;
      if (!realSquareRoot(u) || !realSquareRoot(v))
      {
         return 0;
      }
      // u and v are now square roots whose product is half of |q|, so the slope has to carry the
      // sign of q into the two quadratics.
      const F32 slope = q < 0.0f ? -v : v;
      count = MathSolverTable.quadratic(1.0f, slope, z - u, x);
      count += MathSolverTable.quadratic(1.0f, -slope, z + u, x + count);
   }

   shiftRoots(x, count, 1.0f / 4.0f * A);
   sortRoots(x, count);
   return count;
}
