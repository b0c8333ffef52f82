/*
 * Checks what a failed assertion does to the process: what it logs, which alerts it shows, and
 * whether it ends or goes on. The lambdas run in a separate process, so a test can read the exit
 * code even when the assertion ends that process. Most tests use a started game; those using
 * live() run the same code before start-up. Alert answers come from an environment variable set
 * beforehand, and alert texts are read from standard error.
 */
#include "support/startedGame.h"

#include "platform/platformAssert.h"

namespace
{
   class Assertions : public StartedGameTest
   {
   protected:
      // The search resumes one character after each hit, so overlapping hits count as well: "aa"
      // is found twice in "aaa".
      static size_t count(const std::string& text, const std::string& piece)
      {
         size_t found = 0;
         for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
         {
            found++;
         }
         return found;
      }
   };
}

TEST_F(Assertions, AnAssertionIsLoggedShownAndEndsTheProcess)
{
   const LifeRecord life = liveStarted(
      []
      {
         PlatformAssert::processAssert("the map is empty", 42, "o2d/map.cpp");
         // This line gets into the record only if processAssert() returns, so its absence shows
         // that the process ended inside the call.
         observe("still running");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.exitCode, 1);
   EXPECT_TRUE(life.has("[console] Fatal-ISV: (o2d/map.cpp @ 42) the map is empty"));
   EXPECT_FALSE(life.has("still running"));
   // The alert has a colon after the closing bracket and the console line has none, which lets the
   // tests tell the two apart.
   EXPECT_NE(life.err.find("Fatal-ISV: (o2d/map.cpp @ 42): the map is empty\n"), std::string::npos) << life.err;
}

TEST_F(Assertions, DisabledAssertsEndTheProcessWithoutAnAlert)
{
   const LifeRecord life = liveStarted(
      []
      {
         Con::setBoolVariable("$FP::DisableAsserts", true);
         PlatformAssert::processAssert("the map is empty", 42, "o2d/map.cpp");
         observe("still running");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.exitCode, 1);
   EXPECT_TRUE(life.has("[console] Fatal-ISV: (o2d/map.cpp @ 42) the map is empty"));
   EXPECT_FALSE(life.has("still running"));
   // Only the form with the colon is searched for, since that is the alert's. The console line is
   // still required above.
   EXPECT_EQ(life.err.find("Fatal-ISV: (o2d/map.cpp @ 42):"), std::string::npos) << life.err;
}

TEST_F(Assertions, BeforeStartUpTheLineGoesToStandardOutput)
{
   const LifeRecord life = live(
      []
      {
         // live() runs this without starting the game. In that state the call returns true and the
         // process carries on to exit code 0, unlike in the started tests.
         observe(PlatformAssert::processAssert("too early", 7, "main.cpp") ? "break" : "go on");
         observe(PlatformAssert::isProcessing() ? "processing" : "idle");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.exitCode, 0);
   EXPECT_EQ(life.out, "\nFatal-ISV: (main.cpp @ 7) too early\n");
   EXPECT_TRUE(life.has("break"));
   EXPECT_TRUE(life.has("idle"));
}

// A fatal assertion offers Retry; Retry goes on and asks about the debugger only once.
TEST_F(Assertions, RetryGoesOnAndTheDebuggerQuestionIsAskedOnce)
{
   // The answer must be set before the process starts, and it serves for both fatal assertions
   // below.
   setenv("ORBRIX_ALERT_ANSWER", "retry", 1);
   const LifeRecord life = liveStarted(
      []
      {
         PlatformAssert handler;
         for (int i = 0; i < 2; i++)
         {
            const bool debug = handler.process(PlatformAssert::Fatal, "gui/canvas.cpp", 9, "no canvas");
            observe(debug ? "debug" : "go on");
         }
         handler.process(PlatformAssert::Warning, "gui/canvas.cpp", 10, "a warning");
         observe("after the warning");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.exitCode, 0);
   // Neither round asks for the debugger. The fatal alert is shown in both rounds, but the
   // question that follows it appears once, so the refusal is remembered between calls.
   EXPECT_EQ(life.only({"go on", "debug"}), (std::vector<std::string>{"go on", "go on"}));
   EXPECT_EQ(count(life.err, "Fatal: (gui/canvas.cpp @ 9): no canvas\n"), 2u) << life.err;
   EXPECT_EQ(count(life.err, "Use debugger?: Orbrix has encountered an assertion with message\n\nno canvas\n\n"
                             "Would you like to use the debugger? If you cancel, you won't be asked again until "
                             "you restart Orbrix.\n"),
             1u)
      << life.err;
   EXPECT_TRUE(life.has("[console] Warning: (gui/canvas.cpp @ 10) a warning"));
   EXPECT_TRUE(life.has("after the warning"));
}

TEST_F(Assertions, CancelOnAFatalAssertionEndsTheProcess)
{
   setenv("ORBRIX_ALERT_ANSWER", "cancel", 1);
   const LifeRecord life = liveStarted(
      []
      {
         PlatformAssert handler;
         handler.process(PlatformAssert::Fatal, "gui/canvas.cpp", 9, "no canvas");
         observe("still running");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.exitCode, 1);
   EXPECT_FALSE(life.has("still running"));
}

TEST_F(Assertions, LongAlertTextsAreCutToTheMessageBoxLimits)
{
   const LifeRecord life = live(
      []
      {
         Platform::alertOK(std::string(600, 't').c_str(), std::string(1500, 'm').c_str());
      });
   ASSERT_TRUE(life.exited) << life.err;
   // Both inputs are longer than their limits: 600 title characters come out as 511 and 1500
   // message characters as 1023, joined by a colon and a space.
   EXPECT_EQ(life.err, std::string(511, 't') + ": " + std::string(1023, 'm') + "\n");
}
