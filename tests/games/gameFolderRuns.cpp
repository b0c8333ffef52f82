// Every folder beside this file is a small game: the real executable runs it with "-project" in a
// copy of its own, and the console log the game writes must equal the folder's expected.log.
//
// In expected.log the copy's full path is written "{game}", and the log's date line is left out
// (its form is checked here). The log's CR LF line ends are compared as LF.
// A folder "<name>.zip.d" anywhere inside a game is packed with /usr/bin/zip into the archive
// "<name>.zip" at the same place in the copy before the run, so a game can ship scripts and test
// data inside archives.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
   namespace fs = std::filesystem;

   const char* const ExpectedLogName = "expected.log";
   const char* const ArchiveFolderSuffix = ".zip.d";
   // Far beyond what any game here needs, even under the sanitizers: only a game that never
   // quits reaches it.
   const std::chrono::seconds RunLimit(120);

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

   std::string readFile(const fs::path& path)
   {
      std::ifstream stream(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
   }

   void replaceAll(std::string& text, const std::string& from, const std::string& to)
   {
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      {
         text.replace(at, from.size(), to);
      }
   }

   struct ProgramRun
   {
      int exitCode = -1;
      bool timedOut = false;
      std::string out;
      std::string err;
   };

   // Starts a program in a folder with the given environment and waits for it, at most RunLimit.
   ProgramRun runProgram(const std::vector<std::string>& arguments, const fs::path& workingDirectory,
                         std::vector<std::string> environment, const fs::path& outputFolder)
   {
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
      {
         argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& entry : environment)
      {
         envp.push_back(entry.data());
      }
      envp.push_back(nullptr);

      const std::string outPath = (outputFolder / "out.txt").string();
      const std::string errPath = (outputFolder / "err.txt").string();
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
      pid_t child = 0;
      ProgramRun run;
      const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
      posix_spawn_file_actions_destroy(&actions);
      if (started != 0)
      {
         ADD_FAILURE() << "cannot start " << arguments[0];
         return run;
      }

      const auto deadline = std::chrono::steady_clock::now() + RunLimit;
      int status = 0;
      while (waitpid(child, &status, WNOHANG) == 0)
      {
         if (std::chrono::steady_clock::now() > deadline)
         {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.timedOut = true;
            break;
         }
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.out = readFile(outPath);
      run.err = readFile(errPath);
      return run;
   }

   // The environment of this test program, with the folders a game may touch moved into root.
   std::vector<std::string> gameEnvironment(const fs::path& root)
   {
      const std::vector<std::pair<std::string, std::string>> own = {
         {"XDG_RUNTIME_DIR", (root / "run").string()},
         {"XDG_DATA_HOME", (root / "data").string()},
         {"HOME", (root / "home").string()},
         {"TMPDIR", (root / "tmp").string()},
         // An alert must never wait for someone to close it.
         {"ORBRIX_ALERT_ANSWER", "ok"},
      };
      std::vector<std::string> environment;
      for (char** entry = environ; *entry != nullptr; entry++)
      {
         const std::string text = *entry;
         const std::string name = text.substr(0, text.find('='));
         bool replaced = false;
         for (const auto& [ownName, value] : own)
         {
            replaced = replaced || name == ownName;
         }
         if (!replaced)
         {
            environment.push_back(text);
         }
      }
      for (const auto& [name, value] : own)
      {
         environment.push_back(name + "=" + value);
      }
      return environment;
   }

   // A scratch root with the folders a game may touch, and a way to run a copy of a game in it.
   class GameRun : public testing::Test
   {
   protected:
      void SetUp() override
      {
         char pattern[] = "/tmp/orbrix-game-XXXXXX";
         ASSERT_NE(mkdtemp(pattern), nullptr);
         mRoot = pattern;
         for (const char* folder : {"run", "data", "home", "tmp"})
         {
            fs::create_directories(mRoot / folder);
         }
      }

      void TearDown() override
      {
         if (!HasFailure())
         {
            std::error_code ignored;
            fs::remove_all(mRoot, ignored);
         }
      }

      // Copies the game without its expected log and packs its archive folders.
      void copyGame(const fs::path& source, const fs::path& copy, bool top = true)
      {
         fs::create_directories(copy);
         for (const fs::directory_entry& entry : fs::directory_iterator(source))
         {
            const std::string name = entry.path().filename().string();
            if (top && name == ExpectedLogName)
            {
               continue;
            }
            if (entry.is_directory() && name.size() > strlen(ArchiveFolderSuffix) &&
                name.ends_with(ArchiveFolderSuffix))
            {
               packArchive(entry.path(), copy / (name.substr(0, name.size() - 2)));
            }
            else if (entry.is_directory())
            {
               copyGame(entry.path(), copy / name, false);
            }
            else
            {
               fs::copy(entry.path(), copy / name);
            }
         }
      }

      void packArchive(const fs::path& folder, const fs::path& archive)
      {
         const ProgramRun zip = runProgram({"/usr/bin/zip", "-q", "-r", "-X", "-D", archive.string(), "."},
                                           folder, gameEnvironment(mRoot), mRoot);
         ASSERT_EQ(zip.exitCode, 0) << "zip failed for " << folder << ": " << zip.err;
      }

      // Runs the executable with "-project folder" from another folder, with the given environment.
      ProgramRun runGame(const fs::path& folder, const std::vector<std::string>& environment)
      {
         const fs::path elsewhere = mRoot / "elsewhere";
         fs::create_directories(elsewhere);
         return runProgram({ORBRIX_EXECUTABLE, "-project", folder.string()}, elsewhere, environment, mRoot);
      }

      std::string describe(const ProgramRun& run) const
      {
         return "in " + mRoot.string() + "\nstdout:\n" + run.out + "\nstderr:\n" + run.err;
      }

      fs::path mRoot;
   };

   class GameFolderRun : public GameRun, public testing::WithParamInterface<std::string>
   {
   protected:
      void expectTheExpectedLog(const std::vector<std::string>& environment);
   };

   // The console log without its date line, with LF line ends.
   std::string logLines(const fs::path& game)
   {
      std::string log = readFile(game / "console.log");
      log.erase(0, log.find("\r\n") == std::string::npos ? 0 : log.find("\r\n") + 2);
      replaceAll(log, "\r\n", "\n");
      return log;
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
   const ProgramRun run = runGame(game, environment);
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
   const ProgramRun run = runGame(game, gameEnvironment(mRoot));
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
   const ProgramRun run = runGame(game, environment);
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
   const ProgramRun run = runGame(missing, gameEnvironment(mRoot));
   ASSERT_FALSE(run.timedOut) << describe(run);
   EXPECT_NE(run.exitCode, 0) << describe(run);
   EXPECT_NE(run.err.find("Cannot enter the game folder \"" + missing.string() + "\"."), std::string::npos)
      << describe(run);
   EXPECT_FALSE(fs::exists(mRoot / "elsewhere" / "console.log")) << describe(run);
}
