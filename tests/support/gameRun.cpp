/*
 * Starts programs with posix_spawn, collects their exit codes and output, and builds a test
 * fixture for games on top. Each start yields a StartedProgram whose stdout and stderr go to files
 * in its output folder; waitForProgram or hasEnded later reaps the process and reads those files
 * into a ProgramRun. A process can be reaped once, so only one of the two may report its end. The
 * fixture gives each test a temporary root, and its runs share the out.txt and err.txt there, so a
 * later start truncates the earlier output.
 */
#include "support/gameRun.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace gameRun
{
   namespace fs = std::filesystem;

   namespace
   {
      const char* const ExpectedLogName = "expected.log";
      const char* const ExpectedPixelsName = "expected.pixels";
      const char* const ArchiveFolderSuffix = ".zip.d";
      // Far beyond what any game here needs, even under the sanitizers on a busy machine (the
      // engine's unit tests, the slowest, take about 80 s there on an idle one): only a game that
      // never quits reaches it.
      const std::chrono::seconds RunLimit(300);

      void finish(const StartedProgram& program, int status, ProgramRun& run)
      {
         // A program ended by a signal has no exit code and gets -1, the same value as a run that
         // never started; timedOut tells a kill at the limit apart.
         run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
         run.out = readFile(program.outputFolder / "out.txt");
         run.err = readFile(program.outputFolder / "err.txt");
      }
   }

   std::string readFile(const fs::path& path)
   {
      std::ifstream stream(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
   }

   void replaceAll(std::string& text, const std::string& from, const std::string& to)
   {
      // The search resumes behind the inserted text, so a replacement that contains the searched
      // text ends too: "a" to "aa" turns "aba" into "aabaa".
      for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      {
         text.replace(at, from.size(), to);
      }
   }

   StartedProgram startProgram(const std::vector<std::string>& arguments, const fs::path& workingDirectory,
                               std::vector<std::string> environment, const fs::path& outputFolder)
   {
      // argv and envp only point into the strings of arguments and environment, which must stay
      // unchanged until posix_spawn returns; both arrays end with a null pointer.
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
      // File actions run in the order they were added, so a relative output folder is still
      // resolved from the caller's directory, before the child changes into its own.
      posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
      StartedProgram program;
      program.outputFolder = outputFolder;
      // posix_spawn does not search PATH, so the first argument has to be a path to the
      // executable.
      const int started = posix_spawn(&program.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
      posix_spawn_file_actions_destroy(&actions);
      if (started != 0)
      {
         ADD_FAILURE() << "cannot start " << arguments[0];
         // A pid of 0 marks a program that never started; the waiting functions test for it,
         // because waitpid with 0 would wait for any child of the process group.
         program.pid = 0;
      }
      return program;
   }

   bool hasEnded(const StartedProgram& program, ProgramRun& run)
   {
      int status = 0;
      // WNOHANG makes waitpid return 0 while the child still runs. A program that never started
      // counts as ended, and run is then left as it was.
      if (program.pid == 0 || waitpid(program.pid, &status, WNOHANG) == 0)
      {
         return program.pid == 0;
      }
      finish(program, status, run);
      return true;
   }

   ProgramRun waitForProgram(const StartedProgram& program)
   {
      ProgramRun run;
      if (program.pid == 0)
      {
         return run;
      }
      const auto deadline = std::chrono::steady_clock::now() + RunLimit;
      int status = 0;
      while (waitpid(program.pid, &status, WNOHANG) == 0)
      {
         if (std::chrono::steady_clock::now() > deadline)
         {
            kill(program.pid, SIGKILL);
            // After SIGKILL this blocking wait reaps the child, so no zombie stays behind and the
            // output files are complete as far as the program wrote them.
            waitpid(program.pid, &status, 0);
            run.timedOut = true;
            break;
         }
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      finish(program, status, run);
      return run;
   }

   bool waitForLogLine(const StartedProgram& program, const fs::path& game, const std::string& line,
                       ProgramRun& ended)
   {
      // The added newline ties the match to the end of a line: waiting for "score 1" is not
      // satisfied by "score 10".
      return waitForLogText(program, game, line + "\n", ended);
   }

   bool waitForLogText(const StartedProgram& program, const fs::path& game, const std::string& text,
                       ProgramRun& ended)
   {
      const auto deadline = std::chrono::steady_clock::now() + RunLimit;
      while (std::chrono::steady_clock::now() < deadline)
      {
         // The whole log is read again on each round. When the text is found the program has not
         // been reaped here, so the caller still has to wait for it; the same holds when the
         // deadline passes.
         if (logLines(game).find(text) != std::string::npos)
         {
            return true;
         }
         if (hasEnded(program, ended))
         {
            return false;
         }
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return false;
   }

   ProgramRun runProgram(const std::vector<std::string>& arguments, const fs::path& workingDirectory,
                         std::vector<std::string> environment, const fs::path& outputFolder)
   {
      return waitForProgram(startProgram(arguments, workingDirectory, std::move(environment), outputFolder));
   }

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
         // Inherited entries whose name is set in own are dropped, so no name appears twice:
         // "HOME=/x" gives the name "HOME" and is left out.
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

   std::string logLines(const fs::path& game)
   {
      std::string log = readFile(game / "console.log");
      // Cuts everything through the first CR LF, or nothing when there is none:
      // "date\r\nready\r\n" becomes "ready\n".
      log.erase(0, log.find("\r\n") == std::string::npos ? 0 : log.find("\r\n") + 2);
      replaceAll(log, "\r\n", "\n");
      return log;
   }

   void GameRun::SetUp()
   {
      // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
      // array.
      char pattern[] = "/tmp/orbrix-game-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      mRoot = pattern;
      for (const char* folder : {"run", "data", "home", "tmp"})
      {
         fs::create_directories(mRoot / folder);
      }
   }

   void GameRun::TearDown()
   {
      // After a failure the root stays on disk, where describe points to it. This also skips the
      // removal when mkdtemp failed and mRoot is empty.
      if (!HasFailure())
      {
         std::error_code ignored;
         fs::remove_all(mRoot, ignored);
      }
   }

   void GameRun::copyGame(const fs::path& source, const fs::path& copy, bool top)
   {
      fs::create_directories(copy);
      for (const fs::directory_entry& entry : fs::directory_iterator(source))
      {
         const std::string name = entry.path().filename().string();
         // Only the top folder's expected files are left out; the recursion passes false, so files
         // of the same names deeper down are copied.
         if (top && (name == ExpectedLogName || name == ExpectedPixelsName))
         {
            continue;
         }
         if (entry.is_directory() && name.size() > strlen(ArchiveFolderSuffix) && name.ends_with(ArchiveFolderSuffix))
         {
            // Dropping the last two characters removes ".d": "data.zip.d" is packed as "data.zip".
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

   void GameRun::packArchive(const fs::path& folder, const fs::path& archive)
   {
      // zip runs inside the folder and packs ".", so entry names are relative to it; the archive
      // path should therefore be absolute.
      const ProgramRun zip = runProgram({"/usr/bin/zip", "-q", "-r", "-X", "-D", archive.string(), "."}, folder,
                                        gameEnvironment(mRoot), mRoot);
      ASSERT_EQ(zip.exitCode, 0) << "zip failed for " << folder << ": " << zip.err;
   }

   StartedProgram GameRun::startGame(const std::string& executable, const fs::path& folder,
                                     const std::vector<std::string>& environment,
                                     const std::vector<std::string>& gameArguments)
   {
      // The working directory is neither the game's folder nor the test's, so the game has to find
      // its files through -project, and a relative folder would be resolved from here.
      const fs::path elsewhere = mRoot / "elsewhere";
      fs::create_directories(elsewhere);
      std::vector<std::string> arguments{executable, "-project", folder.string()};
      arguments.insert(arguments.end(), gameArguments.begin(), gameArguments.end());
      return startProgram(arguments, elsewhere, environment, mRoot);
   }

   ProgramRun GameRun::runGame(const std::string& executable, const fs::path& folder,
                               const std::vector<std::string>& environment)
   {
      return waitForProgram(startGame(executable, folder, environment));
   }

   ProgramRun GameRun::runWindowedGame(const std::string& executable, const fs::path& folder,
                                       const std::vector<std::string>& environment)
   {
      const fs::path elsewhere = mRoot / "elsewhere";
      fs::create_directories(elsewhere);
      // With -a xvfb-run picks a free display number, and the text after -s is one argument
      // holding the server's options.
      return runProgram({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", executable, "-project",
                         folder.string()},
                        elsewhere, environment, mRoot);
   }

   std::string GameRun::describe(const ProgramRun& run) const
   {
      return "in " + mRoot.string() + "\nstdout:\n" + run.out + "\nstderr:\n" + run.err;
   }
}
