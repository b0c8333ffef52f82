// The connect handshake and network connections against a peer of the test's own: a datagram
// socket that plays a server or a client byte for byte. Time is the stepped virtual clock.
#include "support/netTestClasses.h"
#include "support/netTestGame.h"
#include "support/scriptSimTest.h"
#include "support/testDatagramSocket.h"

#include "core/bitStream.h"
#include "net/netInterface.h"
#include "platform/platformTime.h"

#include <string>
#include <vector>

namespace
{
   // Lowest byte first, whatever the byte order of the machine: 5 becomes 05 00 00 00.
   std::string u32(U32 value)
   {
      return std::string{char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                         char((value >> 24) & 0xFF)};
   }

   // The inverse of u32. The cast to U8 comes before widening, because a signed char of 0xFF would
   // otherwise fill all the upper bits. The string must hold at least at + 4 bytes.
   U32 readU32(const std::string& bytes, size_t at)
   {
      U32 value = 0;
      for (size_t i = 0; i < 4; i++)
      {
         value |= U32(U8(bytes[at + i])) << (8 * i);
      }
      return value;
   }

   // Builds a packet with the engine's own bit stream, for fields that are not whole bytes.
   template<class Writer>
   std::string build(Writer write)
   {
      U8 buffer[BitStream::MaxPacketSize] = {};
      BitStream stream(buffer, sizeof(buffer));
      write(stream);
      // The length is passed explicitly because packets contain zero bytes, at which a plain C
      // string would end.
      return std::string(reinterpret_cast<const char*>(buffer), stream.getPosition());
   }

   // The class CRC defaults to the engine's own value, so a request matches unless a test passes
   // another one.
   std::string connectRequest(U32 sequence, const std::string& hash, const char* className,
                              U32 classCRC = AbstractClassRep::getClassCRC(0))
   {
      // Capturing by reference is fine here, since build runs the lambda before it returns.
      return build([&](BitStream& stream) {
         stream.writeU8(NetInterface::ConnectRequest);
         stream.writeU32(sequence);
         stream.write(U32(hash.size()), hash.data());
         stream.writeString(className);
         stream.writeU32(0);
         stream.writeU32(classCRC);
      });
   }

   std::string disconnectPacket(U32 sequence, const char* reason)
   {
      return build([&](BitStream& stream) {
         stream.writeU8(NetInterface::Disconnect);
         stream.writeU32(sequence);
         stream.writeString(reason);
      });
   }

   // A connection packet's header from the peer.
   std::string header(U32 connectSequence, U32 sequence, U32 highestAck, U32 type, U32 ackBytes = 0, U32 mask = 0)
   {
      // The fixed fields take 1 + 1 + 9 + 9 + 2 + 3 = 25 bits, so a header without a mask fills
      // four bytes; four ack bytes add 32 bits and make it eight.
      return build([&](BitStream& stream) {
         // This bit is the lowest of the first byte, so a connection packet starts with an odd
         // byte. The handshake bytes written out in these tests, such as 0x1A and 0x24, are even.
         stream.writeFlag(true);
         // Only the lowest bit of the connect sequence travels in each packet.
         stream.writeInt(connectSequence & 1, 1);
         stream.writeInt(sequence, 9);
         stream.writeInt(highestAck, 9);
         stream.writeInt(type, 2);
         stream.writeInt(ackBytes, 3);
         if (ackBytes > 0)
         {
            stream.writeInt(mask, S32(ackBytes * 8));
         }
      });
   }

   struct Header
   {
      U32 sequence;
      U32 type;
   };

   // Reads the fields in the order header writes them: the flag and connect bit together, the
   // sequence, the skipped ack, then the type. The copy is needed because the stream takes a
   // writable buffer.
   Header readHeader(const std::string& packet)
   {
      std::string copy = packet;
      BitStream stream(copy.data(), S32(copy.size()));
      stream.readInt(2);
      Header read;
      read.sequence = stream.readInt(9);
      stream.readInt(9);
      read.type = stream.readInt(2);
      return read;
   }

   // Walks the engine's own connection list, so it counts server and client connections alike.
   U32 connectionCount()
   {
      U32 count = 0;
      for (NetConnection* walk = NetConnection::getConnectionList(); walk != nullptr; walk = walk->getNext())
      {
         count++;
      }
      return count;
   }

