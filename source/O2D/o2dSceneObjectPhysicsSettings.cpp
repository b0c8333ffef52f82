// A scene object's material and forces: friction, restitution, density, mass, inertia, damping,
// force scale, immovability, one-time impulses, the constant force, rest, and whole materials
// copied from an o2dCollisionMaterialDatablock. The checks live here; the body stores what it
// is given.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dCollisionMaterialDatablock.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"


namespace
{
   // "x y" or x, y, then an optional gravitic flag; false after the method's message.
   bool readForce(S32 argc, const char** argv, const char* message, o2dVector& force, bool& gravitic)
   {
      // A console method's own arguments start at argv[2], because argv[0] holds the method name
      // and argv[1] the object, so argc is two more than what the script passed. The number of
      // elements in this first argument tells the two spellings apart.
      const U32 count = getStringElementCount(argv[2]);
      // Text such as "3 4" holds the whole vector, which leaves room for just one more argument,
      // the flag in argv[3]. With argc at 5 this form is refused, and since the count is 2 the
      // next branch does not take it either.
      if (count == 2 && argc <= 4)
      {
         force = getStringElementVector(argv[2]);
         gravitic = argc == 4 && strToBool(argv[3]);
         return true;
      }
      // One number needs a second one beside it, so argc must be at least 4. A call with 3, 4 and
      // true has argc 5 and gives force (3, 4) with gravitic on. With argc 4 the last argument is
      // read as y and never as the flag, so a single number followed by a flag becomes a vector.
      if (count == 1 && argc >= 4)
      {
         force = o2dVector(strToFloat(argv[2]), strToFloat(argv[3]));
         gravitic = argc == 5 && strToBool(argv[4]);
         return true;
      }
      // The message goes through "%s" so that a percent sign in it would not be taken as a format.
      // Neither output has been written on this path, so the caller's initial values stand and the
      // caller must test the result before applying anything.
      Con::warn("%s", message);
      return false;
   }

   // Hands over one value as an array of length one, so single numbers are turned into text by the
   // same formatter as the vector in getConstantForce(). The physics getters below return this
   // text rather than an F32.
   const char* formatFloat(F32 value)
   {
      return formatScriptFloats(1, &value);
   }
}

// ---- Native setters -----------------------------------------------------------------------------

void o2dSceneObject::setDynamicFriction(F32 friction)
{
   // A refused value leaves the body's earlier friction in place; it is not clamped to 0. Zero
   // itself is accepted. The script method setFriction() and setCollisionMaterial() both come
   // through here, so the rule is kept in one place.
   if (friction < 0.0f)
   {
      Con::warn("o2dSceneObject::setDynamicFriction() - Cannot have negative friction! (%f)", friction);
      return;
   }
   mPhysics.setDynamicFriction(friction);
}

void o2dSceneObject::setRestitution(F32 restitution)
{
   // Both ends are allowed, so 0 and 1 pass while 1.01 warns and the earlier restitution stays.
   if (restitution < 0.0f || restitution > 1.0f)
   {
      Con::warn("o2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (%f)", restitution);
      return;
   }
   mPhysics.setRestitution(restitution);
}

void o2dSceneObject::setDensity(F32 density)
{
   // Zero passes. Going straight to mPhysics.setDensity() would skip this check, which is why the
   // script method and the material copy call this setter instead.
   if (density < 0.0f)
   {
      Con::warn("o2dSceneObject::setDensity() - Cannot have negative density! (%f)", density);
      return;
   }
   mPhysics.setDensity(density);
}

void o2dSceneObject::setDamping(F32 damping)
{
   // As with friction and density, a negative value is dropped with a warning and the old damping
   // remains in force.
   if (damping < 0.0f)
   {
      Con::warn("o2dSceneObject::setDamping - Invalid Damping! (%f)", damping);
      return;
   }
   mPhysics.setDamping(damping);
}

