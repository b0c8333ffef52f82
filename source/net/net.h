#pragma once
// The socket layer: start-up, shutdown, the per-pass receive step, the game's datagram port,
// the TCP sockets of the remote console, the debugger and the TCP script objects, host-name
// lookups and the text forms of addresses. What arrives becomes application events: datagrams
// are packet-receive events, TCP traffic socket receive, accept and notify events, each naming
// its socket as the event's tag.

#include "platform/types.h"

// A TCP socket; InvalidSocket is none.
typedef S32 NetSocket;
constexpr NetSocket InvalidSocket = -1;

// The address record, also the layout inside events (16 bytes there, little-endian).
struct NetAddress
{
   enum Kind
   {
      IPAddress = 0,
      IPXAddress = 1
   };

   U32 kind = IPAddress;
   // The IPv4 address in network byte order; all four 255 is broadcast.
   U8 address[4] = {};
   // IPX only.
   U8 node[6] = {};
   // Host byte order.
   U16 port = 0;
};
static_assert(sizeof(NetAddress) == 16, "an address keeps the size of its record");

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

   // The port of an address text that names none.
   constexpr U16 DefaultPort = 28000;
   // A text form fits this buffer.
   constexpr U32 AddressTextSize = 256;

   // False makes the library start-up fail.
   bool init();
   // Forgets pending lookups and closes the datagram socket; TCP sockets stay with their owners.
   void shutdown();
   // The receive step of a main-loop pass: posts what arrived on the datagram port, finished
   // lookups and what the TCP sockets under watch received, in bounded amounts per pass.
   void process();
   // (Re)opens the datagram socket on the port; false when it could not be set up.
   bool openPort(S32 port);
   void closeDatagramSockets();
   // Sends nothing while a journal plays back.
   Error sendto(const NetAddress* address, const U8* buffer, S32 length);

   // A TCP socket, or InvalidSocket.
   NetSocket openSocket();
   // Also ends the socket's watch.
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

   // A listening socket whose connections arrive as accept events, or InvalidSocket (with a
   // console error) when the port cannot be had. Journalled.
   NetSocket openListenSocket(S32 port);
   // Starts connecting to an address text ("[ip:]host[:port]"); the outcome arrives as notify
   // events. InvalidSocket when it cannot start. Journalled.
   NetSocket connectSocket(const char* addressText);
   // Cancels a lookup in progress for the socket and closes it.
   void closeConnectSocket(NetSocket socket);
   // Journalled.
   Error sendOnSocket(NetSocket socket, const U8* buffer, S32 length);
   // A socket may be taken over by a script object only once, and only after an accept event
   // announced it: true then, and it counts as taken.
   bool claimAcceptedSocket(NetSocket socket);

   // The text after an optional "ip:" as its host, cut at the first ':' into a buffer of
   // AddressTextSize bytes, and the port after it (DefaultPort when none); false for a text too
   // long for the buffer.
   bool splitAddressText(const char* text, char* host, U16* port);
   // Host names other than "broadcast" are looked up, waiting for the resolver.
   bool parseAddress(const char* text, NetAddress* address);
   // Into a buffer of AddressTextSize bytes.
   void formatAddress(const NetAddress* address, char* text);
   bool addressesEqual(const NetAddress* a, const NetAddress* b);
   // The 16 bytes of the record inside events.
   void writeAddressRecord(const NetAddress& address, U8* bytes);
   void readAddressRecord(const U8* bytes, NetAddress& address);
}

// Registers the string script variable "MasterServerAddress", empty.
void registerMasterServerAddressVariable();
