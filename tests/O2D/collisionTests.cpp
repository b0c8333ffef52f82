// Pairs of bodies on their own: the swept circle, circle-polygon and polygon tests with their
// times, normals and contacts, the status seen from the other side, and the response modes.
#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dPhysics.h"
#include "O2D/o2dSceneObject.h"
#include "support/consoleCapture.h"
#include "support/simTestFixture.h"

#include <gtest/gtest.h>

namespace
{
   class CollisionTests : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         mSource.initialise(nullptr, nullptr);
         mDestination.initialise(nullptr, nullptr);
         mStatus.sourcePhysics = &mSource;
         mStatus.destinationPhysics = &mDestination;
      }

      // A body of size x size at (x, y) moving at (vx, vy), its circle inscribed in the box.
      static void place(o2dPhysics& body, U32 mode, F32 x, F32 y, F32 vx = 0.0f, F32 vy = 0.0f, F32 size = 10.0f)
      {
         body.setCollisionCircleSuperscribed(false);
         body.setSize(o2dVector(size, size));
         body.setCollisionDetection(mode);
         body.setPosition(o2dVector(x, y));
         body.setGrossLinearVelocity(o2dVector(vx, vy));
      }

      bool collide(F32 elapsed = 1.0f) { return o2dPhysics::calculateCollision(mStatus, elapsed); }

      o2dPhysics mSource;
      o2dPhysics mDestination;
      o2dCollisionStatus mStatus;
   };

   TEST_F(CollisionTests, CirclesMeetWhenTheirGapCloses)
   {
      constexpr U32 C = o2dPhysics::DetectCircle;
      struct Case
      {
         const char* name;
         F32 sourceVelocity;
         F32 destinationX;
         F32 destinationY;
         F32 destinationVelocity;
         bool collides;
         F32 time;
      };
      const Case cases[] = {
         {"towards each other", 100.0f, 30.0f, 0.0f, -100.0f, true, 0.1f},
         {"chasing a slower one", 100.0f, 30.0f, 0.0f, 50.0f, true, 0.4f},
         {"moving apart", -100.0f, 30.0f, 0.0f, 0.0f, false, 0.0f},
         {"passing beside", 100.0f, 30.0f, 10.5f, 0.0f, false, 0.0f},
         {"too far for the step", 10.0f, 30.0f, 0.0f, 0.0f, false, 0.0f},
         {"touching at the start", 100.0f, 10.0f, 0.0f, 0.0f, true, 0.0f},
         // Only the source's own motion counts: a destination moving into a resting source is missed.
         {"resting source", 0.0f, 12.0f, 0.0f, -100.0f, false, 0.0f},
      };
      for (const Case& c : cases)
      {
         SCOPED_TRACE(c.name);
         place(mSource, C, 0.0f, 0.0f, c.sourceVelocity);
         place(mDestination, C, c.destinationX, c.destinationY, c.destinationVelocity);
         ASSERT_EQ(collide(), c.collides);
         if (c.collides)
         {
            EXPECT_NEAR(mStatus.time, c.time, 1e-5f);
            EXPECT_NEAR(mStatus.timeFraction, c.time, 1e-5f);
            EXPECT_FALSE(mStatus.overlapped);
            EXPECT_EQ(mStatus.contactCount, 1U);
            EXPECT_FLOAT_EQ(mStatus.normal.x, -1.0f);
            EXPECT_FLOAT_EQ(mStatus.sourceContacts[0].x, mStatus.destinationContacts[0].x);
         }
      }
   }

   TEST_F(CollisionTests, OverlappingCirclesReportDepthOrAWayOut)
   {
      constexpr U32 C = o2dPhysics::DetectCircle;
      place(mSource, C, 0.0f, 0.0f);
      place(mDestination, C, 8.0f, 0.0f);
      ASSERT_TRUE(collide());
      EXPECT_TRUE(mStatus.overlapped);
      EXPECT_FLOAT_EQ(mStatus.time, 2.0f);
      EXPECT_EQ(mStatus.timeFraction, 0.0f);
      EXPECT_FLOAT_EQ(mStatus.sourceContacts[0].x, 5.0f);
      EXPECT_FLOAT_EQ(mStatus.destinationContacts[0].x, 3.0f);

      // The same centre: the times are left as they were; the way out is up when at rest ...
      mStatus.time = 7.0f;
      place(mDestination, C, 0.0f, 0.0f);
      ASSERT_TRUE(collide());
      EXPECT_EQ(mStatus.time, 7.0f);
      EXPECT_EQ(mStatus.normal.x, 0.0f);
      EXPECT_EQ(mStatus.normal.y, -1.0f);
      EXPECT_FLOAT_EQ(mStatus.sourceContacts[0].y, 5.0f);
      EXPECT_FLOAT_EQ(mStatus.destinationContacts[0].y, -5.0f);
      // ... and against the source's motion when it moves.
      mSource.setGrossLinearVelocity(o2dVector(10.0f, 0.0f));
      ASSERT_TRUE(collide());
      EXPECT_FLOAT_EQ(mStatus.normal.x, -1.0f);
   }

   TEST_F(CollisionTests, CirclesAndPolygonsMeetInBothDirections)
   {
      constexpr U32 C = o2dPhysics::DetectCircle;
      constexpr U32 P = o2dPhysics::DetectPolygon;
      // A circle moving along the line of a box's edge meets its corner.
      place(mSource, C, -20.0f, -5.0f, 100.0f, 0.0f, 2.0f);
      place(mDestination, P, 0.0f, 0.0f);
      ASSERT_TRUE(collide());
      EXPECT_FALSE(mStatus.overlapped);
      EXPECT_NEAR(mStatus.time, 0.14f, 1e-5f);
      EXPECT_FLOAT_EQ(mStatus.destinationContacts[0].x, -5.0f);
      EXPECT_FLOAT_EQ(mStatus.destinationContacts[0].y, -5.0f);

      // The polygon as the source: the normal turns round and the contacts swap sides.
      place(mSource, P, 0.0f, 0.0f, 100.0f, 0.0f);
      place(mDestination, C, 20.0f, 0.0f, 0.0f, 0.0f, 2.0f);
      ASSERT_TRUE(collide());
      EXPECT_NEAR(mStatus.time, 0.14f, 1e-5f);
      EXPECT_FLOAT_EQ(mStatus.normal.x, -1.0f);
      EXPECT_FLOAT_EQ(mStatus.sourceContacts[0].x, 5.0f);

      // Without any motion there is no time of contact (and no division by zero).
      place(mSource, C, -20.0f, 0.0f, 0.0f, 0.0f, 2.0f);
      place(mDestination, P, 0.0f, 0.0f);
      EXPECT_FALSE(collide());

      // A small circle deep inside a box, no edge within its radius: the way out is by vertex 0.
      place(mSource, C, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f);
      place(mDestination, P, 100.0f, 100.0f, 0.0f, 0.0f, 40.0f);
      mSource.setPosition(o2dVector(100.0f, 100.0f));
      ASSERT_TRUE(collide());
      EXPECT_TRUE(mStatus.overlapped);
      EXPECT_LT(mStatus.time, 0.0f);
      const o2dVector corner = mDestination.getCollisionPolyScaled()[0] + mDestination.getPosition();
      EXPECT_FLOAT_EQ(mStatus.destinationContacts[0].x, corner.x);
      EXPECT_FLOAT_EQ(mStatus.destinationContacts[0].y, corner.y);
   }

   TEST_F(CollisionTests, BoxesMeetFaceToFaceWithTwoContacts)
   {
      constexpr U32 P = o2dPhysics::DetectPolygon;
      place(mSource, P, 0.0f, 0.0f, 100.0f);
      place(mDestination, P, 20.0f, 0.0f);
      ASSERT_TRUE(collide());
      EXPECT_NEAR(mStatus.time, 0.1f, 1e-5f);
      EXPECT_EQ(mStatus.normal.x, -1.0f);
      EXPECT_EQ(mStatus.normal.y, 0.0f);
      ASSERT_EQ(mStatus.contactCount, 2U);
      for (U32 pair = 0; pair < 2; pair++)
      {
         EXPECT_NEAR(mStatus.sourceContacts[pair].x, 15.0f, 1e-4f);
         EXPECT_NEAR(mStatus.destinationContacts[pair].x, 15.0f, 1e-4f);
         EXPECT_NEAR(mAbsF(mStatus.sourceContacts[pair].y), 5.0f, 1e-4f);
      }
      EXPECT_NE(mStatus.sourceContacts[0].y, mStatus.sourceContacts[1].y);

      // Overlapping by 2: minus the smallest depth, the normal from the destination to the source.
      place(mSource, P, 28.0f, 1.0f);
      ASSERT_TRUE(collide(0.032f));
      EXPECT_TRUE(mStatus.overlapped);
      EXPECT_FLOAT_EQ(mStatus.time, -2.0f);
      EXPECT_EQ(mStatus.normal.x, 1.0f);

      // Two 64-sided polygons moving into each other have 129 axes to hold.
      mSource.setCollisionPolyPrimitive(64);
      mDestination.setCollisionPolyPrimitive(64);
      place(mSource, P, 0.0f, 0.0f, 100.0f, 30.0f);
      place(mDestination, P, 20.0f, 3.0f, -10.0f);
      ASSERT_TRUE(collide());
      EXPECT_GT(mStatus.time, 0.0f);
      EXPECT_LT(mStatus.normal.x, 0.0f);
   }

   TEST_F(CollisionTests, DetectionModesChooseTheTests)
   {
      // A negative step is refused; CUSTOM with no object behind it meets nothing.
      place(mSource, o2dPhysics::DetectFull, 0.0f, 0.0f, 100.0f);
      place(mDestination, o2dPhysics::DetectFull, 20.0f, 0.0f);
      ConsoleCapture capture;
      EXPECT_FALSE(collide(-1.0f));
      ASSERT_EQ(capture.texts().size(), 1U);
      EXPECT_EQ(capture.texts()[0],
                "o2dPhysics::calculateCollision() - Cannot process negative elapsed time! (-1.000000)");
      // FULL against FULL ends with the polygon test and its two contacts.
      ASSERT_TRUE(collide());
      EXPECT_EQ(mStatus.contactCount, 2U);
      mDestination.setCollisionDetection(o2dPhysics::DetectCustom);
      EXPECT_FALSE(collide());
      mSource.setCollisionDetection(o2dPhysics::DetectCustom);
      EXPECT_FALSE(collide());
   }

   TEST_F(CollisionTests, TheReversedStatusSwapsSidesButKeepsTheNormal)
   {
      place(mSource, o2dPhysics::DetectPolygon, 0.0f, 0.0f, 100.0f);
      place(mDestination, o2dPhysics::DetectPolygon, 20.0f, 0.0f);
      ASSERT_TRUE(collide());
      o2dCollisionStatus reversed;
      reversed.handled = true;
      o2dCollisionStatus::reverse(reversed, mStatus);
      EXPECT_TRUE(reversed.handled);
      EXPECT_EQ(reversed.sourcePhysics, &mDestination);
      EXPECT_EQ(reversed.destinationPhysics, &mSource);
      EXPECT_EQ(reversed.normal.x, mStatus.normal.x);
      EXPECT_EQ(reversed.time, mStatus.time);
      EXPECT_EQ(reversed.contactCount, 2U);
      EXPECT_EQ(reversed.sourceContacts[1].y, mStatus.destinationContacts[1].y);
      EXPECT_EQ(reversed.destinationContacts[0].y, mStatus.sourceContacts[0].y);
   }

   // ---- Responses --------------------------------------------------------------------------------------

   class CollisionResponses : public CollisionTests
   {
   protected:
      // A source moving at (vx, vy) that meets the face of a tall wall at x = 15 at time 0.1 of a
      // 1 s step.
      void meetWall(U32 sourceMode, U32 wallMode, F32 vx, F32 vy, bool sourceSolve, bool destinationSolve)
      {
         place(mSource, o2dPhysics::DetectPolygon, 0.0f, 0.0f, vx, vy);
         place(mDestination, o2dPhysics::DetectPolygon, 30.0f, 0.0f, 0.0f, 0.0f, 30.0f);
         mSource.setCollisionResponse(sourceMode);
         mDestination.setCollisionResponse(wallMode);
         ASSERT_TRUE(collide());
         mStatus.sourceSolve = sourceSolve;
         mStatus.destinationSolve = destinationSolve;
      }
   };

   TEST_F(CollisionResponses, EachModeAnswersForItsOwnSide)
   {
      constexpr U32 Rigid = o2dPhysics::ResponseRigid;
      constexpr U32 Bounce = o2dPhysics::ResponseBounce;
      constexpr U32 Clamp = o2dPhysics::ResponseClamp;
      constexpr U32 Sticky = o2dPhysics::ResponseSticky;

      // CLAMP at 45 degrees keeps the part along the wall; the source stops 0.002 short.
      meetWall(Clamp, Clamp, 100.0f, 100.0f, true, false);
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_TRUE(mStatus.handled);
      EXPECT_EQ(mStatus.contactCount, 1U);
      EXPECT_NEAR(mSource.getGrossLinearVelocity().x, 0.0f, 1e-4f);
      EXPECT_FLOAT_EQ(mSource.getGrossLinearVelocity().y, 100.0f);
      EXPECT_NEAR(mSource.getPosition().x, 10.0f - 0.002f / mSqrtF(2.0f), 1e-4f);

      // BOUNCE reflects and scales by the restitution.
      meetWall(Bounce, Bounce, 100.0f, 0.0f, true, false);
      mSource.setRestitution(0.5f);
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_FLOAT_EQ(mSource.getGrossLinearVelocity().x, -50.0f);
      // Already leaving: nothing changes.
      mSource.setGrossLinearVelocity(o2dVector(-30.0f, 0.0f));
      o2dPhysics::resolveForwardCollision(mStatus);
      EXPECT_FLOAT_EQ(mSource.getGrossLinearVelocity().x, -30.0f);

      // Both take part with different modes: each its own, the source first.
      meetWall(Sticky, Bounce, 100.0f, 0.0f, true, true);
      mDestination.setGrossLinearVelocity(o2dVector(-20.0f, 0.0f));
      o2dPhysics::resolveForwardCollision(mStatus);
      EXPECT_EQ(mSource.getGrossLinearVelocity().len(), 0.0f);
      EXPECT_FLOAT_EQ(mDestination.getGrossLinearVelocity().x, 20.0f);

      // Only the destination takes part: the source still moves to the contact, its speed unchanged.
      meetWall(Clamp, Sticky, 100.0f, 0.0f, false, true);
      mDestination.setGrossLinearVelocity(o2dVector(5.0f, 0.0f));
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_NEAR(mSource.getPosition().x, 9.998f, 1e-4f);
      EXPECT_FLOAT_EQ(mSource.getGrossLinearVelocity().x, 100.0f);
      EXPECT_EQ(mDestination.getGrossLinearVelocity().len(), 0.0f);

      // RIGID with both bodies static: no impulse, still handled.
      meetWall(Rigid, Rigid, 100.0f, 0.0f, true, true);
      mSource.setImmovable(true);
      mSource.setGrossLinearVelocity(o2dVector(100.0f, 0.0f));
      mDestination.setMass(0.0f);
      o2dPhysics::resolveForwardCollision(mStatus);
      EXPECT_TRUE(mStatus.handled);
      EXPECT_FLOAT_EQ(mSource.getGrossLinearVelocity().x, 100.0f);
   }

   TEST_F(CollisionResponses, RigidBodiesExchangeMomentum)
   {
      // Equal masses, restitution 1, no friction, head on: the velocities swap.
      meetWall(o2dPhysics::ResponseRigid, o2dPhysics::ResponseRigid, 100.0f, 0.0f, true, true);
      mSource.setDynamicFriction(0.0f);
      mDestination.setMass(mSource.getMass());
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_NEAR(mSource.getGrossLinearVelocity().x, 0.0f, 1e-3f);
      EXPECT_NEAR(mDestination.getGrossLinearVelocity().x, 100.0f, 1e-3f);
      EXPECT_NEAR(mSource.getGrossAngularVelocity(), 0.0f, 1e-3f);
   }

   TEST_F(CollisionResponses, TouchingAtTheStartDoesNotMoveTheSource)
   {
      place(mSource, o2dPhysics::DetectCircle, 0.0f, 0.0f, 100.0f);
      place(mDestination, o2dPhysics::DetectCircle, 10.0f, 0.0f);
      ASSERT_TRUE(collide());
      mStatus.sourceSolve = true;
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_EQ(mSource.getPosition().x, 0.0f);
      EXPECT_NEAR(mSource.getGrossLinearVelocity().x, 0.0f, 1e-4f);
   }

   TEST_F(CollisionResponses, AnOverlapOfAnObjectWithoutResponseChangesNothing)
   {
      auto* object = make<o2dSceneObject>();
      object->setNoCollisionResponse(true);
      mStatus.sourceObject = object;
      mStatus.sourcePhysics = &object->getPhysics();
      place(object->getPhysics(), o2dPhysics::DetectPolygon, 0.0f, 0.0f, 10.0f);
      place(mDestination, o2dPhysics::DetectPolygon, 8.0f, 0.0f);
      ASSERT_TRUE(collide());
      mStatus.sourceSolve = true;
      object->getPhysics().setPositionTarget(o2dVector(50.0f, 0.0f), false, false, false, 0.0f);
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_FALSE(mStatus.handled);
      EXPECT_FALSE(object->getPhysics().getPositionTargetActive());
      EXPECT_EQ(object->getPhysics().getPosition().x, 0.0f);
      EXPECT_FLOAT_EQ(object->getPhysics().getGrossLinearVelocity().x, 10.0f);

      // Pushed out of the overlap by the depth and 0.01 more when it answers.
      object->setNoCollisionResponse(false);
      ASSERT_TRUE(collide());
      o2dPhysics::resolveCollision(mStatus);
      EXPECT_TRUE(mStatus.handled);
      EXPECT_NEAR(object->getPhysics().getPosition().x, -2.01f, 1e-4f);
   }
}
