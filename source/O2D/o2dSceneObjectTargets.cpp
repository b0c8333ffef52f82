// How scripts make an object move or turn by itself: toward a position or rotation target,
// along its facing only, with an auto rotation, by an angle over a time, or swaying. The body
// (o2dPhysics) runs the motion in the scene's ticks.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
   // A target's optional settings from argument first on: autoStop, callback, snap, margin.
   struct TargetSettings
   {
      // These values hold for whatever the script leaves out.
      bool autoStop = true;
      bool callback = false;
      bool snap = true;
      F32 margin = 0.1f;

      // Settings go by position, so one can be given only with all those before it. With first = 3
      // and argc = 5, argv[3] sets autoStop, argv[4] sets callback, and snap and margin keep their
      // defaults.
      TargetSettings(S32 argc, const char** argv, S32 first)
      {
         bool* flags[] = {&autoStop, &callback, &snap};
         for (S32 index = 0; index < 3; index++)
         {
            if (argc > first + index)
            {
               *flags[index] = strToBool(argv[first + index]);
            }
         }
         if (argc > first + 3)
         {
            margin = strToFloat(argv[first + 3]);
         }
      }
   };

   // A target point given as x, y or as "x y" at argv[2], followed by extra values (a speed)
   // and then the settings. False for a shape the method does not take.
   bool readTarget(S32 argc, const char** argv, S32 extra, o2dVector& target, S32& next)
   {
      // The count tells the two shapes apart: "10" is one element and needs a separate y, while
      // "10 20" holds the whole point.
      const U32 elements = getStringElementCount(argv[2]);
      // The 4 counts the method name, the object, x and y. With moveTo's one extra value argc must
      // be at least 5, else the speed would be missing.
      if (elements == 1 && argc >= 4 + extra)
      {
         target = o2dVector(strToFloat(argv[2]), strToFloat(argv[3]));
         next = 4;
         return true;
      }
      // The 7 counts name, object, point and four settings. The console's own limit allows for the
      // longer x, y shape, so one argument too many has to be caught here.
      if (elements == 2 && argc <= 7 + extra)
      {
         target = getStringElementVector(argv[2]);
         next = 3;
         return true;
      }
      return false;
   }

   // Brings angles into one positive turn so that they can be compared: -90 becomes 270 and 370
   // becomes 10.
   F32 wrapDegrees(F32 degrees)
   {
      const F32 wrapped = fmod360(degrees);
      return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
   }
}

// The limits 3 and 8 count the method name and the object, so the script's first argument is
// argv[2]. The upper limit fits x and y given separately with all four settings.
ConsoleMethod(o2dSceneObject, setPositionTarget, void, 3, 8,
              "(x y, [autoStop], [callback], [snap], [margin]) A position the object stops at when it gets there.")
{
   o2dVector target;
   S32 next = 0;
   if (!readTarget(argc, argv, 0, target, next))
   {
      Con::warn("o2dSceneObject::setPositionTarget() - Invalid number of parameters!");
      return;
   }
   const TargetSettings settings(argc, argv, next);
   object->getPhysics().setPositionTarget(target, settings.autoStop, settings.callback, settings.snap,
                                          settings.margin);
}

ConsoleMethod(o2dSceneObject, setPositionTargetOff, void, 2, 2, "() Drops the position target.")
{
   object->getPhysics().setPositionTargetOff();
}

ConsoleMethod(o2dSceneObject, setRotationTarget, void, 3, 7,
              "(angle, [autoStop], [callback], [snap], [margin]) A rotation the object stops at when it gets there.")
{
   // The angle takes one argument, so the settings start at argv[3].
   const TargetSettings settings(argc, argv, 3);
   object->getPhysics().setRotationTarget(strToFloat(argv[2]), settings.autoStop, settings.callback, settings.snap,
                                          settings.margin);
}

ConsoleMethod(o2dSceneObject, setRotationTargetOff, void, 2, 2, "() Drops the rotation target.")
{
   object->getPhysics().setRotationTargetOff();
}

ConsoleMethod(o2dSceneObject, moveTo, void, 4, 9,
              "(x y, speed, [autoStop], [callback], [snap], [margin]) Moves straight toward the point.")
{
   o2dVector target;
   S32 next = 0;
   if (!readTarget(argc, argv, 1, target, next))
   {
      Con::warn("o2dSceneObject::moveTo() - Invalid number of parameters!");
      return;
   }
   // next points past the point: for "30 40" the speed is argv[3] and the settings start at
   // argv[4], while for 30, 40 they are argv[4] and argv[5].
   const F32 speed = strToFloat(argv[next]);
   const TargetSettings settings(argc, argv, next + 1);
   o2dPhysics& physics = object->getPhysics();
   physics.setPositionTarget(target, settings.autoStop, settings.callback, settings.snap, settings.margin);
   // Drops the motion so far, so that the object moves straight at the target with nothing left
   // over from before.
   physics.clearLinearVelocities();
   o2dVector velocity = target - physics.getPosition();
   // At the target already, the offset has no direction and the velocity stays zero. Otherwise the
   // offset is brought to the length of the speed: from 0 0 to 30 40 at speed 10 gives 6 8.
   if (velocity.len() > 0.0f)
   {
      velocity.normaliseSafeTo(speed);
   }
   physics.setGrossLinearVelocity(velocity);
}

