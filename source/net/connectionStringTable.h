#pragma once
// A connection's 32 slots of shared strings. Sending a tagged text maps its string to a slot
// (the least recently used one gives way) and teaches the peer the slot with a NetStringEvent
// before anything that uses it; received mappings turn the peer's slots into local string ids.
// Every mapping holds a reference to its string in the net string table.

#include "platform/types.h"

class NetConnection;

class ConnectionStringTable
{
public:
   static constexpr U32 EntryCount = 32;
   static constexpr U32 IndexBits = 5;

   explicit ConnectionStringTable(NetConnection* connection);
   ~ConnectionStringTable();
   ConnectionStringTable(const ConnectionStringTable&) = delete;
   ConnectionStringTable& operator=(const ConnectionStringTable&) = delete;

   // The slot of the string, mapping it (and posting the string event) when it has none.
   U32 checkString(U32 stringId);
   // The slot of a mapped string, else 0.
   U32 getNetSendId(U32 stringId) const;
   // The peer's slot now names the string; the caller's reference moves into the table.
   void mapString(U32 index, U32 stringId);
   // The local string the peer's slot names, 0 when none.
   U32 lookupReceived(U32 index) const { return mReceived[index % EntryCount]; }
   // A string event for the slot arrived: marked when the slot still holds that string.
   void acknowledge(U32 index, U32 stringId);
   bool isAcknowledged(U32 index) const { return mEntries[index % EntryCount].acknowledged; }

private:
   struct Entry
   {
      U32 stringId;
      U32 index;
      Entry* nextInBucket;
      Entry* prevRecent;
      Entry* nextRecent;
      bool acknowledged;
   };

   Entry* find(U32 stringId) const;
   void unlinkRecent(Entry* entry);
   void linkMostRecent(Entry* entry);
   void unlinkBucket(Entry* entry);

   NetConnection* mConnection;
   Entry mEntries[EntryCount];
   Entry* mBuckets[EntryCount] = {};
   // The least recently used entry heads the list.
   Entry* mLeastRecent = nullptr;
   Entry* mMostRecent = nullptr;
   U32 mReceived[EntryCount] = {};
};
