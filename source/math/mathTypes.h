#pragma once
// The console types of the math values: fields and bound variables of points, rectangles, boxes
// and the two halves of a matrix read and write them as text. Their ids are valid once the
// console types' start-up list has run.

#include "platform/types.h"

extern S32 TypePoint2I;
extern S32 TypePoint2F;
extern S32 TypePoint3F;
extern S32 TypePoint4F;
extern S32 TypeRectI;
extern S32 TypeRectF;
// The translation column (elements 3, 7, 11) and element 15 of a MatrixF.
extern S32 TypeMatrixPosition;
// The rotation block of a MatrixF, as an axis and an angle in degrees.
extern S32 TypeMatrixRotation;
extern S32 TypeBox3F;
