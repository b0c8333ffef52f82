/*
 * Publishes the values of a scene object configuration as script fields and holds the one default
 * configuration that the whole program shares. The constructor and the header's initialisers give
 * each value a start, and the field table lets scripts and datablock definitions replace it.
 * o2dSceneObject::setConfigDatablock then reads the values back as text, by the names of the
 * object's own fields, so a name registered here has an effect on an object just where the object
 * knows a field of that name. The default has to be set before a configuration is applied if equal
 * values are to be left out.
 */
#include "O2D/o2dSceneObjectDatablock.h"

#include "O2D/o2dEnumTables.h"
#include "O2D/point2FVectorType.h"
#include "console/consoleObject.h"
#include "math/mathTypes.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(o2dSceneObjectDatablock);

namespace
{
   // A static inside a function is built on the first call, so the pointer is ready whichever
   // source file's static objects are initialised first. SimObjectPtr does not own the datablock
   // and becomes null when it is deleted.
   SimObjectPtr<o2dSceneObjectDatablock>& defaultDatablock()
   {
      static SimObjectPtr<o2dSceneObjectDatablock> datablock;
      return datablock;
   }
}

o2dSceneObjectDatablock::o2dSceneObjectDatablock()
{
   // The starting polygon is the square from -1 to 1, listed corner by corner around its edge. The
   // order matters, because neighbouring points in the list form the polygon's sides.
   mCollisionPolyList.push_back(Point2F(-1.0f, -1.0f));
   mCollisionPolyList.push_back(Point2F(1.0f, -1.0f));
   mCollisionPolyList.push_back(Point2F(1.0f, 1.0f));
   mCollisionPolyList.push_back(Point2F(-1.0f, 1.0f));
}

