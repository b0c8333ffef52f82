// Mounts from script: link point ids, rigid and elastic children, tracked rotation, the checks of
// mounting, children when a parent leaves its scene, and mounts made during a tick.
#include "platform/profiler.h"
#include "support/sceneScriptTest.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace
{
   // The rotation matrix worked out afresh for the angle, as a body builds it.
   o2dMatrix freshRotationMatrix(F32 degrees)
   {
      o2dMatrix matrix;
      // Angles within O2D_EPSILON of zero keep the matrix as constructed, so no sine or cosine is
      // taken for them.
      if (mAbsF(degrees) >= O2D_EPSILON)
      {
         // A negative angle is brought up by one full turn first, -30 becoming 330. The sine and
         // cosine of the two can differ in their last bits, which the bitwise comparison would
         // report.
         matrix.setRotation(degrees < 0.0f ? degrees + 360.0f : degrees);
      }
      return matrix;
   }

   // Bit for bit, so that a matrix kept from another angle cannot pass for a near one.
   void expectSameMatrix(const o2dMatrix& actual, const o2dMatrix& expected, const char* what)
   {
      for (U32 index = 0; index < 4; index++)
      {
         // Comparing bits is stricter than comparing floats: 0.0 and -0.0 are equal as floats but
         // differ here.
         EXPECT_EQ(std::bit_cast<U32>(actual.m[index]), std::bit_cast<U32>(expected.m[index]))
            << what << " element " << index;
      }
   }

   // Parent is 4 by 2 at (10, 5) in each test, so its half size is (2, 1) and a link point at
   // local (x, y) lies at (10 + 2x, 5 + y) while Parent is neither turned nor flipped. Most
   // expected positions below start from that sum.
   class ObjectMounts : public SceneScriptTest
   {
   protected:
      // A moving, turning parent, whose flips and place scripts change, with a rigid, an elastic
      // and an untracked child that keeps its own flags, each named after prefix; the bits of
      // every place, turn and box the children have after the ticks. onlyFollows is what the
      // children should say of their integration after their first tick.
      std::vector<U32> followTicks(const std::string& prefix, bool onlyFollows)
      {
         // Puts the prefix in place of each '@', so "@Parent" becomes "ShortParent" for the prefix
         // "Short". The search resumes where the replacement was made, so a prefix must not
         // contain '@' itself or the loop would not end. The scripts passed in cannot use '@' to
         // join strings either.
         auto named = [&prefix](std::string script)
         {
            for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
            {
               script.replace(at, 1, prefix);
            }
            return script;
         };
         addObject((prefix + "Parent").c_str());
         std::vector<o2dSceneObject*> children;
         for (const char* kind : {"Rigid", "Elastic", "Untracked"})
         {
            children.push_back(addObject((prefix + kind).c_str()));
         }
         // The numbers after the parent are the link point's offset and then the force: Rigid has
         // none, while Elastic has 5 and so trails behind its place. Untracked passes false right
         // after its force, which turns off the tracking of the parent's rotation.
         run(named("@Parent.setSize(4, 2); @Parent.setPosition(10, 5);"
                   "@Parent.setLinearVelocity(3, 1); @Parent.setAngularVelocity(20);"
                   "@Rigid.setSize(1, 0.5); @Rigid.setRotation(15); @Rigid.mount(@Parent, 0.5, -1);"
                   "@Elastic.mount(@Parent, -0.5, 1, 5);"
                   "@Untracked.setRotation(10); @Untracked.mount(@Parent, 1, 0, 0, false, true, true, false);"));
         tick();
         // The answer is asked for after a tick and not straight after the mount, because the tick
         // is what settles whether a child still has steps of its own.
         for (o2dSceneObject* child : children)
         {
            EXPECT_EQ(child->onlyFollowsMount(), onlyFollows) << child->getName();
         }
         tick(4);
         // A flip, a jump in angle and an elastic child thrown off its place all land between two
         // ticks, so the next one has to take them in together.
         run(named("@Parent.setFlipX(true); @Parent.setRotation(350); @Elastic.setPosition(0, 0);"));
         tick(4);
         // The parent spends one tick disabled, then comes back with a negative angle, to cover a
         // pause in following as well as the return from it.
         run(named("@Parent.setEnabled(false);"));
         tick();
         run(named("@Parent.setEnabled(true); @Parent.setRotation(-30);"));
         tick(3);

         // Each child adds 27 values: 4 for the two positions, 1 for the rotation, 12 for corners
         // and matrix, 8 for the two boxes and 2 flags. A mismatch at index 30 is therefore the
         // second child, Elastic, at offset 30 - 27 = 3, its render position's y.
         std::vector<U32> bits;
         auto add = [&bits](F32 value) { bits.push_back(std::bit_cast<U32>(value)); };
         for (const o2dSceneObject* child : children)
         {
            const o2dPhysics& body = child->getPhysics();
            for (const o2dVector& point : {body.getPosition(), body.getRenderPosition()})
            {
               add(point.x);
               add(point.y);
            }
            add(body.getRotation());
            for (U32 index = 0; index < 4; index++)
            {
               add(child->getWorldCorners()[index].x);
               add(child->getWorldCorners()[index].y);
               add(body.getRotationMatrix().m[index]);
            }
            for (const RectF& box : {child->getWorldClip(), child->getCollisionClip()})
            {
               add(box.point.x);
               add(box.point.y);
               add(box.extent.x);
               add(box.extent.y);
            }
            bits.push_back(child->getFlipX() ? 1 : 0);
            bits.push_back(child->isEnabled() ? 1 : 0);
         }
         return bits;
      }

      void SetUp() override
      {
         // The base set-up makes the scene that the two addObject calls below need.
         SceneScriptTest::SetUp();
         mParent = addObject("Parent");
         mChild = addObject("Child");
         run("Parent.setSize(4, 2); Parent.setPosition(10, 5);");
      }

      o2dSceneObject* mParent = nullptr;
      o2dSceneObject* mChild = nullptr;
   };

   TEST_F(ObjectMounts, LinkPointsTakeTheSmallestFreeIdAndAreSharedAtOneOffset)
   {
      EXPECT_EQ(run("return Parent.addLinkPoint(-1, -1);"), "1");
      EXPECT_EQ(run("return Parent.addLinkPoint(\"1 -1\");"), "2");
      EXPECT_EQ(run("return Parent.addLinkPoint(1, 1);"), "3");
      // Freeing 2 between two ids still in use shows that the next point fills the hole and does
      // not go on to 4.
      run("Parent.removeLinkPoint(2);");
      EXPECT_EQ(run("return Parent.addLinkPoint(0.5, 0);"), "2");
      // The list follows the order of adding and not the ids: the new point 2 stands last.
      EXPECT_EQ(run("return Parent.getAllLinkpointIDs();"), "1 3 2 ");
      // A point at (1, 1) already exists, so its id comes back and the count stays at 3.
      EXPECT_EQ(run("return Parent.addLinkPoint(1, 1);"), "3");
      EXPECT_EQ(run("return Parent.getLinkCount();"), "3");
      // (1, 1) is the corner at +x, +y of the 4 by 2 object at (10, 5).
      EXPECT_EQ(run("return Parent.getLinkPoint(3);"), "12.000000 6.000000");
      // An unknown id reads as the zero vector without an error, so a script cannot tell it from a
      // real point at the origin.
      EXPECT_EQ(run("return Parent.getLinkPoint(9);"), "0.000000 0.000000");

      // An offset given as one string leaves no room for a further number. The call reports it and
      // returns -1, which is no valid id.
      EXPECT_EQ(messages("$id = Parent.addLinkPoint(\"1 2\", 3);"),
                std::vector<std::string>{"o2dSceneObject::addLinkPoint() - Invalid number of parameters!"});
      EXPECT_EQ(variable("id"), "-1");
      EXPECT_EQ(messages("Parent.removeLinkPoint(9);"),
                std::vector<std::string>{"o2dSceneObject::removeMountNode() - Couldn't find mount-ID (9)"});
      // Moving an unknown point is silent, unlike removing one just above.
      EXPECT_EQ(messages("Parent.setLinkPoint(9, 0, 0);"), std::vector<std::string>{});
      run("Parent.removeAllLinkPoints();");
      EXPECT_EQ(run("return Parent.getAllLinkpointIDs();"), "");
   }

   TEST_F(ObjectMounts, TheIdListStopsBeforeItsBufferIsFull)
   {
      // "1 " to "999 " take 3,888 bytes; "1000 " to "1040 " fill it to 4,093 with the terminator.
      run("for ($i = 0; $i < 1100; $i++) Parent.addLinkPoint($i / 1100, 0);");
      // The 60 ids that do not fit, 1041 to 1100, give one message between them and not one each,
      // and the ids before them are still returned.
      const std::vector<std::string> printed = messages("$ids = Parent.getAllLinkpointIDs();");
      EXPECT_EQ(printed,
                std::vector<std::string>{"o2dSceneObject::getAllLinkpointIDs() - Too many linkpoint IDs to return to scripts!"});
      const std::string ids = variable("ids");
      EXPECT_EQ(ids.size(), 4093U);
      // The list ends after a whole id and its space, so a script that splits it does not meet
      // half a number.
      EXPECT_EQ(ids.substr(ids.size() - 5), "1040 ");
   }

   TEST_F(ObjectMounts, ARigidChildStaysOnItsLinkPointThroughMovesTurnsAndFlips)
   {
      run("Child.setRotation(20);");
      EXPECT_EQ(run("return Child.mount(Parent, 1, 0);"), "1");
      // Mounting puts a rigid child in place at once, without a tick: 10 + 1 x 2 = 12.
      EXPECT_EQ(run("return Child.getPosition();"), "12.000000 5.000000");
      EXPECT_EQ(run("return Child.getIsMounted();"), "1");
      EXPECT_EQ(run("return Child.getMountedParent() == Parent.getId();"), "1");

      // Moving the parent carries the rigid child along at once as well: -3 + 2 = -1.
      run("Parent.setPosition(-3, 4);");
      EXPECT_EQ(run("return Child.getPosition();"), "-1.000000 4.000000");

      run("Parent.setRotation(90); Parent.setMountRotation(90);");
      tick();
      // Turned by 180 in all, the link point lies left of the parent.
      EXPECT_NEAR(mChild->getPhysics().getPosition().x, -5.0f, 0.0001f);
      EXPECT_NEAR(mChild->getPhysics().getPosition().y, 4.0f, 0.0001f);
      // The child keeps the 20 degrees it had when it was mounted on top of the parent's turn and
      // mount rotation: 90 + 90 + 20 = 200.
      EXPECT_NEAR(mChild->getPhysics().getRotation(), 200.0f, 0.0001f);

      // Both rotations go back to zero first, so that -3 - 2 = -5 can come from the flip alone,
      // which mirrors the link point's offset. The child takes over the flip because this mount
      // inherits the parent's attributes.
      run("Parent.setMountRotation(0); Parent.setRotation(0); Parent.setFlipX(true);");
      tick();
      EXPECT_NEAR(mChild->getPhysics().getPosition().x, -5.0f, 0.0001f);
      EXPECT_TRUE(mChild->getFlipX());
   }

   TEST_F(ObjectMounts, AnElasticChildClosesForceTimesTickOfTheDistanceEachTick)
   {
      run("Parent.setPosition(0, 0); Child.setPosition(100, 0);");
      // An elastic mount leaves the child where it is; the ticks then draw it in.
      EXPECT_EQ(run("return Child.mount(Parent, \"0 0\", 5, true, false);"), "1");
      EXPECT_EQ(run("return Child.getMountForce();"), "5");
      tick();
      // Each tick closes 5 x 0.032 = 0.16 of what is left: 100 - 16 = 84, then 84 - 13.44 = 70.56.
      EXPECT_NEAR(mChild->getPhysics().getPosition().x, 84.0f, 0.001f);
      tick();
      EXPECT_NEAR(mChild->getPhysics().getPosition().x, 70.56f, 0.001f);
      // At force x tick = 1 it lands.
      run("Child.setMountForce(40);");
      tick();
      // Force 40 makes 40 x 0.032 = 1.28, more than the whole distance. The child is expected
      // exactly on the link point, so the step stops there and does not overshoot.
      EXPECT_EQ(run("return Child.getPosition();"), "0.000000 0.000000");
   }

   TEST_F(ObjectMounts, MountingChecksItsObjectsAndRefusesCycles)
   {
      addObject("Third");
      // A second scene is needed so that Stranger is a valid object in a scene, but not in
      // Child's.
      make<o2dSceneGraph>("OtherScene");
      run("$stranger = new o2dSceneObject(Stranger); Stranger.addToScene(OtherScene);");
      struct Case
      {
         const char* script;
         const char* message;
      };
      // The fourth case has eight arguments, which fits when x and y are given apart but is one
      // too many when the offset is a single string. The fifth gives an x without its y. In the
      // messages %s stands for Child's id and %p for Stranger's.
      const Case cases[] = {
         {"$r = Child.mount(Nobody);", "o2dSceneObject::mount() - Couldn't find/Invalid object 'Nobody'."},
         {"$r = Child.mount(Child);", "o2dSceneObject::mount() - Cannot mount to myself! ('%s')"},
         {"$r = Child.mount(Stranger);", "o2dSceneObject::mount() - Object '%p' is not in the same SceneGraph!"},
         {"$r = Child.mount(Parent, \"1 1\", 0, 1, 1, 1, 1, 1);", "o2dSceneObject::mount() - Invalid number of parameters!"},
         {"$r = Child.mount(Parent, 1);", "o2dSceneObject::mount() - Invalid number of parameters!"},
         {"$r = Child.mountToLinkpoint(Parent, 7);",
          "o2dSceneObject::mountToLinkpoint() - Couldn't find linkpointID 7 on object Parent"},
      };
      const std::string childId = mChild->getIdString();
      const std::string strangerId = variable("stranger");
      for (const Case& entry : cases)
      {
         SCOPED_TRACE(entry.script);
         // Ids are given out at run time, so the expected text is filled in here for each case.
         std::string expected = entry.message;
         if (const size_t at = expected.find("%s"); at != std::string::npos)
         {
            expected.replace(at, 2, childId);
         }
         if (const size_t at = expected.find("%p"); at != std::string::npos)
         {
            expected.replace(at, 2, strangerId);
         }
         EXPECT_EQ(messages(entry.script), std::vector<std::string>{expected});
         EXPECT_EQ(variable("r"), "-1");
         // Child must come out of each refusal unmounted, which also gives the next case the same
         // start.
         EXPECT_FALSE(mChild->getIsMounted());
      }
      // A link point made by a refused mount does not stay.
      EXPECT_EQ(run("return Parent.getLinkCount() SPC Child.getLinkCount();"), "0 0");

      // Child -> Parent -> Third; mounting Parent on Child would close a circle.
      run("Child.mount(Parent); Parent.mount(Third);");
      EXPECT_EQ(messages("$r = Parent.mount(Child);"),
                std::vector<std::string>{"o2dSceneObject::mount() - Cannot mount to object that's mounted to me! ('" +
                                         std::string(mParent->getIdString()) + "')"});
      EXPECT_EQ(variable("r"), "-1");
      // The refused mount has still cost Parent its place on Third: it ends up mounted nowhere,
      // and Third lists no children.
      EXPECT_FALSE(mParent->getIsMounted());
      EXPECT_EQ(run("return Third.getAllMountedChildren();"), "");

      // Out of any scene.
      run("Child.removeFromScene();");
      // Outside a scene the call reports an error and returns 0, where a refused mount returns -1.
      EXPECT_EQ(messages("$r = Child.dismount();"),
                std::vector<std::string>{"o2dSceneObject::dismount - Object '" + childId +
                                         "' is not in a SceneGraph!."});
      EXPECT_EQ(variable("r"), "0");
   }

   TEST_F(ObjectMounts, LinkPointsCountTheirMountsAndChildrenAreListedByLinkPoint)
   {
      addObject("Second");
      // The mount makes link point 1 itself, as Parent had none. Second's "1 1" below is the same
      // offset, so it shares that point and does not get a second one.
      EXPECT_EQ(run("return Child.mount(Parent, 1, 1);"), "1");
      EXPECT_EQ(run("return Second.mount(Parent, \"1 1\");"), "1");
      EXPECT_EQ(run("return Parent.getLinkPoint(1);"), "12.000000 6.000000");
      const std::string children = std::string(mChild->getIdString()) + " " + run("return Second.getId();") + " ";
      // Children are listed in the order they were mounted, with a space after each id, the last
      // one included.
      EXPECT_EQ(run("return Parent.getAllMountedChildren();"), children);
      EXPECT_EQ(run("return Parent.getChildrenOfLinkpoint(1);"), children);
      EXPECT_EQ(run("return Parent.getChildrenOfLinkpoint(2);"), "");

      // Mounting again on the same point is reported, yet it counts as success: the link point's
      // id comes back and not -1.
      EXPECT_EQ(messages("$r = Child.mountToLinkpoint(Parent, 1);"),
                std::vector<std::string>{"o2dSceneObject::mountToLinkpoint() - Already mounted to Parent at linkpoint 1"});
      EXPECT_EQ(variable("r"), "1");

      // Second's first dismount succeeds and the repeated one returns 0, which gives 1, 1, 0.
      EXPECT_EQ(run("return Child.dismount() @ Second.dismount() @ Second.dismount();"), "110");
      EXPECT_EQ(run("return Parent.getAllMountedChildren();"), "");
      // The link point outlives its last child and can be mounted on again by its id, as happens
      // below.
      EXPECT_EQ(run("return Parent.getAllLinkpointIDs();"), "1 ");
      // Without a mount, its settings read as zeros and not as what the last mount had.
      EXPECT_EQ(run("return Child.getMountForce() SPC Child.getMountOwned() SPC Child.getMountTrackRotation();"),
                "0 0 0");
      EXPECT_EQ(run("return Child.mountToLinkpoint(Parent, 1, 0, false, true, false, false);"), "1");
      EXPECT_EQ(run("return Child.getMountOwned() SPC Child.getMountTrackRotation() SPC "
                    "Child.getMountInheritAttributes();"),
                "0 0 0");
   }

   TEST_F(ObjectMounts, ALeavingParentDeletesOwnedChildrenAndOnlyDismountsTheOthers)
   {
      o2dSceneObject* unowned = addObject("Unowned");
      // Child relies on the defaults, under which the parent owns it; for Unowned the last
      // argument, false, turns that ownership off.
      run("Child.mount(Parent); Unowned.mount(Parent, 0, 0, 0, true, true, false);");
      run("Parent.removeFromScene();");
      EXPECT_FALSE(mChild->getIsMounted());
      // The owned child is only marked here, so mChild can still be read until the next tick
      // deletes it.
      EXPECT_TRUE(mChild->isDeletePending());
      EXPECT_FALSE(unowned->getIsMounted());
      EXPECT_FALSE(unowned->isDeletePending());
      tick();
      // Child is looked up by name through script, because mChild must not be used once the tick
      // has deleted the object.
      EXPECT_EQ(run("return isObject(Child) SPC isObject(Unowned);"), "0 1");
   }

   TEST_F(ObjectMounts, AChildWhoseLinkPointWasRemovedDismountsAtItsNextUpdate)
   {
      run("Child.mount(Parent, 1, 0); Parent.removeAllLinkPoints();");
      // Removing the link point does not touch the mount itself; the child finds out when it is
      // next updated.
      EXPECT_TRUE(mChild->getIsMounted());
      {
         // The capture covers the tick alone and shows that this dismount prints nothing.
         ConsoleCapture capture;
         tick();
         EXPECT_EQ(capture.texts(), std::vector<std::string>{});
      }
      EXPECT_FALSE(mChild->getIsMounted());
      EXPECT_EQ(run("return Parent.getAllMountedChildren();"), "");
   }

   TEST_F(ObjectMounts, AMountMadeByACallbackDuringATickKeepsThePassWhole)
   {
      o2dSceneObject* last = addObject("Last");
      // Child is mounted while the scene is still going through its objects, which could make the
      // pass skip or repeat one. The two counters tell: a 2 would be a repeated update, an empty
      // variable a skipped one.
      run("function Parent::onUpdate(%this) { Child.mount(Last); }"
          "function Child::onUpdate(%this) { $childTicks++; }"
          "function Last::onUpdate(%this) { $lastTicks++; }");
      mParent->setUpdateCallback(true);
      mChild->setUpdateCallback(true);
      last->setUpdateCallback(true);
      tick();
      EXPECT_EQ(variable("childTicks"), "1");
      EXPECT_EQ(variable("lastTicks"), "1");
      EXPECT_EQ(run("return Child.getMountedParent() == Last.getId();"), "1");
   }

   // While the profiler is idle, children with nothing of their own to step take a short route
   // through the integration; while it measures, they take every step. Both must leave them alike.
   TEST_F(ObjectMounts, ChildrenThatOnlyFollowTheirParentEndAsEveryStepOfTheIntegrationLeavesThem)
   {
      // The prefixes keep the two families of objects apart by name, as both stay in the same
      // scene.
      const std::vector<U32> shortRoute = followTicks("Short", true);
      std::vector<U32> everyStep;
      {
         // The profiler is measuring for the second run only. Enabled any earlier, it would take
         // the first run off the short route too and the comparison would prove nothing.
         Profiler profiler;
         profiler.enable(true);
         everyStep = followTicks("Every", false);
      }
      EXPECT_EQ(shortRoute, everyStep);
   }

   // What takes a child off the short route is kept by the setters: each step of its own that a
   // script starts takes it off at once, and ending that step puts it back.
   TEST_F(ObjectMounts, EachStepOfItsOwnTakesAChildOffTheShortRouteUntilTheStepEnds)
   {
      struct Step
      {
         const char* start;
         const char* end;
      };
      // An empty end means that the step runs out by itself: 0.01 s is shorter than one tick of
      // 0.032 s. The sending case ends by suppressing collisions, and that stays on for the rest
      // of the table, so a collision case added after it would start out suppressed. The last case
      // sets a force on the scene and not on the child.
      const Step steps[] = {
         {"Child.fadeOverTime(0.5, 1, false);", "Child.stopFadeOverTime();"},
         {"Child.scaleUniformOverTime(2, 0.01, false);", ""},
         {"Child.setLifetime(10);", "Child.setLifetime(0);"},
         {"Child.setWorldLimit(\"null\", \"-100 -100 100 100\");", "Child.setWorldLimit(\"off\");"},
         {"Child.setCollisionActive(true, false);", "Child.setCollisionActive(false, false);"},
         {"Child.setCollisionActiveSend(true);", "Child.setCollisionSuppress(true);"},
         {"Child.setAutoMountRotation(10);", "Child.setAutoMountRotation(0);"},
         {"Child.setLinearVelocity(1, 0);", "Child.setLinearVelocity(0, 0);"},
         {"Child.setAngularVelocity(10);", "Child.setAngularVelocity(0);"},
         {"Child.setAutoRotation(10);", "Child.setAutoRotation(0);"},
         {"Child.setDamping(0.5);", "Child.setDamping(0);"},
         {"Child.setConstantForce(1, 0);", "Child.stopConstantForce();"},
         {"Child.sway(20, 1, 1, true);", "Child.stopSway();"},
         {"Child.rotateOverTime(10, \"CW\", 0.01, false);", ""},
         {"Scene.setConstantForce(1, 0);", "Scene.stopConstantForce();"},
      };
      // Rotation tracking is off, so the child's angle is its own and the cases that turn it have
      // something to act on.
      run("Child.mount(Parent, 1, 0, 0, false, true, true, false);");
      tick();
      // If the child were not on the short route to begin with, the checks in the loop would mean
      // nothing, so the test stops here.
      ASSERT_TRUE(mChild->onlyFollowsMount());
      for (const Step& step : steps)
      {
         SCOPED_TRACE(step.start);
         run(step.start);
         // No tick comes between the start and this check: the setter itself has to take the child
         // off.
         EXPECT_FALSE(mChild->onlyFollowsMount());
         run(step.end);
         // Putting the child back may take a tick, and the cases with an empty end need it for
         // their step to run out.
         tick();
         EXPECT_TRUE(mChild->onlyFollowsMount());
      }
   }

   // The scene's pass runs the short route itself only for classes that integrate as the base
   // does: a class with its own integration is called every tick, and still follows its parent.
   TEST_F(ObjectMounts, AClassWithItsOwnIntegrationIsCalledEveryTickWhileItFollows)
   {
      class CountedObject : public o2dSceneObject
      {
      public:
         void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override
         {
            integrations++;
            // The base call is what makes the object follow its parent; the override only adds the
            // count.
            o2dSceneObject::integrateObject(sceneTime, elapsed, stats);
         }
         U32 integrations = 0;
      };
      auto* counted = make<CountedObject>("Counted");
      mGraph->addToScene(counted);
      run("Counted.mount(Parent, 1, 0); Parent.setLinearVelocity(10, 0);");
      // Cleared after the mount, so that the 3 expected below can come from the three ticks alone.
      counted->integrations = 0;
      tick(3);
      EXPECT_TRUE(counted->onlyFollowsMount());
      EXPECT_EQ(counted->integrations, 3U);
      // Parent moves 10 x 0.032 = 0.32 a tick, so after three it is at x = 10.96 and the link
      // point at 12.96. Comparing the two texts keeps these numbers out of the test.
      EXPECT_EQ(run("return Counted.getPosition();"), run("return Parent.getLinkPoint(1);"));
   }

   // Whatever reads the scene after a parent has moved its children in a tick meets the children
   // where they now are: a collision sweep later in the same pass, and picks of every kind and a
   // line cast in the callbacks after it.
   TEST_F(ObjectMounts, ReadersLaterInTheTickMeetChildrenWhereTheirParentTookThem)
   {
      addObject("MountCatcher");
      o2dSceneObject* reader = addObject("MountReader");
      reader->setUpdateCallback(true);
      // The child only receives collisions, since sending them would take it off the short route.
      // At rest the catcher spans y from 5.6 to 7.6 and the child ends at 5.5, so they do not
      // touch even when the child is below it.
      run("Child.setSize(1, 1); Child.setCollisionActive(false, true); Child.mount(Parent, 0, 0);"
          "MountCatcher.setSize(2, 2); MountCatcher.setPosition(42, 6.6);"
          "MountCatcher.setCollisionActive(true, false); MountCatcher.setCollisionCallback(true);"
          "MountReader.setPosition(-50, -50);"
          "function MountCatcher::onCollision(%this, %other) { $hits = $hits @ %other.getName() @ \" \"; }"
          "function MountReader::onUpdate(%this)"
          "{"
          "   $point = Scene.pickPoint(42, 5); $oldPoint = Scene.pickPoint(10, 5);"
          "   $rect = Scene.pickRect(41, 4, 43, 6); $radius = Scene.pickRadius(42, 5, 0.5);"
          "   $line = Scene.pickLine(30, 5, 42.2, 5);"
          "}");
      tick();
      ASSERT_TRUE(mChild->onlyFollowsMount());
      // The first tick is the control: the child is still at (10, 5), found by the old point and
      // hit by nothing.
      EXPECT_EQ(variable("hits"), "");
      const std::string child = std::to_string(mChild->getId());
      // Spaces around both the list and the id keep an id such as 12 from being found inside 112.
      EXPECT_NE((" " + variable("oldPoint") + " ").find(" " + child + " "), std::string::npos);

      // In one tick the parent takes the child 1000 x 0.032 = 32 to the right, to x = 42, and the
      // catcher drops 0.32, so that its lower edge at 5.28 falls below the child's top at 5.5. The
      // hit needs both moves.
      run("Parent.setLinearVelocity(1000, 0); MountCatcher.setLinearVelocity(0, -10);");
      tick();
      EXPECT_EQ(run("return Child.getPosition();"), "42.000000 5.000000");
      EXPECT_EQ(variable("hits"), "Child ");
      // A child left behind in the structures that picks search would still turn up at its old
      // place.
      EXPECT_EQ(variable("oldPoint"), "");
      for (const char* pick : {"point", "rect", "radius", "line"})
      {
         EXPECT_NE((" " + variable(pick) + " ").find(" " + child + " "), std::string::npos) << pick;
      }
   }

   // Matrices and link points are worked out only for a new angle, and children take their
   // parent's matrices when they turn alike: whatever the turns, each must still be what the
   // angle gives when worked out afresh.
   TEST_F(ObjectMounts, MatricesAndLinkPointsFollowEveryTurnOfParentAndChildren)
   {
      o2dSceneObject* alike = addObject("Alike");
      // Child has 20 degrees of its own and so never shares the parent's angle here, while Alike
      // turns with the parent whenever the mount rotation is 0.
      run("Child.setRotation(20); Child.mount(Parent, 1, 1, 0);"
          "Alike.mount(Parent, -1, 0.5, 0);");
      struct Turn
      {
         F32 rotation;
         F32 mountRotation;
      };
      // The same angle twice in a row tests what is kept. Later turns change only the rotation or
      // only the mount rotation, swap the sign, and return to zero.
      const Turn turns[] = {{30, 0}, {30, 0}, {0, 0}, {30, 45}, {-30, 45}, {-30, 0}, {30, 0}, {0, 0}};
      for (const Turn& turn : turns)
      {
         SCOPED_TRACE(testing::Message() << "rotation " << turn.rotation << ", mount rotation " << turn.mountRotation);
         run(("Parent.setRotation(" + std::to_string(turn.rotation) + "); Parent.setMountRotation(" +
              std::to_string(turn.mountRotation) + ");")
                .c_str());
         tick();
         for (o2dSceneObject* object : {mParent, mChild, alike})
         {
            const o2dPhysics& body = object->getPhysics();
            expectSameMatrix(body.getRotationMatrix(), freshRotationMatrix(body.getRotation()), object->getName());
            // A rotation's inverse is its transpose, which only moves elements and so can be
            // expected to the last bit.
            expectSameMatrix(body.getInverseRotationMatrix(), freshRotationMatrix(body.getRotation()).transposed(),
                             object->getName());
         }
         // The sum can pass a full turn: 330 + 45 + 20 = 395 is brought back to 35.
         EXPECT_NEAR(mChild->getPhysics().getRotation(),
                     std::fmod(mParent->getPhysics().getRotation() + mParent->getMountRotation() + 20.0f, 360.0f),
                     0.0001f);

         // The angle is negated and the signs below make up for it. The results are compared bit
         // by bit, so this arithmetic has to keep its form and order; an equal formula written
         // otherwise could round differently.
         const F32 b = -(mParent->getPhysics().getRotation() + mParent->getMountRotation()) * M_PI_F / 180.0f;
         const F32 c = mCosF(b);
         const F32 s = mSinF(b);
         const o2dVector& half = mParent->getPhysics().getHalfSize();
         const o2dVector& position = mParent->getPhysics().getPosition();
         for (const o2dSceneObject::LinkPoint& point : mParent->getLinkPoints())
         {
            const F32 x = point.localPosition.x * half.x;
            const F32 y = point.localPosition.y * half.y;
            // For the point (1, 1) at 30 degrees, x = 2 and y = 1 give 1.732 - 0.5 = 1.232 across
            // and 1 + 0.866 = 1.866 up, so with the parent at (10, 5) it lies near (11.232,
            // 6.866).
            EXPECT_EQ(std::bit_cast<U32>(point.worldPosition.x), std::bit_cast<U32>(c * x + s * y + position.x));
            EXPECT_EQ(std::bit_cast<U32>(point.worldPosition.y), std::bit_cast<U32>(-s * x + c * y + position.y));
         }
      }
   }
}
