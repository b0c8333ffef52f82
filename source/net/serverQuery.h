#pragma once
// Server queries: finding game servers without connecting. A client broadcasts on the LAN or asks
// master servers for a list, pings every server it hears of, queries those that answer, filters
// them and keeps the result in the server list that scripts read through the ServerInfo::
// variables. A server answers pings and queries and sends heartbeats to its master servers.
// Progress reaches scripts through the global function onServerQueryStatus(kind, text, value).
//
// Every info packet starts with U8 type, U8 flags and a U32 key that answers echo. With flag
// bit 1 strings travel as a U8 length and the bytes, else as the bit stream's strings.

#include "net/netInterface.h"

class DemoNetInterface : public NetInterface
{
public:
   enum InfoPacketType
   {
      MasterServerGameTypesResponse = 4,
      MasterServerListRequest = 6,
      MasterServerListResponse = 8,
      GameMasterInfoRequest = 10,
      GameMasterInfoResponse = 12,
      GamePingRequest = 14,
      GamePingResponse = 16,
      GameInfoRequest = 18,
      GameInfoResponse = 20,
      GameHeartbeat = 22
   };

   enum InfoPacketFlags
   {
      // Set by a requester that wants no answer to pings and info requests.
      OnlineQuery = 1 << 0,
      NoStringCompress = 1 << 1
   };

   void handleInfoPacket(const NetAddress* address, U8 packetType, BitStream* stream) override;
};

namespace ServerQuery
{
   // The answers a server gives.
   void handleMasterInfoRequest(const NetAddress* address, U8 flags, U32 key);
   void handlePingRequest(const NetAddress* address, U8 flags, U32 key);
   void handleInfoRequest(const NetAddress* address, U8 flags, U32 key);
   // Whether the sender of a request that earns an answer may have one now: at most ten a second
   // from one IP address, so that a forged sender cannot turn the server on another machine.
   bool allowAnswerTo(const NetAddress* address);

   // The answers a querying client reads.
   void handleGameTypesResponse(BitStream* stream);
   void handleMasterListResponse(const NetAddress* address, U32 key, BitStream* stream);
   void handlePingResponse(const NetAddress* address, U8 flags, U32 key, BitStream* stream);
   void handleInfoResponse(const NetAddress* address, U8 flags, U32 key, BitStream* stream);

   // A string of an info packet, by its flags; readString fills a 256-byte buffer.
   void writeString(BitStream* stream, const char* text, U8 flags);
   void readString(BitStream* stream, char* buffer, U8 flags);
   // The header of an info packet, sent from the one packet stream.
   BitStream* beginPacket(U8 type, U8 flags, U32 key);

   // Forgets the server list and every query; part of shutdown and of every new query.
   void clearServerList();
}

void registerServerQueryFunctions();
