/*
 * Paces, frames and accounts for the data packets of a connection, and keeps the list and address
 * table of established ones. checkPacketSend writes the rate changes, then the event and ghost
 * sections, and queues a PacketNotify; handlePacket reads the same order on the other end.
 * handleNotify later takes the notifies from the head of that queue and passes their outcome to
 * the event and ghost code. The rate preferences, the error text, the list and the table are
 * shared by all connections. connectLocal joins two objects in one process, whose packets go
 * straight from one to the other.
 */
#include "net/netConnection.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "net/netInterface.h"
#include "net/netObject.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "sim/simEvent.h"
#include "sim/simManager.h"

#include <cstdarg>

ImplementConsoleClass(NetConnection);

NetConnection* NetConnection::smConnectionList = nullptr;
NetConnection* NetConnection::smHashTable[NetConnection::HashTableSize] = {};
char NetConnection::smErrorBuffer[NetConnection::ErrorBufferSize] = {};

namespace
{
   // The rate preferences, clamped by checkMaxRate.
   S32 sPacketRateToServer = 32;
   S32 sPacketRateToClient = 10;
   S32 sPacketSize = 200;
   // Derived from sPacketRateToServer; checkMaxRate recomputes it, so a changed preference has no
   // effect before that call.
   U32 sPacketUpdateDelayToServer = 1024 / 32;

   // Bounds the catch-up after a stall: with a delay of 32 ms, a full credit lets 31 packets leave
   // back to back, window permitting, before pacing resumes.
   constexpr U32 MaxSendDelayCredit = 1000;
   // What a rate field of 10 bits holds.
   constexpr U32 MaxRateField = 1023;
   // The limits a peer's rate fields are taken into: the delays and sizes the preferences allow.
   constexpr U32 MinUpdateDelay = 1024 / 32;
   constexpr U32 MinPacketSize = 100;
   constexpr U32 MaxPacketSize = 450;

   SimObjectPtr<NetConnection> sLocalClientConnection;

   S32 clampInt(S32 value, S32 low, S32 high)
   {
      return value < low ? low : value > high ? high : value;
   }

   U32 clampRate(U32 value, U32 low, U32 high)
   {
      return value < low ? low : value > high ? high : value;
   }

   // The delay is capped because it can exceed its field: a rate of 1 packet per second gives
   // 1024, which is sent as 1023. Packet sizes end at 450 and fit in 10 bits.
   void writeRate(BitStream* stream, U32 updateDelay, U32 packetSize)
   {
      stream->writeInt(updateDelay > MaxRateField ? MaxRateField : updateDelay, 10);
      stream->writeInt(packetSize, 10);
   }
}

// A packet held back by the simulated latency; it leaves when the simulation clock reaches it.
class NetDelayEvent : public SimEvent
{
public:
   // Takes a copy of the bytes written so far, because the packet stream is reused for other
   // packets before this event runs.
   explicit NetDelayEvent(BitStream* stream) : mSize(stream->getPosition())
   {
      memCopy(mBuffer, stream->getBuffer(), mSize);
   }

   void process(SimObject* object) override
   {
      BitStream stream(mBuffer, S32(mSize));
      // sendPacket takes the byte count from the stream's position, so the position is moved to
      // the end of the copied data.
      stream.setPosition(mSize);
      static_cast<NetConnection*>(object)->sendPacket(&stream);
   }

private:
   U8 mBuffer[BitStream::MaxPacketSize];
   U32 mSize;
};

NetConnection::NetConnection() : mLastPingSendTime(Platform::getVirtualTime())
{
   // Both rates need values before checkMaxRate compares against them. 102 is 1024 / 10, the delay
   // for the initial preference of 10 packets per second, so with untouched preferences nothing is
   // marked as changed.
   mCurRate = {102, 200, false};
   mMaxRate = {102, 200, false};
   checkMaxRate();
}

NetConnection::~NetConnection()
{
   removeFromTable();
   setTranslatesStrings(false);
   // Repeated from onRemove for objects destroyed without it, such as one that connectLocal
   // creates and deletes before registering it.
   ghostOnRemove();
   freeFileTransfer();
}

void NetConnection::initPersistFields()
{
   Parent::initPersistFields();
}

