// Server queries against a peer of the test's own playing the other side: the engine's answers
// as a server, and its pings, queries and master requests as a client. Time is stepped.
#include "support/netTestGame.h"
#include "support/scriptSimTest.h"
#include "support/testDatagramSocket.h"

#include "core/bitStream.h"
#include "net/serverQuery.h"
#include "platform/platformTime.h"
#include "platform/processor.h"

#include <string>
#include <vector>

namespace
{
   // Little-endian, lowest byte first: 1430 is 0x596 and becomes 96 05 00 00. The bytes are listed
   // one by one, so zeros stay in the string.
   std::string u32(U32 value)
   {
      return std::string{char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                         char((value >> 24) & 0xFF)};
   }

   // Keeps only the low 16 bits, lowest byte first, so a larger value is cut silently.
   std::string u16(U32 value) { return std::string{char(value & 0xFF), char((value >> 8) & 0xFF)}; }

   // A string on the wire is one length byte followed by its characters without a terminator. The
   // length byte holds at most 255, so longer values must not be passed.
   std::string text(const std::string& value) { return std::string(1, char(value.size())) + value; }

   // Undoes u32. The cast to U8 comes before the widening, since a char of 0x80 or more could
   // otherwise be sign-extended and spill ones into the higher bytes. The caller makes sure that
   // four bytes follow the offset.
   U32 readU32(const std::string& bytes, size_t at)
   {
      U32 value = 0;
      for (size_t i = 0; i < 4; i++)
      {
         value |= U32(U8(bytes[at + i])) << (8 * i);
      }
      return value;
   }

