/*
 * Exercises the global gTextStack, on which script calls build their texts and arguments. A text
 * is written at the current start; append, appendChar and pushFrame save that start and move on,
 * while endAppend, compare, popFrame and getArgcArgv go back to a saved one. Frames and arguments
 * share the limit on saved starts, and frames have a limit of their own as well. The later tests
 * cover arguments kept as numbers, whose texts are written only when asked for, and frames that
 * are only counted in. Nearly every test ends a sequence by checking that the counts are back
 * where they began.
 */
#include "support/consoleCapture.h"

#include "console/textStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   class TextStackTest : public ::testing::Test
   {
   protected:
      // The stack is one global object, so frames or texts left open by one test would otherwise
      // reach the next.
      void SetUp() override { gTextStack.init(); }

      // Evaluates the arguments of a call as the interpreter does.
      static void pushArgs(const std::vector<std::string>& args)
      {
         for (const std::string& arg : args)
         {
            gTextStack.setText(arg.c_str());
            // The terminator ends the argument and saves its start, so each argument takes one
            // place among the saved starts. Without it the next setText would overwrite the
            // argument.
            ASSERT_TRUE(gTextStack.appendChar('\0'));
         }
      }

      static std::vector<std::string> argvOf(S32 argc, const char** argv)
      {
         // Copies the texts, so the result stays valid when a later getArgcArgv hands out other
         // arguments.
         return std::vector<std::string>(argv, argv + argc);
      }
   };
}

TEST_F(TextStackTest, CurrentTextTakesTextsAndNumbers)
{
   gTextStack.setText("hello");
   EXPECT_STREQ(gTextStack.getText(), "hello");
   EXPECT_EQ(gTextStack.getLength(), 5u);
   // A null text counts as the empty text.
   gTextStack.setText(nullptr);
   EXPECT_STREQ(gTextStack.getText(), "");
   gTextStack.setInt(-42);
   EXPECT_STREQ(gTextStack.getText(), "-42");
   gTextStack.setFloat(0.5);
   EXPECT_STREQ(gTextStack.getText(), "0.5");
   EXPECT_EQ(gTextStack.getLength(), 3u);
}

TEST_F(TextStackTest, ACallSeesItsArgumentsAndLeavesTheStackWhereItStarted)
{
   gTextStack.setText("before");
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"one", "", "three"});

   S32 argc = 0;
   const char** argv = nullptr;
   // The last argument true closes the frame along with reading it. The name becomes argv[0] and
   // is counted, so three arguments give an argc of 4; the empty argument keeps its position.
   gTextStack.getArgcArgv("fn", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"fn", "one", "", "three"}));
   EXPECT_EQ(gTextStack.getFrameCount(), 0u);
   EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);

   // The result lands where the call started, in the area in front of the arguments.
   gTextStack.setText("result");
   EXPECT_STREQ(gTextStack.getText(), "result");
}

TEST_F(TextStackTest, NestedCallsKeepTheirOwnArguments)
{
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"outer"});
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"inner1", "inner2"});

   S32 argc = 0;
   const char** argv = nullptr;
   gTextStack.getArgcArgv("inner", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"inner", "inner1", "inner2"}));
   // The inner frame is closed, so this text lands behind "outer" in the outer frame. Ended with a
   // terminator, the inner result becomes the second argument of the outer call.
   gTextStack.setText("x");
   ASSERT_TRUE(gTextStack.appendChar('\0'));
   gTextStack.getArgcArgv("outer", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"outer", "outer", "x"}));
}

TEST_F(TextStackTest, ACallPassesAtMostTwentyArguments)
{
   ASSERT_TRUE(gTextStack.pushFrame());
   std::vector<std::string> args;
   for (int i = 0; i < 25; i++)
   {
      args.push_back(std::to_string(i));
   }
   pushArgs(args);
   S32 argc = 0;
   const char** argv = nullptr;
   gTextStack.getArgcArgv("many", &argc, &argv, false);
   // Of the 25 arguments "0" to "24" the first 20 are passed. With the name that makes 21, and
   // argv[20] holds "19"; the last five are left out.
   EXPECT_EQ(argc, 21);
   EXPECT_STREQ(argv[20], "19");
   // Passing false left the frame open, so it has to be popped separately.
   EXPECT_EQ(gTextStack.getFrameCount(), 1u);
   EXPECT_TRUE(gTextStack.popFrame());
}