void NetConnection::consoleInit()
{
   Con::addVariable("pref::Net::PacketRateToServer", TypeS32, &sPacketRateToServer);
   Con::addVariable("pref::Net::PacketRateToClient", TypeS32, &sPacketRateToClient);
   Con::addVariable("pref::Net::PacketSize", TypeS32, &sPacketSize);
   Con::addVariable("Stats::netBitsSent", TypeS32, &NetStats::bitsSent);
   Con::addVariable("Stats::netBitsReceived", TypeS32, &NetStats::bitsReceived);
   Con::addVariable("Stats::netGhostUpdates", TypeS32, &NetStats::ghostUpdates);
}

void NetConnection::onRemove()
{
   GNet->removePendingConnection(this);
   removeFromList();
   // Settles each packet still in flight as lost. This comes before eventOnRemove, so that events
   // handed back by the dropped packets are released with the rest of the queues.
   while (mNotifyQueueHead != nullptr)
   {
      handleNotify(false);
   }
   eventOnRemove();
   ghostOnRemove();
   freeFileTransfer();
   Parent::onRemove();
}

NetConnection* NetConnection::getLocalClientConnection()
{
   return sLocalClientConnection;
}

// ---- Connection list and address table -------------------------------------------------------------

void NetConnection::setNetworkConnection(bool on)
{
   // Set this before setEstablished, which reads the flag to decide whether the connection joins
   // the address table.
   mConnectionFlags = on ? mConnectionFlags | NetworkConnection : mConnectionFlags & ~U32(NetworkConnection);
}

void NetConnection::setConnectHash(const U32 hash[4])
{
   for (U32 i = 0; i < 4; i++)
   {
      mConnectHash[i] = hash[i];
   }
}

U32 NetConnection::hashAddress(const NetAddress* address)
{
   // The four address bytes as one word in memory order.
   const U32 word = U32(address->address[0]) | (U32(address->address[1]) << 8) |
                    (U32(address->address[2]) << 16) | (U32(address->address[3]) << 24);
   // Port and node are left out, so connections that differ only there share a bucket and lookup
   // tells them apart by the full comparison. Bytes 1, 0, 0, 2 make the word 33554433, which falls
   // in bucket 17.
   return word % HashTableSize;
}

NetConnection* NetConnection::lookup(const NetAddress* address)
{
   for (NetConnection* walk = smHashTable[hashAddress(address)]; walk != nullptr; walk = walk->mNextTableHash)
   {
      if (Net::addressesEqual(address, &walk->mNetAddress))
      {
         return walk;
      }
   }
   return nullptr;
}

void NetConnection::addToTable()
{
   // The bucket follows from mNetAddress, so the address must not change while the connection is
   // in the table: removeFromTable would search the wrong chain.
   NetConnection** bucket = &smHashTable[hashAddress(&mNetAddress)];
   mNextTableHash = *bucket;
   *bucket = this;
   mInAddressTable = true;
}

void NetConnection::removeFromTable()
{
   if (!mInAddressTable)
   {
      return;
   }
   // Walks the links rather than the objects, so the bucket's head is unlinked in the same way as
   // a later entry.
   for (NetConnection** walk = &smHashTable[hashAddress(&mNetAddress)]; *walk != nullptr;
        walk = &(*walk)->mNextTableHash)
   {
      if (*walk == this)
      {
         *walk = mNextTableHash;
         break;
      }
   }
   mNextTableHash = nullptr;
   mInAddressTable = false;
}

void NetConnection::removeFromList()
{
   // The flag is needed because null links prove nothing: the only connection in the list has none
   // either.
   if (!mInConnectionList)
   {
      return;
   }
   if (mPrevConnection != nullptr)
   {
      mPrevConnection->mNextConnection = mNextConnection;
   }
   else
   {
      smConnectionList = mNextConnection;
   }
   if (mNextConnection != nullptr)
   {
      mNextConnection->mPrevConnection = mPrevConnection;
   }
   mNextConnection = nullptr;
   mPrevConnection = nullptr;
   mInConnectionList = false;
}

void NetConnection::setEstablished()
{
   // A second insertion would overwrite the links and corrupt the list.
   AssertFatal(!mInConnectionList, "NetConnection::setEstablished - the connection is established already.");
   mNextConnection = smConnectionList;
   mPrevConnection = nullptr;
   if (smConnectionList != nullptr)
   {
      smConnectionList->mPrevConnection = this;
   }
   smConnectionList = this;
   mInConnectionList = true;
   if (isNetworkConnection())
   {
      addToTable();
   }
}

