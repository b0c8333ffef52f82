#include "net/net.h"

#include "console/console.h"
#include "core/tVector.h"
#include "host/hostInputWait.h"
#include "host/hostNameLookup.h"
#include "host/hostSockets.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/serviceTrace.h"

#include <algorithm>

// Instead of a notification window, each pass asks the watched sockets what they are ready for
// and posts the events those notifications would have posted, in the same order: readable
// connections give what they hold in receive records of up to 1,500 bytes and, once the peer
// has closed, a disconnect; a connecting socket that turns writable gives connected or connect
// failed; a readable listener gives an accept record per connection. Host-name lookups run on
// threads of their own; the main thread connects when one finishes.

namespace
{
   constexpr S32 ListenBacklog = 4;
   constexpr S32 DatagramBufferBytes = 32768;
   // A flood of traffic is spread over passes instead of holding up a frame: each socket gets
   // this many reads (datagrams, receive records or accepted connections) per pass.
   constexpr U32 MaxReadsPerSocketPass = 64;
   const U8 AnyAddress[4] = {0, 0, 0, 0};
   const U8 LoopbackAddress[4] = {127, 0, 0, 1};

   enum SocketMode : U8
   {
      Listening,
      Connecting,
      Connected
   };

   struct WatchedSocket
   {
      NetSocket socket;
      SocketMode mode;
   };

   struct PendingLookup
   {
      U32 lookup;
      NetSocket socket;
      U16 port;
   };

   NetSocket sDatagramSocket = InvalidSocket;
   S32 sLocalPort = 0;
   Vector<WatchedSocket> sWatched;
   Vector<PendingLookup> sLookups;
   // Accepted connections announced by an accept event that no script object has taken yet.
   Vector<NetSocket> sUnclaimed;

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

   bool isPlayingBack()
   {
      return Game != nullptr && Game->isJournalReading();
   }

   // While a journal plays back, the value it recorded; otherwise the live value, recorded when
   // a journal is being written.
   U32 journalled(U32 value)
   {
      if (Game != nullptr && Game->isJournalWriting())
      {
         GameInterface::journalWriteU32(value);
      }
      return value;
   }

   U32 playedBack()
   {
      U32 value = 0;
      GameInterface::journalReadU32(&value);
      return value;
   }

   // A connection under way is made (or has failed) once its socket turns writable.
   U8 wantedReadiness(SocketMode mode)
   {
      return mode == Connecting ? Host::SocketWritable : Host::SocketReadable;
   }

   S32 findWatched(NetSocket socket)
   {
      for (U32 i = 0; i < sWatched.size(); ++i)
      {
         if (sWatched[i].socket == socket)
         {
            return S32(i);
         }
      }
      return -1;
   }

   void watch(NetSocket socket, SocketMode mode)
   {
      const S32 index = findWatched(socket);
      if (index >= 0)
      {
         sWatched[U32(index)].mode = mode;
      }
      else
      {
         sWatched.push_back({socket, mode});
      }
   }

   void unwatch(NetSocket socket)
   {
      const S32 index = findWatched(socket);
      if (index >= 0)
      {
         sWatched.erase(U32(index));
      }
   }

   void forgetSocket(NetSocket socket)
   {
      unwatch(socket);
      const S32 unclaimed = sUnclaimed.find_next(socket);
      if (unclaimed >= 0)
      {
         sUnclaimed.erase_fast(U32(unclaimed));
      }
      // A lookup that finishes later is dropped.
      for (U32 i = 0; i < sLookups.size(); ++i)
      {
         if (sLookups[i].socket == socket)
         {
            sLookups.erase(i);
            break;
         }
      }
   }

   void postNotify(NetSocket socket, U32 state)
   {
      SocketNotifyEvent event;
      event.state = state;
      event.tag = U32(socket);
      Game->postEvent(event);
   }

   // Starts connecting the socket and watches it until the connection is made or fails; false,
   // with the system's error on the console, when it cannot start.
   bool beginConnect(NetSocket socket, const U8 address[4], U16 port)
   {
      if (Host::startConnect(socket, address, port) == Host::SocketResult::Failed)
      {
         Con::print("Connect error: %d", Host::lastSocketError());
         return false;
      }
      watch(socket, Connecting);
      return true;
   }

   void receiveDatagrams()
   {
      if (sDatagramSocket == InvalidSocket)
      {
         return;
      }
      PacketReceiveEvent event;
      for (U32 count = 0; count < MaxReadsPerSocketPass; ++count)
      {
         Host::ReceivedDatagram datagram;
         if (Host::receiveDatagram(sDatagramSocket, event.data, MaxPacketDataSize, datagram) !=
             Host::SocketResult::Done)
         {
            return;
         }
         // A datagram longer than a packet would arrive cut short: it is dropped whole.
         if (!datagram.fromIPv4 || datagram.length == 0 || datagram.length > MaxPacketDataSize)
         {
            continue;
         }
         NetAddress sender;
         memCopy(sender.address, datagram.address, 4);
         sender.port = datagram.port;
         if (memCompare(sender.address, LoopbackAddress, 4) == 0 && S32(sender.port) == sLocalPort)
         {
            continue;
         }
         Net::writeAddressRecord(sender, event.sourceAddress);
         event.size = U16(PacketReceiveEvent::HeaderSize + datagram.length);
         Game->postEvent(event);
      }
   }

