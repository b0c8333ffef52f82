// Ghosting: the source's records and the ghost section of data packets, the receiver's ghosts,
// the ghost-always phase and the connection messages about it.
//
// The ghost section: a flag (ghosting on), then the index size less 3 in 4 bits, then for each
// ghost a 1 flag, its index, a kill flag and, when not killed, its class id (first send only) and
// its update; a 0 flag ends the list.

#include "net/netConnection.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "core/resManager.h"
#include "net/ghostAlwaysObjectEvent.h"
#include "net/netEvent.h"
#include "net/netObject.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <algorithm>

// One ghost's share of one data packet.
struct GhostRef
{
   U32 mask;
   U32 ghostInfoFlags;
   GhostInfo* ghost;
   GhostRef* nextRef;
   GhostRef* nextUpdateChain;
};

bool NetConnection::smRecordingMissingFiles = false;

// ---- Record array ------------------------------------------------------------------------------------

void NetConnection::setGhostFrom(bool on)
{
   if (on == (mGhostArray != nullptr))
   {
      return;
   }
   if (!on)
   {
      clearGhostRecords();
      delete[] mGhostArray;
      delete[] mGhostRefs;
      delete[] mGhostLookupTable;
      mGhostArray = nullptr;
      mGhostRefs = nullptr;
      mGhostLookupTable = nullptr;
      return;
   }
   mGhostArray = new GhostInfo*[MaxGhostCount];
   mGhostRefs = new GhostInfo[MaxGhostCount];
   mGhostLookupTable = new GhostInfo*[MaxGhostCount]();
   for (U32 i = 0; i < MaxGhostCount; i++)
   {
      mGhostRefs[i] = {};
      mGhostRefs[i].index = i;
      mGhostRefs[i].arrayIndex = i;
      mGhostArray[i] = &mGhostRefs[i];
   }
   mGhostZeroUpdateIndex = 0;
   mGhostFreeIndex = 0;
}

void NetConnection::setGhostTo(bool on)
{
   if (on == (mLocalGhosts != nullptr))
   {
      return;
   }
   if (!on)
   {
      deleteLocalGhosts();
      delete[] mLocalGhosts;
      mLocalGhosts = nullptr;
      return;
   }
   mLocalGhosts = new SimObjectPtr<NetObject>[MaxGhostCount];
}

void NetConnection::setScopeObject(NetObject* object)
{
   mScopeObject = object;
}

void NetConnection::swapGhosts(U32 a, U32 b)
{
   GhostInfo* first = mGhostArray[a];
   mGhostArray[a] = mGhostArray[b];
   mGhostArray[b] = first;
   mGhostArray[a]->arrayIndex = a;
   mGhostArray[b]->arrayIndex = b;
}

void NetConnection::ghostPushNonZero(GhostInfo* info)
{
   swapGhosts(info->arrayIndex, mGhostZeroUpdateIndex);
   mGhostZeroUpdateIndex++;
}

void NetConnection::ghostPushToZero(GhostInfo* info)
{
   mGhostZeroUpdateIndex--;
   swapGhosts(info->arrayIndex, mGhostZeroUpdateIndex);
}

void NetConnection::ghostPushZeroToFree(GhostInfo* info)
{
   mGhostFreeIndex--;
   swapGhosts(info->arrayIndex, mGhostFreeIndex);
}

void NetConnection::ghostPushFreeToZero(GhostInfo* info)
{
   swapGhosts(info->arrayIndex, mGhostFreeIndex);
   mGhostFreeIndex++;
}

GhostInfo* NetConnection::findGhostInfo(NetObject* object) const
{
   if (mGhostLookupTable == nullptr)
   {
      return nullptr;
   }
   for (GhostInfo* walk = mGhostLookupTable[object->getId() & (MaxGhostCount - 1)]; walk != nullptr;
        walk = walk->nextLookup)
   {
      if (walk->object == object)
      {
         return walk;
      }
   }
   return nullptr;
}