// ---- Rates and sending ---------------------------------------------------------------------------

void NetConnection::checkMaxRate()
{
   // Clamping comes before the divisions below, so neither rate can be zero there. The clamped
   // values are written back to the script variables.
   sPacketRateToServer = clampInt(sPacketRateToServer, 8, 32);
   sPacketRateToClient = clampInt(sPacketRateToClient, 1, 32);
   sPacketSize = clampInt(sPacketSize, S32(MinPacketSize), S32(MaxPacketSize));
   sPacketUpdateDelayToServer = 1024 / U32(sPacketRateToServer);

   // Integer division: a preference of 20 packets per second gives a delay of 51 ms.
   const U32 updateDelay = 1024 / U32(sPacketRateToClient);
   // Only a real difference raises the flag, so repeated calls with the same preferences add
   // nothing to the packets. A raised flag makes the next data packet carry the new maximum.
   if (updateDelay != mMaxRate.updateDelay || U32(sPacketSize) != mMaxRate.packetSize)
   {
      mMaxRate.updateDelay = updateDelay;
      mMaxRate.packetSize = U32(sPacketSize);
      mMaxRate.changed = true;
   }
}

void NetConnection::checkPacketSend(bool force)
{
   const U32 now = Platform::getVirtualTime();
   // Towards a server the pace comes from this side's own preference; otherwise it is the
   // negotiated delay. The packet size is the negotiated one in both cases.
   const U32 delay = isConnectionToServer() ? sPacketUpdateDelayToServer : mCurRate.updateDelay;
   if (!force)
   {
      // Differences of the wrapping clock.
      const S32 late = S32(now - mLastUpdateTime) - S32(delay);
      // Time lost to a late packet is credited to the next. With a delay of 32 ms, a packet sent
      // after 40 ms leaves a credit of 8, so the next may go after 24 ms, which uses the credit
      // up.
      if (late + S32(mSendDelayCredit) < 0)
      {
         return;
      }
      const S32 credit = S32(mSendDelayCredit) + late;
      mSendDelayCredit = credit < 0 ? 0 : credit > S32(MaxSendDelayCredit) ? MaxSendDelayCredit : U32(credit);
   }
   // Applies to forced sends too: force skips only the pacing.
   if (windowFull())
   {
      return;
   }

   BitStream* stream = BitStream::getPacketStream(mCurRate.packetSize);
   buildSendPacketHeader(stream, DataPacket);
   mLastUpdateTime = now;

   PacketNotify* notify = allocNotify();
   // The flags are recorded before they are cleared below, so that handleNotify can raise them
   // again if this packet is lost.
   notify->rateChanged = mCurRate.changed;
   notify->maxRateChanged = mMaxRate.changed;
   notify->sendTime = now;
   notify->eventList = nullptr;
   notify->ghostList = nullptr;
   notify->nextPacket = nullptr;
   // Appended at the tail, since handleNotify settles packets from the head in the order they were
   // sent.
   if (mNotifyQueueTail != nullptr)
   {
      mNotifyQueueTail->nextPacket = notify;
   }
   else
   {
      mNotifyQueueHead = notify;
   }
   mNotifyQueueTail = notify;

   if (stream->writeFlag(mCurRate.changed))
   {
      writeRate(stream, mCurRate.updateDelay, mCurRate.packetSize);
      mCurRate.changed = false;
   }
   if (stream->writeFlag(mMaxRate.changed))
   {
      writeRate(stream, mMaxRate.updateDelay, mMaxRate.packetSize);
      mMaxRate.changed = false;
   }

   writePacket(stream, notify);

   // The notify is already queued, so a packet discarded here still waits for its outcome like one
   // lost on the way.
   if (mSimulatedPacketLoss != 0.0f && Platform::getRandom() < mSimulatedPacketLoss)
   {
      return;
   }
   if (mSimulatedPing != 0)
   {
      Sim::postEvent(this, new NetDelayEvent(stream), Sim::getCurrentTime() + U32(mSimulatedPing));
      return;
   }
   sendPacket(stream);
}

