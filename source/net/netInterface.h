#pragma once
// The process's one network endpoint. It routes every received datagram: connection packets to
// the established connection of their sender, info packets (types 0 to 22) to handleInfoPacket,
// and the connect handshake's packets to its handlers. It keeps the connections still in the
// handshake, resends their packets, times connections out and runs the send steps of the
// server's and the client's connections.
//
// The handshake: the client sends a challenge request (26) with its connect sequence; the server
// answers (30) with a hash of the client's address and sequence under a secret key; the client
// sends a connect request (32) with that hash and its connection's class name; the server
// creates the connection and accepts (36) or rejects (34). Either side may send a disconnect
// (38). The hash lets the server keep no state until a client proves it receives at its address.

#include "core/tVector.h"
#include "net/connectHash.h"
#include "net/net.h"

class BitStream;
class NetConnection;
struct PacketReceiveEvent;

class NetInterface
{
public:
   enum PacketType
   {
      FirstInfoPacket = 0,
      LastInfoPacket = 22,
      ConnectChallengeRequest = 26,
      ConnectChallengeResponse = 30,
      ConnectRequest = 32,
      ConnectReject = 34,
      ConnectAccept = 36,
      Disconnect = 38
   };

   // A pending connection resends its handshake packet this often, this many times.
   static constexpr U32 ConnectRetryTimeMs = 2500;
   static constexpr U32 ConnectRetryCount = 5;
   static constexpr U32 TimeoutCheckIntervalMs = 1500;

   NetInterface() = default;
   virtual ~NetInterface() = default;
   NetInterface(const NetInterface&) = delete;
   NetInterface& operator=(const NetInterface&) = delete;

   virtual void processPacketReceiveEvent(const PacketReceiveEvent* event);
   // Info packets; the stream stands after the type byte.
   virtual void handleInfoPacket(const NetAddress*, U8, BitStream*) {}

   // The client's side: sends the challenge request and keeps the connection pending.
   void startConnection(NetConnection* connection);
   void sendDisconnectPacket(NetConnection* connection, const char* reason);
   // Forgets a pending connection (one being deleted).
   void removePendingConnection(NetConnection* connection);

   void processClient();
   void processServer();
   void checkTimeouts();

   bool doesAllowConnections() const { return mAllowConnections; }
   void setAllowsConnections(bool allow) { mAllowConnections = allow; }

   // Sends a packet of the type, the connect sequence and, when given, a string.
   static void sendPacketWithString(const NetAddress* address, U8 type, U32 connectSequence, const char* text);

private:
   NetConnection* findPendingConnection(const NetAddress* address, U32 connectSequence) const;
   void addPendingConnection(NetConnection* connection);
   void computeConnectHash(const NetAddress* address, U32 connectSequence, U32 hash[4]);
   void processSendSteps(bool toServer);

   void sendConnectChallengeRequest(NetConnection* connection);
   void handleConnectChallengeRequest(const NetAddress* address, BitStream* stream);
   void handleConnectChallengeResponse(const NetAddress* address, BitStream* stream);
   void sendConnectRequest(NetConnection* connection);
   void handleConnectRequest(const NetAddress* address, BitStream* stream);
   void sendConnectAccept(NetConnection* connection);
   void handleConnectAccept(const NetAddress* address, BitStream* stream);
   void handleConnectReject(const NetAddress* address, BitStream* stream);
   void handleDisconnect(const NetAddress* address, BitStream* stream);

   Vector<NetConnection*> mPendingConnections;
   U32 mLastTimeoutCheckTime = 0;
   U32 mRandomData[ConnectHash::KeyWordCount] = {};
   bool mRandomDataInitialized = false;
   bool mAllowConnections = true;
};

// The one network interface.
extern NetInterface* GNet;

void registerNetInterfaceFunctions();
