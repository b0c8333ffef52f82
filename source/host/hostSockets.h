#pragma once
// TCP stream sockets of the Internet family over the system's sockets. A socket is a small
// non-negative handle; -1 is no socket. Addresses are four IPv4 bytes in network order.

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
   SocketResult closeSocket(S32 socket);
   // A port outside 0 to 65535 fails.
   SocketResult bindSocket(S32 socket, const U8 address[4], S32 port);
   SocketResult listenOnSocket(S32 socket, S32 backlog);
   SocketResult setSocketNonBlocking(S32 socket);
   // The new connection, or -1 when none is pending or the accept failed; address and port
   // (host order) are the peer's.
   S32 acceptOnSocket(S32 socket, U8 address[4], U16& port);
   // Hands all length bytes to the socket unless it would block or fails. A peer that has gone
   // gives a failure, never a signal that ends the process.
   SocketResult sendOnSocket(S32 socket, const U8* data, U32 length);
   // bytesRead is the count received (0 when the peer closed the connection).
   SocketResult receiveFromSocket(S32 socket, U8* buffer, U32 size, U32& bytesRead);

   // Reads a dotted IPv4 address in the forms the classic address parser accepts ("a.b.c.d",
   // "a.b.c", "a.b", "a", each part decimal, octal or hexadecimal); false for anything else.
   bool parseIPv4Address(const char* text, U8 address[4]);
}
