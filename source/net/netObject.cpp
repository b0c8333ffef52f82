/*
 * Keeps networked objects and their ghost records in step: which connections have an object in
 * scope, and which of its state has changed. A change goes through setMaskBits onto one
 * process-wide dirty list; collapseDirtyList later empties that list and adds the bits to the
 * object's ghost records. Scope comes from the camera query's walk of the root group, from
 * setScopeAlways, or from a script for one connection. In onRemove an object leaves its ghost
 * records and the dirty list before the parent class removes it.
 */
#include "net/netObject.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/bitStream.h"
#include "net/ghostAlwaysObjectEvent.h"
#include "net/netConnection.h"
#include "platform/platformString.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"

ImplementConsoleClass(NetObject);
ImplementNetConsoleClass(SimpleNetObject, 1, AbstractClassRep::NetClassTypeObject);

namespace
{
   // Head of a doubly linked list threaded through the objects themselves; the head's mPrevDirty
   // is null.
   NetObject* sDirtyList = nullptr;

   void scopeGhostables(NetConnection* connection, SimGroup* group)
   {
      for (U32 i = 0; i < group->size(); i++)
      {
         SimObject* object = group->at(i);
         NetObject* netObject = dynamic_cast<NetObject*>(object);
         // Scope-always objects have their own path, through setScopeAlways and the ghost-always
         // set.
         if (netObject != nullptr && netObject->isGhostable() && !netObject->isScopeAlways())
         {
            connection->objectInScope(netObject);
         }
         // Groups can hold groups, so the walk follows them to their full depth.
         if (SimGroup* child = dynamic_cast<SimGroup*>(object))
         {
            scopeGhostables(connection, child);
         }
      }
   }
}

NetObject::~NetObject()
{
   // Covers an object that was marked dirty but did not go through onRemove, or was marked again
   // after it; the list would otherwise keep a pointer to freed memory.
   unlinkDirty();
}

bool NetObject::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   if (isScopeAlways())
   {
      // The flag alone, as SimpleNetObject's constructor sets it, reaches no connection; this call
      // enters the object in the ghost-always set and into scope on the ghosting connections.
      setScopeAlways();
   }
   return true;
}

void NetObject::onRemove()
{
   // Each detachObject call has to take the first record out of this object's list, or the loop
   // would not end.
   while (mFirstObjectRef != nullptr)
   {
      NetConnection::detachObject(mFirstObjectRef);
   }
   unlinkDirty();
   Parent::onRemove();
}

void NetObject::unlinkDirty()
{
   // Lets callers unlink without checking first. The flag is needed because the only object in the
   // list has null links on both sides, just like an object outside it.
   if (!mDirty)
   {
      return;
   }
   (mPrevDirty != nullptr ? mPrevDirty->mNextDirty : sDirtyList) = mNextDirty;
   if (mNextDirty != nullptr)
   {
      mNextDirty->mPrevDirty = mPrevDirty;
   }
   mPrevDirty = nullptr;
   mNextDirty = nullptr;
   mDirty = false;
   mDirtyMaskBits = 0;
}

void NetObject::setMaskBits(U32 bits)
{
   if (!mDirty)
   {
      mPrevDirty = nullptr;
      mNextDirty = sDirtyList;
      if (sDirtyList != nullptr)
      {
         sDirtyList->mPrevDirty = this;
      }
      sDirtyList = this;
      mDirty = true;
   }
   // Bits add up until the next collapse: 1 and then 4 leave 5, with the object listed once.
   mDirtyMaskBits |= bits;
}

void NetObject::collapseDirtyList()
{
   while (sDirtyList != nullptr)
   {
      NetObject* object = sDirtyList;
      // Copied first because unlinkDirty zeroes the mask.
      const U32 bits = object->mDirtyMaskBits;
      object->unlinkDirty();
      if (object->isDeleted() || bits == 0)
      {
         continue;
      }
      for (GhostInfo* walk = object->mFirstObjectRef; walk != nullptr; walk = NetConnection::nextObjectRef(walk))
      {
         NetConnection::addUpdateBits(walk, bits);
      }
   }
}

