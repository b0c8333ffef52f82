#pragma once
// Real roots of polynomials of degree 2, 3 and 4 with F32 coefficients, highest power first.
// Each solver writes its roots in ascending order from x[0] on (x holds 2, 3 or 4 places) and
// returns how many it found; places past the count are not written. The solvers reach one
// another through the solver table.

#include "platform/types.h"

struct MathSolvers
{
   S32 (*quadratic)(F32 a, F32 b, F32 c, F32* x);
   S32 (*cubic)(F32 a, F32 b, F32 c, F32 d, F32* x);
   S32 (*quartic)(F32 a, F32 b, F32 c, F32 d, F32 e, F32* x);
};

extern MathSolvers MathSolverTable;

S32 mSolveQuadratic(F32 a, F32 b, F32 c, F32* x);
// Cardano's formula, with the trigonometric form for three real roots.
S32 mSolveCubic(F32 a, F32 b, F32 c, F32 d, F32* x);
// Ferrari's method with a resolvent cubic.
S32 mSolveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32* x);
