#pragma once
// Where a tile layer's grid starts under a pan: the first cell, how far into it the edge lies,
// and that cell brought into the grid for wrapped layers. Picking, both drawing routines and both
// collision queries share it, so every one of them walks the same cells.

#include "O2D/o2dTransforms.h"
#include "math/mRect.h"
#include "platform/types.h"

#include <cmath>

struct o2dTileAxisStart
{
   // The first cell, unwrapped: negative or past the count when the pan moved the grid away.
   S32 start = 0;
   // How far into the first cell the edge lies: [0, 1) for a start of 0 or more, (0, 1] below
   // (an exact negative whole number gives 1).
   F32 fraction = 0.0f;
   // start brought into [0, count).
   S32 wrappedStart = 0;
};

// Cells beyond this many from the grid's origin are refused: a huge or NaN pan is harmless.
constexpr F32 MaxTileAxisOffset = F32(1 << 30);

// index brought into [0, count) by a true modulo.
inline S32 wrapTileIndex(S64 index, U32 count)
{
   const S64 wrapped = index % S64(count);
   return S32(wrapped < 0 ? wrapped + S64(count) : wrapped);
}

// Splits a pan of cells cells along an axis of count cells; false for a pan that is not finite
// or lies too far away.
inline bool splitTileAxis(F32 cells, U32 count, o2dTileAxisStart& axis)
{
   if (!std::isfinite(cells) || std::fabs(cells) >= MaxTileAxisOffset || count == 0)
   {
      return false;
   }
   axis.start = cells >= 0.0f ? S32(std::floor(cells)) : S32(std::trunc(cells)) - 1;
   axis.fraction = cells - F32(axis.start);
   axis.wrappedStart = wrapTileIndex(axis.start, count);
   return true;
}

// The cells of one axis that a walk visits: steps first to last (exclusive) from the start cell,
// each at grid index wrapTileIndex(start + step, count).
struct o2dTileAxisWalk
{
   S64 first = 0;
   S64 last = 0;
};

// wanted steps from the start cell; without wrap only those inside the grid, with wrap at most
// wrapLimit (a wrapped grid repeats: more steps only show the same cells again).
inline o2dTileAxisWalk walkTileAxis(const o2dTileAxisStart& axis, F64 wanted, U32 count, bool wrap, U32 wrapLimit)
{
   o2dTileAxisWalk walk;
   const F64 limit = wrap ? F64(wrapLimit) : F64(count) - F64(axis.start);
   const F64 end = wanted > 0.0 ? (wanted < limit ? wanted : limit) : 0.0;
   walk.first = wrap || axis.start >= 0 ? 0 : -S64(axis.start);
   walk.last = end > 0.0 ? S64(end) : 0;
   return walk;
}

// Whether a cell's quad (world corners c0..c3) overlaps an axis-aligned world rectangle whose
// corners, in the layer's unrotated frame, are localCorners: a quad corner inside the rectangle,
// a quad edge crossing it, or a rectangle corner inside the quad's own box in that frame.
inline bool tileQuadOverlaps(const o2dVector (&quad)[4], const RectF& rect, const o2dMatrix& inverse,
                             const o2dVector (&localCorners)[4])
{
   const o2dVector rectMin(rect.point.x, rect.point.y);
   const o2dVector rectMax(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y);
   for (const o2dVector& corner : quad)
   {
      if (isPointInSegmentBox(rectMin, rectMax, corner))
      {
         return true;
      }
   }
   for (U32 edge = 0; edge < 4; edge++)
   {
      if (segmentIntersectsBox(quad[edge], quad[(edge + 1) % 4], rectMin, rectMax))
      {
         return true;
      }
   }
   const o2dVector localFirst = transformWorldToLocal(o2dVector(0.0f, 0.0f), quad[0], inverse);
   const o2dVector localOpposite = transformWorldToLocal(o2dVector(0.0f, 0.0f), quad[2], inverse);
   for (const o2dVector& corner : localCorners)
   {
      if (isPointInSegmentBox(localFirst, localOpposite, corner))
      {
         return true;
      }
   }
   return false;
}
