/*
 * Carries a connection from the request through acceptance to its end, and reports each stage to
 * the scripts. The client's writeConnectRequest and the server's readConnectRequest handle the
 * same fields in the same order, so a change to one needs the same change in the other; the accept
 * pair works alike. On the server the connect arguments read there are kept and passed again to
 * "onConnect" in onConnectionEstablished. Handlers that end a server-side connection first store a
 * reason, which onRemove later sends to the peer and passes to "onDrop".
 */
#include "net/gameConnection.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "net/netInterface.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(GameConnection);

namespace
{
   // Set when the client's connection is accepted. The pointer follows the object's life, so
   // getConnectionToServer gives null once the connection is gone.
   SimObjectPtr<GameConnection> sConnectionToServer;
   S32 sLagThreshold = 0;

   // Whether the received text equals the secret, in a time that tells nothing about either.
   bool secretMatches(const char* received, const char* secret)
   {
      const U32 receivedLength = U32(strLength(received));
      const U32 secretLength = U32(strLength(secret));
      // Starting from the lengths makes a longer or shorter text fail even when the shared part
      // agrees: lengths 3 and 4 give 3 ^ 4 = 7, and bits once set are not cleared by the loop.
      U32 difference = receivedLength ^ secretLength;
      const U32 length = receivedLength > secretLength ? receivedLength : secretLength;
      for (U32 i = 0; i < length; i++)
      {
         // The shorter text counts as padded with zeros, which keeps both reads within their
         // strings.
         const U8 a = i < receivedLength ? U8(received[i]) : 0;
         const U8 b = i < secretLength ? U8(secret[i]) : 0;
         difference |= U32(a ^ b);
      }
      return difference == 0;
   }
}

GameConnection::~GameConnection()
{
   clearConnectArgs();
   memFree(mJoinPassword);
}

void GameConnection::consoleInit()
{
   Con::addVariable("Pref::Net::LagThreshold", TypeS32, &sLagThreshold);
}

GameConnection* GameConnection::getConnectionToServer()
{
   return sConnectionToServer;
}

void GameConnection::clearConnectArgs()
{
   for (U32 i = 0; i < mConnectArgc; i++)
   {
      memFree(mConnectArgv[i]);
      mConnectArgv[i] = nullptr;
   }
   // With the count at 0 and the pointers cleared, a second call frees nothing twice; the
   // destructor relies on this, as do the two places that refill the list.
   mConnectArgc = 0;
}

void GameConnection::setJoinPassword(const char* password)
{
   memFree(mJoinPassword);
   mJoinPassword = strDuplicate(password);
}

void GameConnection::setConnectArgs(U32 argc, const char** argv)
{
   clearConnectArgs();
   // Arguments beyond the 16 slots are dropped without an error. The texts are duplicated because
   // the list outlives the call and clearConnectArgs frees them.
   mConnectArgc = argc < MaxConnectArgs ? argc : MaxConnectArgs;
   for (U32 i = 0; i < mConnectArgc; i++)
   {
      mConnectArgv[i] = strDuplicate(argv[i]);
   }
}

void GameConnection::setDisconnectReason(const char* reason)
{
   // The reason goes through "%s" so that percent signs in it are taken as text. It is cut to fit
   // the buffer.
   strFormat(mDisconnectReason, sizeof(mDisconnectReason), "%s", reason);
}

void GameConnection::onRemove()
{
   // The packet goes out before Parent::onRemove, while the connection is still registered. A
   // connection that was never established, or a local one, sends nothing here.
   if (isEstablished() && isNetworkConnection())
   {
      GNet->sendDisconnectPacket(this, mDisconnectReason);
   }
   if (!isConnectionToServer())
   {
      // The count given to callMethod includes the method's name, so one argument makes 2.
      Con::callMethod(this, 2, "onDrop", mDisconnectReason);
   }
   Parent::onRemove();
}

// ---- Life of the connection ---------------------------------------------------------------------

void GameConnection::onTimedOut()
{
   if (isConnectionToServer())
   {
      Con::print("Connection to server timed out");
      Con::callMethod(this, 1, "onConnectionTimedOut");
   }
   else
   {
      Con::print("Client %d timed out.", S32(getId()));
      // Only stores the reason; "onDrop" gets it from onRemove when the connection is removed.
      setDisconnectReason("TimedOut");
   }
}

void GameConnection::onConnectTimedOut()
{
   Con::callMethod(this, 1, "onConnectRequestTimedOut");
}

