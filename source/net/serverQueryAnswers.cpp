// The server's side of server queries: answers to pings, info requests and master info
// requests, and the dispatch of every info packet.

#include "net/serverQuery.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "game/gameVersion.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/processor.h"

namespace
{
   constexpr U32 CurrentProtocol = 12;
   constexpr U32 MinimumProtocol = 12;
   constexpr U32 MaxServerNameLength = 24;

   // Senders of requests that earned answers, with the count in their current second.
   struct Requester
   {
      bool used;
      // Only the IP is kept, not the port, so all programs on one machine share one allowance.
      U8 address[4];
      // When the current window opened, in milliseconds. Requests inside the window leave it
      // alone, so a steady stream of them cannot put off the next window.
      U32 secondStart;
      U32 count;
   };
   constexpr U32 RequesterSlots = 64;
   constexpr U32 AnswersPerSecond = 10;
   LargeStatic Requester sRequesters[RequesterSlots];

   // Bit 0 says dedicated and bit 1 password needed: a dedicated server with a password gives 3.
   U8 serverStatusFlags()
   {
      U8 status = 0;
      if (strToBool(Con::getVariable("Server::Dedicated")))
      {
         status |= 1;
      }
      if (Con::getVariable("Pref::Server::Password")[0] != '\0')
      {
         status |= 2;
      }
      return status;
   }

   void sendPacketStream(const NetAddress* address)
   {
      BitStream::sendPacketStream(address);
   }
}

namespace
{
   DemoNetInterface sNetInterface;
}

NetInterface* GNet = &sNetInterface;

// Counts in fixed windows of one second for each address. If the first request comes at 5000, the
// eleventh at 5400 raises the count to 11 and is refused, and one at 6000 opens a new window with
// a count of 1. Asking spends from the allowance, so callers ask last, after their other reasons
// for silence.
bool ServerQuery::allowAnswerTo(const NetAddress* address)
{
   const U32 now = Platform::getVirtualTime();
   Requester* oldest = &sRequesters[0];
   for (Requester& each : sRequesters)
   {
      if (each.used && memCompare(each.address, address->address, 4) == 0)
      {
         if (now - each.secondStart >= 1000)
         {
            each.secondStart = now;
            each.count = 0;
         }
         return ++each.count <= AnswersPerSecond;
      }
      // A free slot beats a used one, and among used ones the earliest window start wins. The
      // signed difference keeps that order when the clock wraps. The slot is filled only after the
      // loop, since a later one may already hold this address.
      if (!each.used || (oldest->used && S32(each.secondStart - oldest->secondStart) < 0))
      {
         oldest = &each;
      }
   }
   oldest->used = true;
   memCopy(oldest->address, address->address, 4);
   oldest->secondStart = now;
   oldest->count = 1;
   return true;
}

void ServerQuery::writeString(BitStream* stream, const char* text, U8 flags)
{
   if (flags & DemoNetInterface::NoStringCompress)
   {
      // The length has one byte. Without the cut, a text of 300 bytes would be announced as 44,
      // and the reader would take the other 256 for the fields that follow.
      const U32 length = strLength(text) > 255 ? 255 : strLength(text);
      stream->writeU8(U8(length));
      stream->write(length, text);
   }
   else
   {
      stream->writeString(text);
   }
}

void ServerQuery::readString(BitStream* stream, char* buffer, U8 flags)
{
   if (flags & DemoNetInterface::NoStringCompress)
   {
      U8 length = 0;
      stream->readU8(&length);
      stream->read(length, buffer);
      // At most 255 bytes and the terminator fill the 256-byte buffer. After a failed read the
      // result is an empty string rather than whatever the buffer held.
      buffer[stream->hasError() ? 0 : length] = '\0';
   }
   else
   {
      stream->readString(buffer);
   }
}

BitStream* ServerQuery::beginPacket(U8 type, U8 flags, U32 key)
{
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(type);
   stream->writeU8(flags);
   stream->writeU32(key);
   return stream;
}

void DemoNetInterface::handleInfoPacket(const NetAddress* address, U8 packetType, BitStream* stream)
{
   U8 flags = 0;
   U32 key = 0;
   // Flags and key are read in the order beginPacket writes them after the type. A packet too
   // short for both is dropped before a handler sees it.
   stream->readU8(&flags);
   stream->readU32(&key);
   if (stream->hasError())
   {
      return;
   }
   switch (packetType)
   {
      case MasterServerGameTypesResponse:
         ServerQuery::handleGameTypesResponse(stream);
         break;
      case MasterServerListResponse:
         ServerQuery::handleMasterListResponse(address, key, stream);
         break;
      case GameMasterInfoRequest:
         ServerQuery::handleMasterInfoRequest(address, flags, key);
         break;
      case GamePingRequest:
         ServerQuery::handlePingRequest(address, flags, key);
         break;
      case GamePingResponse:
         ServerQuery::handlePingResponse(address, flags, key, stream);
         break;
      case GameInfoRequest:
         ServerQuery::handleInfoRequest(address, flags, key);
         break;
      case GameInfoResponse:
         ServerQuery::handleInfoResponse(address, flags, key, stream);
         break;
      default:
         break;
   }
}