void o2dSceneObject::setCollisionMaterial(const char* name)
{
   // An empty name is a quiet request to do nothing: no warning, and the current settings stay.
   // The name is read before any other test, so it must not be null.
   if (name[0] == '\0')
   {
      return;
   }
   // The name is looked up among all simulation objects, so it may belong to something of another
   // class; dynamic_cast turns that into null. Nothing has been copied when the warning below is
   // given, so a bad name leaves the object as it was.
   auto* material = o2dBaseDatablock::getIfValid(dynamic_cast<o2dCollisionMaterialDatablock*>(Sim::findObject(name)));
   if (!material)
   {
      Con::warn("o2dSceneObject::setCollisionMaterial() - Invalid o2dCollisionMaterialDatablock datablock (%s)", name);
      return;
   }
   // The values are copied one by one and no link to the datablock is kept here, so a later edit
   // of the material needs another call to reach this object. Friction, restitution, density and
   // damping pass the checked setters: one refused value warns and keeps the object's old one,
   // while the remaining values are still copied.
   setDynamicFriction(material->getFriction());
   setRestitution(material->getRestitution());
   // The auto flag goes in ahead of mass, inertia and density so that those calls meet the
   // material's setting and not the one the object had before. Keep it first when reordering.
   mPhysics.setAutoMassInertia(material->getAutoMassInertia());
   mPhysics.setMass(material->getMass());
   mPhysics.setInertialMoment(material->getInertialMoment());
   // Density comes after the explicit mass and inertia. With the auto flag on, a change of density
   // is what makes the body work out both anew, so the density then has the last word over the two
   // values just copied.
   setDensity(material->getDensity());
   mPhysics.setForceScale(material->getForceScale());
   setDamping(material->getDamping());
   mPhysics.setImmovable(material->getImmovable());
}

void o2dSceneObject::applyImpulse(const o2dVector& impulse, bool gravitic)
{
   // The scaling is done here, and the body receives a finished vector with no flag. With mass 3,
   // a gravitic impulse of (2, 0) is passed on as (6, 0); without the flag it stays (2, 0). The
   // mass is the one at the moment of the call.
   mPhysics.applyImpulse(gravitic ? impulse * mPhysics.getMass() : impulse);
}

// ---- Impulses and constant forces -----------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setImpulseForce, void, 3, 5,
              "(x y) or (x, y), then [gravitic] Adds the impulse to the velocity; a gravitic one is scaled "
              "by the mass.")
{
   o2dVector impulse;
   bool gravitic = false;
   // The impulse is applied once, and only if the arguments could be read; otherwise readForce()
   // has already warned and the object is left alone.
   if (readForce(argc, argv, "o2dSceneObject::setImpulseForce() - Invalid number of parameters!", impulse,
                 gravitic))
   {
      object->applyImpulse(impulse, gravitic);
   }
}

ConsoleMethod(o2dSceneObject, setImpulseForcePolar, void, 4, 5,
              "(angle, force, [gravitic]) The impulse of that size at that angle.")
{
   // Angle comes first and size second, both required by the minimum argc of 4. The optional flag
   // exists only when argc is 5, and the argc test must stand before argv[4] is read.
   object->applyImpulse(polarVector(strToFloat(argv[2]), strToFloat(argv[3])), argc == 5 && strToBool(argv[4]));
}

ConsoleMethod(o2dSceneObject, setConstantForce, void, 3, 5,
              "(x y) or (x, y), then [gravitic] The force applied every tick; a gravitic one is scaled by the "
              "mass.")
{
   o2dVector force;
   bool gravitic = false;
   if (readForce(argc, argv, "o2dSceneObject::setConstantForce() - Invalid number of parameters!", force,
                 gravitic))
   {
      // Unlike applyImpulse(), this passes the flag along with the unscaled force. The body
      // therefore keeps both, which lets the methods below change one and read the other back. The
      // call replaces the earlier constant force and does not add to it.
      object->getPhysics().setConstantForce(force, gravitic);
   }
}

ConsoleMethod(o2dSceneObject, setConstantForcePolar, void, 4, 5,
              "(angle, force, [gravitic]) The constant force of that size at that angle.")
{
   // Shares the argument layout of setImpulseForcePolar(), but the vector is stored as x and y. A
   // script that wants the angle back has to work it out from getConstantForce().
   object->getPhysics().setConstantForce(polarVector(strToFloat(argv[2]), strToFloat(argv[3])),
                                         argc == 5 && strToBool(argv[4]));
}

ConsoleMethod(o2dSceneObject, setConstantForceX, void, 3, 3, "(x) The constant force's x; y and gravitic kept.")
{
   // The body takes force and flag together in a single call, so changing one component means
   // reading the other and the flag back first. With a gravitic force of (3, 4), setting x to 7
   // stores (7, 4), still gravitic.
   o2dPhysics& physics = object->getPhysics();
   physics.setConstantForce(o2dVector(strToFloat(argv[2]), physics.getConstantForce().y),
                            physics.getGraviticConstantForce());
}

ConsoleMethod(o2dSceneObject, setConstantForceY, void, 3, 3, "(y) The constant force's y; x and gravitic kept.")
{
   o2dPhysics& physics = object->getPhysics();
   physics.setConstantForce(o2dVector(physics.getConstantForce().x, strToFloat(argv[2])),
                            physics.getGraviticConstantForce());
}

