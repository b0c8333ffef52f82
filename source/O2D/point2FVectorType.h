#pragma once
// The console type of fields that hold a list of 2D points (a Vector<Point2F>), written
// "x0 y0 x1 y1 ..." with three decimals.

#include "core/tVector.h"
#include "math/mPoint.h"

extern S32 TypePoint2FVector;

// The points as the type writes them: "%.3f %.3f" each, one blank between, in a return buffer.
const char* formatPoint2FList(const Vector<Point2F>& points);
