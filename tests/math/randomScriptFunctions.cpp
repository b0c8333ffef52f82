/*
 * Tests the script functions that seed and draw random numbers, by calling them with text and
 * comparing the text they return. They share the global script generator, so the fixture seeds it
 * afresh before each test, and within a test the order of the calls decides the numbers. The last
 * fixture adds a journal file, in which a seed is recorded and from which it is played back.
 */
#include "support/mathConsoleFixture.h"
#include "support/scratchHome.h"

#include "core/fileStream.h"
#include "math/mRandom.h"
#include "platform/gameInterface.h"

#include <cstdlib>
#include <fstream>

namespace
{
   class RandomScriptFunctions : public MathConsoleTest
   {
   protected:
      void SetUp() override
      {
         MathConsoleTest::SetUp();
         // Puts the script generator back to its start-up seed 15336; otherwise a test would
         // continue from where the one before it stopped.
         initRandomGenerators();
      }

      // Repeats one call and keeps the results in order; every call that draws moves the shared
      // generator on.
      static std::vector<std::string> draws(std::vector<const char*> argv, U32 count)
      {
         std::vector<std::string> results;
         for (U32 i = 0; i < count; ++i)
         {
            results.push_back(call(argv));
         }
         return results;
      }
   };

   // A journal file in a folder of its own, removed with the test.
   class RandomSeedJournal : public RandomScriptFunctions
   {
   protected:
      void SetUp() override
      {
         RandomScriptFunctions::SetUp();
         ASSERT_TRUE(mHome.enter("orbrix-random"));
         mJournal = mHome.path("seed.jrn");
      }

      void TearDown() override
      {
         // The journal stream is static and outlives the test, so it is closed before the folder
         // holding its file is left.
         GameInterface::getJournalStream().close();
         mHome.leave();
      }

      ScratchHome mHome;
      std::string mJournal;
   };
}

TEST_F(RandomScriptFunctions, AFixedSeedGivesTheMinimalStandardSequence)
{
   call({"setRandomSeed", "1"});
   // 16807, 282475249 and 1622650073 times 2^-31.
   EXPECT_EQ(draws({"getRandom"}, 3), (std::vector<std::string>{"7.82637e-06", "0.131538", "0.755605"}));

   call({"setRandomSeed", "1"});
   // The same draws as remainders: 16807 % 11, 282475249 % 11 and 1622650073 % 11.
   EXPECT_EQ(draws({"getRandom", "10"}, 3), (std::vector<std::string>{"10", "1", "0"}));

   call({"setRandomSeed", "1"});
   // 2 + 16807 % 4, 2 + 282475249 % 4.
   EXPECT_EQ(draws({"getRandom", "5", "2"}, 2), (std::vector<std::string>{"5", "3"}));
}

TEST_F(RandomScriptFunctions, WithoutASeedScriptsStartFromTheSameState)
{
   EXPECT_EQ(call({"getRandomSeed"}), "15336");
   const std::vector<std::string> first = draws({"getRandom", "1000"}, 5);
   initRandomGenerators();
   EXPECT_EQ(draws({"getRandom", "1000"}, 5), first);
}

TEST_F(RandomScriptFunctions, TheSeedRepeatsTheNumbersThatFollow)
{
   call({"setRandomSeed", "42"});
   EXPECT_EQ(call({"getRandomSeed"}), "42");
   const std::vector<std::string> first = draws({"getRandom"}, 3);
   call({"setRandomSeed", "42"});
   EXPECT_EQ(draws({"getRandom"}, 3), first);

   call({"getRandom", "100"});
   // What comes back is the generator's current state, not the number last passed to
   // setRandomSeed, so setting it again resumes the sequence at this very point.
   const std::string seed = call({"getRandomSeed"});
   const std::vector<std::string> next = draws({"getRandom", "-50", "50"}, 4);
   // The argument list holds only a pointer into seed, so the string has to live until the call
   // returns.
   call({"setRandomSeed", seed.c_str()});
   EXPECT_EQ(draws({"getRandom", "-50", "50"}, 4), next);
}

TEST_F(RandomScriptFunctions, RangesHoldTheirBoundsAndDegenerateRangesDrawNothing)
{
   call({"setRandomSeed", "1234"});
   for (const std::string& draw : draws({"getRandom", "5", "2"}, 200))
   {
      const S32 value = std::stoi(draw);
      EXPECT_TRUE(value >= 2 && value <= 5) << draw;
   }
   for (const std::string& draw : draws({"getRandom", "-3"}, 1))
   {
      EXPECT_EQ(draw, "0");
   }

   // The state is compared before and after: a range with a single value, or with a maximum not
   // above 0, is answered without using up a number.
   const std::string before = call({"getRandomSeed"});
   EXPECT_EQ(call({"getRandom", "3", "3"}), "3");
   EXPECT_EQ(call({"getRandom", "0"}), "0");
   EXPECT_EQ(call({"getRandom", "-4"}), "0");
   EXPECT_EQ(call({"getRandomSeed"}), before);
}

TEST_F(RandomScriptFunctions, TheWholeIntegerRangeIsAValidRange)
{
   call({"setRandomSeed", "1"});
   // -2147483648 + 16807: a range of 2^32 values takes the draw as it is.
   EXPECT_EQ(call({"getRandom", "2147483647", "-2147483648"}), "-2.14747e+09");
   call({"setRandomSeed", "1"});
   // A range of 0 to 2147483647 has 2^31 values, more than any draw reaches, so the remainder is
   // the draw itself.
   EXPECT_EQ(call({"getRandom", "2147483647"}), "16807");
}

TEST_F(RandomScriptFunctions, ASeedOfZeroGivesZeroForEveryForm)
{
   // Multiplying a state of 0 gives 0 again, so the generator never leaves it, and a range returns
   // its lower bound, here 3.
   call({"setRandomSeed", "0"});
   EXPECT_EQ(call({"getRandom"}), "0");
   EXPECT_EQ(call({"getRandom", "10"}), "0");
   EXPECT_EQ(call({"getRandom", "3", "9"}), "3");
   EXPECT_EQ(call({"getRandomSeed"}), "0");
}

TEST_F(RandomSeedJournal, ARecordedSeedIsPlayedBackInPlaceOfTheScriptsSeed)
{
   GameInterface game;
   game.saveJournal(mJournal.c_str());
   call({"setRandomSeed", "42"});
   EXPECT_EQ(call({"getRandomSeed"}), "42");
   // Closing the stream finishes the recording, so that the file can be read back complete.
   GameInterface::getJournalStream().close();

   std::ifstream recorded(mJournal, std::ios::binary);
   const std::string bytes((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
   // The seed 42 is stored as four bytes, lowest first. The length 4 is given explicitly because a
   // string made from the literal alone would end at the first zero byte.
   EXPECT_EQ(bytes, std::string("\x2a\x00\x00\x00", 4));

   game.playJournal(mJournal.c_str(), false);
   // The journal still holds the recorded seed, so 42 takes effect and the 7 is ignored.
   call({"setRandomSeed", "7"});
   EXPECT_EQ(call({"getRandomSeed"}), "42");
   // Past the journal's end the script's own seed is used.
   call({"setRandomSeed", "7"});
   EXPECT_EQ(call({"getRandomSeed"}), "7");
}