void NetObject::setScopeAlways()
{
   if (!isGhostable() || isGhost())
   {
      return;
   }
   mNetFlags |= ScopeAlways;
   Sim::getGhostAlwaysSet()->addObject(this);
   SimGroup* clients = Sim::getClientGroup();
   for (U32 i = 0; i < clients->size(); i++)
   {
      NetConnection* connection = dynamic_cast<NetConnection*>(clients->at(i));
      if (connection != nullptr && connection->isGhosting())
      {
         connection->objectInScope(this);
      }
   }
}

F32 NetObject::getUpdatePriority(CameraScopeQuery*, U32, S32 updateSkips)
{
   // With updateSkips at 5 the result is 0.5, so the priority rises with each skip.
   return F32(updateSkips) * 0.1f;
}

U32 NetObject::packUpdate(NetConnection*, U32, BitStream*)
{
   return 0;
}

void NetObject::unpackUpdate(NetConnection*, BitStream*) {}

void NetObject::onCameraScopeQuery(NetConnection* connection, CameraScopeQuery*)
{
   scopeGhostables(connection, Sim::getRootGroup());
}

// ---- SimpleNetObject --------------------------------------------------------------------------------

SimpleNetObject::SimpleNetObject()
{
   mNetFlags = Ghostable | ScopeAlways;
   strCopy(mMessage, "Hello World!");
}

void SimpleNetObject::setMessage(const char* message)
{
   // Only marks the object. The text is read in packUpdate, so of several changes made before that
   // just the last one is sent.
   setMaskBits(1);
   strFormat(mMessage, sizeof(mMessage), "%s", message);
}

U32 SimpleNetObject::packUpdate(NetConnection*, U32, BitStream* stream)
{
   // The mask is ignored: the whole message is written each time, and the 0 returned says that no
   // bits are left to send.
   stream->writeString(mMessage);
   return 0;
}

void SimpleNetObject::unpackUpdate(NetConnection*, BitStream* stream)
{
   stream->readString(mMessage);
   Con::print("Got message: %s", mMessage);
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(NetObject, scopeToClient, void, 3, 3, "(client) Keeps the object in scope on that connection.")
{
   NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObject(argv[2]));
   if (connection == nullptr)
   {
      Con::error("NetObject::scopeToClient: Couldn't find connection %s", argv[2]);
      return;
   }
   // The object enters scope now, and the mark records that a script asked for it, which
   // clearScopeToClient takes back.
   connection->objectInScope(object);
   connection->setScopedByScript(object, true);
}

ConsoleMethod(NetObject, clearScopeToClient, void, 3, 3, "(client) Leaves the object's scope on that connection to its scope object.")
{
   NetConnection* connection = dynamic_cast<NetConnection*>(Sim::findObject(argv[2]));
   if (connection == nullptr)
   {
      Con::error("NetObject::clearScopeToClient: Couldn't find connection %s", argv[2]);
      return;
   }
   // Clears only the mark; nothing here takes the object out of scope.
   connection->setScopedByScript(object, false);
}

ConsoleMethod(NetObject, setScopeAlways, void, 2, 2, "() Ghosts the object to every client.")
{
   object->setScopeAlways();
}

ConsoleMethod(NetObject, getGhostID, S32, 2, 2, "() The ghost index of a ghost.")
{
   // The index starts as -1, which is what an object without one returns.
   return object->getNetIndex();
}

ConsoleMethod(SimpleNetObject, setMessage, void, 3, 3, "(msg) Sends a new message to the ghosts.")
{
   object->setMessage(argv[2]);
}

void registerNetObjectClasses()
{
   ConsoleDeclareClass(NetObject);
   ConsoleDeclareClass(SimpleNetObject);
   ConsoleDeclareClass(GhostAlwaysObjectEvent);
   ConsoleDeclareMethod(NetObject, scopeToClient);
   ConsoleDeclareMethod(NetObject, clearScopeToClient);
   ConsoleDeclareMethod(NetObject, setScopeAlways);
   ConsoleDeclareMethod(NetObject, getGhostID);
   ConsoleDeclareMethod(SimpleNetObject, setMessage);
}
