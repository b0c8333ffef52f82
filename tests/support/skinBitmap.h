#pragma once
// Rows for GuiTest::keepBitmap that a profile cuts into skin pieces of the given sizes, in order:
// one band of pieces side by side, each one separator column apart, under a separator row.

#include "math/mPoint.h"

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<std::string> skinRows(const std::vector<Point2I>& pieces)
{
   S32 width = 0;
   S32 height = 0;
   for (const Point2I& piece : pieces)
   {
      width += piece.x + 1;
      height = std::max(height, piece.y);
   }
   std::vector<std::string> rows(size_t(height + 2), std::string(size_t(width), '#'));
   S32 x = 0;
   for (const Point2I& piece : pieces)
   {
      for (S32 y = 1; y <= piece.y; y++)
      {
         rows[size_t(y)].replace(size_t(x), size_t(piece.x), size_t(piece.x), '.');
      }
      x += piece.x + 1;
   }
   return rows;
}
