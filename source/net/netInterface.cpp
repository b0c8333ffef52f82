/*
 * Routes each received packet, runs the connect handshake for both ends, and does the periodic
 * sending and timeout work. The connecting side sends a challenge request, gets back a hash, and
 * returns it in a connect request; the accepting side recomputes the hash and creates a connection
 * only if it matches. Until it is accepted, rejected or timed out, an outgoing connection stays in
 * mPendingConnections, where replies find it by address and connect sequence. Handlers that call
 * into a connection may see it deleted there, so they test a SimObjectPtr before using it again.
 */
#include "net/netInterface.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "host/hostRandom.h"
#include "net/netConnection.h"
#include "net/netObject.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/serviceTrace.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

namespace
{
   // A class counts as its own descendant, and a null rep gives false.
   bool descendsFrom(const AbstractClassRep* rep, const AbstractClassRep* base)
   {
      for (; rep != nullptr; rep = rep->getParentClass())
      {
         if (rep == base)
         {
            return true;
         }
      }
      return false;
   }

   // A short packet is not reported here; the caller has to test the stream's error state before
   // using the hash.
   void readHash(BitStream* stream, U32 hash[4])
   {
      for (U32 i = 0; i < 4; i++)
      {
         stream->readU32(&hash[i]);
      }
   }

   void writeHash(BitStream* stream, const U32 hash[4])
   {
      for (U32 i = 0; i < 4; i++)
      {
         stream->writeU32(hash[i]);
      }
   }
}

// ---- Routing --------------------------------------------------------------------------------------

void NetInterface::processPacketReceiveEvent(const PacketReceiveEvent* event)
{
   ServiceTrace::note("NetInterface::processPacketReceiveEvent");
   // A packet with nothing after the header is dropped, because the routing below reads data[0].
   if (event->size <= PacketReceiveEvent::HeaderSize)
   {
      return;
   }
   const U32 size = event->size - PacketReceiveEvent::HeaderSize;
   NetAddress address;
   Net::readAddressRecord(event->sourceAddress, address);
   // Only read: the event's bytes stay as they are.
   BitStream stream(const_cast<U8*>(event->data), S32(size));

   // A set low bit in the first byte marks traffic of an existing connection, so only even values
   // reach the type switch. The stream has not been advanced yet, so processRawPacket reads that
   // first byte itself. With no connection at the address the packet is dropped.
   if (event->data[0] & 1)
   {
      NetConnection* connection = NetConnection::lookup(&address);
      if (connection != nullptr)
      {
         connection->processRawPacket(&stream);
      }
      return;
   }

   U8 packetType = 0;
   stream.readU8(&packetType);
   // The type byte is already consumed here, so each handler starts reading at the field after it.
   if (packetType <= LastInfoPacket)
   {
      handleInfoPacket(&address, packetType, &stream);
      return;
   }
   switch (packetType)
   {
      case ConnectChallengeRequest:
         handleConnectChallengeRequest(&address, &stream);
         break;
      case ConnectChallengeResponse:
         handleConnectChallengeResponse(&address, &stream);
         break;
      case ConnectRequest:
         handleConnectRequest(&address, &stream);
         break;
      case ConnectReject:
         handleConnectReject(&address, &stream);
         break;
      case ConnectAccept:
         handleConnectAccept(&address, &stream);
         break;
      case Disconnect:
         handleDisconnect(&address, &stream);
         break;
      default:
         break;
   }
}

// ---- Pending connections ------------------------------------------------------------------------

void NetInterface::addPendingConnection(NetConnection* connection)
{
   Con::print("Adding a pending connection");
   mPendingConnections.push_back(connection);
}

// Does nothing when the connection is not listed, which startConnection relies on for a first
// attempt.
void NetInterface::removePendingConnection(NetConnection* connection)
{
   for (U32 i = 0; i < mPendingConnections.size(); i++)
   {
      if (mPendingConnections[i] == connection)
      {
         mPendingConnections.erase(i);
         return;
      }
   }
}

