#pragma once
// Carries a scope-always object to a client before normal ghosting starts: its ghost index, its
// class and its whole state. The client registers the objects in order once all have come.

#include "net/netEvent.h"
#include "sim/simObject.h"

class NetObject;

class GhostAlwaysObjectEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(GhostAlwaysObjectEvent);

   GhostAlwaysObjectEvent() = default;
   GhostAlwaysObjectEvent(NetObject* object, U32 ghostIndex);
   ~GhostAlwaysObjectEvent() override;

   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   // The server's object, found again by id when the event is packed.
   SimObjectId mObjectId = 0;
   U32 mGhostIndex = 0;
   // The received object, until the connection takes it.
   NetObject* mObject = nullptr;
};