   // Fixture with the engine on one loopback port and mPeer on another. Packets that reach the
   // engine wait in mGame until a test hands them on, and answers are read from mPeer.
   class ServerQueries : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         // The bind address has to be set before the port is opened, because opening is what
         // binds.
         ScriptSimTest::SetUp();
         Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
         mPort = freeDatagramPort();
         ASSERT_TRUE(Net::openPort(mPort));
         GNet->setAllowsConnections(true);
         // A new second for the answer limit of each sender.
         Platform::advanceTime(1000);
         // Writes each status callback as one line "kind|text|value", which statusLog() takes
         // apart again.
         run("function onServerQueryStatus(%kind, %text, %value)"
             "{ $statusLog = $statusLog @ %kind @ \"|\" @ %text @ \"|\" @ %value @ \"\\n\"; }");
         run("$statusLog = \"\";");
         mPeerAddress = "IP:127.0.0.1:" + std::to_string(mPeer.port());
      }

      // The server list and the bind address outlive a test, so they are reset here before the
      // base fixture goes down.
      void TearDown() override
      {
         ServerQuery::clearServerList();
         Net::closeDatagramSockets();
         Con::setVariable("Pref::Net::BindAddress", "");
         ScriptSimTest::TearDown();
      }

      // Waits for at least one packet and then gives what has arrived to GNet by hand. The list is
      // copied and emptied first, so the next call waits for new packets instead of finding the
      // old ones.
      void engineReceives()
      {
         ASSERT_TRUE(mGame.passUntil([this] { return !mGame.packets.empty(); }));
         const std::vector<PacketReceiveEvent> packets = mGame.packets;
         mGame.packets.clear();
         for (const PacketReceiveEvent& packet : packets)
         {
            GNet->processPacketReceiveEvent(&packet);
         }
      }

      // On return the engine has processed the datagram, so a test can read the answer or the
      // console straight away.
      void peerSends(const std::string& bytes)
      {
         mPeer.sendTo(mPort, bytes);
         engineReceives();
      }

      // Both clocks, as the game's time event moves them.
      static void step(U32 ms)
      {
         Platform::advanceTime(ms);
         Sim::advanceTime(ms);
      }

      // Cuts $statusLog at its line feeds, oldest line first. Text after the last line feed would
      // be left out, but the callback ends each entry with one.
      std::vector<std::string> statusLog()
      {
         std::vector<std::string> lines;
         std::string log = variable("statusLog");
         for (size_t end = log.find('\n'); end != std::string::npos; end = log.find('\n'))
         {
            lines.push_back(log.substr(0, end));
            log.erase(0, end + 1);
         }
         return lines;
      }

      NetTestGame mGame;
      TestDatagramSocket mPeer;
      uint16_t mPort = 0;
      std::string mPeerAddress;
   };

   // ---- The server's answers --------------------------------------------------------------------

   TEST_F(ServerQueries, APingIsAnsweredWithTheVersionsAndTheNameCut)
   {
      run("$Pref::Server::Name = \"A server whose name runs on\";");
      // Type 0x0E, a flag byte, then the key 0x12345678 in little-endian order. The answer must
      // carry the same key back.
      peerSends(std::string("\x0E\x02\x78\x56\x34\x12", 6));
      const std::string answer = mPeer.receive();
      // The length 23 is given because the literal contains zero bytes: 2 for type and flags, 4
      // for the key, 5 for "VER1" with its length, and 12 for the numbers 12, 12 and 1430. The
      // name is cut after 24 characters, which drops " on".
      EXPECT_EQ(answer, std::string("\x10\x02\x78\x56\x34\x12\x04VER1\x0C\0\0\0\x0C\0\0\0\x96\x05\0\0", 23) +
                           text("A server whose name runs"));
   }

   // Silence is shown without waiting for a timeout. After the ping that must stay unanswered
   // comes an ordinary one with key 9, and the first datagram to reach the peer has to be the
   // answer to that one. Three cases send six pings, which stays below the limit of ten answers a
   // second.
   TEST_F(ServerQueries, SomePingsGetNoAnswer)
   {
      const struct
      {
         const char* name;
         const char* setup;
         std::string ping;
      } cases[] = {
         {"a ping of a query for online games", "", std::string("\x0E\x01\x01\0\0\0", 6)},
         {"a single-player server", "$Server::ServerType = \"singleplayer\";", std::string("\x0E\x02\x02\0\0\0", 6)},
         {"a server that allows no connections", "allowConnections(false);", std::string("\x0E\x02\x03\0\0\0", 6)},
      };
      for (const auto& each : cases)
      {
         run(each.setup);
         peerSends(each.ping);
         // Undoes the setup of any of the cases, so that the second ping is answered and the next
         // case starts from a server that answers.
         run("$Server::ServerType = \"\"; allowConnections(true);");
         peerSends(std::string("\x0E\x02\x09\0\0\0", 6));
         EXPECT_EQ(mPeer.receive().substr(0, 6), std::string("\x10\x02\x09\0\0\0", 6)) << each.name;
      }
   }

   // Pings with keys 0 to 10 arrive within one stepped second. Keys 0 to 9 come back in order and
   // key 10 gets nothing. After another 1000 ms the same sender is answered again, here with key
   // 20.
   TEST_F(ServerQueries, ASenderGetsAtMostTenAnswersASecond)
   {
      for (U32 i = 0; i < 11; i++)
      {
         peerSends("\x0E\x02" + u32(i));
      }
      for (U32 i = 0; i < 10; i++)
      {
         EXPECT_EQ(mPeer.receive().substr(2, 4), u32(i));
      }
      EXPECT_EQ(mPeer.receive(200), "");
      Platform::advanceTime(1000);
      peerSends("\x0E\x02" + u32(20));
      EXPECT_EQ(mPeer.receive().substr(2, 4), u32(20));
   }

   // The four bytes after the mission name are flags, players, maximum players and bots: 1, 3, 8
   // and 1. The flags are 1 because the server is dedicated and has no password. The script's own
   // text comes last with a 16-bit length, unlike the other strings, whose length is one byte.
   TEST_F(ServerQueries, AnInfoRequestIsAnsweredWithTheServersDetails)
   {
      run("$Server::GameType = \"Race\"; $Server::MissionType = \"Laps\"; $Server::MissionName = \"Track\";"
          "$Server::Dedicated = 1; $Pref::Server::Password = \"\"; $Server::PlayerCount = 3;"
          "$Pref::Server::MaxPlayers = 8; $Server::BotCount = 1; $Pref::Server::Info = \"Welcome\";"
          "function onServerInfoQuery() { return \"Lap 2\"; }");
      peerSends("\x12\x02" + u32(7));

      const U32 cpu = Processor::getInfo().mhz;
      EXPECT_EQ(mPeer.receive(), "\x14\x02" + u32(7) + text("Race") + text("Laps") + text("Track") +
                                    std::string("\x01\x03\x08\x01", 4) + u16(cpu) + text("Welcome") + u16(5) +
                                    "Lap 2");
   }

   // The script returns 2000 characters, more than fits, and the whole answer including its header
   // must end at exactly 1500 bytes.
   TEST_F(ServerQueries, AnInfoAnswerIsCutToOneDatagram)
   {
      run("function onServerInfoQuery() { %t = \"\"; for (%i = 0; %i < 2000; %i++) %t = %t @ \"x\"; return %t; }");
      peerSends("\x12\x02" + u32(8));
      EXPECT_EQ(mPeer.receive().size(), 1500u);
   }

   TEST_F(ServerQueries, AMasterInfoRequestListsOneIdentifierPerPlayer)
   {
      // Six players but only two identifiers, separated by a tab. The answer must still have one
      // entry per player, so the last four are zero.
      run("$Server::PlayerCount = 6; $Server::GuidList = \"11\t22\";");
      mCapture.clear();
      peerSends(std::string("\x0A\x00\x05\0\0\0", 6));
      const std::string answer = mPeer.receive();
      ASSERT_GE(answer.size(), 25u);
      // Only the end of the answer is compared: one count byte and six identifiers of four bytes
      // make 25.
      EXPECT_EQ(answer.substr(answer.size() - 25),
                "\x06" + u32(11) + u32(22) + u32(0) + u32(0) + u32(0) + u32(0));
      EXPECT_EQ(printed().back(), "Received info request from a machine [" + mPeerAddress + "].");
   }

   // ---- The client's queries --------------------------------------------------------------------

   TEST_F(ServerQueries, ASingleServerIsPingedQueriedAndListed)
   {
      callFunction({"querySingleServer", mPeerAddress.c_str(), "0"});
      const std::string ping = mPeer.receive();
      ASSERT_EQ(ping.size(), 6u);
      EXPECT_EQ(ping.substr(0, 2), std::string("\x0E\x00", 2));
      // The engine picks the key, so the peer has to read it from the ping and send it back for
      // its answer to count.
      const U32 key = readU32(ping, 2);
      // The 40 ms between ping and answer are what ServerInfo::Ping reports below.
      step(40);
      peerSends("\x10\x02" + u32(key) + text("VER1") + u32(12) + u32(12) + u32(1430) + text("Peer"));
      // The info query goes out when time moves on, not while the ping's answer is processed.
      step(1);
      const std::string query = mPeer.receive();
      ASSERT_EQ(query.size(), 6u);
      EXPECT_EQ(query[0], '\x12');
      // Answers with the key of the query, not that of the ping. The flags 3 set both Dedicated
      // and Password, two of sixteen players are present, and the mission is listed without its
      // ".mis".
      peerSends("\x14\x02" + query.substr(2, 4) + text("Race") + text("Laps") + text("Track.mis") +
                std::string("\x03\x02\x10\x00", 4) + u16(900) + text("Hi") + u16(4) + "busy");
      step(1);

      EXPECT_EQ(callFunction({"getServerCount"}), "1");
      EXPECT_EQ(callFunction({"setServerInfo", "0"}), "1");
      EXPECT_EQ(variable("ServerInfo::Name"), "Peer");
      EXPECT_EQ(variable("ServerInfo::Address"), mPeerAddress);
      EXPECT_EQ(variable("ServerInfo::MissionName"), "Track");
      EXPECT_EQ(variable("ServerInfo::State"), "busy");
      EXPECT_EQ(variable("ServerInfo::Ping"), "40");
      EXPECT_EQ(variable("ServerInfo::Dedicated"), "1");
      EXPECT_EQ(variable("ServerInfo::Password"), "1");
      EXPECT_EQ(variable("ServerInfo::PlayerCount"), "2");
      EXPECT_EQ(statusLog().front(), "start|Refreshing server...|0");
      EXPECT_EQ(statusLog().back(), "done|One server found.|1");
      // With one server listed, index 0 is the only valid one, and index 1 is refused.
      EXPECT_EQ(callFunction({"setServerInfo", "1"}), "0");
   }

   TEST_F(ServerQueries, AServerOfAnotherVersionIsNeverListed)
   {
      callFunction({"querySingleServer", mPeerAddress.c_str(), "0"});
      const std::string ping = mPeer.receive();
      mCapture.clear();
      // The key is right and the other fields match those of the accepted answer above, so the
      // version text alone decides.
      peerSends("\x10\x02" + ping.substr(2, 4) + text("VER2") + u32(12) + u32(12) + u32(1430) + text("Peer"));
      step(1);
      EXPECT_EQ(printed().front(), "Server " + mPeerAddress + " is a different version.");
      EXPECT_EQ(callFunction({"getServerCount"}), "0");
      EXPECT_EQ(statusLog().back(), "done|No servers found.|1");
   }

   TEST_F(ServerQueries, AnAnswerWithAnotherKeyIsIgnoredAndAnUnansweredPingTimesOut)
   {
      callFunction({"querySingleServer", mPeerAddress.c_str(), "0"});
      const std::string ping = mPeer.receive();
      // A well-formed answer whose key is one too high. It must neither list the peer's name nor
      // stop the timeout.
      peerSends("\x10\x02" + u32(readU32(ping, 2) + 1) + text("VER1") + u32(12) + u32(12) + u32(1430) + text("P"));
      for (U32 i = 0; i < 4; i++)
      {
         step(801);
      }
      // The record the refresh made stays, marked timed out.
      EXPECT_EQ(statusLog().back(), "done|One server found.|1");
      // Comparing the whole status shows that the top bit is set and no other. Script sees it as
      // the signed number -2147483648.
      callFunction({"setServerInfo", "0"});
      EXPECT_EQ(variable("ServerInfo::Status"), std::to_string(S32(0x80000000)));
   }

   // Here mPeer plays the master and a second socket the listed server. The list has three
   // packets, of which 0 and 2 arrive. The engine must then ask for number 1 only, and ping the
   // server once that has come.
   TEST_F(ServerQueries, AMissingMasterListPacketIsRequestedAgainAlone)
   {
      const TestDatagramSocket server;
      run(("$Pref::Master0 = \"2:" + mPeerAddress + "\"; $pref::Net::RegionMask = 2;").c_str());
      mCapture.clear();
      callFunction({"queryMasterServer", "0", "Any", "Any", "0", "255", "16", "-1", "0", "0", "0"});
      EXPECT_EQ(printed().front(), "Found master server " + mPeerAddress + " in same region.");
      const std::string request = mPeer.receive();
      ASSERT_GE(request.size(), 7u);
      EXPECT_EQ(request[0], '\x06');
      // In byte 6 of a request, 0xFF asks for the whole list, while another value is the number of
      // a single packet.
      EXPECT_EQ(request[6], '\xFF');
      const std::string key = request.substr(2, 4);
      const std::string serverRecord = std::string("\x7F\x00\x00\x01", 4) + u16(server.port());
      // After the key come the packet's number, the total of three and a 16-bit count of servers,
      // each written as four address bytes and a port.
      peerSends(std::string("\x08\x00", 2) + key + std::string("\x00\x03", 2) + u16(1) + serverRecord);
      peerSends(std::string("\x08\x00", 2) + key + std::string("\x02\x03", 2) + u16(0));

      // More than a second without the missing packet is needed before the engine asks again.
      step(1001);
      step(30);

      const std::string again = mPeer.receive();
      ASSERT_GE(again.size(), 7u);
      EXPECT_EQ(again[0], '\x06');
      EXPECT_EQ(again[6], '\x01');
      // A single repeated request is allowed, so nothing more may arrive within the wait.
      EXPECT_EQ(mPeer.receive(200), "");

      // With the list complete, the listed server is pinged.
      peerSends(std::string("\x08\x00", 2) + again.substr(2, 4) + std::string("\x01\x03", 2) + u16(0));
      step(30);
      EXPECT_EQ(server.receive().substr(0, 2), std::string("\x0E\x00", 2));
      // The listed server never answers its ping, so the query is still running and has to be
      // ended here.
      callFunction({"cancelServerQuery"});
   }

   TEST_F(ServerQueries, AMasterQueryWithoutMastersEndsAtOnce)
   {
      run("$Pref::Master0 = \"\";");
      callFunction({"queryMasterServer", "0", "Any", "Any", "0", "255", "16", "-1", "0", "0", "0"});
      // No time is stepped before this check, so the query must have ended within the call itself.
      EXPECT_EQ(statusLog().back(), "done|No master servers found.|0");
   }

   TEST_F(ServerQueries, AMalformedMasterListIsIgnored)
   {
      run(("$Pref::Master0 = \"1:" + mPeerAddress + "\";").c_str());
      callFunction({"queryMasterServer", "0", "Any", "Any", "0", "255", "16", "-1", "0", "0", "0"});
      const std::string key = mPeer.receive().substr(2, 4);
      mCapture.clear();
      // Claims 200 servers but carries one.
      peerSends(std::string("\x08\x00", 2) + key + std::string("\x00\x01", 2) + u16(200) + std::string("\x7F\x00\x00\x01\x10\x27", 6));
      EXPECT_TRUE(printed().empty());
      callFunction({"cancelServerQuery"});
   }
}
