// How scripts set and read an object's velocities and their limits, the loop and wave
// modifiers of its linear motion, and the switch that keeps forces and collision physics off it.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platformString.h"


namespace
{
   // Ties a type word that a script passes to setWaveMod to the o2dPhysics wave mode it selects.
   struct WaveType
   {
      const char* name;
      S32 mode;
   };

   // "NONE" is left out because setWaveMod handles it after searching this table: it takes no
   // frequency or amplitude from the script and may also switch the linear motion off.
   constexpr WaveType WaveTypes[] = {
      {"SINX", o2dPhysics::WaveSinX},
      {"COSX", o2dPhysics::WaveCosX},
      {"SINY", o2dPhysics::WaveSinY},
      {"COSY", o2dPhysics::WaveCosY},
   };
}

// The 3 and 4 count the method name and the object as the first two entries, so the script's own
// arguments start at argv[2], here and in the methods below. The pair may come as one "x y" string
// or as two separate numbers.
ConsoleMethod(o2dSceneObject, setLinearVelocity, void, 3, 4, "(x y) or (x, y) The linear velocity.")
{
   o2dVector velocity;
   // A failed read returns before the setter is reached, so the object keeps the velocity it had.
   if (!getVectorArguments(argc, argv, 2, velocity))
   {
      Con::warn("o2dSceneObject::setLinearVelocity - Invalid number of parameters!");
      return;
   }
   object->getPhysics().setGrossLinearVelocity(velocity);
}

ConsoleMethod(o2dSceneObject, setLinearVelocityX, void, 3, 3, "(x) The x of the linear velocity.")
{
   o2dPhysics& physics = object->getPhysics();
   // The setter takes a whole vector, so the present y is read back and sent along with the new x:
   // at (3, 4), an x of 10 sends (10, 4).
   physics.setGrossLinearVelocity(o2dVector(strToFloat(argv[2]), physics.getGrossLinearVelocity().y));
}

