#pragma once
// The socket layer: start-up, shutdown, the per-pass receive step, the game's port, and the TCP
// sockets of the remote console, the debugger and the TCP script objects.

#include "platform/types.h"

// A TCP socket; InvalidSocket is none.
typedef S32 NetSocket;
constexpr NetSocket InvalidSocket = -1;

// The 16-byte address record, also the layout inside events.
struct NetAddress
{
   enum Kind
   {
      IPAddress = 0,
      IPXAddress = 1
   };

   U32 kind = IPAddress;
   // The IPv4 address in network byte order.
   U8 address[4] = {};
   U8 node[6] = {};
   // Host byte order.
   U16 port = 0;
};

namespace Net
{
   // The socket operations' results.
   enum Error
   {
      NoError = 0,
      WouldBlock = 3,
      NotASocket = 4,
      UnknownError = 5
   };

   // What Net::bind binds to when $Pref::Net::BindAddress names no usable address.
   enum BindFallback
   {
      BindAnyAddress,
      // Services that run script for whoever connects stay on this machine unless the bind
      // address is set.
      BindLoopback
   };

   // False makes the library start-up fail.
   bool init();
   void shutdown();
   // Posts every datagram that has arrived as a received-packet event.
   void process();
   bool openPort(S32 port);

   // A TCP socket, or InvalidSocket.
   NetSocket openSocket();
   Error closeSocket(NetSocket socket);
   // Binds to the address $Pref::Net::BindAddress names, else to the fallback; logs which.
   Error bind(NetSocket socket, S32 port, BindFallback fallback = BindAnyAddress);
   // Backlog 4.
   Error listen(NetSocket socket);
   Error setNonBlocking(NetSocket socket);
   // The pending connection with its peer's address, or InvalidSocket when none is pending.
   NetSocket accept(NetSocket socket, NetAddress* address);
   Error send(NetSocket socket, const U8* buffer, S32 length);
   // bytesRead: the count received, 0 when the peer closed the connection, -1 on failure.
   Error recv(NetSocket socket, U8* buffer, S32 size, S32* bytesRead);
}

// Registers the string script variable "MasterServerAddress", empty.
void registerMasterServerAddressVariable();
