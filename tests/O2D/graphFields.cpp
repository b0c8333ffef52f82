// Graph fields: keys kept sorted with key 0 at time 0, evaluation with repeat and value scale,
// the base-and-variation combinations with their single random draw, copies and the "2DGF" block.
#include "support/consoleCapture.h"
#include "support/memoryStream.h"
#include "support/simTestFixture.h"

#include "O2D/o2dGraphField.h"
#include "math/mRandom.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // The two helpers keep the tests short: makeRamp gives a graph whose value is ten times the
   // time, so results can be worked out by hand, and saved turns a graph into the bytes of its
   // stream block.
   class GraphFields : public SimTest
   {
   protected:
      // Keys (0, 0) and (1, 10) over a maximum time of 1.
      static void makeRamp(o2dGraphField& graph)
      {
         // setBounds puts the default value, here 0, into key 0. It has to come first, because
         // addDataKey refuses a time beyond the maximum.
         graph.setBounds(1.0f, 0.0f, 100.0f, 0.0f);
         graph.addDataKey(1.0f, 10.0f);
      }

      // A graph writes its block once per save key, so a second call with the same graph and key
      // returns an empty string, although saveStream still reports success.
      static std::string saved(o2dGraphField& graph, U32 saveKey = 3)
      {
         MemoryStream stream;
         EXPECT_TRUE(graph.saveStream(stream, saveKey));
         return stream.bytes();
      }
   };

   TEST_F(GraphFields, ValuesFollowTheKeysWithTheEndClampedAndRepeatsWrapping)
   {
      o2dGraphField graph;
      graph.setBounds(1000.0f, 0.0f, 100.0f, 1.0f);
      EXPECT_EQ(graph.getDataKeyCount(), 1u);
      EXPECT_EQ(graph.getGraphValue(500.0f), 1.0f) << "one key gives its value everywhere";

      makeRamp(graph);
      struct Case
      {
         F32 time;
         F32 expected;
      };
      // The last three cases sit at the edges: 2.0 is held at the maximum time 1, -3.0 at time 0,
      // and 0.00005 is close enough to zero to give key 0's value, where blending would give
      // 0.0005.
      for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 5.0f}, Case{1.0f, 10.0f}, Case{2.0f, 10.0f},
                            Case{-3.0f, 0.0f}, Case{0.00005f, 0.0f}})
      {
         EXPECT_FLOAT_EQ(graph.getGraphValue(c.time), c.expected) << "at " << c.time;
      }

      // The clamped time is multiplied by the stored repeat, so 0.75 becomes 1.5 and wraps once.
      // The modulus is the maximum time plus 0.0001, which is why the value is 4.999 and not 5.
      EXPECT_TRUE(graph.setTimeRepeat(1.0f));
      EXPECT_EQ(graph.getTimeRepeat(), 2.0f) << "stored as the script value + 1";
      // fmod(1.5, 1.0001) in F32 steps is 0.4999.
      EXPECT_NEAR(graph.getGraphValue(0.75f), 4.999f, 0.001f);
      EXPECT_NE(graph.getGraphValue(0.75f), 5.0f);

      EXPECT_TRUE(graph.setValueScale(2.0f));
      EXPECT_NEAR(graph.getGraphValue(0.75f), 9.998f, 0.002f);
   }

   TEST_F(GraphFields, KeysAreReplacedAtEqualTimesAndTheFirstKeyStays)
   {
      ConsoleCapture console;
      o2dGraphField graph;
      makeRamp(graph);
      // The new key sorts between times 0 and 1, so it gets index 1 and the key at time 1 moves up
      // to index 2.
      EXPECT_EQ(graph.addDataKey(0.5f, 3.0f), 1);
      EXPECT_EQ(graph.addDataKey(0.5f, 4.0f), 1) << "the same time replaces the value";
      EXPECT_EQ(graph.getDataKeyCount(), 3u);
      EXPECT_EQ(graph.getDataKeyValue(1), 4.0f);
      EXPECT_EQ(graph.addDataKey(0.0f, 7.0f), 0);
      EXPECT_EQ(graph.addDataKey(1.5f, 1.0f), -1);
      EXPECT_EQ(graph.addDataKey(-1.0f, 1.0f), -1) << "nothing goes before key 0";
      EXPECT_FALSE(graph.removeDataKey(0));
      EXPECT_FALSE(graph.removeDataKey(U32(-1)));
      // With three keys, index 3 is the first one past the end. The messages name the last valid
      // index, 2, and not the count.
      EXPECT_FALSE(graph.setDataKeyValue(3, 1.0f));
      EXPECT_EQ(graph.getDataKeyTime(9), 0.0f);
      EXPECT_FALSE(graph.setTimeRepeat(-1.0f));
      EXPECT_FALSE(graph.setValueScale(-0.5f));
      // One message for each refused call, in call order, which also shows that the accepted calls
      // printed nothing.
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{"o2dGraphField::addDataKey() - Time is out of bounds! (time:1.500000)",
                                          "o2dGraphField::addDataKey() - Time is out of bounds! (time:-1.000000)",
                                          "removeDataKey() - Cannot remove first Data-Key!",
                                          "removeDataKey() - Index out of range! (-1 of 2)",
                                          "setDataKeyValue() - Index out of range! (3 of 2)",
                                          "getDataKeyTime() - Index out of range! (9 of 2)",
                                          "o2dGraphField::setTimeRepeat() - Invalid Time Repeat! (-1.000000)",
                                          "o2dGraphField::setValueScale() - Invalid Value Scale! (-0.500000)"}));
      EXPECT_TRUE(graph.removeDataKey(1));
      EXPECT_EQ(graph.getDataKeyCount(), 2u);
      EXPECT_EQ(graph.getDataKeyTime(0), 0.0f);
      EXPECT_EQ(graph.getDataKeyValue(0), 7.0f);
   }

   TEST_F(GraphFields, InvalidBoundsAreCorrectedWithAMessageEach)
   {
      ConsoleCapture console;
      o2dGraphField graph;
      // Each correction feeds the next check: the maximum time 0 becomes 1, the range 5 to 5 is
      // widened to 5.001, and the default 9 is then judged against that widened range and set to
      // its minimum.
      graph.setBounds(0.0f, 5.0f, 5.0f, 9.0f);
      EXPECT_EQ(console.texts(),
                (std::vector<std::string>{
                   "o2dGraphField::setBounds() - Max Time is not valid! (maxTime:0.000000",
                   "o2dGraphField::setBounds() - Value Range has no scale! (minValue:5.000000 / maxValue:5.000000)",
                   "o2dGraphField::setBounds() - Default Value is out of range! (minValue:5.000000 / "
                   "maxValue:5.001000 / defaultValue:9.000000)"}));
      EXPECT_EQ(graph.getMaxTime(), 1.0f);
      EXPECT_EQ(graph.getMinValue(), 5.0f);
      EXPECT_EQ(graph.getMaxValue(), 5.0f + 0.001f);
      EXPECT_EQ(graph.getDefaultValue(), 5.0f);
      EXPECT_EQ(graph.getDataKeyValue(0), 5.0f);

      console.clear();
      // The default 0 lies below the minimum 10 as passed, yet no message about it appears, so the
      // default is checked after the two ends have been exchanged.
      graph.setBounds(1.0f, 10.0f, -10.0f, 0.0f);
      EXPECT_EQ(console.texts(), std::vector<std::string>{"o2dGraphField::setBounds() - Value Range is not "
                                                          "normalised! (minValue:10.000000 / maxValue:-10.000000)"});
      EXPECT_EQ(graph.getMinValue(), -10.0f);
      EXPECT_EQ(graph.getMaxValue(), 10.0f);
   }

   TEST_F(GraphFields, BaseAndVariationTakeExactlyOneDrawAndAreClampedToTheBaseRange)
   {
      o2dGraphField base;
      o2dGraphField variation;
      o2dGraphField effect;
      base.setBounds(1000.0f, 0.0f, 10.0f, 4.0f);
      variation.setBounds(1000.0f, 0.0f, 100.0f, 0.0f);
      effect.setBounds(1000.0f, 0.0f, 100.0f, 2.0f);

      // A private generator with the same seed is stepped beside the global one. Equal states
      // afterwards mean that both have made the same number of draws.
      gO2DRandom.setSeed(1234);
      MRandomLCG expected(1234);
      EXPECT_EQ(o2dGraphField::calcBaseVariation(base, variation, 0.0f), 4.0f);
      expected.nextInt();
      EXPECT_EQ(gO2DRandom.getState(), expected.getState()) << "one draw even without variation";

      EXPECT_EQ(o2dGraphField::calcBaseVariationEffect(base, variation, effect, 0.0f), 8.0f);
      expected.nextInt();
      EXPECT_EQ(gO2DRandom.getState(), expected.getState());

      // 4 times 5 is 20, which the effect graph's own range would allow, but the base graph ends
      // at 10.
      effect.setBounds(1000.0f, 0.0f, 100.0f, 5.0f);
      EXPECT_EQ(o2dGraphField::calcBaseVariationEffect(base, variation, effect, 0.0f), 10.0f)
         << "clamped to the base graph's maximum";

      // With variation 4 the value lies within 2 of the base: base + (-2 + r * 4).
      variation.setBounds(1000.0f, 0.0f, 100.0f, 4.0f);
      gO2DRandom.setSeed(99);
      MRandomLCG draw(99);
      const F32 r = draw.nextFloat();
      const F32 offset = -2.0f + r * 4.0f;
      EXPECT_EQ(o2dGraphField::calcBaseVariation(base, variation, 0.0f), 4.0f + offset);
   }

   // The written evaluation, step by step in F32: clamp, repeat, fmod, linear key search, blend.
   F32 writtenValue(const o2dGraphField& graph, F32 time)
   {
      const U32 count = graph.getDataKeyCount();
      if (std::fabs(time) < 0.0001f || count < 2)
      {
         return graph.getDataKeyValue(0) * graph.getValueScale();
      }
      const F32 maxTime = graph.getMaxTime();
      // A NaN time makes both comparisons false and stays NaN, while infinity becomes the maximum
      // time.
      const F32 clamped = time < 0.0f ? 0.0f : (time > maxTime ? maxTime : time);
      const F32 repeated = clamped * graph.getTimeRepeat();
      const F32 u = std::fmod(repeated, maxTime + 0.0001f);
      // Taking the end here guarantees that the search below meets a key at or after u, so i stays
      // below count.
      if (u >= graph.getDataKeyTime(count - 1))
      {
         return graph.getDataKeyValue(count - 1) * graph.getValueScale();
      }
      U32 i = 0;
      while (graph.getDataKeyTime(i) < u)
      {
         i++;
      }
      // i is 0 when u is 0 or NaN, and taking key 0 at once keeps the unsigned i - 1 from wrapping
      // round. A u within 0.0001 of a key takes that key's value unblended.
      if (i == 0 || std::fabs(graph.getDataKeyTime(i) - u) < 0.0001f)
      {
         return graph.getDataKeyValue(i) * graph.getValueScale();
      }
      // For the ramp at u = 0.4999, i is 1, f is 0.4999 and the blend is 4.999. The divisor is not
      // zero, since adding a key at an existing time replaces it.
      const F32 f = (u - graph.getDataKeyTime(i - 1)) / (graph.getDataKeyTime(i) - graph.getDataKeyTime(i - 1));
      const F32 blended = (1.0f - f) * graph.getDataKeyValue(i - 1) + f * graph.getDataKeyValue(i);
      return blended * graph.getValueScale();
   }

   bool sameBits(F32 a, F32 b)
   {
      // Comparing bytes tells 0.0 from -0.0, which == would call equal.
      return std::memcmp(&a, &b, sizeof(F32)) == 0;
   }

   TEST_F(GraphFields, EvaluationGivesTheWrittenArithmeticBitForBitWhateverTheTimings)
   {
      // Graphs of equal and of differing time ranges and repeats, so the combinations must
      // share a curve position only between graphs of one timing.
      struct Timing
      {
         F32 maxTime;
         // The script value passed to setTimeRepeat, which stores it plus 1.
         F32 repeat;
         // Includes key 0, so 1 means that no key is added.
         U32 keys;
      };
      const Timing timings[] = {{1000.0f, 0.0f, 8}, {1000.0f, 0.0f, 3}, {1000.0f, 2.5f, 8},
                                {10.0f, 0.0f, 5},   {1.0f, 3.0f, 2},    {20000.0f, 0.0f, 6},
                                {1000.0f, 0.0f, 1}};
      constexpr U32 GraphCount = sizeof(timings) / sizeof(timings[0]);
      o2dGraphField graphs[GraphCount];
      for (U32 g = 0; g < GraphCount; g++)
      {
         const Timing& timing = timings[g];
         graphs[g].setBounds(timing.maxTime, -50.0f, 50.0f, 1.0f + F32(g));
         for (U32 key = 1; key < timing.keys; key++)
         {
            // The keys are spread evenly and the last falls on the maximum time; the values stay
            // between -11 and 11, for example 37 % 23 - 11 = 3 for key 1 of graph 0. A timing with
            // one key skips the loop and so its division by zero.
            graphs[g].addDataKey(timing.maxTime * F32(key) / F32(timing.keys - 1), F32((key * 37 + g) % 23) - 11.0f);
         }
         graphs[g].setTimeRepeat(timing.repeat);
         graphs[g].setValueScale(g % 2 == 0 ? 1.0f : 0.75f);
      }

      std::vector<F32> times = {0.0f, -0.0f, 0.00009f, -5.0f, 1.0f, 10.0f, 20000.0f, 1e9f, NAN, INFINITY};
      for (U32 i = 0; i < 400; i++)
      {
         // 7919 and 100000 share no factor, so the 400 times all differ. They stay below 1300,
         // which puts some past the maximum of 1000.
         times.push_back(F32((i * 7919) % 100000) * 0.013f);
      }
      for (const Timing& timing : timings)
      {
         for (U32 key = 0; key < timing.keys; key++)
         {
            // The same expression as for the keys, so these times hit them exactly. The divisor 1
            // stands in for a graph with one key, where 0 / 0 would be NaN.
            times.push_back(timing.maxTime * F32(key) / F32(timing.keys > 1 ? timing.keys - 1 : 1));
         }
      }

      for (U32 g = 0; g < GraphCount; g++)
      {
         for (F32 time : times)
         {
            EXPECT_TRUE(sameBits(graphs[g].getGraphValue(time), writtenValue(graphs[g], time)))
               << "graph " << g << " at " << time;
         }
      }

      MRandomLCG draws(777);
      gO2DRandom.setSeed(777);
      for (U32 b = 0; b < GraphCount; b++)
      {
         const o2dGraphField& base = graphs[b];
         // Taking the next graphs in turn mixes the timings: for b = 0 base and variation share
         // one and the effect repeats, while for b = 6 all three share one.
         const o2dGraphField& variation = graphs[(b + 1) % GraphCount];
         const o2dGraphField& effect = graphs[(b + 2) % GraphCount];
         for (F32 time : times)
         {
            F32 half = writtenValue(variation, time) * 0.5f;
            // The draws must follow the order of the calls, one for each combination; one too many
            // or too few would shift the values expected after it.
            F32 sum = writtenValue(base, time) + (-half + draws.nextFloat() * (half - (-half)));
            F32 expected = sum > base.getMaxValue() ? base.getMaxValue() : sum;
            expected = expected < base.getMinValue() ? base.getMinValue() : expected;
            EXPECT_TRUE(sameBits(o2dGraphField::calcBaseVariation(base, variation, time), expected))
               << "base " << b << " at " << time;

            half = writtenValue(variation, time) * 0.5f;
            const F32 scale = writtenValue(effect, time);
            sum = writtenValue(base, time) + (-half + draws.nextFloat() * (half - (-half)));
            // The effect multiplies the sum before the clamp, so the base range limits the final
            // value.
            F32 scaled = sum * scale;
            scaled = scaled > base.getMaxValue() ? base.getMaxValue() : scaled;
            expected = scaled < base.getMinValue() ? base.getMinValue() : scaled;
            EXPECT_TRUE(
               sameBits(o2dGraphField::calcBaseVariationEffect(base, variation, effect, time), expected))
               << "base " << b << " with effect at " << time;
         }
      }
      EXPECT_EQ(gO2DRandom.getState(), draws.getState());
   }

   TEST_F(GraphFields, CopiesAddTheirKeysOverTheTargetsOwn)
   {
      o2dGraphField source;
      makeRamp(source);
      source.setTimeRepeat(2.0f);
      o2dGraphField target;
      target.setBounds(2.0f, 0.0f, 1.0f, 1.0f);
      target.addDataKey(0.5f, 0.25f);
      // The source's bounds and keys replace the target's at times 0 and 1, but the source has no
      // key at 0.5 to replace the target's own. The stored repeat 3 is copied as it is, without
      // another 1 added.
      source.copyTo(target);
      EXPECT_EQ(target.getMaxTime(), 1.0f);
      EXPECT_EQ(target.getMaxValue(), 100.0f);
      EXPECT_EQ(target.getTimeRepeat(), 3.0f);
      ASSERT_EQ(target.getDataKeyCount(), 3u) << "the target's key at 0.5 survives";
      EXPECT_EQ(target.getDataKeyValue(0), 0.0f);
      EXPECT_EQ(target.getDataKeyValue(1), 0.25f);
      EXPECT_EQ(target.getDataKeyValue(2), 10.0f);
   }

   TEST_F(GraphFields, TheStreamBlockRoundTripsAndVersionOneLoadsWithScaleOne)
   {
      o2dGraphField graph;
      makeRamp(graph);
      graph.setValueScale(2.0f);
      const std::string bytes = saved(graph);
      // The length is given because the literal holds zero bytes, which would otherwise end it.
      // After the tag come version 2 and the stored repeat 1.0, both little-endian.
      EXPECT_EQ(bytes.substr(0, 12), std::string("2DGF\x02\x00\x00\x00\x00\x00\x80\x3F", 12));
      // Tag and version, six four-byte fields, the key count and two keys of time and value make
      // 52 bytes.
      EXPECT_EQ(bytes.size(), 8u + 6u * 4u + 4u + 2u * 8u);
      EXPECT_EQ(saved(graph), "") << "a second write with the same key writes nothing";

      o2dGraphField loaded;
      MemoryStream in(bytes);
      ASSERT_TRUE(loaded.loadStream(in));
      EXPECT_EQ(loaded.getValueScale(), 2.0f);
      EXPECT_EQ(loaded.getDataKeyCount(), 2u);
      EXPECT_FLOAT_EQ(loaded.getGraphValue(0.5f), 10.0f);
      EXPECT_EQ(saved(loaded), bytes);

      // Version 1 has no value scale.
      std::string version1 = bytes;
      version1[4] = 1;
      // The scale takes four bytes at offset 12, after the stored repeat. The graph still has
      // scale 2 from the first load, so the check below shows that loading sets it back to 1.
      version1.erase(12, 4);
      MemoryStream old(version1);
      ASSERT_TRUE(loaded.loadStream(old));
      EXPECT_EQ(loaded.getValueScale(), 1.0f);
      EXPECT_FLOAT_EQ(loaded.getGraphValue(0.5f), 5.0f);
   }

   TEST_F(GraphFields, DamagedBlocksFailAndLeaveTheGraphAsItWas)
   {
      o2dGraphField graph;
      makeRamp(graph);
      graph.setTimeRepeat(0.0f);
      const std::string good = saved(graph);
      // Patches one field in a copy of the good block. The offsets follow the version 2 layout:
      // repeat at 8, scale at 12, maximum time at 16, key count at 32, then time and value of each
      // key from 36.
      auto withF32 = [&](U32 offset, F32 value) {
         std::string bytes = good;
         std::memcpy(bytes.data() + offset, &value, 4);
         return bytes;
      };
      std::string hugeCount = good;
      hugeCount.replace(32, 4, std::string("\xFF\xFF\xFF\x7F", 4));
      const std::vector<std::string> damaged = {
         good.substr(0, good.size() - 1),   // truncated inside the last key
         hugeCount,                         // more keys than bytes
         withF32(8, -0.5f),                 // stored repeat below 0
         withF32(12, NAN),                  // value scale not a number
         withF32(16, INFINITY),             // max time infinite
         withF32(40, NAN),                  // a key's value
      };
      o2dGraphField target;
      // These values differ from those in the blocks, so a load that applied part of a block
      // before failing would show. One target serves all the cases and must come through each
      // unchanged.
      target.setBounds(1000.0f, 0.0f, 1000.0f, 42.0f);
      ConsoleCapture console;
      for (const std::string& bytes : damaged)
      {
         MemoryStream stream(bytes);
         EXPECT_FALSE(target.loadStream(stream));
         EXPECT_EQ(target.getDataKeyCount(), 1u);
         EXPECT_EQ(target.getDataKeyValue(0), 42.0f);
         EXPECT_EQ(target.getMaxTime(), 1000.0f);
      }
   }

   TEST_F(GraphFields, KeysPastTheStoredMaximumAreRefusedAndTheLoadGoesOn)
   {
      o2dGraphField graph;
      makeRamp(graph);
      std::string bytes = saved(graph);
      const F32 late = 5.0f;
      // Offset 44 is the time of key 1. At 5 it lies past the stored maximum of 1, so key 0 alone
      // remains.
      std::memcpy(bytes.data() + 44, &late, 4);
      o2dGraphField loaded;
      ConsoleCapture console;
      MemoryStream stream(bytes);
      ASSERT_TRUE(loaded.loadStream(stream));
      EXPECT_EQ(console.texts(),
                std::vector<std::string>{"o2dGraphField::addDataKey() - Time is out of bounds! (time:5.000000)"});
      EXPECT_EQ(loaded.getDataKeyCount(), 1u);
   }
}
