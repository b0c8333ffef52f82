#pragma once
// The console types of the math value types: points, rectangles, the position and rotation parts
// of a matrix, and boxes. Declared by registerMathConsoleTypes in the console types' start-up list.

#include "platform/types.h"

extern S32 TypePoint2I;
extern S32 TypePoint2F;
extern S32 TypePoint3F;
extern S32 TypePoint4F;
extern S32 TypeRectI;
extern S32 TypeRectF;
// The translation column of a MatrixF field.
extern S32 TypeMatrixPosition;
// The rotation block of a MatrixF field, as axis and angle in degrees.
extern S32 TypeMatrixRotation;
extern S32 TypeBox3F;
