#pragma once
// A scene object that reports the scene objects inside its collision area. Each tick it collects
// the ids of the objects it collided with and compares them with the previous tick's: scripts
// hear "onEnter" for each newcomer, "onStay" for each object still inside and "onLeave" for each
// one gone, every enter of a tick before every stay and every stay before every leave. It sends
// and receives collisions without a physics response, so objects pass through it.
//
// Objects are held by id only: an object deleted while inside is reported as leaving, by its id,
// on the next tick.

#include "O2D/o2dSceneObject.h"
#include "core/idTable.h"

class o2dTrigger : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dTrigger);
   static void initPersistFields();

   o2dTrigger();

   bool onAdd() override;
   void copyTo(SimObject* object) override;
   void onCollision(const o2dCollisionStatus& status) override;
   void preIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void postIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   bool needsPreIntegrate() const override { return true; }
   bool needsPostIntegrate() const override { return true; }

   static constexpr U32 TriggerStreamHeaderId = o2dHeaderId("2DTR");
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   void setEnterCallback(bool on) { mEnterCallback = on; }
   void setStayCallback(bool on) { mStayCallback = on; }
   void setLeaveCallback(bool on) { mLeaveCallback = on; }
   bool getEnterCallback() const { return mEnterCallback; }
   bool getStayCallback() const { return mStayCallback; }
   bool getLeaveCallback() const { return mLeaveCallback; }

private:
   struct Fields;
   struct StreamFormat;

   // Compares this tick's objects with the previous tick's and sends the callbacks.
   void checkCollisions();
   // Sends the callback for every id of the list; false when a callback deleted the trigger.
   bool sendCallbacks(const char* name, const Vector<SimObjectId>& ids);

   bool mEnterCallback = true;
   bool mStayCallback = false;
   bool mLeaveCallback = true;
   // The objects of two ticks in turn: mSets[mCurrentSet] is filled this tick, the other holds the
   // previous one.
   IdTable mSets[2];
   U32 mCurrentSet = 0;
   Vector<SimObjectId> mEnterList;
   Vector<SimObjectId> mStayList;
   Vector<SimObjectId> mLeaveList;
   U32 mLastSaveKey = 1;
};
