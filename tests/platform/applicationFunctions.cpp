/*
 * Runs the application's script functions inside a started game and checks what they return, print
 * and bring about. A test prepares files and environment variables, then hands liveStarted a
 * callback that calls the functions and reports through observe. The LifeRecord that comes back
 * holds the lines in order, the exit code and the error text, and the expectations are checked on
 * it afterwards. The game runs apart from the test's process, so a function that ends the program
 * can be tested as well.
 */
#include "support/startedGame.h"

#include "core/resManager.h"
#include "game/gameTime.h"
#include "host/hostClock.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace
{
   // Helpers that turn script calls into lines of the record. They run inside the callback, where
   // the game is up.
   class ApplicationFunctions : public StartedGameTest
   {
   protected:
      // Makes the call and reports it as one line: {"lockMouse", "1"} gives "lockMouse(1) = "
      // followed by the result. The list must start with the function's name, and its pointers
      // must stay valid until the call returns.
      static void observeCall(std::vector<const char*> argv)
      {
         std::string line = argv[0];
         for (size_t i = 1; i < argv.size(); i++)
         {
            // The first argument opens the bracket and later ones follow a comma; without
            // arguments the line below adds an empty pair.
            line += std::string(i == 1 ? "(" : ", ") + argv[i];
         }
         line += argv.size() > 1 ? ")" : "()";
         // The call finishes before observe gets its line, so whatever the function prints comes
         // earlier in the record than its own result.
         observe(line + " = " + call(argv));
      }

      static const char* usageOf(const char* name)
      {
         Namespace::Member* member = Namespace::global()->lookup(StringTable::insert(name));
         return member != nullptr && member->mUsage != nullptr ? member->mUsage : "<none>";
      }

      // A static member with a static reader, because the clock is given a plain function, which
      // cannot carry an object or captures.
      static U64 sRealMilliseconds;
      static U64 readRealMilliseconds() { return sRealMilliseconds; }
   };

   // A static member that isn't inline needs this one definition outside the class, or linking
   // fails.
   U64 ApplicationFunctions::sRealMilliseconds = 0;
}

TEST_F(ApplicationFunctions, VersionFunctionsGiveTheExecutablesFixedTexts)
{
   const LifeRecord life = liveStarted(
      []
      {
         for (const char* name :
              {"getVersionNumber", "getVersionString", "getCompileTimeString", "getBuildString",
               "isDebugBuild", "isToolBuild", "OpenALRegisterExtensions"})
         {
            // The braces build a list of one entry, the name, so the function is called without
            // arguments.
            observeCall({name});
         }
      });
   // The rest of the record means little if the game didn't end by itself, so the test stops here
   // and shows the error text.
   ASSERT_TRUE(life.exited) << life.err;
   // Whole lines are compared, including the space after the equals sign where the result is
   // empty.
   for (const char* line :
        {"getVersionNumber() = 1430", "getVersionString() = Orbrix Game Builder 1.1.5 (OGE 1.4.2)",
         "getCompileTimeString() = Dec 21 2010 at 16:29:52", "getBuildString() = Release",
         "isDebugBuild() = 0", "isToolBuild() = 0", "OpenALRegisterExtensions() = "})
   {
      EXPECT_TRUE(life.has(line)) << line;
   }
}

TEST_F(ApplicationFunctions, AWrongArgumentCountIsReportedWithTheUsage)
{
   const LifeRecord life = liveStarted(
      []
      {
         // One argument too many for quit, then one too few for gotoWebPage.
         observeCall({"quit", "now"});
         observeCall({"gotoWebPage"});
         // Shows that the rejected quit had no effect: with a wrong count the function itself
         // isn't run.
         observe(Platform::isQuitting() ? "quitting" : "not quitting");
      });
   ASSERT_TRUE(life.exited) << life.err;
   // The two console lines precede each result line because the call prints them before
   // observeCall reports it.
   const std::vector<std::string> expected = {
      "[console] ::quit - wrong number of arguments.",
      "[console] usage: () Use the quit function to stop the engine and quit to the command line.",
      "quit(now) = ",
      "[console] ::gotoWebPage - wrong number of arguments.",
      "[console] usage: ( address ) - Open a URL in the user's favorite web browser.",
      "gotoWebPage() = ",
      "not quitting"};
   EXPECT_EQ(life.only({"quit", "gotoWebPage", "[console] ::", "[console] usage", "not quitting"}), expected);
}

