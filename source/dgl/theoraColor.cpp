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

   inline void writePixel(S32 luma, S32 red, S32 green, S32 blue, U8* out)
   {
      constexpr S32 low = TheoraColor::Tables::ClampLow;
      out[0] = sTables.clamp[luma + red - low];
      out[1] = sTables.clamp[luma - green - low];
      out[2] = sTables.clamp[luma + blue - low];
   }

   // One row of the picture: y points at its first luma sample, u and v at the chroma row, and
   // frameX is the frame column of the first pixel. Two pixels that share a chroma sample share
   // its three looked-up terms.
   void convertRow(const U8* y, const U8* u, const U8* v, U32 frameX, U32 width, U8* out)
   {
      U32 x = 0;
      U32 chroma = frameX >> 1;
      if ((frameX & 1) != 0)
      {
         writePixel(sTables.luma[y[0]], sTables.redV[v[chroma]], sTables.greenU[u[chroma]] + sTables.greenV[v[chroma]],
                    sTables.blueU[u[chroma]], out);
         out += 3;
         ++x;
         ++chroma;
      }
      for (; x + 1 < width; x += 2, ++chroma, out += 6)
      {
         const S32 red = sTables.redV[v[chroma]];
         const S32 green = sTables.greenU[u[chroma]] + sTables.greenV[v[chroma]];
         const S32 blue = sTables.blueU[u[chroma]];
         writePixel(sTables.luma[y[x]], red, green, blue, out);
         writePixel(sTables.luma[y[x + 1]], red, green, blue, out + 3);
      }
      if (x < width)
      {
         writePixel(sTables.luma[y[x]], sTables.redV[v[chroma]], sTables.greenU[u[chroma]] + sTables.greenV[v[chroma]],
                    sTables.blueU[u[chroma]], out);
      }
   }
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

   for (U32 row = 0; row < height; ++row)
   {
      const U32 frameRow = offsetY + row;
      const std::ptrdiff_t chromaRow = std::ptrdiff_t(frameRow >> 1) * planes.uvStride;
      convertRow(planes.y + std::ptrdiff_t(frameRow) * planes.yStride + offsetX, planes.u + chromaRow,
                 planes.v + chromaRow, offsetX, width, picture.getAddress(0, row));
   }
   return true;
}
