#include "dgl/theoraColor.h"

#include "dgl/gBitmap.h"

#include <cstddef>

namespace
{
   constexpr TheoraColor::Tables buildTables()
   {
      TheoraColor::Tables tables{};
      // Right shifts of negative values round toward minus infinity.
      for (S32 i = 0; i < 256; ++i)
      {
         tables.luma[i] = (298 * i - 4768) >> 8;
         tables.redV[i] = (409 * i - 52224) >> 8;
         tables.greenV[i] = (208 * i - 26496) >> 8;
         tables.greenU[i] = (100 * i - 12672) >> 8;
         tables.blueU[i] = (516 * i - 65920) >> 8;
      }
      for (S32 index = TheoraColor::Tables::ClampLow; index <= TheoraColor::Tables::ClampHigh; ++index)
      {
         tables.clamp[index - TheoraColor::Tables::ClampLow] = U8(index <= 0 ? 0 : (index > 255 ? 255 : index));
      }
      return tables;
   }

   // Built at compile time, so play threads of several videos never race to build them.
   constexpr TheoraColor::Tables sTables = buildTables();
}

const TheoraColor::Tables& TheoraColor::tables()
{
   return sTables;
}

bool TheoraColor::convert(const Planes& planes, U32 offsetX, U32 offsetY, GBitmap& picture)
{
   const U32 width = picture.getWidth();
   const U32 height = picture.getHeight();
   if (picture.getFormat() != GBitmap::RGB || U64(offsetX) + width > planes.yWidth ||
       U64(offsetY) + height > planes.yHeight || (U64(offsetX) + width + 1) / 2 > planes.uvWidth ||
       (U64(offsetY) + height + 1) / 2 > planes.uvHeight)
   {
      return false;
   }

   const Tables& t = sTables;
   for (U32 row = 0; row < height; ++row)
   {
      const U32 frameRow = offsetY + row;
      const U8* yRow = planes.y + std::ptrdiff_t(frameRow) * planes.yStride + offsetX;
      const std::ptrdiff_t chromaRow = std::ptrdiff_t(frameRow >> 1) * planes.uvStride;
      const U8* uRow = planes.u + chromaRow;
      const U8* vRow = planes.v + chromaRow;
      U8* out = picture.getAddress(0, row);

      // Two neighbouring pixels share their chroma: its three terms are looked up once per pair.
      U32 column = 0;
      auto emit = [&](S32 red, S32 green, S32 blue) {
         const S32 luma = t.luma[yRow[column]];
         out[0] = t.clamped(luma + red);
         out[1] = t.clamped(luma - green);
         out[2] = t.clamped(luma + blue);
         out += 3;
         ++column;
      };
      auto chroma = [&](U32 chromaColumn, S32& red, S32& green, S32& blue) {
         const U8 u = uRow[chromaColumn];
         const U8 v = vRow[chromaColumn];
         red = t.redV[v];
         green = t.greenU[u] + t.greenV[v];
         blue = t.blueU[u];
      };
      S32 red = 0;
      S32 green = 0;
      S32 blue = 0;
      if ((offsetX & 1) != 0 && width > 0)
      {
         chroma(offsetX >> 1, red, green, blue);
         emit(red, green, blue);
      }
      while (column + 1 < width)
      {
         chroma((offsetX + column) >> 1, red, green, blue);
         emit(red, green, blue);
         emit(red, green, blue);
      }
      if (column < width)
      {
         chroma((offsetX + column) >> 1, red, green, blue);
         emit(red, green, blue);
      }
   }
   return true;
}
