// The client's side of server queries: LAN and master queries, the ping and query passes, the
// filters, the server list and its script functions, and the server's heartbeat.

#include "net/serverQuery.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "core/tVector.h"
#include "game/gameVersion.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "sim/simEvent.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

namespace
{
   // The state lives in the top four bits so that the low byte is left for the flags a server
   // sends in its info answer. A record that is neither queried nor answered yet has status 0.
   // StatusQuerying may stand together with StatusUpdating, so test these bits with & and not with
   // ==.
   enum ServerStatus : U32
   {
      StatusQuerying = 0x10000000,
      StatusUpdating = 0x20000000,
      StatusResponded = 0x40000000,
      StatusTimedOut = 0x80000000
   };

   // Ping and info answers are filtered by the script's settings only under MasterQuery; under
   // LanQuery the filter values are stored but refuse nothing.
   enum QueryType
   {
      MasterQuery = 0,
      LanQuery = 2
   };

   // These are bits of Filter::filterFlags. The client checks them itself when answers come in,
   // and the whole byte also goes to the master server with the first list request.
   enum FilterFlags
   {
      FilterDedicated = 1 << 0,
      FilterNotPassworded = 1 << 1,
      FilterCurrentVersion = 1 << 7
   };

   // With 800 ms and 4 tries, a silent server is pinged at about 0, 800, 1600 and 2400 ms and
   // given up at about 3200 ms. Info queries use the same two values.
   constexpr U32 PingRetryTimeMs = 800;
   constexpr U32 PingRetryCount = 4;
   // The limit covers the first entries of the ping list, so a later entry is not sent until an
   // earlier one is answered or given up.
   constexpr U32 MaxConcurrentPings = 10;
   constexpr U32 MaxConcurrentQueries = 2;
   constexpr U32 MasterRetryTimeMs = 2000;
   constexpr U32 MasterRetryCount = 3;
   // The wait starts when the first list packet arrives. A missing packet is asked for again after
   // more than 1, 2, 3 and 4 seconds and dropped after more than 5.
   constexpr U32 PacketRetryTimeMs = 1000;
   constexpr U32 PacketRetryCount = 4;
   constexpr U32 PacketCheckIntervalMs = 30;
   constexpr U32 HeartbeatIntervalMs = 120000;
   constexpr U32 MaxNameLength = 24;
   constexpr U32 MaxMasterServers = 10;
   constexpr U32 CurrentProtocol = 12;
   constexpr U32 MinimumProtocol = 12;

   // Texts are owned copies or null.
   struct ServerInfo
   {
      U8 numPlayers;
      U8 maxPlayers;
      U8 numBots;
      char* name;
      char* gameType;
      char* missionName;
      char* missionType;
      char* statusString;
      char* infoString;
      NetAddress address;
      U32 version;
      U32 ping;
      U32 cpuSpeed;
      // Set for records that come from the favorites in the preferences; it is handed to scripts
      // and plays no part in filtering.
      bool isFavorite;
      U32 status;
   };

   // One request under way, used for pings, info queries and the master list request. A time of 0
   // means nothing has been sent yet, so the next pass sends at once. The key is that of the
   // latest try, and tryCount holds the tries still left.
   struct Ping
   {
      NetAddress address;
      U32 session;
      U32 key;
      U32 time;
      U32 tryCount;
      bool broadcast;
   };

   // One packet of the master's server list that has not arrived. The index counts from 0, while
   // console messages show it plus one.
   struct PacketStatus
   {
      U8 index;
      U32 key;
      U32 time;
      U32 tryCount;
   };

   struct MasterInfo
   {
      NetAddress address;
      U32 region;
   };

   // The defaults let everything through: "Any" matches each type, and a maxPing of 0 switches the
   // ping limit off.
   struct Filter
   {
      U32 type = LanQuery;
      char gameType[256] = "Any";
      char missionType[256] = "Any";
      U8 queryFlags = 0;
      U8 minPlayers = 0;
      U8 maxPlayers = 255;
      U8 maxBots = 16;
      U32 regionMask = 0xFFFFFFFF;
      U32 maxPing = 0;
      U8 filterFlags = 0;
      U16 minCPU = 0;
   };

   Vector<ServerInfo> gServerList;
   Vector<Ping> gPingList;
   Vector<Ping> gQueryList;
   // Addresses that answered, timed out or were stopped in this session. pushPingRequest skips
   // them, so a late or repeated answer does not start a new ping.
   Vector<NetAddress> gFinishedList;
   Vector<PacketStatus> gPacketStatusList;
   Vector<MasterInfo> gMasterServerList;
   Filter gFilter;

   // Raised by each clearServerList. Scheduled passes carry the session they were started for and
   // end when it no longer matches, so events of an old query need no canceling.
   U32 gSession = 0;
   U32 gKey = 0;
   bool gQueryActive = false;
   bool gServerListChanged = false;
   // Set by the first accepted list packet of a master query. It ends the retries to the master
   // and changes how later packets are matched, from the master request's key to the keys in
   // gPacketStatusList.
   bool gGotFirstListPacket = false;
   U32 gServerPingCount = 0;
   U32 gServerQueryCount = 0;
   // Works for heartbeats as the session does for queries: raising it makes the pending heartbeat
   // event do nothing.
   U32 gHeartbeatSequence = 0;
   Ping gMasterPing;
   // The address the first list packet came from, which is where missing packets are asked for.
   NetAddress gMasterListSender;

   // The session fills the upper 16 bits and the counter the lower 16: session 3 and counter 5
   // give 0x00030005. The counter wraps after 65536 keys and only the low 16 bits of the session
   // survive the shift.
   U32 makeKey(U32 session, U32 counter)
   {
      return (session << 16) | (counter & 0xFFFF);
   }

   void status(const char* kind, const char* text, const char* value)
   {
      Con::callFunction(4, "onServerQueryStatus", kind, text, value);
   }

   void formatAddress(const NetAddress* address, char* text)
   {
      Net::formatAddress(address, text);
   }

   char* copyText(const char* text)
   {
      const U32 length = strLength(text);
      char* copy = static_cast<char*>(memAlloc(length + 1));
      memCopy(copy, text, length + 1);
      return copy;
   }