void NetConnection::objectInScope(NetObject* object)
{
   if (mGhostArray == nullptr || !mGhostingStarted)
   {
      return;
   }
   if ((object->getNetFlags() & NetObject::ScopeLocal) != 0 && !isLocalConnection())
   {
      return;
   }
   if (GhostInfo* info = findGhostInfo(object))
   {
      info->flags |= GhostInfo::InScope;
      return;
   }
   if (mGhostFreeIndex == MaxGhostCount)
   {
      return;
   }
   GhostInfo* info = mGhostArray[mGhostFreeIndex];
   ghostPushFreeToZero(info);
   info->updateMask = 0xFFFFFFFF;
   ghostPushNonZero(info);
   info->flags = GhostInfo::NotYetGhosted | GhostInfo::InScope;
   if (object->isScopeAlways())
   {
      info->flags |= GhostInfo::ScopeAlways;
   }
   info->object = object;
   info->updateChain = nullptr;
   info->updateSkipCount = 0;
   info->connection = this;

   info->prevObjectRef = nullptr;
   info->nextObjectRef = object->mFirstObjectRef;
   if (object->mFirstObjectRef != nullptr)
   {
      object->mFirstObjectRef->prevObjectRef = info;
   }
   object->mFirstObjectRef = info;

   GhostInfo** bucket = &mGhostLookupTable[object->getId() & (MaxGhostCount - 1)];
   info->nextLookup = *bucket;
   *bucket = info;
}

void NetConnection::setScopedByScript(NetObject* object, bool on)
{
   if (GhostInfo* info = findGhostInfo(object))
   {
      info->flags = on ? info->flags | GhostInfo::ScopedByScript : info->flags & ~U32(GhostInfo::ScopedByScript);
   }
}

void NetConnection::detachObject(GhostInfo* info)
{
   NetConnection* connection = info->connection;
   info->flags |= GhostInfo::KillGhost;
   if (info->updateMask == 0)
   {
      info->updateMask = 0xFFFFFFFF;
      connection->ghostPushNonZero(info);
   }
   NetObject* object = info->object;
   if (object == nullptr)
   {
      return;
   }
   (info->prevObjectRef != nullptr ? info->prevObjectRef->nextObjectRef : object->mFirstObjectRef) = info->nextObjectRef;
   if (info->nextObjectRef != nullptr)
   {
      info->nextObjectRef->prevObjectRef = info->prevObjectRef;
   }
   for (GhostInfo** walk = &connection->mGhostLookupTable[object->getId() & (MaxGhostCount - 1)]; *walk != nullptr;
        walk = &(*walk)->nextLookup)
   {
      if (*walk == info)
      {
         *walk = info->nextLookup;
         break;
      }
   }
   info->nextObjectRef = nullptr;
   info->prevObjectRef = nullptr;
   info->nextLookup = nullptr;
   info->object = nullptr;
}

void NetConnection::addUpdateBits(GhostInfo* info, U32 bits)
{
   if (info->updateMask == 0)
   {
      info->updateMask = bits;
      info->connection->ghostPushNonZero(info);
   }
   else
   {
      info->updateMask |= bits;
   }
}

void NetConnection::freeGhostInfo(GhostInfo* info)
{
   if (info->object != nullptr)
   {
      detachObject(info);
   }
   if (info->arrayIndex < mGhostZeroUpdateIndex)
   {
      info->updateMask = 0;
      ghostPushToZero(info);
   }
   ghostPushZeroToFree(info);
   info->flags = 0;
}

void NetConnection::clearGhostRecords()
{
   for (PacketNotify* walk = mNotifyQueueHead; walk != nullptr; walk = walk->nextPacket)
   {
      while (walk->ghostList != nullptr)
      {
         GhostRef* ref = walk->ghostList;
         walk->ghostList = ref->nextRef;
         delete ref;
      }
   }
   if (mGhostArray == nullptr)
   {
      return;
   }
   for (U32 i = 0; i < mGhostFreeIndex; i++)
   {
      GhostInfo* info = mGhostArray[i];
      info->updateChain = nullptr;
      if (info->object != nullptr)
      {
         detachObject(info);
      }
   }
   for (U32 i = 0; i < MaxGhostCount; i++)
   {
      mGhostRefs[i].flags = 0;
      mGhostRefs[i].updateMask = 0;
      mGhostLookupTable[i] = nullptr;
   }
   mGhostZeroUpdateIndex = 0;
   mGhostFreeIndex = 0;
}

