#include "host/hostSockets.h"

#include "platform/platformMemory.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
   Host::SocketResult lastFailure()
   {
      return errno == EAGAIN || errno == EWOULDBLOCK ? Host::SocketResult::WouldBlock
                                                     : Host::SocketResult::Failed;
   }

   Host::SocketResult resultOf(int status)
   {
      return status == 0 ? Host::SocketResult::Done : lastFailure();
   }
}

S32 Host::openStreamSocket()
{
   const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
   if (descriptor < 0)
   {
      return -1;
   }
   const int on = 1;
   setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
   return S32(descriptor);
}

Host::SocketResult Host::closeSocket(S32 socket)
{
   return resultOf(close(socket));
}

Host::SocketResult Host::bindSocket(S32 socket, const U8 address[4], S32 port)
{
   if (port < 0 || port > 0xFFFF)
   {
      return SocketResult::Failed;
   }
   sockaddr_in name = {};
   name.sin_family = AF_INET;
   name.sin_port = htons(U16(port));
   memCopy(&name.sin_addr.s_addr, address, 4);
   return resultOf(bind(socket, reinterpret_cast<const sockaddr*>(&name), sizeof(name)));
}

Host::SocketResult Host::listenOnSocket(S32 socket, S32 backlog)
{
   return resultOf(listen(socket, backlog));
}

Host::SocketResult Host::setSocketNonBlocking(S32 socket)
{
   const int flags = fcntl(socket, F_GETFL);
   if (flags < 0)
   {
      return SocketResult::Failed;
   }
   return resultOf(fcntl(socket, F_SETFL, flags | O_NONBLOCK));
}

S32 Host::acceptOnSocket(S32 socket, U8 address[4], U16& port)
{
   sockaddr_in peer = {};
   socklen_t length = sizeof(peer);
   int descriptor;
   do
   {
      descriptor = accept4(socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
   } while (descriptor < 0 && errno == EINTR);
   if (descriptor < 0)
   {
      return -1;
   }
   memCopy(address, &peer.sin_addr.s_addr, 4);
   port = ntohs(peer.sin_port);
   return S32(descriptor);
}

Host::SocketResult Host::sendOnSocket(S32 socket, const U8* data, U32 length)
{
   while (length > 0)
   {
      const ssize_t sent = send(socket, data, length, MSG_NOSIGNAL);
      if (sent < 0)
      {
         if (errno == EINTR)
         {
            continue;
         }
         return lastFailure();
      }
      data += sent;
      length -= U32(sent);
   }
   return SocketResult::Done;
}

Host::SocketResult Host::receiveFromSocket(S32 socket, U8* buffer, U32 size, U32& bytesRead)
{
   bytesRead = 0;
   ssize_t received;
   do
   {
      received = recv(socket, buffer, size, 0);
   } while (received < 0 && errno == EINTR);
   if (received < 0)
   {
      return lastFailure();
   }
   bytesRead = U32(received);
   return SocketResult::Done;
}

bool Host::parseIPv4Address(const char* text, U8 address[4])
{
   in_addr parsed;
   if (inet_aton(text, &parsed) == 0)
   {
      return false;
   }
   memCopy(address, &parsed.s_addr, 4);
   return true;
}
