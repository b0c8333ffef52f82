/*
 * Checks the edge cases of the scalar math helpers and of rectangle intersection and hit testing.
 * Integer conversion and integer intersection run through tables of inputs and expected results,
 * and the other tests state their cases one by one. Results are compared exactly, without a
 * tolerance, so a change in rounding or in the handling of NaN shows up as a failure. The tests
 * share no state and can run in any order.
 */
#include "math/mMathFn.h"
#include "math/mRect.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FloatToInteger, TruncatesTowardZeroAndGivesTheIndefiniteValueWithoutAnInteger)
{
   struct Case
   {
      F64 value;
      S32 result;
   };
   // The fraction is dropped before the range counts: 2147483647.9 lies above S32_MAX but still
   // gives S32_MAX, while 2147483648.0 has no 32-bit integer and gives S32_MIN.
   const Case cases[] = {
      {0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {2147483647.0, S32_MAX},
      {2147483647.9, S32_MAX},
      {-2147483648.0, S32_MIN},
      {-2147483648.9, S32_MIN}, // truncates to the smallest integer
      {2147483648.0, S32_MIN},  // one past the top
      {-2147483649.0, S32_MIN},
      {1e300, S32_MIN},
      {NAN, S32_MIN},
      {INFINITY, S32_MIN},
      {-INFINITY, S32_MIN},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(mTruncToS32(c.value), c.result) << c.value;
   }
   // A float converts as the double of its value: the largest floats below 2^31 in size, 2^31
   // itself of either sign, and the cases above that a float holds.
   for (const F32 value : {0.0f, -0.0f, 2.9f, -2.9f, 1e-45f, 16777217.0f, 2147483520.0f, -2147483520.0f,
                           2147483648.0f, -2147483648.0f, 3.4e38f, -3.4e38f, NAN, INFINITY, -INFINITY})
   {
      EXPECT_EQ(mTruncToS32(value), mTruncToS32(F64(value))) << value;
   }
   EXPECT_EQ(mTruncToS32(2147483520.0f), 2147483520);
   EXPECT_EQ(mTruncToS32(-2147483648.0f), S32_MIN);
   EXPECT_EQ(mTruncToS32(2147483648.0f), S32_MIN);
}

TEST(FloatHelpers, ClampAndComparisons)
{
   EXPECT_EQ(mClampF(5.0f, 0.0f, 10.0f), 5.0f);
   EXPECT_EQ(mClampF(-1.0f, 0.0f, 10.0f), 0.0f);
   EXPECT_EQ(mClampF(11.0f, 0.0f, 10.0f), 10.0f);
   EXPECT_EQ(mClampF(5.0f, 10.0f, 0.0f), 10.0f); // low wins when the bounds are crossed
   EXPECT_EQ(mMinF(1.0f, 2.0f), 1.0f);
   // When one side is NaN the first argument comes back, so swapping the arguments changes the
   // result.
   EXPECT_TRUE(std::isnan(mMinF(NAN, 2.0f)));
   EXPECT_EQ(mMinF(2.0f, NAN), 2.0f);

   EXPECT_TRUE(mGreaterOrEqualF(2.0f, 1.0f));
   EXPECT_FALSE(mGreaterOrEqualF(1.0f, 2.0f));
   EXPECT_TRUE(mGreaterOrEqualF(1.0f, 1.0f));
   EXPECT_FALSE(mGreaterOrEqualF(NAN, 1.0f));
   EXPECT_TRUE(mLessOrEqualF(1.0f, 2.0f));
   EXPECT_FALSE(mLessOrEqualF(2.0f, 1.0f));
   EXPECT_TRUE(mLessOrEqualF(1.0f, 1.0f));
   EXPECT_FALSE(mLessOrEqualF(1.0f, NAN));
}

TEST(FloatHelpers, TranscendentalsAreNarrowedFromDoublePrecision)
{
   // The expected value is computed in double and rounded once to F32; a single-precision sine
   // could differ in the last bit and fail the exact comparison.
   EXPECT_EQ(mSinF(1.0f), static_cast<F32>(std::sin(1.0)));
   EXPECT_EQ(mCosF(1.0f), static_cast<F32>(std::cos(1.0)));
   EXPECT_EQ(mSqrtF(2.0f), static_cast<F32>(std::sqrt(2.0)));
   EXPECT_EQ(mPowF(2.0f, 0.5f), static_cast<F32>(std::pow(2.0, 0.5)));
}

TEST(Rectangles, IntegerIntersectionKeepsTheComputedExtentsWithoutOverlap)
{
   struct Case
   {
      RectI a;
      RectI b;
      RectI result;
      bool overlaps;
   };
   // Each rectangle is x, y, width, height. Without overlap the extents go negative instead of
   // being clamped: the left edge is max(0, 20) = 20, the right edge min(10, 25) = 10, so the
   // width is -10.
   const Case cases[] = {
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, false}, // touching edges
      {{0, 0, 10, 10}, {9, 9, 5, 5}, {9, 9, 1, 1}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true}, // inside
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}, false},
      {{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}, true},
   };
   for (const Case& c : cases)
   {
      // intersect writes its result into the rectangle it is called on, so it works on a copy of
      // the constant case.
      RectI rect = c.a;
      EXPECT_EQ(rect.intersect(c.b), c.overlaps);
      EXPECT_EQ(rect, c.result) << rect.point.x << " " << rect.point.y << " " << rect.extent.x << " "
                                << rect.extent.y;
   }
}

TEST(Rectangles, PointsUpToButNotIncludingTheFarEdgeAreInside)
{
   // The far edges are 2 + 4 = 6 and 3 + 5 = 8, so the last point inside is (5, 7).
   const RectI rect(2, 3, 4, 5);
   EXPECT_TRUE(rect.pointInRect(Point2I(2, 3)));
   EXPECT_TRUE(rect.pointInRect(Point2I(5, 7)));
   EXPECT_FALSE(rect.pointInRect(Point2I(6, 7)));
   EXPECT_FALSE(rect.pointInRect(Point2I(5, 8)));
   EXPECT_FALSE(rect.pointInRect(Point2I(1, 3)));
   // Far edges past the 32-bit range do not wrap.
   EXPECT_TRUE(RectI(S32_MAX - 1, 0, 10, 10).pointInRect(Point2I(S32_MAX, 5)));
}

TEST(Rectangles, FloatIntersectionIsEmptyAtTouchingEdges)
{
   RectF touching(0.0f, 0.0f, 10.0f, 10.0f);
   EXPECT_FALSE(touching.intersect(RectF(10.0f, 0.0f, 5.0f, 5.0f)));
   EXPECT_EQ(touching, RectF(10.0f, 0.0f, 0.0f, 5.0f));

   RectF overlapping(0.0f, 0.0f, 10.0f, 10.0f);
   // In x the overlap runs from 7.5 to min(10, 12.5) = 10, in y from max(0, -2) = 0 to min(10, 2)
   // = 2.
   EXPECT_TRUE(overlapping.intersect(RectF(7.5f, -2.0f, 5.0f, 4.0f)));
   EXPECT_EQ(overlapping, RectF(7.5f, 0.0f, 2.5f, 2.0f));
}