void NetConnection::deleteLocalGhosts()
{
   if (mLocalGhosts != nullptr)
   {
      for (U32 i = 0; i < MaxGhostCount; i++)
      {
         if (NetObject* ghost = mLocalGhosts[i])
         {
            mLocalGhosts[i] = nullptr;
            ghost->deleteObject();
         }
      }
   }
   mGhostsActive = 0;
   for (const GhostAlwaysEntry& entry : mGhostAlwaysList)
   {
      // Objects still waiting were never registered.
      delete entry.object;
   }
   mGhostAlwaysList.clear();
}

void NetConnection::ghostOnRemove()
{
   setGhostFrom(false);
   setGhostTo(false);
}

// ---- Lookups ---------------------------------------------------------------------------------------

NetObject* NetConnection::resolveGhost(S32 index) const
{
   if (mLocalGhosts == nullptr || index < 0 || index >= S32(MaxGhostCount))
   {
      return nullptr;
   }
   return mLocalGhosts[index];
}

NetObject* NetConnection::resolveGhostParent(S32 index) const
{
   if (mGhostRefs == nullptr || index < 0 || index >= S32(MaxGhostCount))
   {
      return nullptr;
   }
   return mGhostRefs[index].object;
}

S32 NetConnection::getGhostIndex(NetObject* object) const
{
   const GhostInfo* info = findGhostInfo(object);
   if (info == nullptr ||
       (info->flags & (GhostInfo::NotYetGhosted | GhostInfo::Ghosting | GhostInfo::KillingGhost)) != 0)
   {
      return -1;
   }
   return S32(info->index);
}

// ---- Writing ----------------------------------------------------------------------------------------

void NetConnection::ghostWritePacket(BitStream* stream, PacketNotify* notify)
{
   if (mGhostArray == nullptr || !stream->writeFlag(mGhosting))
   {
      return;
   }

   for (U32 i = 0; i < mGhostZeroUpdateIndex; i++)
   {
      GhostInfo* walk = mGhostArray[i];
      walk->updateSkipCount++;
      if ((walk->flags & (GhostInfo::ScopeAlways | GhostInfo::ScopedByScript)) == 0)
      {
         walk->flags &= ~U32(GhostInfo::InScope);
      }
   }
   CameraScopeQuery query;
   if (mScopeObject != nullptr)
   {
      mScopeObject->onCameraScopeQuery(this, &query);
   }
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0;)
   {
      if ((mGhostArray[i]->flags & GhostInfo::InScope) == 0)
      {
         detachObject(mGhostArray[i]);
      }
   }

   U32 maxIndex = 0;
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0;)
   {
      GhostInfo* walk = mGhostArray[i];
      if (walk->index > maxIndex)
      {
         maxIndex = walk->index;
      }
      if ((walk->flags & GhostInfo::KillGhost) != 0 && (walk->flags & GhostInfo::NotYetGhosted) != 0)
      {
         // Never sent: nothing to take back.
         freeGhostInfo(walk);
      }
      else if ((walk->flags & (GhostInfo::Ghosting | GhostInfo::KillingGhost)) != 0)
      {
         walk->priority = 0.0f;
      }
      else if ((walk->flags & GhostInfo::KillGhost) != 0)
      {
         walk->priority = 10000.0f;
      }
      else
      {
         walk->priority = walk->object->getUpdatePriority(&query, walk->updateMask, S32(walk->updateSkipCount));
      }
   }
   std::stable_sort(mGhostArray, mGhostArray + mGhostZeroUpdateIndex,
                    [](const GhostInfo* a, const GhostInfo* b) { return a->priority < b->priority; });
   for (U32 i = 0; i < mGhostZeroUpdateIndex; i++)
   {
      mGhostArray[i]->arrayIndex = i;
   }

   U32 idSize = 1;
   for (U32 rest = maxIndex; rest >>= 1;)
   {
      idSize++;
   }
   if (idSize < 3)
   {
      idSize = 3;
   }
   stream->writeInt(idSize - 3, 4);

   GhostRef* updateList = nullptr;
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0 && !stream->isFull();)
   {
      GhostInfo* walk = mGhostArray[i];
      if ((walk->flags & (GhostInfo::Ghosting | GhostInfo::KillingGhost)) != 0)
      {
         continue;
      }
      stream->writeFlag(true);
      stream->writeInt(walk->index, S32(idSize));

      GhostRef* ref = new GhostRef();
      ref->ghost = walk;
      ref->nextRef = updateList;
      updateList = ref;
      if (stream->writeFlag((walk->flags & GhostInfo::KillGhost) != 0))
      {
         walk->flags = (walk->flags & ~U32(GhostInfo::KillGhost)) | GhostInfo::KillingGhost;
         ref->mask = walk->updateMask;
         ref->ghostInfoFlags = GhostInfo::KillingGhost;
         walk->updateMask = 0;
         ghostPushToZero(walk);
      }
      else
      {
         if ((walk->flags & GhostInfo::NotYetGhosted) != 0)
         {
            const S32 classId = walk->object->getClassRep()->getClassId(mNetClassGroup);
            stream->writeClassId(U32(classId), AbstractClassRep::NetClassTypeObject, mNetClassGroup);
            walk->flags = (walk->flags & ~U32(GhostInfo::NotYetGhosted)) | GhostInfo::Ghosting;
            ref->ghostInfoFlags = GhostInfo::Ghosting;
         }
         const U32 remaining = walk->object->packUpdate(this, walk->updateMask, stream);
         ref->mask = walk->updateMask & ~remaining;
         walk->updateMask = remaining;
         if (remaining == 0)
         {
            ghostPushToZero(walk);
         }
      }
      walk->updateSkipCount = 0;
      ref->nextUpdateChain = walk->updateChain;
      walk->updateChain = ref;
   }
   stream->writeFlag(false);
   notify->ghostList = updateList;
}