ConsoleMethod(o2dSceneObject, rotateTo, void, 4, 8,
              "(angle, speed, [autoStop], [callback], [snap], [margin]) Turns the shorter way to the angle.")
{
   const F32 angle = strToFloat(argv[2]);
   // The sign is dropped because the direction is chosen below.
   const F32 speed = mAbsF(strToFloat(argv[3]));
   if (speed == 0.0f)
   {
      Con::warn("o2dSceneObject::rotateTo() - 'angularSpeed' must be greater than zero!");
   }
   const TargetSettings settings(argc, argv, 4);
   o2dPhysics& physics = object->getPhysics();
   physics.setRotationTarget(angle, settings.autoStop, settings.callback, settings.snap, settings.margin);
   // A constant turn or a spin still running would add to the velocity set below, so both are
   // ended first.
   physics.setAutoRotation(0.0f);
   physics.clearAngularVelocities();
   const F32 current = wrapDegrees(physics.getRotation());
   const F32 target = wrapDegrees(angle);
   // Nothing to turn. The rotation target stays set and the object stands still.
   if (current == target)
   {
      return;
   }
   // Compares the direct way with the way through 0. From 350 to 10 the direct way is 340 and the
   // other 20, so it turns by +1; from 10 to 350 it turns by -1. At exactly 180 either way the
   // comparison fails and the way through 0 is taken.
   F32 direction;
   if (current < target)
   {
      direction = target - current < current + 360.0f - target ? 1.0f : -1.0f;
   }
   else
   {
      direction = current - target < target + 360.0f - current ? -1.0f : 1.0f;
   }
   physics.setGrossAngularVelocity(direction * speed);
}

ConsoleMethod(o2dSceneObject, setForwardMovementOnly, void, 3, 3, "(on) Moves only along its facing.")
{
   object->getPhysics().setForwardMovementOnly(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getForwardMovementOnly, bool, 2, 2, "() Whether it moves only along its facing.")
{
   return object->getPhysics().getForwardMovementOnly();
}

ConsoleMethod(o2dSceneObject, setForwardSpeed, void, 3, 3, "(speed) Its speed along its facing.")
{
   const F32 speed = strToFloat(argv[2]);
   if (speed < 0.0f)
   {
      Con::warn("o2dSceneObject::setForwardSpeed() - Negative speed is not allowed!");
      return;
   }
   // Without forward-only movement the call changes nothing, so that mode has to be switched on
   // first. The speed goes into the y component, with x zero.
   if (object->getPhysics().getForwardMovementOnly())
   {
      object->getPhysics().setGrossLinearVelocity(o2dVector(0.0f, speed));
   }
}

ConsoleMethod(o2dSceneObject, setAutoRotation, void, 3, 3, "(degreesPerSecond) A constant turn.")
{
   object->getPhysics().setAutoRotation(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getAutoRotation, F32, 2, 2, "() The constant turn per second.")
{
   return object->getPhysics().getAutoRotation();
}

ConsoleMethod(o2dSceneObject, rotateOverTime, void, 6, 6,
              "(amount, direction, time, callback) Turns by the amount over the time, clockwise with \"CW\".")
{
   const F32 amount = strToFloat(argv[2]);
   // Degrees per second without a sign: 90 over 2 seconds gives 45, whichever way it turns.
   const F32 speed = mAbsF(amount / strToFloat(argv[4]));
   o2dPhysics& physics = object->getPhysics();
   // Text that does not compare equal to "CW" turns the other way. Amount and speed change sign
   // together: 90 over 2 seconds becomes -90 at -45.
   if (strCompare(argv[3], "CW") == 0)
   {
      physics.startRotateOverTime(amount, speed);
   }
   else
   {
      physics.startRotateOverTime(-amount, -speed);
   }
   physics.setRotateCallback(strToBool(argv[5]));
}

ConsoleMethod(o2dSceneObject, addRotAccel, void, 4, 4,
              "(acceleration, delay) Speeds the turn over time up from the delay on; two at most.")
{
   object->getPhysics().addRotateAcceleration(strToFloat(argv[2]), strToFloat(argv[3]));
}

ConsoleMethod(o2dSceneObject, sway, void, 6, 6,
              "(arc, time, minimumAngularVelocity, startClockwise) Sways back and forth until stopped.")
{
   object->getPhysics().startSway(strToFloat(argv[2]), strToFloat(argv[3]), strToFloat(argv[4]), strToBool(argv[5]));
}

ConsoleMethod(o2dSceneObject, stopSway, void, 2, 2, "() Stops the sway.")
{
   object->getPhysics().stopSway();
}

// A console method defined above needs its line here as well.
void registerO2DSceneObjectTargets()
{
   ConsoleDeclareMethod(o2dSceneObject, setPositionTarget);
   ConsoleDeclareMethod(o2dSceneObject, setPositionTargetOff);
   ConsoleDeclareMethod(o2dSceneObject, setRotationTarget);
   ConsoleDeclareMethod(o2dSceneObject, setRotationTargetOff);
   ConsoleDeclareMethod(o2dSceneObject, moveTo);
   ConsoleDeclareMethod(o2dSceneObject, rotateTo);
   ConsoleDeclareMethod(o2dSceneObject, setForwardMovementOnly);
   ConsoleDeclareMethod(o2dSceneObject, getForwardMovementOnly);
   ConsoleDeclareMethod(o2dSceneObject, setForwardSpeed);
   ConsoleDeclareMethod(o2dSceneObject, setAutoRotation);
   ConsoleDeclareMethod(o2dSceneObject, getAutoRotation);
   ConsoleDeclareMethod(o2dSceneObject, rotateOverTime);
   ConsoleDeclareMethod(o2dSceneObject, addRotAccel);
   ConsoleDeclareMethod(o2dSceneObject, sway);
   ConsoleDeclareMethod(o2dSceneObject, stopSway);
}
