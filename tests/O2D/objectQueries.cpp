// Questions scripts ask of a scene object: points between world and local space, whether a
// point lies in the object, safe deletes, the kept whole numbers, the carrying path, and clones
// that take their behaviours along.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
   // The fixture puts one object, Thing, at (10, 5) with a size of 4 by 2, so one local unit is 2
   // world units in x and 1 in y. The expected numbers below follow from these values.
   class ObjectQueries : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         // The base is set up first, because the next lines already add an object and run script.
         SceneScriptTest::SetUp();
         mObject = addObject("Thing");
         run("Thing.Position = \"10 5\"; Thing.Size = \"4 2\";");
      }

      // The two numbers of a "%f %f" result.
      static o2dVector pointOf(const std::string& text)
      {
         F32 x = 0.0f;
         F32 y = 0.0f;
         // EXPECT is used because gtest's ASSERT macros cannot leave a function that returns a
         // value. On a failed parse the text is printed and the numbers not read stay 0.
         EXPECT_EQ(std::sscanf(text.c_str(), "%f %f", &x, &y), 2) << text;
         return o2dVector(x, y);
      }

      o2dSceneObject* mObject = nullptr;
   };

   TEST_F(ObjectQueries, LocalAndWorldPointsAreInversesAlsoWhenTurned)
   {
      // (12 - 10) / 2 and (6 - 5) / 1 both give 1. The point may come as two arguments or as one
      // string, and both forms are used here.
      EXPECT_EQ(run("return Thing.getLocalPoint(12, 6);"), "1.000000 1.000000");
      EXPECT_EQ(run("return Thing.getWorldPoint(\"1 1\");"), "12.000000 6.000000");
      EXPECT_EQ(run("return Thing.getLocalPoint(\"8 4\");"), "-1.000000 -1.000000");

      run("Thing.Rotation = 90;");
      // Turned a quarter to the right, the local +x edge faces +y.
      const o2dVector world = pointOf(run("return Thing.getWorldPoint(1, 0);"));
      EXPECT_NEAR(world.x, 10.0f, 1e-4f);
      EXPECT_NEAR(world.y, 7.0f, 1e-4f);
      const o2dVector points[] = {{0.5f, -0.25f}, {1.0f, 1.0f}, {-0.75f, 0.5f}};
      for (const o2dVector& local : points)
      {
         // The world point goes back in as the single string it came out as. Its decimals are
         // rounded on the way, so the results are compared with a tolerance.
         const std::string worldText = run("return Thing.getWorldPoint(" + std::to_string(local.x) + ", " +
                                           std::to_string(local.y) + ");");
         const o2dVector back = pointOf(run("return Thing.getLocalPoint(\"" + worldText + "\");"));
         EXPECT_NEAR(back.x, local.x, 1e-4f);
         EXPECT_NEAR(back.y, local.y, 1e-4f);
      }

      // Three numbers in one string fit neither form. The call reports it and returns an empty
      // string, which is read in a run of its own because messages() gives back the console text.
      EXPECT_EQ(messages("$result = Thing.getLocalPoint(\"1 2 3\");"),
                std::vector<std::string>{"o2dSceneObject::getLocalPoint() - Invalid number of parameters!"});
      EXPECT_EQ(run("return $result;"), "");
      // A pair in a string followed by another number is refused too, rather than having the extra
      // number ignored.
      EXPECT_EQ(messages("$result = Thing.getWorldPoint(\"1 2\", 3);"),
                std::vector<std::string>{"o2dSceneObject::getWorldPoint() - Invalid number of parameters!"});
      EXPECT_EQ(run("return $result;"), "");
   }

   TEST_F(ObjectQueries, PointsAreTestedAgainstTheBoundsOfTheDetectionMode)
   {
      struct Case
      {
         const char* mode;
         F32 x;
         F32 y;
         bool inside;
      };
      // The 4 by 2 box at (10, 5); its enclosing circle has a radius of about 2.236.
      const Case cases[] = {
         {"POLYGON", 11.0f, 5.5f, true},    {"POLYGON", 12.0f, 5.0f, true},   {"POLYGON", 12.5f, 5.0f, false},
         {"POLYGON", 10.0f, 6.5f, false},   {"CIRCLE", 10.0f, 7.0f, true},    {"CIRCLE", 12.3f, 5.0f, false},
         {"FULL", 11.0f, 5.5f, true},       {"FULL", 10.0f, 7.0f, false},     {"CUSTOM", 10.0f, 5.0f, false},
      };
      for (const Case& test : cases)
      {
         SCOPED_TRACE(std::string(test.mode) + " " + std::to_string(test.x) + " " + std::to_string(test.y));
         run(std::string("Thing.setCollisionDetection(") + test.mode + ");");
         EXPECT_EQ(run("return Thing.getIsPointInObject(" + std::to_string(test.x) + ", " + std::to_string(test.y) +
                       ");"),
                   test.inside ? "1" : "0");
      }

      // Turned, the box spans x 9 to 11 and y 3 to 7. So (10, 6.5) is now inside and (11.5, 5)
      // outside, the reverse of the unturned box.
      run("Thing.setCollisionDetection(POLYGON); Thing.Rotation = 90;");
      EXPECT_EQ(run("return Thing.getIsPointInObject(\"10 6.5\") SPC Thing.getIsPointInObject(11.5, 5);"), "1 0");
      // A single number is no point. The answer here is 0 and not an empty string, so a script can
      // still use it as a truth value.
      EXPECT_EQ(messages("$result = Thing.getIsPointInObject(10);"),
                std::vector<std::string>{"o2dSceneObject::getIsPointInObject() - Invalid number of parameters!"});
      EXPECT_EQ(run("return $result;"), "0");
   }

   TEST_F(ObjectQueries, ASafeDeleteIsQueuedOnceInASceneAndImmediateOutsideOne)
   {
      // The counter shows how often the scene is told, which must be once for the two calls below.
      run("function Scene::onSafeDelete(%this, %object) { $safeDeletes++; }");
      EXPECT_EQ(run("return Thing.isBeingDeleted();"), "0");
      run("Thing.safeDelete(); Thing.safeDelete();");
      EXPECT_EQ(run("return Thing.isBeingDeleted();"), "1");
      // The queued delete is carried out in this tick. From here mObject points at a deleted
      // object, so the test goes on by name only.
      mGraph->processTick();
      EXPECT_EQ(run("return isObject(Thing) SPC $safeDeletes;"), "0 1");

      // Loose is in no scene, so there is no tick to wait for and it is gone when the call
      // returns.
      make<o2dSceneObject>("Loose");
      run("Loose.safeDelete();");
      EXPECT_EQ(run("return isObject(Loose);"), "0");

      // Objects their owner manages ignore it.
      auto* managed = make<o2dSceneObject>("Managed");
      // Managed is in no scene either and would go at once like Loose. The flag stops both the
      // delete and the mark that one is pending.
      managed->setOwnerManaged(true);
      run("Managed.safeDelete();");
      EXPECT_EQ(run("return isObject(Managed) SPC Managed.isBeingDeleted();"), "1 0");
   }

   TEST_F(ObjectQueries, RealPositionsAndPathsAreKeptForScripts)
   {
      // These numbers are kept apart from Position: Thing stands at (10, 5) and they still read 0.
      EXPECT_EQ(run("return Thing.getRealPosX() SPC Thing.getRealPosY();"), "0 0");
      run("Thing.setRealPos(7, -3);");
      EXPECT_EQ(run("return Thing.getRealPosX() SPC Thing.getRealPosY();"), "7 -3");

      // 0 stands for no path; otherwise the answer is the path's id.
      EXPECT_EQ(run("return Thing.getAttachedToPath();"), "0");
      auto* path = make<o2dSceneObject>("Carrier");
      mObject->setAttachedPath(path);
      EXPECT_EQ(run("return Thing.getAttachedToPath();"), std::to_string(path->getId()));
      // A path that is deleted no longer carries it.
      run("Carrier.delete();");
      EXPECT_EQ(run("return Thing.getAttachedToPath();"), "0");
   }

   TEST_F(ObjectQueries, ClonesTakeFieldsAndBehavioursAndAreEnabledUnlessAskedToKeepTheState)
   {
      // The speed is set to 5 on the instance while the template's default is 1, so a clone that
      // only made a fresh instance would show 1. Thing is disabled last, to tell the two ways of
      // cloning apart.
      run("new BehaviorTemplate(Spinner);"
          "Spinner.addBehaviorField(speed, \"How fast\", int, 1);"
          "$behaviour = Spinner.createInstance(); $behaviour.speed = 5; Thing.addBehavior($behaviour);"
          "Thing.setFriction(0.75); Thing.note = \"kept\"; Thing.setEnabled(false);");
      EXPECT_EQ(run("return Thing.isEnabled();"), "0");

      // The clone's id comes back as text, and "0" would mean that no clone was made.
      const std::string enabled = run("return Thing.cloneWithBehaviors();");
      ASSERT_NE(enabled, "0");
      EXPECT_EQ(run("$c = " + enabled + "; return $c.isEnabled() SPC $c.getFriction() SPC $c.note SPC "
                    "$c.Position;"),
                "1 0.750000 kept 10.000 5.000");
      // The clone owns a behaviour instance of its own, with the speed copied, and is in the same
      // scene as Thing.
      EXPECT_EQ(run("$c = " + enabled + "; return $c.getBehaviorCount() SPC $c.getBehaviorByIndex(0).speed SPC "
                    "($c.getBehaviorByIndex(0) != $behaviour) SPC ($c.scenegraph.getId() == Scene.getId());"),
                "1 5 1 1");

      const std::string kept = run("return Thing.cloneWithBehaviors(true);");
      ASSERT_NE(kept, "0");
      EXPECT_EQ(run("return " + kept + ".isEnabled();"), "0");
   }
}
