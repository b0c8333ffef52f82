/*
 * Exposes the material's nine values to script and data files by tying a field name to each
 * member's offset, so no setter code runs when a field is assigned.
 */
#include "O2D/o2dCollisionMaterialDatablock.h"

#include "console/consoleObject.h"

ImplementConsoleClass(o2dCollisionMaterialDatablock);

void o2dCollisionMaterialDatablock::initPersistFields()
{
   // Offset needs the class by name, and the members are private, so the registration has to stay
   // inside a member function.
   typedef o2dCollisionMaterialDatablock M;
   Parent::initPersistFields();
   addField("friction", TypeF32, Offset(mFriction, M));
   addField("restitution", TypeF32, Offset(mRestitution, M));
   addField("density", TypeF32, Offset(mDensity, M));
   addField("mass", TypeF32, Offset(mMass, M));
   addField("inertialmoment", TypeF32, Offset(mInertialMoment, M));
   addField("forceScale", TypeF32, Offset(mForceScale, M));
   addField("damping", TypeF32, Offset(mDamping, M));
   addField("automassinertia", TypeBool, Offset(mAutoMassInertia, M));
   addField("immovable", TypeBool, Offset(mImmovable, M));
}

void registerO2DCollisionMaterialDatablock()
{
   ConsoleDeclareClass(o2dCollisionMaterialDatablock);
}
