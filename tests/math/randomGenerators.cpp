/*
 * Pins the number sequences of the two generators, so a change in their arithmetic or seeding
 * shows as a changed value. Short runs are taken with draw and compared with fixed lists; longer
 * loops check ranges only. The global generators get their seeds from a shared sequence, so the
 * order in which generators are made after initRandomGenerators matters.
 */
#include "math/mRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   // The generator is taken by reference and stays advanced, so a later draw continues the
   // sequence.
   std::vector<S32> draw(MRandomGenerator& generator, U32 count)
   {
      std::vector<S32> values;
      for (U32 i = 0; i < count; ++i)
      {
         values.push_back(generator.nextInt());
      }
      return values;
   }
}

TEST(MRandomLCG, FollowsTheMinimalStandardSequence)
{
   struct Case
   {
      S32 seed;
      std::vector<S32> values;
   };
   // Each value is the previous one times 16807 modulo 2^31 - 1, which makes 0 a fixed point.
   // 127773 * 16807 = 2147480811 is still below the modulus and needs no reduction.
   const Case cases[] = {
      {1, {16807, 282475249, 1622650073}},
      {0, {0, 0, 0}},
      {127773, {2147480811, 2099818995, 2059077814}},
      {29377, {493739239, 398577865, 896682062}},
      {15336, {257752152, 565902665, 2068501739}},
      {2525, {42437675, 285432921, 1940119496}},
      {-1, {-16807}},
      {S32_MIN, {-1}},
   };
   for (const Case& c : cases)
   {
      MRandomLCG generator(c.seed);
      EXPECT_EQ(draw(generator, static_cast<U32>(c.values.size())), c.values) << c.seed;
   }
}

TEST(MRandomLCG, SetSeedRestartsTheSequence)
{
   MRandomLCG generator(99);
   const std::vector<S32> first = draw(generator, 5);
   generator.setSeed(99);
   EXPECT_EQ(draw(generator, 5), first);
}

TEST(MRandomLCG, FloatsLieAboveZeroAndNotAboveOne)
{
   MRandomLCG generator(1);
   EXPECT_EQ(generator.nextFloat(), static_cast<F32>(16807.0 / 2147483648.0));
   for (U32 i = 0; i < 10000; ++i)
   {
      const F32 value = generator.nextFloat();
      ASSERT_GT(value, 0.0f);
      // The limit 1 is included: the largest value, 2147483646, divided by 2^31 rounds to exactly
      // 1 in F32.
      ASSERT_LE(value, 1.0f);
   }
}

TEST(RandomGenerators, StartUpSeedsTheGlobalGeneratorsInOrder)
{
   initRandomGenerators();
   EXPECT_EQ(gO2DRandom.nextInt(), 493739239);     // seed 29377
   EXPECT_EQ(gScriptRandom.nextInt(), 257752152);  // seed 15336
   EXPECT_EQ(gPlatformRandom.nextInt(), 42437675); // seed 2525

   // The next generator made without a seed takes the sequence's fourth value, 22453.
   MRandomLCG next;
   EXPECT_EQ(next.nextInt(), 377367571);

   initRandomGenerators();
   EXPECT_EQ(gO2DRandom.nextInt(), 493739239);
}

TEST(MRandomR250, FirstValuesForKnownSeeds)
{
   struct Case
   {
      S32 seed;
      std::vector<S32> values;
   };
   const Case cases[] = {
      {1, {1265211465, 1102942504, 1422796899, 771759001, 537220799}},
      {12345, {1527253377, 1584689825, 2041530239, 1862052381, 60887847}},
   };
   for (const Case& c : cases)
   {
      MRandomR250 generator(c.seed);
      EXPECT_EQ(draw(generator, 5), c.values) << c.seed;
   }
}

TEST(MRandomR250, TheIndexWrapsAfter250Words)
{
   MRandomR250 generator(1);
   const std::vector<S32> values = draw(generator, 260);
   // These places lie on both sides of the wrap: value 249 is the last of the first round, value
   // 250 the first of the second.
   EXPECT_EQ(values[249], 664260393);
   EXPECT_EQ(values[250], 8400);
   EXPECT_EQ(values[259], 1444878247);

   // After 260 draws the index stands inside the table, so setSeed has to reset it along with the
   // words to give the first value again.
   generator.setSeed(1);
   EXPECT_EQ(generator.nextInt(), 1265211465);
}

TEST(MRandomR250, ValuesAndFloatsStayInRange)
{
   MRandomR250 generator(777);
   for (U32 i = 0; i < 10000; ++i)
   {
      // Each pass draws twice, once as an integer and once as a float.
      ASSERT_GE(generator.nextInt(), 0);
      const F32 value = generator.nextFloat();
      ASSERT_GE(value, 0.0f);
      ASSERT_LE(value, 1.0f);
   }
}