   // The old text is freed before the new one is copied, so text must not point into field. On a
   // new record the field is null and memFree is given null.
   void setText(char*& field, const char* text)
   {
      memFree(field);
      field = copyText(text);
   }

   void freeServerInfo(ServerInfo& info)
   {
      for (char* text : {info.name, info.gameType, info.missionName, info.missionType, info.statusString,
                         info.infoString})
      {
         memFree(text);
      }
   }

   ServerInfo* findServerInfo(const NetAddress* address)
   {
      for (ServerInfo& info : gServerList)
      {
         if (Net::addressesEqual(&info.address, address))
         {
            return &info;
         }
      }
      return nullptr;
   }

   // A new record is zeroed, which makes its texts null and its status 0. The pointer leads into
   // gServerList, so don't keep it across a call that adds or removes records.
   ServerInfo* findOrCreateServerInfo(const NetAddress* address)
   {
      ServerInfo* found = findServerInfo(address);
      if (found != nullptr)
      {
         return found;
      }
      ServerInfo info;
      memSet(&info, 0, sizeof(info));
      info.address = *address;
      gServerList.push_back(info);
      return &gServerList.last();
   }

   // Frees the texts before the entry goes, and pointers or references into gServerList must not
   // be used afterwards. An address without a record is left alone and the list is not marked as
   // changed.
   void removeServerInfo(const NetAddress* address)
   {
      for (U32 i = 0; i < gServerList.size(); i++)
      {
         if (Net::addressesEqual(&gServerList[i].address, address))
         {
            freeServerInfo(gServerList[i]);
            gServerList.erase(i);
            gServerListChanged = true;
            return;
         }
      }
   }

   S32 findPing(const Vector<Ping>& list, const NetAddress* address)
   {
      for (U32 i = 0; i < list.size(); i++)
      {
         if (Net::addressesEqual(&list[i].address, address))
         {
            return S32(i);
         }
      }
      return -1;
   }

   bool addressFinished(const NetAddress* address)
   {
      for (const NetAddress& finished : gFinishedList)
      {
         if (Net::addressesEqual(&finished, address))
         {
            return true;
         }
      }
      return false;
   }

   // A broadcast gets one try, since it only has to make servers known; each server that answers
   // is then pinged directly with the full count. Callers that might add an address twice should
   // use pushPingRequest instead.
   void pushPing(const NetAddress* address, bool broadcast)
   {
      Ping ping;
      ping.address = *address;
      ping.session = gSession;
      ping.key = 0;
      ping.time = 0;
      ping.tryCount = broadcast ? 1 : PingRetryCount;
      ping.broadcast = broadcast;
      gPingList.push_back(ping);
      gServerPingCount++;
   }

   // Keeps each address to one ping per session, whether it is still waiting or already finished.
   // To ping a finished server again, its address must first be taken out of gFinishedList, as
   // querySingleServer does.
   void pushPingRequest(const NetAddress* address)
   {
      if (!addressFinished(address) && findPing(gPingList, address) < 0)
      {
         pushPing(address, false);
      }
   }

   void sendRequest(U8 type, const NetAddress* address, U32 key)
   {
      ServerQuery::beginPacket(type, 0, key);
      BitStream::sendPacketStream(address);
   }

   // Broadcasts are left out because they stand for no particular server. The ping list can
   // therefore be non-empty while this returns 0, which updatePingProgress shows as waiting for
   // LAN servers.
   U32 countPingRequests()
   {
      U32 count = 0;
      for (const Ping& ping : gPingList)
      {
         count += ping.broadcast ? 0 : 1;
      }
      return count;
   }

   // Queries fill the second half of the progress bar: with 4 queries and 1 left, 0.5 + 3 / 8
   // gives 0.875. While pings remain it reports nothing, so that the bar is left to
   // updatePingProgress.
   void updateQueryProgress()
   {
      if (gPingList.size() != 0)
      {
         return;
      }
      char text[64];
      const U32 left = gQueryList.size();
      strFormat(text, sizeof(text), "Querying servers: %d left...", left);
      F32 progress = 0.5f;
      if (gServerQueryCount != 0)
      {
         progress += F32(gServerQueryCount - left) / F32(gServerQueryCount * 2);
      }
      status("query", text, Con::getFloatArg(progress));
   }

   // Pings fill the first half of the bar: with 8 pings and 2 left, 6 / 16 gives 0.375. Once the
   // ping list is empty the report passes to updateQueryProgress.
   void updatePingProgress()
   {
      if (gPingList.size() == 0)
      {
         updateQueryProgress();
         return;
      }
      char text[64];
      const U32 left = countPingRequests();
      if (left == 0)
      {
         strCopyN(text, "Waiting for lan servers...", sizeof(text));
      }
      else
      {
         strFormat(text, sizeof(text), "Pinging servers: %d left...", left);
      }
      F32 progress = 0.0f;
      if (gServerPingCount != 0)
      {
         progress = F32(gServerPingCount - left) / F32(gServerPingCount * 2);
      }
      status("ping", text, Con::getFloatArg(progress));
   }

   // True from the start of a master query until its first list packet or its end. In that time a
   // ping pass must hold back queries and the final report, because the servers to ask are not
   // known yet.
   bool waitingForMaster()
   {
      return gFilter.type == MasterQuery && !gGotFirstListPacket && gQueryActive;
   }

   // ---- Passes that run again on the simulation clock while their session lasts -----------------

   class SessionEvent : public SimEvent
   {
   public:
      explicit SessionEvent(U32 session) : mSession(session) {}

   protected:
      U32 mSession;
   };

   void processPingsAndQueries(U32 session);
   void processMasterServerQuery(U32 session);
   void processMissingPackets(U32 session);

   class ProcessPingEvent : public SessionEvent
   {
   public:
      using SessionEvent::SessionEvent;
      void process(SimObject*) override { processPingsAndQueries(mSession); }
   };

   class ProcessMasterQueryEvent : public SessionEvent
   {
   public:
      using SessionEvent::SessionEvent;
      void process(SimObject*) override { processMasterServerQuery(mSession); }
   };

   class ProcessPacketEvent : public SessionEvent
   {
   public:
      using SessionEvent::SessionEvent;
      void process(SimObject*) override { processMissingPackets(mSession); }
   };

