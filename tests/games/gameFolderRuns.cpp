// Every folder beside this file that holds an expected.log is a small game: the real executable
// runs it with "-project" in a copy of its own, and the console log the game writes must equal the
// folder's expected.log.
//
// In expected.log the copy's full path is written "{game}", and the log's date line is left out
// (its form is checked here). The log's CR LF line ends are compared as LF.
//
// A game with an expected.pixels file opens a window: it runs on an X display of its own (through
// xvfb-run), and afterwards each line "<png file> <x> <y> <red> <green> <blue> <what it shows>"
// must hold for the image the game saved (with screenShot) under that name.

#include "core/fileStream.h"
#include "core/scratchAllocator.h"
#include "dgl/gBitmap.h"
#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace gameRun;

namespace
{
   namespace fs = std::filesystem;

   const char* const ExpectedLogName = "expected.log";
   const char* const ExpectedPixelsName = "expected.pixels";

   std::vector<std::string> gameNames()
   {
      std::vector<std::string> names;
      for (const fs::directory_entry& entry : fs::directory_iterator(ORBRIX_GAMES_DIR))
      {
         if (entry.is_directory() && fs::exists(entry.path() / ExpectedLogName))
         {
            names.push_back(entry.path().filename().string());
         }
      }
      std::sort(names.begin(), names.end());
      return names;
   }

   class GameFolderRun : public GameRun, public testing::WithParamInterface<std::string>
   {
   protected:
      void expectTheExpectedLog(const std::vector<std::string>& environment);
   };

   // Checks every line of an expected.pixels file against the images in the game's copy.
   void checkPixels(const fs::path& game, const fs::path& expectedPixels)
   {
      static const bool scratchReady = [] {
         ScratchAllocator::create();
         return true;
      }();
      ASSERT_TRUE(scratchReady);
      std::ifstream lines(expectedPixels);
      std::string line;
      while (std::getline(lines, line))
      {
         if (line.empty() || line[0] == '#')
         {
            continue;
         }
         std::istringstream fields(line);
         std::string image;
         U32 x = 0;
         U32 y = 0;
         unsigned red = 0;
         unsigned green = 0;
         unsigned blue = 0;
         ASSERT_TRUE(fields >> image >> x >> y >> red >> green >> blue) << "bad line: " << line;
         FileStream stream;
         GBitmap shot;
         ASSERT_TRUE(stream.open((game / image).c_str(), File::Read) && shot.readPNG(stream))
            << "no image " << image;
         ColorI color;
         ASSERT_TRUE(shot.getColor(x, y, color)) << line;
         EXPECT_EQ((std::vector<unsigned>{color.red, color.green, color.blue}),
                   (std::vector<unsigned>{red, green, blue}))
            << line;
      }
   }
}

// Runs the game of the test's parameter with the environment and compares its log with expected.log.
void GameFolderRun::expectTheExpectedLog(const std::vector<std::string>& environment)
{
   const std::string name = GetParam();
   const fs::path source = fs::path(ORBRIX_GAMES_DIR) / name;
   const fs::path game = mRoot / "game";
   copyGame(source, game);
   ASSERT_FALSE(HasFatalFailure());

   // Started from another folder, so the game is found only through "-project".
   const bool windowed = fs::exists(source / ExpectedPixelsName);
   const ProgramRun run = windowed ? runWindowedGame(ORBRIX_EXECUTABLE, game, environment)
                                   : runGame(ORBRIX_EXECUTABLE, game, environment);
   const std::string context = "game " + name + " " + describe(run);
   ASSERT_FALSE(run.timedOut) << "the game did not end on its own; " << context;
   EXPECT_EQ(run.exitCode, 0) << context;

   std::string log = readFile(game / "console.log");
   ASSERT_FALSE(log.empty()) << "no console.log; " << context;
   const size_t dateLineEnd = log.find("\r\n");
   ASSERT_NE(dateLineEnd, std::string::npos) << context;
   EXPECT_TRUE(std::regex_match(
      log.substr(0, dateLineEnd),
      std::regex("//-------------------------- \\d{1,2}/\\d{1,2}/\\d{4} -- \\d\\d:\\d\\d:\\d\\d -----")))
      << log.substr(0, dateLineEnd);
   log.erase(0, dateLineEnd + 2);
   replaceAll(log, "\r\n", "\n");
   replaceAll(log, game.string(), "{game}");
   EXPECT_EQ(log, readFile(source / ExpectedLogName)) << context;
   if (windowed)
   {
      checkPixels(game, source / ExpectedPixelsName);
   }
}

TEST_P(GameFolderRun, WritesTheExpectedConsoleLog)
{
   expectTheExpectedLog(gameEnvironment(mRoot));
}

