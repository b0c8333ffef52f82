// Connections between two objects of one process (connectLocal): rates, the send loop,
// notifications, round trips, simulated loss and latency, and the events that travel on them.
#include "support/netTestClasses.h"
#include "support/scriptSimTest.h"

#include "core/bitStream.h"
#include "net/netInterface.h"
#include "platform/platformTime.h"

#include <functional>

namespace
{
   // The log, the processed values and the reports are static and shared by both ends and by all
   // tests, so each test starts by clearing them.
   class LocalConnections : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         registerNetTestClasses();
         NetConnection::consoleInit();
         TestNetConnection::log.clear();
         TestNetEvent::processed.clear();
         TestNetEvent::reports.clear();
      }

      // The rate preferences are global console variables that tests here change. They are put
      // back so that the next test starts from the same rates.
      void TearDown() override
      {
         run("$pref::Net::PacketRateToServer = 32; $pref::Net::PacketRateToClient = 10;"
             "$pref::Net::PacketSize = 200;");
         ScriptSimTest::TearDown();
      }

      // A connected pair: the client (to the server) and the server's end.
      void connect()
      {
         mClient = make<TestNetConnection>();
         // connectLocal returns an error text, empty on success. A failed ASSERT leaves only this
         // helper, not the test that called it.
         ASSERT_EQ(std::string(mClient->connectLocal()), "");
         // connectLocal creates the server's end itself, so it has to be looked up afterwards. The
         // cast relies on that end having the same class as the client.
         mServer = static_cast<TestNetConnection*>(NetConnection::getLocalClientConnection());
         ASSERT_NE(mServer, nullptr);
      }

      static void post(NetConnection* connection, S32 guarantee, U32 value)
      {
         // The event is handed over to the connection; no test keeps the pointer or deletes it.
         connection->postNetEvent(new TestNetEvent(guarantee, value));
      }

      TestNetConnection* mClient = nullptr;
      TestNetConnection* mServer = nullptr;
   };

   // The header and rate flags of a data packet from a local client: connect sequence 0, the
   // given sequence, nothing acknowledged, no rate changes.
   void writeDataHeader(BitStream& stream, U32 sequence)
   {
      // The fields take 1 + 1 + 9 + 9 + 2 + 3 + 1 + 1 = 27 bits, and the event data follows
      // directly, without alignment. Order and widths have to match what processRawPacket reads,
      // or every later field shifts.
      stream.writeFlag(true);
      stream.writeInt(0, 1);
      stream.writeInt(sequence, 9);
      stream.writeInt(0, 9);
      stream.writeInt(0, 2);
      stream.writeInt(0, 3);
      stream.writeFlag(false);
      stream.writeFlag(false);
   }

   TEST_F(LocalConnections, ConnectLocalEstablishesBothEndsAndNamesTheServersEnd)
   {
      connect();
      EXPECT_EQ(TestNetConnection::log, (std::vector<std::string>{"established: 1", "established: 0"}));
      EXPECT_EQ(std::string(mServer->getName()), "LocalClientConnection");
      EXPECT_TRUE(mClient->isConnectionToServer());
      EXPECT_FALSE(mServer->isConnectionToServer());
      EXPECT_EQ(call(mClient, {"getAddress"}), "local");
   }

   TEST_F(LocalConnections, ConnectLocalOnAClassThatRefusesRemoteCreationDeletesBoth)
   {
      // The script joins the error text and the isObject answer into one result. The empty
      // connection list then shows that the server's end is gone as well as the client's.
      EXPECT_EQ(run("$c = new NetConnection(); $r = $c.connectLocal(); return $r @ \"|\" @ isObject($c);"),
                "Unknown Error|0");
      EXPECT_EQ(NetConnection::getConnectionList(), nullptr);
   }

   TEST_F(LocalConnections, RatePreferencesAreClampedInPlace)
   {
      connect();
      const struct
      {
         const char* script;
         const char* variable;
         const char* clamped;
      } cases[] = {
         {"$pref::Net::PacketRateToServer = 100;", "pref::Net::PacketRateToServer", "32"},
         {"$pref::Net::PacketRateToServer = 2;", "pref::Net::PacketRateToServer", "8"},
         {"$pref::Net::PacketRateToClient = 0;", "pref::Net::PacketRateToClient", "1"},
         {"$pref::Net::PacketSize = 50;", "pref::Net::PacketSize", "100"},
         {"$pref::Net::PacketSize = 1000;", "pref::Net::PacketSize", "450"},
      };
      for (const auto& each : cases)
      {
         // checkMaxRate writes the clamped value back into the preference, which is where the test
         // reads it. The rate to the server stays within 8 to 32 and the packet size within 100 to
         // 450, so 2 becomes 8 and 1000 becomes 450.
         run(each.script);
         call(mClient, {"checkMaxRate"});
         EXPECT_EQ(variable(each.variable), each.clamped) << each.script;
      }
   }

   TEST_F(LocalConnections, AClientSendsEveryUpdateDelayToTheServer)
   {
      connect();
      const auto pass = [] {
         Platform::advanceTime(16);
         GNet->processServer();
         GNet->processClient();
      };
      // A late connection catches up on at most a second of missed sends first.
      for (U32 step = 0; step < 100; step++)
      {
         pass();
      }
      const U32 start = mServer->getLastSeqRecvd();
      // The default rate to a server is 32 packets a second: one every 32 ms.
      for (U32 step = 0; step < 20; step++)
      {
         pass();
      }
      // Twenty passes of 16 ms are 320 ms, and 320 / 32 gives ten packets, one in every second
      // pass.
      EXPECT_EQ(mServer->getLastSeqRecvd() - start, 10u);
   }

   TEST_F(LocalConnections, ARateChangeLostWithItsPacketIsSentAgain)
   {
      connect();
      // The server allows more than the client asks for, so it takes the client's maximum rate.
      run("$pref::Net::PacketRateToClient = 32; $pref::Net::PacketSize = 450;");
      // Both ends read the same preferences, so the values are changed between the two calls to
      // give each end its own maximum.
      mServer->checkMaxRate();
      run("$pref::Net::PacketRateToClient = 16; $pref::Net::PacketSize = 300;");
      mClient->checkMaxRate();

      // A loss of 1.0 drops every packet, here the one that carries the new rate. The next packet
      // arrives without it, since the client does not yet know of the loss, and the server keeps
      // its old delay.
      mClient->setSimulatedNetParams(1.0f, 0);
      mClient->checkPacketSend(true);
      mClient->setSimulatedNetParams(0.0f, 0);
      mClient->checkPacketSend(true);
      EXPECT_EQ(mServer->currentUpdateDelay(), 102u);

      // The server's answer reports the first packet dropped.
      mServer->checkPacketSend(true);
      mClient->checkPacketSend(true);
      // The delay is 1024 divided by the rate: 1024 / 10 gave the 102 ms above, and the client's
      // 16 packets a second give 64 ms. Both new values are the client's, being lower than the
      // server's 32 and 450.
      EXPECT_EQ(mServer->currentUpdateDelay(), 64u);
      EXPECT_EQ(mServer->currentPacketSize(), 300u);
   }

   TEST_F(LocalConnections, SimulatedLatencyHoldsAPacketBackOnTheSimulationClock)
   {
      connect();
      mClient->setSimulatedNetParams(0.0f, 200);
      const U32 start = mServer->getLastSeqRecvd();
      mClient->checkPacketSend(true);
      // Only the simulation clock moves here. At 199 ms the packet is still held, and the 200th
      // millisecond delivers it, so the limit itself counts as elapsed.
      Sim::advanceTime(199);
      EXPECT_EQ(mServer->getLastSeqRecvd(), start);
      Sim::advanceTime(1);
      EXPECT_EQ(mServer->getLastSeqRecvd(), start + 1);
   }

   TEST_F(LocalConnections, ARoundTripAcrossTheClocksWrapIsSmall)
   {
      connect();
      // This sets the clock to 0xFFFFFFFF - 49, which is 50 ms before it wraps to zero. Advancing
      // by 100 then leaves it at 50, so the send time is the larger number and only unsigned
      // subtraction gives the true 100 ms.
      Platform::advanceTime(0xFFFFFFFFu - Platform::getVirtualTime() - 49);
      mClient->checkPacketSend(true);
      Platform::advanceTime(100);
      mServer->checkPacketSend(true);
      EXPECT_EQ(call(mClient, {"getPing"}), "50");
      EXPECT_EQ(call(mClient, {"getPacketLoss"}), "0");
   }

   // ---- Events -------------------------------------------------------------------------------------

   TEST_F(LocalConnections, EventsOfEachGuaranteeArrive)
   {
      connect();
      post(mClient, NetEvent::GuaranteedOrdered, 1);
      post(mClient, NetEvent::Guaranteed, 2);
      post(mClient, NetEvent::Unguaranteed, 3);
      mClient->checkPacketSend(true);
      // Unordered events come first in a packet.
      EXPECT_EQ(TestNetEvent::processed, (std::vector<U32>{2, 3, 1}));
      // The client learns what arrived only from a packet sent back, so the reports need this
      // send. Each report is the event's value and 1 for delivered or 0 for dropped, and the
      // unguaranteed event gets one too.
      mServer->checkPacketSend(true);
      EXPECT_EQ(TestNetEvent::reports, (std::vector<std::string>{"2: 1", "3: 1", "1: 1"}));
   }

   TEST_F(LocalConnections, ConsecutiveOrderedEventsCarryOneSequenceAndContinuationBits)
   {
      connect();
      for (U32 value = 10; value < 14; value++)
      {
         post(mClient, NetEvent::GuaranteedOrdered, value);
      }
      // Write the packet without sending it, and read its events section back.
      U8 buffer[200] = {};
      BitStream stream(buffer, sizeof(buffer));
      mClient->writeEventsDelivered(&stream);
      stream.setPosition(0);
      // The width of a class id depends on the registered event classes, so it is asked for
      // instead of being written as a number.
      const U32 idBits = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeEvent);
      EXPECT_FALSE(stream.readFlag()); // no unordered events
      std::vector<bool> follows;
      for (U32 i = 0; i < 4; i++)
      {
         EXPECT_TRUE(stream.readFlag());
         follows.push_back(stream.readFlag());
         if (!follows.back())
         {
            // Only an event that does not continue the previous one carries its 7-bit sequence.
            // The three that follow are numbered by counting on from it, which saves 7 bits each.
            EXPECT_EQ(stream.readInt(7), 0u);
         }
         // The id is not checked, but its bits must be consumed to reach the value.
         stream.readInt(S32(idBits));
         EXPECT_EQ(stream.readInt(32), 10 + i);
      }
      EXPECT_FALSE(stream.readFlag());
      EXPECT_EQ(follows, (std::vector<bool>{false, true, true, true}));
   }

   TEST_F(LocalConnections, TheOrderedEventPastOneHundredTwentySixInFlightWaitsForAnAck)
   {
      connect();
      for (U32 value = 0; value < 127; value++)
      {
         post(mClient, NetEvent::GuaranteedOrdered, value);
      }
      // One packet cannot hold them all: two flags and a 32-bit value make at least 34 bits an
      // event, so 126 events need over 535 bytes, while the largest packet size is 450. Ten sends
      // leave room to spare.
      for (U32 packet = 0; packet < 10; packet++)
      {
         mClient->checkPacketSend(true);
      }
      EXPECT_EQ(TestNetEvent::processed.size(), 126u);
      // The server's packet acknowledges the earlier events and so makes room for the last one,
      // value 126, which the client then sends.
      mServer->checkPacketSend(true);
      mClient->checkPacketSend(true);
      ASSERT_EQ(TestNetEvent::processed.size(), 127u);
      EXPECT_EQ(TestNetEvent::processed.back(), 126u);
   }

   TEST_F(LocalConnections, ADroppedOrderedEventIsResentAndProcessedBeforeLaterOnes)
   {
      connect();
      post(mClient, NetEvent::GuaranteedOrdered, 1);
      // Only the packet with the first event is lost. The second event arrives with the next
      // sequence number and is held, because running it would break the order.
      mClient->setSimulatedNetParams(1.0f, 0);
      mClient->checkPacketSend(true);
      mClient->setSimulatedNetParams(0.0f, 0);
      post(mClient, NetEvent::GuaranteedOrdered, 2);
      mClient->checkPacketSend(true);
      // The second event waits for the first.
      EXPECT_TRUE(TestNetEvent::processed.empty());
      // The reply shows the client that its first packet was lost, and the client's next send
      // repeats the event. Its arrival releases the held one, giving 1 and then 2.
      mServer->checkPacketSend(true);
      mClient->checkPacketSend(true);
      EXPECT_EQ(TestNetEvent::processed, (std::vector<U32>{1, 2}));
   }

   TEST_F(LocalConnections, ADroppedUnguaranteedEventIsReportedOnceAndNeverResent)
   {
      connect();
      post(mClient, NetEvent::Unguaranteed, 7);
      mClient->setSimulatedNetParams(1.0f, 0);
      mClient->checkPacketSend(true);
      mClient->setSimulatedNetParams(0.0f, 0);
      // A packet that gets through after the lost one lets the server's reply show the gap. The
      // further exchange would bring out a second report or a resend, if there were one.
      mClient->checkPacketSend(true);
      mServer->checkPacketSend(true);
      mClient->checkPacketSend(true);
      mServer->checkPacketSend(true);
      EXPECT_EQ(TestNetEvent::reports, (std::vector<std::string>{"7: 0"}));
      EXPECT_TRUE(TestNetEvent::processed.empty());
   }

   TEST_F(LocalConnections, ADroppedGuaranteedEventIsResent)
   {
      connect();
      post(mClient, NetEvent::Guaranteed, 5);
      mClient->setSimulatedNetParams(1.0f, 0);
      mClient->checkPacketSend(true);
      mClient->setSimulatedNetParams(0.0f, 0);
      mClient->checkPacketSend(true);
      mServer->checkPacketSend(true);
      // This send carries the event again; the reply before it has reported the loss.
      mClient->checkPacketSend(true);
      EXPECT_EQ(TestNetEvent::processed, (std::vector<U32>{5}));
   }

   TEST_F(LocalConnections, BadEventRecordsEndThePacketWithAConnectionError)
   {
      const U32 idBits = AbstractClassRep::getNetClassBitSize(0, AbstractClassRep::NetClassTypeEvent);
      const U32 serverEventId = U32(TestServerEvent::getStaticClassRep()->getClassId(0));
      const U32 testEventId = U32(TestNetEvent::getStaticClassRep()->getClassId(0));
      // Each case writes only the events section, which starts with the unordered events. The
      // expected texts are compared exactly, and the one for the wrong direction spells "Packet"
      // with a capital.
      const struct
      {
         const char* name;
         std::function<void(BitStream&)> events;
         const char* error;
      } cases[] = {
         {"an id past the event classes",
          [&](BitStream& s) {
             s.writeFlag(true);
             // This is the largest id the field can hold, chosen to lie past the registered
             // classes.
             s.writeInt((1u << idBits) - 1, S32(idBits));
          },
          "error: Invalid packet."},
         {"an event that travels only to clients, sent to the server",
          [&](BitStream& s) {
             s.writeFlag(true);
             s.writeInt(serverEventId, S32(idBits));
             s.writeInt(1, 32);
          },
          "error: Invalid Packet."},
         {"a record cut short",
          [&](BitStream& s) {
             s.writeFlag(true);
             s.writeInt(testEventId, S32(idBits));
          },
          "error: Invalid packet."},
         {"one ordered sequence twice",
          [&](BitStream& s) {
             // The first flag ends the unordered events. Sequence 5 is ahead of the 0 a new
             // connection expects, so the first record can only wait, and the second meets it
             // under the same number. Neither is processed.
             s.writeFlag(false);
             for (U32 i = 0; i < 2; i++)
             {
                s.writeFlag(true);
                s.writeFlag(false);
                s.writeInt(5, 7);
                s.writeInt(testEventId, S32(idBits));
                s.writeInt(1, 32);
             }
             s.writeFlag(false);
          },
          "error: Invalid packet."},
      };
      for (const auto& each : cases)
      {
         TestNetConnection::log.clear();
         TestNetEvent::processed.clear();
         connect();
         // Connecting logs an "established" entry for each end, which would otherwise precede the
         // error.
         TestNetConnection::log.clear();
         U8 buffer[64] = {};
         BitStream stream(buffer, sizeof(buffer));
         writeDataHeader(stream, mServer->getLastSeqRecvd() + 1);
         each.events(stream);
         // The packet ends at the last byte written. With the whole zero-filled buffer, the record
         // cut short would find 32 bits to read as its value.
         BitStream packet(buffer, S32(stream.getPosition()));
         mServer->processRawPacket(&packet);
         EXPECT_EQ(TestNetConnection::log, (std::vector<std::string>{each.error})) << each.name;
         EXPECT_TRUE(TestNetEvent::processed.empty()) << each.name;
         // Both ends go, so that the next case connects a fresh pair with its own sequence
         // numbers.
         mClient->deleteObject();
         mServer->deleteObject();
      }
   }

   TEST_F(LocalConnections, AServerEventTravelsToTheClient)
   {
      connect();
      mServer->postNetEvent(new TestServerEvent(9));
      mServer->checkPacketSend(true);
      // TestServerEvent records its value in the same list as TestNetEvent. The two log entries
      // are those of connecting, so no error was added.
      EXPECT_EQ(TestNetEvent::processed, (std::vector<U32>{9}));
      EXPECT_TRUE(TestNetConnection::log.size() == 2u);
   }

   TEST_F(LocalConnections, DeletingAConnectionReportsItsPacketsDroppedAndReleasesItsEvents)
   {
      connect();
      post(mClient, NetEvent::Unguaranteed, 4);
      mClient->checkPacketSend(true);
      post(mClient, NetEvent::GuaranteedOrdered, 5);
      mClient->deleteObject();
      // Event 4 was in a packet still unacknowledged, so it is reported dropped. Event 5 was
      // posted but never sent, so it gets no report.
      EXPECT_EQ(TestNetEvent::reports, (std::vector<std::string>{"4: 0"}));
   }
}