   void finishLookups()
   {
      Host::FinishedLookup finished;
      while (Host::takeFinishedLookup(finished))
      {
         S32 index = -1;
         for (U32 i = 0; i < sLookups.size() && index < 0; ++i)
         {
            if (sLookups[i].lookup == finished.lookup)
            {
               index = S32(i);
            }
         }
         if (index < 0)
         {
            continue;
         }
         const PendingLookup pending = sLookups[U32(index)];
         sLookups.erase(U32(index));
         // The socket stays open: its owner closes it, and only its owner, so that a descriptor
         // number given to another file meanwhile is never closed by mistake.
         U32 state = SocketNotifyEvent::DNSFailed;
         if (finished.found)
         {
            state = beginConnect(pending.socket, finished.address, pending.port) ? SocketNotifyEvent::DNSResolved
                                                                                  : SocketNotifyEvent::ConnectFailed;
         }
         postNotify(pending.socket, state);
      }
   }

   void acceptConnections(NetSocket listener)
   {
      for (U32 count = 0; count < MaxReadsPerSocketPass; ++count)
      {
         NetAddress peer;
         const NetSocket connection = Net::accept(listener, &peer);
         if (connection == InvalidSocket)
         {
            return;
         }
         Net::setNonBlocking(connection);
         watch(connection, Connected);
         sUnclaimed.push_back(connection);
         SocketAcceptEvent event;
         event.portTag = U32(listener);
         event.connectionTag = U32(connection);
         Net::writeAddressRecord(peer, event.address);
         Game->postEvent(event);
      }
   }

   void finishConnect(NetSocket socket)
   {
      if (Host::takeConnectResult(socket) == Host::SocketResult::Done)
      {
         watch(socket, Connected);
         postNotify(socket, SocketNotifyEvent::Connected);
      }
      else
      {
         unwatch(socket);
         postNotify(socket, SocketNotifyEvent::ConnectFailed);
      }
   }

   // Reads as many bytes as the pass's remaining records hold and posts them cut into records: a
   // stream has no boundaries of its own, so these are records of up to 1,500 bytes in order, as
   // a read per record would give, for one system call instead of one per record.
   void receiveOnConnection(NetSocket socket)
   {
      LargeStatic static U8 block[MaxReadsPerSocketPass * MaxPacketDataSize];
      SocketReceiveEvent event;
      event.tag = U32(socket);
      U32 recordsLeft = MaxReadsPerSocketPass;
      while (recordsLeft > 0)
      {
         S32 received = 0;
         const Net::Error error = Net::recv(socket, block, S32(recordsLeft * MaxPacketDataSize), &received);
         if (error == Net::WouldBlock)
         {
            return;
         }
         if (error != Net::NoError || received == 0)
         {
            unwatch(socket);
            postNotify(socket, SocketNotifyEvent::Disconnected);
            return;
         }
         for (U32 at = 0; at < U32(received); at += MaxPacketDataSize)
         {
            const U32 count = std::min(U32(received) - at, MaxPacketDataSize);
            memCopy(event.data, block + at, count);
            event.size = U16(SocketReceiveEvent::HeaderSize + count);
            Game->postEvent(event);
            --recordsLeft;
         }
      }
   }

   void serviceStreamSockets()
   {
      Vector<Host::SocketPoll> polls;
      for (const WatchedSocket& watched : sWatched)
      {
         polls.push_back({watched.socket, wantedReadiness(watched.mode), 0});
      }
      Host::pollSockets(polls.address(), polls.size());
      for (const Host::SocketPoll& poll : polls)
      {
         const S32 index = findWatched(poll.socket);
         if (poll.ready == 0 || index < 0)
         {
            continue;
         }
         switch (sWatched[U32(index)].mode)
         {
            case Listening:
               acceptConnections(poll.socket);
               break;
            case Connecting:
               finishConnect(poll.socket);
               break;
            case Connected:
               receiveOnConnection(poll.socket);
               break;
         }
      }
   }

