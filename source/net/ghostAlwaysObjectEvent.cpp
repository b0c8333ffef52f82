/*
 * Sends one object in full to the client, which builds its copy in unpack and hands it to the
 * connection in process. Until that handover the event owns the copy, and its destructor deletes
 * it. The sending side keeps only the object's id.
 */
#include "net/ghostAlwaysObjectEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/netConnection.h"
#include "net/netObject.h"
#include "sim/simManager.h"

ImplementNetEventClass(GhostAlwaysObjectEvent, 1, AbstractClassRep::NetEventDirServerToClient);

GhostAlwaysObjectEvent::GhostAlwaysObjectEvent(NetObject* object, U32 ghostIndex)
    : mObjectId(object->getId()), mGhostIndex(ghostIndex)
{
}

GhostAlwaysObjectEvent::~GhostAlwaysObjectEvent()
{
   // Never registered.
   delete mObject;
}

void GhostAlwaysObjectEvent::pack(NetConnection* connection, BitStream* stream)
{
   stream->writeInt(mGhostIndex, NetConnection::GhostIndexBits);
   // Looked up at each pack, since the object may have been deleted after the event was made; the
   // flag then tells the client that no object data follows.
   NetObject* object = dynamic_cast<NetObject*>(Sim::findObjectById(mObjectId));
   if (stream->writeFlag(object != nullptr))
   {
      stream->writeClassId(U32(object->getClassRep()->getClassId(connection->getNetClassGroup())),
                           AbstractClassRep::NetClassTypeObject, connection->getNetClassGroup());
      // With every mask bit set the object writes its full state, as the client has nothing to
      // update yet.
      object->packUpdate(connection, 0xFFFFFFFF, stream);
   }
}

void GhostAlwaysObjectEvent::unpack(NetConnection* connection, BitStream* stream)
{
   mGhostIndex = stream->readInt(NetConnection::GhostIndexBits);
   if (!stream->readFlag())
   {
      // A plain object stands in for the deleted one, so the ghost index is still filled.
      mObject = new NetObject();
      return;
   }
   const S32 classId = stream->readClassId(AbstractClassRep::NetClassTypeObject, connection->getNetClassGroup());
   ConsoleObject* created =
      classId < 0 ? nullptr
                  : AbstractClassRep::createById(connection->getNetClassGroup(), AbstractClassRep::NetClassTypeObject,
                                                 U32(classId));
   mObject = dynamic_cast<NetObject*>(created);
   if (mObject == nullptr)
   {
      // Reached with an object only when the class made is not a NetObject; otherwise created is
      // null and the delete does nothing.
      delete created;
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   mObject->unpackUpdate(connection, stream);
}

void GhostAlwaysObjectEvent::process(NetConnection* connection)
{
   // The script called next may delete the connection; held then turns null, and connection must
   // not be touched.
   SimObjectPtr<NetConnection> held(connection);
   Con::callFunction(1, "onGhostAlwaysObjectReceived");
   if (held == nullptr)
   {
      return;
   }
   if (!connection->isGhostingTo())
   {
      NetConnection::setLastError("Invalid packet.");
      return;
   }
   NetObject* object = mObject;
   // Cleared because the connection takes the object over; otherwise the destructor would delete
   // it as well. The early returns above leave it set, so there the event still frees it.
   mObject = nullptr;
   connection->addGhostAlways(object, mGhostIndex);
}