void ServerQuery::handleMasterInfoRequest(const NetAddress* address, U8 flags, U32 key)
{
   if (!GNet->doesAllowConnections() || !allowAnswerTo(address))
   {
      return;
   }
   char addressText[Net::AddressTextSize];
   Net::formatAddress(address, addressText);
   bool fromMaster = false;
   for (U32 i = 0; i < 10 && !fromMaster; i++)
   {
      char name[32];
      strFormat(name, sizeof(name), "Pref::Master%d", i);
      const char* entry = Con::getVariable(name);
      const char* colon = strFindChar(entry, ':');
      NetAddress master;
      // The address stands after the colon in the entry; an entry without one, such as an empty
      // variable, is passed over. Ports are not compared. The result only words the log line: a
      // machine that is not a listed master gets the same answer.
      fromMaster = colon != nullptr && Net::parseAddress(colon + 1, &master) &&
                   memCompare(master.address, address->address, 4) == 0;
   }
   Con::print("Received info request from %s [%s].", fromMaster ? "a master server" : "a machine", addressText);

   BitStream* out = beginPacket(DemoNetInterface::GameMasterInfoResponse, flags, key);
   writeString(out, Con::getVariable("Server::GameType"), DemoNetInterface::NoStringCompress);
   writeString(out, Con::getVariable("Server::MissionType"), DemoNetInterface::NoStringCompress);
   out->writeU8(U8(strToInt(Con::getVariable("Pref::Server::MaxPlayers"))));
   out->writeU32(U32(strToInt(Con::getVariable("Pref::Server::RegionMask"))));
   out->writeU32(GameVersionNumber);
   out->writeU8(serverStatusFlags());
   out->writeU8(U8(strToInt(Con::getVariable("Server::BotCount"))));
   out->writeU32(Processor::getInfo().mhz);
   // This byte tells how many identifiers follow, so the loop below must run to the same value.
   const U8 playerCount = U8(strToInt(Con::getVariable("Server::PlayerCount")));
   out->writeU8(playerCount);
   // One identifier per player from the tab-separated list, 0 past its end.
   const char* guids = Con::getVariable("Server::GuidList");
   for (U32 i = 0; i < playerCount; i++)
   {
      U32 guid = 0;
      if (*guids != '\0')
      {
         guid = U32(strToInt(guids));
         const char* tab = strFindChar(guids, '\t');
         // After the last entry the pointer rests on the terminator, so further players get 0:
         // with three players and a list of 11 and 22, the packet holds 11, 22, 0.
         guids = tab != nullptr ? tab + 1 : guids + strLength(guids);
      }
      out->writeU32(guid);
   }
   sendPacketStream(address);
}

void ServerQuery::handlePingRequest(const NetAddress* address, U8 flags, U32 key)
{
   // allowAnswerTo stands last because it counts the request: one that gets no answer for another
   // reason spends nothing.
   if (!GNet->doesAllowConnections() || (flags & DemoNetInterface::OnlineQuery) ||
       strCompareNoCase(Con::getVariable("Server::ServerType"), "SinglePlayer") == 0 || !allowAnswerTo(address))
   {
      return;
   }
   BitStream* out = beginPacket(DemoNetInterface::GamePingResponse, flags, key);
   writeString(out, "VER1", flags);
   out->writeU32(CurrentProtocol);
   out->writeU32(MinimumProtocol);
   out->writeU32(GameVersionNumber);
   char name[MaxServerNameLength + 1];
   strCopyN(name, Con::getVariable("Pref::Server::Name"), MaxServerNameLength);
   // Ends a name that was cut: one of 30 characters goes out as its first 24.
   name[MaxServerNameLength] = '\0';
   writeString(out, name, flags);
   sendPacketStream(address);
}

void ServerQuery::handleInfoRequest(const NetAddress* address, U8 flags, U32 key)
{
   if (!GNet->doesAllowConnections() || (flags & DemoNetInterface::OnlineQuery) || !allowAnswerTo(address))
   {
      return;
   }
   // Copies: reading a variable may reuse the buffer a text came back in.
   char info[256];
   strCopyN(info, Con::getVariable("Pref::Server::Info"), sizeof(info) - 1);
   info[sizeof(info) - 1] = '\0';
   LargeStatic static char queryText[BitStream::MaxPacketSize];
   // The script runs before beginPacket, because anything it sent from the one packet stream could
   // get mixed into a half-written answer.
   strCopyN(queryText, Con::callFunction(1, "onServerInfoQuery"), sizeof(queryText) - 1);
   queryText[sizeof(queryText) - 1] = '\0';

   BitStream* out = beginPacket(DemoNetInterface::GameInfoResponse, flags, key);
   writeString(out, Con::getVariable("Server::GameType"), flags);
   writeString(out, Con::getVariable("Server::MissionType"), flags);
   writeString(out, Con::getVariable("Server::MissionName"), flags);
   out->writeU8(serverStatusFlags());
   out->writeU8(U8(strToInt(Con::getVariable("Server::PlayerCount"))));
   out->writeU8(U8(strToInt(Con::getVariable("Pref::Server::MaxPlayers"))));
   out->writeU8(U8(strToInt(Con::getVariable("Server::BotCount"))));
   out->writeU16(U16(Processor::getInfo().mhz));
   writeString(out, info, flags);
   // The answer stays one datagram: the text is cut to what fits.
   const U32 room = BitStream::MaxPacketSize - out->getPosition() - 2;
   U32 length = strLength(queryText);
   if (length > room)
   {
      length = room;
   }
   // Written after the cut, so that it matches the bytes that follow. The 2 taken off the room is
   // for this field itself.
   out->writeU16(U16(length));
   out->write(length, queryText);
   sendPacketStream(address);
}
