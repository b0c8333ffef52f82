#pragma once
// One end of a connection: a sequenced packet link (ConnectionProtocol) that scripts see as a
// group. It sends at most one packet per update delay at its negotiated rate, frames each data
// packet (rate changes, then the events), turns packet notifications into event resends and
// delivery reports, measures the round trip, times out a silent peer, can simulate loss and
// latency, and can connect to a second object in the same process.
//
// Connections made over the network go through NetInterface's handshake; an established network
// connection is in the address table, which routes received packets to it.

#include "core/chunkAllocator.h"
#include "core/tVector.h"
#include "net/connectionProtocol.h"
#include "net/net.h"
#include "sim/simGroup.h"
#include "sim/simObjectPtr.h"

class ConnectionStringTable;
class NetConnection;
class NetEvent;
class Stream;
class NetObject;
struct GhostRef;

// A ghost source's record of one object it ghosts (or of a free ghost index).
struct GhostInfo
{
   enum Flags
   {
      InScope = 1 << 1,
      ScopeAlways = 1 << 2,
      NotYetGhosted = 1 << 3,
      Ghosting = 1 << 4,
      KillGhost = 1 << 5,
      KillingGhost = 1 << 6,
      GhostAlwaysPending = 1 << 7,
      ScopedByScript = 1 << 8
   };

   NetObject* object;
   U32 updateMask;
   U32 updateSkipCount;
   U32 flags;
   F32 priority;
   // The in-flight updates of this ghost, newest first.
   GhostRef* updateChain;
   GhostInfo* nextObjectRef;
   GhostInfo* prevObjectRef;
   NetConnection* connection;
   GhostInfo* nextLookup;
   U32 index;
   U32 arrayIndex;
};

class NetConnection : public ConnectionProtocol, public SimGroup
{
   typedef SimGroup Parent;

public:
   ConsoleClass(NetConnection);

   enum ConnectionFlags
   {
      ConnectionToServer = 1 << 0,
      LocalClientConnection = 1 << 2,
      NetworkConnection = 1 << 3
   };

   enum ConnectionState
   {
      NotConnected = 0,
      AwaitingChallengeResponse = 1,
      AwaitingConnectResponse = 3
   };

   // A silent peer is pinged this often, and declared gone after the retry count of pings.
   static constexpr U32 PingTimeoutMs = 4500;
   static constexpr U32 DefaultPingRetryCount = 15;
   // The connection error text's size.
   static constexpr U32 ErrorBufferSize = 256;

   NetConnection();
   ~NetConnection() override;

   static void initPersistFields();
   // Binds the rate preferences and statistics as script variables.
   static void consoleInit();

   void onRemove() override;

   // ---- The handshake's fields (NetInterface) -------------------------------------------------
   bool isConnectionToServer() const { return (mConnectionFlags & ConnectionToServer) != 0; }
   bool isLocalConnection() const { return mRemoteConnection != nullptr; }
   bool isNetworkConnection() const { return (mConnectionFlags & NetworkConnection) != 0; }
   void setIsConnectionToServer() { mConnectionFlags |= ConnectionToServer; }
   void setNetworkConnection(bool on);
   const NetAddress* getNetAddress() const { return &mNetAddress; }
   void setNetAddress(const NetAddress* address) { mNetAddress = *address; }
   U32 getConnectSequence() const { return mConnectSequence; }
   void setConnectSequence(U32 sequence) { mConnectSequence = sequence; }
   const U32* getConnectHash() const { return mConnectHash; }
   void setConnectHash(const U32 hash[4]);
   U32 getConnectionState() const { return mConnectionState; }
   void setConnectionState(U32 state) { mConnectionState = state; }
   U32 getConnectSendCount() const { return mConnectSendCount; }
   void setConnectSendCount(U32 count) { mConnectSendCount = count; }
   U32 getConnectLastSendTime() const { return mConnectLastSendTime; }
   void setConnectLastSendTime(U32 time) { mConnectLastSendTime = time; }
   NetConnection* getRemoteConnection() const { return mRemoteConnection; }
   U32 getNetClassGroup() const { return mNetClassGroup; }