void NetConnection::sendPacket(BitStream* stream)
{
   NetStats::bitsSent = S32(stream->getStreamSize());
   if (isLocalConnection())
   {
      // The other end may send while it reads, which reuses the packet stream: it reads a copy.
      U8 copy[BitStream::MaxPacketSize];
      // The position marks the end of what was written, so only that many bytes are copied and
      // read by the other end.
      const U32 size = stream->getPosition();
      memCopy(copy, stream->getBuffer(), size);
      BitStream packet(copy, S32(size));
      mRemoteConnection->processRawPacket(&packet);
      return;
   }
   Net::sendto(&mNetAddress, stream->getBuffer(), S32(stream->getPosition()));
}

bool NetConnection::checkTimeout(U32 now)
{
   // Connections without the network flag, such as the ends made by connectLocal, are not pinged
   // or timed out.
   if (!isNetworkConnection())
   {
      return false;
   }
   // A signed difference stays right when the clock wraps. With the default of 15 retries, a peer
   // that stays silent gets 15 pings and is given up a little over 72 seconds (16 times 4500 ms)
   // after it was last heard.
   if (S32(now - mLastPingSendTime) <= S32(PingTimeoutMs))
   {
      return false;
   }
   if (mPingSendCount >= mPingRetryCount)
   {
      return true;
   }
   mLastPingSendTime = now;
   mPingSendCount++;
   sendPingPacket();
   return false;
}

void NetConnection::keepAlive()
{
   // Restarts both the interval and the count, so only uninterrupted silence leads to a timeout.
   mLastPingSendTime = Platform::getVirtualTime();
   mPingSendCount = 0;
}

void NetConnection::handleNotify(bool delivered)
{
   PacketNotify* notify = mNotifyQueueHead;
   if (notify == nullptr)
   {
      return;
   }
   // Unlinked before the outcome is passed on, so the queue is consistent while the event and
   // ghost code runs. The tail is cleared with the last entry, or the next send would append to a
   // deleted notify.
   mNotifyQueueHead = notify->nextPacket;
   if (mNotifyQueueHead == nullptr)
   {
      mNotifyQueueTail = nullptr;
   }

   if (delivered)
   {
      const U32 roundTrip = Platform::getVirtualTime() - notify->sendTime;
      // Averages the new sample with the old value in equal parts: 100 followed by a sample of 200
      // gives 150. The value starts at 0, so the first sample counts only half.
      mRoundTripTime = (F32(roundTrip) + mRoundTripTime) * 0.5f;
      packetReceived(notify);
   }
   else
   {
      // Only the flag is restored, so the next packet carries the rate as it is then, not the
      // values that were lost.
      if (notify->rateChanged)
      {
         mCurRate.changed = true;
      }
      if (notify->maxRateChanged)
      {
         mMaxRate.changed = true;
      }
      packetDropped(notify);
   }
   delete notify;
}

void NetConnection::handlePacket(BitStream* stream)
{
   // The text is shared by all connections, so an error left from an earlier packet must not be
   // blamed on this one.
   smErrorBuffer[0] = '\0';
   if (stream->readFlag())
   {
      // Both fields are clamped because 10 bits can hold values outside the allowed range: a delay
      // of 0 becomes 32 ms, and a size of 1000 becomes 450.
      mCurRate.updateDelay = clampRate(stream->readInt(10), MinUpdateDelay, MaxRateField);
      mCurRate.packetSize = clampRate(stream->readInt(10), MinPacketSize, MaxPacketSize);
   }
   if (stream->readFlag())
   {
      U32 maxDelay = clampRate(stream->readInt(10), MinUpdateDelay, MaxRateField);
      U32 maxSize = clampRate(stream->readInt(10), MinPacketSize, MaxPacketSize);
      // The peer's maximum is combined with this side's by taking the longer delay and the smaller
      // size. A peer maximum of 102 ms and 450 bytes against 64 ms and 200 bytes here gives 102 ms
      // and 200 bytes.
      if (maxDelay < mMaxRate.updateDelay)
      {
         maxDelay = mMaxRate.updateDelay;
      }
      if (maxSize > mMaxRate.packetSize)
      {
         maxSize = mMaxRate.packetSize;
      }
      if (maxDelay != mCurRate.updateDelay || maxSize != mCurRate.packetSize)
      {
         mCurRate.updateDelay = maxDelay;
         mCurRate.packetSize = maxSize;
         // The peer learns the combined rate from the next data packet; an unchanged result is not
         // sent again.
         mCurRate.changed = true;
      }
   }

   // Reading runs events, whose script may delete this connection.
   SimObjectPtr<NetConnection> self(this);
   readPacket(stream);
   // The pointer is tested first, since connectionError may only be called while this object still
   // exists.
   if (self != nullptr && smErrorBuffer[0] != '\0')
   {
      connectionError(smErrorBuffer);
   }
}

