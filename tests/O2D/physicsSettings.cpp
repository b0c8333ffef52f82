// How scripts set an object's material and forces: impulses with and without the mass, polar
// vectors, the constant force's argument forms, the range checks of the material values, what
// makes an object immovable, and whole materials from a datablock.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   // Fixture whose tests drive one object named Thing through console script and then check three
   // things: values read back through script, the object's physics state in C++, and the exact
   // messages printed.
   class PhysicsSettings : public SceneScriptTest
   {
   protected:
      // The base fixture has to be set up first, because addObject is its helper. Each test starts
      // with a fresh Thing, so settings made in one test don't reach the next.
      void SetUp() override
      {
         SceneScriptTest::SetUp();
         mObject = addObject("Thing");
      }

      // Reads the velocity straight from the physics as floats, so the comparisons don't depend on
      // how script prints numbers.
      const o2dVector& velocity() const { return mObject->getPhysics().getGrossLinearVelocity(); }

      // The same object that scripts address as Thing; null until SetUp has run.
      o2dSceneObject* mObject = nullptr;
   };

   // An impulse changes the velocity at once, so each case can be checked without ticking the
   // scene. A plain impulse of 1 gives velocity 1 even at mass 2; with the gravitic flag it gives
   // 1 x 2 = 2.
   TEST_F(PhysicsSettings, ImpulsesAddToTheVelocityAndGraviticOnesAreScaledByTheMass)
   {
      struct Case
      {
         const char* script;
         F32 x;
         F32 y;
      };
      // Polar arguments are angle in degrees, then strength. Angle 0 points up, which is negative
      // y, and 90 points right, so 90 with 10 gives (10, 0). 450 is one full turn past 90 and
      // gives the same result. 180 with 5 points down, and the flag doubles it by the mass to (0,
      // 10).
      const Case cases[] = {
         {"Thing.setImpulseForce(\"1 0\");", 1.0f, 0.0f},
         {"Thing.setImpulseForce(\"1 0\", true);", 2.0f, 0.0f},
         {"Thing.setImpulseForce(1, 3);", 1.0f, 3.0f},
         {"Thing.setImpulseForce(1, 3, 1);", 2.0f, 6.0f},
         {"Thing.setImpulseForcePolar(90, 10);", 10.0f, 0.0f},
         {"Thing.setImpulseForcePolar(450, 10);", 10.0f, 0.0f},
         {"Thing.setImpulseForcePolar(0, 10);", 0.0f, -10.0f},
         {"Thing.setImpulseForcePolar(180, 5, true);", 0.0f, 10.0f},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.script);
         // Impulses add up, so the object must be stopped before each case or the previous
         // velocity would be included. Mass 2 makes flagged and plain impulses give different
         // results, and force scale 1 leaves both unscaled.
         run("Thing.setAtRest(); Thing.setMass(2); Thing.setForceScale(1);");
         EXPECT_EQ(messages(test.script), std::vector<std::string>{});
         EXPECT_NEAR(velocity().x, test.x, 1e-4f);
         EXPECT_NEAR(velocity().y, test.y, 1e-4f);
      }

      // The force scale applies; an immovable object ignores the impulse silently.
      run("Thing.setAtRest(); Thing.setForceScale(0.5); Thing.setImpulseForce(4, 0);");
      // 4 x 0.5 = 2: the force scale multiplies the impulse, while the mass of 2 plays no part
      // without the flag.
      EXPECT_FLOAT_EQ(velocity().x, 2.0f);
      // Without an argument setImmovable means true; passing false then takes it back.
      run("Thing.setImmovable(); Thing.setImmovable(false);");
      run("Thing.setImmovable(true);");
      EXPECT_EQ(messages("Thing.setImpulseForce(4, 0);"), std::vector<std::string>{});
      EXPECT_EQ(run("return Thing.getAtRest();"), "1");
      // When the first argument already holds both components, only the flag may follow it. Three
      // arguments are accepted only in the form x, y, flag, as in the (1, 3, 1) case.
      EXPECT_EQ(messages("Thing.setImpulseForce(\"1 2\", 1, 0);"),
                std::vector<std::string>{"o2dSceneObject::setImpulseForce() - Invalid number of parameters!"});
   }

   TEST_F(PhysicsSettings, TheConstantForceKeepsWhatEachSetterLeavesAlone)
   {
      run("Thing.setConstantForce(\"3 4\", true);");
      EXPECT_EQ(run("return Thing.getConstantForce() SPC Thing.getGraviticConstantForce();"),
                "3.000000 4.000000 1");
      // Setting a single axis leaves the other axis and the gravitic flag as they were.
      run("Thing.setConstantForceX(5); Thing.setConstantForceY(-6);");
      EXPECT_EQ(run("return Thing.getConstantForceX() SPC Thing.getConstantForceY() SPC "
                    "Thing.getGraviticConstantForce();"),
                "5.000000 -6.000000 1");
      // The flag can be changed alone; the force vector stays at (5, -6).
      run("Thing.setGraviticConstantForce(false);");
      EXPECT_EQ(run("return Thing.getConstantForce() SPC Thing.getGraviticConstantForce();"),
                "5.000000 -6.000000 0");
      run("Thing.setConstantForcePolar(90, 2, 1);");
      // Compared with a tolerance because x comes from an angle: 90 degrees at strength 2 points
      // along positive x.
      EXPECT_NEAR(mObject->getPhysics().getConstantForce().x, 2.0f, 1e-5f);
      EXPECT_TRUE(mObject->getPhysics().getGraviticConstantForce());
      run("Thing.setConstantForce(0.005, 0);");
      // A force this small is stored but doesn't count as active; the read further down still
      // returns 0.005.
      EXPECT_FALSE(mObject->getPhysics().getConstantForceActive());

      // The first call has an argument too many after a complete vector, the second lacks a y.
      // Both are refused before anything is stored, as the next read shows.
      EXPECT_EQ(messages("Thing.setConstantForce(\"1 2\", 1, 0); Thing.setConstantForce(7);"),
                (std::vector<std::string>{"o2dSceneObject::setConstantForce() - Invalid number of parameters!",
                                          "o2dSceneObject::setConstantForce() - Invalid number of parameters!"}));
      EXPECT_EQ(run("return Thing.getConstantForce();"), "0.005000 0.000000");
      // The largest forces print in full.
      mObject->getPhysics().setConstantForce(o2dVector(-3.4e38f, 3.4e38f), false);
      const std::string largest = run("return Thing.getConstantForce();");
      // The negative number takes a sign, 39 digits, a point and 6 decimals, 47 characters; the
      // positive one has no sign, so 46; one space separates them.
      EXPECT_EQ(largest.size(), 47U + 1U + 46U) << largest;
      // Checks that the tail of the text survived, since a cut-off number would lose its decimals.
      EXPECT_EQ(largest.substr(largest.size() - 7), ".000000");
      run("Thing.stopConstantForce();");
      EXPECT_EQ(run("return Thing.getConstantForce() SPC Thing.getGraviticConstantForce();"),
                "0.000000 0.000000 0");
   }

   TEST_F(PhysicsSettings, MaterialValuesOutsideTheirRangeAreRefusedWithTheirMessages)
   {
      // One script to run, the getter to read afterwards with its expected text, and the message
      // expected, or null when the call must print nothing.
      struct Case
      {
         const char* script;
         const char* read;
         const char* value;
         const char* message;
      };
      // The cases run in order on one object and build on each other: 0.25 is stored first, so the
      // refused 1.01 and -0.5 must both still read 0.25. Both ends of the restitution range are
      // inclusive or not as the values show: 1 is accepted. Assigning a field, as with Restitution
      // and Damping, meets the same check as the setter.
      const Case cases[] = {
         {"Thing.setRestitution(1);", "Thing.getRestitution()", "1.000000", nullptr},
         {"Thing.setRestitution(0.25);", "Thing.getRestitution()", "0.250000", nullptr},
         {"Thing.setRestitution(1.01);", "Thing.getRestitution()", "0.250000",
          "o2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (1.010000)"},
         {"Thing.Restitution = -0.5;", "Thing.getRestitution()", "0.250000",
          "o2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (-0.500000)"},
         {"Thing.setFriction(0);", "Thing.getFriction()", "0.000000", nullptr},
         {"Thing.setFriction(-0.1);", "Thing.getFriction()", "0.000000",
          "o2dSceneObject::setDynamicFriction() - Cannot have negative friction! (-0.100000)"},
         {"Thing.setDensity(-1);", "Thing.getDensity()", "0.010000",
          "o2dSceneObject::setDensity() - Cannot have negative density! (-1.000000)"},
         {"Thing.setDamping(0.5);", "Thing.getDamping()", "0.500000", nullptr},
         {"Thing.Damping = -2;", "Thing.getDamping()", "0.500000",
          "o2dSceneObject::setDamping - Invalid Damping! (-2.000000)"},
         {"Thing.setInertialMoment(-3);", "Thing.getInertialMoment()", "-3.000000", nullptr},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(test.script);
         const std::vector<std::string> printed = messages(test.script);
         EXPECT_EQ(printed, test.message ? std::vector<std::string>{test.message} : std::vector<std::string>{});
         EXPECT_EQ(run(std::string("return ") + test.read + ";"), test.value);
      }
   }

   TEST_F(PhysicsSettings, AnObjectWithoutMassReadsImmovableAndSetImmovableStopsIt)
   {
      run("Thing.setMass(0);");
      EXPECT_EQ(run("return Thing.getImmovable() SPC Thing.getMass();"), "1 0.000000");
      // The script getter also reports an object of mass 0 as immovable, although the physics' own
      // flag is off.
      EXPECT_FALSE(mObject->getPhysics().getImmovable());
      // Giving it a mass is enough to make it movable again; no call to setImmovable is needed.
      run("Thing.setMass(3); Thing.LinearVelocity = \"5 5\"; Thing.AngularVelocity = 30;");
      EXPECT_EQ(run("return Thing.getImmovable() SPC Thing.getAtRest();"), "0 0");
      run("Thing.setImmovable();");
      EXPECT_EQ(run("return Thing.getImmovable() SPC Thing.getAtRest();"), "1 1");
      run("Thing.setImmovable(0);");
      // Since a zero mass would read as immovable too, this also shows that setImmovable(true) did
      // not leave the object without mass.
      EXPECT_EQ(run("return Thing.getImmovable();"), "0");
   }

   TEST_F(PhysicsSettings, WithAutoMassInertiaTheNextDensityChangeOverwritesTheMass)
   {
      // The size matters because the automatic mass is worked out from density and area. An
      // explicit mass still holds until the density is next set.
      run("Thing.Size = \"10 10\"; Thing.setAutoMassInertia(true); Thing.setMass(50);");
      EXPECT_EQ(run("return Thing.getMass();"), "50.000000");
      run("Thing.setDensity(2);");
      const F32 massFromDensity = mObject->getPhysics().getMass();
      EXPECT_NE(massFromDensity, 50.0f);
      // Automatic mass has to be off before the density changes, otherwise the 50 would be
      // replaced again.
      run("Thing.setAutoMassInertia(false); Thing.setMass(50); Thing.setDensity(3);");
      EXPECT_EQ(run("return Thing.getMass() SPC Thing.getAutoMassInertia();"), "50.000000 0");
   }

   TEST_F(PhysicsSettings, ACollisionMaterialAppliesItsValuesThroughTheCheckedSetters)
   {
      // An empty name is accepted silently, unlike a name that doesn't lead to a material.
      EXPECT_EQ(messages("Thing.setCollisionMaterial(\"\");"), std::vector<std::string>{});
      // Scene exists but is of another type, and Nowhere doesn't exist; both give the same
      // message.
      EXPECT_EQ(messages("Thing.setCollisionMaterial(Scene); Thing.setCollisionMaterial(Nowhere);"),
                (std::vector<std::string>{
                   "o2dSceneObject::setCollisionMaterial() - Invalid o2dCollisionMaterialDatablock datablock "
                   "(Scene)",
                   "o2dSceneObject::setCollisionMaterial() - Invalid o2dCollisionMaterialDatablock datablock "
                   "(Nowhere)"}));

      run("Thing.Size = \"10 10\";");
      run("datablock o2dCollisionMaterialDatablock(Rubber) { friction = 0.7; restitution = 1.5; density = 4;"
          "mass = 99; forceScale = 2; damping = 0.25; };");
      // The refused restitution logs its message; the rest still apply.
      EXPECT_EQ(messages("Thing.setCollisionMaterial(Rubber);"),
                std::vector<std::string>{
                   "o2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (1.500000)"});
      // Restitution still reads 1, its value before the material was applied, because 1.5 was
      // refused.
      EXPECT_EQ(run("return Thing.getFriction() SPC Thing.getRestitution() SPC Thing.getDensity() SPC "
                    "Thing.getForceScale() SPC Thing.getDamping() SPC Thing.getImmovable();"),
                "0.700000 1.000000 4.000000 2.000000 0.250000 0");
      // The density came after the mass and recomputed it from the area.
      auto* reference = make<o2dSceneObject>("Reference");
      mGraph->addToScene(reference);
      // Same size and density but no mass ever set, so its mass can only come from the density.
      // Comparing the two objects avoids writing the mass formula into the test.
      run("Reference.Size = \"10 10\"; Reference.setDensity(4);");
      EXPECT_EQ(run("return Thing.getMass();"), run("return Reference.getMass();"));
      EXPECT_NE(run("return Thing.getMass();"), "99.000000");
   }
}