// Both address and sequence must match, so a late reply to an earlier attempt with another
// sequence finds nothing and is ignored.
NetConnection* NetInterface::findPendingConnection(const NetAddress* address, U32 connectSequence) const
{
   for (NetConnection* connection : mPendingConnections)
   {
      if (Net::addressesEqual(address, connection->getNetAddress()) &&
          connection->getConnectSequence() == connectSequence)
      {
         return connection;
      }
   }
   return nullptr;
}

void NetInterface::startConnection(NetConnection* connection)
{
   // A connection asked to connect again starts over.
   removePendingConnection(connection);
   addPendingConnection(connection);
   connection->setConnectSendCount(0);
   // The clock serves as the sequence, so a later attempt normally carries a larger number;
   // handleConnectRequest compares the two to tell a newer request from a stale one.
   connection->setConnectSequence(Platform::getVirtualTime());
   connection->setConnectionState(NetConnection::AwaitingChallengeResponse);
   connection->setIsConnectionToServer();
   sendConnectChallengeRequest(connection);
}

// The hash depends on the address, the sequence and a key kept by this interface, so the accepting
// side stores nothing per peer between challenge and request: it computes the same hash again. If
// no key can be had, hash is left unwritten and mRandomDataInitialized stays false, which callers
// must test.
void NetInterface::computeConnectHash(const NetAddress* address, U32 connectSequence, U32 hash[4])
{
   if (!mRandomDataInitialized)
   {
      // The key must be unguessable: a client that could work out the hash could connect from
      // an address it does not receive at. A journal replays the key it recorded.
      if (Game != nullptr && Game->isJournalReading())
      {
         GameInterface::journalReadBytes(sizeof(mRandomData), mRandomData);
      }
      else
      {
         if (!HostRandom::fillBytes(mRandomData, sizeof(mRandomData)))
         {
            Con::error("NetInterface: the system gave no random key; connections cannot be checked.");
            return;
         }
         if (Game != nullptr && Game->isJournalWriting())
         {
            GameInterface::journalWriteBytes(sizeof(mRandomData), mRandomData);
         }
      }
      // Set only once the key is complete, so a failed attempt is tried again on the next call,
      // while a good key is kept and hashes already handed out still match.
      mRandomDataInitialized = true;
   }
   ConnectHash::compute(address, connectSequence, mRandomData, hash);
}

// ---- Handshake packets --------------------------------------------------------------------------

void NetInterface::sendConnectChallengeRequest(NetConnection* connection)
{
   Con::print("Sending Connect challenge Request");
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(ConnectChallengeRequest);
   stream->writeU32(connection->getConnectSequence());
   BitStream::sendPacketStream(connection->getNetAddress());
   // The count and the send time drive checkTimeouts, which calls this again when no answer comes.
   connection->setConnectSendCount(connection->getConnectSendCount() + 1);
   connection->setConnectLastSendTime(Platform::getVirtualTime());
}

// Answers with a hash and creates no connection, so a request costs this side no lasting state.
void NetInterface::handleConnectChallengeRequest(const NetAddress* address, BitStream* stream)
{
   char text[Net::AddressTextSize];
   Net::formatAddress(address, text);
   Con::print("Got Connect challenge Request from %s", text);
   if (!mAllowConnections)
   {
      return;
   }
   U32 connectSequence = 0;
   stream->readU32(&connectSequence);
   if (stream->hasError())
   {
      return;
   }
   U32 hash[4];
   computeConnectHash(address, connectSequence, hash);
   // The only sign that computeConnectHash failed; without this test an unset hash would be sent.
   if (!mRandomDataInitialized)
   {
      return;
   }

   BitStream* out = BitStream::getPacketStream();
   out->writeU8(ConnectChallengeResponse);
   // The sequence is echoed because the peer looks up its pending connection by it.
   out->writeU32(connectSequence);
   writeHash(out, hash);
   BitStream::sendPacketStream(address);
}