ConsoleMethod(o2dSceneObject, setGraviticConstantForce, void, 3, 3,
              "(gravitic) Whether the constant force is scaled by the mass; the force kept.")
{
   o2dPhysics& physics = object->getPhysics();
   // Feeds the stored vector back in with the new flag. Because the stored force is unscaled,
   // switching the flag on and off again does not alter its numbers.
   physics.setConstantForce(physics.getConstantForce(), strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, stopConstantForce, void, 2, 2, "() No constant force.")
{
   // Clears the flag as well as the force. A later setConstantForceX() or setConstantForceY() thus
   // starts from a force that is not gravitic, even if the stopped one was.
   object->getPhysics().setConstantForce(o2dVector(), false);
}

ConsoleMethod(o2dSceneObject, getConstantForce, const char*, 2, 2, "() The constant force.")
{
   // Returns the stored vector as given, before any scaling by mass, so a gravitic force must be
   // read together with getGraviticConstantForce() to know its effect.
   const o2dVector& force = object->getPhysics().getConstantForce();
   const F32 values[] = {force.x, force.y};
   return formatScriptFloats(2, values);
}

ConsoleMethod(o2dSceneObject, getConstantForceX, const char*, 2, 2, "() The constant force's x.")
{
   return formatFloat(object->getPhysics().getConstantForce().x);
}

ConsoleMethod(o2dSceneObject, getConstantForceY, const char*, 2, 2, "() The constant force's y.")
{
   return formatFloat(object->getPhysics().getConstantForce().y);
}

ConsoleMethod(o2dSceneObject, getGraviticConstantForce, bool, 2, 2, "() Whether the constant force is gravitic.")
{
   return object->getPhysics().getGraviticConstantForce();
}

ConsoleMethod(o2dSceneObject, setForceScale, void, 3, 3, "(scale) The factor on every force and impulse.")
{
   // Goes directly to the body with no range check at this level, so zero and negative factors are
   // passed on as given. Mass, inertia and their auto flag are handed over in the same direct way.
   object->getPhysics().setForceScale(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getForceScale, const char*, 2, 2, "() The factor on every force and impulse.")
{
   return formatFloat(object->getPhysics().getForceScale());
}

// ---- Rest and material ------------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setAtRest, void, 2, 2, "() Stops every velocity; later forces move it again.")
{
   object->getPhysics().setAtRest();
}

ConsoleMethod(o2dSceneObject, getAtRest, bool, 2, 2, "() Whether it neither moves nor turns.")
{
   const o2dPhysics& physics = object->getPhysics();
   // The linear test compares the squared speed with the threshold, which saves a square root and
   // means the speed itself may be anything under the root of O2D_EPSILON. The turning speed is
   // compared by its size, so a spin in either direction counts. Both must be small: an object
   // spinning on the spot is not at rest.
   return physics.getGrossLinearVelocity().lenSquared() < O2D_EPSILON &&
          mAbsF(physics.getGrossAngularVelocity()) < O2D_EPSILON;
}

ConsoleMethod(o2dSceneObject, setFriction, void, 3, 3, "(friction) The friction, 0 or more.")
{
   object->setDynamicFriction(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getFriction, const char*, 2, 2, "() The friction.")
{
   return formatFloat(object->getPhysics().getDynamicFriction());
}

ConsoleMethod(o2dSceneObject, setRestitution, void, 3, 3, "(restitution) The restitution, 0 to 1.")
{
   object->setRestitution(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getRestitution, const char*, 2, 2, "() The restitution.")
{
   return formatFloat(object->getPhysics().getRestitution());
}

ConsoleMethod(o2dSceneObject, setDensity, void, 3, 3,
              "(density) The density, 0 or more; with auto mass/inertia the mass follows.")
{
   // Uses the checked setter of the object and not the body's own. A refused density never reaches
   // the body, so it cannot set off a new mass either.
   object->setDensity(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getDensity, const char*, 2, 2, "() The density.")
{
   return formatFloat(object->getPhysics().getDensity());
}

ConsoleMethod(o2dSceneObject, setAutoMassInertia, void, 3, 3,
              "(on) Whether the next change of density, size or polygon recomputes mass and inertia.")
{
   // This only hands over the flag. A script that wants the mass to follow the density should turn
   // the flag on first and set the density afterwards, the same order as setCollisionMaterial()
   // uses.
   object->getPhysics().setAutoMassInertia(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getAutoMassInertia, bool, 2, 2, "() Whether mass and inertia follow the density.")
{
   return object->getPhysics().getAutoMassInertia();
}

ConsoleMethod(o2dSceneObject, setMass, void, 3, 3, "(mass) The mass; below 0.0001 the object cannot be moved.")
{
   // A mass set by hand lasts only until the next recomputation when the auto flag is on. Gravitic
   // impulses read this value each time they are applied.
   object->getPhysics().setMass(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getMass, const char*, 2, 2, "() The mass.")
{
   return formatFloat(object->getPhysics().getMass());
}

ConsoleMethod(o2dSceneObject, setInertialMoment, void, 3, 3, "(inertia) The inertial moment.")
{
   object->getPhysics().setInertialMoment(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getInertialMoment, const char*, 2, 2, "() The inertial moment.")
{
   return formatFloat(object->getPhysics().getInertialMoment());
}

ConsoleMethod(o2dSceneObject, setDamping, void, 3, 3, "(damping) The damping, 0 or more.")
{
   object->setDamping(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getDamping, const char*, 2, 2, "() The damping.")
{
   return formatFloat(object->getPhysics().getDamping());
}

ConsoleMethod(o2dSceneObject, setImmovable, void, 2, 3, "([immovable = true]) An immovable object stops.")
{
   // With no argument argc is 2 and the answer is true, so the bare call makes the object
   // immovable. The argc test comes first because argv[2] may be read only when it was passed.
   object->getPhysics().setImmovable(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getImmovable, bool, 2, 2, "() Whether it is immovable or has no mass.")
{
   // Asks for the resulting state and not for the flag given to setImmovable(). An object without
   // mass can therefore still answer true after setImmovable(false).
   return object->getPhysics().isStatic();
}

ConsoleMethod(o2dSceneObject, setCollisionMaterial, void, 3, 3,
              "(material) Copies an o2dCollisionMaterialDatablock's values.")
{
   object->setCollisionMaterial(argv[2]);
}

void registerO2DSceneObjectPhysicsSettings()
{
   // Every ConsoleMethod above has its line in this list. When a method is added, renamed or
   // removed, change the list with it, using the same class and method name.
   ConsoleDeclareMethod(o2dSceneObject, setImpulseForce);
   ConsoleDeclareMethod(o2dSceneObject, setImpulseForcePolar);
   ConsoleDeclareMethod(o2dSceneObject, setConstantForce);
   ConsoleDeclareMethod(o2dSceneObject, setConstantForcePolar);
   ConsoleDeclareMethod(o2dSceneObject, setConstantForceX);
   ConsoleDeclareMethod(o2dSceneObject, setConstantForceY);
   ConsoleDeclareMethod(o2dSceneObject, setGraviticConstantForce);
   ConsoleDeclareMethod(o2dSceneObject, stopConstantForce);
   ConsoleDeclareMethod(o2dSceneObject, getConstantForce);
   ConsoleDeclareMethod(o2dSceneObject, getConstantForceX);
   ConsoleDeclareMethod(o2dSceneObject, getConstantForceY);
   ConsoleDeclareMethod(o2dSceneObject, getGraviticConstantForce);
   ConsoleDeclareMethod(o2dSceneObject, setForceScale);
   ConsoleDeclareMethod(o2dSceneObject, getForceScale);
   ConsoleDeclareMethod(o2dSceneObject, setAtRest);
   ConsoleDeclareMethod(o2dSceneObject, getAtRest);
   ConsoleDeclareMethod(o2dSceneObject, setFriction);
   ConsoleDeclareMethod(o2dSceneObject, getFriction);
   ConsoleDeclareMethod(o2dSceneObject, setRestitution);
   ConsoleDeclareMethod(o2dSceneObject, getRestitution);
   ConsoleDeclareMethod(o2dSceneObject, setDensity);
   ConsoleDeclareMethod(o2dSceneObject, getDensity);
   ConsoleDeclareMethod(o2dSceneObject, setAutoMassInertia);
   ConsoleDeclareMethod(o2dSceneObject, getAutoMassInertia);
   ConsoleDeclareMethod(o2dSceneObject, setMass);
   ConsoleDeclareMethod(o2dSceneObject, getMass);
   ConsoleDeclareMethod(o2dSceneObject, setInertialMoment);
   ConsoleDeclareMethod(o2dSceneObject, getInertialMoment);
   ConsoleDeclareMethod(o2dSceneObject, setDamping);
   ConsoleDeclareMethod(o2dSceneObject, getDamping);
   ConsoleDeclareMethod(o2dSceneObject, setImmovable);
   ConsoleDeclareMethod(o2dSceneObject, getImmovable);
   ConsoleDeclareMethod(o2dSceneObject, setCollisionMaterial);
}