TEST_F(ApplicationFunctions, UsageTextsAndGroupsAreTheDocumentedOnes)
{
   const LifeRecord life = liveStarted(
      []
      {
         for (const char* name : {"quitWithErrorMessage", "setLoadingFlag", "getWindowFocus"})
         {
            observe(std::string(name) + ": " + usageOf(name));
         }
         // Group markers sit in the same member list as the functions, so the walk goes through
         // the whole list and picks them by type.
         for (Namespace::Member* member = Namespace::global()->getMembers(); member != nullptr;
              member = member->mNext)
         {
            // The group name is read just for markers, as other kinds of member don't carry it in
            // cb.
            if (member->mType == Namespace::Member::GroupMarker)
            {
               observe(std::string("group ") + member->cb.mGroupName + ": " + member->mUsage);
            }
         }
      });
   ASSERT_TRUE(life.exited) << life.err;
   // Neighbouring string literals join without a separator, so the spaces at their ends are part
   // of the expected text.
   for (const char* line :
        {"quitWithErrorMessage: (msg string) quitWithErrorMessage(msg) - Quit, showing the provided error "
         "message. This is equivalent to an AssertISV.",
         "setLoadingFlag: ( bool bLoading ) Set flag for loading, to prevent focus changes from getting "
         "stuck "
         "waiting for load to finish.",
         "getWindowFocus: ( void ) Get Flag for window having focus.",
         "group Platform: General platform functions.",
         "group CompileInformation: Functions to get version information about the current executable."})
   {
      EXPECT_TRUE(life.has(line)) << line;
   }
}

TEST_F(ApplicationFunctions, QuitMarksTheApplicationQuittingAndPostsTheQuitMessage)
{
   const LifeRecord life = liveStarted(
      []
      {
         observeCall({"quit"});
         // The flag is set as soon as quit returns, before any message is pumped.
         observe(Platform::isQuitting() ? "quitting" : "not quitting");
         // pumpMessages gives false when it meets the quit message. One quit posts one message, so
         // the second call gives true again.
         observe(Platform::pumpMessages() ? "no quit message" : "quit message");
         observe(Platform::pumpMessages() ? "no quit message" : "quit message");
      });
   ASSERT_TRUE(life.exited) << life.err;
   // only() keeps the lines that begin with one of the given texts, in order. "no quit message"
   // begins differently and is therefore checked separately.
   EXPECT_EQ(life.only({"quit"}), (std::vector<std::string>{"quit() = ", "quitting", "quit message"}));
   EXPECT_TRUE(life.has("no quit message"));
}

TEST_F(ApplicationFunctions, QuitWithErrorMessageEndsTheProgramThroughAFatalAssertion)
{
   // Nothing is observed after the call, since the function doesn't return.
   const LifeRecord life = liveStarted([] { call({"quitWithErrorMessage", "The level file is damaged."}); });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.exitCode, 1);
   const std::vector<std::string> lines = life.only({"[console] Fatal-ISV: ("});
   // Exactly one fatal line is expected; the check also keeps lines[0] below from reading an empty
   // vector.
   ASSERT_EQ(lines.size(), 1u);
   // The parts before and after the position are matched separately, so moving code within that
   // source file doesn't break the test.
   EXPECT_NE(lines[0].find("console/applicationFunctions.cpp @ "), std::string::npos) << lines[0];
   EXPECT_NE(lines[0].find(") The level file is damaged."), std::string::npos) << lines[0];
   // The message must reach the error output too, not just the console.
   EXPECT_NE(life.err.find("): The level file is damaged.\n"), std::string::npos) << life.err;
}

TEST_F(ApplicationFunctions, WindowFlagsAndInputActivation)
{
   const LifeRecord life = liveStarted(
      []
      {
         observeCall({"getWindowFocus"});
         // Script arguments are text: "true" switches the flag on, and "0" below switches it off.
         observeCall({"setLoadingFlag", "true"});
         observe(Platform::isLoading() ? "loading" : "not loading");
         observeCall({"setLoadingFlag", "0"});
         observe(Platform::isLoading() ? "loading" : "not loading");
         // Activation reaches the input layer, which shows as a line "Input::activate" before the
         // result line.
         observeCall({"activateDirectInput"});
         observeCall({"deactivateDirectInput"});
         observeCall({"lockMouse", "1"});
      });
   ASSERT_TRUE(life.exited) << life.err;
   const std::vector<std::string> expected = {"getWindowFocus() = 1",
                                              "setLoadingFlag(true) = ",
                                              "loading",
                                              "setLoadingFlag(0) = ",
                                              "not loading",
                                              "Input::activate",
                                              "activateDirectInput() = ",
                                              "deactivateDirectInput() = ",
                                              "lockMouse(1) = "};
   // The filter also lists "Input::deactivate", which isn't expected. If deactivation did reach
   // the input layer, the extra line would make the comparison fail.
   EXPECT_EQ(life.only({"getWindowFocus", "setLoadingFlag", "loading", "not loading", "Input::activate",
                        "Input::deactivate", "activate", "deactivate", "lockMouse"}),
             expected);
}

