#pragma once
// Where a tile layer's grid starts under a pan: the first cell, how far into it the edge lies,
// and that cell brought into the grid for wrapped layers. Picking, both drawing routines and both
// collision queries share it, so every one of them walks the same cells.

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