TEST_F(TextStackTest, WithoutAFrameOnlyTheNameIsPassed)
{
   S32 argc = 0;
   const char** argv = nullptr;
   // With no frame open there are no arguments to collect, and asking to close one does no harm:
   // argc is 1.
   gTextStack.getArgcArgv("alone", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), std::vector<std::string>{"alone"});
}

TEST_F(TextStackTest, AppendedPartsBecomeOneTextAndACutDropsTheLastPart)
{
   gTextStack.setText("ab");
   ASSERT_TRUE(gTextStack.append());
   gTextStack.setText("cd");
   ASSERT_TRUE(gTextStack.appendChar('_'));
   gTextStack.setText("ef");
   // Each ending joins the current text to the one saved before it. The first gives "cd_ef", the
   // second "abcd_ef", so two appends need two endings.
   ASSERT_TRUE(gTextStack.endAppend());
   ASSERT_TRUE(gTextStack.endAppend());
   EXPECT_STREQ(gTextStack.getText(), "abcd_ef");
   EXPECT_EQ(gTextStack.getLength(), 7u);

   gTextStack.setText("keep");
   ASSERT_TRUE(gTextStack.append());
   gTextStack.setText("drop");
   // Goes back to the saved text like endAppend, but ends it where the dropped part began.
   ASSERT_TRUE(gTextStack.endAppendCut());
   EXPECT_STREQ(gTextStack.getText(), "keep");
}

TEST_F(TextStackTest, CompareIgnoresCaseAndEndsTheText)
{
   const struct
   {
      const char* left;
      const char* right;
      bool equal;
   } cases[] = {{"Hello", "hELLO", true}, {"abc", "abd", false}, {"", "", true}, {"a", "", false}};
   for (const auto& c : cases)
   {
      gTextStack.setText(c.left);
      // The left text must be ended and saved first; compare then takes it from the stack, sets it
      // against the current text and leaves an empty text in its place.
      ASSERT_TRUE(gTextStack.appendChar('\0'));
      gTextStack.setText(c.right);
      EXPECT_EQ(gTextStack.compare(), c.equal) << c.left << " / " << c.right;
      EXPECT_STREQ(gTextStack.getText(), "");
      EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);
   }
}

TEST_F(TextStackTest, SmallResultsUseTheCallAreaAndLargeOnesTheirOwnBuffer)
{
   gTextStack.setText("current");
   char* small = Con::allocReturnBuffer(512);
   // A small result shares its memory with the current text, so writing to it overwrites
   // "current".
   EXPECT_EQ(small, gTextStack.getText());

   char* large = Con::allocReturnBuffer(600);
   EXPECT_NE(large, small);
   // 599 characters and the terminator fill the 600 bytes exactly. The buffer lies apart from the
   // current text, so setText can copy from it.
   memset(large, 'x', 599);
   large[599] = '\0';
   gTextStack.setText(large);
   EXPECT_EQ(gTextStack.getLength(), 599u);

   char* copy = Con::copyToReturnBuffer("copied text");
   EXPECT_STREQ(copy, "copied text");
}

TEST_F(TextStackTest, NativeArgumentAreasFollowOneAnother)
{
   std::vector<char*> numbers;
   for (int i = 0; i < 10; i++)
   {
      numbers.push_back(Con::getIntArg(i * 100));
   }
   // The texts are read only after all ten are written, so areas that overlapped would show up as
   // damaged numbers.
   for (int i = 0; i < 10; i++)
   {
      EXPECT_EQ(std::string(numbers[i]), std::to_string(i * 100));
      if (i > 0)
      {
         EXPECT_EQ(numbers[i] - numbers[i - 1], 32);
      }
   }
   char* floatArg = Con::getFloatArg(2.5);
   EXPECT_STREQ(floatArg, "2.5");
   char* area = Con::getArgBuffer();
   // A float takes 32 bytes like an integer, an area without a size takes 512, and one with a size
   // takes just that: 8 bytes here.
   EXPECT_EQ(area - floatArg, 32);
   char* sized = Con::getArgBuffer(8);
   EXPECT_EQ(sized - area, 512);
   EXPECT_EQ(Con::getIntArg(7) - sized, 8);

   gTextStack.resetArgBuffers();
   // After the reset the areas start over at the first address, so texts handed out earlier are
   // overwritten.
   EXPECT_EQ(Con::getIntArg(1), numbers[0]);
}

