// Two engine processes play together over the loopback device, in a network namespace of their
// own so the fixed ports collide with nothing: a refused and an accepted join password, commands
// both ways, a ghost and its update, and a disconnect whose reason reaches the server. Creating
// the namespace needs the rights CI runs with; elsewhere the test is skipped.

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

   class NetPlay : public GameRun
   {
   protected:
      std::string game(const char* name)
      {
         const fs::path copy = mRoot / name;
         copyGame(fs::path(ORBRIX_GAMES_DIR) / name, copy);
         return "'" + std::string(ORBRIX_EXECUTABLE) + "' -project '" + copy.string() + "'";
      }
   };

   TEST_F(NetPlay, AClientJoinsPlaysAndLeavesAServerOfAnotherProcess)
   {
      if (runProgram({"/usr/bin/unshare", "-n", "--", "/bin/true"}, mRoot, gameEnvironment(mRoot), mRoot).exitCode != 0)
      {
         GTEST_SKIP() << "no network namespace can be made here";
      }
      const std::string server = game("netplay_server");
      const std::string client = game("netplay_client");
      // The server takes a lock directory of its own, so both games run at once.
      fs::create_directories(mRoot / "serverRun");
      const std::string commands = "PATH=/usr/sbin:/sbin:$PATH; ip link set lo up && (XDG_RUNTIME_DIR='" +
                                   (mRoot / "serverRun").string() + "' " + server + " & " + client +
                                   "; status=$?; wait; exit $status)";
      const ProgramRun run = runProgram({"/usr/bin/unshare", "-n", "--", "/bin/sh", "-c", commands}, mRoot,
                                        gameEnvironment(mRoot), mRoot);
      ASSERT_FALSE(run.timedOut) << describe(run);
      ASSERT_EQ(run.exitCode, 0) << describe(run);

      const std::string serverLog = logLines(mRoot / "netplay_server");
      const std::string clientLog = logLines(mRoot / "netplay_client");
      EXPECT_TRUE(contains(clientLog, "rejected: CHR_PASSWORD")) << clientLog;
      EXPECT_TRUE(contains(clientLog, "accepted")) << clientLog;
      EXPECT_TRUE(contains(serverLog, "request from Bob")) << serverLog;
      EXPECT_TRUE(contains(serverLog, "connected: Bob")) << serverLog;
      EXPECT_TRUE(contains(clientLog, "welcome: Hello Bob")) << clientLog;
      EXPECT_TRUE(contains(clientLog, "Got message: Hello World!")) << clientLog;
      EXPECT_TRUE(contains(serverLog, "ready 1")) << serverLog;
      EXPECT_TRUE(contains(serverLog, "Ghost Always objects received.")) << serverLog;
      EXPECT_TRUE(contains(clientLog, "Got message: Update 1")) << clientLog;
      EXPECT_TRUE(contains(serverLog, "dropped: bye")) << serverLog;
      // The password never reaches a log.
      EXPECT_EQ(serverLog.find("secret"), std::string::npos);
      EXPECT_EQ(clientLog.find("secret"), std::string::npos);
   }
}