   void sendHeartbeat();

   class HeartbeatEvent : public SimEvent
   {
   public:
      explicit HeartbeatEvent(U32 sequence) : mSequence(sequence) {}
      void process(SimObject*) override
      {
         if (mSequence == gHeartbeatSequence)
         {
            sendHeartbeat();
         }
      }

   private:
      U32 mSequence;
   };

   // The delay runs on simulation time, while the passes measure their retries with
   // Platform::getVirtualTime. The event therefore only decides when a pass looks again, not when
   // a request counts as late.
   void schedule(SimEvent* event, U32 delayMs)
   {
      Sim::postEvent(Sim::getRootGroup(), event, Sim::getCurrentTime() + delayMs);
   }

   // One step of the query: it sends what is due, drops what ran out of tries, then schedules
   // itself again 1 ms later while work remains. Info queries wait until no ping is left. When
   // both lists are empty it reports "done" and schedules nothing, which ends the chain.
   void processPingsAndQueries(U32 session)
   {
      if (session != gSession)
      {
         return;
      }
      const U32 now = Platform::getVirtualTime();
      const bool waiting = waitingForMaster();
      char addressText[Net::AddressTextSize];
      // The index moves on only past entries that stay. After an erase another entry takes the
      // same place and must be looked at in this pass too.
      for (U32 i = 0; i < gPingList.size() && i < MaxConcurrentPings;)
      {
         Ping& ping = gPingList[i];
         if (ping.time != 0 && now - ping.time < PingRetryTimeMs)
         {
            i++;
            continue;
         }
         formatAddress(&ping.address, addressText);
         // Tries are checked after the wait, so the last ping also gets its full 800 ms before the
         // server is given up.
         if (ping.tryCount == 0)
         {
            if (!ping.broadcast)
            {
               Con::print("Ping to server %s timed out.", addressText);
            }
            // Servers from the master's list have no record before they answer. A record found
            // here belongs to a favorite or a single refresh, and it stays in the list marked as
            // timed out.
            ServerInfo* info = findServerInfo(&ping.address);
            if (info != nullptr)
            {
               info->status = StatusTimedOut;
               gServerListChanged = true;
            }
            // The address is copied before the erase because ping refers into gPingList and is not
            // valid after it.
            gFinishedList.push_back(ping.address);
            gPingList.erase(i);
            if (!waiting)
            {
               updatePingProgress();
            }
            continue;
         }
         ping.tryCount--;
         // A clock reading of 0 is stored as 1, since 0 would mean that nothing was sent and the
         // ping would go out again on the next pass.
         ping.time = now | (now == 0 ? 1 : 0);
         // Each try gets a new key, so an answer to an earlier try no longer matches and cannot be
         // timed against the wrong send.
         ping.key = makeKey(gSession, gKey++);
         if (ping.broadcast)
         {
            Con::print("LAN server ping: %s...", addressText);
         }
         else
         {
            Con::print("Pinging Server %s (%d)...", addressText, ping.tryCount);
         }
         sendRequest(DemoNetInterface::GamePingRequest, &ping.address, ping.key);
         i++;
      }

      // Asking for info begins only when the ping list is empty, which keeps the query traffic
      // from lengthening the measured ping times.
      if (gPingList.size() == 0 && !waiting)
      {
         for (U32 i = 0; i < gQueryList.size() && i < MaxConcurrentQueries;)
         {
            Ping& query = gQueryList[i];
            if (query.time != 0 && now - query.time < PingRetryTimeMs)
            {
               i++;
               continue;
            }
            ServerInfo* info = findServerInfo(&query.address);
            // The record may have been removed since the query was queued. There is then nothing
            // to fill in, so the query is dropped without a timeout message.
            if (info == nullptr)
            {
               gQueryList.erase(i);
               continue;
            }
            formatAddress(&query.address, addressText);
            if (query.tryCount == 0)
            {
               Con::print("Query to server %s timed out.", addressText);
               info->status = StatusTimedOut;
               gServerListChanged = true;
               gQueryList.erase(i);
               updateQueryProgress();
               continue;
            }
            query.tryCount--;
            query.time = now | (now == 0 ? 1 : 0);
            query.key = makeKey(gSession, gKey++);
            Con::print("Querying Server %s (%d)...", addressText, query.tryCount);
            sendRequest(DemoNetInterface::GameInfoRequest, &query.address, query.key);
            // The bit is added and not assigned, because StatusUpdating must survive until the
            // info answer, where it exempts the server from the filters. The test keeps a retry
            // from marking the list as changed again.
            if (!(info->status & StatusQuerying))
            {
               info->status |= StatusQuerying;
               gServerListChanged = true;
            }
            i++;
         }
      }

      if (gPingList.size() != 0 || gQueryList.size() != 0 || waiting)
      {
         schedule(new ProcessPingEvent(session), 1);
         return;
      }
      char text[64];
      const U32 found = gServerList.size();
      if (found == 0)
      {
         strCopyN(text, "No servers found.", sizeof(text));
      }
      else if (found == 1)
      {
         strCopyN(text, "One server found.", sizeof(text));
      }
      else
      {
         strFormat(text, sizeof(text), "%d servers found.", found);
      }
      gQueryActive = false;
      status("done", text, "1");
   }

   // ---- Master servers -------------------------------------------------------------------------

   // The masters of $Pref::Master0 to 9, each "region:address".
   void readMasterServers()
   {
      // The list is rebuilt from the preferences each time, so masters removed after a timeout
      // come back with the next query or heartbeat. Empty entries are skipped, so the numbering
      // may have gaps.
      gMasterServerList.clear();
      for (U32 i = 0; i < MaxMasterServers; i++)
      {
         char name[32];
         strFormat(name, sizeof(name), "Pref::Master%d", i);
         const char* entry = Con::getVariable(name);
         if (entry[0] == '\0')
         {
            continue;
         }
         // The entry is split at its first colon because the address holds colons of its own. An
         // entry that begins with the colon has no region and is refused.
         const char* colon = strFindChar(entry, ':');
         MasterInfo master;
         if (colon == nullptr || colon == entry || !Net::parseAddress(colon + 1, &master.address))
         {
            Con::error("Bad master server address: %s", entry);
            continue;
         }
         master.region = U32(strToInt(entry));
         gMasterServerList.push_back(master);
      }
      if (gMasterServerList.size() == 0)
      {
         Con::warn("No master servers found");
      }
   }

