/*
 * Runs a started game on a clock that the tests step by hand and checks the text of the profiler's
 * dumps. liveProfiled runs a test's body in a child process with a profiler of its own, and the
 * parent compares the recorded output. Bodies mark the stretch to check with observe("dump") and
 * observe("done"), and dumpLines cuts out the console lines between the two. Requests to enable,
 * reset or dump wait until an outermost block ends, so a body has to close its blocks before it
 * observes "done".
 */
#include "support/startedGame.h"

#include "core/resManager.h"
#include "platform/profiler.h"

#include <filesystem>

namespace
{
   // Registered newest first: the dump lists equal times in the order TestOuter, TestInner,
   // TestOther.
   ProfilerMarker sOther("TestOther");
   ProfilerMarker sInner("TestInner");
   ProfilerMarker sOuter("TestOuter");

   // Changes only where test code sets it, so the percentages in the dumps are exact and don't
   // depend on the machine's speed.
   U64 sNow = 0;
   U64 readClock() { return sNow; }

   void start(ProfilerMarker& marker) { gProfiler->startBlock(&marker); }
   void end() { gProfiler->endBlock(); }

   // One outermost block: TestOuter runs 10 ticks, TestInner 30 inside it, then 20 more.
   void measuredPass(const std::function<void()>& inside = {})
   {
      start(sOuter);
      sNow += 10;
      start(sInner);
      sNow += 30;
      end();
      if (inside)
      {
         // TestOuter is still open here with 20 ticks to go, so a dump requested now still covers
         // the whole pass.
         inside();
      }
      sNow += 20;
      end();
   }

   // A pass in which nothing is measured; it ends the outermost block.
   void emptyPass()
   {
      start(sOther);
      end();
   }

   class ProfilerDumps : public StartedGameTest
   {
   protected:
      // Lives a started game with the profiler on its stepped clock, enabled from the first pass.
      LifeRecord liveProfiled(const std::function<void()>& body)
      {
         return live(
            [&body]
            {
               const char* argv[] = {"orbrix"};
               Game->initialize(1, argv);
               // The process's profiler measures on the parent's thread; the child gets its own.
               Profiler profiler;
               Profiler::setClockSource(readClock);
               sNow = 100;
               call({"profilerEnable", "1"});
               // Enabling waits for an outermost block to end, so this pass has to come before the
               // body. It is not counted itself, which is why firstDump gives TestOther 0
               // invocations.
               emptyPass();
               body();
               Game->shutdown();
            });
      }

      static std::vector<std::string> dumpLines(const LifeRecord& life)
      {
         std::vector<std::string> lines;
         for (const std::string& line : life.between("dump", "done"))
         {
            // substr throws for a line shorter than the prefix, so the stretch between the marks
            // must hold console lines only.
            lines.push_back(line.substr(std::string("[console] ").size()));
         }
         return lines;
      }

      static const std::vector<std::string>& firstDump()
      {
         // Of the pass's 60 ticks, TestOuter has 10 + 20 = 30 of its own (50%) and 60 together
         // with TestInner (100%); TestInner has 30 either way. A marker that was not entered keeps
         // a row of zeros in the first list but gets none in the tree.
         static const std::vector<std::string> lines = {
            "Profiler Data Dump:",
            "Ordered by non-sub total time -",
            "%NSTime  % Time  Invoke #  Name",
            " 50.000 100.000        1 TestOuter",
            " 50.000  50.000        1 TestInner",
            "  0.000   0.000        0 TestOther",
            "Ordered by stack trace total time -",
            "% Time  % NSTime  Invoke #  Name",
            "100.000   0.000        0 ROOT",
            "100.000  50.000        1   TestOuter",
            " 50.000  50.000        1     TestInner",
         };
         return lines;
      }
   };
}

