// What a found collision does to the bodies: the source moves to the contact or out of the
// overlap, then each side that takes part answers by its response mode.
#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dPhysics.h"
#include "O2D/o2dPreferences.h"
#include "O2D/o2dSceneObject.h"
#include "platform/profiler.h"

namespace
{
   // The source stops this far short of the contact when it is moved up to one.
   constexpr F32 ContactGap = 0.002f;
   // Added on top of the measured overlap, so that the bodies end up apart and not just touching.
   constexpr F32 OverlapClearance = 0.01f;
   constexpr F32 DegreesPerRadian = 180.0f / M_PI_F;

   // The contact point's velocity: the body's linear velocity plus its turn about its centre.
   o2dVector contactVelocity(const o2dPhysics& body, const o2dVector& arm)
   {
      // Angular velocity is kept in degrees per second, so it is turned into radians first. A body
      // turning at 180 with an arm of (1, 0) gives w = -3.14 and adds (0, 3.14): a positive turn
      // runs from +x towards +y.
      const F32 w = -body.getGrossAngularVelocity() / DegreesPerRadian;
      return body.getGrossLinearVelocity() + o2dVector(w * arm.y, -w * arm.x);
   }

   F32 cross(const o2dVector& a, const o2dVector& b)
   {
      return a.x * b.y - a.y * b.x;
   }

   // A body's velocity after meeting a surface with the given normal: without the approaching
   // part (clamp), or reflected and scaled by its restitution (bounce).
   void answerSurface(o2dPhysics& body, const o2dVector& normal, bool reflect)
   {
      const o2dVector v = body.getGrossLinearVelocity();
      const F32 d = v.dot(normal);
      // The normal points towards the answering body, so a negative d means it is approaching.
      // With v (3, -4) and normal (0, 1), d is -4: clamp gives (3, 0), bounce at restitution 0.5
      // gives (3, 4) * 0.5 = (1.5, 2). Restitution scales the sliding part too.
      if (d >= 0.0f)
      {
         return;
      }
      body.setGrossLinearVelocity(reflect ? (v - normal * (2.0f * d)) * body.getRestitution() : v - normal * d);
   }
}

void o2dPhysics::resolveCollision(o2dCollisionStatus& status)
{
   if (!status.collided)
   {
      return;
   }
   o2dPhysics& source = *status.sourcePhysics;
   // A source that answers drops its targets, even if the overlap exit below then leaves its place
   // and velocity alone.
   if (status.sourceSolve)
   {
      source.setPositionTargetOff();
      source.setRotationTargetOff();
   }
   // Recorded before contacts are merged or the source is moved, so the history gets the collision
   // as it was found.
   if (source.recordsContactHistory() && contactHistorySolvedOnly())
   {
      source.recordContactHistory(status);
   }
   if (status.overlapped)
   {
      if (status.sourceObject && status.sourceObject->getNoCollisionResponse())
      {
         return;
      }
      resolveOverlap(status);
      resolveForwardCollision(status);
      return;
   }
   // The move uses the velocity from before the collision, so it must come before the response
   // changes that velocity.
   if (status.time > 0.0f)
   {
      advanceToCollision(status);
   }
   resolveForwardCollision(status);
}

void o2dPhysics::advanceToCollision(o2dCollisionStatus& status)
{
   o2dPhysics& source = *status.sourcePhysics;
   const o2dVector move = source.mGrossLinearVelocity * status.time;
   o2dVector gap = move;
   // With velocity (10, 0) and time 0.05 the move is (0.5, 0) and the gap (0.002, 0), so the
   // source advances by 0.498.
   gap.normaliseSafeTo(ContactGap);
   source.setPosition(source.mPosition + move - gap);
}

void o2dPhysics::resolveOverlap(o2dCollisionStatus& status)
{
   PROFILE_START(O2D_o2dPhysics_resolveOverlap);
   // Moving the source by v lays its first contact on the destination's. A v of (0.3, 0) moves it
   // 0.31 with the clearance. When v is too short to give a direction, the clearance follows the
   // normal, which points away from the destination.
   const o2dVector v = status.destinationContacts[0] - status.sourceContacts[0];
   o2dVector clearance = v.len() < O2D_EPSILON ? status.normal : v;
   clearance.normaliseSafeTo(OverlapClearance);
   if (status.sourceSolve)
   {
      o2dPhysics& source = *status.sourcePhysics;
      source.setPosition(source.mPosition + v + clearance);
   }
   status.handled = true;
   PROFILE_END();
}

void o2dPhysics::resolveForwardCollision(o2dCollisionStatus& status)
{
   PROFILE_START(O2D_o2dPhysics_resolveForwardCollision);
   status.mergeContacts();
   if (status.time < 0.0f)
   {
      status.time = 0.0f;
   }
   const bool a = status.sourceSolve;
   const bool b = status.destinationSolve;
   if (a || b)
   {
      // Both modes are read before the loop, so a response that changes a body's mode does not
      // affect the remaining pairs.
      const U32 sourceMode = status.sourcePhysics->mResponseMode;
      const U32 destinationMode = status.destinationPhysics->mResponseMode;
      for (U32 pair = 0; pair < status.contactCount; pair++)
      {
         // One call serves both sides when they share a mode, or the single side that answers.
         // Otherwise each side is answered by its own mode, the destination after the source, so
         // it sees velocities the source's answer has already changed. Modes other than rigid
         // ignore the pair index and simply run again for each contact.
         if (sourceMode == destinationMode || !a || !b)
         {
            resolveByMode(a ? sourceMode : destinationMode, status, pair, a, b);
         }
         else
         {
            resolveByMode(sourceMode, status, pair, true, false);
            resolveByMode(destinationMode, status, pair, false, true);
         }
      }
   }
   PROFILE_END();
}

