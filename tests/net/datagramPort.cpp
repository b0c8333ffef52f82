/*
 * Exercises the UDP port that script opens with setNetPort, using real sockets on the loopback
 * interface. A test opens the port through the script call, sends datagrams to or from a separate
 * TestDatagramSocket, and runs main loop passes on the fixture's game object, which collects the
 * packet events for inspection. The bind address has to be set before the port is opened, and
 * tear-down closes the sockets so that a later test starts without a port.
 */
#include "support/netTestGame.h"
#include "support/scriptSimTest.h"
#include "support/testDatagramSocket.h"

#include "core/bitStream.h"
#include "net/net.h"

#include <string>
#include <vector>

namespace
{
   // The event's size counts its header too, so 25 with a 20-byte header gives five bytes of data.
   // The size must be no smaller than HeaderSize.
   std::string payload(const PacketReceiveEvent& packet)
   {
      return std::string(reinterpret_cast<const char*>(packet.data), packet.size - PacketReceiveEvent::HeaderSize);
   }

   class DatagramPort : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
      }

      void TearDown() override
      {
         Net::closeDatagramSockets();
         Con::setVariable("Pref::Net::BindAddress", "");
         ScriptSimTest::TearDown();
      }

      std::string openPort(uint16_t port)
      {
         const std::string text = std::to_string(port);
         return callFunction({"setNetPort", text.c_str()});
      }

      NetTestGame mGame;
   };

   TEST_F(DatagramPort, SetNetPortBindsTheGivenAddressAndReportsThePort)
   {
      const uint16_t port = freeDatagramPort();
      // Drops what was printed so far, since the whole list of lines is compared below.
      mCapture.clear();
      EXPECT_EQ(openPort(port), "1");
      EXPECT_EQ(printed(), (std::vector<std::string>{"Binding server port to 127.0.0.1",
                                                     "UDP initialized on port " + std::to_string(port)}));
   }

   TEST_F(DatagramPort, APortInUseFailsAndAnotherSetNetPortFreesTheFirst)
   {
      TestDatagramSocket holder;
      mCapture.clear();
      EXPECT_EQ(openPort(holder.port()), "0");
      EXPECT_EQ(printed().back(), "Unable to initialize UDP - error 5");

      const uint16_t first = freeDatagramPort();
      ASSERT_EQ(openPort(first), "1");
      // The temporary socket is gone at the end of the statement, so the probe doesn't keep the
      // port taken for the calls that follow.
      EXPECT_FALSE(TestDatagramSocket(first).isBound());
      ASSERT_EQ(openPort(freeDatagramPort()), "1");
      EXPECT_TRUE(TestDatagramSocket(first).isBound());
   }

   TEST_F(DatagramPort, ADatagramBecomesAPacketEventWithItsSender)
   {
      const uint16_t port = freeDatagramPort();
      ASSERT_EQ(openPort(port), "1");
      TestDatagramSocket sender;
      sender.sendTo(port, "hello");
      ASSERT_TRUE(mGame.passUntil([this] { return !mGame.packets.empty(); }));
      const PacketReceiveEvent& packet = mGame.packets[0];
      EXPECT_EQ(packet.size, 5u + 20u);
      EXPECT_EQ(payload(packet), "hello");
      NetAddress from;
      Net::readAddressRecord(packet.sourceAddress, from);
      char text[Net::AddressTextSize];
      Net::formatAddress(&from, text);
      EXPECT_EQ(std::string(text), "IP:127.0.0.1:" + std::to_string(sender.port()));
   }

   TEST_F(DatagramPort, WhatTheNodeSendsToItsOwnPortIsNotReceived)
   {
      const uint16_t port = freeDatagramPort();
      ASSERT_EQ(openPort(port), "1");
      NetAddress self;
      ASSERT_TRUE(Net::parseAddress(("127.0.0.1:" + std::to_string(port)).c_str(), &self));
      BitStream* packet = BitStream::getPacketStream();
      packet->write(4, "self");
      EXPECT_EQ(BitStream::sendPacketStream(&self), Net::NoError);
      TestDatagramSocket sender;
      // Acts as a marker: once this later datagram has arrived and one more pass has run, a
      // received "self" would show up as a second packet.
      sender.sendTo(port, "other");
      ASSERT_TRUE(mGame.passUntil([this] { return !mGame.packets.empty(); }));
      mGame.pass();
      ASSERT_EQ(mGame.packets.size(), 1u);
      EXPECT_EQ(payload(mGame.packets[0]), "other");
   }

   TEST_F(DatagramPort, TheWrittenPartOfThePacketStreamGoesOutAsOneDatagram)
   {
      const uint16_t port = freeDatagramPort();
      ASSERT_EQ(openPort(port), "1");
      TestDatagramSocket receiver;
      NetAddress to;
      ASSERT_TRUE(Net::parseAddress(("127.0.0.1:" + std::to_string(receiver.port())).c_str(), &to));
      BitStream* packet = BitStream::getPacketStream();
      packet->writeInt(0x2A, 8);
      // The first eight bits fill byte 0 with 0x2A. Of 0x105, the low eight bits give 0x05 in byte
      // 1 and the ninth lands in bit 0 of byte 2, the only bit written there and so the only one
      // checked.
      packet->writeInt(0x105, 9);
      EXPECT_EQ(BitStream::sendPacketStream(&to), Net::NoError);
      const std::string sent = receiver.receive();
      ASSERT_EQ(sent.size(), 3u) << "17 bits touch 3 bytes";
      EXPECT_EQ(sent.substr(0, 2), std::string("\x2A\x05", 2));
      EXPECT_EQ(sent[2] & 1, 1);
   }

   TEST_F(DatagramPort, AFloodIsSpreadOverPasses)
   {
      const uint16_t port = freeDatagramPort();
      ASSERT_EQ(openPort(port), "1");
      TestDatagramSocket sender;
      // More than the port's receive buffer holds.
      for (int i = 0; i < 200; ++i)
      {
         sender.sendTo(port, "x");
      }
      mGame.pass();
      // One pass stops at 64 packets. The second count has only a lower bound, because datagrams
      // that overflow the receive buffer are lost.
      EXPECT_EQ(mGame.packets.size(), 64u);
      mGame.pass();
      EXPECT_GT(mGame.packets.size(), 64u);
   }

   TEST_F(DatagramPort, ADatagramEndsTheMainLoopsIdleWait)
   {
      const uint16_t port = freeDatagramPort();
      ASSERT_EQ(openPort(port), "1");
      // Lets the loop handle whatever is pending, so that the datagram sent next is what ends the
      // wait.
      mGame.pass();
      TestDatagramSocket sender;
      sender.sendTo(port, "wake");
      // Ends long before the minute unless the socket fails to end the wait.
      EXPECT_TRUE(Host::waitForInput(60000));
   }

   TEST_F(DatagramPort, WithoutAPortNothingIsSent)
   {
      NetAddress to;
      ASSERT_TRUE(Net::parseAddress("127.0.0.1:9", &to));
      const U8 byte = 1;
      EXPECT_EQ(Net::sendto(&to, &byte, 1), Net::UnknownError);
   }
}