void NetConnection::ghostPacketDropped(PacketNotify* notify)
{
   GhostRef* packRef = notify->ghostList;
   notify->ghostList = nullptr;
   while (packRef != nullptr)
   {
      GhostRef* next = packRef->nextRef;
      GhostInfo* ghost = packRef->ghost;
      // Bits a newer packet carries again need no resend.
      U32 updateFlags = packRef->mask;
      GhostRef** walk = &ghost->updateChain;
      while (*walk != nullptr && *walk != packRef)
      {
         updateFlags &= ~(*walk)->mask;
         walk = &(*walk)->nextUpdateChain;
      }
      if (*walk == packRef)
      {
         *walk = packRef->nextUpdateChain;
      }
      if ((packRef->ghostInfoFlags & GhostInfo::Ghosting) != 0)
      {
         ghost->flags = (ghost->flags & ~U32(GhostInfo::Ghosting)) | GhostInfo::NotYetGhosted;
      }
      else if ((packRef->ghostInfoFlags & GhostInfo::KillingGhost) != 0)
      {
         ghost->flags = (ghost->flags & ~U32(GhostInfo::KillingGhost)) | GhostInfo::KillGhost;
      }
      if (updateFlags != 0)
      {
         addUpdateBits(ghost, updateFlags);
      }
      delete packRef;
      packRef = next;
   }
}

void NetConnection::ghostPacketReceived(PacketNotify* notify)
{
   GhostRef* packRef = notify->ghostList;
   notify->ghostList = nullptr;
   while (packRef != nullptr)
   {
      GhostRef* next = packRef->nextRef;
      GhostInfo* ghost = packRef->ghost;
      // Older references went with the packets before this one.
      GhostRef** walk = &ghost->updateChain;
      while (*walk != nullptr && *walk != packRef)
      {
         walk = &(*walk)->nextUpdateChain;
      }
      *walk = nullptr;
      if ((packRef->ghostInfoFlags & GhostInfo::Ghosting) != 0)
      {
         ghost->flags &= ~U32(GhostInfo::Ghosting);
      }
      else if ((packRef->ghostInfoFlags & GhostInfo::KillingGhost) != 0)
      {
         freeGhostInfo(ghost);
      }
      delete packRef;
      packRef = next;
   }
}

// ---- Reading ----------------------------------------------------------------------------------------