   // Picks a starting place from the clock to spread clients over the masters, then goes round
   // once for one in the preferred region. With 3 masters and a time of 1000 the start is 1 and
   // the order 1, 2, 0. Without a match the starting one is used. Tries and time are reset, so the
   // request goes out on the next pass.
   bool pickMasterServer()
   {
      gMasterPing.tryCount = MasterRetryCount;
      gMasterPing.time = 0;
      const U32 count = gMasterServerList.size();
      if (count == 0)
      {
         return false;
      }
      const U32 start = Sim::getCurrentTime() % count;
      const U32 region = U32(strToInt(Con::getVariable("pref::Net::RegionMask")));
      char addressText[Net::AddressTextSize];
      for (U32 i = 0; i < count; i++)
      {
         const MasterInfo& master = gMasterServerList[(start + i) % count];
         if (master.region == region)
         {
            gMasterPing.address = master.address;
            formatAddress(&master.address, addressText);
            Con::print("Found master server %s in same region.", addressText);
            return true;
         }
      }
      gMasterPing.address = gMasterServerList[start].address;
      formatAddress(&gMasterPing.address, addressText);
      Con::print("No master servers found in this region, trying %s.", addressText);
      return true;
   }

   void removeMasterServer(const NetAddress* address)
   {
      for (U32 i = 0; i < gMasterServerList.size(); i++)
      {
         if (Net::addressesEqual(&gMasterServerList[i].address, address))
         {
            gMasterServerList.erase(i);
            return;
         }
      }
   }

   // The fields have a fixed order and are all written even without the filter, as zeros and empty
   // texts, so the packet keeps its layout. The first request carries the filter and index 0xFF; a
   // request for a missing packet carries that packet's index and no filter.
   void sendMasterListRequest(const NetAddress* address, U32 key, U8 packetIndex, bool withFilter)
   {
      BitStream* out = ServerQuery::beginPacket(DemoNetInterface::MasterServerListRequest,
                                                withFilter ? gFilter.queryFlags : 0, key);
      out->writeU8(packetIndex);
      ServerQuery::writeString(out, withFilter ? gFilter.gameType : "", DemoNetInterface::NoStringCompress);
      ServerQuery::writeString(out, withFilter ? gFilter.missionType : "", DemoNetInterface::NoStringCompress);
      out->writeU8(withFilter ? gFilter.minPlayers : 0);
      out->writeU8(withFilter ? gFilter.maxPlayers : 0);
      out->writeU32(withFilter ? gFilter.regionMask : 0);
      // The game version is sent only when the current-version filter is set; otherwise the field
      // is 0.
      out->writeU32(withFilter && (gFilter.filterFlags & FilterCurrentVersion) ? GameVersionNumber : 0);
      out->writeU8(withFilter ? gFilter.filterFlags : 0);
      out->writeU8(withFilter ? gFilter.maxBots : 0);
      out->writeU16(withFilter ? gFilter.minCPU : 0);
      // This system keeps no buddy list.
      out->writeU8(0);
      BitStream::sendPacketStream(address);
   }

   // Runs each millisecond until the first list packet arrives, the query ends or a new session
   // begins. Each master gets three requests a little over 2 seconds apart, then it is removed and
   // another is picked. Since each failure shortens the list, the search ends.
   void processMasterServerQuery(U32 session)
   {
      if (session != gSession || !gQueryActive || gGotFirstListPacket)
      {
         return;
      }
      const U32 now = Platform::getVirtualTime();
      if (gMasterPing.time == 0 || now - gMasterPing.time > MasterRetryTimeMs)
      {
         char addressText[Net::AddressTextSize];
         if (gMasterPing.tryCount == 0)
         {
            formatAddress(&gMasterPing.address, addressText);
            Con::print("Server list request to %s timed out.", addressText);
            // The master must leave the list before the next pick, or pickMasterServer could
            // return the same one again.
            removeMasterServer(&gMasterPing.address);
            if (!pickMasterServer())
            {
               Con::error("There are no more master servers to try!");
               gQueryActive = false;
               status("done", "No master servers found.", "0");
               return;
            }
            status("update", "Switching master servers...", "0");
         }
         gMasterPing.tryCount--;
         gMasterPing.time = now | (now == 0 ? 1 : 0);
         gMasterPing.key = makeKey(gSession, gKey++);
         gMasterPing.session = gSession;
         formatAddress(&gMasterPing.address, addressText);
         Con::print("Requesting the server list from master server %s (%d tries left)...", addressText,
                    gMasterPing.tryCount);
         // The first request leaves 2 tries, so this message appears with the second and third
         // request only.
         if (gMasterPing.tryCount < 2)
         {
            status("update", "Retrying the master server...", "0");
         }
         sendMasterListRequest(&gMasterPing.address, gMasterPing.key, 0xFF, true);
      }
      schedule(new ProcessMasterQueryEvent(session), 1);
   }

   // Started by the first list packet and repeated every 30 ms while packets are missing. Pinging
   // starts only once each packet has arrived or been given up; a packet that never comes costs
   // its servers but does not stop the query.
   void processMissingPackets(U32 session)
   {
      if (session != gSession)
      {
         return;
      }
      const U32 now = Platform::getVirtualTime();
      for (U32 i = 0; i < gPacketStatusList.size();)
      {
         PacketStatus& packet = gPacketStatusList[i];
         if (now - packet.time <= PacketRetryTimeMs)
         {
            i++;
            continue;
         }
         if (packet.tryCount == 0)
         {
            Con::print("Server list packet #%d timed out.", packet.index + 1);
            gPacketStatusList.erase(i);
            continue;
         }
         packet.tryCount--;
         packet.time = now;
         // The new key replaces the one the packet was first expected with, so from now on only
         // the answer to this request is taken.
         packet.key = makeKey(gSession, gKey++);
         Con::print("Rerequesting server list packet #%d...", packet.index + 1);
         sendMasterListRequest(&gMasterListSender, packet.key, packet.index, false);
         i++;
      }
      if (gPacketStatusList.size() == 0)
      {
         schedule(new ProcessPingEvent(session), 1);
      }
      else
      {
         schedule(new ProcessPacketEvent(session), PacketCheckIntervalMs);
      }
   }