ConsoleMethod(o2dSceneObject, setLinearVelocityY, void, 3, 3, "(y) The y of the linear velocity.")
{
   o2dPhysics& physics = object->getPhysics();
   // The mirror of setLinearVelocityX: x is read back and only y comes from the script, so at (3,
   // 4) a y of 10 sends (3, 10).
   physics.setGrossLinearVelocity(o2dVector(physics.getGrossLinearVelocity().x, strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObject, setLinearVelocityPolar, void, 4, 4,
              "(angle, speed) The linear velocity along the angle: 0 faces up, 90 right.")
{
   // Up is negative y in this convention, so angle 90 with speed 5 stands for (5, 0) and angle 0
   // with speed 5 for (0, -5). getLinearVelocityPolar goes the other way.
   object->getPhysics().setGrossLinearVelocity(polarVector(strToFloat(argv[2]), strToFloat(argv[3])));
}

ConsoleMethod(o2dSceneObject, getLinearVelocity, const char*, 2, 2, "() The linear velocity.")
{
   const o2dVector& velocity = object->getPhysics().getGrossLinearVelocity();
   const F32 values[] = {velocity.x, velocity.y};
   return formatScriptFloats(2, values);
}

ConsoleMethod(o2dSceneObject, getLinearVelocityX, F32, 2, 2, "() The x of the linear velocity.")
{
   return object->getPhysics().getGrossLinearVelocity().x;
}

ConsoleMethod(o2dSceneObject, getLinearVelocityY, F32, 2, 2, "() The y of the linear velocity.")
{
   return object->getPhysics().getGrossLinearVelocity().y;
}

ConsoleMethod(o2dSceneObject, getLinearVelocityPolar, const char*, 2, 2,
              "() The linear velocity's angle (-180 to 180) and speed.")
{
   const o2dVector& velocity = object->getPhysics().getGrossLinearVelocity();
   // Passing x first and negating y measures the angle from up, growing toward the right: (5, 0)
   // gives 90 and 5, (0, -5) gives 0 and 5. The angle stays within half a turn either way, so a
   // velocity set at 270 reads back as -90.
   const F32 values[] = {mAtan2F(velocity.x, -velocity.y) * 180.0f / M_PI_F, velocity.len()};
   return formatScriptFloats(2, values);
}

ConsoleMethod(o2dSceneObject, setAngularVelocity, void, 3, 3, "(degreesPerSecond) The angular velocity.")
{
   object->getPhysics().setGrossAngularVelocity(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getAngularVelocity, F32, 2, 2, "() The angular velocity.")
{
   return object->getPhysics().getGrossAngularVelocity();
}

ConsoleMethod(o2dSceneObject, setMinLinearVelocity, void, 3, 3, "(speed) Slower velocities become rest.")
{
   // Like the other three limit setters, this hands the parsed number straight on without
   // comparing the minimum with the maximum; the limits take effect in o2dPhysics.
   object->getPhysics().setMinLinearVelocity(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, setMaxLinearVelocity, void, 3, 3, "(speed) Faster velocities are cut to it.")
{
   object->getPhysics().setMaxLinearVelocity(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, setMinAngularVelocity, void, 3, 3, "(speed) Slower turns become rest.")
{
   object->getPhysics().setMinAngularVelocity(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, setMaxAngularVelocity, void, 3, 3, "(speed) Faster turns are cut to it.")
{
   object->getPhysics().setMaxAngularVelocity(strToFloat(argv[2]));
}

ConsoleMethod(o2dSceneObject, getMinLinearVelocity, F32, 2, 2, "() The least linear speed.")
{
   return object->getPhysics().getMinLinearVelocity();
}

ConsoleMethod(o2dSceneObject, getMaxLinearVelocity, F32, 2, 2, "() The greatest linear speed.")
{
   return object->getPhysics().getMaxLinearVelocity();
}

ConsoleMethod(o2dSceneObject, getMinAngularVelocity, F32, 2, 2, "() The least angular speed.")
{
   return object->getPhysics().getMinAngularVelocity();
}

ConsoleMethod(o2dSceneObject, getMaxAngularVelocity, F32, 2, 2, "() The greatest angular speed.")
{
   return object->getPhysics().getMaxAngularVelocity();
}

ConsoleMethod(o2dSceneObject, setLoopVel, void, 7, 76,
              "(x, y, acceleration, time, keepStartVelocity) Pulls the object toward the whole-number point "
              "for the time.")
{
   // Both coordinates pass through an integer before becoming F32, so a fraction given by the
   // script does not reach the loop. Acceleration and time keep theirs.
   const o2dVector centre(F32(strToInt(argv[2])), F32(strToInt(argv[3])));
   object->getPhysics().setLoop(centre, strToFloat(argv[4]), strToFloat(argv[5]), strToBool(argv[6]));
   // Counted on each call, also when a loop was already running, so getLoopMoveCount tells how
   // many were started and not how many are active.
   object->countLoopMove();
}

ConsoleMethod(o2dSceneObject, isLoopMoving, bool, 2, 2, "() Whether a loop pull runs.")
{
   return object->getPhysics().isLoopMoving();
}

ConsoleMethod(o2dSceneObject, getLoopMoveCount, S32, 2, 2, "() The number of loop pulls started.")
{
   return object->getLoopMoveCount();
}

ConsoleMethod(o2dSceneObject, setWaveMod, void, 5, 5,
              "(type, frequency, amplitude) Adds a wave to the linear motion: SINX, COSX, SINY, COSY or NONE.")
{
   o2dPhysics& physics = object->getPhysics();
   // Comes before the type is looked up, because the wave acts on the linear motion and needs it
   // active even when the object's own velocity is zero.
   physics.setGrossLinearActive(true);
   for (const WaveType& type : WaveTypes)
   {
      if (strCompare(argv[2], type.name) == 0)
      {
         // Returning here leaves the linear motion active for the new wave and skips the "NONE"
         // handling below.
         physics.setWave(type.mode, strToFloat(argv[3]), strToFloat(argv[4]));
         return;
      }
   }
   if (strCompare(argv[2], "NONE") == 0)
   {
      // The two 1.0 values only fill the parameters. The script must still pass a frequency and an
      // amplitude with "NONE", since the argument count is fixed at 5, but they are not read.
      physics.setWave(o2dPhysics::WaveNone, 1.0f, 1.0f);
      // Linear motion is switched off again only for an object that has no velocity of its own.
      // One moving at (5, 0) loses its wave but has to keep travelling, which switching off would
      // prevent.
      if (physics.getGrossLinearVelocity().isNearZero())
      {
         physics.setGrossLinearActive(false);
      }
   }
}

ConsoleMethod(o2dSceneObject, setPhysicsSuppress, void, 3, 3,
              "(suppress) Brings the object to rest and keeps forces and collision physics off it.")
{
   object->getPhysics().setPhysicsSuppress(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getPhysicsSuppress, bool, 2, 2, "() Whether physics is suppressed.")
{
   return object->getPhysics().getPhysicsSuppress();
}

// Lists each method defined above once; a method added to this group needs its own line here as
// well.
void registerO2DSceneObjectVelocity()
{
   ConsoleDeclareMethod(o2dSceneObject, setLinearVelocity);
   ConsoleDeclareMethod(o2dSceneObject, setLinearVelocityX);
   ConsoleDeclareMethod(o2dSceneObject, setLinearVelocityY);
   ConsoleDeclareMethod(o2dSceneObject, setLinearVelocityPolar);
   ConsoleDeclareMethod(o2dSceneObject, getLinearVelocity);
   ConsoleDeclareMethod(o2dSceneObject, getLinearVelocityX);
   ConsoleDeclareMethod(o2dSceneObject, getLinearVelocityY);
   ConsoleDeclareMethod(o2dSceneObject, getLinearVelocityPolar);
   ConsoleDeclareMethod(o2dSceneObject, setAngularVelocity);
   ConsoleDeclareMethod(o2dSceneObject, getAngularVelocity);
   ConsoleDeclareMethod(o2dSceneObject, setMinLinearVelocity);
   ConsoleDeclareMethod(o2dSceneObject, setMaxLinearVelocity);
   ConsoleDeclareMethod(o2dSceneObject, setMinAngularVelocity);
   ConsoleDeclareMethod(o2dSceneObject, setMaxAngularVelocity);
   ConsoleDeclareMethod(o2dSceneObject, getMinLinearVelocity);
   ConsoleDeclareMethod(o2dSceneObject, getMaxLinearVelocity);
   ConsoleDeclareMethod(o2dSceneObject, getMinAngularVelocity);
   ConsoleDeclareMethod(o2dSceneObject, getMaxAngularVelocity);
   ConsoleDeclareMethod(o2dSceneObject, setLoopVel);
   ConsoleDeclareMethod(o2dSceneObject, isLoopMoving);
   ConsoleDeclareMethod(o2dSceneObject, getLoopMoveCount);
   ConsoleDeclareMethod(o2dSceneObject, setWaveMod);
   ConsoleDeclareMethod(o2dSceneObject, setPhysicsSuppress);
   ConsoleDeclareMethod(o2dSceneObject, getPhysicsSuppress);
}
