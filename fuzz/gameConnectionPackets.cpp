// Data packets from a peer to either end of a local game connection: shared strings, remote
// commands, file download events and the ghost section, read with the game connection's shared
// string buffer. Input: one byte whose bit 0 sends the packet to the client's end (else to the
// server's), then the packet's body after its header and rate flags, which the target writes so
// that every input reaches the events. Nothing is sent: no socket is open.
#include "support/fuzzEngine.h"

#include "core/bitStream.h"
#include "net/gameConnection.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   if (size < 1 || size - 1 > BitStream::MaxPacketSize - 8)
   {
      return 0;
   }
   GameConnection* client = new GameConnection();
   client->registerObject();
   Sim::getRootGroup()->addObject(client);
   if (client->connectLocal()[0] != '\0')
   {
      return 0;
   }
   SimObjectPtr<NetConnection> clientEnd(client);
   SimObjectPtr<NetConnection> serverEnd(NetConnection::getLocalClientConnection());
   NetConnection* target = (data[0] & 1) ? clientEnd.getObject() : serverEnd.getObject();

   U8 buffer[BitStream::MaxPacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.writeFlag(true);
   stream.writeInt(0, 1);
   stream.writeInt(target->getLastSeqRecvd() + 1, 9);
   stream.writeInt(0, 9);
   stream.writeInt(0, 2);
   stream.writeInt(0, 3);
   stream.writeFlag(false);
   stream.writeFlag(false);
   stream.writeBits(S32((size - 1) * 8), data + 1);
   BitStream packet(buffer, S32(stream.getPosition()));
   target->processRawPacket(&packet);

   // The connection error ends the connection; nothing may be left half-made.
   const bool toClient = (data[0] & 1) != 0;
   if (NetConnection::getLastError()[0] != '\0' && toClient && clientEnd != nullptr)
   {
      std::abort();
   }
   if (clientEnd != nullptr)
   {
      clientEnd->deleteObject();
   }
   if (serverEnd != nullptr)
   {
      serverEnd->deleteObject();
   }
   return 0;
}
