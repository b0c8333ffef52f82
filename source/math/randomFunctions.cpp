// The script functions of the script generator. Its seed goes into a recorded journal and comes
// back from a played one, so a replayed run draws the same numbers.

#include "console/consoleRegistration.h"
#include "math/mRandom.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

namespace
{
   // The seed scripts last gave the script generator.
   S32 sScriptSeed = 1376312589;

   // min + a draw from 0 to max - min. A range of all 2^32 values takes the draw as it is rather
   // than dividing by the wrapped count of 0.
   S32 randomInRange(S32 min, S32 max)
   {
      const U32 draw = U32(gScriptRandom.nextInt());
      const U32 count = U32(max) - U32(min) + 1;
      return S32(U32(min) + (count == 0 ? draw : draw % count));
   }
}

ConsoleFunction(setRandomSeed, void, 1, 2,
                "([int seed]) Seeds the script's random numbers with seed, or with the current time in "
                "milliseconds. A played journal supplies the seed it recorded.")
{
   S32 seed = argc > 1 ? strToInt(argv[1]) : S32(Platform::getRealMilliseconds());
   if (Game != nullptr && Game->isJournalReading())
   {
      U32 recorded;
      if (GameInterface::journalReadU32(&recorded))
      {
         seed = S32(recorded);
      }
   }
   sScriptSeed = seed;
   if (Game != nullptr && Game->isJournalWriting())
   {
      GameInterface::journalWriteU32(U32(sScriptSeed));
   }
   gScriptRandom.setSeed(sScriptSeed);
}

ConsoleFunction(getRandomSeed, S32, 1, 1,
                "() Returns the seed that makes setRandomSeed repeat the random numbers that follow.")
{
   return gScriptRandom.getState();
}

ConsoleFunction(
   getRandom, F32, 1, 3,
   "([int min], [int max]) Without arguments returns a number between 0 and 1; with max alone an "
   "integer from 0 to max; with both an integer from min to max.")
{
   if (argc == 1)
   {
      return gScriptRandom.nextFloat();
   }
   if (argc == 2)
   {
      const S32 max = strToInt(argv[1]);
      return max <= 0 ? 0.0f : F32(randomInRange(0, max));
   }
   S32 min = strToInt(argv[1]);
   S32 max = strToInt(argv[2]);
   if (min > max)
   {
      const S32 swap = min;
      min = max;
      max = swap;
   }
   return min == max ? F32(min) : F32(randomInRange(min, max));
}

void registerRandomFunctions()
{
   ConsoleGroupBegin(RandomNumbers, "Functions relating to the generation of random numbers.");
   ConsoleDeclare(setRandomSeed);
   ConsoleDeclare(getRandomSeed);
   ConsoleDeclare(getRandom);
   ConsoleGroupEnd(RandomNumbers);
}
