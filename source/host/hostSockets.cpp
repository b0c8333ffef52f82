/*
 * Wraps the system's IPv4 stream and datagram sockets, with addresses passed as four bytes in
 * network order and ports in host order. A failed system call comes back as WouldBlock, to be
 * tried later, or as Failed, and lastSocketError reads errno until another call changes it. An
 * outgoing connection takes three steps: startConnect, pollSockets until the socket is writable or
 * broken, then takeConnectResult. Host names go through an installed resolver or else the system's
 * lookup.
 */
#include "host/hostSockets.h"

#include "platform/platformMemory.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
   // Null means the system's lookup; being atomic, the pointer can be exchanged while another
   // thread resolves a name.
   std::atomic<bool (*)(const char*, U8*)> sResolver = nullptr;

   // Reads errno, so it must run right after the failing call, before anything else can overwrite
   // it.
   Host::SocketResult lastFailure()
   {
      return errno == EAGAIN || errno == EWOULDBLOCK ? Host::SocketResult::WouldBlock
                                                     : Host::SocketResult::Failed;
   }

   Host::SocketResult resultOf(int status)
   {
      return status == 0 ? Host::SocketResult::Done : lastFailure();
   }

   sockaddr_in socketAddress(const U8 address[4], U16 port)
   {
      sockaddr_in name = {};
      name.sin_family = AF_INET;
      // Only the port changes byte order; the address bytes are already in the order sent on the
      // wire.
      name.sin_port = htons(port);
      memCopy(&name.sin_addr.s_addr, address, 4);
      return name;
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
   // Lets a listening port be bound again while old connections on it are still in TIME_WAIT.
   setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
   return S32(descriptor);
}

S32 Host::openDatagramSocket()
{
   const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
   return descriptor < 0 ? -1 : S32(descriptor);
}

Host::SocketResult Host::closeSocket(S32 socket)
{
   return resultOf(close(socket));
}

Host::SocketResult Host::bindSocket(S32 socket, const U8 address[4], S32 port)
{
   // Checked before narrowing: 65537 would turn into port 1. Port 0 passes and lets the system
   // choose one.
   if (port < 0 || port > 0xFFFF)
   {
      return SocketResult::Failed;
   }
   const sockaddr_in name = socketAddress(address, U16(port));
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

Host::SocketResult Host::setSocketBufferSizes(S32 socket, S32 bytes)
{
   const int size = bytes;
   if (setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) != 0)
   {
      return lastFailure();
   }
   return resultOf(setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)));
}

Host::SocketResult Host::setSocketBroadcast(S32 socket)
{
   const int on = 1;
   return resultOf(setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)));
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
   // No waiting connection and a real failure both give -1; errno tells them apart. Address and
   // port are then left unwritten.
   if (descriptor < 0)
   {
      return -1;
   }
   memCopy(address, &peer.sin_addr.s_addr, 4);
   port = ntohs(peer.sin_port);
   return S32(descriptor);
}

Host::SocketResult Host::startConnect(S32 socket, const U8 address[4], U16 port)
{
   const sockaddr_in name = socketAddress(address, port);
   if (connect(socket, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) == 0)
   {
      // Even a connection made at once is reported once the socket turns writable.
      return SocketResult::WouldBlock;
   }
   switch (errno)
   {
      // The peer's or the network's answers, which may come at once on this machine: they are
      // reported like answers that take time, through the connect result.
      case EINPROGRESS:
      // An interrupted connect goes on in the background, so it must be awaited and not started
      // again.
      case EINTR:
      case ECONNREFUSED:
      case ECONNRESET:
      case ETIMEDOUT:
      case ENETUNREACH:
      case EHOSTUNREACH:
         return SocketResult::WouldBlock;
      default:
         return SocketResult::Failed;
   }
}

Host::SocketResult Host::takeConnectResult(S32 socket)
{
   int error = 0;
   socklen_t length = sizeof(error);
   // Reading SO_ERROR clears it; a second call would then depend on getpeername below, which fails
   // while no peer is connected.
   if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
   {
      return SocketResult::Failed;
   }
   // Writable without an error may still mean the peer refused before anything was asked.
   sockaddr_in peer = {};
   length = sizeof(peer);
   return getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0 ? SocketResult::Done
                                                                                 : SocketResult::Failed;
}