TEST_F(TextStackTest, GrowingKeepsEarlierArgumentsAndResultsReadable)
{
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"first argument"});
   S32 argc = 0;
   const char** argv = nullptr;
   gTextStack.getArgcArgv("fn", &argc, &argv, false);
   const char* number = Con::getIntArg(12345);

   // Ask for argument areas until the stack has had to move to a larger block.
   const char* before = gTextStack.getText();
   // A changed address of the current text shows that the block has moved. The bound of 1000
   // rounds ends the loop if that does not happen, and the assertion below then fails the test.
   for (int i = 0; i < 1000 && gTextStack.getText() == before; i++)
   {
      Con::getArgBuffer(65536);
   }
   ASSERT_NE(gTextStack.getText(), before);

   // Both pointers were taken before the move and must still be readable after it, since a native
   // function may hold its arguments while it asks for more memory.
   EXPECT_STREQ(argv[1], "first argument");
   EXPECT_STREQ(number, "12345");
   // Reading the frame again finds the argument through the moved block, not through the old
   // pointers.
   gTextStack.getArgcArgv("fn", &argc, &argv, true);
   EXPECT_STREQ(argv[1], "first argument");
}

TEST_F(TextStackTest, TooManyNestedCallsFailWithAnErrorAndChangeNothing)
{
   for (U32 i = 0; i < TextStack::MaxFrames; i++)
   {
      ASSERT_TRUE(gTextStack.pushFrame());
   }
   ConsoleCapture capture;
   EXPECT_FALSE(gTextStack.pushFrame());
   EXPECT_EQ(gTextStack.getFrameCount(), TextStack::MaxFrames);
   // Every open frame also holds one saved start, so both counts rise together and the refused
   // frame adds to neither.
   EXPECT_EQ(gTextStack.getSavedStartCount(), TextStack::MaxFrames);
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0],
             (CapturedLine{ConsoleLogEntry::Error, "String stack overflow: more than " +
                                                              std::to_string(TextStack::MaxFrames) +
                                                              " calls are nested."}));

   for (U32 i = 0; i < TextStack::MaxFrames; i++)
   {
      ASSERT_TRUE(gTextStack.popFrame());
   }
   EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);
}

TEST_F(TextStackTest, TooManyTextsBeingBuiltFailWithAnError)
{
   for (U32 i = 0; i < TextStack::MaxSavedStarts; i++)
   {
      gTextStack.setText("p");
      ASSERT_TRUE(gTextStack.append());
   }
   ConsoleCapture capture;
   EXPECT_FALSE(gTextStack.append());
   EXPECT_FALSE(gTextStack.appendChar('x'));
   // A frame needs a saved start too, so it fails here on the limit of texts although no frame is
   // open.
   EXPECT_FALSE(gTextStack.pushFrame());
   EXPECT_EQ(gTextStack.getSavedStartCount(), TextStack::MaxSavedStarts);
   EXPECT_EQ(gTextStack.getFrameCount(), 0u);
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>(3, "String stack overflow: more than " +
                                          std::to_string(TextStack::MaxSavedStarts) +
                                          " texts are being built at once."));

   for (U32 i = 0; i < TextStack::MaxSavedStarts; i++)
   {
      ASSERT_TRUE(gTextStack.endAppend());
   }
   // Each part was one "p", so the joined length equals the number of parts. The refused 'x' would
   // have made it one longer.
   EXPECT_EQ(gTextStack.getLength(), TextStack::MaxSavedStarts);
}

