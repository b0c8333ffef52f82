/*
 * Solves polynomials of degree two to four through MathSolverTable and compares the number of real
 * roots, their ascending order and their values. Each case goes through solve, which picks the
 * solver from the number of coefficients, and expectSolutions, which also checks that unused root
 * places were not written. The last test swaps the table's quadratic solver to count how often the
 * higher degrees fall back to it.
 */
#include "math/mSolver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   struct SolverCase
   {
      std::vector<F32> coefficients;
      std::vector<F32> roots;
   };

   // Places past the count stay as they were.
   constexpr F32 Untouched = 12345.0f;

   // Coefficients run from the highest power down: three select the quadratic, four the cubic, and
   // any other number the quartic, which reads five. Four root places suffice for every degree.
   std::vector<F32> solve(const std::vector<F32>& c, S32* count)
   {
      std::vector<F32> roots(4, Untouched);
      switch (c.size())
      {
         case 3:
            *count = MathSolverTable.quadratic(c[0], c[1], c[2], roots.data());
            break;
         case 4:
            *count = MathSolverTable.cubic(c[0], c[1], c[2], c[3], roots.data());
            break;
         default:
            *count = MathSolverTable.quartic(c[0], c[1], c[2], c[3], c[4], roots.data());
            break;
      }
      return roots;
   }

   void expectSolutions(const SolverCase& c, F32 tolerance)
   {
      S32 count = 0;
      const std::vector<F32> roots = solve(c.coefficients, &count);
      // A wrong count ends the check here, because the loops below divide the places into roots
      // and untouched ones by the expected count.
      ASSERT_EQ(count, S32(c.roots.size()));
      for (U32 i = 0; i < c.roots.size(); ++i)
      {
         EXPECT_NEAR(roots[i], c.roots[i], tolerance) << "root " << i;
      }
      for (U32 i = c.roots.size(); i < 4; ++i)
      {
         EXPECT_EQ(roots[i], Untouched) << "place " << i;
      }
   }
}

TEST(PolynomialSolvers, Quadratics)
{
   const SolverCase cases[] = {
      {{1, -3, 2}, {1, 2}},  // ascending order
      {{-1, 3, -2}, {1, 2}}, // a negative leading coefficient still ascends
      {{1, 2, 1}, {-1}},     // double root
      {{0, 2, -4}, {2}},     // linear
      {{0, 0, 5}, {}},       // constant
      {{1e-9f, 2, -4}, {2}}, // a leading coefficient below the zero test is no coefficient
      {{1, 0, 1}, {}},       // no real root
   };
   for (const SolverCase& c : cases)
   {
      expectSolutions(c, 1e-6f);
   }
}

TEST(PolynomialSolvers, Cubics)
{
   const SolverCase cases[] = {
      {{1, -6, 11, -6}, {1, 2, 3}}, {{2, -12, 22, -12}, {1, 2, 3}},
      {{1, 0, 0, 0}, {0}},          {{0, 1, -3, 2}, {1, 2}}, // solved as the quadratic
      {{1, 0, 0, -8}, {2}},                                  // one real root
      {{1, 0, -3, 2}, {-2, 1}},                              // the double root 1 and the root -2
   };
   for (const SolverCase& c : cases)
   {
      expectSolutions(c, 1e-4f);
   }
}

TEST(PolynomialSolvers, Quartics)
{
   const SolverCase cases[] = {
      {{1, -10, 35, -50, 24}, {1, 2, 3, 4}},  {{1, -11, 41, -61, 30}, {1, 2, 3, 5}},
      {{1, -7, 14, -8, 0}, {0, 1, 2, 4}},     {{1, 0, 0, 0, 1}, {}},
      {{0, 1, -6, 11, -6}, {1, 2, 3}}, // solved as the cubic
      {{2, -20, 70, -100, 48}, {1, 2, 3, 4}},
   };
   // The allowed error grows with the degree: 1e-6 for quadratics, 1e-4 for cubics and 1e-3 here.
   for (const SolverCase& c : cases)
   {
      expectSolutions(c, 1e-3f);
   }
}

TEST(PolynomialSolvers, TheSolversReachEachOtherThroughTheTable)
{
   // A lambda without captures converts to the table's function pointer, so the counter has to be
   // static for it to be reachable.
   static S32 quadraticCalls = 0;
   const MathSolvers saved = MathSolverTable;
   MathSolverTable.quadratic = [](F32 a, F32 b, F32 c, F32* x)
   {
      ++quadraticCalls;
      return mSolveQuadratic(a, b, c, x);
   };
   F32 roots[4];
   EXPECT_EQ(MathSolverTable.cubic(0, 1, -3, 2, roots), 2);
   EXPECT_EQ(MathSolverTable.quartic(0, 0, 1, -3, 2, roots), 2);
   MathSolverTable = saved;
   // One call comes from the cubic without its x^3 term and one from the quartic without its x^4
   // and x^3 terms.
   EXPECT_EQ(quadraticCalls, 2);
}
