#pragma once
// The connection scripts use. Its connect request carries the game's name, the protocol
// version, a join password and up to 16 connect arguments; the server checks them and asks the
// script method "onConnectRequest" before it accepts. Every event of the connection's life
// reaches the scripts as a method call on the connection, and a disconnect keeps its reason.
//
// The join password travels in clear in the connect request, as peers expect; the server takes
// its own from $Pref::Server::Password, compares in constant time and never prints either.

#include "net/netConnection.h"

class GameConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   ConsoleClass(GameConnection);

   static constexpr U32 ProtocolVersion = 12;
   static constexpr U32 MaxConnectArgs = 16;
   static constexpr U32 ReasonSize = 256;
   static constexpr const char* GameString = "Orbrix Game Engine Demo";

   GameConnection() = default;
   ~GameConnection() override;

   static void consoleInit();
   void onRemove() override;

   // The client's connection to its server, or null.
   static GameConnection* getConnectionToServer();

   void setJoinPassword(const char* password);
   void setConnectArgs(U32 argc, const char** argv);
   void setDisconnectReason(const char* reason);
   const char* getDisconnectReason() const { return mDisconnectReason; }

   bool canRemoteCreate() override { return true; }
   void onTimedOut() override;
   void onConnectTimedOut() override;
   void onDisconnect(const char* reason) override;
   void onConnectionRejected(const char* reason) override;
   void onConnectAcceptFailed(const char* reason) override;
   void onConnectionEstablished(bool isInitiator) override;
   void writeConnectRequest(BitStream* stream) override;
   bool readConnectRequest(BitStream* stream, const char** errorText) override;
   void writeConnectAccept(BitStream* stream) override;
   bool readConnectAccept(BitStream* stream, const char** errorText) override;
   void connectionError(const char* error) override;

protected:
   void readPacket(BitStream* stream) override;
   void writePacket(BitStream* stream, PacketNotify* notify) override;

private:
   void clearConnectArgs();

   char mDisconnectReason[ReasonSize] = {};
   U32 mConnectArgc = 0;
   char* mConnectArgv[MaxConnectArgs] = {};
   char* mJoinPassword = nullptr;
   // The rejection a script's "onConnectRequest" gave, kept until the reject packet is sent.
   char mRejectReason[ReasonSize] = {};
};

void registerGameConnectionClass();