TEST_F(TextStackTest, EndingWhatWasNeverStartedFailsWithAnError)
{
   ConsoleCapture capture;
   EXPECT_FALSE(gTextStack.endAppend());
   EXPECT_FALSE(gTextStack.endAppendCut());
   EXPECT_FALSE(gTextStack.compare());
   // Popping a frame has its own message; the three calls before it all miss a saved text and
   // report the same.
   EXPECT_FALSE(gTextStack.popFrame());
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "String stack underflow: no text is being built.",
                                 "String stack underflow: no text is being built.",
                                 "String stack underflow: no text is being built.",
                                 "String stack underflow: no call frame is open.",
                              }));
}

TEST_F(TextStackTest, ArgumentsPushedAsNumbersAreTextsWhenHandedOutAsTexts)
{
   ASSERT_TRUE(gTextStack.pushFrame());
   // The smallest S32 is written as a difference because 2147483648 does not fit an int as a
   // literal.
   ASSERT_TRUE(gTextStack.pushIntegerArg(-2147483647 - 1));
   pushArgs({"word"});
   ASSERT_TRUE(gTextStack.pushIntegerArg(999999));

   // A callee that binds numbers itself finds them, and only them, by position.
   S32 argc = 0;
   const char** argv = nullptr;
   // The second false leaves numbers unwritten: their positions read as empty texts, and the
   // callee fetches the values with getArgNumber.
   gTextStack.getArgcArgv("fn", &argc, &argv, false, false);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"fn", "", "word", ""}));
   S32 number = 0;
   EXPECT_TRUE(gTextStack.getArgNumber(1, &number));
   EXPECT_EQ(number, -2147483647 - 1);
   EXPECT_FALSE(gTextStack.getArgNumber(2, &number));
   EXPECT_TRUE(gTextStack.getArgNumber(3, &number));
   EXPECT_EQ(number, 999999);
   // Positions count from 1 as in argv, so 0 is the name and 4 lies behind the last of three
   // arguments. Both are refused, as is the text at 2.
   EXPECT_FALSE(gTextStack.getArgNumber(0, &number));
   EXPECT_FALSE(gTextStack.getArgNumber(4, &number));

   // A nested call's arguments are its own; what reused a number's place is a text again.
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"inner"});
   // Position 1 now means the inner frame's "inner", a text. Once that frame is closed, the same
   // position finds the outer number again.
   EXPECT_FALSE(gTextStack.getArgNumber(1, &number));
   gTextStack.getArgcArgv("inner", &argc, &argv, true);
   EXPECT_TRUE(gTextStack.getArgNumber(1, &number));

   gTextStack.getArgcArgv("fn", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"fn", "-2147483648", "word", "999999"}));
   EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"x"});
   // The new argument takes the place the first number had; it must not still be marked as a
   // number.
   EXPECT_FALSE(gTextStack.getArgNumber(1, &number));
   gTextStack.getArgcArgv("next", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"next", "x"}));
}

TEST_F(TextStackTest, ATextEndedAtANumberArgumentReadsItsText)
{
   ASSERT_TRUE(gTextStack.pushIntegerArg(-17));
   ASSERT_TRUE(gTextStack.endAppend());
   EXPECT_STREQ(gTextStack.getText(), "-17");
}

