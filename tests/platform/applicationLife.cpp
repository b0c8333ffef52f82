/*
 * Drives the game object from start to stop and checks what can be seen from outside: the order of
 * service calls, console variables, script and folder choice, and the single-instance lock. Except
 * for the class check, a test prepares files or a lock, runs a lambda through live(), and then
 * reads the record that comes back. The lambda runs in a process of its own, so a value found
 * there reaches the expectations only as text passed to observe(). The service trace and the
 * console lines land in the same record, which is why one filter can put them in a single ordered
 * list.
 */
#include "support/gameLife.h"

#include "core/resManager.h"
#include "core/scratchAllocator.h"
#include "game/voriDadi.h"
#include "host/hostInstanceLock.h"
#include "platform/gameInterface.h"
#include "platform/platformFileSystem.h"
#include "platform/platformPaths.h"
#include "platform/timeManager.h"

namespace
{
   // The helpers are static so that lambdas without captures can call them, and so that
   // writeStateTrace can be handed over as a plain function.
   class ApplicationLife : public GameLifeTest
   {
   protected:
      // Notes each service call with whether the scratch buffer, the resource manager and the
      // console are up.
      static void writeStateTrace(const char* call)
      {
         // The call name stays first and the words follow in a fixed order, so the expected lines
         // can be written as whole strings. With all three up, a call reads "Input::init | scratch
         // | resources | console"; with none up, it is the bare name.
         std::string line = call;
         // The buffer is judged by its remaining space, so a reading of zero drops the word.
         line += ScratchAllocator::getSpaceLeft() > 0 ? " | scratch" : "";
         line += gResourceManager != nullptr ? " | resources" : "";
         line += Con::isActive() ? " | console" : "";
         writeTrace(line.c_str());
      }

      static void observeVariable(const char* name)
      {
         observe(std::string(name) + "=" + Con::getVariable(name));
      }
   };

   // These are the pieces of text that life.only() picks lines by, and an entry may be just part
   // of a name: "registerMaster" selects registerMasterServerAddressVariable. Two tests compare
   // the whole selection and one compares its tail, so an entry added here can bring new lines
   // into their expected lists.
   const std::vector<std::string> ServiceCalls = {"Platform::",
                                                  "Input::init",
                                                  "Input::destroy",
                                                  "Video::",
                                                  "Net::",
                                                  "TextureManager::",
                                                  "ResourceManager::",
                                                  "[console] Processor Init:",
                                                  "[console] Math Init:",
                                                  "registerMaster",
                                                  "ActionMap::",
                                                  "[console] Initializing chunk mappings...",
                                                  "Con::",
                                                  "FModManager::",
                                                  "RedBook::",
                                                  "GuiCanvas::"};
}

TEST_F(ApplicationLife, TheApplicationObjectIsTheGamesOwn)
{
   // The cast gives null both for a null Game and for an object of another class, so one check
   // covers both.
   EXPECT_NE(dynamic_cast<VoriDadi*>(Game), nullptr);
}

