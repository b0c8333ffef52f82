/*
 * Starts real programs through ExecuteThread and checks what it reports about them. Constructing
 * the object starts the program, hasProcess tells whether that worked, and join waits for the
 * worker. processEnded is read after join, and tells a program that ended from one that never
 * started or whose wait was stopped.
 */
#include "support/scratchFolder.h"

#include "platform/threads/executeThread.h"

#include <filesystem>
#include <string>

namespace
{
   using ShellExecuteWorker = ScratchFolder;

   // Arguments for tail that keep it running exactly as long as this test program.
   std::string outliveNothing()
   {
      // Following /dev/null has no end of its own; --pid makes tail quit once this process is
      // gone, checked every 0.1 seconds, so no program is left behind.
      return "-f -s 0.1 --pid=" + std::to_string(getpid()) + " /dev/null";
   }

   TEST_F(ShellExecuteWorker, WaitsForAProgramToEnd)
   {
      for (const char* program : {"/bin/true", "/bin/false"})
      {
         ExecuteThread thread(program, nullptr, nullptr);
         ASSERT_TRUE(thread.hasProcess()) << program;
         EXPECT_TRUE(thread.join());
         EXPECT_FALSE(thread.isAlive());
         // Ending is what counts, not the program's exit status.
         EXPECT_TRUE(thread.processEnded()) << program;
      }
   }

   TEST_F(ShellExecuteWorker, ProgramsThatCannotStartRunNoWait)
   {
      std::filesystem::create_directories(path("plain"));
      writeFile("notProgram", "text");
      struct StartCase
      {
         const char* executable;
         const char* directory;
      };
      // In order: no such file, a name missing from the current directory, a file without execute
      // permission, a directory, an empty name, and a good program with a bad working directory.
      const StartCase cases[] = {
         {"/nonexistent/program", nullptr},
         {"missing", nullptr},
         {"notProgram", nullptr},
         {"plain", nullptr},
         {"", nullptr},
         {"/bin/true", "/nonexistent/directory"},
      };
      for (const StartCase& c : cases)
      {
         ExecuteThread thread(c.executable, nullptr, c.directory);
         EXPECT_FALSE(thread.hasProcess()) << c.executable;
         EXPECT_FALSE(thread.isAlive()) << c.executable;
         // Joining succeeds even though there is nothing to wait for.
         EXPECT_TRUE(thread.join());
         EXPECT_FALSE(thread.processEnded()) << c.executable;
      }
   }

   TEST_F(ShellExecuteWorker, StopRequestEndsTheWaitBeforeTheProgram)
   {
      // The argument string is a temporary that dies with this statement, so the constructor must
      // be done with the pointer when it returns.
      ExecuteThread thread("/usr/bin/tail", outliveNothing().c_str(), nullptr);
      ASSERT_TRUE(thread.hasProcess());
      thread.requestStop();
      // tail runs as long as this test program, so join can return only because the wait was
      // stopped.
      EXPECT_TRUE(thread.join());
      EXPECT_FALSE(thread.processEnded());
   }

   TEST_F(ShellExecuteWorker, DestructionStopsARunningWait)
   {
      ExecuteThread* thread = new ExecuteThread("/usr/bin/tail", outliveNothing().c_str(), nullptr);
      ASSERT_TRUE(thread->hasProcess());
      EXPECT_TRUE(thread->isAlive());
      // A destructor that waited for tail to end would hang here.
      delete thread;
   }

   TEST_F(ShellExecuteWorker, PassesWordsUninterpretedInTheGivenDirectory)
   {
      std::filesystem::create_directories(path("work"));
      // Quotes group words, but no shell sees the rest: touch receives "a;b" and "$(c)" literally
      // and creates four files.
      ExecuteThread thread("/usr/bin/touch", "\"two words\" plain a;b $(c)", path("work").c_str());
      ASSERT_TRUE(thread.hasProcess());
      EXPECT_TRUE(thread.join());
      EXPECT_TRUE(thread.processEnded());

      for (const char* name : {"two words", "plain", "a;b", "$(c)"})
      {
         EXPECT_TRUE(std::filesystem::exists(path("work/") + name)) << name;
      }
      EXPECT_FALSE(std::filesystem::exists(path("two words")));
   }

   TEST_F(ShellExecuteWorker, FindsARelativeProgramFromTheCurrentDirectory)
   {
      std::filesystem::create_directories(path("bin"));
      std::filesystem::create_directories(path("work"));
      std::filesystem::create_symlink("/usr/bin/touch", path("bin/tool"));

      // The program is found from the engine's directory, not from the one it runs in.
      ExecuteThread thread("./work/../bin/tool", "made", path("work").c_str());
      ASSERT_TRUE(thread.hasProcess());
      EXPECT_TRUE(thread.join());
      EXPECT_TRUE(std::filesystem::exists(path("work/made")));
   }
}
