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

#if defined(__SSE2__)
   // Sixteen pixels at a time from an even frame column, in 16-bit lanes: the even and the odd
   // pixels of each pair line up with their shared chroma sample. Each table entry i is the high
   // half of an unsigned 16-bit product, (a * m) >> 16, plus a constant: with a = 256i + c, an
   // offset c below 256 chosen so that every one of the 256 entries equals the table's. Packing
   // saturates to 0..255, which is what the clamp table holds. Returns the pixels written.
   U32 convertBlocks(const U8* y, const U8* u, const U8* v, U32 width, U8* out)
   {
      const __m128i zero = _mm_setzero_si128();
      const __m128i highBytes = _mm_set1_epi16(S16(0xFF00));
      const __m128i lumaOffset = _mm_set1_epi16(83);
      const __m128i lumaFactor = _mm_set1_epi16(298);
      U32 x = 0;
      for (; x + 16 <= width; x += 16, out += 48)
      {
         // luma[i] + 19
         const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
         const __m128i evenLuma = _mm_mulhi_epu16(_mm_or_si128(_mm_slli_epi16(luma, 8), lumaOffset), lumaFactor);
         const __m128i oddLuma = _mm_mulhi_epu16(_mm_or_si128(_mm_and_si128(luma, highBytes), lumaOffset), lumaFactor);

         // The chroma terms less the luma's 19, in samples times 256.
         const __m128i chromaU = _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)));
         const __m128i chromaV = _mm_unpacklo_epi8(zero, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)));
         // redV[i] = ((256i * 409) >> 16) - 204
         const __m128i red = _mm_add_epi16(_mm_mulhi_epu16(chromaV, _mm_set1_epi16(409)), _mm_set1_epi16(-204 - 19));
         // greenU[i] = (((128i + 164) * 200) >> 16) - 50; greenV[i] = (((256i + 158) * 208) >> 16) - 104
         const __m128i greenU =
            _mm_mulhi_epu16(_mm_add_epi16(_mm_srli_epi16(chromaU, 1), _mm_set1_epi16(164)), _mm_set1_epi16(200));
         const __m128i greenV = _mm_mulhi_epu16(_mm_add_epi16(chromaV, _mm_set1_epi16(158)), _mm_set1_epi16(208));
         const __m128i green = _mm_add_epi16(_mm_add_epi16(greenU, greenV), _mm_set1_epi16(-50 - 104 + 19));
         // blueU[i] = (((256i + 64) * 516) >> 16) - 258
         const __m128i blue = _mm_add_epi16(_mm_mulhi_epu16(_mm_add_epi16(chromaU, _mm_set1_epi16(64)), _mm_set1_epi16(516)),
                                            _mm_set1_epi16(-258 - 19));

         // Three 16-bit words per pair, in output order: red and green of the even pixel, its
         // blue and the odd pixel's red, the odd pixel's green and blue.
         const __m128i redBlue = _mm_packus_epi16(_mm_add_epi16(evenLuma, red), _mm_add_epi16(evenLuma, blue));
         const __m128i greenRed = _mm_packus_epi16(_mm_sub_epi16(evenLuma, green), _mm_add_epi16(oddLuma, red));
         const __m128i greenBlue = _mm_packus_epi16(_mm_sub_epi16(oddLuma, green), _mm_add_epi16(oddLuma, blue));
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
                                   _mm_unpacklo_epi32(highStart, highEnd), _mm_unpackhi_epi32(highStart, highEnd)};
         _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_epi64(lanes[0], 16));
         _mm_storeh_pd(reinterpret_cast<double*>(out + 4), _mm_castsi128_pd(lanes[0]));
         for (U32 i = 1; i < 4; ++i)
         {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12 * i - 2), lanes[i]);
            _mm_storeh_pd(reinterpret_cast<double*>(out + 12 * i + 4), _mm_castsi128_pd(lanes[i]));
         }
      }
      return x;
   }
#else
   U32 convertBlocks(const U8*, const U8*, const U8*, U32, U8*)
   {
      return 0;
   }
#endif

   // One row of the picture: y points at its first luma sample, u and v at the chroma row, and
   // frameX is the frame column of the first pixel. Two pixels that share a chroma sample share
   // its three looked-up terms.
   void convertRow(const U8* y, const U8* u, const U8* v, U32 frameX, U32 width, U8* out)
   {
      U32 x = 0;
      if ((frameX & 1) != 0 && width > 0)
      {
         const U32 chroma = frameX >> 1;
         writePixel(sTables.luma[y[0]], sTables.redV[v[chroma]], sTables.greenU[u[chroma]] + sTables.greenV[v[chroma]],
                    sTables.blueU[u[chroma]], out);
         x = 1;
      }
      const U32 firstChroma = (frameX + x) >> 1;
      x += convertBlocks(y + x, u + firstChroma, v + firstChroma, width - x, out + 3 * x);
      for (; x < width; x += 2)
      {
         const U32 chroma = (frameX + x) >> 1;
         const S32 red = sTables.redV[v[chroma]];
         const S32 green = sTables.greenU[u[chroma]] + sTables.greenV[v[chroma]];
         const S32 blue = sTables.blueU[u[chroma]];
         writePixel(sTables.luma[y[x]], red, green, blue, out + 3 * x);
         if (x + 1 < width)
         {
            writePixel(sTables.luma[y[x + 1]], red, green, blue, out + 3 * x + 3);
         }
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