void o2dSceneObjectDatablock::initPersistFields()
{
   typedef o2dSceneObjectDatablock D;
   // The inherited fields have to be registered too, or this class would lose them.
   Parent::initPersistFields();
   // "Class" and "SuperClass" are every object's own class fields, which the lookup by name
   // reaches whatever their case.
   addField("UseMouseEvents", TypeBool, Offset(mUseMouseEvents, D));
   addField("Enabled", TypeBool, Offset(mEnabled, D));
   addField("Paused", TypeBool, Offset(mPaused, D));
   addField("Visible", TypeBool, Offset(mVisible, D));
   addField("Lifetime", TypeF32, Offset(mLifetime, D));
   addField("Position", TypePoint2F, Offset(mPosition, D));
   addField("Size", TypePoint2F, Offset(mSize, D));
   addField("Rotation", TypeF32, Offset(mRotation, D));
   addField("AutoRotation", TypeF32, Offset(mAutoRotation, D));
   addField("FlipX", TypeBool, Offset(mFlipX, D));
   addField("FlipY", TypeBool, Offset(mFlipY, D));
   addField("SortPoint", TypePoint2F, Offset(mSortPoint, D));
   addField("Layer", TypeS32, Offset(mLayer, D));
   addField("GraphGroup", TypeS32, Offset(mGraphGroup, D));
   addField("MountRotation", TypeF32, Offset(mMountRotation, D));
   addField("AutoMountRotation", TypeF32, Offset(mAutoMountRotation, D));
   // The enum fields use the same tables as the scene object's fields, so the name read from here
   // is a name the object's setter can look up again.
   addField("WorldLimitMode", TypeEnum, Offset(mWorldLimitMode, D), 1, &o2dWorldLimitTable);
   addField("WorldLimitMin", TypePoint2F, Offset(mWorldLimitMin, D));
   addField("WorldLimitMax", TypePoint2F, Offset(mWorldLimitMax, D));
   addField("WorldLimitCallback", TypeBool, Offset(mWorldLimitCallback, D));
   addField("CollisionActiveSend", TypeBool, Offset(mCollisionActiveSend, D));
   addField("CollisionActiveReceive", TypeBool, Offset(mCollisionActiveReceive, D));
   addField("CollisionPhysicsSend", TypeBool, Offset(mCollisionPhysicsSend, D));
   addField("CollisionPhysicsReceive", TypeBool, Offset(mCollisionPhysicsReceive, D));
   // The starting value -1 has all 32 bits set. It travels as the text "-1", and the object's
   // setter turns it into the unsigned mask 0xFFFFFFFF.
   addField("CollisionGroups", TypeS32, Offset(mCollisionGroups, D));
   addField("CollisionLayers", TypeS32, Offset(mCollisionLayers, D));
   addField("CollisionCallback", TypeBool, Offset(mCollisionCallback, D));
   addField("CollisionPolyScale", TypePoint2F, Offset(mCollisionPolyScale, D));
   addField("CollisionCircleScale", TypeF32, Offset(mCollisionCircleScale, D));
   addField("CollisionMaxIterations", TypeS32, Offset(mCollisionMaxIterations, D));
   addField("CollisionDetectionMode", TypeEnum, Offset(mCollisionDetectionMode, D), 1, &o2dDetectionTable);
   addField("CollisionResponseMode", TypeEnum, Offset(mCollisionResponseMode, D), 1, &o2dResponseTable);
   addField("CollisionCircleSuperscribed", TypeBool, Offset(mCollisionCircleSuperscribed, D));
   // Lists also travel as text: the object's setter splits it into numbers and takes them in
   // pairs.
   addField("CollisionPolyList", TypePoint2FVector, Offset(mCollisionPolyList, D));
   addField("BlendingEnabled", TypeBool, Offset(mBlendingEnabled, D));
   addField("SrcBlendFactor", TypeEnum, Offset(mSrcBlendFactor, D), 1, &o2dSrcBlendTable);
   addField("DstBlendFactor", TypeEnum, Offset(mDstBlendFactor, D), 1, &o2dDstBlendTable);
   addField("BlendColor", TypeColorF, Offset(mBlendColor, D));
   addField("ConstantForce", TypePoint2F, Offset(mConstantForce, D));
   addField("ConstantForceGravitic", TypeBool, Offset(mConstantForceGravitic, D));
   addField("ForceScale", TypeF32, Offset(mForceScale, D));
   addField("Immovable", TypeBool, Offset(mImmovable, D));
   addField("ForwardOnly", TypeBool, Offset(mForwardOnly, D));
   addField("AutoMassInertia", TypeBool, Offset(mAutoMassInertia, D));
   addField("Mass", TypeF32, Offset(mMass, D));
   addField("Inertia", TypeF32, Offset(mInertia, D));
   addField("Density", TypeF32, Offset(mDensity, D));
   addField("Friction", TypeF32, Offset(mFriction, D));
   addField("Restitution", TypeF32, Offset(mRestitution, D));
   addField("Damping", TypeF32, Offset(mDamping, D));
   addField("LinearVelocity", TypePoint2F, Offset(mLinearVelocity, D));
   addField("AngularVelocity", TypeF32, Offset(mAngularVelocity, D));
   addField("MinLinearVelocity", TypeF32, Offset(mMinLinearVelocity, D));
   addField("MaxLinearVelocity", TypeF32, Offset(mMaxLinearVelocity, D));
   addField("MinAngularVelocity", TypeF32, Offset(mMinAngularVelocity, D));
   addField("MaxAngularVelocity", TypeF32, Offset(mMaxAngularVelocity, D));
   addField("LinkPoints", TypePoint2FVector, Offset(mLinkPoints, D));
   addField("MountOffset", TypePoint2F, Offset(mMountOffset, D));
   addField("MountForce", TypeF32, Offset(mMountForce, D));
   addField("MountTrackRotation", TypeBool, Offset(mMountTrackRotation, D));
   addField("MountOwned", TypeBool, Offset(mMountOwned, D));
   addField("MountInheritAttributes", TypeBool, Offset(mMountInheritAttributes, D));
}

void o2dSceneObjectDatablock::onRemove()
{
   // Empties the set of users before the base class takes the datablock out. The objects keep
   // their field values, since applying a configuration copied them.
   mUsers.removeAllObjects();
   Parent::onRemove();
}

o2dSceneObjectDatablock* o2dSceneObjectDatablock::getDefault()
{
   // Null until a default is set, and null again once that datablock is deleted, so callers must
   // test the result.
   return defaultDatablock();
}

void o2dSceneObjectDatablock::setDefault(o2dSceneObjectDatablock* datablock)
{
   // Takes no ownership; a null argument leaves the program without a default.
   defaultDatablock() = datablock;
}

ConsoleFunction(setDefaultSceneObjectDatablock, void, 2, 2,
                "(datablock) The configuration new values are compared with.")
{
   // An unknown name or an object of another class fails the cast, and the present default stays
   // in force.
   if (auto* datablock = dynamic_cast<o2dSceneObjectDatablock*>(Sim::findObject(argv[1])))
   {
      o2dSceneObjectDatablock::setDefault(datablock);
   }
}

void registerO2DSceneObjectDatablock()
{
   // The class and the console function of this source each have a line here; a new one needs its
   // own.
   ConsoleDeclareClass(o2dSceneObjectDatablock);
   ConsoleDeclare(setDefaultSceneObjectDatablock);
}
