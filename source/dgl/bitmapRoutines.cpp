/*
 * Halves images into their next mip level and packs RGB bytes into 16-bit texels. The 3-byte and
 * 4-byte filters share one template, though RGBA takes an SSE2 path first when the build has it
 * and the source is large enough. The byte filters round their means while the 5-5-5-1 filter
 * truncates. Callers supply a destination large enough for the halved size, which stops at 1 in
 * either direction.
 */
#include "dgl/bitmapRoutines.h"

#include "platform/platformMemory.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The entries are plain function addresses, so the table is filled before any static object's
// constructor runs.
BitmapRoutineTable gBitmapRoutines = {extrudeMipLevel5551, extrudeMipLevelRGB, convertRGBTo5551};

namespace
{
   // The byte formats share one filter; the texel size is a constant in each instance so that
   // the inner loops stay simple for the compiler.
   template<U32 Bytes>
   void extrudeBytes(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
   {
      // Halving drops an odd last column or row: a width of 5 gives 2, and source column 4 is not
      // read.
      const U32 width = sourceWidth > 1 ? sourceWidth >> 1 : 1;
      const U32 height = sourceHeight > 1 ? sourceHeight >> 1 : 1;
      const dsize_t stride = static_cast<dsize_t>(sourceWidth) * Bytes;

      if (sourceWidth == 1 && sourceHeight == 1)
      {
         memCopy(destination, source, Bytes);
         return;
      }
      // The block loop further down would read a second row or column that such a source does not
      // have.
      if (sourceHeight == 1 || sourceWidth == 1)
      {
         // A single row or column: texels 2i and 2i + 1 are neighbours in memory either way.
         const U32 count = sourceHeight == 1 ? width : height;
         for (U32 i = 0; i < count; ++i)
         {
            const U8* a = source + static_cast<dsize_t>(2 * i) * Bytes;
            for (U32 c = 0; c < Bytes; ++c)
            {
               // Adding 1 rounds halves up: 10 and 13 give 24 >> 1 = 12, not 11.
               destination[c] = static_cast<U8>((a[c] + a[c + Bytes] + 1) >> 1);
            }
            destination += Bytes;
         }
         return;
      }
      for (U32 y = 0; y < height; ++y)
      {
         const U8* top = source + 2 * y * stride;
         const U8* bottom = top + stride;
         for (U32 x = 0; x < width; ++x)
         {
            const U8* a = top + 2 * x * Bytes;
            const U8* b = bottom + 2 * x * Bytes;
            for (U32 c = 0; c < Bytes; ++c)
            {
               // The bytes are summed as int, so 4 x 255 cannot overflow. Adding 2 rounds to
               // nearest: 1, 2, 2, 2 give 9 >> 2 = 2, where truncation would give 1.
               destination[c] = static_cast<U8>((a[c] + a[c + Bytes] + b[c] + b[c + Bytes] + 2) >> 2);
            }
            destination += Bytes;
         }
      }
   }
}

void extrudeMipLevelRGB(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
   extrudeBytes<3>(source, destination, sourceHeight, sourceWidth);
}

void extrudeMipLevelRGBA(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth)
{
#if defined(__SSE2__)
   // Two destination texels at a time from four texels of each of two rows, in 16-bit lanes;
   // the same sums and rounding as the plain filter.
   if (sourceWidth >= 4 && sourceHeight >= 2)
   {
      // The sizes tested above make width at least 2 and height at least 1, so no clamp to 1 is
      // needed.
      const U32 width = sourceWidth >> 1;
      const U32 height = sourceHeight >> 1;
      const dsize_t stride = static_cast<dsize_t>(sourceWidth) * 4;
      const __m128i zero = _mm_setzero_si128();
      const __m128i two = _mm_set1_epi16(2);
      for (U32 y = 0; y < height; ++y)
      {
         const U8* top = source + 2 * y * stride;
         const U8* bottom = top + stride;
         U8* out = destination + static_cast<dsize_t>(y) * width * 4;
         U32 x = 0;
         // Each step loads 16 bytes from both rows, and this bound keeps the loads inside the row.
         // A source 6 wide has width 3: one step here, then one texel in the plain loop.
         for (; x + 2 <= width; x += 2)
         {
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 8 * x));
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 8 * x));
            // Bytes are widened before adding so that sums above 255 survive. This holds the
            // column sums of source texels 0 and 1, the next line those of 2 and 3.
            const __m128i first = _mm_add_epi16(_mm_unpacklo_epi8(upper, zero), _mm_unpacklo_epi8(lower, zero));
            const __m128i second = _mm_add_epi16(_mm_unpackhi_epi8(upper, zero), _mm_unpackhi_epi8(lower, zero));
            // Shifting by 8 bytes lays the right texel over the left, so the low four lanes hold
            // the block's sum per channel. The high lanes are leftovers that the 64-bit unpack
            // discards.
            const __m128i firstSum = _mm_add_epi16(first, _mm_srli_si128(first, 8));
            const __m128i secondSum = _mm_add_epi16(second, _mm_srli_si128(second, 8));
            const __m128i sums = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(firstSum, secondSum), two), 2);
            // The largest lane is 1022 >> 2 = 255, so packing never saturates. Only 8 bytes, two
            // texels, are stored.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(sums, zero));
         }
         for (; x < width; ++x)
         {
            const U8* a = top + 8 * x;
            const U8* b = bottom + 8 * x;
            for (U32 c = 0; c < 4; ++c)
            {
               out[4 * x + c] = static_cast<U8>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
            }
         }
      }
      return;
   }
#endif
   extrudeBytes<4>(source, destination, sourceHeight, sourceWidth);
}

void extrudeMipLevel5551(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth)
{
   const U32 width = sourceWidth > 1 ? sourceWidth >> 1 : 1;
   const U32 height = sourceHeight > 1 ? sourceHeight >> 1 : 1;
   for (U32 y = 0; y < height; ++y)
   {
      const U16* top = source + static_cast<dsize_t>(2 * y) * sourceWidth;
      // A single row serves as its own lower row, so the division by four still holds: reds 10 and
      // 20 sum to 60 and give 15.
      const U16* bottom = sourceHeight > 1 ? top + sourceWidth : top;
      for (U32 x = 0; x < width; ++x)
      {
         const U32 left = 2 * x;
         const U32 right = sourceWidth > 1 ? left + 1 : left;
         const U32 block[4] = {top[left], top[right], bottom[left], bottom[right]};
         U32 red = 0;
         U32 green = 0;
         U32 blue = 0;
         for (U32 texel : block)
         {
            // Red sits in bits 11 to 15, green in 6 to 10, blue in 1 to 5. Four fields add up to
            // at most 124, so each mean fits its 5 bits again.
            red += texel >> 11;
            green += (texel >> 6) & 31;
            blue += (texel >> 1) & 31;
         }
         *destination++ = static_cast<U16>((red >> 2) << 11 | (green >> 2) << 6 | (blue >> 2) << 1);
      }
   }
}

void convertRGBTo5551(const U8* source, U16* destination, U32 count)
{
   for (U32 i = 0; i < count; ++i, source += 3)
   {
      // Keeps the top five bits of each channel, so 7 becomes 0 and 255 becomes 31; white packs to
      // 0xFFFF.
      destination[i] = static_cast<U16>((source[0] >> 3) << 11 | (source[1] >> 3) << 6 | (source[2] >> 3) << 1 | 1);
   }
}
