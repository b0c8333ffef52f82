#pragma once
// A 4 x 4 float matrix: 16 elements in row-major order (element index = row * 4 + column), the
// translation in elements 3, 7 and 11. Points transform as columns. The arithmetic on matrices
// is reached through the math routine table.

#include "math/mPoint.h"

class MatrixF
{
public:
   // The identity.
   constexpr MatrixF() = default;

   F32& operator[](U32 index) { return m[index]; }
   F32 operator[](U32 index) const { return m[index]; }
   F32& operator()(U32 row, U32 column) { return m[row * 4 + column]; }
   F32 operator()(U32 row, U32 column) const { return m[row * 4 + column]; }

   // p' = rows 0 to 2 applied to (p, 1); row 3 is not used.
   void mulPoint(Point3F& p) const;

   bool operator==(const MatrixF&) const = default;

   F32 m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};
