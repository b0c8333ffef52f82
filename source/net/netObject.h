#pragma once
// A simulation object that a server can replicate to its clients as ghosts. Each connection
// that ghosts the object keeps a ghost record of it (NetConnection's ghosting); the object links
// them so that changes and its removal reach every connection. Changes are reported as mask bits
// (setMaskBits); before packets are built the dirty objects hand their bits to their records.
//
// A class that travels writes in packUpdate what its unpackUpdate reads, for the mask bits it is
// given, and returns the bits it could not send.

#include "sim/simObject.h"
#include "sim/simObjectPtr.h"

class BitStream;
class NetConnection;
struct GhostInfo;

// What a connection's scope object sees; nothing in the game fills in a real camera.
struct CameraScopeQuery
{
   SimObject* camera = nullptr;
   F32 position[3] = {0.0f, 0.0f, 0.0f};
   F32 orientation[3] = {0.0f, 1.0f, 0.0f};
   F32 fov = 0.785375f;
   F32 sinFov = 0.7071f;
   F32 cosFov = 0.7071f;
   F32 visibleDistance = 1.0f;
};

class NetObject : public SimObject
{
   typedef SimObject Parent;
   friend class NetConnection;

public:
   ConsoleClass(NetObject);

   enum NetFlags
   {
      IsGhost = 1 << 1,
      ScopeAlways = 1 << 6,
      ScopeLocal = 1 << 7,
      Ghostable = 1 << 8
   };

   NetObject() = default;
   ~NetObject() override;

   bool onAdd() override;
   void onRemove() override;

   // Marks state to send: the object joins the dirty list when it had no bits.
   void setMaskBits(U32 bits);
   // Hands every dirty object's bits to its ghost records, then empties the list.
   static void collapseDirtyList();

   // Scope-always on every ghosting connection; only for a ghostable object that is no ghost.
   void setScopeAlways();

   virtual F32 getUpdatePriority(CameraScopeQuery* query, U32 updateMask, S32 updateSkips);
   virtual U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream);
   virtual void unpackUpdate(NetConnection* connection, BitStream* stream);
   // Puts into scope every ghostable object under the root group that is not scope-always.
   virtual void onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query);

   U32 getNetFlags() const { return mNetFlags; }
   bool isGhost() const { return (mNetFlags & IsGhost) != 0; }
   bool isGhostable() const { return (mNetFlags & Ghostable) != 0; }
   bool isScopeAlways() const { return (mNetFlags & ScopeAlways) != 0; }
   S32 getNetIndex() const { return mNetIndex; }
   // The server's object behind a ghost of a local connection, or null.
   NetObject* getServerObject() const { return mServerObject; }

protected:
   U32 mNetFlags = 0;

private:
   void unlinkDirty();

   U32 mDirtyMaskBits = 0;
   NetObject* mPrevDirty = nullptr;
   NetObject* mNextDirty = nullptr;
   bool mDirty = false;
   SimObjectPtr<NetObject> mServerObject;
   S32 mNetIndex = -1;
   GhostInfo* mFirstObjectRef = nullptr;
};

// The test class of ghosting: a message that every change sends to the ghosts, which print it.
class SimpleNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   ConsoleClass(SimpleNetObject);

   static constexpr U32 MessageSize = 256;

   SimpleNetObject();

   void setMessage(const char* message);
   const char* getMessage() const { return mMessage; }

   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

private:
   char mMessage[MessageSize];
};

void registerNetObjectClasses();