void NetConnection::readPacket(BitStream* stream)
{
   SimObjectPtr<NetConnection> self(this);
   eventReadPacket(stream);
   // After an error the event section may have stopped anywhere, so the ghost section's start in
   // the stream is unknown and it is not read.
   if (self != nullptr && smErrorBuffer[0] == '\0')
   {
      ghostReadPacket(stream);
   }
}

void NetConnection::writePacket(BitStream* stream, PacketNotify* notify)
{
   // Events before ghosts, as readPacket expects; the sections must be swapped in both places or
   // neither.
   eventWritePacket(stream, notify);
   ghostWritePacket(stream, notify);
}

void NetConnection::packetReceived(PacketNotify* notify)
{
   eventPacketReceived(notify);
   ghostPacketReceived(notify);
}

void NetConnection::packetDropped(PacketNotify* notify)
{
   eventPacketDropped(notify);
   ghostPacketDropped(notify);
}

void NetConnection::setLastError(const char* format, ...)
{
   va_list arguments;
   va_start(arguments, format);
   // Replaces an earlier text, so handlePacket reports the last error set during a read.
   strFormatV(smErrorBuffer, sizeof(smErrorBuffer), format, arguments);
   va_end(arguments);
}

// ---- Connect requests -------------------------------------------------------------------------------

void NetConnection::writeConnectRequest(BitStream* stream)
{
   // The order of the two words is what readConnectRequest expects. A subclass that adds fields
   // should write and read them after these.
   stream->writeU32(mNetClassGroup);
   stream->writeU32(AbstractClassRep::getClassCRC(mNetClassGroup));
}

bool NetConnection::readConnectRequest(BitStream* stream, const char** errorText)
{
   U32 classGroup = 0;
   U32 classCRC = 0;
   stream->readU32(&classGroup);
   stream->readU32(&classCRC);
   // The stream error is tested as well, because a request cut short leaves the zeros set above,
   // and zero is also the default class group.
   if (!stream->hasError() && classGroup == mNetClassGroup &&
       classCRC == AbstractClassRep::getClassCRC(mNetClassGroup))
   {
      return true;
   }
   *errorText = "CHR_INVALID";
   return false;
}

const char* NetConnection::connectLocal()
{
   const char* error = nullptr;
   ConsoleObject* created = AbstractClassRep::createByName(getClassName());
   NetConnection* server = dynamic_cast<NetConnection*>(created);
   // A null server covers both a failed creation and a class that is not a NetConnection; deleting
   // a null pointer does nothing.
   if (server == nullptr || !server->canRemoteCreate())
   {
      delete created;
      deleteObject();
      return "Unknown Error";
   }
   if (!server->registerObject())
   {
      deleteObject();
      return "Unknown Error";
   }
   Sim::getRootGroup()->addObject(server);

   server->mConnectionFlags |= LocalClientConnection;
   setIsConnectionToServer();
   server->setConnectSequence(0);
   setConnectSequence(0);
   // Linking the two ends is what makes isLocalConnection true, so from here sendPacket hands
   // packets over directly.
   mRemoteConnection = server;
   server->mRemoteConnection = this;

   BitStream* stream = BitStream::getPacketStream();
   writeConnectRequest(stream);
   // One stream serves as both request and reply: it is rewound for the server to read, again for
   // the accept to overwrite it, and once more for this end to read the accept.
   stream->setPosition(0);
   if (server->readConnectRequest(stream, &error))
   {
      stream->setPosition(0);
      server->writeConnectAccept(stream);
      stream->setPosition(0);
      if (readConnectAccept(stream, &error))
      {
         // Both hooks run before either end joins the connection list, so isEstablished is still
         // false inside them.
         onConnectionEstablished(true);
         server->onConnectionEstablished(false);
         setEstablished();
         server->setEstablished();
         setConnectSequence(0);
         server->setConnectSequence(0);
         server->assignName("LocalClientConnection");
         sLocalClientConnection = server;
         return "";
      }
   }
   server->deleteObject();
   deleteObject();
   // The error is still null if a subclass refuses without setting a text.
   return error != nullptr ? error : "Unknown Error";
}

