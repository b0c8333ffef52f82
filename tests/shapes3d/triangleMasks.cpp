/*
 * Rasterises small triangle lists and strips into a 64 by 64 mask with one bit per pixel, then
 * checks single pixels, whole words and the number of set bits. Lists go through the drawList
 * helper, which starts from an empty mask each time, while the strip test fills in its own
 * primitive. Corner coordinates are inclusive, and the order of the corners decides whether a
 * triangle is drawn.
 */
#include "shapes3d/bitRender.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   constexpr S32 Dimension = 64;

   struct Mask
   {
      // A row takes 64 / 32 = 2 words, so the mask has 128.
      std::vector<U32> words = std::vector<U32>(Dimension * Dimension / 32, 0);

      // The lowest bit of a word is its leftmost pixel: x 33 is bit 1 of the row's second word.
      bool pixel(S32 x, S32 y) const { return (words[y * (Dimension / 32) + x / 32] >> (x % 32) & 1) != 0; }
      S32 count() const
      {
         S32 total = 0;
         for (U32 word : words)
         {
            total += __builtin_popcount(word);
         }
         return total;
      }
   };

   Mask drawList(const std::vector<Point2I>& points, const std::vector<U16>& indices)
   {
      Mask mask;
      TSDrawPrimitive primitive;
      primitive.numElements = S16(indices.size());
      BitRender::renderTriangles(1, &primitive, indices.data(), points.data(), Dimension, mask.words.data());
      return mask;
   }
}

TEST(TriangleMasks, AFrontFacingTriangleIsFilledAndItsMirrorSkipped)
{
   const Mask drawn = drawList({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2});
   EXPECT_TRUE(drawn.pixel(0, 0));
   EXPECT_TRUE(drawn.pixel(10, 0));
   EXPECT_TRUE(drawn.pixel(0, 10));
   EXPECT_TRUE(drawn.pixel(4, 4));
   EXPECT_FALSE(drawn.pixel(8, 8));
   EXPECT_FALSE(drawn.pixel(11, 0));
   // Row y spans 0..10-y.
   EXPECT_EQ(drawn.count(), 66);

   // Swapping two corners reverses the winding, which leaves the mask empty.
   EXPECT_EQ(drawList({{0, 0}, {0, 10}, {10, 0}}, {0, 1, 2}).count(), 0);
}

TEST(TriangleMasks, AFlatTriangleFillsItsRowBetweenTheOuterCorners)
{
   const Mask flat = drawList({{20, 5}, {3, 5}, {9, 5}}, {0, 1, 2});
   // x runs from 3 to 20 with both ends included: 18 pixels. The corner at 9 lies between them and
   // adds nothing.
   EXPECT_EQ(flat.count(), 18);
   EXPECT_TRUE(flat.pixel(3, 5));
   EXPECT_TRUE(flat.pixel(20, 5));
}

TEST(TriangleMasks, ASpanAcrossAWordBoundarySetsBitsInBothWords)
{
   // Zero height from x 30 to 33.
   const Mask span = drawList({{30, 2}, {33, 2}, {31, 2}}, {0, 1, 2});
   // Row 2 starts at word 4. Pixels 30 and 31 are its top two bits, and 32 and 33 are the lowest
   // two of word 5.
   EXPECT_EQ(span.words[2 * 2], 0xC0000000u);
   EXPECT_EQ(span.words[2 * 2 + 1], 0x3u);
}

TEST(TriangleMasks, ABackFacingTriangleInAListDoesNotStopTheOnesAfterIt)
{
   const Mask mask = drawList({{0, 0}, {10, 0}, {0, 10}, {40, 40}, {50, 40}, {40, 50}}, {0, 2, 1, 3, 4, 5});
   EXPECT_FALSE(mask.pixel(2, 2));
   EXPECT_TRUE(mask.pixel(42, 42));
}

TEST(TriangleMasks, StripsAlternateTheirWindingAndSkipDegenerateTriangles)
{
   // A quad as a strip: (0,1,2) and (2,1,3) both face the viewer.
   const std::vector<Point2I> points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
   // The repeated 3 adds a triangle with two equal corners, which must add no pixels.
   const std::vector<U16> indices = {0, 1, 2, 3, 3};
   Mask mask;
   TSDrawPrimitive primitive;
   primitive.numElements = 5;
   primitive.matIndex = TSDrawPrimitive::Strip;
   BitRender::renderStrips(1, &primitive, indices.data(), points.data(), Dimension, mask.words.data());
   // The square is 11 by 11 pixels. Both triangles cover the diagonal, but a set bit counts once.
   EXPECT_EQ(mask.count(), 121);
   EXPECT_TRUE(mask.pixel(10, 10));
}
