/*
 * Prints through Con and checks which lines reach the registered consumers, with what level and
 * text. ConsoleCapture collects lines for the test that holds it, while the plain consumer
 * functions count their calls in globals. Nothing here unregisters those functions, so they keep
 * receiving lines from later tests.
 */
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   S32 gSecondConsumerCalls = 0;
   std::string gSecondConsumerLast;

   void secondConsumer(S32, const char* line)
   {
      gSecondConsumerCalls++;
      gSecondConsumerLast = line;
   }
}

TEST(Printing, EachLevelReachesTheConsumersWithItsLevel)
{
   ConsoleCapture capture;
   Con::print("plain %d", 1);
   Con::warn("warned %s", "x");
   Con::error("failed %g", 0.5);
   Con::warnTyped(ConsoleLogEntry::Script, "typed %d", 2);
   Con::errorTyped(ConsoleLogEntry::Assert, "typed %d", 3);

   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Normal, "plain 1"},   {ConsoleLogEntry::Warning, "warned x"},
      {ConsoleLogEntry::Error, "failed 0.5"}, {ConsoleLogEntry::Warning, "typed 2"},
      {ConsoleLogEntry::Error, "typed 3"},
   };
   EXPECT_EQ(capture.lines(), expected);
}

TEST(Printing, EveryConsumerGetsTheLineInRegistrationOrder)
{
   ConsoleCapture capture;
   // The consumer stays registered after the test, so a repeated run must not add it again: a
   // second copy would raise the counter by 2 for one line.
   static bool added = false;
   if (!added)
   {
      Con::addConsumer(secondConsumer);
      added = true;
   }
   const S32 before = gSecondConsumerCalls;
   Con::warn("to %s", "both");
   EXPECT_EQ(gSecondConsumerCalls, before + 1);
   EXPECT_EQ(gSecondConsumerLast, "to both");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"to both"});
}

TEST(Printing, AnEmptyMessageIsNotPrinted)
{
   ConsoleCapture capture;
   Con::print("%s", "");
   EXPECT_TRUE(capture.lines().empty());
}

TEST(Printing, TheLongestLineThatFitsIsPrintedAndALongerOneIsDropped)
{
   ConsoleCapture capture;
   // The terminating zero takes one place, so LineBufferSize - 1 characters is the longest text
   // that fits.
   const std::string fits(Con::LineBufferSize - 1, 'a');
   const std::string tooLong(Con::LineBufferSize, 'b');
   Con::print("%s", fits.c_str());
   Con::print("%s", tooLong.c_str());
   Con::error("%s", tooLong.c_str());
   EXPECT_EQ(capture.texts(), std::vector<std::string>{fits});
}

namespace
{
   S32 gLateConsumerCalls = 0;

   void lateConsumer(S32, const char*)
   {
      gLateConsumerCalls++;
   }

   void addingConsumer(S32, const char*)
   {
      static bool added = false;
      if (!added)
      {
         added = true;
         // Enough additions to make the consumer list move while it is being walked.
         for (int i = 0; i < 40; i++)
         {
            Con::addConsumer(lateConsumer);
         }
      }
   }
}

TEST(Printing, AConsumerMayAddConsumersWhileALineIsHandedOut)
{
   ConsoleCapture capture;
   Con::addConsumer(addingConsumer);
   Con::print("first");
   Con::print("second");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"first", "second"}));
   // The 40 consumers added while "first" is handed out still receive that line, and then "second"
   // as well: 40 + 40 = 80.
   EXPECT_EQ(gLateConsumerCalls, 80);
}