   // Reads the masters again each time, so changed preferences take effect at the next heartbeat.
   // It then schedules its successor with the current sequence number, which keeps the chain going
   // until that number is raised.
   void sendHeartbeat()
   {
      readMasterServers();
      char addressText[Net::AddressTextSize];
      for (const MasterInfo& master : gMasterServerList)
      {
         formatAddress(&master.address, addressText);
         Con::print("Sending heartbeat to master server [%s]", addressText);
         sendRequest(DemoNetInterface::GameHeartbeat, &master.address, gSession << 16);
      }
      schedule(new HeartbeatEvent(gHeartbeatSequence), HeartbeatIntervalMs);
   }

   // Each favorite is stored as a name, a tab and an address; entries without a tab or with an
   // unreadable address are skipped. Call it after clearServerList, which would wipe the records
   // and pings made here. An address listed twice keeps the later name and is pinged once.
   void pushServerFavorites()
   {
      S32 count = strToInt(Con::getVariable("pref::Client::ServerFavoriteCount"));
      if (count < 0)
      {
         Con::setIntVariable("pref::Client::ServerFavoriteCount", 0);
         count = 0;
      }
      for (S32 i = 0; i < count; i++)
      {
         char name[64];
         strFormat(name, sizeof(name), "Pref::Client::ServerFavorite%d", i);
         const char* entry = Con::getVariable(name);
         const char* tab = strFindChar(entry, '\t');
         NetAddress address;
         if (tab == nullptr || !Net::parseAddress(tab + 1, &address))
         {
            continue;
         }
         char serverName[MaxNameLength + 1];
         // A name longer than 24 characters is cut, which leaves room for the terminator in
         // serverName.
         const U32 length = U32(tab - entry) > MaxNameLength ? MaxNameLength : U32(tab - entry);
         memCopy(serverName, entry, length);
         serverName[length] = '\0';
         ServerInfo* info = findOrCreateServerInfo(&address);
         setText(info->name, serverName);
         info->isFavorite = true;
         pushPingRequest(&address);
      }
   }

   // Only the low eight bits are kept, so script values should lie between 0 and 255; "256" would
   // become 0.
   U8 argU8(const char* text)
   {
      return U8(strToInt(text));
   }

   // The filters shared by LAN and master queries, from the arguments from minPlayers on.
   void readFilter(const char** argv)
   {
      gFilter.minPlayers = argU8(argv[0]);
      gFilter.maxPlayers = argU8(argv[1]);
      gFilter.maxBots = argU8(argv[2]);
      gFilter.regionMask = U32(strToInt(argv[3]));
      gFilter.maxPing = U32(strToInt(argv[4]));
      gFilter.minCPU = U16(strToInt(argv[5]));
      gFilter.filterFlags = argU8(argv[6]);
   }

   // The field must have 256 bytes. Longer text is cut to 255 characters, and the last byte is set
   // here whatever the copy did.
   void copyFilterText(char* field, const char* text)
   {
      strCopyN(field, text, 255);
      field[255] = '\0';
   }
}

// ---- Answers -------------------------------------------------------------------------------------

void ServerQuery::clearServerList()
{
   // The new session makes the passes of the running query end at their next turn. Callers start
   // their own pass afterwards with the new number.
   gSession++;
   for (ServerInfo& info : gServerList)
   {
      freeServerInfo(info);
   }
   gServerList.clear();
   gPingList.clear();
   gQueryList.clear();
   gFinishedList.clear();
   gPacketStatusList.clear();
   gServerPingCount = 0;
   gServerQueryCount = 0;
   gServerListChanged = true;
}

// The answer holds two lists, game types and then mission types, each a count byte and that many
// strings. Scripts get each name as it is read, so an answer that breaks off leaves the names
// before the break in place.
void ServerQuery::handleGameTypesResponse(BitStream* stream)
{
   Con::print("Received game type list from the master server.");
   char name[256];
   const char* const clearFunctions[] = {"onClearGameTypes", "onClearMissionTypes"};
   const char* const addFunctions[] = {"onAddGameType", "onAddMissionType"};
   for (U32 list = 0; list < 2; list++)
   {
      U8 count = 0;
      stream->readU8(&count);
      if (stream->hasError())
      {
         return;
      }
      // Called only after the count was read, so a packet that ends before it leaves the script's
      // old list standing.
      Con::callFunction(1, clearFunctions[list]);
      for (U32 i = 0; i < count; i++)
      {
         readString(stream, name, DemoNetInterface::NoStringCompress);
         if (stream->hasError())
         {
            return;
         }
         Con::callFunction(2, addFunctions[list], name);
      }
   }
}

