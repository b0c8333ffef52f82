// Collisions in a scene: castCollision and castCollisionList, the sweep of a tick with its
// responses and "onCollision" on both sides, handlers that delete either side, and the edges of
// the world limit.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/scriptSimTest.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
   // Places boxes in a scene, gives them velocities and checks what casts, ticks, callbacks and
   // world limits make of them. body() builds a box that receives collisions and sending() adds
   // the sending side; a pair collides here only if the mover sends and the other receives. Casts
   // are asked straight from script with no tick, while tick() moves the scene on and so runs
   // responses and callbacks. Handlers append to $log or $limits, so the order of events can be
   // read from one string. Most distances are chosen against a step of 0.032 seconds, in which a
   // speed of 100 covers 3.2.
   class SceneCollisions : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         // Handlers append to this variable, so each test has to start with it empty.
         Con::setVariable("$log", "");
         mGraph = make<o2dSceneGraph>("CollisionScene");
      }

      void TearDown() override
      {
         // One test turns the receiver's callback off through this preference. It is put back
         // while the console is still up, before the base class takes its turn.
         Con::setVariable("$pref::O2D::dualCollisionCallbacks", "");
         ScriptSimTest::TearDown();
      }

      static void field(o2dSceneObject* object, const char* name, const char* value)
      {
         // The field name goes through the string table because the object looks fields up by
         // interned name.
         object->setDataField(StringTable::insert(name), nullptr, value);
      }

      // A box of size x size at (x, y) that receives collisions.
      o2dSceneObject* body(const char* name, F32 x, F32 y, F32 size = 10.0f)
      {
         auto* object = make<o2dSceneObject>(name);
         mGraph->addToScene(object);
         object->setPosition(o2dVector(x, y));
         object->setSize(o2dVector(size, size));
         field(object, "CollisionActiveReceive", "1");
         // Casts may come before any tick, so the new position and size are brought into the
         // spatial configuration here.
         object->updateSpatialConfig(false);
         return object;
      }

      // The same, sending collisions too.
      o2dSceneObject* sending(const char* name, F32 x, F32 y, F32 size = 10.0f)
      {
         o2dSceneObject* object = body(name, x, y, size);
         field(object, "CollisionActiveSend", "1");
         return object;
      }

      static std::string idOf(const o2dSceneObject* object) { return std::to_string(object->getId()); }

      static void moveAt(o2dSceneObject* object, F32 x, F32 y)
      {
         object->getPhysics().setGrossLinearVelocity(o2dVector(x, y));
      }

      void tick(U32 count = 1)
      {
         // Handlers run inside these calls and may delete things, so the scene is checked before
         // each of the two calls, not once per loop.
         for (U32 index = 0; index < count && !mGraph.isNull(); index++)
         {
            mGraph->interpolateTick(0.0f);
            if (!mGraph.isNull())
            {
               mGraph->processTick();
            }
         }
      }

      // A SimObjectPtr turns null when its object is deleted, which is what the checks in tick()
      // depend on.
      SimObjectPtr<o2dSceneGraph> mGraph;
   };

   TEST_F(SceneCollisions, CastCollisionGivesTheFirstObjectMetWithPlaceAndNormal)
   {
      o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
      o2dSceneObject* receiver = body("Receiver", 30.0f, 0.0f);
      moveAt(sender, 100.0f, 0.0f);
      // The faces are 30 - 5 - 5 = 20 apart, so at speed 100 they meet after 0.2 seconds. The
      // words are the id, the time, the sender's centre at that moment (20, 0) and the normal,
      // which points back at the sender.
      EXPECT_EQ(run("return Sender.castCollision(1);"),
                idOf(receiver) + " 0.200000 20.000000 0.000000 -1.000000 0.000000");
      // Within a step too short to reach it, nothing.
      EXPECT_EQ(run("return Sender.castCollision(0.1);"), "");
      // Without sending collisions, nothing.
      field(sender, "CollisionActiveSend", "0");
      EXPECT_EQ(run("return Sender.castCollision(1);"), "");
   }

   TEST_F(SceneCollisions, CastCollisionListNamesEveryReceiverEarliestFirst)
   {
      o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
      // Created out of order of distance, so that the order of the list can only come from the
      // times of impact: 0.2, 0.5 and 0.8.
      o2dSceneObject* far = body("Far", 90.0f, 0.0f);
      o2dSceneObject* near = body("Near", 30.0f, 0.0f);
      o2dSceneObject* middle = body("Middle", 60.0f, 0.0f);
      moveAt(sender, 100.0f, 0.0f);
      // Each id is followed by a space, the last one too.
      EXPECT_EQ(run("return Sender.castCollisionList(1);"), idOf(near) + " " +
                                                               idOf(middle) + " " + idOf(far) +
                                                               " ");
      // A suppressed object drops out of the list, but the ones behind it are still found.
      middle->setCollisionSuppress(true);
      EXPECT_EQ(run("return Sender.castCollisionList(1);"),
                idOf(near) + " " + idOf(far) + " ");
      EXPECT_EQ(run("return Sender.castCollisionList(0.1);"), "");
      // The list is read once: the next cast starts empty.
      EXPECT_TRUE(sender->getCollisionStatuses().empty());
   }

   TEST_F(SceneCollisions, CastCollisionListStopsAtWhatAScriptResultHolds)
   {
      o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
      for (U32 index = 0; index < 900; index++)
      {
         // The boxes are unnamed and tiny, from x = 10 to 99.9. The sender's front goes from 5 to
         // 105, so the sweep meets all 900.
         body(nullptr, 10.0f + F32(index) * 0.1f, 0.0f, 0.05f);
      }
      moveAt(sender, 100.0f, 0.0f);
      ConsoleCapture capture;
      const std::string ids = run("return Sender.castCollisionList(1);");
      // The capture must hold its one message before it is indexed; a failed ASSERT leaves the
      // test here.
      ASSERT_EQ(capture.texts().size(), 1U);
      EXPECT_EQ(capture.texts()[0], "o2dSceneObject::castCollisionList() - Too many collisions to return to scripts!");
      EXPECT_LT(ids.size(), 4096U);
      // The list is filled almost to the limit before it stops. With ids of four digits and a
      // space each, for example, 900 receivers would need 4500 characters.
      EXPECT_GT(ids.size(), 4000U);
      // Ending on a space shows that the list stops between ids and does not cut the last one in
      // half.
      EXPECT_EQ(ids.back(), ' ');
   }

   TEST_F(SceneCollisions, CastsReportOverlapsAndRefuseNegativeTime)
   {
      o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
      o2dSceneObject* receiver = body("Receiver", 8.0f, 0.0f);
      const std::string id = idOf(receiver);
      // Boxes overlapping by 2: the depth as a negative time, the normal from receiver to sender.
      EXPECT_EQ(run("return Sender.castCollision(0.032);"), id + " -2.000000 0.000000 0.000000 -1.000000 0.000000");

      for (o2dSceneObject* object : {sender, receiver})
      {
         // With this off and a size of 10 the circle's radius is 5, half the side. The spatial
         // configuration is renewed below so that the new shape counts in the next cast.
         field(object, "CollisionCircleSuperscribed", "0");
         field(object, "CollisionDetectionMode", "CIRCLE");
         object->updateSpatialConfig(false);
      }
      // Circles of radius 5 with centres 8 apart overlap by 2, a positive time.
      EXPECT_EQ(run("return Sender.castCollision(0.032);"), id + " 2.000000 0.000000 0.000000 -1.000000 0.000000");
      receiver->setPosition(o2dVector(0.0f, 0.0f));
      receiver->updateSpatialConfig(false);
      // The same centre with the source at rest: out along (0, -1).
      EXPECT_EQ(run("return getWords(Sender.castCollision(0.032), 4, 5);"), "0.000000 -1.000000");

      ConsoleCapture capture;
      EXPECT_EQ(run("return Sender.castCollision(-0.032);"), "");
      ASSERT_FALSE(capture.texts().empty());
      EXPECT_EQ(capture.texts()[0],
                "o2dPhysics::calculateCollision() - Cannot process negative elapsed time! (-0.032000)");

      // CUSTOM on either side: the base hook meets nothing.
      field(sender, "CollisionDetectionMode", "CUSTOM");
      EXPECT_EQ(run("return Sender.castCollision(0.032);"), "");
      // The sender goes back to CIRCLE so that the receiver alone is CUSTOM in the last cast. The
      // lower-case spelling is accepted as well.
      field(sender, "CollisionDetectionMode", "CIRCLE");
      field(receiver, "CollisionDetectionMode", "custom");
      EXPECT_EQ(run("return Sender.castCollision(0.032);"), "");
   }

   // Both callbacks log their seven arguments.
   constexpr const char* LoggingCallbacks =
      "function logCollision(%who, %a, %b, %c, %d, %e, %f, %g)"
      "{ $log = $log @ %who @ \"(\" @ %a @ \"|\" @ %b @ \"|\" @ %c @ \"|\" @ %d @ \"|\" @ %e @ \"|\" @ %f @ \"|\" @ "
      "%g @ \")\"; }"
      "function Sender::onCollision(%this, %a, %b, %c, %d, %e, %f, %g) { logCollision(\"S\", %a, %b, %c, %d, %e, %f, "
      "%g); }"
      "function Receiver::onCollision(%this, %a, %b, %c, %d, %e, %f, %g) { logCollision(\"R\", %a, %b, %c, %d, %e, "
      "%f, %g); }";

   TEST_F(SceneCollisions, AClampSenderStopsShortAndBothSidesHearOfIt)
   {
      run(LoggingCallbacks);
      o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
      o2dSceneObject* receiver = body("Receiver", 12.0f, 0.0f);
      field(receiver, "Immovable", "1");
      field(sender, "CollisionCallback", "1");
      field(receiver, "CollisionCallback", "1");
      moveAt(sender, 100.0f, 0.0f);
      tick();
      // The gap is 12 - 10 = 2 and is crossed in 0.02 of the tick's 0.032 seconds. The sender is
      // held 0.002 short of touching, not at 3.2 where a free move would end.
      EXPECT_NEAR(sender->getPhysics().getPosition().x, 1.998f, 1e-4f);
      EXPECT_EQ(sender->getPhysics().getGrossLinearVelocity().x, 0.0f);
      EXPECT_EQ(receiver->getPhysics().getPosition().x, 12.0f);
      // The response merged the two contacts before the callbacks; the receiver's status is reversed.
      const std::string expected = std::string("S(") + idOf(receiver) +
                                   "|||0.020000|-1.000000 0.000000|1|7.000000 0.000000)R(" +
                                   idOf(sender) + "|||0.020000|-1.000000 0.000000|1|7.000000 0.000000)";
      // The logged fields are the other object's id, two empty ones, the time, the normal, the
      // number of contacts and the contact itself. Its x of 7 is the receiver's near face, 12 - 5.
      // The sender's handler runs first.
      EXPECT_EQ(variable("log"), expected);

      run("$log = \"\"; $pref::O2D::dualCollisionCallbacks = false;");
      // The clamp took the sender's speed and moved it up to the receiver, so both are set again
      // to repeat the same collision.
      sender->setPosition(o2dVector(0.0f, 0.0f));
      moveAt(sender, 100.0f, 0.0f);
      tick();
      EXPECT_EQ(variable("log").substr(0, 2), "S(");
      // The receiver still has its own callback flag set; the preference alone silences it.
      EXPECT_EQ(variable("log").find("R("), std::string::npos);
   }

   TEST_F(SceneCollisions, ResponsesAnswerInTheTick)
   {
      // RIGID, restitution 0.5: a box falling at 100 onto an immovable floor leaves at -50.
      o2dSceneObject* box = sending("Box", 0.0f, 0.0f);
      o2dSceneObject* floor = body("Floor", 0.0f, 12.0f);
      field(box, "CollisionResponseMode", "RIGID");
      field(box, "Restitution", "0.5");
      field(floor, "Immovable", "1");
      moveAt(box, 0.0f, 100.0f);
      tick();
      EXPECT_NEAR(box->getPhysics().getGrossLinearVelocity().y, -50.0f, 1e-3f);
      EXPECT_NEAR(box->getPhysics().getGrossLinearVelocity().x, 0.0f, 1e-3f);
      EXPECT_EQ(floor->getPhysics().getGrossLinearVelocity().len(), 0.0f);
      EXPECT_EQ(floor->getPhysics().getPosition().y, 12.0f);

      // CLAMP at 45 degrees into a wall keeps the part along it.
      o2dSceneObject* slider = sending("Slider", 100.0f, 0.0f);
      o2dSceneObject* wall = body("Wall", 112.0f, 0.0f);
      field(wall, "Immovable", "1");
      // The wall's normal lies along x, so only that part of (100, 100) is lost and the slide
      // along y goes on at 100.
      moveAt(slider, 100.0f, 100.0f);
      tick();
      EXPECT_NEAR(slider->getPhysics().getGrossLinearVelocity().x, 0.0f, 1e-3f);
      EXPECT_NEAR(slider->getPhysics().getGrossLinearVelocity().y, 100.0f, 1e-3f);

      // KILL safe-deletes the sender.
      o2dSceneObject* bullet = sending("Bullet", 200.0f, 0.0f);
      o2dSceneObject* target = body("Target", 212.0f, 0.0f);
      field(bullet, "CollisionResponseMode", "KILL");
      moveAt(bullet, 100.0f, 0.0f);
      // The id is taken now because the pointer can't be used once the delete has gone through.
      // After the first tick the bullet still exists, marked as pending; the second tick removes
      // it.
      const SimObjectId bulletId = bullet->getId();
      tick();
      EXPECT_TRUE(bullet->isDeletePending());
      tick();
      EXPECT_EQ(Sim::findObjectById(bulletId), nullptr);
      EXPECT_FALSE(target->isDeletePending());
   }

   TEST_F(SceneCollisions, ABoxRestingOnAFloorUnderGravityStaysAtRest)
   {
      o2dSceneObject* box = sending("Box", 0.0f, 0.0f);
      field(body("Floor", 0.0f, 12.0f), "Immovable", "1");
      mGraph->setConstantForce(o2dVector(0.0f, 100.0f), true);
      // Positive y is down. Thirty ticks give the box time to fall the gap of 2 and settle 0.002
      // above the floor.
      tick(30);
      const F32 resting = box->getPhysics().getPosition().y;
      EXPECT_NEAR(resting, 1.998f, 1e-3f);
      for (U32 index = 0; index < 5; index++)
      {
         tick();
         // The comparison is exact: the force pushes in every tick, and the clamp must cancel it
         // without any creep or jitter.
         EXPECT_EQ(box->getPhysics().getGrossLinearVelocity().y, 0.0f);
         EXPECT_EQ(box->getPhysics().getPosition().y, resting);
      }
   }

   TEST_F(SceneCollisions, WithoutPhysicsSendEveryReceiverIsHeardInTimeOrder)
   {
      run("function Sender::onCollision(%this, %other, %a, %b, %time) { $log = $log @ %other.getName() @ \" \"; }");
      o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
      // Immovable receivers take no response, so nothing moves the sender to a contact.
      for (const auto& [name, x] : {std::pair{"Third", 9.0f}, std::pair{"First", 7.0f}, std::pair{"Second", 8.0f}})
      {
         // Half sizes of 5 and 1 leave gaps of 1, 2 and 3 for First, Second and Third, met after
         // 0.01, 0.02 and 0.03 seconds. All fall within one tick, though they are created in
         // another order.
         field(body(name, x, 0.0f, 2.0f), "Immovable", "1");
      }
      field(sender, "CollisionPhysicsSend", "0");
      field(sender, "CollisionCallback", "1");
      moveAt(sender, 100.0f, 0.0f);
      tick();
      EXPECT_EQ(variable("log"), "First Second Third ");
      EXPECT_EQ(sender->getPhysics().getGrossLinearVelocity().x, 100.0f);
      // No response shortens the move, so the sender covers the full 3.2 and passes into the
      // receivers.
      EXPECT_NEAR(sender->getPhysics().getPosition().x, 3.2f, 1e-4f);
   }

   TEST_F(SceneCollisions, HandlersThatDeleteOrCastLeaveTheTickSound)
   {
      const char* const handlers[] = {
         "function Sender::onCollision(%this) { %this.delete(); }",
         "function Sender::onCollision(%this, %other) { %other.delete(); }",
         "function Receiver::onCollision(%this) { %this.delete(); }",
         "function Receiver::onCollision(%this, %other) { %other.delete(); }",
         "function Sender::onCollision(%this, %other) { %other.delete(); %this.delete(); }",
         // Casting again refills the sender's lists while its collisions are worked through.
         "function Sender::onCollision(%this) { %this.castCollisionList(1); Bystander.delete(); }",
      };
      for (const char* handler : handlers)
      {
         SCOPED_TRACE(handler);
         run(handler);
         // Each handler runs both with the response moving the sender and without it, as the
         // sender then goes on to different collisions.
         for (const bool physicsSend : {true, false})
         {
            o2dSceneObject* sender = sending("Sender", 0.0f, 0.0f);
            o2dSceneObject* receiver = body("Receiver", 12.0f, 0.0f);
            body("Bystander", 14.0f, 0.0f);
            field(sender, "CollisionPhysicsSend", physicsSend ? "1" : "0");
            field(sender, "CollisionCallback", "1");
            field(receiver, "CollisionCallback", "1");
            moveAt(sender, 100.0f, 0.0f);
            tick(3);
            for (const char* name : {"Sender", "Receiver", "Bystander"})
            {
               // The pointers above may be dead by now, so what is left is looked up by name. It
               // is cleared away because the next round uses the same names.
               if (SimObject* left = Sim::findObject(name))
               {
                  left->deleteObject();
               }
            }
         }
         // This drops the script functions. Otherwise a Sender handler from an earlier round would
         // still answer while a Receiver handler is being tried.
         Namespace::shutdown();
         Con::init();
      }
      EXPECT_FALSE(mGraph.isNull());
   }

   TEST_F(SceneCollisions, WorldLimitEdgesAnswerByTheirMode)
   {
      run("function Walker::onWorldLimit(%this, %mode, %edge) { $limits = $limits @ %mode @ \":\" @ %edge @ \" \"; }");
      o2dSceneObject* walker = sending("Walker", 0.0f, 0.0f);
      walker->setWorldLimit(o2dSceneObject::WorldLimitClamp, o2dVector(-50.0f, -50.0f), o2dVector(50.0f, 50.0f),
                            true);
      moveAt(walker, 100.0f, 0.0f);
      // The box's edge starts at 5 and has 45 to go. Twenty ticks could cover 64, so the limit is
      // reached with time to spare.
      tick(20);
      // CLAMP holds it inside the right edge with no speed across it.
      EXPECT_LE(walker->getPhysics().getPosition().x + 5.0f, 50.0f + 0.01f);
      EXPECT_GT(walker->getPhysics().getPosition().x + 5.0f, 49.9f);
      EXPECT_EQ(walker->getPhysics().getGrossLinearVelocity().x, 0.0f);
      EXPECT_NE(variable("limits").find("CLAMP:right"), std::string::npos);

      // NULL only reports; BOUNCE turns it back.
      run("$limits = \"\";");
      walker->setWorldLimit(o2dSceneObject::WorldLimitNull, o2dVector(-50.0f, -50.0f), o2dVector(50.0f, 50.0f), true);
      // At y = 46 the lower edge of the box is already at 51, past the limit of 50, so a single
      // tick gives exactly one report.
      walker->setPosition(o2dVector(0.0f, 46.0f));
      moveAt(walker, 0.0f, 100.0f);
      tick();
      EXPECT_EQ(variable("limits"), "NULL:bottom ");
      EXPECT_EQ(walker->getPhysics().getGrossLinearVelocity().y, 100.0f);

      walker->setWorldLimit(o2dSceneObject::WorldLimitBounce, o2dVector(-50.0f, -50.0f), o2dVector(50.0f, 50.0f),
                            false);
      walker->setPosition(o2dVector(0.0f, 0.0f));
      moveAt(walker, -100.0f, 0.0f);
      // The left edge is 45 away and is reached in the 15th tick, which leaves a few more to show
      // the walker moving right again.
      tick(20);
      EXPECT_GT(walker->getPhysics().getGrossLinearVelocity().x, 0.0f);

      // KILL safe-deletes the object at the edge.
      walker->setWorldLimit(o2dSceneObject::WorldLimitKill, o2dVector(-50.0f, -50.0f), o2dVector(50.0f, 50.0f),
                            false);
      moveAt(walker, 0.0f, -100.0f);
      // The walker is gone after these ticks, so only its id can be used to check.
      const SimObjectId id = walker->getId();
      tick(20);
      EXPECT_EQ(Sim::findObjectById(id), nullptr);
   }
}
