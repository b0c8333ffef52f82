#pragma once
// Fills a one-bit-per-pixel square mask with the front-facing triangles of projected
// primitives. The mask is dimension x dimension bits (dimension a multiple of 32), row y being
// dimension / 32 words from word y x dimension / 32, pixel x bit x mod 32 of word x / 32. Bits
// are only set. Every point lies in 0..dimension-1 and every index below the point count.

#include "math/mPoint.h"
#include "platform/types.h"
#include "shapes3d/tsDrawPrimitive.h"

namespace BitRender
{
   // Every primitive is a triangle strip.
   void renderStrips(U32 primitiveCount, const TSDrawPrimitive* primitives, const U16* indices, const Point2I* points,
                     S32 dimension, U32* mask);
   // Every primitive is a triangle list.
   void renderTriangles(U32 primitiveCount, const TSDrawPrimitive* primitives, const U16* indices,
                        const Point2I* points, S32 dimension, U32* mask);
}