TEST_F(ApplicationFunctions, WithoutADisplayTheClipboardIsEmptyAndTakesNothing)
{
   // remember comes before the change, while the variable still has its old value.
   remember("DISPLAY");
   remember("WAYLAND_DISPLAY");
   unsetenv("DISPLAY");
   unsetenv("WAYLAND_DISPLAY");
   // Started after the variables are removed, so the game finds neither kind of display from its
   // first step on.
   const LifeRecord life = liveStarted(
      []
      {
         observeCall({"setClipboard", "copied"});
         observeCall({"getClipboard"});
      });
   ASSERT_TRUE(life.exited) << life.err;
   // Setting reports failure with 0, and reading afterwards gives an empty text instead of the one
   // that was refused.
   EXPECT_TRUE(life.has("setClipboard(copied) = 0"));
   EXPECT_TRUE(life.has("getClipboard() = "));
}

TEST_F(ApplicationFunctions, WithADisplayTheClipboardHoldsWhatWasSet)
{
   const char* display = std::getenv("DISPLAY");
   // An unset and an empty DISPLAY both count as no display. The skip also returns from the test,
   // so the game isn't started.
   if (display == nullptr || display[0] == '\0')
   {
      GTEST_SKIP() << "needs an X display (the test command runs under Xvfb)";
   }
   const LifeRecord life = liveStarted(
      []
      {
         observeCall({"setClipboard", "copied text"});
         observeCall({"getClipboard"});
         // Setting an empty text succeeds and replaces the earlier one, unlike the case without a
         // display, where the result is 0.
         observeCall({"setClipboard", ""});
         observeCall({"getClipboard"});
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(life.only({"setClipboard", "getClipboard"}),
             (std::vector<std::string>{"setClipboard(copied text) = 1", "getClipboard() = copied text",
                                       "setClipboard() = 1", "getClipboard() = "}));
}

TEST_F(ApplicationFunctions, GotoWebPageHandsTheBuiltAddressToTheBrowserLauncherAsOneArgument)
{
   // A stand-in launcher on the PATH that appends its argument count and first argument.
   writeFile("bin/xdg-open",
             "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + path("opened.txt") + "\"\n");
   // A file just written has no execute permission, and without it the script couldn't be started
   // as a program.
   std::filesystem::permissions(path("bin/xdg-open"), std::filesystem::perms::owner_all);
   writeFile("page.html", "<html></html>");
   // An existing folder is a case of its own: "docs" must become a file address just as page.html
   // does.
   std::filesystem::create_directories(path("docs"));
   remember("PATH");
   setenv("PATH", (path("bin") + ":/usr/bin:/bin").c_str(), 1);

   const std::string opened = path("opened.txt");
   const std::string absolutePage = path("page.html");
   // Longer than the 2047 characters gotoWebPage accepts, so this address must be reported and not
   // launched.
   const std::string tooLong(2100, 'a');
   const LifeRecord life = liveStarted(
      [&]
      {
         size_t launched = 0;
         for (const std::string& address :
              {std::string("https://example.com/a b;$(touch pwned)"), std::string("example.com/path"),
               std::string("page.html"), std::string("docs"), absolutePage, tooLong})
         {
            call({"gotoWebPage", address.c_str()});
            // The long address adds no launch. The wait below then finds its five lines already
            // there and ends at once.
            if (address != tooLong)
            {
               launched++;
            }
            // The launcher runs on by itself; wait (boundedly) for its line.
            for (int i = 0; i < 500; i++)
            {
               // Opened anew in each round to see lines added since. Before the first launch has
               // written anything the file is missing and counts as zero lines.
               std::ifstream file(opened);
               if (std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n') >=
                   std::ptrdiff_t(launched))
               {
                  break;
               }
               // At most 500 rounds of 10 milliseconds, about five seconds for an address. Waiting
               // before the next launch also keeps the lines in the order of the addresses.
               std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
         }
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_EQ(readFile("opened.txt"), "1|https://example.com/a b;$(touch pwned)\n"
                                     "1|http://example.com/path\n"
                                     "1|file://" +
                                        mRoot +
                                        "/page.html\n"
                                        "1|file://" +
                                        mRoot +
                                        "/docs\n"
                                        "1|file://" +
                                        mRoot + "/page.html\n");
   // The first address contains a command that would create this file if a shell ever ran the
   // address as code.
   EXPECT_FALSE(std::filesystem::exists(path("pwned")));
   EXPECT_TRUE(life.has("[console] gotoWebPage - the address is longer than 2047 characters."));
}

TEST_F(ApplicationFunctions, GotoWebPageReportsAMissingLauncher)
{
   remember("PATH");
   // This test doesn't create the bin folder, and the PATH names nothing else, so no launcher can
   // be found.
   setenv("PATH", path("bin").c_str(), 1);
   const LifeRecord life = liveStarted([] { call({"gotoWebPage", "example.com"}); });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(
      life.has("[console] Platform::openWebBrowser - Failed to start the desktop's web browser launcher!!!"));
}

TEST_F(ApplicationFunctions, SetCompanyAndProductNamesAndMountsThePreferencesFolder)
{
   // Written before the game starts, so that the folder already has a file to find when it is
   // mounted.
   writeFile("data/Quillmoor/Orbrix Game Builder/prefs.cs", "");
   const LifeRecord life = liveStarted(
      []
      {
         observeCall({"setCompanyAndProduct", "Quillmoor", "Orbrix Game Builder"});
         const std::string prefs =
            std::string(Platform::getUserDataDirectory()) + "/Quillmoor/Orbrix Game Builder";
         // The resource manager finds the file once its folder is mounted, so this lookup shows
         // the mount and not merely that the file exists.
         observe(gResourceManager->find((prefs + "/prefs.cs").c_str()) ? "preferences mounted"
                                                                       : "preferences not mounted");
         observe(std::string("company ") + Con::getVariable("Game::CompanyName"));
         observe(std::string("product ") + Con::getVariable("Game::ProductName"));
         // With 1100 characters the name makes the folder path too long. It comes after the other
         // checks, so the variables observed above are those of the valid call.
         const std::string longName(1100, 'x');
         call({"setCompanyAndProduct", "Quillmoor", longName.c_str()});
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("preferences mounted"));
   EXPECT_TRUE(life.has("company Quillmoor"));
   EXPECT_TRUE(life.has("product Orbrix Game Builder"));
   EXPECT_TRUE(life.has("[console] setCompanyAndProduct - the preferences folder name is too long."));
}

TEST_F(ApplicationFunctions, JournalFunctionsStartRecordingAndPlayback)
{
   const LifeRecord life = liveStarted(
      []
      {
         call({"saveJournal", "record.jrn"});
         // The mode is 1 after recording starts and 2 after playback starts.
         observe("mode " + std::to_string(Game->getJournalMode()));
         // The journal doesn't exist, yet the mode still changes to playback; the missing data
         // shows at the next step.
         call({"playJournal", "missing.jrn", "1"});
         observe("mode " + std::to_string(Game->getJournalMode()));
         // With nothing to play back, one step is enough to stop the game.
         Game->stepJournal();
         observe(Game->isRunning() ? "running" : "stopped at the journal's end");
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(std::filesystem::exists(path("record.jrn")));
   // "running" is in the filter so that the wrong outcome would appear in the comparison instead
   // of being dropped.
   EXPECT_EQ(life.only({"mode", "running", "stopped"}),
             (std::vector<std::string>{"mode 1", "mode 2", "stopped at the journal's end"}));
}

TEST_F(ApplicationFunctions, ClockAndNetworkFunctions)
{
   const LifeRecord life = liveStarted(
      []
      {
         // Replaces the real clock with a fixed value, so getRealTime can be compared exactly. The
         // null below takes the replacement out again.
         HostClock::setMillisecondSource(readRealMilliseconds);
         sRealMilliseconds = 123456;
         observeCall({"getRealTime"});
         HostClock::setMillisecondSource(nullptr);
         TimeEvent event;
         event.elapsedTime = 40;
         // The same event is processed twice, so the simulated time is 2 x 40 = 80. It grows by
         // the events' elapsed time and not by the real clock.
         Game->processTimeEvent(event);
         Game->processTimeEvent(event);
         observeCall({"getSimTime"});
         // 70000 is above 65535, the highest port number there is, and the call reports 0.
         observeCall({"setNetPort", "70000"});
      });
   ASSERT_TRUE(life.exited) << life.err;
   EXPECT_TRUE(life.has("getRealTime() = 123456"));
   EXPECT_TRUE(life.has("getSimTime() = 80"));
   EXPECT_TRUE(life.has("setNetPort(70000) = 0"));
   EXPECT_TRUE(life.has("Net::openPort"));
}
