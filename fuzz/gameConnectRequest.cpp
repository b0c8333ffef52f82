// A game connection's connect request from a peer, read by the server's end: the game's name,
// the protocol versions, the join password and the connect arguments. The input is what follows
// the class group and its checksum, which the target writes so that every input reaches the
// game's own fields. A server password is set, so both sides of its check run.
#include "support/fuzzEngine.h"

#include "core/bitStream.h"
#include "net/gameConnection.h"
#include "platform/platformString.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static const bool started = (startFuzzEngine(), Con::setVariable("Pref::Server::Password", "secret"), true);
   (void)started;
   if (size > BitStream::MaxPacketSize - 8)
   {
      return 0;
   }
   U8 buffer[BitStream::MaxPacketSize] = {};
   BitStream stream(buffer, sizeof(buffer));
   stream.writeU32(0);
   stream.writeU32(AbstractClassRep::getClassCRC(0));
   stream.writeBits(S32(size * 8), data);
   BitStream request(buffer, S32(stream.getPosition()));

   GameConnection* server = new GameConnection();
   server->registerObject();
   const char* error = nullptr;
   const bool accepted = server->readConnectRequest(&request, &error);
   // A refusal names its reason unless the request was cut short; an acceptance names none.
   if ((accepted && error != nullptr) || (!accepted && error == nullptr && !request.hasError()))
   {
      std::abort();
   }
   server->deleteObject();
   return 0;
}
