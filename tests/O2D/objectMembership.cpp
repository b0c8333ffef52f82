// Scripts move objects between scenes and set their flags: layers and groups in range, the
// mouse lock, the time modifier (a negative one stops the object) and the membership messages.
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Each test starts with Thing already in the scene, drives it with script commands and reads
   // the outcome back through script or straight from mThing, so the two views are held against
   // each other.
   class ObjectMembership : public SceneScriptTest
   {
   protected:
      void SetUp() override
      {
         // The base set-up has to run first: addObject puts Thing into the scene it prepares.
         SceneScriptTest::SetUp();
         mThing = addObject("Thing");
      }

      o2dSceneObject* mThing = nullptr;
   };

   TEST_F(ObjectMembership, LayersAndGroupsOutsideTheRangeAreRefusedWithTheirValue)
   {
      // Layer 31 is the top bit of the mask, 1 << 31 = 0x80000000, and group 3 is 1 << 3 = 8. The
      // refused calls below must leave both as they are.
      run("Thing.setLayer(31); Thing.setGraphGroup(3);");
      EXPECT_EQ(mThing->getLayerMask(), 0x80000000U);
      EXPECT_EQ(messages("Thing.setLayer(32);"),
                std::vector<std::string>{"o2dSceneObject::setLayer() - Invalid Layer '32' (0-31)."});
      EXPECT_EQ(messages("Thing.setGraphGroup(-1);"),
                std::vector<std::string>{"o2dSceneObject::setGroup() - Invalid Group '-1' (0-31)."});
      EXPECT_EQ(run("return Thing.getLayer() SPC Thing.getGraphGroup();"), "31 3");
      EXPECT_EQ(mThing->getLayerMask(), 0x80000000U);
      EXPECT_EQ(mThing->getGraphGroupMask(), 8U);
   }

   TEST_F(ObjectMembership, ObjectsJoinAndLeaveScenesWithTheirMessages)
   {
      EXPECT_EQ(run("return Thing.getSceneGraph() == Scene.getId();"), "1");
      run("Thing.removeFromScene();");
      EXPECT_EQ(run("return Thing.getSceneGraph();"), "0");
      EXPECT_EQ(messages("Thing.removeFromScene();"),
                std::vector<std::string>{"o2dSceneObject::removeFromScene() - Object is not in Scene! (" +
                                         std::string(mThing->getIdString()) + ")"});
      EXPECT_EQ(messages("Thing.addToScene(Nowhere);"),
                std::vector<std::string>{"o2dSceneObject::addToScene() - Couldn't find/Invalid object 'Nowhere'."});
      // An object that exists but is no scene is refused in the same words as a name that finds
      // nothing.
      EXPECT_EQ(messages("Thing.addToScene(Thing);"),
                std::vector<std::string>{"o2dSceneObject::addToScene() - Couldn't find/Invalid object 'Thing'."});
      run("Thing.addToScene(Scene);");
      EXPECT_EQ(mThing->getSceneGraph(), mGraph);
   }

   TEST_F(ObjectMembership, TheMouseLockNeedsASceneAndEntersItsSetOnce)
   {
      o2dSceneObject* outside = make<o2dSceneObject>("Outside");
      ConsoleCapture capture;
      run("Outside.setMouseLocked(1);");
      ASSERT_EQ(capture.lines().size(), 1U);
      EXPECT_EQ(capture.lines()[0].level, S32(ConsoleLogEntry::Error));
      EXPECT_EQ(capture.lines()[0].text, "o2dSceneObject::setMouseLocked - Object is not in a scenegraph!");
      EXPECT_FALSE(outside->getMouseLocked());

      SimSet& locked = mGraph->getMouseLockedObjects();
      run("Thing.setMouseLocked(false);");
      EXPECT_EQ(locked.size(), 0U);
      // The second lock must add no second entry: the set stays at 1, and the single unlock below
      // empties it.
      run("Thing.setMouseLocked(true); Thing.setMouseLocked(true);");
      EXPECT_EQ(locked.size(), 1U);
      EXPECT_EQ(run("return Thing.getMouseLocked();"), "1");
      run("Thing.setMouseLocked(false);");
      EXPECT_EQ(locked.size(), 0U);
   }

   TEST_F(ObjectMembership, TheTimeModifierScalesMovementAndANegativeOneStopsIt)
   {
      run("Thing.setLinearVelocity(10, 0);");
      // One tick is 0.032 s, so a speed of 10 covers 10 x 0.032 = 0.32, and with a modifier of 0.5
      // it covers 0.16.
      const std::pair<const char*, const char*> cases[] = {
         {"1", "0.320000 0.000000"},
         {"0.5", "0.160000 0.000000"},
         {"0", "0.000000 0.000000"},
         {"-2", "0.000000 0.000000"},
      };
      for (const auto& [modifier, position] : cases)
      {
         SCOPED_TRACE(modifier);
         // Back to the origin before each case, or the distances of earlier cases would add up.
         run(std::string("Thing.setPosition(0, 0); Thing.setTimeMod(") + modifier + ");");
         tick();
         EXPECT_EQ(run("return Thing.getPosition();"), position);
      }
      // The negative modifier is kept as it was set; only the movement is held at zero.
      EXPECT_EQ(run("return Thing.getTimeMod();"), "-2");
   }

   TEST_F(ObjectMembership, FlagsReadBack)
   {
      run("Thing.setVisible(0); Thing.setPaused(1);");
      // The script's @ joins the flags without spaces: visible 0, paused 1, child 0.
      EXPECT_EQ(run("return Thing.getVisible() @ Thing.getPaused() @ Thing.getIsChild();"), "010");
      run("Thing.setEnabled(0);");
      EXPECT_FALSE(mThing->isEnabled());
   }
}