   // ---- The connection list and the address table ---------------------------------------------
   static NetConnection* getConnectionList() { return smConnectionList; }
   NetConnection* getNext() const { return mNextConnection; }
   // The established network connection of the address, or null.
   static NetConnection* lookup(const NetAddress* address);
   // Joins the head of the connection list and, as a network connection, the address table.
   virtual void setEstablished();
   bool isEstablished() const { return mInConnectionList; }

   // ---- Sending -------------------------------------------------------------------------------
   // A packet when the update delay has passed (or at once when forced) and the window allows.
   void checkPacketSend(bool force);
   // Clamps the rate preferences and takes them as this side's maximum rate.
   void checkMaxRate();
   // Asked by NetInterface::checkTimeouts: true when the peer fell silent; pings it meanwhile.
   bool checkTimeout(U32 now);
   void setSimulatedNetParams(F32 packetLoss, S32 latencyMs)
   {
      mSimulatedPacketLoss = packetLoss;
      mSimulatedPing = latencyMs;
   }
   F32 getRoundTripTime() const { return mRoundTripTime; }
   F32 getPacketLoss() const { return mPacketLoss; }
   // Sends the stream's bytes to the peer (or hands them to the other end of a local
   // connection). Public for the latency simulation's delayed packets.
   void sendPacket(BitStream* stream) override;

   // Connects to a new object of this class, which must allow remote creation. An empty text on
   // success, else the error ("Unknown Error" when there is none); on failure both objects are
   // deleted.
   const char* connectLocal();
   // The server end of the last local connection made, or null.
   static NetConnection* getLocalClientConnection();

   // ---- Lifecycle hooks -----------------------------------------------------------------------
   // Whether the handshake may create this class for a peer that names it.
   virtual bool canRemoteCreate() { return false; }
   virtual void onTimedOut() {}
   virtual void onConnectTimedOut() {}
   virtual void onDisconnect(const char*) {}
   virtual void onConnectionRejected(const char*) {}
   virtual void onConnectionEstablished(bool) {}
   virtual void onConnectAcceptFailed(const char*) {}
   // The class group and its class checksum; a subclass adds its own fields after them.
   virtual void writeConnectRequest(BitStream* stream);
   // False with the error text set when the peer's classes differ from this side's.
   virtual bool readConnectRequest(BitStream* stream, const char** errorText);
   virtual void writeConnectAccept(BitStream*) {}
   virtual bool readConnectAccept(BitStream*, const char**) { return true; }
   // A connection error (a bad packet): the game's connection turns it into a disconnect.
   virtual void connectionError(const char*) {}
   // A ConnectionMessageEvent arrived; ghosting and downloads answer it.
   virtual void handleGhostMessage(S32 message, U32 sequence, U32 ghostCount);

   // ---- Errors of a packet being read ---------------------------------------------------------
   // One text for all connections: set while a packet is read, it ends the read.
   static void setLastError(const char* format, ...) __attribute__((format(printf, 1, 2)));
   static const char* getLastError() { return smErrorBuffer; }

   // ---- Events ---------------------------------------------------------------------------------
   // False (and the event released) while the connection does not send events.
   bool postNetEvent(NetEvent* event);
   void postConnectionMessage(U32 message, U32 sequence, U32 ghostCount);

   // ---- Shared strings ---------------------------------------------------------------------------
   // The text of a packed argument has at most this many bytes with its terminator.
   static constexpr U32 PackedStringSize = 256;
   // Gives the connection its table of shared strings, or drops it.
   void setTranslatesStrings(bool on);
   ConnectionStringTable* getStringTable() const { return mStringTable; }
   // A tagged text about to be sent: the peer learns its string first.
   void validateSendString(const char* text);
   // A command argument: empty, plain text, a tag or an integer, in the fewest bits.
   static void packString(BitStream* stream, const char* text);
   static void unpackString(BitStream* stream, char buffer[PackedStringSize]);

   // ---- Ghosting ---------------------------------------------------------------------------------
   // A source ghosts objects to its peer through records of ghost indexes 0 to 4095; a receiver
   // keeps the ghosts by index. The first part of the source's record array holds the records
   // with bits to send, the next the other records in use, the rest the free ones.
   static constexpr U32 MaxGhostCount = 4096;
   static constexpr U32 GhostIndexBits = 12;

