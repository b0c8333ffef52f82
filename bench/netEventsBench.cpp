// Times ordered events between two game processes over 127.0.0.1: a client sends 20,000 ordered
// events of 16 bytes to a server, with the engine's NetConnection and with ENet, in the same run.
//
// The engine's pair is this program started as two games ("--engine" and a game folder): its
// main.cs opens the port, and a connection class of this program posts every event as soon as it
// is connected. ENet's pair is this program started with "--enet-server" and "--enet-client",
// with the budget a connection has in the engine: 32 packets of 450 bytes a second, so an
// outgoing bandwidth of 14,400 bytes a second, each host serviced every 32 ms (the client hands
// ENet one datagram's worth of events a round; see runEnetClient).
//
// Each event carries the monotonic time it was posted; the server takes the time it processes
// it. Reported: events a second (from the first post to the last processing), the median time
// from posting to processing, and the processor time of both processes per event.
//
//    build/bench/bench_net_events [runs]
//
// Build with -DCMAKE_BUILD_TYPE=Release.

#include "wholeProcessRuns.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "host/hostMemory.h"
#include "net/netConnection.h"
#include "net/netEvent.h"
#include "platform/platform.h"

#include <enet/enet.h>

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

   constexpr U32 Count = 20000;
   constexpr U32 EventBytes = 16;
   constexpr U32 ServiceMs = 32;
   constexpr U32 OutgoingBandwidth = 32 * 450;
   constexpr double EventsLimit = 1.0;
   constexpr double CostLimit = 1.3;

   U64 nowNanoseconds()
   {
      timespec time;
      clock_gettime(CLOCK_MONOTONIC, &time);
      return U64(time.tv_sec) * 1000000000ull + U64(time.tv_nsec);
   }

   // The 16 bytes of an event: its posting time, its index and four bytes of padding.
   struct Payload
   {
      U64 postedAt;
      U32 index;
      U32 padding;
   };

   void encode(const Payload& payload, U8* bytes)
   {
      for (U32 i = 0; i < 8; ++i)
      {
         bytes[i] = U8(payload.postedAt >> (8 * i));
      }
      for (U32 i = 0; i < 4; ++i)
      {
         bytes[8 + i] = U8(payload.index >> (8 * i));
         bytes[12 + i] = U8(payload.padding >> (8 * i));
      }
   }

   Payload decode(const U8* bytes)
   {
      Payload payload{};
      for (U32 i = 0; i < 8; ++i)
      {
         payload.postedAt |= U64(bytes[i]) << (8 * i);
      }
      for (U32 i = 0; i < 4; ++i)
      {
         payload.index |= U32(bytes[8 + i]) << (8 * i);
         payload.padding |= U32(bytes[12 + i]) << (8 * i);
      }
      return payload;
   }

   // What the server side of either pair gathers: the latency of each event in order, and when
   // the first was posted and the last processed. The result line it prints is read back by
   // the timing side.
   class Receipts
   {
   public:
      // False when the event came out of order.
      bool take(const Payload& payload)
      {
         const U64 now = nowNanoseconds();
         if (payload.index != mLatencies.size())
         {
            return false;
         }
         if (payload.index == 0)
         {
            mFirstPosted = payload.postedAt;
         }
         mLatencies.push_back(double(now - payload.postedAt) / 1e6);
         mLastProcessed = now;
         return true;
      }

      bool complete() const { return mLatencies.size() == Count; }

      // "result <events> <seconds> <median latency ms>"
      std::string resultLine() const
      {
         std::vector<double> latencies = mLatencies;
         char line[128];
         std::snprintf(line, sizeof(line), "result %zu %.6f %.3f", latencies.size(),
                       double(mLastProcessed - mFirstPosted) / 1e9, median(latencies));
         return line;
      }

   private:
      std::vector<double> mLatencies;
      U64 mFirstPosted = 0;
      U64 mLastProcessed = 0;
   };

   Receipts sReceipts;
}

// ---- The engine's pair ---------------------------------------------------------------------------