void GameConnection::onDisconnect(const char* reason)
{
   if (isConnectionToServer())
   {
      Con::print("Connection with server lost.");
      Con::callMethod(this, 2, "onConnectionDropped", reason);
   }
   else
   {
      Con::print("Client %d disconnected.", S32(getId()));
      setDisconnectReason(reason);
   }
}

void GameConnection::onConnectionRejected(const char* reason)
{
   Con::callMethod(this, 2, "onConnectRequestRejected", reason);
}

void GameConnection::onConnectAcceptFailed(const char* reason)
{
   Con::callMethod(this, 2, "onConnectRequestRejected", reason);
}

void GameConnection::onConnectionEstablished(bool isInitiator)
{
   setTranslatesStrings(true);
   if (isInitiator)
   {
      // The initiator is the client: it receives ghosts and sends none. The accepting side sets
      // the two flags the other way round.
      setGhostFrom(false);
      setGhostTo(true);
      setIsConnectionToServer();
      sConnectionToServer = this;
      Con::print("Connection established %d", S32(getId()));
      Con::callMethod(this, 1, "onConnectionAccepted");
      return;
   }
   setGhostFrom(true);
   setGhostTo(false);
   // Joins the client group before "onConnect" runs, so the script already finds the connection
   // there.
   Sim::getClientGroup()->addObject(this);
   // Slot 0 is the method's name and slot 1 is left for the object, as in the script methods
   // below, where the first argument is argv[2]. With 3 connect arguments the call has 5 entries.
   const char* argv[2 + MaxConnectArgs] = {"onConnect", ""};
   for (U32 i = 0; i < mConnectArgc; i++)
   {
      argv[2 + i] = mConnectArgv[i];
   }
   Con::execute(this, S32(2 + mConnectArgc), argv);
}

void GameConnection::connectionError(const char* error)
{
   if (isConnectionToServer())
   {
      Con::print("Connection error: %s.", error);
      Con::callMethod(this, 2, "onConnectionError", error);
   }
   else
   {
      Con::print("Client %d packet error: %s.", S32(getId()), error);
      setDisconnectReason("Packet Error.");
   }
   // Comes last, since the connection may not be used after it. The reason set above has to be in
   // place by then, because onRemove reads it.
   deleteObject();
}

// ---- Connect request and accept -----------------------------------------------------------------

void GameConnection::writeConnectRequest(BitStream* stream)
{
   Parent::writeConnectRequest(stream);
   stream->writeString(GameString);
   // The first number is the version this side speaks and the second the oldest it accepts; here
   // they are the same, and readConnectRequest checks them separately.
   stream->writeU32(ProtocolVersion);
   stream->writeU32(ProtocolVersion);
   stream->writeString(mJoinPassword != nullptr ? mJoinPassword : "");
   stream->writeU32(mConnectArgc);
   for (U32 i = 0; i < mConnectArgc; i++)
   {
      stream->writeString(mConnectArgv[i]);
   }
}

bool GameConnection::readConnectRequest(BitStream* stream, const char** errorText)
{
   if (!Parent::readConnectRequest(stream, errorText))
   {
      return false;
   }
   char text[PackedStringSize];
   stream->readString(text);
   if (strCompare(text, GameString) != 0)
   {
      *errorText = "CHR_GAME";
      return false;
   }
   U32 currentVersion = 0;
   U32 minimumVersion = 0;
   stream->readU32(&currentVersion);
   stream->readU32(&minimumVersion);
   // The two checks accept a peer whose range includes this version. With version 12 here, a peer
   // with 14 and minimum 12 passes, one with 11 is too old, and one with minimum 13 is too new.
   if (currentVersion < ProtocolVersion)
   {
      *errorText = "CHR_PROTOCOL_LESS";
      return false;
   }
   if (minimumVersion > ProtocolVersion)
   {
      *errorText = "CHR_PROTOCOL_GREATER";
      return false;
   }
   // Read even when the server has no password, because the argument count follows it in the
   // stream. An empty server password lets in any text.
   stream->readString(text);
   const char* serverPassword = Con::getVariable("Pref::Server::Password");
   if (serverPassword[0] != '\0' && !secretMatches(text, serverPassword))
   {
      *errorText = "CHR_PASSWORD";
      return false;
   }
   U32 argc = 0;
   stream->readU32(&argc);
   // The count comes from the peer and bounds the writes into mConnectArgv, so it is checked
   // before the loop.
   if (argc > MaxConnectArgs)
   {
      *errorText = "CR_INVALID_ARGS";
      return false;
   }
   clearConnectArgs();
   for (U32 i = 0; i < argc; i++)
   {
      stream->readString(text);
      mConnectArgv[i] = strDuplicate(text);
      // Raised after each copy, so clearConnectArgs frees exactly the texts stored so far.
      mConnectArgc = i + 1;
   }
   // A request that ended early is refused here, before the script is asked about it.
   if (stream->hasError())
   {
      return false;
   }

   char address[Net::AddressTextSize];
   if (isLocalConnection())
   {
      strFormat(address, sizeof(address), "local");
   }
   else
   {
      Net::formatAddress(getNetAddress(), address);
   }
   // The address takes the first script argument, so the connect arguments start at slot 3, one
   // later than in the "onConnect" call.
   const char* argv[3 + MaxConnectArgs] = {"onConnectRequest", "", address};
   for (U32 i = 0; i < mConnectArgc; i++)
   {
      argv[3 + i] = mConnectArgv[i];
   }
   const char* reason = Con::execute(this, S32(3 + mConnectArgc), argv);
   // An empty result from the script means accept; any other text is the reason for the refusal.
   if (reason[0] != '\0')
   {
      strFormat(mRejectReason, sizeof(mRejectReason), "%s", reason);
      *errorText = mRejectReason;
      return false;
   }
   return true;
}

