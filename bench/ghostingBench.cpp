// Times a server ghosting 1,000 SimpleNetObjects to 8 client processes over 127.0.0.1, every
// object changing its message each 32 ms tick, at the top negotiated rates (32 packets of 450
// bytes a second each way). All are this program started as games ("--engine" and a game folder)
// on the real main loop; the program adds two script functions: the process's processor time
// and the packets its connections have sent.
//
// Reported: the server's processor time per tick and per packet sent, over 200 ticks once every
// client has all ghost-always objects; the target is at most a tenth of the tick (3.2 ms), with
// every client ending with 1,000 ghosts.
//
//    build/bench/bench_ghosting [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release.

#include "wholeProcessRuns.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "host/hostMemory.h"
#include "net/netConnection.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   namespace fs = std::filesystem;

   // Objects goes into the server's script and is also the ghost count every client must report,
   // so changing it here keeps the two in step.
   constexpr int Objects = 1000;
   constexpr int Clients = 8;
   constexpr int Ticks = 200;
   // TickMs enters only the printed ratio. The pace itself comes from schedule(32, 0, tick) in the
   // server's script, so the two have to change together, and TargetMs with them as a tenth of the
   // tick.
   constexpr double TickMs = 32.0;
   constexpr double TargetMs = 3.2;
}

ConsoleFunction(benchCpuMicroseconds, F32, 1, 1, "() The processor time of this process in microseconds.")
{
   // This clock counts the processor time of all the process's threads and stands still while they
   // sleep, so waiting between ticks costs nothing in the figure.
   timespec time;
   clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
   return F32(double(time.tv_sec) * 1e6 + double(time.tv_nsec) / 1e3);
}

ConsoleFunction(benchPacketsSent, S32, 1, 1, "() The data packets this process's connections have sent.")
{
   // Each connection's last send sequence number serves as its packet count. A connection that
   // leaves the list takes its count along, so a difference of two calls is meaningful only while
   // the same connections stay open. Without connections the sum is 0.
   S32 packets = 0;
   for (NetConnection* walk = NetConnection::getConnectionList(); walk != nullptr; walk = walk->getNext())
   {
      packets += S32(walk->getLastSendSequence());
   }
   return packets;
}

namespace
{
   int runEngine(const char* gameFolder)
   {
      Host::keepFreedMemoryForReuse();
      // Both functions are declared before winMain, because the game's script runs inside that
      // call and uses them.
      ConsoleDeclare(benchCpuMicroseconds);
      ConsoleDeclare(benchPacketsSent);
      const char* argv[] = {"bench_ghosting", "-project", gameFolder};
      return Platform::winMain(3, argv);
   }

   // Server and clients get the same text, so both ends ask for the same rates.
   const char* const Rates = "$pref::Net::BindAddress = \"127.0.0.1\";\n"
                             "$pref::Net::PacketRateToServer = 32;\n"
                             "$pref::Net::PacketRateToClient = 32;\n"
                             "$pref::Net::PacketSize = 450;\n";

   // The script ticks from the start, before any client is there. The eighth client to receive its
   // ghost-always objects sets the starting figures, and the run finishes when $tick is 200
   // further on: starting at 90, it ends at 290. Testing $clients first keeps $startTick from
   // being used before it is set. The message contains the tick number, so it differs every tick.
   void writeServerGame(const fs::path& game, int port)
   {
      std::ostringstream script;
      // The result line has three fields: microseconds per tick, microseconds per packet, and
      // packets. With 400000 us and 1600 packets over 200 ticks it reads 2000, 250 and 1600. The
      // server stays up another second after sending Finish, so the commands can go out before it
      // quits. The quit scheduled at 120 seconds ends a run whose clients never all arrive.
      script << "setLogMode(2);\n"
             << Rates << "setNetPort(" << port << ");\nallowConnections(true);\n"
             << "for (%i = 0; %i < " << Objects << "; %i++)\n   $object[%i] = new SimpleNetObject();\n"
             << "$clients = 0;\n$tick = 0;\n"
                "function GameConnection::onConnect(%this)\n{\n   %this.activateGhosting();\n}\n"
                "function GameConnection::onGhostAlwaysObjectsReceived(%this)\n{\n"
                "   $clients++;\n"
             << "   if ($clients == " << Clients << ")\n   {\n"
             << "      $startCpu = benchCpuMicroseconds();\n      $startPackets = benchPacketsSent();\n"
                "      $startTick = $tick;\n   }\n}\n"
                "function tick()\n{\n"
             << "   for (%i = 0; %i < " << Objects << "; %i++)\n      $object[%i].setMessage(\"m\" @ $tick);\n"
             << "   $tick++;\n"
             << "   if ($clients == " << Clients << " && $tick - $startTick == " << Ticks << ")\n"
             << "   {\n      finish();\n      return;\n   }\n   schedule(32, 0, tick);\n}\n"
                "function finish()\n{\n"
                "   %cpu = benchCpuMicroseconds() - $startCpu;\n"
                "   %packets = benchPacketsSent() - $startPackets;\n"
             << "   echo(\"result \" @ %cpu / " << Ticks << " @ \" \" @ %cpu / %packets @ \" \" @ %packets);\n"
             << "   for (%i = 0; %i < ClientGroup.getCount(); %i++)\n"
                "      commandToClient(ClientGroup.getObject(%i), 'Finish');\n"
                "   schedule(1000, 0, quit);\n}\n"
                "tick();\n"
                "schedule(120000, 0, quit);\n";
      writeFile(game / "main.cs", script.str());
   }

