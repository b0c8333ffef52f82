#pragma once
// Pseudo-random generators: MRandomLCG, the Park-Miller minimal standard generator, and
// MRandomR250, a shift-register generator seeded through an MRandomLCG.

#include "platform/types.h"

class MRandomGenerator
{
public:
   virtual ~MRandomGenerator() = default;

   virtual void setSeed(S32 seed) = 0;
   virtual S32 nextInt() = 0;
   // nextInt read as unsigned, times 2^-31. Inline, with MRandomLCG's nextInt, so the particle
   // simulation's many draws from one known generator compile to a few instructions.
   F32 nextFloat() { return static_cast<F32>(static_cast<F64>(static_cast<U32>(nextInt())) * (1.0 / 2147483648.0)); }
};

class MRandomLCG final : public MRandomGenerator
{
public:
   // Seeded with the next value of the process's seed sequence, from 0 to 32767.
   MRandomLCG();
   constexpr explicit MRandomLCG(S32 seed) : mState(seed) {}

   void setSeed(S32 seed) override;
   // From 1 to 2^31 - 2 for any positive state; a state of 0 stays 0.
   S32 nextInt() override
   {
      if (mState > SchrageQ)
      {
         mState = (mState % SchrageQ) * Multiplier - (mState / SchrageQ) * SchrageR;
         if (mState <= 0)
         {
            mState += Modulus;
         }
      }
      else
      {
         // A negative seed wraps in 32 bits, as the multiplication always has on this engine's
         // reference machine; a state from 0 to SchrageQ never does.
         mState = static_cast<S32>(static_cast<U32>(mState) * static_cast<U32>(Multiplier)) % Modulus;
      }
      return mState;
   }
   // The seed that repeats the numbers that follow.
   S32 getState() const { return mState; }

private:
   static constexpr S32 Modulus = 0x7FFFFFFF;
   static constexpr S32 Multiplier = 16807;
   // Schrage's factors of the modulus: Modulus = Multiplier * SchrageQ + SchrageR.
   static constexpr S32 SchrageQ = 127773;
   static constexpr S32 SchrageR = 2836;

   S32 mState;
};

class MRandomR250 : public MRandomGenerator
{
public:
   explicit MRandomR250(S32 seed);

   void setSeed(S32 seed) override;
   // From 0 to 2^31 - 1.
   S32 nextInt() override;

private:
   static constexpr U32 WordCount = 250;

   S32 mSeed;
   U32 mWords[WordCount];
   U32 mIndex;
};

// The process's generators, for the 2D scene and particles, for scripts, and for the
// platform layer.
extern MRandomLCG gO2DRandom;
extern MRandomLCG gScriptRandom;
extern MRandomLCG gPlatformRandom;

// Starts the seed sequence over and seeds the three generators from it in the order above
// (29377, 15336, 2525). Start-up calls it before anything draws from the sequence.
void initRandomGenerators();
