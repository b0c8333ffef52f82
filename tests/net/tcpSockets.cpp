#include "support/loopbackClient.h"
#include "support/simTestFixture.h"

#include "net/net.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   class TcpSockets : public SimTest
   {
   protected:
      void TearDown() override
      {
         for (NetSocket socket : mSockets)
         {
            Net::closeSocket(socket);
         }
         Con::setVariable("Pref::Net::BindAddress", "");
         SimTest::TearDown();
      }

      NetSocket keep(NetSocket socket)
      {
         mSockets.push_back(socket);
         return socket;
      }

      // A listening socket on a free port, bound the way fallback says.
      NetSocket listenOn(uint16_t port, Net::BindFallback fallback = Net::BindAnyAddress)
      {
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

   TEST_F(TcpSockets, ClosingNoSocketReportsNotASocket)
   {
      EXPECT_EQ(Net::closeSocket(InvalidSocket), Net::NotASocket);
   }

   TEST_F(TcpSockets, AnAcceptedConnectionCarriesBytesAndReportsWouldBlockAndClosing)
   {
      const uint16_t port = LoopbackClient::freePort();
      const NetSocket listener = listenOn(port);
      NetAddress peer;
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
      EXPECT_EQ(count, -1);

      client.send("abc");
      EXPECT_EQ(Net::recv(connection, buffer, sizeof(buffer), &count), Net::NoError);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size_t(count)), "abc");

      EXPECT_EQ(Net::send(connection, reinterpret_cast<const U8*>("pong\r\n"), 6), Net::NoError);
      EXPECT_EQ(client.readLine(), "pong\r\n");

      client.disconnect();
      EXPECT_EQ(Net::recv(connection, buffer, sizeof(buffer), &count), Net::NoError);
      EXPECT_EQ(count, 0);
   }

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

   TEST_F(TcpSockets, APortOutsideSixteenBitsDoesNotBind)
   {
      const NetSocket socket = keep(Net::openSocket());
      EXPECT_EQ(Net::bind(socket, 70000), Net::UnknownError);
   }
}
