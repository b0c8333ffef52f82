#pragma once
// Sockets of the Internet family over the system's sockets: TCP streams and UDP datagrams. A
// socket is a small non-negative handle; -1 is no socket. Addresses are four IPv4 bytes in
// network order, ports are in host order.

#include "platform/types.h"

namespace Host
{
   enum class SocketResult
   {
      Done,
      WouldBlock,
      Failed
   };

   // -1 when the system gives no socket. A listening socket may take its port again at once
   // after an earlier listener's connections closed, as sockets on the game's first platform do.
   S32 openStreamSocket();
   // A datagram socket; its port stays exclusive, so a second one cannot bind a port in use.
   S32 openDatagramSocket();
   SocketResult closeSocket(S32 socket);
   // A port outside 0 to 65535 fails.
   SocketResult bindSocket(S32 socket, const U8 address[4], S32 port);
   SocketResult listenOnSocket(S32 socket, S32 backlog);
   SocketResult setSocketNonBlocking(S32 socket);
   // The receive and send buffers, in that order.
   SocketResult setSocketBufferSizes(S32 socket, S32 bytes);
   SocketResult setSocketBroadcast(S32 socket);
   // The new connection, or -1 when none is pending or the accept failed; address and port
   // (host order) are the peer's.
   S32 acceptOnSocket(S32 socket, U8 address[4], U16& port);
   // Starts connecting a non-blocking socket: WouldBlock while the connection is under way,
   // Failed when it cannot even start.
   SocketResult startConnect(S32 socket, const U8 address[4], U16 port);
   // Whether a connection that startConnect began has been made; asked once the socket turns
   // writable.
   SocketResult takeConnectResult(S32 socket);
   // The system's code of the last failed socket call on this thread, for messages.
   S32 lastSocketError();
   // Hands all length bytes to the socket unless it would block or fails. A peer that has gone
   // gives a failure, never a signal that ends the process.
   SocketResult sendOnSocket(S32 socket, const U8* data, U32 length);
   // bytesRead is the count received (0 when the peer closed the connection).
   SocketResult receiveFromSocket(S32 socket, U8* buffer, U32 size, U32& bytesRead);

   SocketResult sendDatagram(S32 socket, const U8 address[4], U16 port, const U8* data, U32 length);
   struct ReceivedDatagram
   {
      // The datagram's whole length, which may exceed the buffer it was read into.
      U32 length;
      // False for a sender outside the IPv4 family; address and port are then unset.
      bool fromIPv4;
      U8 address[4];
      U16 port;
   };
   SocketResult receiveDatagram(S32 socket, U8* buffer, U32 size, ReceivedDatagram& datagram);

   // Readiness of sockets, asked without waiting.
   enum SocketReadiness : U8
   {
      SocketReadable = 1,
      SocketWritable = 2,
      // Failed or hung up; a read or a connect result then tells what happened.
      SocketBroken = 4
   };
   struct SocketPoll
   {
      S32 socket;
      // The readiness asked for.
      U8 wanted;
      // Filled in.
      U8 ready;
   };
   void pollSockets(SocketPoll* sockets, U32 count);

   // Reads a dotted IPv4 address in the forms the classic address parser accepts ("a.b.c.d",
   // "a.b.c", "a.b", "a", each part decimal, octal or hexadecimal); false for anything else.
   bool parseIPv4Address(const char* text, U8 address[4]);
   // The first IPv4 address of a host name, waiting for the system's resolver. False when the
   // name has none.
   bool resolveHostName(const char* name, U8 address[4]);
   // For tests and fuzzing: names go to this function instead; nullptr gives the system's
   // resolver back. It may be called on any thread.
   void setHostNameResolver(bool (*resolve)(const char* name, U8 address[4]));
}
