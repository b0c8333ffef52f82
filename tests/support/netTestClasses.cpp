/*
 * Defines what the network test classes put on the wire, and lists them with the class records.
 * Each unpack reads exactly what its pack wrote, so a change to one side needs the same change on
 * the other. The static lists are shared by every object of a class and keep growing until a test
 * clears them.
 */
#include "support/netTestClasses.h"

#include "core/bitStream.h"
#include "core/resManager.h"
#include "platform/platformPaths.h"

ImplementConsoleClass(TestNetConnection);
ImplementNetEventClass(TestNetEvent, 1, AbstractClassRep::NetEventDirAny);
ImplementNetEventClass(TestServerEvent, 1, AbstractClassRep::NetEventDirServerToClient);
ImplementNetConsoleClass(TestNetObject, 1, AbstractClassRep::NetClassTypeObject);
ImplementNetConsoleClass(TestFileNetObject, 1, AbstractClassRep::NetClassTypeObject);

std::vector<std::string> TestNetConnection::log;
std::vector<U32> TestNetEvent::processed;
std::vector<std::string> TestNetEvent::reports;
std::vector<U32> TestNetObject::packedMasks;

U32 TestNetObject::packUpdate(NetConnection*, U32 mask, BitStream* stream)
{
   packedMasks.push_back(mask);
   // All 32 bits travel, so receivedMask on the far side equals the packed mask, whichever bits
   // are set.
   stream->writeInt(mask, 32);
   return 0;
}

void TestNetObject::unpackUpdate(NetConnection*, BitStream* stream)
{
   receivedMask = stream->readInt(32);
}

bool TestFileNetObject::onAdd()
{
   char path[Platform::MaxPathLength];
   // fileName has to be set before registration. A path that can't be built or isn't known to the
   // resource manager refuses the object before the parent's onAdd runs.
   if (Platform::makeFullPath(fileName, path, sizeof(path)) == nullptr || gResourceManager->find(path) == nullptr)
   {
      return false;
   }
   return Parent::onAdd();
}

U32 TestFileNetObject::packUpdate(NetConnection*, U32, BitStream* stream)
{
   stream->writeString(fileName);
   return 0;
}

void TestFileNetObject::unpackUpdate(NetConnection*, BitStream* stream)
{
   stream->readString(fileName);
}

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
   // The flag lets every fixture call this; only the first call declares the classes and then
   // initializes the records.
   static bool registered = false;
   if (!registered)
   {
      ConsoleDeclareClass(TestNetConnection);
      ConsoleDeclareClass(TestNetEvent);
      ConsoleDeclareClass(TestServerEvent);
      ConsoleDeclareClass(TestNetObject);
      ConsoleDeclareClass(TestFileNetObject);
      AbstractClassRep::initialize();
      registered = true;
   }
}