TEST_F(TextStackTest, ComputedNumberArgumentsKeepTheirNumbersAndWriteTheirTextsWhenHandedOut)
{
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"outer"});
   ASSERT_TRUE(gTextStack.pushFrame());
   // "%g" prints six significant digits, so 999999 is still a plain integer while 1e6 becomes
   // "1e+06". Negative zero prints as "-0", which an integer could not keep, so it stays a float.
   const F64 values[] = {6.0, -0.5, 1e6, -0.0, 999999.0, -999999.0, 1e300};
   for (const F64 value : values)
   {
      ASSERT_TRUE(gTextStack.pushNumberAsArg(value));
   }
   pushArgs({"word"});
   // A frame and an argument take one place each among the frames and texts.
   EXPECT_EQ(gTextStack.getFrameCount(), 2u);
   // Two frames, the argument "outer", seven numbers and "word" make 11.
   EXPECT_EQ(gTextStack.getSavedStartCount(), 11u);

   // A callee that binds them itself reads each as it was pushed: "%d" numbers for those "%g"
   // prints as plain integers, "%g" numbers for the others, texts.
   ASSERT_EQ(gTextStack.getArgCount(), 8u);
   using Kind = TextStack::ArgKind;
   const Kind kinds[] = {Kind::Integer, Kind::Float,   Kind::Float,   Kind::Float,
                         Kind::Integer, Kind::Integer, Kind::Float,   Kind::Text};
   for (U32 i = 0; i < 7; i++)
   {
      EXPECT_EQ(gTextStack.getArg(i + 1).kind, kinds[i]) << i;
      // -0.0 equals 0.0 in a comparison, so only the sign bit tells whether the sign survived.
      EXPECT_EQ(std::signbit(gTextStack.getArg(i + 1).number), std::signbit(values[i])) << i;
      EXPECT_EQ(gTextStack.getArg(i + 1).number, values[i]) << i;
   }
   EXPECT_EQ(gTextStack.getArg(8).kind, Kind::Text);
   EXPECT_STREQ(gTextStack.getArg(8).text, "word");
   S32 number = 0;
   // Position 2 holds -0.5, a number but not an integer, so getArgNumber refuses it; position 5
   // holds 999999.
   EXPECT_FALSE(gTextStack.getArgNumber(2, &number));
   EXPECT_TRUE(gTextStack.getArgNumber(5, &number));
   EXPECT_EQ(number, 999999);

   S32 argc = 0;
   const char** argv = nullptr;
   gTextStack.getArgcArgv("fn", &argc, &argv, false, false);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"fn", "", "", "", "", "", "", "", "word"}));
   gTextStack.getArgcArgv("fn", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"fn", "6", "-0.5", "1e+06", "-0", "999999", "-999999",
                                                           "1e+300", "word"}));
   gTextStack.getArgcArgv("outer", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"outer", "outer"}));
   EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);

   // A text ended at such an argument reads its text.
   ASSERT_TRUE(gTextStack.pushNumberAsArg(0.25));
   ASSERT_TRUE(gTextStack.endAppend());
   EXPECT_STREQ(gTextStack.getText(), "0.25");
}

TEST_F(TextStackTest, NumberArgumentsMeetTheLimitOfTextsAndAStopDropsThem)
{
   ASSERT_TRUE(gTextStack.pushFrame());
   const TextStack::Mark mark = gTextStack.getMark();
   ASSERT_TRUE(gTextStack.pushFrame());
   // Arguments fill the texts' places: the last place fails a number as it fails a text.
   ConsoleCapture capture;
   while (gTextStack.getSavedStartCount() < TextStack::MaxSavedStarts)
   {
      // Switching between 1 and 1.5 by the parity of the count fills the places with both kinds of
      // number.
      ASSERT_TRUE(gTextStack.pushNumberAsArg(gTextStack.getSavedStartCount() % 2 ? 1.5 : 1));
   }
   EXPECT_FALSE(gTextStack.pushNumberAsArg(1));
   EXPECT_FALSE(gTextStack.pushNumberAsArg(1.5));
   EXPECT_FALSE(gTextStack.appendChar('\0'));
   EXPECT_EQ(capture.texts(), std::vector<std::string>(3, "String stack overflow: more than " +
                                                             std::to_string(TextStack::MaxSavedStarts) +
                                                             " texts are being built at once."));

   // An evaluation stopped halfway returns to where it started.
   gTextStack.restoreMark(mark);
   EXPECT_EQ(gTextStack.getFrameCount(), 1u);
   EXPECT_EQ(gTextStack.getArgCount(), 0u);
   ASSERT_TRUE(gTextStack.pushFrame());
}

