// Info packets (server queries) from a peer, met in both roles: as a server that answers pings
// and info requests, and as a client with a master query and a single-server refresh running
// against that peer. Input: one byte whose bit 0 chooses the client role, then the datagram.
// Nothing is sent: no socket is open.
#include "support/fuzzEngine.h"

#include "net/netInterface.h"
#include "net/serverQuery.h"
#include "platform/event.h"
#include "platform/platformMemory.h"
#include "platform/platformTime.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started =
      (startFuzzEngine(), Con::setVariable("Server::PlayerCount", "3"), Con::setVariable("Server::GuidList", "1\t2"),
       true);
   (void)started;
   if (size < 1 || size - 1 > MaxPacketDataSize)
   {
      return 0;
   }
   // A new second for the answer limit.
   Platform::advanceTime(1000);
   if (data[0] & 1)
   {
      Con::evaluate("$Pref::Master0 = \"1:IP:127.0.0.1:28000\";"
                    "queryMasterServer(0, \"Any\", \"Any\", 0, 255, 16, -1, 0, 0, 0);"
                    "querySingleServer(\"IP:127.0.0.1:28000\", 0);");
   }

   PacketReceiveEvent event;
   NetAddress peer;
   peer.address[0] = 127;
   peer.address[3] = 1;
   peer.port = 28000;
   Net::writeAddressRecord(peer, event.sourceAddress);
   memCopy(event.data, data + 1, size - 1);
   event.size = U16(PacketReceiveEvent::HeaderSize + size - 1);
   GNet->processPacketReceiveEvent(&event);

   Con::evaluate("cancelServerQuery();");
   ServerQuery::clearServerList();
   // Lets the passes of the old session end.
   Sim::advanceTime(100);
   return 0;
}
