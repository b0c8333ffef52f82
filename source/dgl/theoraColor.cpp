#include "dgl/theoraColor.h"

#include "dgl/gBitmap.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
         tables.clamp[index - TheoraColor::Tables::ClampLow] =
            U8(index <= 0 ? 0 : (index > 255 ? 255 : index));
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

   // The rows of the picture that share one chroma row (one or two): each row's first luma
   // sample and first output byte.
   struct RowGroup
   {
      const U8* luma[2];
      U8* out[2];
      U32 count;
   };

   // Pixels [from, to) of each row of the group, through the tables; u and v point at the chroma
   // row and frameX is the frame column of pixel 0.
   void convertThroughTables(const RowGroup& rows, const U8* u, const U8* v, U32 frameX, U32 from, U32 to)
   {
      for (U32 x = from; x < to; ++x)
      {
         const U32 chroma = (frameX + x) >> 1;
         const S32 red = sTables.redV[v[chroma]];
         const S32 green = sTables.greenU[u[chroma]] + sTables.greenV[v[chroma]];
         const S32 blue = sTables.blueU[u[chroma]];
         for (U32 row = 0; row < rows.count; ++row)
         {
            writePixel(sTables.luma[rows.luma[row][x]], red, green, blue, rows.out[row] + 3 * x);
         }
      }
   }

   // A table entry as the high half of an unsigned 16-bit product plus a constant:
   // (((scale * i + offset) * factor) >> 16) + constant, with every operand inside 16 bits.
   struct ProductForm
   {
      S32 scale;
      S32 offset;
      S32 factor;
      S32 constant;

      constexpr bool gives(const S32 (&table)[256]) const
      {
         for (S32 i = 0; i < 256; ++i)
         {
            const S32 operand = scale * i + offset;
            if (operand > 0xFFFF || factor > 0xFFFF || ((operand * S64(factor)) >> 16) + constant != table[i])
            {
               return false;
            }
         }
         return true;
      }
   };

   // The offsets are the ones that round every one of the 256 entries as the table does.
   constexpr ProductForm LumaForm = {256, 83, 298, -19};
   constexpr ProductForm RedVForm = {256, 0, 409, -204};
   constexpr ProductForm GreenUForm = {128, 164, 200, -50};
   constexpr ProductForm GreenVForm = {256, 158, 208, -104};
   constexpr ProductForm BlueUForm = {256, 64, 516, -258};
   static_assert(LumaForm.gives(sTables.luma) && RedVForm.gives(sTables.redV) &&
                 GreenUForm.gives(sTables.greenU) && GreenVForm.gives(sTables.greenV) &&
                 BlueUForm.gives(sTables.blueU));

