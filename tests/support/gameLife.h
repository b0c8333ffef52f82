#pragma once
// The game's life (start-up, passes, shutdown) happens once per process, so each test lives it
// in a child process of its own. The child's services note their calls, and the test body its
// observations, into a trace that the parent reads back with the child's output and exit.

#include "support/nativeCall.h"
#include "support/savedEnvironment.h"
#include "support/scratchFolder.h"

#include "console/console.h"
#include "console/namespace.h"
#include "console/scriptEvalState.h"
#include "core/stringTable.h"
#include "game/voriDadi.h"
#include "platform/processor.h"
#include "platform/serviceTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct LifeRecord
{
   bool exited = false;
   int exitCode = -1;
   int signal = 0;
   std::vector<std::string> trace;
   std::string out;
   std::string err;

   bool has(const std::string& line) const
   {
      return std::find(trace.begin(), trace.end(), line) != trace.end();
   }

   // The trace lines that start with one of the prefixes, in order.
   std::vector<std::string> only(const std::vector<std::string>& prefixes) const
   {
      std::vector<std::string> lines;
      for (const std::string& line : trace)
      {
         for (const std::string& prefix : prefixes)
         {
            if (line.rfind(prefix, 0) == 0)
            {
               lines.push_back(line);
               break;
            }
         }
      }
      return lines;
   }

   // The trace lines after the first occurrence of from and before the next occurrence of to
   // (or the end).
   std::vector<std::string> between(const std::string& from, const std::string& to) const
   {
      auto start = std::find(trace.begin(), trace.end(), from);
      if (start == trace.end())
      {
         return {};
      }
      ++start;
      return std::vector<std::string>(start, std::find(start, trace.end(), to));
   }
};

class GameLifeTest : public ScratchFolder
{
protected:
   void SetUp() override
   {
      ScratchFolder::SetUp();
      std::filesystem::create_directories(path("run"));
      remember("XDG_RUNTIME_DIR");
      remember("ORBRIX_ALERT_ANSWER");
      setenv("XDG_RUNTIME_DIR", path("run").c_str(), 1);
      setenv("ORBRIX_ALERT_ANSWER", "ok", 1);
   }

   void TearDown() override
   {
      mEnvironment.restore();
      ScratchFolder::TearDown();
   }

   // Keeps an environment variable's value, restored after the test.
   void remember(const char* name) { mEnvironment.remember(name); }

   // Runs body in a child process with the trace listening; the child ends after it.
   LifeRecord live(const std::function<void()>& body)
   {
      const std::string tracePath = path("trace.txt");
      const std::string outPath = path("out.txt");
      const std::string errPath = path("err.txt");
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t child = fork();
      if (child == 0)
      {
         sTraceFile = open(tracePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
         const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
         dup2(out, STDOUT_FILENO);
         dup2(err, STDERR_FILENO);
         ServiceTrace::setListener(writeTrace);
         Con::addConsumer(writeConsoleLine);
         // The start-up's processor report does not spend a second timing the processor.
         Processor::setTimedSecondSource([]() -> U64 { return 1000000000; });
         // The game's start-up makes its own string table.
         StringTable::destroy();
         // A test application object of another test may have taken the game's place.
         if (dynamic_cast<VoriDadi*>(Game) == nullptr)
         {
            new VoriDadi();
         }
         body();
         std::fflush(stdout);
         std::fflush(stderr);
         _exit(0);
      }

      LifeRecord record;
      int status = 0;
      EXPECT_EQ(waitpid(child, &status, 0), child);
      record.exited = WIFEXITED(status);
      record.exitCode = record.exited ? WEXITSTATUS(status) : -1;
      record.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      std::istringstream trace(readFile("trace.txt"));
      for (std::string line; std::getline(trace, line);)
      {
         record.trace.push_back(line);
      }
      record.out = readFile("out.txt");
      record.err = readFile("err.txt");
      return record;
   }

   // In the child: an observation of the test body, kept in the trace in order with the calls.
   static void observe(const std::string& text) { ServiceTrace::note(text.c_str()); }

   // In the child: calls a global script function the way a script call reaches it.
   static std::string call(std::vector<const char*> argv) { return callNative(argv); }

   static void writeTrace(const char* line)
   {
      const std::string text = std::string(line) + "\n";
      [[maybe_unused]] ssize_t written = write(sTraceFile, text.data(), text.size());
   }

   static void writeConsoleLine(S32, const char* line)
   {
      writeTrace((std::string("[console] ") + line).c_str());
   }

private:
   static inline int sTraceFile = -1;
   SavedEnvironment mEnvironment;
};
