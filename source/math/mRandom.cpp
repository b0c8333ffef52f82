/*
 * Seeds and runs the random generators. A 15-bit seed sequence feeds initRandomGenerators and
 * every default-constructed MRandomLCG, so each such object changes the seeds that later ones get.
 * MRandomR250 fills its words from a temporary MRandomLCG and then updates one word per draw.
 */
#include "math/mRandom.h"

namespace
{
   constexpr U32 SeedSequenceStart = 1376312589;
   constexpr U32 R250Lag = 147;
   constexpr U32 R250Offset = 103;

   U32 sSeedSequence = SeedSequenceStart;

   S32 nextSequenceSeed()
   {
      sSeedSequence = ((sSeedSequence * 22695477u + 1u) >> 16) & 0x7FFF;
      return static_cast<S32>(sSeedSequence);
   }
}

// A state of 0 yields only zeros, so these three need initRandomGenerators or setSeed before use.
MRandomLCG gO2DRandom(0);
MRandomLCG gScriptRandom(0);
MRandomLCG gPlatformRandom(0);

void initRandomGenerators()
{
   sSeedSequence = SeedSequenceStart;
   gO2DRandom.setSeed(nextSequenceSeed());
   gScriptRandom.setSeed(nextSequenceSeed());
   gPlatformRandom.setSeed(nextSequenceSeed());
}

MRandomLCG::MRandomLCG() : mState(nextSequenceSeed()) {}

void MRandomLCG::setSeed(S32 seed)
{
   mState = seed;
}

MRandomR250::MRandomR250(S32 seed)
{
   setSeed(seed);
}

void MRandomR250::setSeed(S32 seed)
{
   mSeed = seed;
   mIndex = 0;
   MRandomLCG lcg(seed);
   for (U32& word : mWords)
   {
      word = static_cast<U32>(lcg.nextInt());
   }
   for (U32& word : mWords)
   {
      // The LCG's numbers fill only 31 bits, so bit 31 comes from a second draw.
      if (lcg.nextInt() > 0x40000000)
      {
         word |= 0x80000000;
      }
   }
   // One word in seven gets a leading one at a falling bit and nothing above it, which makes
   // these 32 words linearly independent.
   for (U32 k = 0; k < 32; ++k)
   {
      U32& word = mWords[3 + 7 * k];
      word = (word & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
   }
}

S32 MRandomR250::nextInt()
{
   // This is mIndex - 147 taken round the 250 words: index 0 reads word 103, index 147 reads word
   // 0.
   const U32 other = mIndex >= R250Lag ? mIndex - R250Lag : mIndex + R250Offset;
   mWords[mIndex] ^= mWords[other];
   const U32 word = mWords[mIndex];
   mIndex = mIndex + 1 == WordCount ? 0 : mIndex + 1;
   return static_cast<S32>(word >> 1);
}
