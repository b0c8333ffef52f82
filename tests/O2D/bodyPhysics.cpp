// One body on its own: the setters' clamps, mass and inertia from the shape, the collision
// polygon and circle, the segment test, velocities, damping, targets and the motion modifiers.
#include "O2D/o2dPhysics.h"
#include "support/consoleCapture.h"
#include "support/simTestFixture.h"

#include <gtest/gtest.h>

namespace
{
   class BodyPhysics : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         // The base class is set up first. Each test then starts from the body's defaults, a 10 by
         // 10 quad, unless it sets a size of its own.
         mBody.initialise(nullptr, nullptr);
      }

      // The base polygon as "x,y x,y ...", rounded to thousandths.
      static std::string polygon(const Vector<o2dVector>& points)
      {
         std::string text;
         for (const o2dVector& point : points)
         {
            char buffer[64];
            snprintf(buffer, sizeof(buffer), "%s%.3f,%.3f", text.empty() ? "" : " ", point.x, point.y);
            text += buffer;
         }
         // A coordinate a rounding below zero reads as zero.
         for (size_t at = text.find("-0.000"); at != std::string::npos; at = text.find("-0.000"))
         {
            // Only the minus sign is erased, and the search then starts afresh because the text
            // has become shorter. Without this, a sine or cosine that misses zero by a rounding
            // error would make the expected texts depend on the platform.
            text.erase(at, 1);
         }
         return text;
      }

      o2dPhysics mBody;
   };

   TEST_F(BodyPhysics, SettersClampTheirValues)
   {
      // Each axis is raised to the smallest size on its own, so a negative, zero or tiny width
      // ends at 0.0002 while a height of 4 is kept.
      mBody.setSize(o2dVector(-3.0f, 0.0f));
      EXPECT_FLOAT_EQ(mBody.getSize().x, 0.0002f);
      EXPECT_FLOAT_EQ(mBody.getSize().y, 0.0002f);
      mBody.setSize(o2dVector(0.00005f, 4.0f));
      EXPECT_FLOAT_EQ(mBody.getSize().x, 0.0002f);
      EXPECT_FLOAT_EQ(mBody.getSize().y, 4.0f);

      // The angle keeps its sign when read back, yet -30 and 330 must give the same rotation
      // matrix.
      mBody.setRotation(-30.0f);
      EXPECT_FLOAT_EQ(mBody.getRotation(), -30.0f);
      o2dPhysics turned;
      turned.initialise(nullptr, nullptr);
      turned.setRotation(330.0f);
      for (U32 index = 0; index < 4; index++)
      {
         EXPECT_NEAR(mBody.getRotationMatrix().m[index], turned.getRotationMatrix().m[index], 1e-5f);
      }
      // Whole turns are dropped: 725 - 2 * 360 = 5.
      mBody.setRotation(725.0f);
      EXPECT_FLOAT_EQ(mBody.getRotation(), 5.0f);

      // The order matters here. The minimum is checked against the maximum when it is set, so 50
      // becomes 20, but lowering the maximum later does not pull the minimum down: it stays at 20
      // above a maximum of 0.
      mBody.setMaxLinearVelocity(20.0f);
      mBody.setMinLinearVelocity(50.0f);
      EXPECT_FLOAT_EQ(mBody.getMinLinearVelocity(), 20.0f);
      mBody.setMaxLinearVelocity(-1.0f);
      EXPECT_FLOAT_EQ(mBody.getMaxLinearVelocity(), 0.0f);
      EXPECT_FLOAT_EQ(mBody.getMinLinearVelocity(), 20.0f);

      // A mass this close to zero counts as none. The inverse mass is then 0 instead of a huge
      // number, and a body with zero mass is static.
      mBody.setMass(0.00005f);
      EXPECT_EQ(mBody.getInverseMass(), 0.0f);
      mBody.setMass(0.0f);
      EXPECT_EQ(mBody.getInverseMass(), 0.0f);
      EXPECT_TRUE(mBody.isStatic());
   }

   TEST_F(BodyPhysics, InvalidModesAreRefusedWithTheirMessages)
   {
      ConsoleCapture capture;
      // A refused mode leaves the earlier one in force, here the defaults of polygon detection and
      // clamp response.
      mBody.setCollisionDetection(o2dPhysics::DetectInvalid);
      mBody.setCollisionResponse(o2dPhysics::ResponseInvalid);
      EXPECT_EQ(mBody.getCollisionDetectionMode(), U32(o2dPhysics::DetectPolygon));
      EXPECT_EQ(mBody.getCollisionResponseMode(), U32(o2dPhysics::ResponseClamp));
      EXPECT_EQ(
         capture.texts(),
         (std::vector<std::string>{"o2dPhysics::setCollisionDetection() - Invalid collision-detection mode!",
                                   "o2dPhysics::setCollisionResponse() - Invalid collision-response mode!"}));
      // Mode names are looked up without regard to case.
      EXPECT_EQ(o2dPhysics::getDetectionModeEnum("circle"), o2dPhysics::DetectCircle);
      EXPECT_EQ(o2dPhysics::getResponseModeEnum("Kill"), o2dPhysics::ResponseKill);
   }

   TEST_F(BodyPhysics, MassAndInertiaFollowTheShape)
   {
      // The mass is area times density, 10 * 10 * 0.01 = 1. The inertia is that of a box, mass *
      // (width² + height²) / 12 = 200 / 12.
      EXPECT_FLOAT_EQ(mBody.getMass(), 1.0f);
      EXPECT_NEAR(mBody.getInertialMoment(), 200.0f / 12.0f, 1e-4f);

      // With no mass the inverse inertia is 0 as well, not infinite, so code that multiplies by it
      // gets no turn.
      mBody.setDensity(0.0f);
      EXPECT_EQ(mBody.getMass(), 0.0f);
      EXPECT_EQ(mBody.getInertialMoment(), 0.0f);
      EXPECT_EQ(mBody.getInverseInertialMoment(), 0.0f);

      // A segment through the centre encloses nothing and turns about nothing.
      mBody.setDensity(0.01f);
      const o2dVector segment[] = {{0.0f, -1.0f}, {0.0f, 1.0f}};
      // The area of such a shape is zero, and a mass taken from it would make the body static. The
      // mass is 0.05 instead, both for two vertices and for the single vertex below.
      mBody.setCollisionPolyCustom(2, segment);
      EXPECT_FLOAT_EQ(mBody.getMass(), 0.05f);
      EXPECT_EQ(mBody.getInertialMoment(), 0.0f);

      mBody.setCollisionPolyPrimitive(1);
      EXPECT_FLOAT_EQ(mBody.getMass(), 0.05f);
      EXPECT_EQ(mBody.getInertialMoment(), 0.0f);
   }

   TEST_F(BodyPhysics, PrimitivesCustomPolygonsAndFlips)
   {
      // The three vertices lie on the unit circle, 120 degrees apart, beginning at the left. Base
      // polygons are kept in the range -1 to 1 and are scaled by the body's size later.
      mBody.setCollisionPolyPrimitive(3);
      EXPECT_EQ(polygon(mBody.getCollisionPolyBasis()), "-1.000,0.000 0.500,-0.866 0.500,0.866");
      mBody.setCollisionPolyPrimitive(2);
      EXPECT_EQ(polygon(mBody.getCollisionPolyBasis()), "0.000,-1.000 0.000,1.000");

      ConsoleCapture capture;
      // One edge over the limit is refused with a message, and the two vertices set before stay.
      mBody.setCollisionPolyPrimitive(65);
      EXPECT_EQ(mBody.getCollisionPolyBasis().size(), 2U);
      ASSERT_EQ(capture.texts().size(), 1U);
      EXPECT_EQ(capture.texts()[0], "o2dPhysics::setCollisionPolyPrimitive() - Cannot generate a 65 edged "
                                    "collision polygon.  Maximum is 64!");

      const o2dVector triangle[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}};
      bool winding = false;
      EXPECT_TRUE(o2dPhysics::isPolygonConvex(3, triangle, winding));
      EXPECT_TRUE(winding);
      // The second vertex lies on the line between its neighbours, so the outline does not turn
      // there. The test is strict and calls this not convex.
      const o2dVector collinear[] = {{-1.0f, -1.0f}, {0.0f, -1.0f}, {1.0f, -1.0f}, {0.0f, 1.0f}};
      EXPECT_FALSE(o2dPhysics::isPolygonConvex(4, collinear, winding));
      // An empty polygon counts as convex, and its null vertex pointer is accepted with a count of
      // zero.
      EXPECT_TRUE(o2dPhysics::isPolygonConvex(0, nullptr, winding));
      EXPECT_FALSE(winding);

      mBody.setCollisionPolyCustom(3, triangle);
      // Base points are multiplied by half the size, here (2, 1), so (-1, -1) becomes (-2, -1).
      mBody.setSize(o2dVector(4.0f, 2.0f));
      EXPECT_EQ(polygon(mBody.getCollisionPolyScaled()), "-2.000,-1.000 2.000,-1.000 0.000,1.000");
   }

   TEST_F(BodyPhysics, CircleRadiusFromTheHalfSize)
   {
      mBody.setSize(o2dVector(10.0f, 20.0f));
      // The superscribed circle passes through the corners: the half size is (5, 10) and sqrt(25 +
      // 100) = 11.18. Otherwise the radius is the longer half side, 10, and the scale is applied
      // after that.
      EXPECT_NEAR(mBody.getCollisionCircleRadius(), 11.1803f, 1e-3f);
      mBody.setCollisionCircleSuperscribed(false);
      EXPECT_FLOAT_EQ(mBody.getCollisionCircleRadius(), 10.0f);
      mBody.setCollisionCircleScale(0.5f);
      EXPECT_FLOAT_EQ(mBody.getCollisionCircleRadius(), 5.0f);
   }

   TEST_F(BodyPhysics, SegmentsAgainstTheBounds)
   {
      o2dVector normal;
      F32 time = -1.0f;
      // Polygon: the quad of 10 by 10 at the origin, entered through its left edge.
      EXPECT_TRUE(mBody.castLine(o2dVector(-10.0f, 0.0f), o2dVector(10.0f, 0.0f), normal, time));
      // The segment is 20 long and meets the edge at x = -5 after 5 of it, so the time is 5 / 20.
      // The normal points out of the body, against the segment.
      EXPECT_FLOAT_EQ(time, 0.25f);
      EXPECT_FLOAT_EQ(normal.x, -1.0f);
      // Parallel to the top edge and outside it: a miss, though it crosses the circle.
      EXPECT_FALSE(mBody.castLine(o2dVector(-10.0f, -6.0f), o2dVector(10.0f, -6.0f), normal, time));

      mBody.setCollisionDetection(o2dPhysics::DetectCircle);
      EXPECT_TRUE(mBody.castLine(o2dVector(-10.0f, -6.0f), o2dVector(10.0f, -6.0f), normal, time));
      EXPECT_FLOAT_EQ(time, 0.5f);
      // The nearest point to the centre would lie before the start, so the time is held at 0.
      EXPECT_TRUE(mBody.castLine(o2dVector(1.0f, 1.0f), o2dVector(20.0f, 1.0f), normal, time));
      EXPECT_EQ(time, 0.0f);

      // A point already in the body's frame is not moved by the body's position.
      mBody.setCollisionDetection(o2dPhysics::DetectPolygon);
      mBody.setPosition(o2dVector(100.0f, 100.0f));
      o2dVector local(1.0f, 1.0f);
      local.localFrame = true;
      EXPECT_TRUE(mBody.castLine(local, local, normal, time));
      // The same point that hits the polygon is a miss under custom detection.
      mBody.setCollisionDetection(o2dPhysics::DetectCustom);
      EXPECT_FALSE(mBody.castLine(local, local, normal, time));
   }

   TEST_F(BodyPhysics, VelocitiesKeepTheirLimits)
   {
      mBody.setMaxLinearVelocity(5.0f);
      // A velocity over the maximum is shortened without changing its direction: (6, 8) has length
      // 10 and is halved to (3, 4).
      mBody.setGrossLinearVelocity(o2dVector(6.0f, 8.0f));
      EXPECT_FLOAT_EQ(mBody.getGrossLinearVelocity().x, 3.0f);
      EXPECT_FLOAT_EQ(mBody.getGrossLinearVelocity().y, 4.0f);
      mBody.setMinLinearVelocity(2.0f);
      // A speed below the minimum becomes a stop and is not raised to the minimum: the length here
      // is 1.41, under 2.
      mBody.setGrossLinearVelocity(o2dVector(1.0f, 1.0f));
      EXPECT_EQ(mBody.getGrossLinearVelocity().x, 0.0f);

      mBody.setMaxAngularVelocity(90.0f);
      // The angular limit applies to the size of the velocity, and the sign is kept.
      mBody.setGrossAngularVelocity(-120.0f);
      EXPECT_FLOAT_EQ(mBody.getGrossAngularVelocity(), -90.0f);

      mBody.setMinLinearVelocity(0.0f);
      mBody.setForceScale(2.0f);
      mBody.setGrossLinearVelocity(o2dVector());
      // The change in velocity is impulse * force scale / mass, 1 * 2 / 1 = 2. Once the density is
      // zero the inverse mass is zero too, so the second impulse leaves the velocity at 2.
      mBody.applyImpulse(o2dVector(1.0f, 0.0f));
      EXPECT_FLOAT_EQ(mBody.getGrossLinearVelocity().x, 2.0f);
      mBody.setDensity(0.0f);
      mBody.applyImpulse(o2dVector(1.0f, 0.0f));
      EXPECT_FLOAT_EQ(mBody.getGrossLinearVelocity().x, 2.0f);
   }

   TEST_F(BodyPhysics, DampingSlowsWithoutReversing)
   {
      mBody.setGrossLinearVelocity(o2dVector(10.0f, 0.0f));
      mBody.setGrossAngularVelocity(-100.0f);
      mBody.setDamping(0.5f);
      // One step multiplies both velocities by 1 - 0.5 * 0.032 = 0.984.
      mBody.updateGrossVelocity(0.032f);
      EXPECT_FLOAT_EQ(mBody.getGrossLinearVelocity().x, 9.84f);
      EXPECT_FLOAT_EQ(mBody.getGrossAngularVelocity(), -98.4f);
      // Here the factor would be 1 - 40 * 0.032 = -0.28, which would turn the body back. It is
      // held at zero, so the body stops.
      mBody.setDamping(40.0f);
      mBody.updateGrossVelocity(0.032f);
      EXPECT_EQ(mBody.getGrossLinearVelocity().x, 0.0f);
      EXPECT_EQ(mBody.getGrossAngularVelocity(), 0.0f);
   }

   TEST_F(BodyPhysics, APositionTargetPassedWithinAStepIsReached)
   {
      mBody.setGrossLinearVelocity(o2dVector(100.0f, 0.0f));
      // The path along y = 0 passes 0.5 from the target, inside the margin of 1, so the target
      // counts as reached although the body never touches it.
      mBody.setPositionTarget(o2dVector(2.0f, 0.5f), true, false, true, 1.0f);
      // The step of 3.2 passes closest to the target after 2 of it: 0.625 of the tick.
      EXPECT_NEAR(mBody.getPositionTargetTime(0.032f), 0.02f, 1e-5f);
      // The body ends at x = 2 with no velocity, where a full step would have carried it to 3.2.
      mBody.updateSpatials(0.032f, false);
      EXPECT_FALSE(mBody.getPositionTargetActive());
      EXPECT_FLOAT_EQ(mBody.getPosition().x, 2.0f);
      EXPECT_EQ(mBody.getGrossLinearVelocity().x, 0.0f);

      // A target at the start is reached by the placement itself.
      mBody.setPositionTarget(o2dVector(2.0f, 0.0f), false, false, false, 0.0f);
      // A margin of zero is raised to 0.001.
      EXPECT_FLOAT_EQ(mBody.getPositionTargetMargin(), 0.001f);
      mBody.setPosition(o2dVector(2.0f, 0.0f));
      EXPECT_FALSE(mBody.getPositionTargetActive());
   }

   TEST_F(BodyPhysics, ARotationTargetAcrossZeroIsReached)
   {
      mBody.setRotation(10.0f);
      mBody.setGrossAngularVelocity(-30.0f);
      mBody.setRotationTarget(350.0f, true, false, false, 2.0f);
      // The turn goes from 10 to -20 and passes 350, which is -10, so the target has to be
      // compared across the zero. The body loses its velocity but keeps the whole turn of the
      // step.
      mBody.updateSpatials(1.0f, true);
      EXPECT_FALSE(mBody.getRotationTargetActive());
      EXPECT_FLOAT_EQ(mBody.getRotation(), -20.0f);
      EXPECT_EQ(mBody.getGrossAngularVelocity(), 0.0f);

      // Auto rotation turns the body without changing its angular velocity.
      mBody.setGrossAngularVelocity(10.0f);
      mBody.setAutoRotation(100.0f);
      mBody.setRotation(0.0f);
      mBody.updateSpatials(0.5f, false);
      // 100 degrees a second for half a second gives 50; the angular velocity of 10 adds nothing
      // to this turn.
      EXPECT_FLOAT_EQ(mBody.getRotation(), 50.0f);
      EXPECT_FLOAT_EQ(mBody.getGrossAngularVelocity(), 10.0f);
   }

   TEST_F(BodyPhysics, ASwayReversesAtTheEndOfItsArcAndKeepsItsMinimumSpeed)
   {
      // The arc of 90 is centred on the starting rotation of 0, so the ends lie at -45 and 45. The
      // 1200 steps of 0.01 cover 12 seconds.
      mBody.startSway(90.0f, 1.0f, 5.0f, false);
      F32 lowest = 0.0f;
      F32 highest = 0.0f;
      F32 previous = 0.0f;
      bool reversed = false;
      for (U32 step = 0; step < 1200; step++)
      {
         mBody.updateSpatials(0.01f, true);
         const F32 rotation = mBody.getRotation();
         // The slowest permitted step is 5 * 0.01 = 0.05 degrees. A sway that merely eased out
         // would stall near the ends of its arc and fail here.
         EXPECT_GE(mAbsF(rotation - previous), 0.05f - 1e-4f);
         // The sway begins towards negative angles, so the first rise in rotation marks the turn.
         // The flag then stays set for the later steps.
         reversed = reversed || rotation > previous;
         lowest = mMinF(lowest, rotation);
         highest = rotation > highest ? rotation : highest;
         previous = rotation;
      }
      EXPECT_TRUE(reversed);
      // The tolerance leaves room for an end of the arc that falls between two steps.
      EXPECT_NEAR(lowest, -45.0f, 0.2f);
      EXPECT_NEAR(highest, 45.0f, 0.2f);
   }

   TEST_F(BodyPhysics, RenderCopiesInterpolateBetweenTicks)
   {
      mBody.setPosition(o2dVector(10.0f, 0.0f));
      // Two stores are needed, because each keeps the current position and moves the one stored
      // before into the previous place.
      mBody.storeTickPosition();
      mBody.setPosition(o2dVector(20.0f, 0.0f));
      mBody.storeTickPosition();
      // The argument is the part of the tick still to go, counted back from the latest position:
      // 20 - 0.25 * 10 = 17.5.
      mBody.interpolatePosition(0.25f);
      EXPECT_FLOAT_EQ(mBody.getRenderPosition().x, 17.5f);

      mBody.setRotation(350.0f);
      mBody.storeTickRotation();
      mBody.setRotation(10.0f);
      mBody.storeTickRotation();
      // The blend takes the short way, from 350 up through zero to 10, so its middle is 0 and not
      // 180. Only the render copy changes; the body's own rotation stays 10.
      mBody.interpolateRotation(0.5f);
      EXPECT_NEAR(mBody.getRenderRotation(), 0.0f, 1e-4f);
      EXPECT_FLOAT_EQ(mBody.getRotation(), 10.0f);
   }
}
