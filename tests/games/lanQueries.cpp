// LAN queries between real engine processes, in a network namespace of their own: there the
// broadcast reaches only the loopback device and the ports collide with nothing. Creating the
// namespace needs the rights CI runs with; elsewhere the test is skipped.

#include "support/gameRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace gameRun;

namespace
{
   namespace fs = std::filesystem;

   bool contains(const std::string& log, const std::string& line)
   {
      return log.find(line + "\n") != std::string::npos;
   }

   class LanQueries : public GameRun
   {
   protected:
      // Runs the shell commands inside a new network namespace with the loopback device up and
      // the broadcast address routed to it.
      ProgramRun runInNamespace(const std::string& commands)
      {
         const std::string script = "PATH=/usr/sbin:/sbin:$PATH; ip link set lo up && "
                                    "ip route add broadcast 255.255.255.255 dev lo && " +
                                    commands;
         return runProgram({"/usr/bin/unshare", "-n", "--", "/bin/sh", "-c", script}, mRoot, gameEnvironment(mRoot),
                           mRoot);
      }

      std::string game(const char* name)
      {
         const fs::path copy = mRoot / name;
         copyGame(fs::path(ORBRIX_GAMES_DIR) / name, copy);
         return "'" + std::string(ORBRIX_EXECUTABLE) + "' -project '" + copy.string() + "'";
      }
   };

   TEST_F(LanQueries, AQueryFindsTheServerOfAnotherProcessAndEndsEmptyWithoutOne)
   {
      if (runProgram({"/usr/bin/unshare", "-n", "--", "/bin/true"}, mRoot, gameEnvironment(mRoot), mRoot).exitCode != 0)
      {
         GTEST_SKIP() << "no network namespace can be made here";
      }
      const std::string alone = game("lan_query_alone");
      const std::string server = game("lan_server");
      const std::string query = game("lan_query");
      // The server takes a lock directory of its own, so both copies of the game run at once.
      fs::create_directories(mRoot / "serverRun");
      const ProgramRun run = runInNamespace(alone + " && (XDG_RUNTIME_DIR='" + (mRoot / "serverRun").string() +
                                            "' " + server + " & " + query + "; status=$?; kill $!; wait; exit $status)");
      ASSERT_FALSE(run.timedOut) << describe(run);
      ASSERT_EQ(run.exitCode, 0) << describe(run);

      const std::string aloneLog = logLines(mRoot / "lan_query_alone");
      EXPECT_TRUE(contains(aloneLog, "start, Querying LAN servers, 0")) << aloneLog;
      EXPECT_TRUE(contains(aloneLog, "LAN server ping: IP:Broadcast:28000...")) << aloneLog;
      EXPECT_TRUE(contains(aloneLog, "done, No servers found., 1")) << aloneLog;

      const std::string queryLog = logLines(mRoot / "lan_query");
      EXPECT_TRUE(contains(queryLog, "done: One server found.")) << queryLog;
      EXPECT_TRUE(contains(queryLog, "found: Namespace Server, Test, arena, 4 players at most")) << queryLog;
      EXPECT_TRUE(contains(logLines(mRoot / "lan_server"), "serving"));
   }
}