   void writeClientGame(const fs::path& game, int port)
   {
      std::ostringstream script;
      // The client sets port 0 for itself; the port passed in is the server's, which is in use on
      // the same address. The ghost count is echoed before quit, while the connection still
      // exists, and only once the server's Finish command calls clientCmdFinish.
      script << Rates << "setNetPort(0);\n"
             << "$connection = new GameConnection();\n$connection.connect(\"127.0.0.1:" << port << "\");\n"
             << "function clientCmdFinish()\n{\n   setLogMode(2);\n"
                "   echo(\"result \" @ $connection.getGhostsActive());\n   quit();\n}\n"
                "schedule(120000, 0, quit);\n";
      writeFile(game / "main.cs", script.str());
   }

   std::string resultOf(const fs::path& log)
   {
      // A log without a result, as after the 120 second cut-off, ends in a failure naming the log
      // instead of being read as a number.
      const std::string result = resultLine(log);
      if (result == "(none)")
      {
         benchFail("no result in " + log.string());
      }
      return result;
   }

   struct Figures
   {
      double msPerTick;
      double usPerPacket;
   };

   Figures runOnce(const BenchStart& start, int port)
   {
      // The server is started before the clients that connect to it, and every process gets an
      // environment folder and an output file of its own.
      const fs::path serverGame = start.root / "server";
      std::vector<StartedProcess> clients;
      const StartedProcess server = startProcess({start.self, "--engine", serverGame.string()},
                                                 gameEnvironment(start.root / "server-folders"),
                                                 start.root / "server-output.txt");
      for (int i = 0; i < Clients; ++i)
      {
         const fs::path game = start.root / ("client" + std::to_string(i));
         clients.push_back(startProcess({start.self, "--engine", game.string()},
                                        gameEnvironment(start.root / ("client-folders" + std::to_string(i))),
                                        start.root / ("client-output" + std::to_string(i) + ".txt")));
      }
      // Logs are read only after all nine processes have ended, so their result lines are
      // complete. Waiting for the server also matters to the next run, which uses the same port.
      for (const StartedProcess& client : clients)
      {
         finishProcess(client);
      }
      finishProcess(server);

      for (int i = 0; i < Clients; ++i)
      {
         const std::string ghosts = resultOf(start.root / ("client" + std::to_string(i)) / "console.log");
         // A client short of ghosts means the server did less work than intended, so its timing is
         // rejected rather than averaged in.
         if (std::atoi(ghosts.c_str()) != Objects)
         {
            benchFail("client " + std::to_string(i) + " ended with " + ghosts + " ghosts");
         }
      }
      std::istringstream fields(resultOf(serverGame / "console.log"));
      double usPerTick = 0;
      double usPerPacket = 0;
      // Only the first two fields are taken; the packet total after them stays unread. Dividing by
      // 1000 turns 2500 us into 2.5 ms.
      fields >> usPerTick >> usPerPacket;
      return {usPerTick / 1000.0, usPerPacket};
   }
}

int main(int argc, char** argv)
{
   // The processes started by runOnce come in here and go no further; otherwise each would start a
   // benchmark of its own.
   if (argc == 3 && std::strcmp(argv[1], "--engine") == 0)
   {
      return runEngine(argv[2]);
   }
   const BenchStart start = startBench(argc, argv, "bench-ghosting", 3);
   // A port of its own, away from the engine's tests and the other network benchmark.
   const int port = 28910;
   // The scripts are the same for every run, so they are written once, before the first.
   writeServerGame(start.root / "server", port);
   for (int i = 0; i < Clients; ++i)
   {
      writeClientGame(start.root / ("client" + std::to_string(i)), port);
   }

   std::vector<double> perTick;
   std::vector<double> perPacket;
   for (int run = 0; run < start.runs; ++run)
   {
      const Figures figures = runOnce(start, port);
      perTick.push_back(figures.msPerTick);
      perPacket.push_back(figures.usPerPacket);
   }
   // The two medians are taken separately, so the time per tick and the time per packet may come
   // from different runs.
   const double tick = median(perTick);
   std::printf("server ghosting %d objects to %d clients, %d ticks, median of %d runs\n", Objects, Clients, Ticks,
               start.runs);
   std::printf("%-34s %10.3f  (tick %.0f ms, ratio %.3f, target at most %.1f ms)\n", "processor per tick, ms", tick,
               TickMs, tick / TickMs, TargetMs);
   std::printf("%-34s %10.3f\n", "processor per packet, us", median(perPacket));
   // The verdict is only printed: the exit status is 0 either way.
   std::printf("%s\n", tick <= TargetMs ? "within the target" : "OVER THE TARGET");
   return 0;
}