// The first accepted packet must carry the key of the latest master request. It tells how many
// packets there are and sets up the wait for the others. Each later packet must match a waiting
// entry by index and key, so duplicates and late answers are ignored.
void ServerQuery::handleMasterListResponse(const NetAddress* address, U32 key, BitStream* stream)
{
   U8 packetIndex = 0;
   U8 packetCount = 0;
   U16 serverCount = 0;
   stream->readU8(&packetIndex);
   stream->readU8(&packetCount);
   stream->readU16(&serverCount);
   if (stream->hasError() || !gQueryActive || gFilter.type != MasterQuery)
   {
      return;
   }
   // Six bytes per server must be there.
   if (U32(stream->getReadByteSize()) < U32(serverCount) * 6)
   {
      return;
   }
   S32 statusIndex = -1;
   if (gGotFirstListPacket)
   {
      for (U32 i = 0; i < gPacketStatusList.size(); i++)
      {
         if (gPacketStatusList[i].index == packetIndex)
         {
            statusIndex = S32(i);
         }
      }
      if (statusIndex < 0 || gPacketStatusList[statusIndex].key != key)
      {
         return;
      }
   }
   else if (key != gMasterPing.key)
   {
      return;
   }

   Con::print("Received server list packet %d of %d from the master server (%d servers).", packetIndex + 1,
              packetCount, serverCount);
   for (U32 i = 0; i < serverCount; i++)
   {
      U8 bytes[4];
      U16 port = 0;
      stream->read(4, bytes);
      stream->readU16(&port);
      char text[64];
      strFormat(text, sizeof(text), "IP:%d.%d.%d.%d:%d", bytes[0], bytes[1], bytes[2], bytes[3], port);
      NetAddress server;
      if (Net::parseAddress(text, &server))
      {
         // Only queues the ping. Servers named in several packets are queued once, and sending
         // begins after the list is complete.
         pushPingRequest(&server);
      }
   }

   if (!gGotFirstListPacket)
   {
      gGotFirstListPacket = true;
      gMasterListSender = *address;
      const U32 now = Platform::getVirtualTime();
      // With 3 packets of which number 0 came first, entries for 1 and 2 are made. If the answer
      // is a single packet the list stays empty, and the call below goes straight on to pinging.
      for (U32 i = 0; i < packetCount; i++)
      {
         if (i != packetIndex)
         {
            PacketStatus missing;
            missing.index = U8(i);
            // Packets of the first answer carry the request's key.
            missing.key = gMasterPing.key;
            missing.time = now;
            missing.tryCount = PacketRetryCount;
            gPacketStatusList.push_back(missing);
         }
      }
      processMissingPackets(gSession);
   }
   else
   {
      // No new pass is needed here; the one already scheduled finds the shorter list within about
      // 30 ms.
      gPacketStatusList.erase(U32(statusIndex));
   }
}

// Turns an answered ping into a record and a queued info query, or refuses the server. The answer
// must carry the key of the latest try. An answer that can't be read leaves the ping in place, so
// the next try can still succeed.
void ServerQuery::handlePingResponse(const NetAddress* address, U8 flags, U32 key, BitStream* stream)
{
   const S32 index = findPing(gPingList, address);
   if (index < 0)
   {
      // A server answering the broadcast.
      pushPingRequest(address);
      return;
   }
   Ping& ping = gPingList[index];
   if (ping.key != key)
   {
      return;
   }
   char versionText[256];
   char name[256];
   U32 currentProtocol = 0;
   U32 minimumProtocol = 0;
   U32 version = 0;
   readString(stream, versionText, flags);
   stream->readU32(&currentProtocol);
   stream->readU32(&minimumProtocol);
   stream->readU32(&version);
   readString(stream, name, flags);
   if (stream->hasError())
   {
      return;
   }
   // The buffer has 256 bytes, so this cuts the name to 24 characters without regard to its
   // length.
   name[MaxNameLength] = '\0';

   char addressText[Net::AddressTextSize];
   formatAddress(address, addressText);
   ServerInfo* existing = findServerInfo(address);
   // A record marked as updating was asked for by name through querySingleServer, so the settings
   // of an earlier master query must not hide it. The version text and protocol checks still apply
   // to it.
   const bool filtering = gFilter.type == MasterQuery && !(existing != nullptr && (existing->status & StatusUpdating));
   const U32 pingTime = Platform::getVirtualTime() - ping.time;
   const char* refusal = nullptr;
   bool protocolRefusal = false;
   if (strCompare(versionText, "VER1") != 0)
   {
      refusal = "Server %s is a different version.";
   }
   else if (currentProtocol < MinimumProtocol)
   {
      refusal = "Protocol for server %s does not meet minimum protocol.";
      protocolRefusal = true;
   }
   else if (minimumProtocol > CurrentProtocol)
   {
      refusal = "You do not meet the minimum protocol for server %s.";
      protocolRefusal = true;
   }
   else if (filtering && gFilter.maxPing != 0 && pingTime > gFilter.maxPing)
   {
      refusal = "Server %s filtered out by maximum ping.";
   }
   else if (filtering && (gFilter.filterFlags & FilterCurrentVersion) && version != GameVersionNumber)
   {
      refusal = "Server %s filtered out by version number.";
   }

   // Done before the refusal is handled, so refused servers too are not pinged again in this
   // session.
   gFinishedList.push_back(*address);
   // A copy is needed because ping refers into the list that the next line shortens; the info
   // query is built from it below.
   const Ping answered = ping;
   gPingList.erase(U32(index));
   if (refusal != nullptr)
   {
      Con::print(refusal, addressText);
      // A server refused for its protocol keeps an existing record, shown as timed out. Refusals
      // for other reasons remove the record.
      if (protocolRefusal && existing != nullptr)
      {
         existing->status = StatusTimedOut;
         gServerListChanged = true;
      }
      else
      {
         removeServerInfo(address);
      }
      updatePingProgress();
      return;
   }

   ServerInfo* info = findOrCreateServerInfo(address);
   info->ping = pingTime;
   info->version = version;
   // A name already there is kept, so a favorite goes on showing the name stored in the
   // preferences.
   if (info->name == nullptr)
   {
      info->name = copyText(name);
   }
   gServerListChanged = true;

   Ping query = answered;
   // A time of 0 makes the query due at once, but it is sent only when the ping list is empty. It
   // gets a key of its own then.
   query.time = 0;
   query.tryCount = PingRetryCount;
   query.broadcast = false;
   gQueryList.push_back(query);
   gServerQueryCount++;
   updatePingProgress();
}