// The connection both games make: the client's posts every event once connected and quits once
// all are delivered; the server's is made for the client by the handshake.
class BenchConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   ConsoleClass(BenchConnection);

   static U32 delivered;

   bool canRemoteCreate() override { return true; }
   void onConnectionEstablished(bool initiator) override;
   void onConnectionRejected(const char* reason) override { fail(reason); }
   void onConnectTimedOut() override { fail("connect timed out"); }
   void onTimedOut() override { fail("timed out"); }
   void onDisconnect(const char*) override { Con::evaluate("quit();"); }

private:
   static void fail(const char* reason)
   {
      Con::error("bench connection failed: %s", reason);
      Con::evaluate("quit();");
   }
};

class BenchEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(BenchEvent);

   BenchEvent() = default;
   explicit BenchEvent(U32 index) : mPayload{nowNanoseconds(), index, 0} {}

   void pack(NetConnection*, BitStream* stream) override
   {
      U8 bytes[EventBytes];
      encode(mPayload, bytes);
      stream->write(EventBytes, bytes);
   }

   void unpack(NetConnection*, BitStream* stream) override
   {
      U8 bytes[EventBytes];
      stream->read(EventBytes, bytes);
      mPayload = decode(bytes);
   }

   void process(NetConnection*) override
   {
      if (!sReceipts.take(mPayload))
      {
         Con::error("event %u came out of order", mPayload.index);
         Con::evaluate("quit();");
         return;
      }
      if (sReceipts.complete())
      {
         Con::print("%s", sReceipts.resultLine().c_str());
         // Long enough for the last acknowledgements to reach the client.
         Con::evaluate("schedule(250, 0, quit);");
      }
   }

   void notifyDelivered(NetConnection*, bool madeIt) override
   {
      if (madeIt && ++BenchConnection::delivered == Count)
      {
         Con::evaluate("quit();");
      }
   }

private:
   Payload mPayload{};
};

ImplementConsoleClass(BenchConnection);
ImplementNetEventClass(BenchEvent, 1, AbstractClassRep::NetEventDirAny);

U32 BenchConnection::delivered = 0;

void BenchConnection::onConnectionEstablished(bool initiator)
{
   if (initiator)
   {
      for (U32 index = 0; index < Count; ++index)
      {
         postNetEvent(new BenchEvent(index));
      }
   }
}

namespace
{
   int runEngine(const char* gameFolder)
   {
      Host::keepFreedMemoryForReuse();
      ConsoleDeclareClass(BenchConnection);
      ConsoleDeclareClass(BenchEvent);
      const char* argv[] = {"bench_net_events", "-project", gameFolder};
      return Platform::winMain(3, argv);
   }

   void writeEngineGame(const fs::path& game, bool server, int port)
   {
      fs::create_directories(game);
      std::ofstream out(game / "main.cs", std::ios::binary);
      out << "setLogMode(2);\n"
             "$pref::Net::BindAddress = \"127.0.0.1\";\n"
             "$pref::Net::PacketRateToServer = 32;\n"
             "$pref::Net::PacketRateToClient = 32;\n"
             "$pref::Net::PacketSize = 450;\n";
      if (server)
      {
         out << "setNetPort(" << port << ");\nallowConnections(true);\n";
      }
      else
      {
         out << "setNetPort(0);\n"
                "new BenchConnection(Client);\n"
                "Client.connect(\"127.0.0.1:"
             << port << "\");\n";
      }
      if (!out)
      {
         benchFail("cannot write " + game.string());
      }
   }

   // ---- ENet's pair ------------------------------------------------------------------------------

   ENetHost* makeHost(const ENetAddress* address)
   {
      if (enet_initialize() != 0)
      {
         benchFail("enet_initialize failed");
      }
      ENetHost* host = enet_host_create(address, 1, 1, 0, OutgoingBandwidth);
      if (!host)
      {
         benchFail("enet_host_create failed");
      }
      return host;
   }

   ENetAddress loopback(int port)
   {
      ENetAddress address{};
      enet_address_set_host_ip(&address, "127.0.0.1");
      address.port = enet_uint16(port);
      return address;
   }