   // Whatever arrives for the sockets from now on ends the main loop's idle wait.
   void updateWaitSockets()
   {
      Vector<Host::SocketPoll> polls;
      if (sDatagramSocket != InvalidSocket)
      {
         polls.push_back({sDatagramSocket, Host::SocketReadable, 0});
      }
      for (const WatchedSocket& watched : sWatched)
      {
         polls.push_back({watched.socket, wantedReadiness(watched.mode), 0});
      }
      Host::setWaitSockets(polls.address(), polls.size());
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
   sLookups.clear();
   sWatched.clear();
   sUnclaimed.clear();
   closeDatagramSockets();
   Host::setWaitSockets(nullptr, 0);
}

void Net::process()
{
   ServiceTrace::note("Net::process");
   receiveDatagrams();
   finishLookups();
   serviceStreamSockets();
   updateWaitSockets();
}

bool Net::openPort(S32 port)
{
   ServiceTrace::note("Net::openPort");
   closeDatagramSockets();
   sDatagramSocket = Host::openDatagramSocket();
   Error error = sDatagramSocket == InvalidSocket ? UnknownError : bind(sDatagramSocket, port);
   if (error == NoError)
   {
      error = errorOf(Host::setSocketBufferSizes(sDatagramSocket, DatagramBufferBytes));
   }
   if (error == NoError)
   {
      error = errorOf(Host::setSocketBroadcast(sDatagramSocket));
   }
   if (error == NoError)
   {
      error = setNonBlocking(sDatagramSocket);
   }
   if (error == NoError)
   {
      Con::print("UDP initialized on port %d", port);
   }
   else
   {
      closeDatagramSockets();
      Con::print("Unable to initialize UDP - error %d", S32(error));
   }
   sLocalPort = port;
   return sDatagramSocket != InvalidSocket;
}

void Net::closeDatagramSockets()
{
   // The handle is reset, so that nothing is later sent through a descriptor number that
   // another file has been given.
   if (sDatagramSocket != InvalidSocket)
   {
      Host::closeSocket(sDatagramSocket);
      sDatagramSocket = InvalidSocket;
   }
}

Net::Error Net::sendto(const NetAddress* address, const U8* buffer, S32 length)
{
   if (isPlayingBack())
   {
      return NoError;
   }
   // No IPX socket is ever opened.
   if (address->kind != NetAddress::IPAddress || sDatagramSocket == InvalidSocket || length < 0)
   {
      return UnknownError;
   }
   return errorOf(Host::sendDatagram(sDatagramSocket, address->address, address->port, buffer, U32(length)));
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
   forgetSocket(socket);
   // The descriptor number may go to a file next, which must not end the idle wait.
   updateWaitSockets();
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

NetSocket Net::openListenSocket(S32 port)
{
   if (isPlayingBack())
   {
      return NetSocket(playedBack());
   }
   NetSocket socket = openSocket();
   if (socket != InvalidSocket &&
       (bind(socket, port) != NoError || listen(socket) != NoError || setNonBlocking(socket) != NoError))
   {
      Host::closeSocket(socket);
      socket = InvalidSocket;
   }
   if (socket == InvalidSocket)
   {
      Con::error("Net::openListenSocket - unable to listen on port %d.", port);
   }
   else
   {
      watch(socket, Listening);
   }
   return NetSocket(journalled(U32(socket)));
}

NetSocket Net::connectSocket(const char* addressText)
{
   if (strCompareNoCaseN(addressText, "ipx:", 4) == 0)
   {
      return InvalidSocket;
   }
   char host[AddressTextSize];
   U16 port;
   if (!splitAddressText(addressText, host, &port) || strCompareNoCase(host, "broadcast") == 0)
   {
      return InvalidSocket;
   }
   if (isPlayingBack())
   {
      return NetSocket(playedBack());
   }

   NetSocket socket = openSocket();
   if (socket != InvalidSocket)
   {
      setNonBlocking(socket);
      U8 address[4];
      if (Host::parseIPv4Address(host, address))
      {
         if (!beginConnect(socket, address, port))
         {
            Host::closeSocket(socket);
            socket = InvalidSocket;
         }
      }
      else
      {
         const U32 lookup = Host::startHostNameLookup(host);
         if (lookup == 0)
         {
            Host::closeSocket(socket);
            socket = InvalidSocket;
         }
         else
         {
            sLookups.push_back({lookup, socket, port});
         }
      }
   }
   return NetSocket(journalled(U32(socket)));
}

void Net::closeConnectSocket(NetSocket socket)
{
   if (isPlayingBack())
   {
      return;
   }
   closeSocket(socket);
}

Net::Error Net::sendOnSocket(NetSocket socket, const U8* buffer, S32 length)
{
   if (isPlayingBack())
   {
      return Error(playedBack());
   }
   return Error(journalled(U32(send(socket, buffer, length))));
}

bool Net::claimAcceptedSocket(NetSocket socket)
{
   const S32 index = sUnclaimed.find_next(socket);
   if (index < 0)
   {
      return false;
   }
   sUnclaimed.erase_fast(U32(index));
   return true;
}

void registerMasterServerAddressVariable()
{
   ServiceTrace::note("registerMasterServerAddressVariable");
   Con::setVariable("MasterServerAddress", "");
}