// Completes a record from the answer to the latest info query. The filters that need these details
// are checked here, after those for ping and version were checked with the ping answer.
void ServerQuery::handleInfoResponse(const NetAddress* address, U8 flags, U32 key, BitStream* stream)
{
   const S32 index = findPing(gQueryList, address);
   if (index < 0 || gQueryList[index].key != key)
   {
      return;
   }
   ServerInfo* info = findServerInfo(address);
   if (info == nullptr)
   {
      gQueryList.erase(U32(index));
      return;
   }

   char gameType[256];
   char missionType[256];
   char missionName[256];
   char infoText[256];
   U8 serverFlags = 0;
   U8 numPlayers = 0;
   U8 maxPlayers = 0;
   U8 numBots = 0;
   U16 cpuSpeed = 0;
   U16 statusLength = 0;
   readString(stream, gameType, flags);
   readString(stream, missionType, flags);
   readString(stream, missionName, flags);
   stream->readU8(&serverFlags);
   stream->readU8(&numPlayers);
   stream->readU8(&maxPlayers);
   stream->readU8(&numBots);
   stream->readU16(&cpuSpeed);
   readString(stream, infoText, flags);
   stream->readU16(&statusLength);
   // The status text's length comes from the packet, so it is compared with the bytes left before
   // memory is taken for it. On failure the query stays queued and is tried again.
   if (stream->hasError() || U32(stream->getReadByteSize()) < statusLength)
   {
      return;
   }
   char* statusText = static_cast<char*>(memAlloc(U32(statusLength) + 1));
   stream->read(statusLength, statusText);
   statusText[statusLength] = '\0';

   gQueryList.erase(U32(index));
   char addressText[Net::AddressTextSize];
   formatAddress(address, addressText);
   const bool filtering = gFilter.type == MasterQuery && !(info->status & StatusUpdating);
   bool refused = false;
   // The tests form one chain, so only the first reason is printed. "any" matches in upper or
   // lower case, and the player limits are inclusive: with 2 to 8, servers with 2 and with 8
   // players pass.
   if (filtering)
   {
      if (strCompareNoCase(gFilter.gameType, "any") != 0 && strCompareNoCase(gFilter.gameType, gameType) != 0)
      {
         Con::print("Server %s filtered out by rules set. (%s:%s)", addressText, gFilter.gameType, gameType);
         refused = true;
      }
      else if (strCompareNoCase(gFilter.missionType, "any") != 0 &&
               strCompareNoCase(gFilter.missionType, missionType) != 0)
      {
         Con::print("Server %s filtered out by mission type. (%s:%s)", addressText, gFilter.missionType,
                    missionType);
         refused = true;
      }
      else if ((gFilter.filterFlags & FilterDedicated) && !(serverFlags & 1))
      {
         Con::print("Server %s filtered out by dedicated flag.", addressText);
         refused = true;
      }
      else if ((gFilter.filterFlags & FilterNotPassworded) && (serverFlags & 2))
      {
         Con::print("Server %s filtered out by no-password flag.", addressText);
         refused = true;
      }
      else if (numPlayers < gFilter.minPlayers || numPlayers > gFilter.maxPlayers)
      {
         Con::print("Server %s filtered out by player count.", addressText);
         refused = true;
      }
      else if (numBots > gFilter.maxBots)
      {
         Con::print("Server %s filtered out by maximum bot count.", addressText);
         refused = true;
      }
      else if (cpuSpeed < gFilter.minCPU)
      {
         Con::print("Server %s filtered out by minimum CPU speed.", addressText);
         refused = true;
      }
   }
   if (refused)
   {
      // The status text has not been given to a record yet and must be freed here. After the next
      // call info points to a removed record.
      memFree(statusText);
      removeServerInfo(address);
      updateQueryProgress();
      return;
   }

   // Cuts the file ending before the name is stored, so "desert.mis" is shown as "desert".
   char* missionEnd = strFindSubstring(missionName, ".mis");
   if (missionEnd != nullptr)
   {
      *missionEnd = '\0';
   }
   setText(info->gameType, gameType);
   setText(info->missionType, missionType);
   setText(info->missionName, missionName);
   setText(info->infoString, infoText);
   memFree(info->statusString);
   // The record takes over the allocated text instead of copying it, so it must not be freed here.
   info->statusString = statusText;
   // Assigning drops the querying and updating bits at once. The server's flags stay in the low
   // byte: flags of 3 give 0x40000003, a dedicated server with a password.
   info->status = U32(serverFlags) | StatusResponded;
   info->numPlayers = numPlayers;
   info->maxPlayers = maxPlayers;
   info->numBots = numBots;
   info->cpuSpeed = cpuSpeed;
   gServerListChanged = true;
   updateQueryProgress();
}

// ---- Script functions ----------------------------------------------------------------------------

ConsoleFunction(queryLanServers, void, 12, 12,
                "(port, flags, gametype, missiontype, minplayers, maxplayers, maxbots, regionmask, maxping, "
                "mincpu, filterflags) Looks for servers on the local network.")
{
   gQueryActive = true;
   // Must come before the favorites and the broadcast are queued, since it empties the lists and
   // starts the session their pings are stamped with.
   ServerQuery::clearServerList();
   pushServerFavorites();
   gFilter.type = LanQuery;
   copyFilterText(gFilter.gameType, "Any");
   copyFilterText(gFilter.missionType, "Any");
   gFilter.queryFlags = 0;
   readFilter(argv + 5);

   char text[64];
   strFormat(text, sizeof(text), "IP:BROADCAST:%d", strToInt(argv[1]));
   NetAddress broadcast;
   if (Net::parseAddress(text, &broadcast))
   {
      // The broadcast entry stays in the ping list for 800 ms after it is sent. That holds back
      // the info queries and the "done" report while servers on the network answer and are queued
      // for pings of their own.
      pushPing(&broadcast, true);
   }
   status("start", "Querying LAN servers", "0");
   processPingsAndQueries(gSession);
}

ConsoleFunction(queryMasterServer, void, 11, 11,
                "(flags, gametype, missiontype, minplayers, maxplayers, maxbots, regionmask, maxping, mincpu, "
                "filterflags) Asks a master server for servers.")
{
   // Must be reset before the pass starts, or processMasterServerQuery would take the list as
   // received and return without sending.
   gGotFirstListPacket = false;
   gQueryActive = true;
   ServerQuery::clearServerList();
   status("start", "Querying master server", "0");
   gFilter.type = MasterQuery;
   gFilter.queryFlags = argU8(argv[1]);
   copyFilterText(gFilter.gameType, argv[2]);
   copyFilterText(gFilter.missionType, argv[3]);
   readFilter(argv + 4);

   readMasterServers();
   if (!pickMasterServer())
   {
      Con::error("No master servers found!");
      gQueryActive = false;
      status("done", "No master servers found.", "0");
      return;
   }
   // Only the request to the master starts here; pings follow once its list packets have arrived
   // or been given up.
   processMasterServerQuery(gSession);
}