TEST_F(TextStackTest, AnUnwrittenFrameWithArgumentsFitsExactlyWhereItsFrameAndArgumentsWouldFit)
{
   // Room below both limits, then each limit reached on its own: the frames' and the texts'.
   EXPECT_TRUE(gTextStack.hasRoomForNumberFrameWithArgs(4));
   // Stops one frame short of the limit, leaving room for exactly one more.
   for (U32 i = 0; i + 1 < TextStack::MaxFrames; i++)
   {
      ASSERT_TRUE(gTextStack.pushFrame());
   }
   EXPECT_TRUE(gTextStack.hasRoomForNumberFrameWithArgs(1));
   // Gives no result to check, unlike pushFrame, so the room has to be asked for beforehand.
   gTextStack.pushNumberFrameWithArgs(3);
   EXPECT_EQ(gTextStack.getFrameCount(), TextStack::MaxFrames);
   EXPECT_FALSE(gTextStack.hasRoomForNumberFrameWithArgs(0));
   // The count has to match the one pushed, as the places of the frame and its arguments are given
   // back together.
   gTextStack.popNumberFrameWithArgs(gTextStack.getMark(), 3);
   EXPECT_EQ(gTextStack.getFrameCount(), TextStack::MaxFrames - 1);

   // Starting afresh with a single frame lets the limit of texts be reached while frames are still
   // plentiful.
   gTextStack.init();
   ASSERT_TRUE(gTextStack.pushFrame());
   while (gTextStack.getSavedStartCount() + 3 < TextStack::MaxSavedStarts)
   {
      ASSERT_TRUE(gTextStack.appendChar('\0'));
   }
   // Three places are left: a frame and two arguments take them, three arguments do not fit.
   EXPECT_TRUE(gTextStack.hasRoomForNumberFrameWithArgs(2));
   EXPECT_FALSE(gTextStack.hasRoomForNumberFrameWithArgs(3));
   gTextStack.pushNumberFrameWithArgs(2);
   EXPECT_EQ(gTextStack.getSavedStartCount(), TextStack::MaxSavedStarts);
   gTextStack.popNumberFrameWithArgs(gTextStack.getMark(), 2);
   EXPECT_EQ(gTextStack.getSavedStartCount(), TextStack::MaxSavedStarts - 3);
}

TEST_F(TextStackTest, AnUnwrittenFrameLeavesTheFramesBelowItAsTheyWere)
{
   // A call's frame of texts, a call made at once from within it, and that callee's own call.
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"outer", "7"});
   const TextStack::Mark before = gTextStack.getMark();
   gTextStack.pushNumberFrameWithArgs(1);
   // Taken after the push, this mark records the state the callee must be brought back to before
   // its frame can be removed.
   const TextStack::Mark afterPush = gTextStack.getMark();
   ASSERT_TRUE(gTextStack.pushFrame());
   pushArgs({"inner"});
   S32 argc;
   const char** argv;
   gTextStack.getArgcArgv("g", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"g", "inner"}));
   gTextStack.setText("result");

   // Removes the counted frame and its one argument but leaves the current text alone, so the
   // callee's result passes to the caller.
   gTextStack.popNumberFrameWithArgs(afterPush, 1);
   EXPECT_EQ(gTextStack.getSavedStartCount(), before.savedCount);
   EXPECT_EQ(gTextStack.getFrameCount(), before.frameCount);
   // The callee's result is where the caller reads it.
   EXPECT_STREQ(gTextStack.getText(), "result");
   gTextStack.getArgcArgv("f", &argc, &argv, true);
   EXPECT_EQ(argvOf(argc, argv), (std::vector<std::string>{"f", "outer", "7"}));

   EXPECT_EQ(gTextStack.getFrameCount(), 0u);
   EXPECT_EQ(gTextStack.getSavedStartCount(), 0u);
}

TEST_F(TextStackTest, TheEmptyTextIsReadAtEveryStartEvenAfterTheBlockGrew)
{
   // Frames move the start a result area at a time, far past the first block.
   for (U32 i = 0; i < 100; i++)
   {
      gTextStack.setText("");
      EXPECT_STREQ(gTextStack.getText(), "");
      gTextStack.setText("arg");
      ASSERT_TRUE(gTextStack.appendChar('\0'));
      ASSERT_TRUE(gTextStack.pushFrame());
      // Nothing has been written at the new start yet, so pushFrame itself must see to it that an
      // empty text is read there, also in memory gained by growing.
      EXPECT_STREQ(gTextStack.getText(), "");
      EXPECT_EQ(gTextStack.getLength(), 0u);
   }
   for (U32 i = 0; i < 100; i++)
   {
      ASSERT_TRUE(gTextStack.popFrame());
      // Popping returns to an earlier start, where the text must again read as empty and not show
      // leftover characters.
      EXPECT_STREQ(gTextStack.getText(), "");
   }
}