TEST_F(ApplicationLife, LibrariesAndGameStartAndStopInTheirFixedOrder)
{
   // The command line below names no script, so main.cs in the working folder is the one that
   // starts. The picture can stay empty because the test asks only whether the folder scan found
   // it.
   writeFile("main.cs", "echo(\"hello\");");
   writeFile("art/tree.png", "");
   const LifeRecord life = live(
      []
      {
         // The listener has to be in place before initialize(), since the first expected call,
         // claimSingleInstance, comes before any other service is up.
         ServiceTrace::setListener(writeStateTrace);
         const char* argv[] = {"orbrix"};
         observe(Game->initialize(1, argv) ? "started" : "failed");
         const std::string scanned = std::string(Platform::getCurrentDirectory()) + "/art/tree.png";
         observe(gResourceManager->find(scanned.c_str()) ? "folder mounted" : "folder not mounted");
         // No file with these names is written: the create function is looked up from the name
         // alone. The same list of types is repeated in the expectations below, and the two must
         // change together.
         for (const char* type : {".jpg", ".gif", ".bmp", ".bm8", ".dbm", ".png", ".uft", ".dts"})
         {
            const std::string file = std::string("file") + type;
            observe((gResourceManager->getCreateFunction(file.c_str()) ? "loads " : "misses ") +
                    std::string(type));
         }
         // Both halves must hold for the line to be written: a path below the current folder is
         // accepted and one elsewhere is refused. Neither file exists, as the question concerns
         // the path only.
         const std::string inside = std::string(Platform::getCurrentDirectory()) + "/saved.txt";
         if (gResourceManager->isWriteableFileName(inside.c_str()) &&
             !gResourceManager->isWriteableFileName("/elsewhere/saved.txt"))
         {
            observe("writes below the folder");
         }
         Game->shutdown();
         // This is asked after shutdown(), so the record shows the state that the game leaves
         // behind.
         observe(Con::isActive() ? "console stays" : "console gone");
      });
   // A process ended by a signal leaves a cut-off record, and comparing it would only add
   // confusing failures. The test stops here and prints the signal and both outputs instead.
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;

   // The words after each call show when the parts come and go. The lock and the network come
   // before everything, and the scratch buffer is up before the textures. On the way down the
   // resource manager is gone by TextureManager::destroy, the scratch buffer is gone by
   // Net::shutdown, and the console outlasts both. The [console] lines carry no state words.
   const std::vector<std::string> expected = {
      "Platform::claimSingleInstance",
      "Net::init",
      "TextureManager::create | scratch",
      "[console] Processor Init:",
      "[console] Math Init:",
      "Input::init | scratch | resources | console",
      "registerMasterServerAddressVariable | scratch | resources | console",
      "ActionMap::createGlobalActionMap | scratch | resources | console",
      "[console] Initializing chunk mappings...",
      "FModManager::shutdown | scratch | resources | console",
      "RedBook::destroy | scratch | resources | console",
      "TextureManager::preDestroy | scratch | resources | console",
      "Video::destroy | scratch | resources | console",
      "Input::destroy | scratch | resources | console",
      "TextureManager::destroy | scratch | console",
      "Net::shutdown | console",
   };
   EXPECT_EQ(life.only(ServiceCalls), expected);
   // Lines from observe() carry the state words too, so this also proves that all three parts are
   // still up once initialize() has returned.
   EXPECT_TRUE(life.has("started | scratch | resources | console"));
   for (const char* type : {".jpg", ".gif", ".bmp", ".bm8", ".dbm", ".png", ".uft", ".dts"})
   {
      EXPECT_TRUE(life.has(std::string("loads ") + type + " | scratch | resources | console")) << type;
   }
   EXPECT_TRUE(life.has("writes below the folder | scratch | resources | console"));
   EXPECT_TRUE(life.has("folder mounted | scratch | resources | console"));
   EXPECT_TRUE(life.has("console gone"));
   // Alerts are written to standard error, as the test without an entry script shows, so an empty
   // text means that none was raised.
   EXPECT_TRUE(life.err.empty()) << life.err;
}

