#pragma once
// Skin bitmaps for control tests: rows of "#" (separator, black) and "." (piece, white) kept by
// the texture manager, and the rows a profile cuts into pieces of given sizes.

#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "math/mPoint.h"

#include <algorithm>
#include <string>
#include <vector>

// An RGBA bitmap kept by the texture manager under textureName; only loads of the same kind find
// it.
inline void keepRowsBitmap(const char* textureName, const std::vector<std::string>& rows,
                           U32 kind = BitmapKeepTexture)
{
   const U32 width = U32(rows[0].size());
   GBitmap* bitmap = new GBitmap(width, U32(rows.size()), GBitmap::RGBA);
   for (U32 y = 0; y < rows.size(); ++y)
   {
      for (U32 x = 0; x < width; ++x)
      {
         U8* pixel = bitmap->getAddress(x, y);
         const U8 value = rows[y][x] == '#' ? 0 : 255;
         pixel[0] = pixel[1] = pixel[2] = value;
         pixel[3] = 255;
      }
   }
   TextureManager::registerTexture(textureName, bitmap, kind, false);
}

// One band of pieces side by side, each one separator column apart, under a separator row.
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