void NetInterface::handleConnectChallengeResponse(const NetAddress* address, BitStream* stream)
{
   U32 connectSequence = 0;
   stream->readU32(&connectSequence);
   Con::print("Got Connect challenge Response");
   NetConnection* connection = findPendingConnection(address, connectSequence);
   // The state check drops a repeated response, since the first one has already moved the
   // connection on to AwaitingConnectResponse.
   if (connection == nullptr || connection->getConnectionState() != NetConnection::AwaitingChallengeResponse)
   {
      return;
   }
   U32 hash[4];
   readHash(stream, hash);
   if (stream->hasError())
   {
      return;
   }
   connection->setConnectHash(hash);
   connection->setConnectionState(NetConnection::AwaitingConnectResponse);
   // Each phase counts its own sends, so the connect request gets the full number of tries however
   // many the challenge used.
   connection->setConnectSendCount(0);
   sendConnectRequest(connection);
}

// The order of fields is the one handleConnectRequest reads: sequence, hash, class name, then
// whatever the connection itself adds. checkTimeouts also uses this to repeat the request.
void NetInterface::sendConnectRequest(NetConnection* connection)
{
   Con::print("Sending Connect Request");
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(ConnectRequest);
   stream->writeU32(connection->getConnectSequence());
   writeHash(stream, connection->getConnectHash());
   stream->writeString(connection->getClassName());
   connection->writeConnectRequest(stream);
   BitStream::sendPacketStream(connection->getNetAddress());
   connection->setConnectSendCount(connection->getConnectSendCount() + 1);
   connection->setConnectLastSendTime(Platform::getVirtualTime());
}

void NetInterface::handleConnectRequest(const NetAddress* address, BitStream* stream)
{
   // Tested again because connections may have been turned off after the challenge was answered.
   if (!mAllowConnections)
   {
      return;
   }
   Con::print("Got Connect Request");
   U32 connectSequence = 0;
   stream->readU32(&connectSequence);
   if (stream->hasError())
   {
      return;
   }
   NetConnection* existing = NetConnection::lookup(address);
   // The same sequence means the peer repeated a request already taken, probably because the
   // accept was lost. The accept is sent again and no second connection is made.
   if (existing != nullptr && existing->getConnectSequence() == connectSequence)
   {
      sendConnectAccept(existing);
      return;
   }

   U32 hash[4];
   readHash(stream, hash);
   // While there is no key, this side has handed out no hash, so none that arrives can match.
   if (stream->hasError() || !mRandomDataInitialized)
   {
      return;
   }
   U32 expected[4];
   computeConnectHash(address, connectSequence, expected);
   if (!ConnectHash::equal(hash, expected))
   {
      return;
   }
   // The peer already has a connection here under another sequence. If that one is 5000, a request
   // with 4000 is a late leftover and is dropped, while one with 9000 replaces it. This comes
   // after the hash check, so a request with a wrong hash cannot end a running connection.
   if (existing != nullptr)
   {
      if (existing->getConnectSequence() > connectSequence)
      {
         return;
      }
      existing->deleteObject();
   }

   char className[256];
   stream->readString(className);
   if (stream->hasError())
   {
      return;
   }
   // Only a connection class is made for a peer: creating any class it names would run that
   // class's constructor for anyone who asks.
   AbstractClassRep* rep = AbstractClassRep::findClassRep(className);
   // The parent chain is checked before create, so an unsuitable class is turned away without its
   // constructor running.
   if (rep == nullptr || !descendsFrom(rep, NetConnection::getStaticClassRep()))
   {
      return;
   }
   ConsoleObject* created = rep->create();
   NetConnection* connection = dynamic_cast<NetConnection*>(created);
   // The object is not registered yet, so it is released with a plain delete; once registered, it
   // has to go through deleteObject. Deleting a null pointer does nothing.
   if (connection == nullptr || !connection->canRemoteCreate())
   {
      delete created;
      return;
   }
   if (!connection->registerObject())
   {
      return;
   }
   Sim::getRootGroup()->addObject(connection);
   connection->setNetAddress(address);
   connection->setNetworkConnection(true);
   connection->setConnectSequence(connectSequence);

   const char* errorText = nullptr;
   // The request's script handler may delete the connection.
   SimObjectPtr<NetConnection> held(connection);
   if (!connection->readConnectRequest(stream, &errorText) || stream->hasError())
   {
      // Tested first, because both the pointer and the need for a reject are gone if the handler
      // deleted the connection.
      if (held == nullptr)
      {
         return;
      }
      // Without an error text the peer gets no reject, and its own retries run out instead.
      if (errorText != nullptr)
      {
         sendPacketWithString(address, ConnectReject, connectSequence, errorText);
      }
      connection->deleteObject();
      return;
   }
   if (held == nullptr)
   {
      return;
   }
   // False marks the accepting end; handleConnectAccept passes true for the end that asked.
   connection->onConnectionEstablished(false);
   if (held == nullptr)
   {
      return;
   }
   connection->setEstablished();
   // The sequence must be in place before the accept goes out: the accept carries it, and a
   // repeated request is recognised by it.
   connection->setConnectSequence(connectSequence);
   sendConnectAccept(connection);
}

