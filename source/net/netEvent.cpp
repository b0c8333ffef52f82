/*
 * Counts references to events and carries a connection's own messages, which hand their three
 * values to the receiving connection when processed.
 */
#include "net/netEvent.h"

#include "core/bitStream.h"
#include "net/netConnection.h"

ImplementNetEventClass(ConnectionMessageEvent, 1, AbstractClassRep::NetEventDirAny);

void NetEvent::decRef()
{
   if (--mRefCount <= 0)
   {
      delete this;
   }
}

void ConnectionMessageEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeU32(mSequence);
   // Three bits hold 0 to 7, enough for the messages 0 to 5; 13 bits hold a ghost count up to
   // 8191.
   stream->writeInt(mMessage, 3);
   stream->writeInt(mGhostCount, 13);
}

void ConnectionMessageEvent::unpack(NetConnection*, BitStream* stream)
{
   stream->readU32(&mSequence);
   mMessage = stream->readInt(3);
   mGhostCount = stream->readInt(13);
}

void ConnectionMessageEvent::process(NetConnection* connection)
{
   connection->handleGhostMessage(S32(mMessage), mSequence, mGhostCount);
}

void registerNetEventClasses()
{
   ConsoleDeclareClass(ConnectionMessageEvent);
}
