#pragma once
// A TCP client on this machine for tests of the engine's listening sockets. Reads wait for the
// peer's bytes for at most a few seconds, so a server that never answers fails the test instead
// of hanging it; a pump, when given, runs the engine's side between waits on one thread.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

class LoopbackClient
{
public:
   // A port that nothing on this machine listens on at the moment of asking.
   static uint16_t freePort()
   {
      const int probe = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in name = address("127.0.0.1", 0);
      bind(probe, reinterpret_cast<const sockaddr*>(&name), sizeof(name));
      socklen_t length = sizeof(name);
      getsockname(probe, reinterpret_cast<sockaddr*>(&name), &length);
      close(probe);
      return ntohs(name.sin_port);
   }

   // A connection that a listening socket of the test accepted.
   struct Accepted
   {
      int socket;
   };

   explicit LoopbackClient(Accepted accepted) : mSocket(accepted.socket) {}

   LoopbackClient(uint16_t port, const char* host = "127.0.0.1")
   {
      mSocket = socket(AF_INET, SOCK_STREAM, 0);
      // Each line goes out at once instead of waiting for the peer's acknowledgement.
      const int on = 1;
      setsockopt(mSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
      const sockaddr_in name = address(host, port);
      if (connect(mSocket, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) != 0)
      {
         close(mSocket);
         mSocket = -1;
      }
   }

   ~LoopbackClient() { disconnect(); }
   LoopbackClient(const LoopbackClient&) = delete;
   LoopbackClient& operator=(const LoopbackClient&) = delete;

   bool isConnected() const { return mSocket >= 0; }

   // The port of this end of the connection.
   uint16_t localPort() const
   {
      sockaddr_in name = {};
      socklen_t length = sizeof(name);
      getsockname(mSocket, reinterpret_cast<sockaddr*>(&name), &length);
      return ntohs(name.sin_port);
   }

   void disconnect()
   {
      if (mSocket >= 0)
      {
         close(mSocket);
         mSocket = -1;
      }
   }

   void send(const std::string& bytes) const { ::send(mSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

   // The next line with its CR LF, or what came before the peer closed or went quiet.
   std::string readLine(const std::function<void()>& pump = {})
   {
      for (int attempt = 0; attempt < MaxAttempts && !hasLine() && !mClosed; ++attempt)
      {
         if (pump)
         {
            pump();
         }
         receiveFor(1);
      }
      const size_t end = mPending.find("\r\n");
      const size_t length = end == std::string::npos ? mPending.size() : end + 2;
      std::string line = mPending.substr(0, length);
      mPending.erase(0, length);
      return line;
   }

   bool hasLine() const { return mPending.find("\r\n") != std::string::npos; }

   // The next count bytes, or what came before the peer closed or went quiet.
   std::string read(size_t count, const std::function<void()>& pump = {})
   {
      for (int attempt = 0; attempt < MaxAttempts && mPending.size() < count && !mClosed; ++attempt)
      {
         if (pump)
         {
            pump();
         }
         receiveFor(1);
      }
      std::string bytes = mPending.substr(0, count);
      mPending.erase(0, bytes.size());
      return bytes;
   }

   // True when the peer closed the connection and nothing unread is left.
   bool wasClosed(const std::function<void()>& pump = {})
   {
      for (int attempt = 0; attempt < MaxAttempts && mPending.empty() && !mClosed; ++attempt)
      {
         if (pump)
         {
            pump();
         }
         receiveFor(1);
      }
      return mPending.empty() && mClosed;
   }

   // True when no byte has arrived (and the peer has not closed).
   bool hasNothingToRead()
   {
      pollfd entry = {mSocket, POLLIN, 0};
      return mPending.empty() && poll(&entry, 1, 0) == 0;
   }

   // Waits at most that long for bytes and keeps what came.
   void receiveFor(int milliseconds)
   {
      pollfd entry = {mSocket, POLLIN, 0};
      if (mSocket < 0 || mClosed || poll(&entry, 1, milliseconds) <= 0)
      {
         return;
      }
      char buffer[4096];
      const ssize_t count = recv(mSocket, buffer, sizeof(buffer), 0);
      if (count <= 0)
      {
         mClosed = true;
         return;
      }
      mPending.append(buffer, size_t(count));
   }

private:
   // About five seconds of one-millisecond waits.
   static constexpr int MaxAttempts = 5000;

   static sockaddr_in address(const char* host, uint16_t port)
   {
      sockaddr_in name = {};
      name.sin_family = AF_INET;
      name.sin_port = htons(port);
      inet_pton(AF_INET, host, &name.sin_addr);
      return name;
   }

   int mSocket = -1;
   bool mClosed = false;
   std::string mPending;
};
