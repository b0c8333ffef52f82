#include "net/net.h"

#include "console/console.h"
#include "host/hostSockets.h"
#include "platform/platformMemory.h"
#include "platform/serviceTrace.h"

// No datagram socket exists yet: the layer starts, has nothing to receive, and opens no port.

namespace
{
   constexpr S32 ListenBacklog = 4;
   const U8 AnyAddress[4] = {0, 0, 0, 0};
   const U8 LoopbackAddress[4] = {127, 0, 0, 1};

   Net::Error errorOf(Host::SocketResult result)
   {
      switch (result)
      {
         case Host::SocketResult::Done:
            return Net::NoError;
         case Host::SocketResult::WouldBlock:
            return Net::WouldBlock;
         default:
            return Net::UnknownError;
      }
   }

   const U8* fallbackAddress(Net::BindFallback fallback)
   {
      return fallback == Net::BindLoopback ? LoopbackAddress : AnyAddress;
   }
}

bool Net::init()
{
   ServiceTrace::note("Net::init");
   return true;
}

void Net::shutdown()
{
   ServiceTrace::note("Net::shutdown");
}

void Net::process()
{
   ServiceTrace::note("Net::process");
}

bool Net::openPort(S32 port)
{
   (void)port;
   ServiceTrace::note("Net::openPort");
   return false;
}

NetSocket Net::openSocket()
{
   return Host::openStreamSocket();
}

Net::Error Net::closeSocket(NetSocket socket)
{
   if (socket == InvalidSocket)
   {
      return NotASocket;
   }
   return errorOf(Host::closeSocket(socket));
}

Net::Error Net::bind(NetSocket socket, S32 port, BindFallback fallback)
{
   const char* bindAddress = Con::getVariable("Pref::Net::BindAddress");
   U8 address[4];
   if (bindAddress[0] == '\0')
   {
      memCopy(address, fallbackAddress(fallback), sizeof(address));
      if (fallback == BindLoopback)
      {
         Con::print("Binding server port to 127.0.0.1");
      }
      else
      {
         Con::print("Binding server port to default IP");
      }
   }
   else if (Host::parseIPv4Address(bindAddress, address))
   {
      Con::print("Binding server port to %s", bindAddress);
   }
   else
   {
      Con::warn("inet_addr() failed for %s while binding!", bindAddress);
      memCopy(address, fallbackAddress(fallback), sizeof(address));
   }
   return errorOf(Host::bindSocket(socket, address, port));
}

Net::Error Net::listen(NetSocket socket)
{
   return errorOf(Host::listenOnSocket(socket, ListenBacklog));
}

Net::Error Net::setNonBlocking(NetSocket socket)
{
   return errorOf(Host::setSocketNonBlocking(socket));
}

NetSocket Net::accept(NetSocket socket, NetAddress* address)
{
   NetAddress peer;
   const NetSocket connection = Host::acceptOnSocket(socket, peer.address, peer.port);
   if (connection != InvalidSocket)
   {
      *address = peer;
   }
   return connection;
}

Net::Error Net::send(NetSocket socket, const U8* buffer, S32 length)
{
   if (length < 0)
   {
      return UnknownError;
   }
   return errorOf(Host::sendOnSocket(socket, buffer, U32(length)));
}

Net::Error Net::recv(NetSocket socket, U8* buffer, S32 size, S32* bytesRead)
{
   U32 count = 0;
   const Error error = size < 0 ? UnknownError : errorOf(Host::receiveFromSocket(socket, buffer, U32(size), count));
   *bytesRead = error == NoError ? S32(count) : -1;
   return error;
}

void registerMasterServerAddressVariable()
{
   ServiceTrace::note("registerMasterServerAddressVariable");
   Con::setVariable("MasterServerAddress", "");
}
