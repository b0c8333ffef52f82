/*
 * Tests the console's output functions, its own variables and printing from several threads. Each
 * test starts the console, calls natives by name or prints directly, and compares the lines that a
 * ConsoleCapture collected. The trace flag and the call frames in gEvalState decide how far a line
 * is indented, so tests that use them depend on shared state.
 */
#include "support/consoleCapture.h"
#include "support/consoleStateFixture.h"
#include "support/nativeCall.h"

#include "console/console.h"
#include "platform/threads/thread.h"

#include <string>
#include <vector>

namespace
{
   class OutputFunctionTest : public ConsoleStateTest
   {
   protected:
      void SetUp() override { Con::init(); }

      // The trace flag lives in the global evaluator state. Left on, it would let later tests
      // print indented lines.
      void TearDown() override
      {
         gEvalState.traceOn = false;
         ConsoleStateTest::TearDown();
      }

      static std::string call(std::vector<const char*> argv) { return callNative(argv); }
   };

   // Starts as true, so only a thread that really ran and found itself not to be the main one can
   // make the test pass.
   bool gOtherThreadIsMain = true;

   void checkMainThread(void*)
   {
      gOtherThreadIsMain = Con::isMainThread();
   }
}

TEST_F(OutputFunctionTest, EchoWarnAndErrorJoinTheirArgumentsAtTheirLevels)
{
   ConsoleCapture capture;
   call({"echo", "a", "b", "1"});
   call({"warn", "careful"});
   call({"error", "bad", " thing"});
   // Empty text prints no line, so four calls give three lines.
   call({"echo", ""});
   const std::vector<CapturedLine> expected = {
      {ConsoleLogEntry::Normal, "ab1"},
      {ConsoleLogEntry::Warning, "careful"},
      {ConsoleLogEntry::Error, "bad thing"},
   };
   EXPECT_EQ(capture.lines(), expected);
}

TEST_F(OutputFunctionTest, EchoOfTextsTooLongTogetherPrintsNothing)
{
   ConsoleCapture capture;
   // Twice 2048 is 4096 characters, and the text is dropped whole, not cut. Skipping one character
   // in the second call gives 4095, which is printed.
   const std::string half(2048, 'h');
   call({"echo", half.c_str(), half.c_str()});
   EXPECT_TRUE(capture.lines().empty());
   call({"echo", half.c_str(), half.c_str() + 1});
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].text.size(), 4095u);
}

TEST_F(OutputFunctionTest, TraceIndentsEveryLineByTheOpenCallFrames)
{
   ConsoleCapture capture;
   call({"trace", "1"});
   // Each open frame indents by three spaces, so two frames put six before "x". Both are popped
   // before the trace is turned off, which leaves the closing message unindented.
   gEvalState.pushFrame(name("outer"), nullptr);
   gEvalState.pushFrame(name("inner"), nullptr);
   call({"echo", "x"});
   gEvalState.popFrame();
   gEvalState.popFrame();
   call({"trace", "0"});
   call({"echo", "y"});
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Console trace is on.", "      x", "Console trace is off.", "y"}));
}

TEST_F(OutputFunctionTest, ALineThatFitsOnlyWithoutItsIndentationIsDropped)
{
   ConsoleCapture capture;
   // Setting the flag directly avoids the message of the trace function, which would be an extra
   // captured line.
   gEvalState.traceOn = true;
   gEvalState.pushFrame(name("frame"), nullptr);
   // One frame adds 3 characters and the terminator 1, so a text of LineBufferSize - 4 fills the
   // buffer exactly. One character more no longer fits.
   const std::string fits(Con::LineBufferSize - 4, 'f');
   const std::string tooLong(Con::LineBufferSize - 3, 'g');
   Con::print("%s", fits.c_str());
   Con::print("%s", tooLong.c_str());
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].text, "   " + fits);
}

TEST_F(OutputFunctionTest, FreeMemoryDumpReportsOnlyTheEmptyTotal)
{
   ConsoleCapture capture;
   call({"FreeMemoryDump"});
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                 "Total free blocks: 0  Max Depth: 0  Min Depth: 1000  Average Depth: 0"});
}

TEST_F(OutputFunctionTest, StartUpSetsTheConsolesOwnVariables)
{
   EXPECT_TRUE(Con::isActive());
   EXPECT_STREQ(Con::getVariable("$Con::prompt"), "% ");
   EXPECT_STREQ(Con::getVariable("Con::printLevel"), "10");
   // The variable is bound to the C++ flag, so a write from the script side shows in
   // Con::logBufferEnabled at once.
   Con::setVariable("Con::logBufferEnabled", "1");
   EXPECT_TRUE(Con::logBufferEnabled);
   Con::setVariable("Con::logBufferEnabled", "0");
   EXPECT_FALSE(Con::logBufferEnabled);
   Con::currentFile = StringTable::insert("scripts/main.cs");
   EXPECT_STREQ(Con::getVariable("Con::File"), "scripts/main.cs");
   Con::currentFile = nullptr;
}

TEST_F(OutputFunctionTest, OnlyTheStartUpThreadIsTheMainThread)
{
   EXPECT_TRUE(Con::isMainThread());
   Thread other(checkMainThread);
   other.start();
   // The result may be read only after the join, when the other thread has finished writing it.
   ASSERT_TRUE(other.join());
   EXPECT_FALSE(gOtherThreadIsMain);
}

TEST_F(OutputFunctionTest, OtherThreadsPrintWholeLinesToEveryConsumer)
{
   ConsoleCapture capture;
   auto printMany = [](void*)
   {
      for (int i = 0; i < 200; i++)
      {
         Con::print("worker line %d", i);
      }
   };
   Thread first(printMany);
   Thread second(printMany);
   first.start();
   second.start();
   for (int i = 0; i < 200; i++)
   {
      Con::warn("main line %d", i);
   }
   ASSERT_TRUE(first.join());
   ASSERT_TRUE(second.join());
   // Three threads with 200 lines each make 600. Their order is not fixed, so only the number is
   // checked, after both workers have ended.
   EXPECT_EQ(capture.lines().size(), 600u);
}
