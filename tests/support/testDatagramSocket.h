#pragma once
// A datagram socket of the test's own, outside the engine, to play the peer of the engine's port.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// A datagram socket of the test on 127.0.0.1; port 0 takes one the system picks.
class TestDatagramSocket
{
public:
   explicit TestDatagramSocket(uint16_t port = 0)
   {
      mSocket = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in name = loopback(port);
      mBound = bind(mSocket, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) == 0;
      socklen_t length = sizeof(name);
      getsockname(mSocket, reinterpret_cast<sockaddr*>(&name), &length);
      mPort = ntohs(name.sin_port);
   }
   ~TestDatagramSocket() { close(mSocket); }
   TestDatagramSocket(const TestDatagramSocket&) = delete;
   TestDatagramSocket& operator=(const TestDatagramSocket&) = delete;

   bool isBound() const { return mBound; }
   uint16_t port() const { return mPort; }

   void sendTo(uint16_t port, const std::string& bytes) const
   {
      const sockaddr_in name = loopback(port);
      sendto(mSocket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&name), sizeof(name));
   }

   // The next datagram, or "" when none came within the wait (a few seconds by default).
   std::string receive(int waitMs = 5000) const
   {
      pollfd entry = {mSocket, POLLIN, 0};
      if (poll(&entry, 1, waitMs) <= 0)
      {
         return "";
      }
      char buffer[2048];
      const ssize_t count = recv(mSocket, buffer, sizeof(buffer), 0);
      return count > 0 ? std::string(buffer, size_t(count)) : "";
   }

private:
   static sockaddr_in loopback(uint16_t port)
   {
      sockaddr_in name = {};
      name.sin_family = AF_INET;
      name.sin_port = htons(port);
      name.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      return name;
   }

   int mSocket = -1;
   bool mBound = false;
   uint16_t mPort = 0;
};

// A port no datagram socket holds at the moment of asking.
inline uint16_t freeDatagramPort()
{
   return TestDatagramSocket().port();
}