   class ConnectHandshake : public ScriptSimTest
   {
   protected:
      // The bind address must be set before the port is opened, or the socket would not be limited
      // to loopback. The log is static and is cleared so that entries of an earlier test do not
      // count.
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         registerNetTestClasses();
         TestNetConnection::log.clear();
         Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
         mPort = freeDatagramPort();
         ASSERT_TRUE(Net::openPort(mPort));
         GNet->setAllowsConnections(true);
      }

      void TearDown() override
      {
         Net::closeDatagramSockets();
         Con::setVariable("Pref::Net::BindAddress", "");
         ScriptSimTest::TearDown();
      }

      // Passes of the engine until a datagram came, each handed to the network interface.
      void engineReceives()
      {
         ASSERT_TRUE(mGame.passUntil([this] { return !mGame.packets.empty(); }));
         // The list is copied and emptied before processing, so that the next call waits for a new
         // datagram instead of finding old ones.
         const std::vector<PacketReceiveEvent> packets = mGame.packets;
         mGame.packets.clear();
         for (const PacketReceiveEvent& packet : packets)
         {
            GNet->processPacketReceiveEvent(&packet);
         }
      }

      // Returns only after the engine has processed what arrived, so a test can check connections
      // right after the call. It waits for a datagram and must not be used where none can arrive.
      void peerSends(const std::string& bytes, const TestDatagramSocket& from)
      {
         from.sendTo(mPort, bytes);
         engineReceives();
      }
      void peerSends(const std::string& bytes) { peerSends(bytes, mPeer); }

      // What the engine sent to the peer within a short wait; "" for nothing.
      std::string peerReceivesNothingElse() { return mPeer.receive(200); }

      // The engine's hash for the peer's address and a sequence.
      std::string challenge(U32 sequence)
      {
         // A challenge is 0x1A and the sequence. The answer has 1 type byte, 4 bytes of sequence
         // and 16 bytes of hash, 21 in all, and the hash starts at offset 5.
         peerSends("\x1A" + u32(sequence));
         const std::string answer = mPeer.receive();
         EXPECT_EQ(answer.size(), 21u);
         return answer.substr(5);
      }

      // A client connection of the engine, established with the peer playing the server.
      TestNetConnection* connectClient()
      {
         // Plays the whole exchange: the client's challenge 0x1A, the peer's answer 0x1E, the
         // client's request 0x20 and the peer's acceptance 0x24. Every step carries the same
         // sequence, which the client chose and which is kept in mSequence for later packets.
         TestNetConnection* client = make<TestNetConnection>();
         const std::string address = "127.0.0.1:" + std::to_string(mPeer.port());
         call(client, {"connect", address.c_str()});
         const std::string request = mPeer.receive();
         EXPECT_EQ(request.size(), 5u);
         EXPECT_EQ(request[0], '\x1A');
         mSequence = readU32(request, 1);
         // Any 16 bytes serve as the hash, since the client only has to hand them back in its
         // connect request.
         peerSends("\x1E" + u32(mSequence) + std::string(16, '\x07'));
         const std::string connect = mPeer.receive();
         EXPECT_EQ(connect.substr(0, 21), "\x20" + u32(mSequence) + std::string(16, '\x07'));
         peerSends("\x24" + u32(mSequence));
         return client;
      }

