/*
 * Starts the built game as a child process in a scratch folder and checks its exit code and what
 * it writes to the output and error streams. runExecutable builds the child's environment, sends
 * its streams to files in that folder, waits for it to end and returns all three results as a Run.
 * SetUp must come first, since it makes the runtime folder and skips the test when there is no
 * executable to start. In the second test the test process itself claims the instance lock, in the
 * same runtime folder the child is given, and holds it while the child runs.
 */
#include "support/scratchFolder.h"

#include "host/hostInstanceLock.h"

#include <climits>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
   // Runs the built executable in a fresh folder, as a player would start it there.
   class ExecutableRun : public ScratchFolder
   {
   protected:
      static std::string executablePath()
      {
         char self[PATH_MAX] = {};
         // readlink does not terminate what it writes. The zero-filled buffer and the one byte
         // held back keep the path a proper string.
         if (readlink("/proc/self/exe", self, sizeof(self) - 1) < 0)
         {
            return "";
         }
         // The test programs are built in tests/ below the folder that holds the executable.
         return (std::filesystem::path(self).parent_path().parent_path() / "orbrix").string();
      }

      struct Run
      {
         // Stays -1 when the child could not be started or was ended by a signal. A normal exit
         // gives 0 to 255, so the two cannot be confused.
         int exitCode = -1;
         std::string out;
         std::string err;
      };

      Run runExecutable()
      {
         std::vector<std::string> environment;
         for (char** entry = environ; *entry != nullptr; entry++)
         {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            // The inherited values of both variables are dropped before the test's own are added,
            // because with two entries of one name it would be open which one the child reads.
            if (name != "XDG_RUNTIME_DIR" && name != "ORBRIX_ALERT_ANSWER")
            {
               environment.push_back(text);
            }
         }
         environment.push_back("XDG_RUNTIME_DIR=" + path("run"));
         environment.push_back("ORBRIX_ALERT_ANSWER=ok");
         // These pointers lead into the strings of environment, so that vector must not change
         // from here until the spawn.
         std::vector<char*> envp;
         for (std::string& entry : environment)
         {
            envp.push_back(entry.data());
         }
         envp.push_back(nullptr);

         const std::string executable = executablePath();
         posix_spawn_file_actions_t actions;
         posix_spawn_file_actions_init(&actions);
         // With files in place of pipes the child can write any amount while the parent does
         // nothing but wait for it.
         posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path("out.txt").c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
         posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, path("err.txt").c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
         posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
         char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};
         pid_t child = 0;
         Run run;
         const int started = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv, envp.data());
         posix_spawn_file_actions_destroy(&actions);
         EXPECT_EQ(started, 0) << executable;
         if (started != 0)
         {
            return run;
         }
         // The files are read only after the wait, when the child can write no more to them.
         int status = 0;
         waitpid(child, &status, 0);
         run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
         run.out = readFile("out.txt");
         run.err = readFile("err.txt");
         return run;
      }

      void SetUp() override
      {
         // The base must run first, as path needs the scratch folder. A skip raised in SetUp keeps
         // the test body from running.
         ScratchFolder::SetUp();
         std::filesystem::create_directories(path("run"));
         if (!std::filesystem::exists(executablePath()))
         {
            GTEST_SKIP() << "the executable is not built: " << executablePath();
         }
      }
   };
}

TEST_F(ExecutableRun, WithoutAnEntryScriptItShowsBothAlertsAndEndsWithAFailure)
{
   // The child inherits the current directory, and no main.cs has been put into the scratch
   // folder.
   const Run run = runExecutable();
   EXPECT_EQ(run.exitCode, 1);
   EXPECT_EQ(run.err, "Error: Failed to open \"main.cs\".\n"
                      "Error: Failed to initialize game, shutting down.\n");
   EXPECT_EQ(run.out, "");
}

TEST_F(ExecutableRun, ASecondCopyEndsQuietly)
{
   const char* previous = std::getenv("XDG_RUNTIME_DIR");
   // Copied because the setenv below may invalidate the text getenv points to.
   const std::string saved = previous != nullptr ? previous : "";
   setenv("XDG_RUNTIME_DIR", path("run").c_str(), 1);
   const S32 firstCopy = Host::claimInstanceLock("ZodIvozir");
   if (previous != nullptr)
   {
      setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
   }
   else
   {
      unsetenv("XDG_RUNTIME_DIR");
   }
   // Checked only after the variable is restored, so that a failure here does not leave later
   // tests with the changed value.
   ASSERT_GE(firstCopy, 0);

   const Run run = runExecutable();
   // Released only after runExecutable has waited for the child, so the lock is held for the
   // child's whole life.
   Host::releaseInstanceLock(firstCopy);
   EXPECT_EQ(run.exitCode, 0);
   EXPECT_EQ(run.err, "");
   EXPECT_EQ(run.out, "");
}