// The interpreter's pre-decoded form must change nothing a game can see: with it forced off the
// log is byte for byte the one the game writes with it.
TEST_P(GameFolderRun, WritesTheSameConsoleLogWithThePreDecodedFormOff)
{
   std::vector<std::string> environment = gameEnvironment(mRoot);
   environment.push_back("ORBRIX_PREDECODED=off");
   expectTheExpectedLog(environment);
}

INSTANTIATE_TEST_SUITE_P(Games, GameFolderRun, testing::ValuesIn(gameNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The games below have no expected.log: each is run in a way of its own.

TEST_F(GameRun, AGameKilledWhileTheLogIsKeptOpenLeavesItsLastLinesInTheLog)
{
   const fs::path game = mRoot / "game";
   copyGame(fs::path(ORBRIX_GAMES_DIR) / "log_kept_open_until_killed", game);
   const ProgramRun run = runGame(ORBRIX_EXECUTABLE, game, gameEnvironment(mRoot));
   ASSERT_FALSE(run.timedOut) << describe(run);
   EXPECT_NE(run.exitCode, 0) << describe(run);
   // Whatever the end itself reports may follow.
   const std::string lastLines = "the log is kept open\nthe last words before the end\n";
   EXPECT_EQ(logLines(game).substr(0, lastLines.size()), lastLines) << describe(run);
}

TEST_F(GameRun, AGameThatNeverQuitsEndsWhenTheSystemAsksItToEnd)
{
   const fs::path game = mRoot / "game";
   copyGame(fs::path(ORBRIX_GAMES_DIR) / "runs_until_terminated", game);
   const StartedProgram program = startGame(ORBRIX_EXECUTABLE, game, gameEnvironment(mRoot));
   ProgramRun ended;
   ASSERT_TRUE(program.pid != 0 && waitForLogLine(program, game, "ready", ended)) << describe(ended);
   kill(program.pid, SIGTERM);
   const ProgramRun run = waitForProgram(program);
   EXPECT_FALSE(run.timedOut) << describe(run);
}

TEST_F(GameRun, WithoutARuntimeDirectoryForItsLockTheGameStillRuns)
{
   const fs::path game = mRoot / "game";
   copyGame(fs::path(ORBRIX_GAMES_DIR) / "quit_and_exit", game);
   std::vector<std::string> environment = gameEnvironment(mRoot);
   environment.push_back("XDG_RUNTIME_DIR=" + (mRoot / "missing").string());
   const ProgramRun run = runGame(ORBRIX_EXECUTABLE, game, environment);
   ASSERT_FALSE(run.timedOut) << describe(run);
   EXPECT_EQ(run.exitCode, 0) << describe(run);
   EXPECT_EQ(logLines(game), readFile(fs::path(ORBRIX_GAMES_DIR) / "quit_and_exit" / ExpectedLogName))
      << describe(run);
}

TEST_F(GameRun, AGameFolderThatCannotBeEnteredIsNamedAndTheCurrentFoldersGameDoesNotRun)
{
   // The folder the executable starts in holds a game of its own.
   copyGame(fs::path(ORBRIX_GAMES_DIR) / "quit_and_exit", mRoot / "elsewhere");
   const fs::path missing = mRoot / "missing";
   const ProgramRun run = runGame(ORBRIX_EXECUTABLE, missing, gameEnvironment(mRoot));
   ASSERT_FALSE(run.timedOut) << describe(run);
   EXPECT_NE(run.exitCode, 0) << describe(run);
   EXPECT_NE(run.err.find("Cannot enter the game folder \"" + missing.string() + "\"."), std::string::npos)
      << describe(run);
   EXPECT_FALSE(fs::exists(mRoot / "elsewhere" / "console.log")) << describe(run);
}

TEST_F(GameRun, AnEntryScriptThatDoesNotParseRunsNotAtAllAndTheGameEndsNamingTheError)
{
   const struct
   {
      const char* script;
      const char* error;
   } cases[] = {
      {"setLogMode(2);\necho(\"ran\");\n$a = ;\n", "main.cs Line: 3 - parse error"},
      {"setLogMode(2);\ndatablock SimDataBlock(Empty) { };\n", "main.cs Line: 2 - parse error"},
   };
   for (const auto& c : cases)
   {
      const fs::path game = mRoot / "game";
      fs::remove_all(game);
      fs::create_directories(game);
      std::ofstream(game / "main.cs") << c.script;
      const ProgramRun run = runGame(ORBRIX_EXECUTABLE, game, gameEnvironment(mRoot));
      ASSERT_FALSE(run.timedOut) << describe(run);
      EXPECT_EQ(run.exitCode, 1) << describe(run);
      EXPECT_EQ(run.err, "Error: " + std::string(c.error) + "\nError: Failed to initialize game, shutting down.\n")
         << describe(run);
      EXPECT_FALSE(fs::exists(game / "console.log")) << "nothing of the script ran; " << describe(run);
   }
}
