// Datagrams of the connect handshake (and any other type) from a peer, met by the network
// interface in both roles: as a server that allows connections, and as a client with a
// connection waiting for its challenge response from that peer. Input: one byte whose bit 0
// chooses the client role, then the datagram. Nothing is sent: no socket is open.
#include "support/fuzzEngine.h"

#include "net/netConnection.h"
#include "net/netInterface.h"
#include "platform/event.h"
#include "platform/platformMemory.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   if (size < 1 || size - 1 > MaxPacketDataSize)
   {
      return 0;
   }
   NetAddress peer;
   peer.address[0] = 127;
   peer.address[3] = 1;
   peer.port = 28000;

   SimObjectPtr<NetConnection> client;
   if (data[0] & 1)
   {
      NetConnection* connection = new NetConnection();
      connection->registerObject();
      connection->setNetAddress(&peer);
      GNet->startConnection(connection);
      client = connection;
   }

   PacketReceiveEvent event;
   Net::writeAddressRecord(peer, event.sourceAddress);
   memCopy(event.data, data + 1, size - 1);
   event.size = U16(PacketReceiveEvent::HeaderSize + size - 1);
   GNet->processPacketReceiveEvent(&event);

   if (client != nullptr)
   {
      client->deleteObject();
   }
   while (NetConnection::getConnectionList() != nullptr)
   {
      NetConnection::getConnectionList()->deleteObject();
   }
   return 0;
}