void GameConnection::writeConnectAccept(BitStream* stream)
{
   Parent::writeConnectAccept(stream);
   stream->writeU32(ProtocolVersion);
}

bool GameConnection::readConnectAccept(BitStream* stream, const char** errorText)
{
   if (!Parent::readConnectAccept(stream, errorText))
   {
      return false;
   }
   U32 version = 0;
   stream->readU32(&version);
   // Stricter than the server's check: the version in the accept has to be exactly this one.
   if (stream->hasError() || version != ProtocolVersion)
   {
      *errorText = "CHR_PROTOCOL";
      return false;
   }
   return true;
}

// ---- Packets -------------------------------------------------------------------------------------

void GameConnection::readPacket(BitStream* stream)
{
   // The buffer starts zeroed for each packet, on reading as on writing, so no string state passes
   // from one packet to the next and a lost packet cannot upset a later one.
   char stringBuffer[BitStream::StringBufferSize] = {};
   stream->setStringBuffer(stringBuffer);
   Parent::readPacket(stream);
   // The buffer is on this method's stack, so the stream must let go of it before the return.
   stream->setStringBuffer(nullptr);
}

void GameConnection::writePacket(BitStream* stream, PacketNotify* notify)
{
   char stringBuffer[BitStream::StringBufferSize] = {};
   stream->setStringBuffer(stringBuffer);
   Parent::writePacket(stream, notify);
   stream->setStringBuffer(nullptr);
}

// ---- Script methods ------------------------------------------------------------------------------

ConsoleMethod(GameConnection, setJoinPassword, void, 3, 3, "(password) The password sent with the connect request.")
{
   object->setJoinPassword(argv[2]);
}

ConsoleMethod(GameConnection, setConnectArgs, void, 3, 17, "(name, ...) Up to 16 texts sent with the connect request.")
{
   object->setConnectArgs(U32(argc - 2), argv + 2);
}

ConsoleMethod(GameConnection, activateGhosting, void, 2, 2, "() Starts ghosting to the client.")
{
   object->activateGhosting();
}

ConsoleMethod(GameConnection, resetGhosting, void, 2, 2, "() Stops ghosting and deletes the client's ghosts.")
{
   object->resetGhosting();
}

ConsoleMethod(GameConnection, delete, void, 2, 3, "([reason]) Deletes the connection, telling the peer the reason.")
{
   if (argc == 3)
   {
      // Stored before deleteObject, as onRemove sends it to the peer. Without the argument the
      // reason set earlier, if any, stays.
      object->setDisconnectReason(argv[2]);
   }
   object->deleteObject();
}

ConsoleMethod(GameConnection, getServerConnection, S32, 2, 2, "() The id of the connection to the server, or -1.")
{
   // The answer does not depend on the object the method is called on.
   GameConnection* server = GameConnection::getConnectionToServer();
   if (server == nullptr)
   {
      Con::error("GameConnection::getServerConnection - no connection available.");
      return -1;
   }
   return S32(server->getId());
}

void registerGameConnectionClass()
{
   ConsoleDeclareClass(GameConnection);
   ConsoleDeclareMethod(GameConnection, setJoinPassword);
   ConsoleDeclareMethod(GameConnection, setConnectArgs);
   ConsoleDeclareMethod(GameConnection, activateGhosting);
   ConsoleDeclareMethod(GameConnection, resetGhosting);
   ConsoleDeclareMethod(GameConnection, delete);
   ConsoleDeclareMethod(GameConnection, getServerConnection);
}