void o2dPhysics::resolveByMode(U32 mode, o2dCollisionStatus& status, U32 pair, bool source, bool destination)
{
   switch (mode)
   {
   case ResponseRigid:
      resolveRigid(status, pair, source, destination);
      break;
   case ResponseBounce:
      resolveBounce(status, source, destination);
      break;
   case ResponseClamp:
      resolveClamp(status, source, destination);
      break;
   case ResponseSticky:
      resolveSticky(status, source, destination);
      break;
   case ResponseKill:
      resolveKill(status, source, destination);
      break;
   case ResponseCustom:
      resolveCustom(status, source, destination);
      break;
   default:
      break;
   }
}

void o2dPhysics::resolveRigid(o2dCollisionStatus& status, U32 pair, bool source, bool destination)
{
   status.handled = true;
   o2dPhysics& bodyA = *status.sourcePhysics;
   o2dPhysics& bodyB = *status.destinationPhysics;
   // The status normal points from destination to source. Here n is turned to point from source to
   // destination, so a negative vn means that the contact points are closing.
   const o2dVector n = status.normal * -1.0f;
   const o2dVector armA = status.sourceContacts[pair] - bodyA.mPosition;
   const o2dVector armB = status.destinationContacts[pair] - bodyB.mPosition;
   const o2dVector relative = contactVelocity(bodyB, armB) - contactVelocity(bodyA, armA);
   const F32 vn = relative.dot(n);
   if (vn > 0.0f)
   {
      return;
   }
   const bool staticA = bodyA.isStatic();
   const bool staticB = bodyB.isStatic();
   // A static body counts as infinitely heavy: it takes no velocity, and the other body gets the
   // whole response.
   const F32 inverseMassA = staticA ? 0.0f : bodyA.mInverseMass;
   const F32 inverseMassB = staticB ? 0.0f : bodyB.mInverseMass;
   const F32 inverseInertiaA = staticA ? 0.0f : bodyA.mInverseInertialMoment;
   const F32 inverseInertiaB = staticB ? 0.0f : bodyB.mInverseInertialMoment;
   const F32 cA = cross(armA, n);
   const F32 cB = cross(armB, n);
   const F32 denominator =
      inverseMassA + inverseMassB + inverseInertiaA * cA * cA + inverseInertiaB * cB * cB;
   // Two bodies that cannot move take no impulse.
   if (denominator <= 0.0f)
   {
      return;
   }
   o2dVector tangent = relative - n * vn;
   tangent.normaliseSafe();
   // j is zero or negative here, so the normal part pushes the destination along n and the
   // friction part acts against the slip. Head on, with inverse masses of 1, no turning,
   // restitution 1 and a source at 2 meeting a resting body: vn = -2, j = -1, impulse 2, and the
   // two swap velocities.
   const F32 j = vn / denominator;
   const o2dVector impulse = n * (-(1.0f + bodyA.mRestitution) * j) + tangent * (bodyA.mDynamicFriction * j);
   // The impulse was worked out from both bodies before either changes. A side that does not
   // answer still counts in it but keeps its velocity.
   if (source)
   {
      bodyA.setGrossLinearVelocity(bodyA.mGrossLinearVelocity - impulse * inverseMassA);
      bodyA.setGrossAngularVelocity(bodyA.mGrossAngularVelocity -
                                    cross(armA, impulse) * inverseInertiaA * DegreesPerRadian);
   }
   if (destination)
   {
      bodyB.setGrossLinearVelocity(bodyB.mGrossLinearVelocity + impulse * inverseMassB);
      bodyB.setGrossAngularVelocity(bodyB.mGrossAngularVelocity +
                                    cross(armB, impulse) * inverseInertiaB * DegreesPerRadian);
   }
}

void o2dPhysics::resolveBounce(o2dCollisionStatus& status, bool source, bool destination)
{
   status.handled = true;
   if (source)
   {
      answerSurface(*status.sourcePhysics, status.normal, true);
   }
   if (destination)
   {
      // The destination sees the surface from the other side, hence the opposite normal.
      answerSurface(*status.destinationPhysics, status.normal * -1.0f, true);
   }
}

void o2dPhysics::resolveClamp(o2dCollisionStatus& status, bool source, bool destination)
{
   status.handled = true;
   if (source)
   {
      answerSurface(*status.sourcePhysics, status.normal, false);
   }
   if (destination)
   {
      answerSurface(*status.destinationPhysics, status.normal * -1.0f, false);
   }
}

void o2dPhysics::resolveSticky(o2dCollisionStatus& status, bool source, bool destination)
{
   status.handled = true;
   if (source)
   {
      status.sourcePhysics->setAtRest();
   }
   if (destination)
   {
      status.destinationPhysics->setAtRest();
   }
}

void o2dPhysics::resolveKill(o2dCollisionStatus& status, bool source, bool destination)
{
   status.handled = true;
   if (source && status.sourceObject)
   {
      status.sourceObject->safeDelete();
   }
   if (destination && status.destinationObject)
   {
      status.destinationObject->safeDelete();
   }
}

void o2dPhysics::resolveCustom(o2dCollisionStatus& status, bool source, bool destination)
{
   status.handled = true;
   // Both owners get the same status, the source's first, so the second sees whatever the first
   // changed in it.
   if (source && status.sourceObject)
   {
      status.sourceObject->onCustomCollisionResponse(status);
   }
   if (destination && status.destinationObject)
   {
      status.destinationObject->onCustomCollisionResponse(status);
   }
}

bool o2dPhysics::contactHistorySolvedOnly()
{
   return o2dPreferenceTrueWhenUnset("$pref::O2D::contactHistorySolvedOnly");
}