// Keeps the session and the other records. The server goes through the same ping and info steps as
// in a full query, with StatusUpdating exempting it from the filters.
ConsoleFunction(querySingleServer, void, 3, 3, "(address, flags) Refreshes one server's record.")
{
   NetAddress address;
   if (!Net::parseAddress(argv[1], &address))
   {
      Con::error("querySingleServer: invalid address - %s", argv[1]);
      return;
   }
   gQueryActive = true;
   ServerInfo* info = findServerInfo(&address);
   if (info != nullptr)
   {
      info->status = StatusUpdating;
   }
   else
   {
      // A record made here counts as refreshed singly too, so no filter of an earlier query
      // applies to it.
      findOrCreateServerInfo(&address)->status = StatusUpdating;
   }
   // A server that was pinged before is in this list, and pushPingRequest would skip it if the
   // address stayed.
   for (U32 i = 0; i < gFinishedList.size(); i++)
   {
      if (Net::addressesEqual(&gFinishedList[i], &address))
      {
         gFinishedList.erase(i);
         break;
      }
   }
   status("start", "Refreshing server...", "0");
   gServerPingCount = 0;
   gServerQueryCount = 0;
   pushPingRequest(&address);
   processPingsAndQueries(gSession);
}

namespace
{
   // Records that have answered are kept; those still waiting are marked as timed out, which must
   // happen before the lists that name them are cleared. The session stays the same, so a ping
   // pass that is already scheduled finds both lists empty and reports "done".
   void cancelQuery()
   {
      Con::print("Server query canceled.");
      gPacketStatusList.clear();
      for (const Vector<Ping>* list : {&gPingList, &gQueryList})
      {
         for (const Ping& each : *list)
         {
            ServerInfo* info = findServerInfo(&each.address);
            if (info != nullptr && !(info->status & StatusResponded))
            {
               info->status = StatusTimedOut;
            }
         }
      }
      gPingList.clear();
      gQueryList.clear();
      gServerListChanged = true;
      gQueryActive = false;
   }
}

ConsoleFunction(cancelServerQuery, void, 1, 1, "() Ends the running query.")
{
   if (gQueryActive)
   {
      cancelQuery();
   }
}

// With pings waiting, it drops them and lets the running pass go on to the info queries of the
// servers that answered. With none waiting, the pinging is over already and the whole query is
// canceled.
ConsoleFunction(stopServerQuery, void, 1, 1, "() Stops pinging; running queries go on.")
{
   if (!gQueryActive)
   {
      return;
   }
   gPacketStatusList.clear();
   if (gPingList.size() == 0)
   {
      cancelQuery();
      return;
   }
   for (const Ping& each : gPingList)
   {
      // Marking the servers as finished keeps a late ping answer from queuing them again.
      gFinishedList.push_back(each.address);
   }
   gPingList.clear();
}

ConsoleFunction(startHeartbeat, void, 1, 1, "() Sends a heartbeat to the master servers now and every two minutes.")
{
   // Raising the number first makes an event from an earlier start do nothing, so calling this
   // twice does not double the heartbeats.
   gHeartbeatSequence++;
   sendHeartbeat();
}

ConsoleFunction(stopHeartbeat, void, 1, 1, "() Stops the heartbeats.")
{
   // The pending event is left in the queue; it finds a different number when its time comes and
   // ends the chain.
   gHeartbeatSequence++;
}

ConsoleFunction(getServerCount, S32, 1, 1, "() The number of servers in the list.")
{
   return S32(gServerList.size());
}

// Returns false and leaves the variables as they were when the index is outside the list. Indexes
// shift when a record is removed, so scripts should not hold on to them while a query runs.
ConsoleFunction(setServerInfo, bool, 2, 2, "(index) Sets the ServerInfo:: variables from one server's record.")
{
   const S32 index = strToInt(argv[1]);
   if (index < 0 || U32(index) >= gServerList.size())
   {
      return false;
   }
   const ServerInfo& info = gServerList[U32(index)];
   char addressText[Net::AddressTextSize];
   formatAddress(&info.address, addressText);
   // Texts stay null until an answer fills them, and scripts get an empty string instead.
   const auto text = [](const char* value) { return value != nullptr ? value : ""; };
   // The top bit makes the signed value negative, so a timed-out server shows as -2147483648.
   Con::setIntVariable("ServerInfo::Status", S32(info.status));
   Con::setVariable("ServerInfo::Address", addressText);
   Con::setVariable("ServerInfo::Name", text(info.name));
   Con::setVariable("ServerInfo::GameType", text(info.gameType));
   Con::setVariable("ServerInfo::MissionName", text(info.missionName));
   Con::setVariable("ServerInfo::MissionType", text(info.missionType));
   Con::setVariable("ServerInfo::State", text(info.statusString));
   Con::setVariable("ServerInfo::Info", text(info.infoString));
   Con::setIntVariable("ServerInfo::PlayerCount", info.numPlayers);
   Con::setIntVariable("ServerInfo::MaxPlayers", info.maxPlayers);
   Con::setIntVariable("ServerInfo::BotCount", info.numBots);
   Con::setIntVariable("ServerInfo::Version", S32(info.version));
   Con::setIntVariable("ServerInfo::Ping", S32(info.ping));
   Con::setIntVariable("ServerInfo::CPUSpeed", S32(info.cpuSpeed));
   Con::setBoolVariable("ServerInfo::Favorite", info.isFavorite);
   // These bits come from the info answer, so both variables are false for a server that has not
   // answered it.
   Con::setBoolVariable("ServerInfo::Dedicated", (info.status & 1) != 0);
   Con::setBoolVariable("ServerInfo::Password", (info.status & 2) != 0);
   return true;
}

void registerServerQueryFunctions()
{
   // Each script function defined above has one line in this group; a new one belongs between the
   // group's begin and end as well.
   ConsoleGroupBegin(ServerQuery, "Functions which allow you to query the LAN or a master server for online games.");
   ConsoleDeclare(queryLanServers);
   ConsoleDeclare(queryMasterServer);
   ConsoleDeclare(querySingleServer);
   ConsoleDeclare(cancelServerQuery);
   ConsoleDeclare(stopServerQuery);
   ConsoleDeclare(startHeartbeat);
   ConsoleDeclare(stopHeartbeat);
   ConsoleDeclare(getServerCount);
   ConsoleDeclare(setServerInfo);
   ConsoleGroupEnd(ServerQuery);
}