      NetTestGame mGame;
      TestDatagramSocket mPeer;
      uint16_t mPort = 0;
      // The connect sequence of the client made by connectClient; it stays 0 in tests that do not
      // call it.
      U32 mSequence = 0;
   };

   TEST_F(ConnectHandshake, AChallengeIsAnsweredWithAHashOfTheAddressAndSequence)
   {
      const std::string first = challenge(1);
      EXPECT_EQ(first, challenge(1));
      EXPECT_NE(first, challenge(2));
      // This socket has the same IP address but another port, so the hash must depend on the port
      // as well.
      TestDatagramSocket other;
      other.sendTo(mPort, "\x1A" + u32(1));
      engineReceives();
      const std::string answer = other.receive();
      ASSERT_EQ(answer.substr(0, 5), "\x1E" + u32(1));
      EXPECT_NE(answer.substr(5), first);
   }

   TEST_F(ConnectHandshake, AValidRequestMakesOneConnectionAndARepeatIsAcceptedAgain)
   {
      const std::string hash = challenge(5);
      peerSends(connectRequest(5, hash, "TestNetConnection"));
      EXPECT_EQ(mPeer.receive(), "\x24" + u32(5));
      ASSERT_EQ(connectionCount(), 1u);
      // The server end logs 0 here, while a connection that the engine opened as client logs 1.
      EXPECT_EQ(TestNetConnection::log, (std::vector<std::string>{"established: 0"}));
      NetConnection* server = NetConnection::getConnectionList();
      EXPECT_EQ(call(server, {"getAddress"}), "IP:127.0.0.1:" + std::to_string(mPeer.port()));

      // A peer whose acceptance was lost sends its request again; it must get the same answer
      // without a second connection being made.
      peerSends(connectRequest(5, hash, "TestNetConnection"));
      EXPECT_EQ(mPeer.receive(), "\x24" + u32(5));
      EXPECT_EQ(connectionCount(), 1u);
   }

   TEST_F(ConnectHandshake, RequestsThatFailTheChecksGetNoAnswerAndLeaveNoObject)
   {
      const struct
      {
         const char* name;
         bool changeHash;
         const char* className;
      } cases[] = {
         {"a changed hash word", true, "TestNetConnection"},
         {"a class that is no connection", false, "SimObject"},
         {"a connection class that refuses remote creation", false, "NetConnection"},
         {"a class that does not exist", false, "NoSuchClass"},
      };
      U32 sequence = 10;
      for (const auto& each : cases)
      {
         // The hash is valid for this sequence in each case, so a refusal comes from the one thing
         // the case changes.
         std::string hash = challenge(sequence);
         if (each.changeHash)
         {
            // Flips one bit in byte 4, the first byte of the second 32-bit word, and leaves the
            // length as it was.
            hash[4] ^= 1;
         }
         peerSends(connectRequest(sequence, hash, each.className));
         EXPECT_EQ(connectionCount(), 0u) << each.name;
         // The next thing the peer hears is the answer to its next challenge.
         peerSends("\x1A" + u32(99));
         // Had the request been answered, that answer would arrive first and fail this comparison,
         // so no waiting for silence is needed.
         EXPECT_EQ(mPeer.receive().substr(0, 5), "\x1E" + u32(99)) << each.name;
         sequence++;
      }
   }

   TEST_F(ConnectHandshake, ARequestWithOtherNetworkClassesIsRejected)
   {
      const std::string hash = challenge(3);
      peerSends(connectRequest(3, hash, "TestNetConnection", AbstractClassRep::getClassCRC(0) + 1));
      std::string answer = mPeer.receive();
      EXPECT_EQ(answer.substr(0, 5), "\x22" + u32(3));
      BitStream stream(answer.data(), S32(answer.size()));
      // Skips the type byte and the four bytes of the sequence to reach the reason string.
      stream.setPosition(5);
      char reason[256];
      stream.readString(reason);
      EXPECT_EQ(std::string(reason), "CHR_INVALID");
      EXPECT_EQ(connectionCount(), 0u);
   }

   TEST_F(ConnectHandshake, WhileConnectionsAreNotAllowedAChallengeGetsNoAnswer)
   {
      callFunction({"allowConnections", "false"});
      // This challenge gets no answer. The first thing the peer hears is therefore the answer to
      // sequence 2, sent after connections were allowed again.
      peerSends("\x1A" + u32(1));
      callFunction({"allowConnections", "1"});
      peerSends("\x1A" + u32(2));
      EXPECT_EQ(mPeer.receive().substr(0, 5), "\x1E" + u32(2));
   }

   TEST_F(ConnectHandshake, AClientResendsItsChallengeAndGivesUpAfterFiveSends)
   {
      TestNetConnection* client = make<TestNetConnection>();
      const std::string address = "127.0.0.1:" + std::to_string(mPeer.port());
      call(client, {"connect", address.c_str()});
      // The first challenge leaves during connect and counts as one of the five. If nothing came,
      // index 0 of the empty string is a null character and the count starts at 0.
      U32 sends = mPeer.receive()[0] == '\x1A' ? 1 : 0;
      // Not yet resent before 2.5 s.
      Platform::advanceTime(1600);
      GNet->checkTimeouts();
      EXPECT_EQ(peerReceivesNothingElse(), "");
      // Steps 0 to 3 each bring a resend and raise the count from 1 to 5; step 4 brings none and
      // ends in connectTimedOut.
      for (U32 step = 0; step < 5; step++)
      {
         Platform::advanceTime(2600);
         GNet->checkTimeouts();
         if (sends < 5)
         {
            EXPECT_EQ(mPeer.receive().substr(0, 1), "\x1A");
            sends++;
         }
      }
      EXPECT_EQ(sends, 5u);
      EXPECT_EQ(TestNetConnection::log, (std::vector<std::string>{"connectTimedOut"}));
      EXPECT_EQ(peerReceivesNothingElse(), "");
   }

   TEST_F(ConnectHandshake, AnInvalidAddressIsAConsoleError)
   {
      TestNetConnection* client = make<TestNetConnection>();
      mCapture.clear();
      call(client, {"connect", "IPX:nonsense"});
      EXPECT_EQ(printed().back(), "NetConnection::connect: invalid address - IPX:nonsense");
   }

   TEST_F(ConnectHandshake, AnEstablishedClientSendsUpToThirtyPacketsThenWaitsForAcks)
   {
      TestNetConnection* client = connectClient();
      EXPECT_EQ(TestNetConnection::log, (std::vector<std::string>{"established: 1"}));
      ASSERT_TRUE(client->isNetworkConnection());

      std::vector<U32> sequences;
      // Takes five more passes than the window has room for, so the limit of 30 and not the number
      // of passes ends the sending.
      for (U32 step = 0; step < 35; step++)
      {
         Platform::advanceTime(40);
         GNet->processClient();
      }
      // Reads until 200 ms pass without a datagram, which collects all that was sent without
      // knowing the number beforehand.
      for (std::string packet = mPeer.receive(200); !packet.empty(); packet = mPeer.receive(200))
      {
         const Header read = readHeader(packet);
         EXPECT_EQ(read.type, 0u);
         sequences.push_back(read.sequence);
      }
      ASSERT_EQ(sequences.size(), 30u);
      EXPECT_EQ(sequences.front(), 1u);
      EXPECT_EQ(sequences.back(), 30u);

      // A ping gets one ack.
      peerSends(header(mSequence, 1, 0, 1));
      EXPECT_EQ(readHeader(mPeer.receive()).type, 2u);
      EXPECT_EQ(peerReceivesNothingElse(), "");

      // An ack of all thirty opens the window.
      peerSends(header(mSequence, 2, 30, 2, 4, 0xFFFFFFFF));
      Platform::advanceTime(40);
      GNet->processClient();
      EXPECT_EQ(readHeader(mPeer.receive()).sequence, 31u);

      // A disconnect of another sequence is ignored; one of this connection's deletes it.
      peerSends(disconnectPacket(mSequence + 1, "no"));
      EXPECT_EQ(connectionCount(), 1u);
      peerSends(disconnectPacket(mSequence, "Server shut down."));
      EXPECT_EQ(connectionCount(), 0u);
      EXPECT_EQ(TestNetConnection::log.back(), "disconnect: Server shut down.");
   }

   TEST_F(ConnectHandshake, ASilentPeerTimesOutAfterFifteenPings)
   {
      TestNetConnection* client = connectClient();
      // Simulated loss of every packet: no data packet leaves.
      client->setSimulatedNetParams(1.0f, 0);
      for (U32 step = 0; step < 10; step++)
      {
         Platform::advanceTime(40);
         GNet->processClient();
      }
      EXPECT_EQ(peerReceivesNothingElse(), "");

      U32 pings = 0;
      // The first fifteen steps each give a ping and the sixteenth gives the timeout. The pings
      // arrive although all data packets are dropped.
      for (U32 step = 0; step < 16; step++)
      {
         // One millisecond past the limit, so that every check finds the wait over.
         Platform::advanceTime(NetConnection::PingTimeoutMs + 1);
         GNet->checkTimeouts();
         const std::string packet = mPeer.receive(200);
         if (!packet.empty())
         {
            EXPECT_EQ(readHeader(packet).type, 1u);
            pings++;
         }
      }
      EXPECT_EQ(pings, 15u);
      EXPECT_EQ(TestNetConnection::log.back(), "timedOut");
      EXPECT_EQ(connectionCount(), 0u);
   }

   TEST_F(ConnectHandshake, APacketFromAnAddressWithoutAConnectionIsDropped)
   {
      // The odd first byte makes this look like a connection packet. The next two are handshake
      // answers that end before their sequence.
      peerSends(std::string(200, '\x01'));
      peerSends(std::string(1, '\x24'));
      peerSends(std::string(1, '\x1E'));
      EXPECT_EQ(connectionCount(), 0u);
      EXPECT_EQ(peerReceivesNothingElse(), "");
   }
}
