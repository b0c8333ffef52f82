#pragma once
// A configuration for scene objects: each field holds the value an object's field of the same
// name takes when the datablock is applied to it. Applying copies the values once; the datablock
// keeps the set of objects that use it.

#include "O2D/o2dBaseDatablock.h"
#include "math/color.h"
#include "math/mPoint.h"

class o2dSceneObjectDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dSceneObjectDatablock);
   static void initPersistFields();

   o2dSceneObjectDatablock();

   void onRemove() override;
   // Never registered; it drops a user that is deleted.
   SimSet& getUsers() { return mUsers; }

   // The default configuration, or null; values equal to its values are not applied.
   static o2dSceneObjectDatablock* getDefault();
   static void setDefault(o2dSceneObjectDatablock* datablock);

private:
   SimSet mUsers;

   bool mUseMouseEvents = false;
   bool mEnabled = true;
   bool mPaused = false;
   bool mVisible = true;
   F32 mLifetime = 0.0f;
   Point2F mPosition;
   Point2F mSize{10.0f, 10.0f};
   F32 mRotation = 0.0f;
   F32 mAutoRotation = 0.0f;
   bool mFlipX = false;
   bool mFlipY = false;
   Point2F mSortPoint;
   S32 mLayer = 0;
   S32 mGraphGroup = 0;
   F32 mMountRotation = 0.0f;
   F32 mAutoMountRotation = 0.0f;
   S32 mWorldLimitMode = 0;
   Point2F mWorldLimitMin;
   Point2F mWorldLimitMax;
   bool mWorldLimitCallback = false;
   bool mCollisionActiveSend = false;
   bool mCollisionActiveReceive = false;
   bool mCollisionPhysicsSend = true;
   bool mCollisionPhysicsReceive = true;
   S32 mCollisionGroups = -1;
   S32 mCollisionLayers = -1;
   bool mCollisionCallback = false;
   Point2F mCollisionPolyScale{1.0f, 1.0f};
   F32 mCollisionCircleScale = 1.0f;
   S32 mCollisionMaxIterations = 3;
   S32 mCollisionDetectionMode = 2;
   S32 mCollisionResponseMode = 3;
   bool mCollisionCircleSuperscribed = true;
   Vector<Point2F> mCollisionPolyList;
   bool mBlendingEnabled = true;
   S32 mSrcBlendFactor = 0x302;
   S32 mDstBlendFactor = 0x303;
   ColorF mBlendColor{1.0f, 1.0f, 1.0f, 1.0f};
   Point2F mConstantForce;
   bool mConstantForceGravitic = false;
   F32 mForceScale = 1.0f;
   bool mImmovable = false;
   bool mForwardOnly = false;
   bool mAutoMassInertia = true;
   F32 mMass = 1.0f;
   F32 mInertia = 16.6f;
   F32 mDensity = 0.01f;
   F32 mFriction = 0.3f;
   F32 mRestitution = 1.0f;
   F32 mDamping = 0.0f;
   Point2F mLinearVelocity;
   F32 mAngularVelocity = 0.0f;
   F32 mMinLinearVelocity = 0.0f;
   F32 mMaxLinearVelocity = 10000.0f;
   F32 mMinAngularVelocity = 0.0f;
   F32 mMaxAngularVelocity = 10000.0f;
   Vector<Point2F> mLinkPoints;
   Point2F mMountOffset;
   F32 mMountForce = 0.0f;
   bool mMountTrackRotation = true;
   bool mMountOwned = true;
   bool mMountInheritAttributes = true;
};