TEST_F(ApplicationLife, StartUpSetsTheGamesVariablesAndBindsThePreferences)
{
   // An empty script lets start-up succeed without setting anything, so the values read below come
   // from the program itself.
   writeFile("main.cs", "");
   const LifeRecord life = live(
      []
      {
         const char* argv[] = {"orbrix", "main.cs"};
         Game->initialize(2, argv);
         for (const char* name :
              {"Game::argc", "Game::argv0", "Game::argv1", "Pref::backgroundSleepTime",
               "Pref::timeManagerProcessInterval", "timeScale", "timeAdvance", "frameSkip", "useMulti",
               "MROk", "MRCancel", "MRRetry", "MRDontSave", "Video::texResidentPercentage",
               "Video::textureCacheMisses", "Video::numTexelsLoaded", "MasterServerAddress", "Con::prompt"})
         {
            ApplicationLife::observeVariable(name);
         }
         // Writing the text "16" through the console and then reading the C++ variable shows that
         // the two share storage. Reading the console variable back would pass even without that
         // binding.
         Con::setVariable("Pref::timeManagerProcessInterval", "16");
         observe("interval native " + std::to_string(TimeManager::processInterval));
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   // Game::argc counts the program name, so "orbrix" and "main.cs" give 2, and argv0 is the
   // program name itself.
   for (const char* line :
        {"Game::argc=2", "Game::argv0=orbrix", "Game::argv1=main.cs", "Pref::backgroundSleepTime=25",
         "Pref::timeManagerProcessInterval=0", "timeScale=1", "timeAdvance=0", "frameSkip=0", "useMulti=0",
         "MROk=1", "MRCancel=2", "MRRetry=3", "MRDontSave=4", "Video::texResidentPercentage=-1",
         "Video::textureCacheMisses=-1", "Video::numTexelsLoaded=0", "MasterServerAddress=", "Con::prompt=% ",
         "interval native 16"})
   {
      EXPECT_TRUE(life.has(line)) << line;
   }
}

TEST_F(ApplicationLife, WithoutAnEntryScriptTheTwoAlertsShowAndEverythingShutsDown)
{
   const LifeRecord life = live(
      []
      {
         // No file is written in this test, so the named script and the fallback main.cs both fail
         // to open.
         const char* argv[] = {"orbrix", "missing.cs"};
         observe("main returned " + std::to_string(Game->main(2, argv)));
      });
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   // The first alert names main.cs and not missing.cs, because a failed first argument is passed
   // over silently and the fallback is the one reported. The exact comparison also rules out a
   // third alert.
   EXPECT_EQ(life.err, "Error: Failed to open \"main.cs\".\n"
                       "Error: Failed to initialize game, shutting down.\n");
   EXPECT_TRUE(life.has("main returned 1"));
   EXPECT_FALSE(life.has("Con::evaluate"));
   EXPECT_FALSE(life.has("Net::process")) << "no main-loop pass runs";
   // The names are bare here because this test installs no state listener.
   const std::vector<std::string> shutdown = {
      "FModManager::shutdown", "RedBook::destroy", "TextureManager::preDestroy", "Video::destroy",
      "Input::destroy",        "TextureManager::destroy", "Net::shutdown"};
   std::vector<std::string> calls = life.only(ServiceCalls);
   // The tail is taken by stepping back seven places from the end, which is valid only when at
   // least that many calls were recorded. The calls before it belong to start-up and are left
   // unchecked.
   ASSERT_GE(calls.size(), shutdown.size());
   EXPECT_EQ(std::vector<std::string>(calls.end() - shutdown.size(), calls.end()), shutdown);
   // Shutdown calls the script function onExit even though no script ran to define it, and the
   // console reports the unknown name.
   EXPECT_TRUE(life.has("[console] onExit: Unknown command."));
}

TEST_F(ApplicationLife, ASecondCopyEndsQuietlyBeforeAnythingStarts)
{
   // The test process plays the first copy and must hold the lock before live() starts the second.
   // The name has to equal the one the game claims, and a negative result means the lock was not
   // obtained.
   const S32 firstCopy = Host::claimInstanceLock("ZodIvozir");
   ASSERT_GE(firstCopy, 0);
   writeFile("main.cs", "");
   const LifeRecord life = live(
      []
      {
         const char* argv[] = {"orbrix"};
         observe("main returned " + std::to_string(Game->main(1, argv)));
      });
   // The lock is given back before the first assertion that can leave the test, so a failure here
   // cannot keep it held for the tests that follow.
   Host::releaseInstanceLock(firstCopy);
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   // The claim is the only service call, so the second copy ends before even the network starts.
   // It returns 0: finding another copy is an ordinary end and not a failure.
   EXPECT_EQ(life.only(ServiceCalls), std::vector<std::string>{"Platform::claimSingleInstance"});
   EXPECT_TRUE(life.has("main returned 0"));
   EXPECT_TRUE(life.err.empty()) << life.err;
   EXPECT_TRUE(life.out.empty()) << life.out;
}

TEST_F(ApplicationLife, ALockThatCannotBeMadeLetsTheGameRunWithAWarning)
{
   // The folder named here is never created, so the lock cannot be made in it. It is set before
   // live() so that the new process starts with it.
   setenv("XDG_RUNTIME_DIR", path("missing").c_str(), 1);
   // main() goes on to the main loop after start-up, and quit() is what lets it come back so that
   // its result can be observed.
   writeFile("main.cs", "echo(\"the game runs\"); quit();");
   const LifeRecord life = live(
      []
      {
         const char* argv[] = {"orbrix"};
         observe("main returned " + std::to_string(Game->main(1, argv)));
      });
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   // A lock held by another copy ends the game, while a lock that cannot be made only costs a
   // console line. The script output below proves that this copy went on.
   EXPECT_TRUE(life.has("[console] Platform::claimSingleInstance - cannot make the lock \"ZodIvozir\"; this "
                        "copy runs without it."));
   EXPECT_TRUE(life.has("[console] the game runs"));
   EXPECT_TRUE(life.has("main returned 0"));
}

TEST_F(ApplicationLife, AFirstArgumentThatDoesNotOpenFallsBackToMainSilently)
{
   writeFile("main.cs", "echo(\"ran main.cs\");");
   const LifeRecord life = live(
      []
      {
         // The fallback applies because main.cs exists. With neither file present, start-up fails
         // with alerts, as tested above.
         const char* argv[] = {"orbrix", "nothing-here.cs"};
         Game->initialize(2, argv);
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   EXPECT_TRUE(life.err.empty()) << life.err;
   EXPECT_TRUE(life.has("[console] ran main.cs"));
}

TEST_F(ApplicationLife, AScriptInAFolderMakesThatFolderTheMainScriptDirectory)
{
   writeFile("game/start.cs", "echo(\"ran game/start.cs\");");
   const LifeRecord life = live(
      []
      {
         const char* argv[] = {"orbrix", "game/start.cs"};
         Game->initialize(2, argv);
         observe(std::string("main ") + Platform::getMainScriptDirectory());
         observe(std::string("current ") + Platform::getCurrentDirectory());
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   // The script was given by a relative path, yet both folders come back as the full path of
   // "game", so start-up has changed the current folder as well as recorded the script's one.
   EXPECT_TRUE(life.has("main " + path("game")));
   EXPECT_TRUE(life.has("current " + path("game")));
   EXPECT_TRUE(life.has("[console] ran game/start.cs"));
}

TEST_F(ApplicationLife, ProjectArgumentEntersTheFolderBeforeTheResourcesAreMounted)
{
   writeFile("levels/main.cs", "");
   writeFile("levels/editor.cs", "echo(\"ran editor.cs\");");
   // This file lies beside the project folder, where a mount made before entering "levels" would
   // have picked it up.
   writeFile("outside.cs", "");
   const LifeRecord life = live(
      []
      {
         // The switch is in capitals here and in small letters in the next test, and both
         // spellings must work. The script name is taken relative to the project, since editor.cs
         // exists only in "levels".
         const char* argv[] = {"orbrix", "-PROJECT", "levels", "editor.cs"};
         Game->initialize(4, argv);
         const std::string project = Platform::getCurrentDirectory();
         observe(gResourceManager->find((project + "/editor.cs").c_str()) ? "project mounted" : "no project");
         observe(gResourceManager->find((project + "/../outside.cs").c_str()) ? "outside mounted"
                                                                              : "no outside");
         const std::string inside = std::string(Platform::getCurrentDirectory()) + "/saved.txt";
         observe(gResourceManager->isWriteableFileName(inside.c_str()) ? "writes in the project"
                                                                       : "read only");
         // Without the switch useMulti stays 0, as the variables test shows; here 1 is expected.
         // The argument count of 4 includes the switch and its folder.
         observe(std::string("useMulti=") + Con::getVariable("useMulti"));
         observe(std::string("Game::argc=") + Con::getVariable("Game::argc"));
         Game->shutdown();
      });
   ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
   EXPECT_TRUE(life.has("writes in the project"));
   EXPECT_TRUE(life.has("project mounted"));
   EXPECT_TRUE(life.has("no outside"));
   EXPECT_TRUE(life.has("[console] ran editor.cs"));
   EXPECT_TRUE(life.has("useMulti=1"));
   EXPECT_TRUE(life.has("Game::argc=4"));
}

TEST_F(ApplicationLife, AProjectFolderThatCannotBeEnteredIsNamedAndNoOtherGameRuns)
{
   // This script is the bait: falling back to the starting folder after a bad project name would
   // run it and echo its line.
   writeFile("main.cs", "echo(\"another game\");");
   writeFile("main.txt", "a file is no folder");
   // Two ways to fail are covered: a name that does not exist, and one that exists but is a plain
   // file.
   for (const char* folder : {"nowhere", "main.txt"})
   {
      const LifeRecord life = live(
         [folder]
         {
            const char* argv[] = {"orbrix", "-project", folder};
            observe("main returned " + std::to_string(Game->main(3, argv)));
         });
      ASSERT_TRUE(life.exited) << "signal " << life.signal << "\n" << life.err << life.out;
      EXPECT_EQ(life.err, std::string("Error: Cannot enter the game folder \"") + folder + "\".\n" +
                             "Error: Failed to initialize game, shutting down.\n");
      EXPECT_TRUE(life.has("main returned 1")) << folder;
      EXPECT_FALSE(life.has("[console] another game")) << folder;
   }
}