// Used for the first accept and for each repeat, so writeConnectAccept may run more than once for
// one connection.
void NetInterface::sendConnectAccept(NetConnection* connection)
{
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(ConnectAccept);
   stream->writeU32(connection->getConnectSequence());
   connection->writeConnectAccept(stream);
   BitStream::sendPacketStream(connection->getNetAddress());
}

void NetInterface::handleConnectAccept(const NetAddress* address, BitStream* stream)
{
   U32 connectSequence = 0;
   stream->readU32(&connectSequence);
   NetConnection* connection = findPendingConnection(address, connectSequence);
   // An accept counts only after a connect request was sent. A duplicate finds nothing, as the
   // first one took the connection off the pending list.
   if (stream->hasError() || connection == nullptr ||
       connection->getConnectionState() != NetConnection::AwaitingConnectResponse)
   {
      return;
   }
   const char* errorText = nullptr;
   // Taken off before its contents are read, so whether the accept succeeds or fails,
   // checkTimeouts no longer resends for this connection.
   removePendingConnection(connection);
   if (!connection->readConnectAccept(stream, &errorText))
   {
      SimObjectPtr<NetConnection> held(connection);
      // The handler is given an empty text rather than null when no reason was set.
      connection->onConnectAcceptFailed(errorText != nullptr ? errorText : "");
      if (held != nullptr)
      {
         connection->deleteObject();
      }
      return;
   }
   connection->setNetworkConnection(true);
   SimObjectPtr<NetConnection> held(connection);
   connection->onConnectionEstablished(true);
   if (held == nullptr)
   {
      return;
   }
   connection->setEstablished();
   connection->setConnectSequence(connectSequence);
}

void NetInterface::handleConnectReject(const NetAddress* address, BitStream* stream)
{
   U32 connectSequence = 0;
   stream->readU32(&connectSequence);
   NetConnection* connection = findPendingConnection(address, connectSequence);
   // A reject is honoured in either waiting phase, but not in any other state.
   if (stream->hasError() || connection == nullptr ||
       (connection->getConnectionState() != NetConnection::AwaitingChallengeResponse &&
        connection->getConnectionState() != NetConnection::AwaitingConnectResponse))
   {
      return;
   }
   char reason[256];
   stream->readString(reason);
   if (stream->hasError())
   {
      return;
   }
   // Removed before the callback and the deletion, so the list does not keep a pointer to a
   // deleted connection.
   removePendingConnection(connection);
   SimObjectPtr<NetConnection> held(connection);
   connection->onConnectionRejected(reason);
   if (held != nullptr)
   {
      connection->deleteObject();
   }
}

// Sent once, with no acknowledgement awaited here; if it is lost, the other end has to notice the
// silence by its own timeout.
void NetInterface::sendDisconnectPacket(NetConnection* connection, const char* reason)
{
   Con::print("Issuing Disconnect packet.");
   sendPacketWithString(connection->getNetAddress(), Disconnect, connection->getConnectSequence(), reason);
}

void NetInterface::handleDisconnect(const NetAddress* address, BitStream* stream)
{
   NetConnection* connection = NetConnection::lookup(address);
   if (connection == nullptr)
   {
      return;
   }
   U32 connectSequence = 0;
   char reason[256];
   stream->readU32(&connectSequence);
   stream->readString(reason);
   // The sequence must be the current one, so a delayed disconnect from an earlier connection at
   // the same address does not end the present one.
   if (stream->hasError() || connectSequence != connection->getConnectSequence())
   {
      return;
   }
   SimObjectPtr<NetConnection> held(connection);
   connection->onDisconnect(reason);
   if (held != nullptr)
   {
      connection->deleteObject();
   }
}

