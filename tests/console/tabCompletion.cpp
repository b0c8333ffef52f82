/*
 * Checks name completion in the console at two levels: canTabComplete, which judges one candidate
 * against the best found so far, and Con::tabComplete, which rewrites a text buffer and returns
 * the new cursor. The fixture registers a few globals and functions, then complete() sends a text
 * through the buffer and hands back what became of it. In the cycling tests the calls build on one
 * another, so their order matters.
 */
#include "support/consoleStateFixture.h"

#include "console/console.h"
#include "console/tabCompletion.h"

#include <cstring>
#include <string>

namespace
{
   void nothing(SimObject*, S32, const char**) {}

   class TabCompletionTest : public ConsoleStateTest
   {
   protected:
      void SetUp() override
      {
         // Apricot follows apple only when case is ignored; by byte value its capital would put it
         // first.
         for (const char* variable : {"$tc::apple", "$tc::Apricot", "$tc::banana", "$other"})
         {
            Con::setVariable(variable, "1");
         }
         for (const char* function : {"zqEcho", "zqEchoAll", "zqExit"})
         {
            Namespace::global()->addCommand(name(function), nothing, "", 0, 0);
         }
      }

      // Completes the whole text with the cursor at its end.
      std::string complete(const std::string& text, bool forward = true, U32 maxLength = 4096)
      {
         // strncpy fills the rest of its range with zeros, so nothing of a longer earlier text
         // remains behind the new one.
         std::strncpy(mBuffer, text.c_str(), sizeof(mBuffer) - 1);
         const U32 cursor = Con::tabComplete(mBuffer, static_cast<U32>(text.size()), maxLength, forward);
         EXPECT_EQ(cursor, std::strlen(mBuffer));
         return mBuffer;
      }

      char mBuffer[4097] = {};
   };
}

TEST(TabCompletionRule, PicksTheNeighbourOfTheCurrentWord)
{
   struct Case
   {
      const char* word;
      const char* best;
      const char* candidate;
      S32 prefix;
      bool forward;
      bool expected;
   };
   // Forward wants the smallest name above the word, backward the greatest below it. A word that
   // is just the prefix has no match below it, so backward then starts from the end.
   const Case cases[] = {
      {"ap", nullptr, "apple", 2, true, true},        // first candidate above the word
      {"ap", "apple", "Apricot", 2, true, false},     // not nearer than the best so far
      {"ap", "Apricot", "APPLE", 2, true, true},      // nearer, ignoring case
      {"ap", nullptr, "banana", 2, true, false},      // another prefix
      {"apple", nullptr, "apple", 2, true, false},    // not above the word itself
      {"ap", "apple", "apricot", 2, false, true},     // only the prefix: backward takes the greatest
      {"apricot", nullptr, "apple", 2, false, true},  // backward: below the word
      {"apricot", "apple", "apps", 2, false, true},   // nearer below
      {"apricot", nullptr, "aqua", 2, false, false},  // another prefix
      {"apple", nullptr, "apricot", 2, false, false}, // above the word
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(canTabComplete(c.word, c.best, c.candidate, c.prefix, c.forward), c.expected)
         << c.word << " / " << (c.best ? c.best : "null") << " / " << c.candidate;
   }
}

TEST_F(TabCompletionTest, GlobalVariablesCycleForwardAndBackward)
{
   EXPECT_EQ(complete("$tc::a"), "$tc::apple");
   // "$tc::Apricot" does not begin with "$tc::apple", so this step must still match on the
   // "$tc::a" completed before it.
   EXPECT_EQ(complete("$tc::apple"), "$tc::Apricot");
   // No wrap-around: the last candidate stays.
   EXPECT_EQ(complete("$tc::Apricot"), "$tc::Apricot");
   EXPECT_EQ(complete("$tc::Apricot", false), "$tc::apple");
}

TEST_F(TabCompletionTest, ArrayElementsCompleteAmongOtherGlobalsInNameOrder)
{
   for (const char* variable : {"$tcGrid2", "$tcGrid10", "$tcGrid1", "$tcGridTotal"})
   {
      Con::setVariable(variable, "1");
   }
   // Names are ordered as text, not by number: 10 comes before 2, and digits come before the T of
   // Total.
   EXPECT_EQ(complete("$tcG"), "$tcGrid1");
   EXPECT_EQ(complete("$tcGrid1"), "$tcGrid10");
   EXPECT_EQ(complete("$tcGrid10"), "$tcGrid2");
   EXPECT_EQ(complete("$tcGrid2"), "$tcGridTotal");
   EXPECT_EQ(complete("$TCG", false), "$tcGridTotal");
   EXPECT_EQ(complete("$tcGridTotal", false), "$tcGrid2");
}

TEST_F(TabCompletionTest, BackwardFromThePrefixTakesTheGreatest)
{
   EXPECT_EQ(complete("$TC::A", false), "$tc::Apricot");
}

TEST_F(TabCompletionTest, FunctionsCompleteAfterABlankOrParenthesis)
{
   EXPECT_EQ(complete("zqE"), "zqEcho");
   EXPECT_EQ(complete("zqEcho"), "zqEchoAll");
   EXPECT_EQ(complete("zqEchoAll"), "zqExit");
   // Only the word behind the parenthesis is completed; the text in front of it stays.
   EXPECT_EQ(complete("if (zqEx"), "if (zqExit");
   EXPECT_EQ(complete("nothing matches"), "nothing matches");
}

TEST_F(TabCompletionTest, TheResultIsCutToTheMaximumLength)
{
   // "$tc::banana" has 11 characters and the limit keeps 8 of them, the terminator not counted.
   EXPECT_EQ(complete("$tc::b", true, 8), "$tc::ban");
   EXPECT_EQ(complete("", true), "");
}

TEST_F(TabCompletionTest, AMethodCompletionNeedsAnObject)
{
   std::strcpy(mBuffer, "unknownObject.zq");
   // Without an object the text and its cursor, here the full length of 16, come back unchanged.
   EXPECT_EQ(Con::tabComplete(mBuffer, 16, 4096, true), 16u);
   EXPECT_STREQ(mBuffer, "unknownObject.zq");
   std::strcpy(mBuffer, ".zq");
   EXPECT_EQ(Con::tabComplete(mBuffer, 3, 4096, true), 3u);
}

TEST_F(TabCompletionTest, TheInputIsCutAtTheCursor)
{
   std::strcpy(mBuffer, "zqEx trailing");
   // The cursor stands behind "zqEx", so " trailing" is dropped and 6 is the length of "zqExit".
   EXPECT_EQ(Con::tabComplete(mBuffer, 4, 4096, true), 6u);
   EXPECT_STREQ(mBuffer, "zqExit");
}
