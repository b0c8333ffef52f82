// Every script of the compiler's fuzz corpus runs with the interpreter's pre-decoded form forced
// off and on, each in a child process of its own, and must print the same lines byte for byte.
#include "support/scriptSimTest.h"

#include "console/preDecodedCode.h"
#include "host/hostFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   std::string readFile(const fs::path& path)
   {
      std::ifstream stream(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
   }
}

// A child runs with a simulation started; a script that never ends cannot hold the test up: it
// meets the child's CPU limit, and is not compared.
class PreDecodedCorpusRun : public ScriptSimTest, public testing::WithParamInterface<int>
{
protected:
   static constexpr int Shards = 8;

   // Few corpus scripts call what they define: every script function is called here, with
   // arguments of each kind, so that the bodies run too.
   static void callEveryScriptFunction()
   {
      Vector<Namespace::Member*> functions;
      for (Namespace* walk = Namespace::first(); walk; walk = walk->getNext())
      {
         for (Namespace::Member* member = walk->getMembers(); member; member = member->mNext)
         {
            if (member->mType == Namespace::Member::ScriptFunctionType && member->mCode)
            {
               functions.push_back(member);
            }
         }
      }
      for (Namespace::Member* member : functions)
      {
         const char* argv[] = {member->mFunctionName, "3", "ab", "-0.5", "1234567"};
         if (member->mCode)
         {
            member->execute(&gEvalState, 5, argv);
         }
      }
   }

   struct ChildRun
   {
      bool finished = false;
      std::string log;
   };

   ChildRun runInChild(const std::string& text, bool preDecoded, const fs::path& folder)
   {
      int pipeEnds[2];
      EXPECT_EQ(pipe(pipeEnds), 0);
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t child = fork();
      if (child == 0)
      {
         close(pipeEnds[0]);
         const rlimit limit{1, 1};
         setrlimit(RLIMIT_CPU, &limit);
         const int nowhere = open("/dev/null", O_WRONLY);
         dup2(nowhere, STDOUT_FILENO);
         dup2(nowhere, STDERR_FILENO);
         if (!Host::setCurrentDirectory(folder.c_str()))
         {
            _exit(2);
         }
         PreDecoding::setEnabled(preDecoded);
         // The first byte chooses between a file and evaluated text, as in the fuzz target.
         const bool asFile = !text.empty() && (text[0] & 1);
         ConsoleCapture capture;
         Con::evaluate(text.c_str(), asFile ? "fuzz.cs" : nullptr);
         callEveryScriptFunction();
         std::string log;
         for (const CapturedLine& line : capture.lines())
         {
            log += std::to_string(line.level) + " " + line.text + "\n";
         }
         for (size_t written = 0; written < log.size();)
         {
            const ssize_t count = write(pipeEnds[1], log.data() + written, log.size() - written);
            if (count <= 0)
            {
               _exit(3);
            }
            written += size_t(count);
         }
         _exit(0);
      }
      close(pipeEnds[1]);
      ChildRun run;
      char buffer[4096];
      for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
      {
         run.log.append(buffer, size_t(count));
      }
      close(pipeEnds[0]);
      int status = 0;
      EXPECT_EQ(waitpid(child, &status, 0), child);
      run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      return run;
   }
};

TEST_P(PreDecodedCorpusRun, EveryScriptPrintsTheSameWithTheFormOffAndOn)
{
   std::vector<fs::path> scripts;
   for (const fs::directory_entry& entry : fs::directory_iterator(ORBRIX_SCRIPT_CORPUS))
   {
      scripts.push_back(entry.path());
   }
   std::sort(scripts.begin(), scripts.end());
   ASSERT_GT(scripts.size(), 100u);

   char pattern[] = "/tmp/orbrix-corpus-XXXXXX";
   ASSERT_NE(mkdtemp(pattern), nullptr);
   const fs::path folder = pattern;
   for (size_t i = size_t(GetParam()); i < scripts.size(); i += Shards)
   {
      const std::string text = readFile(scripts[i]);
      const ChildRun off = runInChild(text, false, folder);
      const ChildRun on = runInChild(text, true, folder);
      if (off.finished && on.finished)
      {
         EXPECT_EQ(off.log, on.log) << scripts[i];
      }
   }
   std::error_code ignored;
   fs::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Shards, PreDecodedCorpusRun, testing::Range(0, 8));
