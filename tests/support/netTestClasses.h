#pragma once
// A connection class and an event class for network tests. The connection may be created for a
// peer and records what happens to it; the event carries one number and records its processing
// and delivery reports. registerNetTestClasses lists both with the class records once.

#include "net/netConnection.h"
#include "net/netEvent.h"
#include "net/netObject.h"

#include <string>
#include <vector>

class TestNetConnection : public NetConnection
{
   typedef NetConnection Parent;

public:
   ConsoleClass(TestNetConnection);

   // Every callback of every test connection, in order: "timedOut", "connectTimedOut",
   // "disconnect: reason", "rejected: reason", "acceptFailed: text", "established: 1" (initiator)
   // or "established: 0", "error: text".
   static std::vector<std::string> log;

   bool canRemoteCreate() override { return true; }
   void onTimedOut() override { log.push_back("timedOut"); }
   void onConnectTimedOut() override { log.push_back("connectTimedOut"); }
   void onDisconnect(const char* reason) override { log.push_back(std::string("disconnect: ") + reason); }
   void onConnectionRejected(const char* reason) override { log.push_back(std::string("rejected: ") + reason); }
   void onConnectAcceptFailed(const char* text) override { log.push_back(std::string("acceptFailed: ") + text); }
   void onConnectionEstablished(bool initiator) override
   {
      log.push_back(initiator ? "established: 1" : "established: 0");
   }
   void connectionError(const char* text) override { log.push_back(std::string("error: ") + text); }

   // Writes the events section a data packet would carry, and takes it as delivered.
   void writeEventsDelivered(BitStream* stream)
   {
      PacketNotify notify = {};
      eventWritePacket(stream, &notify);
      eventPacketReceived(&notify);
   }

   // The ghost section of a packet, and what then becomes of that packet.
   typedef PacketNotify GhostPacket;
   GhostPacket* writeGhosts(BitStream* stream)
   {
      GhostPacket* packet = new PacketNotify();
      ghostWritePacket(stream, packet);
      return packet;
   }
   void ghostPacketArrived(GhostPacket* packet, bool delivered)
   {
      delivered ? ghostPacketReceived(packet) : ghostPacketDropped(packet);
      delete packet;
   }
   void readGhosts(BitStream* stream) { ghostReadPacket(stream); }

   U32 currentUpdateDelay() const { return mCurRate.updateDelay; }
   U32 currentPacketSize() const { return mCurRate.packetSize; }
};

class TestNetEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   ConsoleClass(TestNetEvent);

   // Values processed on the receiving side, and delivery reports on the sending side
   // ("value: 1" delivered, "value: 0" dropped).
   static std::vector<U32> processed;
   static std::vector<std::string> reports;

   explicit TestNetEvent(S32 guarantee = GuaranteedOrdered, U32 value = 0) : mValue(value)
   {
      mGuaranteeType = guarantee;
   }

   void pack(NetConnection*, BitStream* stream) override;
   void unpack(NetConnection*, BitStream* stream) override;
   void process(NetConnection*) override { processed.push_back(mValue); }
   void notifyDelivered(NetConnection*, bool madeIt) override
   {
      reports.push_back(std::to_string(mValue) + (madeIt ? ": 1" : ": 0"));
   }

private:
   U32 mValue;
};

// An event that may only travel from the server to its clients.
class TestServerEvent : public TestNetEvent
{
   typedef TestNetEvent Parent;

public:
   ConsoleClass(TestServerEvent);
   explicit TestServerEvent(U32 value = 0) : TestNetEvent(GuaranteedOrdered, value) {}
};

// A ghostable object that is not scope-always; its update carries the mask it was given, and
// every object records the masks it packed.
class TestNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   ConsoleClass(TestNetObject);

   static std::vector<U32> packedMasks;

   TestNetObject() { mNetFlags = Ghostable; }
   U32 packUpdate(NetConnection*, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection*, BitStream* stream) override;

   U32 receivedMask = 0;
};

// A scope-always object that can only be registered where its file (relative to the current
// directory) is known, as a datablock that preloads its art; its update carries the file's name.
class TestFileNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   ConsoleClass(TestFileNetObject);

   TestFileNetObject() { mNetFlags = Ghostable | ScopeAlways; }
   bool onAdd() override;
   U32 packUpdate(NetConnection*, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection*, BitStream* stream) override;

   char fileName[256] = {};
};

void registerNetTestClasses();