S32 Host::lastSocketError()
{
   return S32(errno);
}

Host::SocketResult Host::sendOnSocket(S32 socket, const U8* data, U32 length)
{
   while (length > 0)
   {
      // send may accept only part: of 1000 bytes, 600 may go first and the loop offers the other
      // 400. MSG_NOSIGNAL turns a closed connection into an error here instead of a SIGPIPE, which
      // by default ends the process.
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
   // On a stream, Done with 0 bytes for a non-empty buffer means the peer has closed its side.
   bytesRead = U32(received);
   return SocketResult::Done;
}

Host::SocketResult Host::sendDatagram(S32 socket, const U8 address[4], U16 port, const U8* data, U32 length)
{
   const sockaddr_in name = socketAddress(address, port);
   ssize_t sent;
   do
   {
      sent = sendto(socket, data, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&name), sizeof(name));
   } while (sent < 0 && errno == EINTR);
   return sent < 0 ? lastFailure() : SocketResult::Done;
}

Host::SocketResult Host::receiveDatagram(S32 socket, U8* buffer, U32 size, ReceivedDatagram& datagram)
{
   sockaddr_storage sender = {};
   socklen_t senderLength = sizeof(sender);
   ssize_t received;
   do
   {
      // MSG_TRUNC gives the whole length of a datagram longer than the buffer.
      received = recvfrom(socket, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sender), &senderLength);
   } while (received < 0 && errno == EINTR);
   if (received < 0)
   {
      return lastFailure();
   }
   // May exceed size: a 1500-byte datagram read into 512 bytes gives 1500, with only 512 in the
   // buffer.
   datagram.length = U32(received);
   datagram.fromIPv4 = sender.ss_family == AF_INET;
   // For another address family, address and port keep whatever the caller had in them.
   if (datagram.fromIPv4)
   {
      const sockaddr_in* from = reinterpret_cast<const sockaddr_in*>(&sender);
      memCopy(datagram.address, &from->sin_addr.s_addr, 4);
      datagram.port = ntohs(from->sin_port);
   }
   return SocketResult::Done;
}

void Host::pollSockets(SocketPoll* sockets, U32 count)
{
   if (count == 0)
   {
      return;
   }
   pollfd* entries = static_cast<pollfd*>(memAlloc(count * sizeof(pollfd)));
   for (U32 i = 0; i < count; ++i)
   {
      entries[i].fd = sockets[i].socket;
      entries[i].events = short(((sockets[i].wanted & SocketReadable) ? POLLIN : 0) |
                                ((sockets[i].wanted & SocketWritable) ? POLLOUT : 0));
      entries[i].revents = 0;
   }
   int status;
   do
   {
      status = poll(entries, nfds_t(count), 0);
   } while (status < 0 && errno == EINTR);
   for (U32 i = 0; i < count; ++i)
   {
      // When poll finds nothing or fails, every ready field becomes 0, so no answer of an earlier
      // call remains.
      const short events = status > 0 ? entries[i].revents : 0;
      // The broken events are reported by poll even when wanted is 0.
      sockets[i].ready = U8(((events & POLLIN) ? SocketReadable : 0) | ((events & POLLOUT) ? SocketWritable : 0) |
                            ((events & (POLLERR | POLLHUP | POLLNVAL)) ? SocketBroken : 0));
   }
   memFree(entries);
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

bool Host::resolveHostName(const char* name, U8 address[4])
{
   // Loaded once, so the pointer tested is the one called even if it is replaced in between.
   bool (*resolve)(const char*, U8*) = sResolver.load();
   if (resolve != nullptr)
   {
      return resolve(name, address);
   }
   addrinfo hints = {};
   // Restricting the family is what makes the cast to sockaddr_in below right; the socket type
   // keeps the same address from being listed once per type.
   hints.ai_family = AF_INET;
   hints.ai_socktype = SOCK_STREAM;
   addrinfo* found = nullptr;
   if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
   {
      return false;
   }
   // Only the first address found is used, and it must be copied before the list is freed.
   memCopy(address, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr, 4);
   freeaddrinfo(found);
   return true;
}

void Host::setHostNameResolver(bool (*resolve)(const char* name, U8 address[4]))
{
   sResolver = resolve;
}
