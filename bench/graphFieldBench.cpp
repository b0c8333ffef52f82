// Times graph evaluation, the inner loop of the particle simulation: 10,000,000 evaluations of an
// 8-key graph at times spread over its range, through getGraphValue and through
// calcBaseVariationEffect (three graphs and one random draw), against a plain C++ loop with the
// same F32 arithmetic, linear key search and Park-Miller draw. Target: at most 1.1 times the plain
// loop. It also reports the bytes allocated to construct one effect with one emitter (47 graphs).
//
//    build/bench/bench_graph_field [repeat]
//
// Build with -DCMAKE_BUILD_TYPE=Release. Each figure is the best of repeat runs.

#include "bestSeconds.h"

#include "O2D/o2dGraphField.h"
#include "O2D/o2dParticleEffect.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "core/stringTable.h"
#include "math/mRandom.h"
#include "sim/simManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace
{
   // The printed headings spell out 10,000,000 themselves, so they need changing along with this.
   constexpr int Evaluations = 10000000;
   constexpr int KeyCount = 8;
   constexpr float MaxTime = 1000.0f;

   // The plain loop's graph: the same keys in a fixed array.
   struct PlainGraph
   {
      float time[KeyCount];
      float value[KeyCount];
      int count;
      float scale;
      float repeat;
      float maxTime;
      float minValue;
      float maxValue;

      // Times near zero, or a graph of fewer than two keys, give the first value. Others are
      // clamped to the range, multiplied by repeat and wrapped.
      float evaluate(float t) const
      {
         if (std::fabs(t) < 0.0001f || count < 2)
         {
            return value[0] * scale;
         }
         const float clamped = t < 0.0f ? 0.0f : (t > maxTime ? maxTime : t);
         // The small addition to the divisor keeps a time of exactly maxTime from wrapping round
         // to 0.
         const float u = std::fmod(clamped * repeat, maxTime + 0.0001f);
         if (u >= time[count - 1])
         {
            return value[count - 1] * scale;
         }
         int i = 0;
         // The search needs no bound of its own: u is below the last key's time here, so it stops
         // at that key at the latest.
         while (time[i] < u)
         {
            i++;
         }
         // Also keeps the interpolation below from reading index -1.
         if (i == 0 || std::fabs(time[i] - u) < 0.0001f)
         {
            return value[i] * scale;
         }
         // In the base graph the first two keys hold 10 and 14, about 142.86 apart, so a time of
         // 71.43 gives f = 0.5 and the value 12.
         const float f = (u - time[i - 1]) / (time[i] - time[i - 1]);
         return ((1.0f - f) * value[i - 1] + f * value[i]) * scale;
      }
   };

   // Park-Miller through Schrage's factors, as the engine's generator draws.
   struct PlainRandom
   {
      int state;
      float next()
      {
         // Splitting the state keeps both products within 32 bits; a result that is not positive
         // gets the modulus 0x7FFFFFFF added. From 4242, hi is 0 and lo 4242, so the state becomes
         // 71295294 and the draw about 0.0332. The seed must not be 0, which would leave the state
         // stuck at the modulus.
         const int hi = state / 127773;
         const int lo = state % 127773;
         state = 16807 * lo - 2836 * hi;
         if (state <= 0)
         {
            state += 0x7FFFFFFF;
         }
         return float(double(unsigned(state)) * (1.0 / 2147483648.0));
      }
   };

   // Gives both graphs identical keys, evenly spaced from 0 to MaxTime, with values from base to
   // base + 9 in uneven order. These lie inside the bounds passed by main, and the sums can only
   // agree while both sides hold the same keys.
   void fill(o2dGraphField& graph, PlainGraph& plain, float base, float minValue, float maxValue)
   {
      graph.setBounds(MaxTime, minValue, maxValue, base);
      plain = PlainGraph{{}, {}, KeyCount, 1.0f, 1.0f, MaxTime, minValue, maxValue};
      for (int key = 0; key < KeyCount; key++)
      {
         const float t = key * (MaxTime / (KeyCount - 1));
         const float v = base + float((key * 37) % 11);
         graph.addDataKey(t, v);
         plain.time[key] = t;
         plain.value[key] = v;
      }
   }

   float timeAt(int i)
   {
      // 7919 shares no factor with 100000, so all 100000 times come up before one repeats, in
      // jumps: 0, 79.19, 158.38. The product reaches about 79 billion, hence the long long.
      return float((static_cast<long long>(i) * 7919) % 100000) * (MaxTime / 100000.0f);
   }

   size_t heapInUse()
   {
      // This is glibc's count of bytes in use, so it includes the allocator's rounding and
      // bookkeeping.
      return mallinfo2().uordblks;
   }
}