// The common layout of reject and disconnect packets; handleConnectReject and handleDisconnect
// read the sequence and text in this order.
void NetInterface::sendPacketWithString(const NetAddress* address, U8 type, U32 connectSequence, const char* text)
{
   BitStream* stream = BitStream::getPacketStream();
   stream->writeU8(type);
   stream->writeU32(connectSequence);
   stream->writeString(text);
   BitStream::sendPacketStream(address);
}

// ---- Per-step work ------------------------------------------------------------------------------

void NetInterface::processSendSteps(bool toServer)
{
   // A send runs no script, but a local connection's other end reads the packet at once.
   for (NetConnection* walk = NetConnection::getConnectionList(); walk != nullptr;)
   {
      // The link is read before the send, so the walk does not depend on this connection
      // afterwards.
      NetConnection* next = walk->getNext();
      // Picks one direction per call, and skips connections that are neither local nor on the
      // network.
      if (walk->isConnectionToServer() == toServer && (walk->isLocalConnection() || walk->isNetworkConnection()))
      {
         walk->checkPacketSend(false);
      }
      walk = next;
   }
}

void NetInterface::processClient()
{
   ServiceTrace::note("NetInterface::processClient");
   NetObject::collapseDirtyList();
   processSendSteps(true);
}

void NetInterface::processServer()
{
   ServiceTrace::note("NetInterface::processServer");
   NetObject::collapseDirtyList();
   processSendSteps(false);
}

void NetInterface::checkTimeouts()
{
   ServiceTrace::note("NetInterface::checkTimeouts");
   const U32 now = Platform::getVirtualTime();
   // The signed difference stays right when the clock wraps: with a last check at 0xFFFFFFFB and
   // now at 5, it is 10. Calls that come too soon do nothing.
   if (S32(now - mLastTimeoutCheckTime) <= S32(TimeoutCheckIntervalMs))
   {
      return;
   }
   mLastTimeoutCheckTime = now;

   for (U32 i = 0; i < mPendingConnections.size();)
   {
      NetConnection* pending = mPendingConnections[i];
      const U32 state = pending->getConnectionState();
      if ((state == NetConnection::AwaitingChallengeResponse || state == NetConnection::AwaitingConnectResponse) &&
          S32(now - pending->getConnectLastSendTime()) > S32(ConnectRetryTimeMs))
      {
         // The count includes the first send. Were the limit 3, the request would go out three
         // times, and the connection would be given up after one more wait.
         if (pending->getConnectSendCount() >= ConnectRetryCount)
         {
            mPendingConnections.erase(i);
            SimObjectPtr<NetConnection> held(pending);
            pending->onConnectTimedOut();
            if (held != nullptr)
            {
               pending->deleteObject();
            }
            // The erase moved the next entry into slot i, so i must not advance or that entry
            // would be skipped.
            continue;
         }
         // Repeats the request of the current phase; the send updates the count and the time
         // tested above.
         if (state == NetConnection::AwaitingChallengeResponse)
         {
            sendConnectChallengeRequest(pending);
         }
         else
         {
            sendConnectRequest(pending);
         }
      }
      i++;
   }

   for (NetConnection* walk = NetConnection::getConnectionList(); walk != nullptr;)
   {
      // Read first, because walk may be deleted below, by its own handler or by deleteObject.
      NetConnection* next = walk->getNext();
      if (walk->checkTimeout(now))
      {
         SimObjectPtr<NetConnection> held(walk);
         walk->onTimedOut();
         if (held != nullptr)
         {
            walk->deleteObject();
         }
      }
      walk = next;
   }
}

ConsoleFunction(allowConnections, void, 2, 2, "(enable) Whether this server accepts connections.")
{
   // The argument count of 2 includes the function's name, so the single argument is argv[1].
   GNet->setAllowsConnections(strToBool(argv[1]));
}

void registerNetInterfaceFunctions()
{
   ConsoleGroupBegin(NetInterface, "Global control functions for the netInterfaces.");
   ConsoleDeclare(allowConnections);
   ConsoleGroupEnd(NetInterface);
}
