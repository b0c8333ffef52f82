/*
 * Keeps two separate maps of 32 slots: mEntries for the strings this side sends, and mReceived for
 * those the peer has taught it. A sending entry stays in the recent list, and once used it is also
 * in the hash bucket of its string id. checkString moves entries through both, so list, bucket and
 * stringId have to change together.
 */
#include "net/connectionStringTable.h"

#include "net/netConnection.h"
#include "net/netStringTable.h"
#include "net/remoteCommands.h"

ConnectionStringTable::ConnectionStringTable(NetConnection* connection) : mConnection(connection)
{
   for (U32 i = 0; i < EntryCount; i++)
   {
      // Slots start in the recent list but in no bucket, so find cannot return an unused one, and
      // slot 0 is the first to be handed out.
      mEntries[i] = {0, i, nullptr, nullptr, nullptr, false};
      linkMostRecent(&mEntries[i]);
   }
}

ConnectionStringTable::~ConnectionStringTable()
{
   if (gNetStringTable == nullptr)
   {
      return;
   }
   for (U32 i = 0; i < EntryCount; i++)
   {
      gNetStringTable->removeString(mEntries[i].stringId);
      gNetStringTable->removeString(mReceived[i]);
   }
}

ConnectionStringTable::Entry* ConnectionStringTable::find(U32 stringId) const
{
   for (Entry* walk = mBuckets[stringId % EntryCount]; walk != nullptr; walk = walk->nextInBucket)
   {
      if (walk->stringId == stringId)
      {
         return walk;
      }
   }
   return nullptr;
}

// The entry must be in the list. Where it has no neighbour it is at an end, and mLeastRecent or
// mMostRecent moves instead.
void ConnectionStringTable::unlinkRecent(Entry* entry)
{
   (entry->prevRecent != nullptr ? entry->prevRecent->nextRecent : mLeastRecent) = entry->nextRecent;
   (entry->nextRecent != nullptr ? entry->nextRecent->prevRecent : mMostRecent) = entry->prevRecent;
   entry->prevRecent = nullptr;
   entry->nextRecent = nullptr;
}

void ConnectionStringTable::linkMostRecent(Entry* entry)
{
   entry->prevRecent = mMostRecent;
   entry->nextRecent = nullptr;
   (mMostRecent != nullptr ? mMostRecent->nextRecent : mLeastRecent) = entry;
   mMostRecent = entry;
}

void ConnectionStringTable::unlinkBucket(Entry* entry)
{
   for (Entry** walk = &mBuckets[entry->stringId % EntryCount]; *walk != nullptr; walk = &(*walk)->nextInBucket)
   {
      if (*walk == entry)
      {
         *walk = entry->nextInBucket;
         break;
      }
   }
   entry->nextInBucket = nullptr;
}

U32 ConnectionStringTable::checkString(U32 stringId)
{
   Entry* entry = find(stringId);
   if (entry != nullptr)
   {
      unlinkRecent(entry);
      linkMostRecent(entry);
      return entry->index;
   }
   entry = mLeastRecent;
   unlinkRecent(entry);
   linkMostRecent(entry);
   // Has to run before stringId changes, as the old id selects the bucket: id 70 is in bucket 70 %
   // 32 = 6. For an entry not used before, the walk finds nothing and ends.
   unlinkBucket(entry);
   if (gNetStringTable != nullptr)
   {
      gNetStringTable->removeString(entry->stringId);
      gNetStringTable->incRef(stringId);
   }
   entry->stringId = stringId;
   entry->acknowledged = false;
   entry->nextInBucket = mBuckets[stringId % EntryCount];
   mBuckets[stringId % EntryCount] = entry;
   mConnection->postNetEvent(new NetStringEvent(entry->index, stringId));
   return entry->index;
}

U32 ConnectionStringTable::getNetSendId(U32 stringId) const
{
   const Entry* entry = find(stringId);
   return entry != nullptr ? entry->index : 0;
}

void ConnectionStringTable::mapString(U32 index, U32 stringId)
{
   U32& slot = mReceived[index % EntryCount];
   if (gNetStringTable != nullptr)
   {
      // Gives back the reference to the string the slot held; the new one needs no incRef, as the
      // caller hands over its own.
      gNetStringTable->removeString(slot);
   }
   slot = stringId;
}

void ConnectionStringTable::acknowledge(U32 index, U32 stringId)
{
   Entry& entry = mEntries[index % EntryCount];
   // The slot may have gone to another string while the event was under way, and a late answer
   // must not mark the new one.
   if (entry.stringId == stringId)
   {
      entry.acknowledged = true;
   }
}
