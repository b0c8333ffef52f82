#pragma once
// Messages that travel over a connection inside its data packets. An event is guaranteed and
// ordered (delivered once, in posting order), guaranteed (once, in any order) or unguaranteed
// (at most once). Events are shared: each queue or packet holding one counts as a reference, and
// the last release deletes it.
//
// A concrete event registers its class with ImplementNetEventClass (console/consoleObject.h) and
// writes in pack exactly what unpack reads; unpack checks what it reads and reports a bad record
// through NetConnection::setLastError.

#include "console/consoleObject.h"

class BitStream;
class NetConnection;

class NetEvent : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   enum GuaranteeType
   {
      GuaranteedOrdered = 0,
      Guaranteed = 1,
      Unguaranteed = 2
   };

   ~NetEvent() override = default;

   void incRef() { mRefCount++; }
   // Deletes the event at the last reference.
   void decRef();

   S32 getGuaranteeType() const { return mGuaranteeType; }
   // The connection that delivered a received event.
   U32 getSourceId() const { return mSourceId; }
   void setSourceId(U32 id) { mSourceId = id; }

   // What a recording keeps of an event waiting on the receiving side.
   virtual void write(NetConnection* connection, BitStream* stream) { pack(connection, stream); }
   virtual void pack(NetConnection* connection, BitStream* stream) = 0;
   virtual void unpack(NetConnection* connection, BitStream* stream) = 0;
   virtual void process(NetConnection* connection) = 0;
   virtual void notifySent(NetConnection*) {}
   virtual void notifyDelivered(NetConnection*, bool) {}

protected:
   S32 mRefCount = 0;
   S32 mGuaranteeType = GuaranteedOrdered;
   U32 mSourceId = 0;
};

// A connection's own messages about ghosting and downloads, delivered in order.
class ConnectionMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(ConnectionMessageEvent);

   enum Message
   {
      GhostAlwaysDone = 0,
      ReadyForNormalGhosts = 1,
      EndGhosting = 2,
      GhostAlwaysStarting = 3,
      SendNextDownloadRequest = 4,
      FileDownloadSizeMessage = 5
   };

   ConnectionMessageEvent(U32 sequence = 0, U32 message = 0, U32 ghostCount = 0)
       : mSequence(sequence), mMessage(message), mGhostCount(ghostCount)
   {
   }

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   U32 mSequence;
   U32 mMessage;
   U32 mGhostCount;
};

void registerNetEventClasses();
