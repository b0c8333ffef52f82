#include "support/netTestClasses.h"

#include "core/bitStream.h"

ImplementConsoleClass(TestNetConnection);
ImplementNetEventClass(TestNetEvent, 1, AbstractClassRep::NetEventDirAny);
ImplementNetEventClass(TestServerEvent, 1, AbstractClassRep::NetEventDirServerToClient);

std::vector<std::string> TestNetConnection::log;
std::vector<U32> TestNetEvent::processed;
std::vector<std::string> TestNetEvent::reports;

void TestNetEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeU32(mValue);
}

void TestNetEvent::unpack(NetConnection*, BitStream* stream)
{
   stream->readU32(&mValue);
}

void registerNetTestClasses()
{
   static bool registered = false;
   if (!registered)
   {
      ConsoleDeclareClass(TestNetConnection);
      ConsoleDeclareClass(TestNetEvent);
      ConsoleDeclareClass(TestServerEvent);
      AbstractClassRep::initialize();
      registered = true;
   }
}