   void setGhostFrom(bool on);
   void setGhostTo(bool on);
   bool isGhostingFrom() const { return mGhostArray != nullptr; }
   bool isGhostingTo() const { return mLocalGhosts != nullptr; }
   // Whether the receiver is ready for normal ghosts.
   bool isGhosting() const { return mGhosting; }
   void activateGhosting();
   void resetGhosting();
   // Gives the object a record (or marks its record in scope) while ghosting is started.
   void objectInScope(NetObject* object);
   void setScopedByScript(NetObject* object, bool on);
   // The object whose camera scope query picks what the peer sees besides the scope-always
   // objects and those scoped by script; none at first.
   void setScopeObject(NetObject* object);
   // The object leaves this record's connection: its ghost will be deleted.
   static void detachObject(GhostInfo* info);
   static GhostInfo* nextObjectRef(GhostInfo* info) { return info->nextObjectRef; }
   // Changed bits of the record's object.
   static void addUpdateBits(GhostInfo* info, U32 bits);

   // The receiver's ghost of that index, or null.
   NetObject* resolveGhost(S32 index) const;
   // The source's object behind that ghost index, or null.
   NetObject* resolveGhostParent(S32 index) const;
   // The source's index of an object whose ghost exists on the peer, else -1.
   S32 getGhostIndex(NetObject* object) const;
   S32 getGhostsActive() const { return mGhostsActive; }
   // A ghost-always object arrived: it waits in the load list for its registration.
   void addGhostAlways(NetObject* object, U32 index);
   // True while a client registers a ghost-always object with missing files being recorded:
   // what the object loads then may be downloaded from the server.
   static bool isRecordingMissingFiles() { return smRecordingMissingFiles; }

   // ---- File downloads ---------------------------------------------------------------------------
   // A client missing files for its ghost-always objects asks the server for them; names and
   // contents come from the peer, so both sides move only relative names without ".." of the
   // resource types (images, fonts, shapes, sounds, chunk files), and files of at most 16 MiB.
   static constexpr U32 MaxDownloadSize = 16 * 1024 * 1024;
   static bool isTransferableFileName(const char* name);
   // Client: asks for the next missing files, or resumes loading when none is left to ask for.
   void sendNextFileDownloadRequest();
   // Server: starts sending a file; false (and the client told) when it cannot.
   bool startSendingFile(const char* name);
   void sendFileChunk();
   // Client: the size of the file whose chunks follow.
   void startFileDownload(U32 size);
   void chunkReceived(const U8* data, U32 length);

protected:
   struct NetRate
   {
      U32 updateDelay;
      U32 packetSize;
      bool changed;
   };

   struct EventNote
   {
      NetEvent* mEvent;
      // -1 outside the ordered stream.
      S32 mSeqCount;
      EventNote* mNextEvent;
   };

   // One per data packet sent, until the peer's answer (or its absence) is known.
   struct PacketNotify
   {
      bool rateChanged;
      bool maxRateChanged;
      U32 sendTime;
      EventNote* eventList;
      GhostRef* ghostList;
      PacketNotify* nextPacket;
   };

   void keepAlive() override;
   void handleConnectionEstablished() override {}
   void handleNotify(bool delivered) override;
   void handlePacket(BitStream* stream) override;

   virtual PacketNotify* allocNotify() { return new PacketNotify(); }
   // The packet's sections after the rates: the events (the ghost section follows once
   // connections ghost).
   virtual void readPacket(BitStream* stream);
   virtual void writePacket(BitStream* stream, PacketNotify* notify);
   virtual void packetReceived(PacketNotify* notify);
   virtual void packetDropped(PacketNotify* notify);

   void eventReadPacket(BitStream* stream);
   void eventWritePacket(BitStream* stream, PacketNotify* notify);
   void eventPacketDropped(PacketNotify* notify);
   void eventPacketReceived(PacketNotify* notify);
   // Releases every queued event note.
   void eventOnRemove();

   void ghostWritePacket(BitStream* stream, PacketNotify* notify);
   void ghostReadPacket(BitStream* stream);
   void ghostPacketDropped(PacketNotify* notify);
   void ghostPacketReceived(PacketNotify* notify);
   // Registers the waiting ghost-always objects in order; missing files start a download.
   void loadNextGhostAlwaysObject(bool hadNewFiles);