#if defined(__SSE2__)
   // Sixteen pixels at a time in 16-bit lanes, each table entry in its product form: the even
   // and the odd pixels of each pair line up with their shared chroma sample. Packing saturates to
   // 0..255, which is what the clamp table holds.

   // The chroma terms of eight samples, each with the luma's constant added, so the luma term
   // is the bare product.
   struct ChromaTerms
   {
      __m128i red;
      __m128i green;
      __m128i blue;
   };

   __m128i product(__m128i scaled, const ProductForm& form)
   {
      return _mm_mulhi_epu16(_mm_add_epi16(scaled, _mm_set1_epi16(S16(form.offset))),
                             _mm_set1_epi16(S16(form.factor)));
   }

   ChromaTerms chromaTerms(const U8* u, const U8* v)
   {
      const __m128i zero = _mm_setzero_si128();
      // 256 times the samples.
      const __m128i chromaU = _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)));
      const __m128i chromaV = _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)));
      const __m128i red = _mm_add_epi16(product(chromaV, RedVForm),
                                        _mm_set1_epi16(S16(RedVForm.constant + LumaForm.constant)));
      const __m128i green = _mm_add_epi16(
         _mm_add_epi16(product(_mm_srli_epi16(chromaU, 1), GreenUForm), product(chromaV, GreenVForm)),
         _mm_set1_epi16(S16(GreenUForm.constant + GreenVForm.constant - LumaForm.constant)));
      const __m128i blue = _mm_add_epi16(product(chromaU, BlueUForm),
                                         _mm_set1_epi16(S16(BlueUForm.constant + LumaForm.constant)));
      return {red, green, blue};
   }

   // Sixteen pixels of one row, from an even frame column: exactly 48 bytes written.
   void writeBlock(const U8* y, const ChromaTerms& chroma, U8* out)
   {
      // 256 times the even and the odd samples.
      const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
      const __m128i evenLuma = product(_mm_slli_epi16(luma, 8), LumaForm);
      const __m128i oddLuma = product(_mm_and_si128(luma, _mm_set1_epi16(S16(0xFF00))), LumaForm);

      // Three 16-bit words per pair, in output order: red and green of the even pixel, its blue
      // and the odd pixel's red, the odd pixel's green and blue.
      const __m128i redBlue =
         _mm_packus_epi16(_mm_add_epi16(evenLuma, chroma.red), _mm_add_epi16(evenLuma, chroma.blue));
      const __m128i greenRed =
         _mm_packus_epi16(_mm_sub_epi16(evenLuma, chroma.green), _mm_add_epi16(oddLuma, chroma.red));
      const __m128i greenBlue =
         _mm_packus_epi16(_mm_sub_epi16(oddLuma, chroma.green), _mm_add_epi16(oddLuma, chroma.blue));
      const __m128i first = _mm_unpacklo_epi8(redBlue, greenRed);
      const __m128i second = _mm_unpackhi_epi8(redBlue, greenRed);
      const __m128i third = _mm_unpacklo_epi8(greenBlue, _mm_srli_si128(greenBlue, 8));

      // Each 64-bit lane holds pair k's six bytes after the last two of pair k - 1, so every
      // store but the first ends exactly at its pair and writes only right bytes.
      const __m128i previousThird = _mm_slli_si128(third, 2);
      const __m128i lowStart = _mm_unpacklo_epi16(previousThird, first);
      const __m128i highStart = _mm_unpackhi_epi16(previousThird, first);
      const __m128i lowEnd = _mm_unpacklo_epi16(second, third);
      const __m128i highEnd = _mm_unpackhi_epi16(second, third);
      const __m128i lanes[4] = {_mm_unpacklo_epi32(lowStart, lowEnd), _mm_unpackhi_epi32(lowStart, lowEnd),
                                _mm_unpacklo_epi32(highStart, highEnd),
                                _mm_unpackhi_epi32(highStart, highEnd)};
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_epi64(lanes[0], 16));
      _mm_storeh_pi(reinterpret_cast<__m64*>(out + 4), _mm_castsi128_ps(lanes[0]));
      for (U32 i = 1; i < 4; ++i)
      {
         _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12 * i - 2), lanes[i]);
         _mm_storeh_pi(reinterpret_cast<__m64*>(out + 12 * i + 4), _mm_castsi128_ps(lanes[i]));
      }
   }

   // Whole blocks of the group's rows from pixel first, at an even frame column, whose chroma
   // samples u and v point at. Returns the pixel after the last block.
   U32 convertBlocks(const RowGroup& rows, U32 first, const U8* u, const U8* v, U32 width)
   {
      U32 x = first;
      for (; x + 16 <= width; x += 16, u += 8, v += 8)
      {
         const ChromaTerms chroma = chromaTerms(u, v);
         for (U32 row = 0; row < rows.count; ++row)
         {
            writeBlock(rows.luma[row] + x, chroma, rows.out[row] + 3 * x);
         }
      }
      return x;
   }
#else
   U32 convertBlocks(const RowGroup&, U32 first, const U8*, const U8*, U32)
   {
      return first;
   }
#endif

   void convertRows(const RowGroup& rows, const U8* u, const U8* v, U32 frameX, U32 width)
   {
      // Blocks start at an even frame column, where a chroma sample starts.
      const U32 first = (frameX & 1) < width ? (frameX & 1) : width;
      convertThroughTables(rows, u, v, frameX, 0, first);
      const U32 chroma = (frameX + first) >> 1;
      const U32 end = convertBlocks(rows, first, u + chroma, v + chroma, width);
      convertThroughTables(rows, u, v, frameX, end, width);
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

   for (U32 row = 0; row < height;)
   {
      const U32 frameRow = offsetY + row;
      // An even frame row and the next share their chroma row.
      RowGroup rows = {{}, {}, (frameRow & 1) == 0 && row + 1 < height ? 2u : 1u};
      for (U32 r = 0; r < rows.count; ++r)
      {
         rows.luma[r] = planes.y + std::ptrdiff_t(frameRow + r) * planes.yStride + offsetX;
         rows.out[r] = picture.getAddress(0, row + r);
      }
      const std::ptrdiff_t chromaRow = std::ptrdiff_t(frameRow >> 1) * planes.uvStride;
      convertRows(rows, planes.u + chromaRow, planes.v + chromaRow, offsetX, width);
      row += rows.count;
   }
   return true;
}
