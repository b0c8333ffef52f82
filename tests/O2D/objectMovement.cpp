// Scripts move objects: velocities with their limits and polar form, targets with moveTo and
// rotateTo, turning over time, the loop and wave modifiers and the argument forms.
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Scripts steer one freshly added object, and the outcome is read back through script getters
   // or straight from its physics state. Expectations compare returned text, printed messages or
   // raw floats, and tick lets time pass so that targets, turns and modifiers take effect.
   // Statements within a test build on each other: limits, rotations and velocities set earlier
   // still hold later on, so reordering lines changes results.
   class ObjectMovement : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         mThing = addObject("Thing");
      }

      // Not deleted here; scripts reach the same object by the name Thing.
      o2dSceneObject* mThing = nullptr;
   };

   TEST_F(ObjectMovement, PolarVelocitiesFaceUpAtZeroAndRightAtNinety)
   {
      struct Case
      {
         const char* angle;
         F32 x;
         F32 y;
      };
      // The angle runs clockwise from up, with y growing downward: x is speed times sine, y is
      // minus speed times cosine. So 0 gives (0, -10), 90 gives (10, 0), and 450 points the same
      // way as 90.
      for (const Case& entry : {Case{"90", 10.0f, 0.0f}, Case{"450", 10.0f, 0.0f}, Case{"0", 0.0f, -10.0f},
                                Case{"180", 0.0f, 10.0f}, Case{"-90", -10.0f, 0.0f}})
      {
         SCOPED_TRACE(entry.angle);
         run(std::string("Thing.setLinearVelocityPolar(") + entry.angle + ", 10);");
         const o2dVector& velocity = mThing->getPhysics().getGrossLinearVelocity();
         EXPECT_NEAR(velocity.x, entry.x, 0.0001f);
         EXPECT_NEAR(velocity.y, entry.y, 0.0001f);
      }
      run("Thing.setLinearVelocityPolar(90, 10);");
      EXPECT_EQ(run("return Thing.getLinearVelocityPolar();"), "90.000000 10.000000");
      run("Thing.setLinearVelocityPolar(180, 10);");
      // Straight down may read as 180 or -180, depending on a tiny sine remainder, so the sign is
      // dropped.
      EXPECT_EQ(run("return mAbs(getWord(Thing.getLinearVelocityPolar(), 0));"), "180");
   }

   TEST_F(ObjectMovement, VelocityLimitsClampWhatIsSetNext)
   {
      // (30, 40) has length 50, so the limit of 5 scales both parts by 0.1 and keeps the
      // direction.
      run("Thing.setMaxLinearVelocity(5); Thing.setLinearVelocity(30, 40);");
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "3.000000 4.000000");
      // A velocity under the minimum drops to zero instead of being raised: (1, 1) is about 1.41
      // long, below 5.
      run("Thing.setMaxLinearVelocity(100); Thing.setMinLinearVelocity(5); Thing.setLinearVelocity(\"1 1\");");
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "0.000000 0.000000");
      // A minimum above the maximum is capped at it, so 200 becomes 100.
      run("Thing.setMinLinearVelocity(200);");
      EXPECT_EQ(run("return Thing.getMinLinearVelocity();"), "100");
      // A negative maximum is stored as 0, which then clamps the 7 to 0.
      run("Thing.setMaxLinearVelocity(-3); Thing.setMinLinearVelocity(0); Thing.setLinearVelocityX(7);");
      EXPECT_EQ(run("return Thing.getMaxLinearVelocity() SPC Thing.getLinearVelocityX();"), "0 0");
      run("Thing.setMaxAngularVelocity(-1);");
      EXPECT_EQ(run("return Thing.getMaxAngularVelocity();"), "0");
      EXPECT_EQ(messages("Thing.setLinearVelocity(\"1 2\", 3);"),
                std::vector<std::string>{"o2dSceneObject::setLinearVelocity - Invalid number of parameters!"});
   }

   TEST_F(ObjectMovement, RotateToTurnsTheShorterWay)
   {
      struct Case
      {
         const char* from;
         const char* call;
         const char* velocity;
      };
      // From 10 to 350 is 340 forward but 20 back, hence -10. At exactly half a turn the velocity
      // takes the sign opposite to target minus start, and a negative speed counts by its size
      // alone.
      const Case cases[] = {
         {"10", "Thing.rotateTo(350, 10);", "-10"},
         {"170", "Thing.rotateTo(350, 10);", "-10"},
         {"350", "Thing.rotateTo(170, 10);", "10"},
         {"0", "Thing.rotateTo(90, -45);", "45"},
      };
      for (const Case& entry : cases)
      {
         SCOPED_TRACE(entry.call);
         run(std::string("Thing.setRotation(") + entry.from + ");");
         EXPECT_EQ(messages(entry.call), std::vector<std::string>{});
         EXPECT_EQ(run("return Thing.getAngularVelocity();"), entry.velocity);
      }
      run("Thing.setRotation(0);");
      // A zero speed is reported and leaves no turning, yet the target of 90 is still stored and
      // active.
      EXPECT_EQ(messages("Thing.rotateTo(90, 0);"),
                std::vector<std::string>{"o2dSceneObject::rotateTo() - 'angularSpeed' must be greater than zero!"});
      EXPECT_EQ(run("return Thing.getAngularVelocity();"), "0");
      EXPECT_TRUE(mThing->getPhysics().getRotationTargetActive());
      EXPECT_EQ(mThing->getPhysics().getRotationTarget(), 90.0f);
   }

   TEST_F(ObjectMovement, MoveToCallsBackOnceAndSnapsOntoTheTarget)
   {
      run("function Thing::onPositionTarget(%this) { $arrived++; }");
      run("Thing.moveTo(\"10 0\", 100, true, true);");
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "100.000000 0.000000");
      // Covering 10 units at speed 100 takes 0.1 seconds; ten ticks run past that, so a repeated
      // callback would count beyond 1.
      tick(10);
      EXPECT_EQ(variable("arrived"), "1");
      EXPECT_EQ(run("return Thing.getPosition();"), "10.000000 0.000000");
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "0.000000 0.000000");

      // The object is already on the target, so there is no direction to move in.
      run("Thing.moveTo(10, 0, 50);");
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "0.000000 0.000000");
      EXPECT_EQ(messages("Thing.moveTo(\"1 2\", 3, 1, 1, 1, 1, 1);"),
                std::vector<std::string>{"o2dSceneObject::moveTo() - Invalid number of parameters!"});
      EXPECT_EQ(messages("Thing.setPositionTarget(1);"),
                std::vector<std::string>{"o2dSceneObject::setPositionTarget() - Invalid number of parameters!"});
   }

   TEST_F(ObjectMovement, TargetsStoreTheirDefaultsAndMargins)
   {
      run("Thing.setPositionTarget(10, 20);");
      const o2dPhysics& physics = mThing->getPhysics();
      EXPECT_TRUE(physics.getPositionTargetActive());
      EXPECT_FLOAT_EQ(physics.getPositionTargetMargin(), 0.1f);
      // The margin is kept as a magnitude with a floor: -0.5 becomes 0.5, and 0 becomes 0.001.
      run("Thing.setPositionTarget(\"10 20\", true, false, true, -0.5);");
      EXPECT_FLOAT_EQ(physics.getPositionTargetMargin(), 0.5f);
      run("Thing.setPositionTarget(10, 20, true, false, true, 0);");
      EXPECT_FLOAT_EQ(physics.getPositionTargetMargin(), 0.001f);
      run("Thing.setPositionTargetOff(); Thing.setRotationTarget(-90);");
      EXPECT_FALSE(physics.getPositionTargetActive());
      // Unlike a plain rotation, a negative target is wrapped: -90 is held as 270.
      EXPECT_EQ(physics.getRotationTarget(), 270.0f);
   }

   TEST_F(ObjectMovement, TurningOverTimeComparesItsDirectionExactly)
   {
      // The direction word is case-sensitive: cw ends at -90, while CW ends at 90.
      run("Thing.rotateOverTime(90, \"cw\", 1, 0);");
      tick(40);
      EXPECT_NEAR(mThing->getPhysics().getRotation(), -90.0f, 0.001f);
      run("Thing.setRotation(0); Thing.rotateOverTime(90, \"CW\", 1, 0);");
      tick(40);
      EXPECT_NEAR(mThing->getPhysics().getRotation(), 90.0f, 0.001f);

      run("Thing.setMountRotation(725);");
      EXPECT_EQ(run("return Thing.getMountRotation();"), "5");
      // One tick is 0.032 seconds, and 31.25 degrees a second over it is exactly 1, taking 5 to 6.
      run("Thing.setAutoMountRotation(31.25);");
      tick();
      EXPECT_EQ(run("return Thing.getMountRotation();"), "6");
   }

   TEST_F(ObjectMovement, ForwardSpeedNeedsForwardMovementAndRefusesNegativeSpeeds)
   {
      // Without forward-only movement the call has no effect and prints nothing.
      EXPECT_EQ(messages("Thing.setForwardSpeed(5);"), std::vector<std::string>{});
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "0.000000 0.000000");
      run("Thing.setForwardMovementOnly(true); Thing.setForwardSpeed(5);");
      EXPECT_EQ(run("return Thing.getForwardMovementOnly() SPC Thing.getLinearVelocityY();"), "1 5");
      EXPECT_EQ(messages("Thing.setForwardSpeed(-1);"),
                std::vector<std::string>{"o2dSceneObject::setForwardSpeed() - Negative speed is not allowed!"});
   }

   TEST_F(ObjectMovement, LoopAndWaveModifiersMoveTheObjectForTheirTime)
   {
      run("Thing.setLinearVelocity(5, 0); Thing.setLoopVel(0, 0, 10, 0.1, true);");
      EXPECT_EQ(run("return Thing.isLoopMoving() SPC Thing.getLoopMoveCount();"), "1 1");
      // Four ticks make 0.128 seconds, past the 0.1 given, so the loop has ended and the earlier
      // velocity is back.
      tick(4);
      EXPECT_EQ(run("return Thing.isLoopMoving();"), "0");
      EXPECT_EQ(run("return Thing.getLinearVelocity();"), "5.000000 0.000000");
      // With zero time no loop is left running, but the call still raises the count.
      run("Thing.setLoopVel(1, 1, 0, 0, false, 7, 8);");
      EXPECT_EQ(run("return Thing.isLoopMoving() SPC Thing.getLoopMoveCount();"), "0 2");

      // Velocity and position are zeroed first, so a shift in y comes from the wave and x must
      // stay exactly 0.
      run("Thing.setLinearVelocity(0, 0); Thing.setPosition(0, 0); Thing.setWaveMod(\"SINY\", 6.2832, 2);");
      tick();
      EXPECT_GT(mThing->getPhysics().getPosition().y, 0.0f);
      EXPECT_EQ(mThing->getPhysics().getPosition().x, 0.0f);
      run("Thing.setWaveMod(\"NONE\", 0, 0); Thing.setPosition(0, 0);");
      tick();
      EXPECT_EQ(run("return Thing.getPosition();"), "0.000000 0.000000");

      run("Thing.setLinearVelocity(3, 0); Thing.setPhysicsSuppress(true);");
      EXPECT_EQ(run("return Thing.getPhysicsSuppress() SPC Thing.getLinearVelocity();"), "1 0.000000 0.000000");
   }
}
