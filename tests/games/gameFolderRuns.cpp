// Every folder beside this file that holds an expected.log is a small game: the real executable
// runs it with "-project" in a copy of its own, and the console log the game writes must equal the
// folder's expected.log.
//
// In expected.log the copy's full path is written "{game}", and the log's date line is left out
// (its form is checked here). The log's CR LF line ends are compared as LF.

#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace gameRun;

namespace
{
   namespace fs = std::filesystem;

   const char* const ExpectedLogName = "expected.log";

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
   };
}

TEST_P(GameFolderRun, WritesTheExpectedConsoleLog)
{
   const std::string name = GetParam();
   const fs::path source = fs::path(ORBRIX_GAMES_DIR) / name;
   const fs::path game = mRoot / "game";
   copyGame(source, game);
   ASSERT_FALSE(HasFatalFailure());

   // Started from another folder, so the game is found only through "-project".
   const ProgramRun run = runGame(ORBRIX_EXECUTABLE, game, gameEnvironment(mRoot));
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