   U32 mConnectionFlags = 0;
   U32 mNetClassGroup = 0;
   NetRate mCurRate;
   NetRate mMaxRate;

private:
   friend class NetDelayEvent;

   static NetConnection* smConnectionList;
   static constexpr U32 HashTableSize = 127;
   static NetConnection* smHashTable[HashTableSize];
   static char smErrorBuffer[ErrorBufferSize];
   static bool smRecordingMissingFiles;

   static U32 hashAddress(const NetAddress* address);
   void addToTable();
   void removeFromTable();
   void removeFromList();

   static EventNote* allocNote();
   static void freeNote(EventNote* note);
   // Puts a note into a list sorted by sequence.
   static void insertBySequence(EventNote** head, EventNote* note);
   void processEvent(NetEvent* event);

   NetConnection* mNextConnection = nullptr;
   NetConnection* mPrevConnection = nullptr;
   bool mInConnectionList = false;
   NetConnection* mNextTableHash = nullptr;
   bool mInAddressTable = false;

   U32 mLastUpdateTime = 0;
   U32 mSendDelayCredit = 0;
   F32 mRoundTripTime = 0.0f;
   // Nothing measures it.
   F32 mPacketLoss = 0.0f;
   S32 mSimulatedPing = 0;
   F32 mSimulatedPacketLoss = 0.0f;

   U32 mConnectHash[4] = {};
   SimObjectPtr<NetConnection> mRemoteConnection;
   NetAddress mNetAddress;

   U32 mPingSendCount = 0;
   U32 mPingRetryCount = DefaultPingRetryCount;
   U32 mLastPingSendTime;

   U32 mConnectSendCount = 0;
   U32 mConnectLastSendTime = 0;
   U32 mConnectionState = NotConnected;

   PacketNotify* mNotifyQueueHead = nullptr;
   PacketNotify* mNotifyQueueTail = nullptr;

   EventNote* mSendEventQueueHead = nullptr;
   EventNote* mSendEventQueueTail = nullptr;
   EventNote* mUnorderedSendEventQueueHead = nullptr;
   EventNote* mUnorderedSendEventQueueTail = nullptr;
   EventNote* mWaitSeqEvents = nullptr;
   EventNote* mNotifyEventList = nullptr;
   bool mSendingEvents = true;
   ConnectionStringTable* mStringTable = nullptr;

   struct GhostAlwaysEntry
   {
      NetObject* object;
      U32 index;
   };

   void ghostPushNonZero(GhostInfo* info);
   void ghostPushToZero(GhostInfo* info);
   void ghostPushZeroToFree(GhostInfo* info);
   void ghostPushFreeToZero(GhostInfo* info);
   void swapGhosts(U32 a, U32 b);
   void freeGhostInfo(GhostInfo* info);
   GhostInfo* findGhostInfo(NetObject* object) const;
   // Forgets every in-flight update and frees every record.
   void clearGhostRecords();
   void deleteLocalGhosts();
   void ghostOnRemove();

   GhostInfo** mGhostArray = nullptr;
   GhostInfo* mGhostRefs = nullptr;
   GhostInfo** mGhostLookupTable = nullptr;
   U32 mGhostZeroUpdateIndex = 0;
   U32 mGhostFreeIndex = 0;
   SimObjectPtr<NetObject> mScopeObject;
   bool mGhostingStarted = false;
   bool mGhosting = false;
   U32 mGhostingSequence = 0;
   SimObjectPtr<NetObject>* mLocalGhosts = nullptr;
   S32 mGhostsActive = 0;
   Vector<GhostAlwaysEntry> mGhostAlwaysList;

   void freeFileTransfer();
   // Saves the whole received file and asks for the next.
   void finishDownload();

   // Owned names, the first the one being downloaded.
   Vector<char*> mMissingFileList;
   Stream* mSendingFile = nullptr;
   U8* mFileBuffer = nullptr;
   // The file's size and the bytes received (client) or sent (server).
   U32 mFileSize = 0;
   U32 mFilePosition = 0;
   bool mDownloading = false;
   U32 mFilesDownloaded = 0;
   char mLastFileError[ErrorBufferSize] = {};
   S32 mNextSendEventSeq = 0;
   S32 mNextRecvEventSeq = 0;
   S32 mLastAckedEventSeq = -1;
};

void registerNetConnectionClass();