   int runEnetServer(int port)
   {
      const ENetAddress address = loopback(port);
      ENetHost* host = makeHost(&address);
      ENetPeer* client = nullptr;
      while (!sReceipts.complete())
      {
         ENetEvent event;
         if (enet_host_service(host, &event, ServiceMs) < 0)
         {
            benchFail("enet_host_service failed");
         }
         if (event.type == ENET_EVENT_TYPE_CONNECT)
         {
            client = event.peer;
         }
         else if (event.type == ENET_EVENT_TYPE_RECEIVE)
         {
            const bool inOrder =
               event.packet->dataLength == EventBytes && sReceipts.take(decode(event.packet->data));
            enet_packet_destroy(event.packet);
            if (!inOrder)
            {
               benchFail("an ENet packet came out of order");
            }
         }
         else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
         {
            benchFail("the ENet client went away");
         }
      }
      std::printf("%s\n", sReceipts.resultLine().c_str());
      // As the engine's server does: the last acknowledgements go out, then the client is let go.
      const U64 end = nowNanoseconds() + 250000000ull;
      ENetEvent event;
      while (nowNanoseconds() < end)
      {
         enet_host_service(host, &event, ServiceMs);
      }
      if (client)
      {
         enet_peer_disconnect(client, 0);
         enet_host_flush(host);
      }
      enet_host_destroy(host);
      enet_deinitialize();
      return 0;
   }

   // ENet's outgoing bandwidth paces only unreliable data: reliable packets go out as fast as its
   // window lets them. The budget is kept here instead: every 32 ms round hands ENet as many events
   // as one datagram of 450 bytes holds (a 4-byte header, then 6 bytes of command before each
   // event's 16). All events are posted at the start, as the engine's client posts them.
   int runEnetClient(int port)
   {
      constexpr U32 EventsPerRound = (450 - 4) / (6 + EventBytes);
      ENetHost* host = makeHost(nullptr);
      const ENetAddress address = loopback(port);
      ENetPeer* server = enet_host_connect(host, &address, 1, 0);
      // A request that comes before the server listens is refused by the system; ENet sends it
      // again, and the refusal ends only that service call.
      ENetEvent event{};
      const U64 giveUp = nowNanoseconds() + 10000000000ull;
      while (server && event.type != ENET_EVENT_TYPE_CONNECT && nowNanoseconds() < giveUp)
      {
         enet_host_service(host, &event, ServiceMs);
      }
      if (event.type != ENET_EVENT_TYPE_CONNECT)
      {
         benchFail("the ENet client could not connect");
      }
      std::vector<Payload> posted;
      for (U32 index = 0; index < Count; ++index)
      {
         posted.push_back({nowNanoseconds(), index, 0});
      }
      U32 next = 0;
      for (bool connected = true; connected;)
      {
         const U64 roundEnd = nowNanoseconds() + U64(ServiceMs) * 1000000ull;
         for (U32 sent = 0; sent < EventsPerRound && next < Count; ++sent, ++next)
         {
            U8 bytes[EventBytes];
            encode(posted[next], bytes);
            enet_peer_send(server, 0, enet_packet_create(bytes, EventBytes, ENET_PACKET_FLAG_RELIABLE));
         }
         for (U64 now = nowNanoseconds(); connected && now < roundEnd; now = nowNanoseconds())
         {
            const int serviced = enet_host_service(host, &event, enet_uint32((roundEnd - now) / 1000000ull));
            connected = serviced >= 0 && !(serviced > 0 && event.type == ENET_EVENT_TYPE_DISCONNECT);
         }
      }
      enet_host_destroy(host);
      enet_deinitialize();
      return 0;
   }

   // ---- Timing -------------------------------------------------------------------------------------

   struct Figures
   {
      double eventsPerSecond;
      double latencyMs;
      double cpuMicrosecondsPerEvent;
   };

   Figures readResult(const fs::path& file, double cpuSeconds)
   {
      std::ifstream in(file, std::ios::binary);
      std::string line;
      while (std::getline(in, line))
      {
         if (line.rfind("result ", 0) == 0)
         {
            std::istringstream fields(line.substr(7));
            size_t events = 0;
            double seconds = 0;
            double latency = 0;
            fields >> events >> seconds >> latency;
            if (events != Count || seconds <= 0)
            {
               benchFail("the server reported " + line);
            }
            return {double(Count) / seconds, latency, cpuSeconds * 1e6 / double(Count)};
         }
      }
      benchFail("no result in " + file.string());
   }

