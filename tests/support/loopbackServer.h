#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system picks, for tests of the engine's
// outgoing connections. Accepting waits for a connection at most a few seconds, with a pump that
// runs the engine's side between waits.

#include "support/loopbackClient.h"

#include <memory>

class LoopbackServer
{
public:
   LoopbackServer()
   {
      mSocket = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in name = {};
      name.sin_family = AF_INET;
      name.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(mSocket, reinterpret_cast<const sockaddr*>(&name), sizeof(name));
      listen(mSocket, 8);
      socklen_t length = sizeof(name);
      getsockname(mSocket, reinterpret_cast<sockaddr*>(&name), &length);
      mPort = ntohs(name.sin_port);
   }

   ~LoopbackServer() { close(mSocket); }
   LoopbackServer(const LoopbackServer&) = delete;
   LoopbackServer& operator=(const LoopbackServer&) = delete;

   uint16_t port() const { return mPort; }

   // The next connection, or null when none came.
   std::unique_ptr<LoopbackClient> accept(const std::function<void()>& pump = {})
   {
      for (int attempt = 0; attempt < MaxAttempts; ++attempt)
      {
         if (pump)
         {
            pump();
         }
         pollfd entry = {mSocket, POLLIN, 0};
         if (poll(&entry, 1, 1) > 0)
         {
            const int connection = ::accept(mSocket, nullptr, nullptr);
            if (connection >= 0)
            {
               return std::make_unique<LoopbackClient>(LoopbackClient::Accepted{connection});
            }
         }
      }
      return nullptr;
   }

   // True when a connection is waiting to be accepted.
   bool hasPendingConnection()
   {
      pollfd entry = {mSocket, POLLIN, 0};
      return poll(&entry, 1, 0) > 0;
   }

private:
   // About five seconds of one-millisecond waits.
   static constexpr int MaxAttempts = 5000;

   int mSocket = -1;
   uint16_t mPort = 0;
};
