// Connection packets from a peer: header, acknowledgements, rate fields and events, read by a
// connection of either role. Input: one byte whose bit 0 makes the connection the client's end
// (the rest of the byte is ignored), then the packet; a second packet may follow after the
// first 0xFF 0xFF pair. Nothing is sent: no socket is open.
#include "support/fuzzEngine.h"

#include "core/bitStream.h"
#include "net/netConnection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
   void deliver(NetConnection* connection, std::string packet)
   {
      BitStream stream(packet.data(), S32(packet.size()));
      connection->processRawPacket(&stream);
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), true);
   (void)started;
   if (size < 1)
   {
      return 0;
   }
   NetConnection* connection = new NetConnection();
   connection->registerObject();
   if (data[0] & 1)
   {
      connection->setIsConnectionToServer();
   }
   const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
   const size_t split = bytes.find("\xFF\xFF");
   SimObjectPtr<NetConnection> held(connection);
   deliver(connection, bytes.substr(0, split));
   if (split != std::string::npos && held != nullptr)
   {
      deliver(connection, bytes.substr(split + 2));
   }
   if (held != nullptr)
   {
      connection->deleteObject();
   }
   return 0;
}