   // Both processes of a pair at once: the server first, so that it listens before the client
   // knocks (the engine's client resends its request if it comes too early). Each has folders of
   // its own, so that the engine's single-instance lock lets both run.
   Figures runPair(const std::vector<std::string>& server, const std::vector<std::string>& client,
                   const fs::path& root, const fs::path& resultFile)
   {
      const StartedProcess serverProcess =
         startProcess(server, gameEnvironment(root / "server-folders"), root / "server-output.txt");
      const StartedProcess clientProcess =
         startProcess(client, gameEnvironment(root / "client-folders"), root / "client-output.txt");
      const ProcessRun clientRun = finishProcess(clientProcess);
      const ProcessRun serverRun = finishProcess(serverProcess);
      return readResult(resultFile, clientRun.cpuSeconds + serverRun.cpuSeconds);
   }

   void printRow(const char* name, double engine, double peer, const char* unit)
   {
      std::printf("%-28s %12.3f %12.3f %8.2f  %s\n", name, engine, peer, engine / peer, unit);
   }
}

int main(int argc, char** argv)
{
   if (argc == 3 && std::strcmp(argv[1], "--engine") == 0)
   {
      return runEngine(argv[2]);
   }
   if (argc == 3 && std::strcmp(argv[1], "--enet-server") == 0)
   {
      return runEnetServer(std::atoi(argv[2]));
   }
   if (argc == 3 && std::strcmp(argv[1], "--enet-client") == 0)
   {
      return runEnetClient(std::atoi(argv[2]));
   }
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
   const fs::path root = fs::absolute(fs::path(argv[0]).parent_path() / "bench-net-events");
   fs::remove_all(root);
   const std::string self = fs::absolute(argv[0]).string();
   // Ports of their own, away from the engine's tests.
   const int enginePort = 28900;
   const int enetPort = 28901;
   writeEngineGame(root / "server", true, enginePort);
   writeEngineGame(root / "client", false, enginePort);

   std::vector<Figures> engine;
   std::vector<Figures> peer;
   for (int run = 0; run < runs; ++run)
   {
      engine.push_back(runPair({self, "--engine", (root / "server").string()},
                               {self, "--engine", (root / "client").string()}, root,
                               root / "server" / "console.log"));
      peer.push_back(runPair({self, "--enet-server", std::to_string(enetPort)},
                             {self, "--enet-client", std::to_string(enetPort)}, root,
                             root / "server-output.txt"));
   }
   const auto medianOf = [](const std::vector<Figures>& runs, double Figures::*field)
   {
      std::vector<double> values;
      for (const Figures& figures : runs)
      {
         values.push_back(figures.*field);
      }
      return median(values);
   };
   const double events = medianOf(engine, &Figures::eventsPerSecond);
   const double enetEvents = medianOf(peer, &Figures::eventsPerSecond);
   const double latency = medianOf(engine, &Figures::latencyMs);
   const double enetLatency = medianOf(peer, &Figures::latencyMs);
   const double cpu = medianOf(engine, &Figures::cpuMicrosecondsPerEvent);
   const double enetCpu = medianOf(peer, &Figures::cpuMicrosecondsPerEvent);

   std::printf("%d ordered events of %u bytes     %12s %12s %8s\n", int(Count), EventBytes, "engine", "ENet", "ratio");
   printRow("events per second", events, enetEvents, "(at least 1)");
   printRow("median latency, ms", latency, enetLatency, "(at most 1.3)");
   printRow("processor per event, us", cpu, enetCpu, "(at most 1.3)");
   const bool met = events >= enetEvents * EventsLimit && latency <= enetLatency * CostLimit &&
                    cpu <= enetCpu * CostLimit;
   std::printf("%s\n", met ? "within the limits" : "OVER A LIMIT");
   return 0;
}
