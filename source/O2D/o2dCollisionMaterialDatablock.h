/*
 * Holds nine plain values with defaults and offers C++ callers read access only; values change
 * through the console fields that initPersistFields binds to the members.
 */
#pragma once
// A reusable material: the values a scene object's collision material setting copies into its
// body.

#include "O2D/o2dBaseDatablock.h"

class o2dCollisionMaterialDatablock : public o2dBaseDatablock
{
   typedef o2dBaseDatablock Parent;

public:
   ConsoleClass(o2dCollisionMaterialDatablock);
   static void initPersistFields();

   F32 getFriction() const { return mFriction; }
   F32 getRestitution() const { return mRestitution; }
   F32 getDensity() const { return mDensity; }
   F32 getMass() const { return mMass; }
   F32 getInertialMoment() const { return mInertialMoment; }
   F32 getForceScale() const { return mForceScale; }
   F32 getDamping() const { return mDamping; }
   bool getAutoMassInertia() const { return mAutoMassInertia; }
   bool getImmovable() const { return mImmovable; }

private:
   // The defaults hold for each field a material leaves unset. The fields are bound by offset and
   // console type, so changing a member's type here means changing its TypeF32 or TypeBool in
   // initPersistFields too.
   F32 mFriction = 0.3f;
   F32 mRestitution = 1.0f;
   F32 mDensity = 0.01f;
   F32 mMass = 1.0f;
   F32 mInertialMoment = 16.6f;
   F32 mForceScale = 1.0f;
   F32 mDamping = 0.0f;
   bool mAutoMassInertia = true;
   bool mImmovable = false;
};
