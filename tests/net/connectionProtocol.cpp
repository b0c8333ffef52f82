/*
 * Tests the packet header, the sequence numbers, the send window and the acks of
 * ConnectionProtocol without sockets or a clock. Two protocol ends each collect what they send in
 * an outbox, and the test moves packets between them by hand, so loss, repetition and order are
 * exactly what it chooses. A delivered packet goes through the protocol, which calls back into
 * overrides that count or record the events. Both ends need connect sequences with the same lowest
 * bit to accept each other's packets.
 */
#include "core/bitStream.h"
#include "net/connectionProtocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
   typedef std::vector<U8> Packet;

   // One end of an in-memory link: what it sends waits in its outbox until the test delivers or
   // drops it.
   class TestProtocol : public ConnectionProtocol
   {
   public:
      explicit TestProtocol(U32 connectSequence) { mConnectSequence = connectSequence; }

      void sendData()
      {
         U8 buffer[64];
         BitStream stream(buffer, sizeof(buffer));
         buildSendPacketHeader(&stream, DataPacket);
         sendPacket(&stream);
      }

      // Works on a copy because the stream needs a writable buffer; the caller's packet stays
      // intact and can be delivered again.
      void deliver(const Packet& packet)
      {
         Packet copy = packet;
         BitStream stream(copy.data(), S32(copy.size()));
         processRawPacket(&stream);
      }

      // The outbox must not be empty. Packets left in it and never delivered are the lost ones.
      Packet takeOldest()
      {
         Packet packet = outbox.front();
         outbox.erase(outbox.begin());
         return packet;
      }

      std::vector<Packet> outbox;
      // One entry for each notification in the order it came: true for a delivered packet, false
      // for a lost one.
      std::vector<bool> notifies;
      U32 keepAlives = 0;
      U32 dataPackets = 0;
      bool established = false;

   protected:
      void sendPacket(BitStream* stream) override
      {
         // The bytes are copied out, because the stream's buffer belongs to the sending function
         // and ends with it.
         outbox.emplace_back(stream->getBuffer(), stream->getBuffer() + stream->getPosition());
      }
      void keepAlive() override { keepAlives++; }
      void handleConnectionEstablished() override { established = true; }
      void handleNotify(bool delivered) override { notifies.push_back(delivered); }
      void handlePacket(BitStream*) override { dataPackets++; }
   };

   U32 packetType(const Packet& packet)
   {
      Packet copy = packet;
      BitStream stream(copy.data(), S32(copy.size()));
      // Skips the flag, the connect bit and the two nine-bit sequences: 1 + 1 + 9 + 9 = 20.
      stream.readInt(20);
      return stream.readInt(2);
   }

   TEST(ConnectionProtocol, AFreshProtocolPingsWithAHeaderOfZeroSequences)
   {
      TestProtocol protocol(2);
      protocol.sendPingPacket();
      ASSERT_EQ(protocol.outbox.size(), 1u);
      // Bit 0 is the flag, bit 1 the lowest bit of connect sequence 2, which is 0, and the type 1
      // at bit 20 gives 0x10 in the third byte. The 25 bits take four bytes.
      EXPECT_EQ(protocol.outbox[0], (Packet{0x01, 0x00, 0x10, 0x00}));
      EXPECT_EQ(protocol.getLastSendSequence(), 0u);
   }

   TEST(ConnectionProtocol, APacketOfAnotherConnectSequenceIsIgnored)
   {
      // The lowest bits of 1 and 2 differ, and that bit is what the receiver can compare.
      TestProtocol sender(1);
      TestProtocol receiver(2);
      sender.sendData();
      receiver.deliver(sender.takeOldest());
      EXPECT_EQ(receiver.keepAlives, 0u);
      EXPECT_EQ(receiver.dataPackets, 0u);
      EXPECT_EQ(receiver.getLastSeqRecvd(), 0u);
   }

   TEST(ConnectionProtocol, ASequencePastTheNineBitsIsTakenIntoTheNextBlock)
   {
      TestProtocol sender(0);
      TestProtocol receiver(0);
      // Acknowledging every packet keeps the window open for 510 sends in a row.
      for (U32 i = 0; i < 510; i++)
      {
         sender.sendData();
         receiver.deliver(sender.takeOldest());
         receiver.sendAckPacket();
         sender.deliver(receiver.takeOldest());
      }
      ASSERT_EQ(receiver.getLastSeqRecvd(), 510u);
      // 511 to 514 are lost; 515 travels as 3.
      for (U32 i = 0; i < 5; i++)
      {
         sender.sendData();
      }
      receiver.deliver(sender.outbox.back());
      // The nine bits hold 515 - 512 = 3, which is below the 510 last received, so the receiver
      // adds a block of 512 and gets 515.
      EXPECT_EQ(receiver.getLastSeqRecvd(), 515u);
      EXPECT_EQ(receiver.dataPackets, 511u);
   }

   TEST(ConnectionProtocol, TheWindowIsFullAtThirtyUnacknowledgedPacketsUntilAnAckArrives)
   {
      TestProtocol sender(0);
      TestProtocol receiver(0);
      for (U32 i = 0; i < 29; i++)
      {
         sender.sendData();
      }
      EXPECT_FALSE(sender.windowFull());
      sender.sendData();
      EXPECT_TRUE(sender.windowFull());
      // A ping gets an ack, but acknowledges no data.
      sender.sendPingPacket();
      receiver.deliver(sender.outbox.back());
      sender.deliver(receiver.takeOldest());
      EXPECT_TRUE(sender.windowFull());

      // Index 29 is the thirtieth data packet. Its ack settles the whole window: the 29 before it
      // never arrived and are reported as lost, and only the last as delivered.
      receiver.deliver(sender.outbox[29]);
      receiver.sendAckPacket();
      sender.deliver(receiver.outbox.back());
      EXPECT_FALSE(sender.windowFull());
      EXPECT_EQ(sender.notifies.size(), 30u);
      EXPECT_TRUE(sender.notifies.back());
      EXPECT_FALSE(sender.notifies.front());
   }

   TEST(ConnectionProtocol, OneAckNotifiesEachPacketOnceOldestFirstWithItsOwnBit)
   {
      TestProtocol sender(0);
      TestProtocol receiver(0);
      for (U32 i = 0; i < 4; i++)
      {
         sender.sendData();
      }
      // The second packet, index 1, is left out and becomes the only false entry.
      receiver.deliver(sender.outbox[0]);
      receiver.deliver(sender.outbox[2]);
      receiver.deliver(sender.outbox[3]);
      receiver.sendAckPacket();
      sender.deliver(receiver.takeOldest());
      EXPECT_EQ(sender.notifies, (std::vector<bool>{true, false, true, true}));
      EXPECT_TRUE(sender.established);

      // A second ack of the same packets notifies nothing again.
      receiver.sendAckPacket();
      sender.deliver(receiver.takeOldest());
      EXPECT_EQ(sender.notifies.size(), 4u);
   }

   TEST(ConnectionProtocol, APingGetsExactlyOneAckAndNeitherAdvancesTheSequence)
   {
      TestProtocol sender(0);
      TestProtocol receiver(0);
      sender.sendPingPacket();
      receiver.deliver(sender.takeOldest());
      ASSERT_EQ(receiver.outbox.size(), 1u);
      EXPECT_EQ(packetType(receiver.outbox[0]), U32(ConnectionProtocol::AckPacket));
      sender.deliver(receiver.takeOldest());
      // An ack must not be answered in turn, or the two ends would keep sending acks to each
      // other.
      EXPECT_TRUE(sender.outbox.empty());
      EXPECT_EQ(sender.getLastSendSequence(), 0u);
      EXPECT_EQ(receiver.getLastSendSequence(), 0u);
   }

   TEST(ConnectionProtocol, ADuplicateDataPacketKeepsTheLinkAliveButIsNotReadAgain)
   {
      TestProtocol sender(0);
      TestProtocol receiver(0);
      sender.sendData();
      const Packet packet = sender.takeOldest();
      receiver.deliver(packet);
      receiver.deliver(packet);
      // The repeat still proves that the peer is there, so it counts as a sign of life, but its
      // contents must not be handled twice.
      EXPECT_EQ(receiver.keepAlives, 2u);
      EXPECT_EQ(receiver.dataPackets, 1u);
   }

   TEST(ConnectionProtocol, MalformedHeadersAreDropped)
   {
      const std::vector<Packet> cases = {
         {},                       // nothing at all
         {0x01, 0x00},             // cut inside the header
         {0x01, 0x00, 0x30, 0x00}, // packet type 3
         {0x01, 0x00, 0x00, 0x01}, // ack byte count 5 would need more bytes than there are
         {0x01, 0x00, 0x00, 0x00}, // a data packet of sequence 0, which is no new packet
         {0xFF, 0xFF, 0x0F, 0x00}, // sequence 511: far beyond the window
      };
      for (const Packet& packet : cases)
      {
         // A new receiver for each case, so that no sequence state carries over from the packet
         // before.
         TestProtocol receiver(0);
         receiver.deliver(packet);
         EXPECT_EQ(receiver.dataPackets, 0u);
         EXPECT_TRUE(receiver.notifies.empty());
      }
   }
}