void NetConnection::ghostReadPacket(BitStream* stream)
{
   if (mLocalGhosts == nullptr || !stream->readFlag())
   {
      return;
   }
   const S32 idSize = S32(stream->readInt(4)) + 3;
   SimObjectPtr<NetConnection> self(this);
   while (stream->readFlag())
   {
      NetStats::ghostUpdates++;
      const U32 index = stream->readInt(idSize);
      if (index >= MaxGhostCount)
      {
         setLastError("Invalid packet.");
         return;
      }
      if (stream->readFlag())
      {
         NetObject* ghost = mLocalGhosts[index];
         if (ghost == nullptr)
         {
            setLastError("Invalid packet.");
            return;
         }
         mGhostsActive--;
         mLocalGhosts[index] = nullptr;
         ghost->deleteObject();
      }
      else if (NetObject* ghost = mLocalGhosts[index])
      {
         ghost->unpackUpdate(this, stream);
      }
      else
      {
         const S32 classId = stream->readClassId(AbstractClassRep::NetClassTypeObject, mNetClassGroup);
         ConsoleObject* created =
            classId < 0 ? nullptr
                        : AbstractClassRep::createById(mNetClassGroup, AbstractClassRep::NetClassTypeObject, U32(classId));
         NetObject* object = dynamic_cast<NetObject*>(created);
         if (object == nullptr)
         {
            delete created;
            setLastError("Invalid packet.");
            return;
         }
         object->mNetFlags |= NetObject::IsGhost;
         object->mNetIndex = S32(index);
         object->unpackUpdate(this, stream);
         if (stream->hasError() || getLastError()[0] != '\0' || !object->registerObject())
         {
            delete object;
            if (getLastError()[0] == '\0')
            {
               setLastError("Invalid packet.");
            }
            return;
         }
         mGhostsActive++;
         mLocalGhosts[index] = object;
         if (isLocalConnection())
         {
            object->mServerObject = getRemoteConnection()->resolveGhostParent(S32(index));
         }
         addObject(object);
      }
      if (self == nullptr || getLastError()[0] != '\0')
      {
         return;
      }
      if (stream->hasError())
      {
         setLastError("Invalid packet.");
         return;
      }
   }
}

// ---- Ghost-always phase and messages ----------------------------------------------------------------

void NetConnection::activateGhosting()
{
   if (mGhostArray == nullptr || mGhostingStarted)
   {
      return;
   }
   mGhostingSequence++;
   SimSet* ghostAlways = Sim::getGhostAlwaysSet();
   const U32 alwaysCount = ghostAlways->size() < MaxGhostCount ? ghostAlways->size() : MaxGhostCount;
   // The ghost-always objects take the highest indexes, in set order; the rest follow from 0.
   for (U32 i = 0; i < MaxGhostCount; i++)
   {
      const U32 index = i < alwaysCount ? MaxGhostCount - alwaysCount + i : i - alwaysCount;
      mGhostArray[i] = &mGhostRefs[index];
      mGhostArray[i]->arrayIndex = i;
   }
   mGhostingStarted = true;
   for (U32 i = 0; i < alwaysCount; i++)
   {
      NetObject* object = dynamic_cast<NetObject*>(ghostAlways->at(i));
      if (object != nullptr && object->isGhostable())
      {
         objectInScope(object);
      }
   }
   postConnectionMessage(ConnectionMessageEvent::GhostAlwaysStarting, mGhostingSequence, alwaysCount);
   for (U32 i = mGhostZeroUpdateIndex; i-- > 0;)
   {
      GhostInfo* info = mGhostArray[i];
      info->updateMask = 0;
      ghostPushToZero(info);
      info->flags = (info->flags & ~U32(GhostInfo::NotYetGhosted)) | GhostInfo::GhostAlwaysPending;
      postNetEvent(new GhostAlwaysObjectEvent(info->object, info->index));
   }
   postConnectionMessage(ConnectionMessageEvent::GhostAlwaysDone, mGhostingSequence, 0);
}

void NetConnection::resetGhosting()
{
   if (mGhostArray == nullptr)
   {
      return;
   }
   mGhosting = false;
   mGhostingStarted = false;
   postConnectionMessage(ConnectionMessageEvent::EndGhosting, mGhostingSequence, 0);
   mGhostingSequence++;
   clearGhostRecords();
}

