/*
 * Tests the socket functions of Net directly, without script objects, against a loopback client.
 * One group calls open, bind, listen, accept, send and recv itself and checks the error each step
 * returns. The other lets Net::process read a connection and looks at the events it posts to a
 * game object. Sockets handed to keep() are closed when the test ends.
 */
#include "support/loopbackClient.h"
#include "support/simTestFixture.h"

#include "host/hostInputWait.h"
#include "net/net.h"
#include "platform/gameInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
   class TcpSockets : public SimTest
   {
   protected:
      void TearDown() override
      {
         // Also runs after a failed assertion, so an early return from a test leaves no kept
         // socket open. An InvalidSocket in the list does no harm, because closing it only returns
         // NotASocket.
         for (NetSocket socket : mSockets)
         {
            Net::closeSocket(socket);
         }
         Con::setVariable("Pref::Net::BindAddress", "");
         SimTest::TearDown();
      }

      // Returns its argument, so that a call which opens a socket can be wrapped in place.
      NetSocket keep(NetSocket socket)
      {
         mSockets.push_back(socket);
         return socket;
      }

      // A listening socket on a free port, bound the way fallback says.
      NetSocket listenOn(uint16_t port, Net::BindFallback fallback = Net::BindAnyAddress)
      {
         // The order matters: a socket is bound before it listens. It is made non-blocking so that
         // accept with nobody waiting returns at once instead of stopping the test.
         const NetSocket socket = keep(Net::openSocket());
         EXPECT_NE(socket, InvalidSocket);
         EXPECT_EQ(Net::bind(socket, port, fallback), Net::NoError);
         EXPECT_EQ(Net::listen(socket), Net::NoError);
         EXPECT_EQ(Net::setNonBlocking(socket), Net::NoError);
         return socket;
      }

   private:
      std::vector<NetSocket> mSockets;
   };

   // Keeps the stream events that the socket layer posts, in their order.
   class StreamEvents : public GameInterface
   {
   public:
      ~StreamEvents() override { Net::shutdown(); }

      void processSocketAcceptEvent(const SocketAcceptEvent& event) override
      {
         connection = NetSocket(event.connectionTag);
      }
      void processSocketReceiveEvent(const SocketReceiveEvent& event) override
      {
         // The event's size counts its header as well, so that is taken off to get the number of
         // data bytes.
         records.emplace_back(reinterpret_cast<const char*>(event.data), event.size - SocketReceiveEvent::HeaderSize);
         // Counts records that come after the end of the stream was reported. It has to stay zero.
         recordsAfterDisconnect += disconnected ? 1 : 0;
      }
      void processSocketNotifyEvent(const SocketNotifyEvent& event) override
      {
         // Once set, the flag stays set, whatever events follow.
         disconnected = disconnected || event.state == SocketNotifyEvent::Disconnected;
      }

      NetSocket connection = InvalidSocket;
      std::vector<std::string> records;
      U32 recordsAfterDisconnect = 0;
      bool disconnected = false;
   };

   // 250000 bytes need at least 167 records of up to 1500, and so at least three passes of 64. The
   // test checks both limits, that the data arrives complete and in order, and that the disconnect
   // comes last.
   TEST_F(TcpSockets, WhatAPeerSendsIsPostedInOrderInRecordsOfAtMost1500BytesAndAtMost64APass)
   {
      StreamEvents game;
      Con::setVariable("Pref::Net::BindAddress", "127.0.0.1");
      const uint16_t port = LoopbackClient::freePort();
      keep(Net::openListenSocket(port));
      LoopbackClient client(port);
      std::string sent(250000, '\0');
      for (size_t i = 0; i < sent.size(); ++i)
      {
         // The pattern repeats after 251 bytes, which does not divide 1500, so two neighbouring
         // full records differ and a swap would be noticed.
         sent[i] = char(i * 7 % 251);
      }
      // From a thread of its own, since the peer's send waits while the engine has not read.
      std::thread peer(
         [&client, &sent]
         {
            client.send(sent);
            client.disconnect();
         });
      // Stops at the disconnect, or after 500 rounds so that a lost event fails the test instead
      // of hanging it.
      for (int attempt = 0; attempt < 500 && !game.disconnected; ++attempt)
      {
         const size_t before = game.records.size();
         Net::process();
         game.processEvents();
         EXPECT_LE(game.records.size() - before, 64u);
         Host::waitForInput(10);
      }
      peer.join();
      // The accepted connection is known only from its event, so it is kept here to be closed in
      // TearDown.
      keep(game.connection);

      EXPECT_TRUE(game.disconnected);
      EXPECT_EQ(game.recordsAfterDisconnect, 0u);
      std::string received;
      for (const std::string& record : game.records)
      {
         EXPECT_GE(record.size(), 1u);
         EXPECT_LE(record.size(), 1500u);
         received += record;
      }
      EXPECT_EQ(received.size(), sent.size());
      EXPECT_TRUE(received == sent);
   }

   TEST_F(TcpSockets, ClosingNoSocketReportsNotASocket)
   {
      EXPECT_EQ(Net::closeSocket(InvalidSocket), Net::NotASocket);
   }

   TEST_F(TcpSockets, AnAcceptedConnectionCarriesBytesAndReportsWouldBlockAndClosing)
   {
      const uint16_t port = LoopbackClient::freePort();
      const NetSocket listener = listenOn(port);
      NetAddress peer;
      // Nobody has connected yet, and the non-blocking listener says so with InvalidSocket.
      EXPECT_EQ(Net::accept(listener, &peer), InvalidSocket);

      LoopbackClient client(port);
      ASSERT_TRUE(client.isConnected());
      const NetSocket connection = keep(Net::accept(listener, &peer));
      ASSERT_NE(connection, InvalidSocket);
      EXPECT_EQ(peer.kind, U32(NetAddress::IPAddress));
      EXPECT_EQ(std::vector<U8>(peer.address, peer.address + 4), (std::vector<U8>{127, 0, 0, 1}));
      ASSERT_EQ(Net::setNonBlocking(connection), Net::NoError);

      U8 buffer[16];
      S32 count = 0;
      EXPECT_EQ(Net::recv(connection, buffer, sizeof(buffer), &count), Net::WouldBlock);
      // A count of -1 with WouldBlock means that nothing has arrived yet. It must differ from 0,
      // which means that the peer has closed.
      EXPECT_EQ(count, -1);

      client.send("abc");
      EXPECT_EQ(Net::recv(connection, buffer, sizeof(buffer), &count), Net::NoError);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size_t(count)), "abc");

      EXPECT_EQ(Net::send(connection, reinterpret_cast<const U8*>("pong\r\n"), 6), Net::NoError);
      EXPECT_EQ(client.readLine(), "pong\r\n");

      client.disconnect();
      // The end of the stream is not an error: the call succeeds with a count of 0.
      EXPECT_EQ(Net::recv(connection, buffer, sizeof(buffer), &count), Net::NoError);
      EXPECT_EQ(count, 0);
   }

   // On POSIX systems, writing to a connection whose other end is gone raises SIGPIPE, which ends
   // the process by default. Here the send has to return an error instead.
   TEST_F(TcpSockets, SendingToAPeerThatHasGoneFailsWithoutEndingTheProcess)
   {
      const uint16_t port = LoopbackClient::freePort();
      const NetSocket listener = listenOn(port);
      LoopbackClient client(port);
      NetAddress peer;
      const NetSocket connection = keep(Net::accept(listener, &peer));
      ASSERT_NE(connection, InvalidSocket);
      client.disconnect();

      // The first send may still be taken before the peer's reset arrives.
      Net::Error error = Net::NoError;
      // Repeats until a send fails, with a limit of 100 so that a missing error ends in a failed
      // check.
      for (int i = 0; i < 100 && error == Net::NoError; ++i)
      {
         error = Net::send(connection, reinterpret_cast<const U8*>("x"), 1);
      }
      EXPECT_EQ(error, Net::UnknownError);
   }

   struct BindCase
   {
      const char* bindAddress;
      Net::BindFallback fallback;
      S32 level;
      const char* message;
   };

   // The fallback decides only when no bind address is set. An address that cannot be read gives a
   // warning, but the bind itself still succeeds. One message per bind is expected, and no other.
   TEST_F(TcpSockets, BindingLogsTheAddressItUses)
   {
      const BindCase cases[] = {
         {"", Net::BindAnyAddress, ConsoleLogEntry::Normal, "Binding server port to default IP"},
         {"", Net::BindLoopback, ConsoleLogEntry::Normal, "Binding server port to 127.0.0.1"},
         {"127.0.0.1", Net::BindAnyAddress, ConsoleLogEntry::Normal, "Binding server port to 127.0.0.1"},
         {"no.such.address", Net::BindAnyAddress, ConsoleLogEntry::Warning,
          "inet_addr() failed for no.such.address while binding!"},
      };
      for (const BindCase& entry : cases)
      {
         SCOPED_TRACE(entry.message);
         Con::setVariable("Pref::Net::BindAddress", entry.bindAddress);
         mCapture.clear();
         const NetSocket socket = keep(Net::openSocket());
         EXPECT_EQ(Net::bind(socket, LoopbackClient::freePort(), entry.fallback), Net::NoError);
         EXPECT_EQ(mCapture.texts(), std::vector<std::string>{entry.message});
      }
   }

   // Every address of 127.0.0.0/8 reaches this machine, but only a socket bound to any address
   // answers at 127.0.0.2.
   TEST_F(TcpSockets, TheLoopbackFallbackListensOnlyOnLoopback)
   {
      const uint16_t anyPort = LoopbackClient::freePort();
      listenOn(anyPort, Net::BindAnyAddress);
      EXPECT_TRUE(LoopbackClient(anyPort, "127.0.0.2").isConnected());

      const uint16_t loopbackPort = LoopbackClient::freePort();
      listenOn(loopbackPort, Net::BindLoopback);
      EXPECT_TRUE(LoopbackClient(loopbackPort, "127.0.0.1").isConnected());
      EXPECT_FALSE(LoopbackClient(loopbackPort, "127.0.0.2").isConnected());

      Con::setVariable("Pref::Net::BindAddress", "127.0.0.2");
      const uint16_t namedPort = LoopbackClient::freePort();
      listenOn(namedPort, Net::BindLoopback);
      EXPECT_TRUE(LoopbackClient(namedPort, "127.0.0.2").isConnected());
   }

   // Cut to 16 bits, 70000 would become port 4464. The call has to fail rather than bind a port
   // nobody asked for.
   TEST_F(TcpSockets, APortOutsideSixteenBitsDoesNotBind)
   {
      const NetSocket socket = keep(Net::openSocket());
      EXPECT_EQ(Net::bind(socket, 70000), Net::UnknownError);
   }
}