int main(int argc, char** argv)
{
   const int repeat = argc > 1 ? std::atoi(argv[1]) : 5;
   StringTable::create();
   ConsoleBaseType::declareAll();
   ScratchAllocator::create();
   ResourceManager::create();
   Con::init();
   Sim::init();

   o2dGraphField base;
   o2dGraphField variation;
   o2dGraphField effect;
   PlainGraph plainBase;
   PlainGraph plainVariation;
   PlainGraph plainEffect;
   fill(base, plainBase, 10.0f, 0.0f, 1000.0f);
   fill(variation, plainVariation, 2.0f, 0.0f, 2000.0f);
   fill(effect, plainEffect, 1.0f, 0.0f, 100.0f);

   // Writing the sums to a volatile makes their results observable, so the compiler cannot drop
   // the loops as unused work.
   volatile float sink = 0.0f;
   float engineSum = 0.0f;
   float plainSum = 0.0f;
   const double engineValue = bestSeconds(repeat, [&] {
      float sum = 0.0f;
      for (int i = 0; i < Evaluations; i++)
      {
         sum += base.getGraphValue(timeAt(i));
      }
      engineSum = sum;
   });
   const double plainValue = bestSeconds(repeat, [&] {
      float sum = 0.0f;
      for (int i = 0; i < Evaluations; i++)
      {
         sum += plainBase.evaluate(timeAt(i));
      }
      plainSum = sum;
   });
   sink = engineSum + plainSum;

   const double engineCombined = bestSeconds(repeat, [&] {
      // Seeding inside the timed function makes every repeat draw the same numbers, and the plain
      // loop starts from the same seed, which is what lets the sums be compared.
      gO2DRandom.setSeed(4242);
      float sum = 0.0f;
      for (int i = 0; i < Evaluations; i++)
      {
         sum += o2dGraphField::calcBaseVariationEffect(base, variation, effect, timeAt(i));
      }
      engineSum = sum;
   });
   const double plainCombined = bestSeconds(repeat, [&] {
      PlainRandom random{4242};
      float sum = 0.0f;
      for (int i = 0; i < Evaluations; i++)
      {
         const float t = timeAt(i);
         const float b = plainBase.evaluate(t);
         const float h = plainVariation.evaluate(t) * 0.5f;
         const float e = plainEffect.evaluate(t);
         const float r = random.next();
         // The draw picks a point between -h and h, half the variation to either side. With b 12,
         // variation 4, r 0.25 and e 3, the offset is -1 and the result 33, then held to the base
         // graph's bounds.
         float v = (b + (-h + r * (h - (-h)))) * e;
         v = v > plainBase.maxValue ? plainBase.maxValue : v;
         v = v < plainBase.minValue ? plainBase.minValue : v;
         sum += v;
      }
      plainSum = sum;
   });
   sink = sink + engineSum + plainSum;
   // By now both sums come from the combined loops, so getGraphValue's are not compared. The test
   // is exact, so the plain arithmetic has to keep the engine's order of operations.
   const bool same = engineSum == plainSum;

   const size_t before = heapInUse();
   auto* made = new o2dParticleEffect();
   made->addEmitter(nullptr);
   // Read before the delete, while the effect and its emitter still hold their memory.
   const size_t bytes = heapInUse() - before;
   delete made;

   const double valueRatio = engineValue / plainValue;
   const double combinedRatio = engineCombined / plainCombined;
   std::printf("getGraphValue x 10,000,000: engine %.1f ms, plain %.1f ms, ratio %.2f (target <= 1.10) %s\n",
               engineValue * 1000.0, plainValue * 1000.0, valueRatio, valueRatio <= 1.1 ? "ok" : "SLOW");
   std::printf(
      "calcBaseVariationEffect x 10,000,000: engine %.1f ms, plain %.1f ms, ratio %.2f (target <= 1.10) %s%s\n",
      engineCombined * 1000.0, plainCombined * 1000.0, combinedRatio, combinedRatio <= 1.1 ? "ok" : "SLOW",
      same ? "" : " (sums differ)");
   std::printf("one effect with one emitter (47 graphs): %zu bytes allocated\n", bytes);
   // Success needs both ratios within the target and equal sums; the byte count has no say.
   return valueRatio <= 1.1 && combinedRatio <= 1.1 && same ? 0 : 1;
}