// ---- Script methods ----------------------------------------------------------------------------------

ConsoleMethod(NetConnection, getAddress, const char*, 2, 2, "() \"local\", or the peer's address.")
{
   if (object->isLocalConnection())
   {
      return "local";
   }
   // formatAddress limits its output to AddressTextSize, so the buffer must have at least that
   // size.
   char* buffer = Con::allocReturnBuffer(Net::AddressTextSize);
   Net::formatAddress(object->getNetAddress(), buffer);
   return buffer;
}

ConsoleMethod(NetConnection, setSimulatedNetParams, void, 4, 4,
              "(packetLoss, delay) Drops that fraction of the packets sent and holds the rest back delay ms.")
{
   object->setSimulatedNetParams(strToFloat(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(NetConnection, getPing, S32, 2, 2, "() The average round trip in ms.")
{
   return S32(object->getRoundTripTime());
}

ConsoleMethod(NetConnection, getPacketLoss, S32, 2, 2, "() The packet loss in percent.")
{
   return S32(100 * object->getPacketLoss());
}

ConsoleMethod(NetConnection, checkMaxRate, void, 2, 2, "() Takes the rate preferences, clamped, as the maximum rate.")
{
   object->checkMaxRate();
}

ConsoleMethod(NetConnection, connect, void, 3, 3, "(remoteAddress) Connects to a server.")
{
   NetAddress address;
   // A failed parse ends the call before the object's address is touched or a connection is
   // started.
   if (!Net::parseAddress(argv[2], &address))
   {
      Con::error("NetConnection::connect: invalid address - %s", argv[2]);
      return;
   }
   object->setNetAddress(&address);
   GNet->startConnection(object);
}

ConsoleMethod(NetConnection, connectLocal, const char*, 2, 2,
              "() Connects to a new object of this class in this process; an empty text or the error.")
{
   return object->connectLocal();
}

ConsoleMethod(NetConnection, resolveGhostID, S32, 3, 3, "(ghostID) The id of the local ghost of that index, or 0.")
{
   NetObject* ghost = object->resolveGhost(strToInt(argv[2]));
   // This looks among the ghosts received from the peer, while resolveObjectFromGhostIndex looks
   // among the objects sent to it; the end decides which one applies.
   return ghost != nullptr ? S32(ghost->getId()) : 0;
}

ConsoleMethod(NetConnection, resolveObjectFromGhostIndex, S32, 3, 3,
              "(ghostIdx) The id of the object this server ghosts at that index, or 0.")
{
   NetObject* ghosted = object->resolveGhostParent(strToInt(argv[2]));
   return ghosted != nullptr ? S32(ghosted->getId()) : 0;
}

ConsoleMethod(NetConnection, getGhostID, S32, 3, 3, "(realID) The ghost index of an object, or -1.")
{
   NetObject* found = dynamic_cast<NetObject*>(Sim::findObject(argv[2]));
   if (found == nullptr)
   {
      Con::error("NetConnection::serverToGhostID - could not find specified object");
      return -1;
   }
   // On the receiving end the object is itself a ghost and carries its index; on the source the
   // index belongs to this connection's record of the object.
   return object->isGhostingTo() ? found->getNetIndex() : object->getGhostIndex(found);
}

ConsoleMethod(NetConnection, getGhostsActive, S32, 2, 2, "() The number of ghosts this client holds.")
{
   return object->getGhostsActive();
}

void registerNetConnectionClass()
{
   // Each script method defined above has its line here in the same order; keep the two in step
   // when adding or removing one.
   ConsoleDeclareClass(NetConnection);
   ConsoleDeclareMethod(NetConnection, getAddress);
   ConsoleDeclareMethod(NetConnection, setSimulatedNetParams);
   ConsoleDeclareMethod(NetConnection, getPing);
   ConsoleDeclareMethod(NetConnection, getPacketLoss);
   ConsoleDeclareMethod(NetConnection, checkMaxRate);
   ConsoleDeclareMethod(NetConnection, connect);
   ConsoleDeclareMethod(NetConnection, connectLocal);
   ConsoleDeclareMethod(NetConnection, resolveGhostID);
   ConsoleDeclareMethod(NetConnection, resolveObjectFromGhostIndex);
   ConsoleDeclareMethod(NetConnection, getGhostID);
   ConsoleDeclareMethod(NetConnection, getGhostsActive);
}