TEST_F(ProfilerDumps, ADumpListsEachMarkersOwnTimeThenTheCallTree)
{
   const LifeRecord life = liveProfiled(
      []
      {
         observe("dump");
         measuredPass([] { call({"profilerDump"}); });
         observe("done");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(dumpLines(life), firstDump());
}

TEST_F(ProfilerDumps, RecursionAndDisabledMarkersChargeTheEnclosingBlock)
{
   const LifeRecord life = liveProfiled(
      []
      {
         call({"profilerMarkerEnable", "TestIn*", "0"});
         // The expected dump shows no invocation of TestOther, so a pass right after a marker
         // change goes uncounted. It is spent here so that the blocks below are counted.
         emptyPass();
         observe("dump");
         start(sOuter);
         sNow += 10;
         // Entering TestOuter again inside itself adds neither an invocation nor a level to the
         // tree. Its 5 ticks and the 15 of the disabled TestInner join the first 10, so TestOuter
         // owns all 30.
         start(sOuter);
         sNow += 5;
         start(sInner);
         sNow += 15;
         end();
         end();
         call({"profilerDump"});
         end();
         observe("done");
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::vector<std::string> expected = {
      "Profiler Data Dump:",
      "Ordered by non-sub total time -",
      "%NSTime  % Time  Invoke #  Name",
      "100.000 100.000        1 TestOuter",
      "  0.000   0.000        0 TestInner",
      "  0.000   0.000        0 TestOther",
      "Ordered by stack trace total time -",
      "% Time  % NSTime  Invoke #  Name",
      "100.000   0.000        0 ROOT",
      "100.000 100.000        1   TestOuter",
   };
   EXPECT_EQ(dumpLines(life), expected);
}

TEST_F(ProfilerDumps, ADumpClearsTheCountsSoIdleMarkersLeaveTheTree)
{
   const LifeRecord life = liveProfiled(
      []
      {
         // This dump is printed before the "dump" mark and so isn't compared; it is here to clear
         // the counts of TestOuter and TestInner.
         measuredPass([] { call({"profilerDump"}); });
         observe("dump");
         start(sOther);
         sNow += 40;
         call({"profilerDump"});
         end();
         observe("done");
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::vector<std::string> expected = {
      "Profiler Data Dump:",
      "Ordered by non-sub total time -",
      "%NSTime  % Time  Invoke #  Name",
      "100.000 100.000        1 TestOther",
      "  0.000   0.000        0 TestOuter",
      "  0.000   0.000        0 TestInner",
      "Ordered by stack trace total time -",
      "% Time  % NSTime  Invoke #  Name",
      "100.000   0.000        0 ROOT",
      "100.000 100.000        1   TestOther",
   };
   EXPECT_EQ(dumpLines(life), expected);
}

TEST_F(ProfilerDumps, EnablingAndResettingTakeEffectWhenThePassEnds)
{
   const LifeRecord life = liveProfiled(
      []
      {
         call({"profilerEnable", "0"});
         // Ends an outermost block so that the disabling is in force before the next pass asks for
         // enabling.
         emptyPass();
         measuredPass([] { call({"profilerEnable", "1"}); });
         // Only this pass is measured: the previous one ran before enabling took effect, and
         // the reset stops measuring until its pass ends.
         measuredPass([] { call({"profilerReset"}); });
         // This pass and the dumping one below are the two that count: 120 ticks in all, 60 of
         // them TestOuter's own, hence 2 invocations and still 50%.
         measuredPass();
         observe("dump");
         measuredPass([] { call({"profilerDump"}); });
         observe("done");
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::vector<std::string> lines = dumpLines(life);
   // Same layout as firstDump: row 3 is the first marker after three heading lines, and row 9 is
   // the first entry under ROOT.
   ASSERT_EQ(lines.size(), 11u);
   EXPECT_EQ(lines[3], " 50.000 100.000        2 TestOuter");
   EXPECT_EQ(lines[9], "100.000  50.000        2   TestOuter");
}

TEST_F(ProfilerDumps, TheLaterRequestDecidesAndAFileDumpEndsEachLineWithALineFeed)
{
   const std::string file = path("profile.txt");
   const LifeRecord life = liveProfiled(
      [&file]
      {
         observe("dump");
         measuredPass(
            [&file]
            {
               // Both requests fall into one pass, so only the second may act when it ends:
               // nothing on the console, everything in the file.
               call({"profilerDump"});
               call({"profilerDumpToFile", file.c_str()});
            });
         observe("done");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(dumpLines(life).empty());
   // The file keeps the empty line that the console drops.
   std::string expected;
   for (const std::string& line : firstDump())
   {
      // TestOther ends only the last row of the marker list, so the extra line feed lands between
      // the two lists.
      expected += line + (line.ends_with("TestOther") ? "\n\n" : "\n");
   }
   EXPECT_EQ(readFile("profile.txt"), expected);
}

TEST_F(ProfilerDumps, RefusedAndOverlongFileNamesWriteNothing)
{
   std::filesystem::create_directories(path("game"));
   const std::string longName = path(std::string(300, 'p'));
   const LifeRecord life = liveProfiled(
      [this, &longName]
      {
         gResourceManager->setWriteablePath(path("game").c_str());
         // The text begins with the writeable folder but leads out of it through "..", so a check
         // of the prefix alone would let it pass.
         const std::string outside = path("game/../outside.txt");
         measuredPass([&outside] { call({"profilerDumpToFile", outside.c_str()}); });
         measuredPass([&longName] { call({"profilerDumpToFile", longName.c_str()}); });
         measuredPass([] { call({"profilerDumpToFile", ""}); });
         observe("measuring still");
         measuredPass([] { call({"profilerDump"}); });
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_FALSE(std::filesystem::exists(path("outside.txt")));
   // Two messages for three failed requests: the empty name is dropped silently.
   EXPECT_EQ(life.only({"[console] Profiler::"}),
             (std::vector<std::string>{
                "[console] Profiler::dumpToFile - cannot write the profile to '" + path("game/../outside.txt") + "'.",
                "[console] Profiler::dumpToFile - the file name is longer than 255 characters."}));
   const std::vector<std::string> after = life.between("measuring still", "never");
   // Dumps that wrote nothing left the measurements of their passes in place.
   ASSERT_GT(after.size(), 3u);
   // Three passes with failed dumps and the dumping one make 4 invocations. The mark "never" isn't
   // observed, and the lines still carry their console prefix here.
   EXPECT_EQ(after[3], "[console]  50.000 100.000        4 TestOuter");
}
