// Scene graphs ticked by hand: serial ids, the three passes and who takes part, safe deletes
// (paused scenes, deletes made by callbacks), fades, lifetimes, world limits and link points.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneGraphDatablock.h"
#include "O2D/o2dSceneObject.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
   // A new scene already holds one object, its tile map, so the scene counts expected in these
   // tests include it until something removes it. A tick is worth 0.032 s of scene time; the
   // expected distances, fades and lifetimes are worked out from that step.
   class SceneTicks : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         mGraph = make<o2dSceneGraph>("TickScene");
      }

      // The object joins before the caller can set a flag on it. An update callback switched on
      // afterwards therefore logs nothing for the join itself, and logs filled by onUpdate start
      // with the first tick.
      o2dSceneObject* addObject(const char* name = nullptr)
      {
         auto* object = make<o2dSceneObject>(name);
         mGraph->addToScene(object);
         return object;
      }

      // One tick with the frame drawn before it, as the tick manager runs them.
      void tick(U32 count = 1)
      {
         // A callback may delete the scene in the middle of a tick. The pointer is tested again
         // before each half, so the loop ends early instead of calling into a deleted graph.
         for (U32 index = 0; index < count && !mGraph.isNull(); index++)
         {
            // Drawing comes first because a fade moves on in processTick only when a frame was
            // drawn since the last step.
            mGraph->interpolateTick(0.0f);
            if (!mGraph.isNull())
            {
               mGraph->processTick();
            }
         }
      }

      // This pointer turns null by itself when the graph is deleted, which is how tick() and the
      // tests that delete the scene from script find out.
      SimObjectPtr<o2dSceneGraph> mGraph;
   };

   // The tile map takes the first serial id and objects follow in the same direction: 0, 1 in a
   // default scene, -1, -2 when the config turns lastInFrontSorting off.
   TEST_F(SceneTicks, SerialIdsCountUpOrDownFromTheTileMap)
   {
      ASSERT_EQ(mGraph->size(), 1U);
      EXPECT_EQ(o2dSceneGraph::getLastAdded(), mGraph);
      o2dSceneObject* tileMap = mGraph->getGlobalTileMap();
      ASSERT_NE(tileMap, nullptr);
      EXPECT_STREQ(tileMap->getClassName(), "o2dTileMap");
      EXPECT_EQ(tileMap->getSerialId(), 0);
      EXPECT_EQ(addObject()->getSerialId(), 1);

      // The datablock has to exist before the scene that names it as its config, so both are made
      // in this order in one script.
      run("datablock o2dSceneGraphDatablock(BehindConfig) { lastInFrontSorting = false; };"
          "new o2dSceneGraph(BehindScene) { config = BehindConfig; };");
      auto* behind = dynamic_cast<o2dSceneGraph*>(Sim::findObject("BehindScene"));
      ASSERT_NE(behind, nullptr);
      EXPECT_EQ(behind->getGlobalTileMap()->getSerialId(), -1);
      auto* object = make<o2dSceneObject>();
      behind->addToScene(object);
      EXPECT_EQ(object->getSerialId(), -2);
      // The id is read while the object lives. Deleting the scene deletes its objects too, so
      // afterwards the pointer must not be used and the lookup goes by id.
      const SimObjectId id = object->getId();
      behind->deleteObject();
      EXPECT_EQ(Sim::findObjectById(id), nullptr);
   }

   // After a second initialise the scene is empty, tile map included, so the object count is 0 and
   // not the 1 of a new scene. The tick in between shows that an empty scene can still be
   // processed.
   TEST_F(SceneTicks, InitialisingAgainDeletesEveryObjectWithTheTileMap)
   {
      const SimObjectId id = addObject()->getId();
      mGraph->initialise(10.0f, 16, true, true);
      mGraph->processTick();
      EXPECT_EQ(Sim::findObjectById(id), nullptr);
      EXPECT_EQ(mGraph->getGlobalTileMap(), nullptr);
      EXPECT_EQ(mGraph->getSceneObjectCount(), 0U);
   }

   // A pause stops scene time, movement and the scene's update callback, but queued deletes are
   // still carried out.
   TEST_F(SceneTicks, APausedSceneStillDeletesButDoesNotMove)
   {
      run("function TickScene::onSafeDelete(%this, %id) { $pausedDeletes = $pausedDeletes @ %id @ \" \"; }"
          "function TickScene::onUpdateSceneTick(%this) { $updates++; }");
      o2dSceneObject* object = addObject();
      // The id is kept as text because the script callback appends it as text, and because the
      // object is gone by the time the log is compared.
      const std::string id = object->getIdString();
      object->getPhysics().setGrossLinearVelocity(o2dVector(10.0f, 0.0f));
      mGraph->setScenePause(true);
      object->safeDelete();
      // The second request for the same object must not queue it again: the callback log is
      // expected to hold the id once.
      object->safeDelete();
      EXPECT_TRUE(object->isDeletePending());
      tick();
      EXPECT_EQ(variable("pausedDeletes"), id + " ");
      EXPECT_EQ(Sim::findObjectById(SimObjectId(std::stoul(id))), nullptr);
      EXPECT_EQ(mGraph->getSceneTime(), 0.0f);
      EXPECT_EQ(variable("updates"), "");

      mGraph->setScenePause(false);
      // The scene picks up from time 0, as the paused tick added nothing: 2 x 0.032 = 0.064 s and
      // two update callbacks.
      tick(2);
      EXPECT_EQ(variable("updates"), "2");
      EXPECT_FLOAT_EQ(mGraph->getSceneTime(), 0.064f);
   }

   // Flags such as paused and disabled keep an object out of ordinary ticks, but not out of the
   // passes run for it when it joins.
   TEST_F(SceneTicks, ObjectsNotYetTickedTakePartWhateverTheirFlags)
   {
      run("function o2dSceneObject::onUpdate(%this, %elapsed) { $updated = $updated @ %this.getName() @ \" "
          "\"; }");
      // These objects are made outside the scene so that their flags are in place before they
      // join; addObject() would join them first.
      o2dSceneObject* paused = make<o2dSceneObject>("PausedOne");
      o2dSceneObject* disabled = make<o2dSceneObject>("DisabledOne");
      o2dSceneObject* slow = make<o2dSceneObject>("SlowOne");
      for (o2dSceneObject* object : {paused, disabled, slow})
      {
         object->setUpdateCallback(true);
      }
      paused->setPaused(true);
      disabled->setEnabledFlag(false);
      slow->setTimeMod(0.5f);
      slow->getPhysics().setGrossLinearVelocity(o2dVector(10.0f, 0.0f));
      // Joining runs the passes once at elapsed 0, whatever the flags.
      for (o2dSceneObject* object : {paused, disabled, slow})
      {
         mGraph->addToScene(object);
      }
      EXPECT_EQ(variable("updated"), "PausedOne DisabledOne SlowOne ");
      // The log is cleared so that the entries made by joining are not taken for entries of the
      // tick.
      run("$updated = \"\";");
      tick();
      EXPECT_EQ(variable("updated"), "SlowOne ");
      // The time modifier halves the step: 10 x 0.032 x 0.5 = 0.16. Joining added no distance
      // because its elapsed time was 0.
      EXPECT_FLOAT_EQ(slow->getPhysics().getPosition().x, 0.16f);
   }

   // The pass has to survive script that deletes objects it has not reached yet, and even the
   // scene it is running for.
   TEST_F(SceneTicks, DeletesMadeByCallbacksLeaveTheTickSound)
   {
      // The first object's update deletes the two objects after it; the pass goes on to the fourth.
      run("function FirstInLine::onUpdate(%this) { SecondInLine.delete(); ThirdInLine.delete(); }"
          "function ThirdInLine::onUpdate(%this) { $thirdUpdates++; }"
          "function FourthInLine::onUpdate(%this) { $fourthUpdates++; }");
      o2dSceneObject* first = addObject("FirstInLine");
      addObject("SecondInLine");
      addObject("ThirdInLine")->setUpdateCallback(true);
      addObject("FourthInLine")->setUpdateCallback(true);
      // The deleting callback is switched on last, when the objects it names are all in the scene.
      first->setUpdateCallback(true);
      tick();
      EXPECT_EQ(Sim::findObject("SecondInLine"), nullptr);
      EXPECT_EQ(Sim::findObject("ThirdInLine"), nullptr);
      EXPECT_EQ(variable("thirdUpdates"), "");
      EXPECT_EQ(variable("fourthUpdates"), "1");
      // The three left are the tile map, the first object and the fourth.
      EXPECT_EQ(mGraph->getSceneObjectCount(), 3U);

      // And an update that deletes the graph ends the tick.
      run("function FirstInLine::onUpdate(%this) { TickScene.delete(); }");
      // The fourth object's counter stays at 1 after this tick, so the pass stopped once the scene
      // was gone and did not go on to the objects behind.
      tick();
      EXPECT_TRUE(mGraph.isNull());
      EXPECT_EQ(Sim::findObject("FirstInLine"), nullptr);
      EXPECT_EQ(Sim::findObject("FourthInLine"), nullptr);
      EXPECT_EQ(variable("fourthUpdates"), "1");
   }

   // Update order is the order of the scene's ring. The log of names makes that order visible
   // after joins, leaves and mounts, both between ticks and during a pass.
   TEST_F(SceneTicks, PassesFollowTheRingAsObjectsJoinLeaveAndMount)
   {
      run("function o2dSceneObject::onUpdate(%this) { $order = $order @ %this.getName() @ \" \"; }");
      const auto addUpdating = [&](const char* name) {
         o2dSceneObject* object = addObject(name);
         object->setUpdateCallback(true);
         return object;
      };
      // Runs one tick on an empty log and returns the names in the order their updates ran.
      const auto orderOfATick = [&] {
         run("$order = \"\";");
         tick();
         return variable("order");
      };
      o2dSceneObject* a = addUpdating("RingA");
      o2dSceneObject* b = addUpdating("RingB");
      addUpdating("RingC");
      o2dSceneObject* d = addUpdating("RingD");
      EXPECT_EQ(orderOfATick(), "RingA RingB RingC RingD ");

      // A mount moves the child after its parent; a leaver is gone; a joiner comes last.
      d->mount(a, o2dVector(0.0f, 0.0f), 0.0f, true, false, false, false);
      mGraph->removeFromScene(b);
      addUpdating("RingE");
      EXPECT_EQ(orderOfATick(), "RingA RingD RingC RingE ");

      // Inside a pass: an object joining is reached by the same pass, one leaving is not.
      run("function RingA::onUpdate(%this) { $order = $order @ \"RingA \";"
          "   if ($changeRing) { $changeRing = false; TickScene.removeFromScene(RingC);"
          "      TickScene.addToScene(new o2dSceneObject(RingF)); RingF.enableUpdateCallback(); } }");
      // RingA's own function replaces the shared one for that object, so it logs its name itself.
      // It clears the flag before changing the ring, so the change happens in one tick and the
      // next tick shows the settled order.
      run("$changeRing = true;");
      // RingC is taken out before its turn and is missing. RingF joins at the end, ahead of the
      // pass, and is reached in the same tick.
      EXPECT_EQ(orderOfATick(), "RingA RingD RingE RingF ");
      EXPECT_EQ(orderOfATick(), "RingA RingD RingE RingF ");
   }

   // Whether an object is called back is decided when the pass reaches it. Early and Late stand on
   // either side of Switcher, so one change has a different effect on each within the same tick.
   TEST_F(SceneTicks, UpdateCallbacksSwitchedDuringTheAfterPassTakeEffectInRingOrder)
   {
      run("function o2dSceneObject::onUpdate(%this) { $order = $order @ %this.getName() @ \" \"; }"
          "function Switcher::onUpdate(%this) { $order = $order @ \"Switcher \";"
          "   if ($switch $= \"on\") { Early.enableUpdateCallback(); Late.enableUpdateCallback(); }"
          "   if ($switch $= \"off\") { Early.disableUpdateCallback(); Late.disableUpdateCallback(); }"
          "   $switch = \"\"; }");
      addObject("Early");
      addObject("Switcher")->setUpdateCallback(true);
      addObject("Late");
      const auto orderOfATick = [&](const char* change) {
         run(std::string("$order = \"\"; $switch = \"") + change + "\";");
         tick();
         return variable("order");
      };
      EXPECT_EQ(orderOfATick(""), "Switcher ");
      // An object later in the ring is reached by the same pass, an earlier one from the next.
      EXPECT_EQ(orderOfATick("on"), "Switcher Late ");
      EXPECT_EQ(orderOfATick(""), "Early Switcher Late ");
      // Early had its turn before Switcher ran and is still logged; Late is switched off before
      // its turn and is not.
      EXPECT_EQ(orderOfATick("off"), "Early Switcher ");
      EXPECT_EQ(orderOfATick(""), "Switcher ");
   }

   TEST_F(SceneTicks, ARigidChildDropsItsForcesHoweverItsMountTurnedRigid)
   {
      addObject("Parent");
      // Three ways to bring the mount force from 5 to 0: the method, the field, and mounting again
      // while already mounted. Each must leave the child equally rigid.
      const char* const changes[] = {
         "Child.setMountForce(0);",
         "Child.mountForce = 0;",
         "Child.mount(Parent, 0, 0, 0);",
      };
      for (const char* change : changes)
      {
         SCOPED_TRACE(change);
         o2dSceneObject* child = addObject("Child");
         run("Child.mount(Parent, 0, 0, 5);");
         tick();
         run(change);
         // A rigid child never applies forces: its tick begins by dropping what was gathered.
         child->getPhysics().applyNetForce(o2dVector(100.0f, 0.0f));
         tick();
         EXPECT_EQ(child->getPhysics().getNetLinearVelocity().x, 0.0f);
         // Deleting the child frees the name, so that "Child" in the next round's script means the
         // new object.
         child->deleteObject();
      }
   }

   // Both objects are queued, but the callback for the first deletes the second directly. The
   // second entry must then be skipped, without a callback for an object that is gone.
   TEST_F(SceneTicks, ASafeDeleteWhoseObjectAnEarlierCallbackDeletedIsDropped)
   {
      run("function TickScene::onSafeDelete(%this, %id) {"
          "   $safeDeleted = $safeDeleted @ %id.getName() @ \" \";"
          "   if (%id.getName() $= \"Leader\") Follower.delete(); }");
      o2dSceneObject* leader = addObject("Leader");
      o2dSceneObject* follower = addObject("Follower");
      leader->safeDelete();
      follower->safeDelete();
      tick();
      EXPECT_EQ(variable("safeDeleted"), "Leader ");
      EXPECT_EQ(Sim::findObject("Leader"), nullptr);
      EXPECT_EQ(Sim::findObject("Follower"), nullptr);

      // Here the callback deletes the scene while the queue still has an entry. The rest of the
      // queue ends with the scene, and AfterLast is deleted along with it.
      run("function TickScene::onSafeDelete(%this, %id) { %this.delete(); }");
      addObject("Last")->safeDelete();
      addObject("AfterLast")->safeDelete();
      tick();
      EXPECT_TRUE(mGraph.isNull());
      EXPECT_EQ(Sim::findObject("AfterLast"), nullptr);
   }

   // With halting switched off, an object waiting for deletion goes on moving: two ticks at speed
   // 10 give 10 x 0.064 = 0.64. Switching halting back on lets the next tick delete it.
   TEST_F(SceneTicks, ADeleteWaitsWhileItsObjectRunsOn)
   {
      o2dSceneObject* object = addObject();
      const SimObjectId id = object->getId();
      object->setHaltWhenDeletePending(false);
      object->getPhysics().setGrossLinearVelocity(o2dVector(10.0f, 0.0f));
      object->safeDelete();
      tick(2);
      ASSERT_EQ(Sim::findObjectById(id), object);
      EXPECT_FLOAT_EQ(object->getPhysics().getPosition().x, 0.64f);
      object->setHaltWhenDeletePending(true);
      tick();
      EXPECT_EQ(Sim::findObjectById(id), nullptr);
   }

   TEST_F(SceneTicks, FadesAdvanceOnlyAfterAFrameWasDrawn)
   {
      run("function o2dSceneObject::onFadeOverTime(%this) { $faded++; }");
      o2dSceneObject* object = addObject();
      object->startFade(0.0f, 0.064f, true);
      // Two steps with no frame drawn leave the alpha at 1, although together they last as long as
      // the whole fade.
      mGraph->processTick();
      mGraph->processTick();
      EXPECT_EQ(object->getBlendColor().alpha, 1.0f);
      // The fade lasts 0.064 s, so one step of 0.032 s brings the alpha halfway, from 1 to 0.5.
      tick();
      EXPECT_FLOAT_EQ(object->getBlendColor().alpha, 0.5f);
      // The first of these ticks finishes the fade. The other two show that the callback is not
      // repeated.
      tick(3);
      EXPECT_EQ(object->getBlendColor().alpha, 0.0f);
      EXPECT_EQ(variable("faded"), "1");

      object->startScale(Point2F(3.0f, 2.0f), 0.064f, false);
      tick();
      // Halfway from scale 1 to 3 is 2. The next tick completes the move, and the collision
      // polygon's scale has followed to the final y of 2.
      EXPECT_FLOAT_EQ(object->getScale().x, 2.0f);
      tick();
      EXPECT_FLOAT_EQ(object->getPhysics().getCollisionPolyScale().y, 2.0f);
   }

   TEST_F(SceneTicks, ALifetimeEndsWithASafeDelete)
   {
      o2dSceneObject* object = addObject();
      const SimObjectId id = object->getId();
      object->setLifetime(0.05f);
      tick();
      // One tick leaves 0.05 - 0.032 = 0.018 s. The next would pass zero, so the lifetime stops at
      // 0 and the object is marked for deletion; it is removed in the tick after that.
      EXPECT_NEAR(object->getLifetime(), 0.018f, 1e-6f);
      tick();
      EXPECT_TRUE(object->isDeletePending());
      EXPECT_EQ(object->getLifetime(), 0.0f);
      tick();
      EXPECT_EQ(Sim::findObjectById(id), nullptr);

      object = addObject();
      // A negative lifetime is stored as 0, which means no limit: the object outlives the ticks
      // that follow.
      object->setLifetime(-1.0f);
      EXPECT_EQ(object->getLifetime(), 0.0f);
      tick(3);
      EXPECT_FALSE(object->isDeletePending());
   }

   // A gravitic force acts as an acceleration whatever the mass, while a plain force is divided by
   // it. Either way the speed gained in one tick is 5 x 0.032 = 0.16.
   TEST_F(SceneTicks, SceneAndObjectForcesAddUp)
   {
      mGraph->setConstantForce(o2dVector(0.0f, 5.0f), true);
      o2dSceneObject* object = addObject();
      object->setSize(o2dVector(20.0f, 10.0f));
      object->getPhysics().setConstantForce(o2dVector(10.0f, 0.0f), false);
      tick();
      // Mass 2: the scene's gravitic 5 accelerates by 5, the object's plain 10 by 5.
      EXPECT_FLOAT_EQ(object->getPhysics().getGrossLinearVelocity().x, 0.16f);
      EXPECT_FLOAT_EQ(object->getPhysics().getGrossLinearVelocity().y, 0.16f);
      // A force as small as 0.005 counts as no constant force at all.
      mGraph->setConstantForce(o2dVector(0.005f, 0.0f), false);
      EXPECT_FALSE(mGraph->getConstantForceActive());
   }

   TEST_F(SceneTicks, WorldLimitEdgesStandOutsideTheBox)
   {
      o2dSceneObject* object = addObject();
      object->setWorldLimit(o2dSceneObject::WorldLimitClamp, o2dVector(0.0f, 0.0f), o2dVector(100.0f, 50.0f),
                            true);
      // The edges come in the order left, right, low y, high y. Each centre lies 5000 units
      // outside its side and halfway along it: for the right side x is 100 + 5000 = 5100 and y is
      // 50 / 2 = 25.
      const F32 expected[4][2] = {{-5000.0f, 25.0f}, {5100.0f, 25.0f}, {50.0f, -5000.0f}, {50.0f, 5050.0f}};
      for (U32 edge = 0; edge < 4; edge++)
      {
         EXPECT_FLOAT_EQ(object->getWorldLimitEdge(edge).getPosition().x, expected[edge][0]);
         EXPECT_FLOAT_EQ(object->getWorldLimitEdge(edge).getPosition().y, expected[edge][1]);
         EXPECT_EQ(object->getWorldLimitEdge(edge).getCollisionResponseMode(), U32(o2dPhysics::ResponseNone));
         EXPECT_EQ(object->getWorldLimitEdge(edge).getMass(), 0.0f);
      }
      ConsoleCapture capture;
      object->setWorldLimit(o2dSceneObject::WorldLimitInvalid, o2dVector(), o2dVector(), false);
      object->setWorldLimit(o2dSceneObject::WorldLimitKill, o2dVector(-6000.0f, 0.0f),
                            o2dVector(6000.0f, 10.0f), false);
      // Both refused calls, one for its mode and one for its box, leave the earlier limit in
      // force.
      EXPECT_EQ(object->getWorldLimitMode(), o2dSceneObject::WorldLimitClamp);
      ASSERT_EQ(capture.texts().size(), 2U);
      EXPECT_EQ(capture.texts()[0], "o2dSceneObject::setWorldLimit - Invalid World Limit!");
      // OFF takes any box.
      object->setWorldLimit(o2dSceneObject::WorldLimitOff, o2dVector(-6000.0f, 0.0f),
                            o2dVector(6000.0f, 10.0f), false);
      EXPECT_EQ(object->getWorldLimitMode(), o2dSceneObject::WorldLimitOff);
   }

   TEST_F(SceneTicks, LinkPointsTakeTheSmallestFreeIdAndFollowTheObject)
   {
      o2dSceneObject* object = addObject();
      EXPECT_EQ(object->addMountNode(o2dVector(1.0f, 0.0f)), 1U);
      EXPECT_EQ(object->addMountNode(o2dVector(0.0f, 1.0f)), 2U);
      EXPECT_EQ(object->addMountNode(o2dVector(-1.0f, 0.0f)), 3U);
      // This point is so close to the first one that it counts as the same point, so id 1 comes
      // back and no fourth is made.
      EXPECT_EQ(object->addMountNode(o2dVector(1.0f, 0.00005f)), 1U);
      object->removeMountNode(2);
      // Removing id 2 left a gap, which the next new point fills before any higher id is used.
      EXPECT_EQ(object->addMountNode(o2dVector(0.5f, 0.5f)), 2U);

      object->setPosition(o2dVector(10.0f, 0.0f));
      object->setRotation(90.0f);
      object->updateSpatialConfig(true);
      // Turned by 90 degrees, the point at +x of the object lies at +y of the world.
      const o2dSceneObject::LinkPoint* point = object->findMountNode(1);
      ASSERT_NE(point, nullptr);
      // Link points are given in halves of the object's size. Here (1, 0) is 5 units along x, the
      // turn makes that (0, 5), and the position moves it to (10, 5).
      EXPECT_NEAR(point->worldPosition.x, 10.0f, 1e-4f);
      EXPECT_NEAR(point->worldPosition.y, 5.0f, 1e-4f);
      object->setFlipX(true);
      object->updateSpatialConfig(true);
      // The same pointer is read again: the flip changes the stored point in place, from 5 units
      // along the object's x to -5, which the turn puts at y -5.
      EXPECT_NEAR(point->worldPosition.y, -5.0f, 1e-4f);

      ConsoleCapture capture;
      object->removeMountNode(9);
      EXPECT_EQ(capture.texts(),
                (std::vector<std::string>{"o2dSceneObject::removeMountNode() - Couldn't find mount-ID (9)"}));
      EXPECT_FALSE(object->setMountNode(9, o2dVector()));
   }

   // Layers run from 0 to 31 and map to one bit each, so layer 31 gives the top bit. A refused
   // value prints a message and the last good layer stays; group 4 gives 1 << 4 = 16.
   TEST_F(SceneTicks, LayersOutsideTheRangeAreRefused)
   {
      o2dSceneObject* object = make<o2dSceneObject>();
      object->setLayer(31);
      EXPECT_EQ(object->getLayerMask(), 0x80000000U);
      ConsoleCapture capture;
      object->setLayer(32);
      object->setLayer(-1);
      EXPECT_EQ(object->getLayer(), 31);
      EXPECT_EQ(capture.texts().size(), 2U);
      object->setGroup(4);
      EXPECT_EQ(object->getGraphGroupMask(), 16U);
   }
}
