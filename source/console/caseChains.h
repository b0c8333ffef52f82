#pragma once
// Chains of tests of one expression against constants, as a numeric switch compiles (and an
// if/else-if chain written as one): each value's test is PushFloat of the constant, the
// expression, FloatEqual, then JumpIfIntNonzeroKeep to its case's body when another value of the
// same case follows, or JumpIfIntZero past the body to the next case. Where the expression only
// reads variables and computes numbers, it has the same value at every test, so the first
// comparison can find the equal constant among all the chain's values at once
// (OpJumpToEqualCase) instead of working the expression out again for each.
//
// A marked chain keeps, in the cache words of each value's comparison (words no other private
// instruction uses): at the comparison, the constant's float table index and, in the upper half,
// the body its case runs; at the word after, the next value's comparison, 0 after the last; and
// at the head comparison's jump target word, where the stored code goes when no value is equal.

#include "console/opcodes.h"
#include "core/tVector.h"

namespace CaseChains
{
   // Chains of fewer values run as their own comparisons: the first value's test takes three
   // dispatches (the constant, the expression, the head), where the fused comparisons take as many
   // for an expression that is more than a read, and one for a local's float read alone, which
   // needs more values to pay.
   constexpr U32 MinValues = 3;
   constexpr U32 MinValuesOfALocal = 5;

   // Finds the chain whose first test starts at start, a line start, in code with floatCount
   // float constants; lineStarts marks the line starts. When it has enough values,
   // writes its cache words into sites, adds the start of each case after the first to
   // laterCases and returns the head comparison's position; otherwise 0.
   U32 markChain(const CodeWord* code, U32 codeSize, const Vector<U8>& lineStarts, U32 floatCount, U32 start,
                 CodeWord* sites, Vector<U32>& laterCases);

   // Where a marked chain whose head comparison is at head goes for value: the body of the first
   // value's case whose constant equals it, else where the chain's last test goes.
   inline U32 target(const CodeWord* sites, const F64* floats, U32 head, F64 value)
   {
      for (U32 comparison = head; comparison != 0; comparison = U32(sites[comparison + 1]))
      {
         if (value == floats[U32(sites[comparison])])
         {
            return U32(sites[comparison] >> 32);
         }
      }
      return U32(sites[head + 2]);
   }
}