void NetConnection::addGhostAlways(NetObject* object, U32 index)
{
   object->mNetFlags |= NetObject::IsGhost;
   object->mNetIndex = S32(index);
   if (isLocalConnection())
   {
      object->mServerObject = getRemoteConnection()->resolveGhostParent(S32(index));
   }
   mGhostAlwaysList.push_back({object, index});
   if (mGhostAlwaysList.size() == 1)
   {
      loadNextGhostAlwaysObject(true);
   }
}

void NetConnection::handleGhostMessage(S32 message, U32 sequence, U32 ghostCount)
{
   if (message != ConnectionMessageEvent::ReadyForNormalGhosts && mLocalGhosts == nullptr)
   {
      setLastError("Invalid packet.");
      return;
   }
   switch (message)
   {
      case ConnectionMessageEvent::GhostAlwaysDone:
         mGhostingSequence = sequence;
         mGhostAlwaysList.push_back({nullptr, 0});
         if (mGhostAlwaysList.size() == 1)
         {
            loadNextGhostAlwaysObject(true);
         }
         break;
      case ConnectionMessageEvent::ReadyForNormalGhosts:
         if (mGhostArray != nullptr && sequence == mGhostingSequence)
         {
            SimObjectPtr<NetConnection> self(this);
            Con::callMethod(this, 1, "onGhostAlwaysObjectsReceived");
            if (self == nullptr || mGhostArray == nullptr)
            {
               return;
            }
            Con::print("Ghost Always objects received.");
            mGhosting = true;
            for (U32 i = 0; i < mGhostFreeIndex; i++)
            {
               GhostInfo* info = mGhostArray[i];
               if ((info->flags & GhostInfo::GhostAlwaysPending) != 0)
               {
                  info->flags &= ~U32(GhostInfo::GhostAlwaysPending | GhostInfo::Ghosting);
               }
            }
         }
         break;
      case ConnectionMessageEvent::EndGhosting:
         deleteLocalGhosts();
         break;
      case ConnectionMessageEvent::GhostAlwaysStarting:
      {
         char count[16];
         strFormat(count, sizeof(count), "%u", ghostCount);
         Con::callFunction(2, "onGhostAlwaysStarted", count);
         break;
      }
      case ConnectionMessageEvent::SendNextDownloadRequest:
         sendNextFileDownloadRequest();
         break;
      case ConnectionMessageEvent::FileDownloadSizeMessage:
         startFileDownload(sequence);
         break;
      default:
         break;
   }
}

void NetConnection::loadNextGhostAlwaysObject(bool hadNewFiles)
{
   SimObjectPtr<NetConnection> self(this);
   while (!mGhostAlwaysList.empty())
   {
      if (hadNewFiles)
      {
         gResourceManager->setMissingFileLogging(true);
      }
      const GhostAlwaysEntry entry = mGhostAlwaysList[0];
      if (entry.object == nullptr)
      {
         mGhostAlwaysList.erase(U32(0));
         postConnectionMessage(ConnectionMessageEvent::ReadyForNormalGhosts, mGhostingSequence, 0);
         gResourceManager->setMissingFileLogging(false);
         return;
      }
      smRecordingMissingFiles = hadNewFiles;
      const bool registered = entry.object->registerObject();
      smRecordingMissingFiles = false;
      if (!registered)
      {
         if (getLastError()[0] == '\0')
         {
            setLastError("Invalid packet.");
         }
         if (!hadNewFiles)
         {
            // A download round brought nothing: the object's own error stands.
            setLastError("%s", mLastFileError);
            return;
         }
         if (!gResourceManager->getMissingFileList(mMissingFileList))
         {
            return;
         }
         strFormat(mLastFileError, sizeof(mLastFileError), "%s", getLastError());
         setLastError("%s", "");
         mFilesDownloaded = 0;
         sendNextFileDownloadRequest();
         return;
      }
      mGhostAlwaysList.erase(U32(0));
      mLocalGhosts[entry.index] = entry.object;
      mGhostsActive++;
      addObject(entry.object);
      if (self == nullptr)
      {
         return;
      }
      hadNewFiles = true;
   }
}
