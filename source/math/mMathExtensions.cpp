// The versions of the math routines that the math initialisation puts in place of the portable
// ones: the multiply-divide pair with a 64-bit product, and the SSE matrix product.
#include "math/mMathRoutines.h"

#include "platform/platformAssert.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

S32 mulDivS32(S32 a, S32 b, S32 c)
{
   if (c == 0)
   {
      return 0;
   }
   // |a * b| stays below 2^62, so the 64-bit quotient always exists.
   return static_cast<S32>(static_cast<S64>(a) * b / c);
}

U32 mulDivU32(U32 a, U32 b, U32 c)
{
   if (c == 0)
   {
      return 0;
   }
   return static_cast<U32>(static_cast<U64>(a) * b / c);
}

void Math::installIntegerRoutines()
{
   MathRoutineTable.mulDivSigned = mulDivS32;
   MathRoutineTable.mulDivUnsigned = mulDivU32;
}

#if defined(__SSE__)
namespace
{
   // Each row of the product is a sum of the rows of b weighted by that row of a, added in the
   // same order as the portable version, so both give the same F32 results.
   void matrixMultiplySSE(const MatrixF& a, const MatrixF& b, MatrixF& out)
   {
      AssertFatal(&out != &a && &out != &b, "matrixMultiply - the product cannot be written over a factor.");
      const __m128 row0 = _mm_loadu_ps(b.m);
      const __m128 row1 = _mm_loadu_ps(b.m + 4);
      const __m128 row2 = _mm_loadu_ps(b.m + 8);
      const __m128 row3 = _mm_loadu_ps(b.m + 12);
      for (U32 row = 0; row < 4; ++row)
      {
         const F32* weights = a.m + row * 4;
         __m128 sum = _mm_mul_ps(_mm_set1_ps(weights[0]), row0);
         sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[1]), row1));
         sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[2]), row2));
         sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weights[3]), row3));
         _mm_storeu_ps(out.m + row * 4, sum);
      }
   }
}

void Math::installSSERoutines()
{
   MathRoutineTable.matrixMultiply = matrixMultiplySSE;
}
#else
// A build for a processor without SSE has no such version; the portable product stays.
void Math::installSSERoutines() {}
#endif
