/*
 * Checks how bitmaps lay out their storage, build smaller mip levels, read single texels, copy
 * rectangles and receive their pixel routines. Most cases write known bytes into level 0, build
 * the chain, and compare a lower level with values worked out by hand. The chain tests pin a
 * different reduction rule per format: rounded means for RGB and RGBA, truncated field sums for
 * RGB5551, and no averaging for palette indices or alpha. The last test touches the global routine
 * table, which is shared by the whole process.
 */
#include "dgl/bitmapRoutines.h"
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"
#include "platform/processor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
   // Copies just the bytes given and checks no bounds, so the level must be at least that large. A
   // shorter list leaves the remaining texels as they were.
   void fill(GBitmap& bitmap, U32 level, std::initializer_list<U8> bytes)
   {
      std::memcpy(bitmap.getWritableBits(level), bytes.begin(), bytes.size());
   }

   // Takes a copy, so the result stays valid after the bitmap is changed or reallocated. The
   // length is width times height times texel size, for example 2 * 2 * 3 = 12 bytes for a 2x2 RGB
   // level.
   std::vector<U8> levelBytes(const GBitmap& bitmap, U32 level)
   {
      const U8* bits = bitmap.getBits(level);
      const U32 size = bitmap.getWidth(level) * bitmap.getHeight(level) * bitmap.getBytesPerTexel();
      return std::vector<U8>(bits, bits + size);
   }

   TEST(BitmapAllocation, MipChainsGoDownToOneTexelAndStopAtTwelveLevels)
   {
      struct Case
      {
         U32 width, height, levels, lastWidth, lastHeight;
      };
      // Each side halves, rounding down and stopping at 1, until both are 1: 100x50 goes 50x25,
      // 25x12, 12x6, 6x3, 3x1, 1x1, which makes 7 levels. A 1x1 bitmap still gets a second level.
      // 4096x4096 would need 13, so the limit of 12 ends it at 2x2.
      const Case cases[] = {
         {256, 64, 9, 1, 1}, {1, 1, 2, 1, 1}, {2, 2, 2, 1, 1}, {1024, 1024, 11, 1, 1},
         {2048, 2048, 12, 1, 1}, {4096, 4096, 12, 2, 2}, {100, 50, 7, 1, 1},
      };
      for (const Case& c : cases)
      {
         GBitmap bitmap;
         bitmap.allocate(GBitmap::RGBA, c.width, c.height, true);
         EXPECT_EQ(bitmap.getNumMipLevels(), c.levels) << c.width << "x" << c.height;
         EXPECT_EQ(bitmap.getWidth(c.levels - 1), c.lastWidth);
         EXPECT_EQ(bitmap.getHeight(c.levels - 1), c.lastHeight);
         U32 total = 0;
         for (U32 level = 0; level < c.levels; ++level)
         {
            // Levels lie back to back without padding, so each offset is the sum of the sizes
            // before it. For 256x64 RGBA, level 1 starts at 256 * 64 * 4 = 65536.
            EXPECT_EQ(bitmap.getMipLevelOffset(level), total);
            total += bitmap.getWidth(level) * bitmap.getHeight(level) * 4;
         }
         EXPECT_EQ(bitmap.getByteSize(), total);
         // Asking for the level just past the last one gives null, not a pointer beyond the
         // storage.
         EXPECT_EQ(bitmap.getBits(c.levels), nullptr);
      }
   }

   TEST(BitmapAllocation, ReallocatingWithMipsKeepsLevelZeroAndFillsTheRestWith0xFF)
   {
      GBitmap bitmap(2, 2, GBitmap::RGB);
      fill(bitmap, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
      bitmap.allocate(GBitmap::RGB, 2, 2, true);
      EXPECT_EQ(levelBytes(bitmap, 0), (std::vector<U8>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
      // Level 1 is a single RGB texel, hence three bytes. The 0xFF fill is what a level holds
      // until a chain is built.
      EXPECT_EQ(levelBytes(bitmap, 1), (std::vector<U8>{0xFF, 0xFF, 0xFF}));
      EXPECT_EQ(GBitmap::bytesPerTexelOf(GBitmap::Packed16), 2u);
      EXPECT_EQ(GBitmap::bytesPerTexelOf(GBitmap::Luminance), 1u);
   }

   TEST(BitmapMipChain, ByteFormatsAverageBlocksPairsOrCopy)
   {
      GBitmap square(2, 2, GBitmap::RGB);
      // The channels land on different sides of the rounding: red sums to 1 and gives 3 >> 2 = 0,
      // green sums to 41 and gives 43 >> 2 = 10, blue sums to 1019 and gives 1021 >> 2 = 255.
      fill(square, 0, {0, 10, 255, 1, 10, 255, 0, 11, 255, 0, 10, 254});
      square.buildMipChain(false);
      EXPECT_EQ(levelBytes(square, 1), (std::vector<U8>{0, 10, 255})) << "(a + b + c + d + 2) >> 2";

      GBitmap row(4, 1, GBitmap::RGB);
      fill(row, 0, {0, 0, 0, 1, 1, 1, 10, 20, 30, 20, 40, 61});
      row.buildMipChain(false);
      ASSERT_EQ(row.getNumMipLevels(), 3u);
      EXPECT_EQ(levelBytes(row, 1), (std::vector<U8>{1, 1, 1, 15, 30, 46})) << "(a + b + 1) >> 1";
      // Level 2 is made from the already rounded level 1, not from level 0: (1 + 15 + 1) >> 1 = 8,
      // (1 + 30 + 1) >> 1 = 16, (1 + 46 + 1) >> 1 = 24.
      EXPECT_EQ(levelBytes(row, 2), (std::vector<U8>{8, 16, 24}));

      GBitmap column(1, 8, GBitmap::RGBA);
      for (U32 y = 0; y < 8; ++y)
      {
         // Row y holds y * 10 in all four channels, so a one-texel-wide bitmap averages vertical
         // pairs: rows 0 and 10 give (0 + 10 + 1) >> 1 = 5.
         std::memset(column.getAddress(0, y), static_cast<int>(y * 10), 4);
      }
      column.buildMipChain(false);
      EXPECT_EQ(levelBytes(column, 1), (std::vector<U8>{5, 5, 5, 5, 25, 25, 25, 25, 45, 45, 45, 45, 65, 65, 65, 65}));

      // With neither side left to halve, the second level is a plain copy of the first.
      GBitmap single(1, 1, GBitmap::RGB);
      fill(single, 0, {7, 8, 9});
      single.buildMipChain(false);
      ASSERT_EQ(single.getNumMipLevels(), 2u);
      EXPECT_EQ(levelBytes(single, 1), (std::vector<U8>{7, 8, 9}));
   }

   TEST(BitmapMipChain, RgbaBlocksRoundTheirMeanOnEveryColumnOfOddAndEvenWidths)
   {
      for (U32 width : {4u, 10u, 11u, 64u})
      {
         GBitmap bitmap(width, 6, GBitmap::RGBA);
         U8* bits = bitmap.getWritableBits(0);
         for (U32 i = 0; i < width * 6 * 4; ++i)
         {
            // 151 is odd, so any 256 consecutive bytes take every value once. Neighbouring texels
            // therefore differ, and a wrong column or channel shows up in the sums.
            bits[i] = static_cast<U8>((i * 151 + 7) % 256);
         }
         bitmap.buildMipChain(false);
         // Fetched again because building the chain may move the pixel storage, which would leave
         // the earlier pointer dangling.
         bits = bitmap.getWritableBits(0);
         // Width 11 gives 5 columns, so the last source column contributes to nothing.
         const U32 levelWidth = width / 2;
         const U8* level = bitmap.getBits(1);
         for (U32 y = 0; y < 3; ++y)
         {
            for (U32 x = 0; x < levelWidth; ++x)
            {
               for (U32 c = 0; c < 4; ++c)
               {
                  const U32 sum = bits[((2 * y) * width + 2 * x) * 4 + c] + bits[((2 * y) * width + 2 * x + 1) * 4 + c] +
                                  bits[((2 * y + 1) * width + 2 * x) * 4 + c] +
                                  bits[((2 * y + 1) * width + 2 * x + 1) * 4 + c];
                  ASSERT_EQ(level[(y * levelWidth + x) * 4 + c], (sum + 2) >> 2) << width << ": " << x << "," << y;
               }
            }
         }
      }
   }

   TEST(BitmapMipChain, Rgb5551SumsFieldsAndClearsTheAlphaBit)
   {
      GBitmap bitmap(2, 2, GBitmap::RGB5551);
      fill(bitmap, 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
      ColorI color;
      ASSERT_TRUE(bitmap.getColor(0, 0, color));
      EXPECT_EQ(color, ColorI(31, 31, 31, 255));
      bitmap.buildMipChain(false);
      // Each field sums to 4 * 31 = 124 and comes back as 31, while bit 0, the alpha bit, is
      // cleared. That makes 0xFFFE, stored low byte first.
      EXPECT_EQ(levelBytes(bitmap, 1), (std::vector<U8>{0xFE, 0xFF}));
      ASSERT_TRUE(bitmap.getColor(1, 1, color));

      GBitmap mixed(2, 2, GBitmap::RGB5551);
      // Red fields 1, 2, 2, 2 (sum 7, truncated to 1); blue fields 3 each.
      const U16 texels[4] = {1 << 11 | 3 << 1 | 1, 2 << 11 | 3 << 1, 2 << 11 | 3 << 1 | 1, 2 << 11 | 3 << 1};
      std::memcpy(mixed.getWritableBits(0), texels, sizeof(texels));
      mixed.buildMipChain(false);
      U16 result;
      std::memcpy(&result, mixed.getBits(1), 2);
      // Unlike the byte formats, nothing is added before the shift. Rounding would have given red
      // (7 + 2) >> 2 = 2. Alpha is 0 although two of the four sources had it set.
      EXPECT_EQ(result, 1 << 11 | 3 << 1);

      GBitmap strip(4, 1, GBitmap::RGB5551);
      std::memset(strip.getWritableBits(0), 0xFF, 8);
      strip.buildMipChain(false);
      std::memcpy(&result, strip.getBits(2), 2);
      EXPECT_EQ(result, 0xFFFE) << "a one-texel-tall source repeats its row";
   }

   TEST(BitmapMipChain, PalettizedLevelsBecomeIndexZeroAndOneByteFormatsAreLeft)
   {
      GBitmap paletted(4, 4, GBitmap::Palettized);
      std::memset(paletted.getWritableBits(0), 9, 16);
      paletted.buildMipChain(false);
      // A mean of palette indices would name an unrelated colour, so lower levels are zeroed
      // instead of averaged.
      EXPECT_EQ(levelBytes(paletted, 1), std::vector<U8>(4, 0));
      EXPECT_EQ(levelBytes(paletted, 2), std::vector<U8>(1, 0));

      GBitmap alpha(2, 2, GBitmap::Alpha);
      std::memset(alpha.getWritableBits(0), 9, 4);
      alpha.buildMipChain(false);
      // The 0xFF here is the fill left by allocation: building the chain doesn't write the lower
      // levels of an Alpha bitmap.
      EXPECT_EQ(levelBytes(alpha, 1), std::vector<U8>(1, 0xFF));
   }

   TEST(BitmapMipChain, ClearedBordersZeroTheRingOfEveryLowerLevel)
   {
      GBitmap bitmap(16, 16, GBitmap::RGBA);
      std::memset(bitmap.getWritableBits(0), 200, 16 * 16 * 4);
      bitmap.buildMipChain(true);
      ASSERT_EQ(bitmap.getNumMipLevels(), 5u);
      EXPECT_EQ(levelBytes(bitmap, 0), std::vector<U8>(16 * 16 * 4, 200));
      const std::vector<U8> level1 = levelBytes(bitmap, 1);
      for (U32 y = 0; y < 8; ++y)
      {
         for (U32 x = 0; x < 8; ++x)
         {
            const bool ring = x == 0 || y == 0 || x == 7 || y == 7;
            // Inside the ring the mean of equal texels is unchanged, (800 + 2) >> 2 = 200. Only
            // the first channel is compared.
            EXPECT_EQ(level1[(y * 8 + x) * 4], ring ? 0 : 200) << x << "," << y;
         }
      }
      // In a 2x2 or 1x1 level every texel belongs to the ring, so nothing of the picture remains
      // there.
      EXPECT_EQ(levelBytes(bitmap, 3), std::vector<U8>(2 * 2 * 4, 0));
      EXPECT_EQ(levelBytes(bitmap, 4), std::vector<U8>(4, 0));
   }

   TEST(BitmapColors, EachFormatReadsItsTexelAndOutsideIsFalse)
   {
      GBitmap rgb(3, 2, GBitmap::RGB);
      fill(rgb, 0, {1, 2, 3});
      ColorI color;
      EXPECT_TRUE(rgb.getColor(0, 0, color));
      EXPECT_EQ(color, ColorI(1, 2, 3, 255));
      EXPECT_TRUE(rgb.getColorBGR(0, 0, color));
      EXPECT_EQ(color, ColorI(3, 2, 1, 255));
      // Coordinates start at 0, so x = 3 on a width of 3 and y = 2 on a height of 2 are the first
      // ones outside.
      EXPECT_FALSE(rgb.getColor(3, 0, color));
      EXPECT_FALSE(rgb.getColor(0, 2, color));

      GBitmap luminance(1, 1, GBitmap::Luminance);
      fill(luminance, 0, {77});
      EXPECT_TRUE(luminance.getColor(0, 0, color));
      // A luminance texel fills alpha as well as the three colour channels, so it doesn't read as
      // opaque.
      EXPECT_EQ(color, ColorI(77, 77, 77, 77));

      GBitmap packed(1, 1, GBitmap::Packed16);
      EXPECT_FALSE(packed.getColor(0, 0, color));

      GBitmap paletted(1, 1, GBitmap::Palettized);
      fill(paletted, 0, {5});
      EXPECT_FALSE(paletted.getColor(0, 0, color)) << "no palette";
      GPalette* palette = new GPalette;
      palette->getColors()[5] = ColorI(9, 8, 7, 6);
      paletted.setPalette(palette);
      EXPECT_TRUE(paletted.getColor(0, 0, color));
      EXPECT_EQ(color, ColorI(9, 8, 7, 6));
   }

   TEST(BitmapCopyRect, CopiesRowsOnlyWhenFormatsMatchAndBothRectanglesFit)
   {
      GBitmap source(4, 4, GBitmap::Alpha);
      for (U32 i = 0; i < 16; ++i)
      {
         source.getWritableBits(0)[i] = static_cast<U8>(i);
      }
      GBitmap target(3, 3, GBitmap::Alpha);
      std::memset(target.getWritableBits(0), 0, 9);
      target.copyRect(source, RectI(1, 1, 2, 2), Point2I(1, 0));
      // Source texel (x, y) holds y * 4 + x, so the square at (1, 1) is 5, 6 over 9, 10. It lands
      // in columns 1 and 2 of the top two rows.
      EXPECT_EQ(levelBytes(target, 0), (std::vector<U8>{0, 5, 6, 0, 9, 10, 0, 0, 0}));

      const std::vector<U8> before = levelBytes(target, 0);
      // Each refused call breaks one rule: columns 3 and 4 pass the source width of 4, a 2x2
      // square at (2, 2) passes the 3x3 target, and a width is negative. The last differs only in
      // format, although both formats use one byte per texel.
      target.copyRect(source, RectI(3, 0, 2, 1), Point2I(0, 0));
      target.copyRect(source, RectI(0, 0, 2, 2), Point2I(2, 2));
      target.copyRect(source, RectI(0, 0, -1, 2), Point2I(0, 0));
      GBitmap other(4, 4, GBitmap::Luminance);
      target.copyRect(other, RectI(0, 0, 1, 1), Point2I(0, 0));
      EXPECT_EQ(levelBytes(target, 0), before);
   }

   TEST(BitmapRoutines, ProcessorSetUpInstallsThePortableRoutines)
   {
      // Cleared first so that the comparisons can't pass on pointers installed earlier. The table
      // is global, so the install call also restores it for later tests.
      gBitmapRoutines.extrudeMipLevelRGB = nullptr;
      gBitmapRoutines.extrudeMipLevel5551 = nullptr;
      Processor::installBitmapRoutines();
      EXPECT_EQ(gBitmapRoutines.extrudeMipLevelRGB, extrudeMipLevelRGB);
      EXPECT_EQ(gBitmapRoutines.extrudeMipLevel5551, extrudeMipLevel5551);
      EXPECT_EQ(gBitmapRoutines.convertRGBTo5551, convertRGBTo5551);

      const U8 texels[6] = {255, 255, 255, 8, 16, 24};
      U16 converted[2];
      convertRGBTo5551(texels, converted, 2);
      EXPECT_EQ(converted[0], 0xFFFF);
      // Each channel keeps its top five bits, 8 >> 3 = 1, 16 >> 3 = 2 and 24 >> 3 = 3, and the
      // alpha bit is set.
      EXPECT_EQ(converted[1], 1 << 11 | 2 << 6 | 3 << 1 | 1);
   }
}
