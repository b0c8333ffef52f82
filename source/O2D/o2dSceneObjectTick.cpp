// The three passes of an object's tick: its physics step, fades and scales over time, auto mount
// rotation, its mount or its tick position for interpolation, its lifetime, and the drawn state between ticks.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "platform/platformString.h"
#include "platform/profiler.h"

#include <cmath>

namespace
{
   // A mount force close to zero, of either sign, stands for a rigid mount. The force steps and
   // the clearing of net velocities share this test, so that they agree on which children are
   // rigid.
   bool isRigidMountForce(F32 force)
   {
      return mAbsF(force) < O2D_EPSILON;
   }
}

// A rigid child is placed by its mount, so net velocities of its own must not move it.
void o2dSceneObject::preIntegrate(F32, F32, o2dDebugStats&)
{
   if (mMountParent && isRigidMountForce(mMountForce))
   {
      mPhysics.clearNetVelocities();
   }
}

// Answers whether preIntegrate would have anything to do, so the two conditions have to change
// together.
bool o2dSceneObject::needsPreIntegrate() const
{
   // A body has net velocities only inside applyForces, which consumes them at once: the pass
   // finds none to clear, and passes over rigid children.
   return mMountParent && isRigidMountForce(mMountForce) && mPhysics.hasNetVelocity();
}

// The flag has to be changed through here, because the scene's pass orders depend on it.
void o2dSceneObject::setUpdateCallback(bool on)
{
   mUpdateCallback = on;
   tickNeedsChanged();
}

void o2dSceneObject::tickNeedsChanged()
{
   if (mSceneGraph)
   {
      mSceneGraph->mPassOrdersCurrent = false;
   }
}

// To be called after a change to any member read below, as startFade and startScale do; otherwise
// the bits no longer match the steps. StepClassIntegration is not derived here and is carried
// over.
void o2dSceneObject::ownStepsChanged()
{
   // Each bit stands for a step of integrateObject below that would change the object or call out.
   const auto step = [](bool taken, OwnStep bit) { return taken ? U32(bit) : 0U; };
   mOwnSteps =
      U16((mOwnSteps & StepClassIntegration) | step(!mTickedOnce, StepFirstTick) |
          step(mCollisionActiveSend && !mCollisionSuppress, StepCollisionSends) |
          step(mFadeTime > 0.0f, StepFade) | step(mScaleTime > 0.0f, StepScale) |
          step(mAutoMountRotationActive, StepMountTurn) |
          step(mWorldLimitMode != WorldLimitOff, StepWorldLimit) | step(mLifetimeActive, StepLifetime) |
          step(mCameraWindow != nullptr, StepCamera) | step(!mAttachedGui.isNull(), StepControl));
}

void o2dSceneObject::integrateObject(F32, F32 elapsed, o2dDebugStats& stats)
{
   if (onlyFollowsMount())
   {
      followMountOnly(elapsed);
   }
   else
   {
      integrateEveryStep(elapsed, stats);
   }
}

// Runs the steps in a fixed order: physics, fade, scale, mount turn and world limit change the
// state first, then the mount or the tick position takes it up, and the spatial refresh comes near
// the end so that camera and attached control follow the final place.
void o2dSceneObject::integrateEveryStep(F32 elapsed, o2dDebugStats& stats)
{
   // Only these steps may run script, which may delete the object: it is watched only when one may.
   const bool mayCallOut = (mCollisionActiveSend && !mCollisionSuppress) || mPhysics.mayCallOwner() ||
                           mFadeCallback || mScaleCallback || mWorldLimitMode != WorldLimitOff;
   // Null also when nothing may call out, so each check below tests mayCallOut first; a null
   // pointer alone does not mean the object is gone.
   const SimObjectPtr<o2dSceneObject> self(mayCallOut ? this : nullptr);
   // The first tick skips the physics and only establishes the object's place; mTickedOnce is set
   // further down.
   if (mTickedOnce)
   {
      updateLocalPhysics(elapsed, stats);
      if (mayCallOut && self.isNull())
      {
         return;
      }
   }
   // interpolateTick sets the ready flag again, so a fade advances once per interpolation, however
   // many ticks run in between.
   if (mFadeTime > 0.0f && mFadeStepReady)
   {
      mFadeStepReady = false;
      mFadeElapsed += elapsed;
      // From alpha 1 to 0 over 2 seconds, 0.5 elapsed gives t = 0.25 and alpha 0.75.
      const F32 t = mFadeElapsed / mFadeTime;
      if (t < 1.0f)
      {
         mBlendColor.alpha = (1.0f - t) * mFadeStartAlpha + t * mFadeTargetAlpha;
      }
      else
      {
         mBlendColor.alpha = mFadeTargetAlpha;
         // A fade time of zero is what marks the fade as over, so the step bits are renewed right
         // after.
         mFadeElapsed = mFadeTime = mFadeTargetAlpha = mFadeStartAlpha = 0.0f;
         ownStepsChanged();
         if (mFadeCallback)
         {
            // Cleared before the call, because the script may start another fade with a callback,
            // whose flag would otherwise be lost.
            mFadeCallback = false;
            Con::callMethod(this, 1, "onFadeOverTime");
            if (mayCallOut && self.isNull())
            {
               return;
            }
         }
      }
   }
   if (mScaleTime > 0.0f)
   {
      mScaleElapsed += elapsed;
      const F32 t = mScaleElapsed / mScaleTime;
      if (t < 1.0f)
      {
         mCurrentScale.set(mStartScale.x * (1.0f - t) + mTargetScale.x * t,
                           mStartScale.y * (1.0f - t) + mTargetScale.y * t);
         mPhysics.setCollisionPolyScale(o2dVector(mCurrentScale.x, mCurrentScale.y));
      }
      else
      {
         mScaleTime = mScaleElapsed = 0.0f;
         ownStepsChanged();
         // Set to the target itself, so that no rounding from the blend remains. State and flag
         // are final before the script runs, as with the fade.
         mCurrentScale = mTargetScale;
         mPhysics.setCollisionPolyScale(o2dVector(mCurrentScale.x, mCurrentScale.y));
         if (mScaleCallback)
         {
            mScaleCallback = false;
            Con::callMethod(this, 1, "onScaleOverTime");
            if (mayCallOut && self.isNull())
            {
               return;
            }
         }
      }
   }
   if (mAutoMountRotationActive)
   {
      // Wrapped in each tick so that it cannot grow: 350 plus 90 per second over 0.2 seconds is
      // 368, which becomes 8.
      mMountRotation = fmod360(mMountRotation + mAutoMountRotation * elapsed);
   }
   if (mWorldLimitMode != WorldLimitOff)
   {
      updateWorldLimit(elapsed);
      if (mayCallOut && self.isNull())
      {
         return;
      }
   }
   if (mMountParent)
   {
      updateMount(elapsed, false);
   }
   else
   {
      // Without a parent, the place reached in this tick is stored for interpolateTick to work
      // from.
      mPhysics.storeTickPosition();
      mPhysics.storeTickRotation();
   }
   mTickedOnce = true;
   // Only this bit depends on mTickedOnce, so it is cleared directly and the others are left as
   // they are.
   mOwnSteps &= U16(~StepFirstTick);
   if (mLifetimeActive)
   {
      updateLifetime(elapsed);
   }
   updateSpatialConfig(true);
   if (mCameraWindow)
   {
      mCameraWindow->updateCameraMount(elapsed);
   }
   updateAttachedGui();
}

// Applies the forces, then moves the body through the tick. An object that sends collisions moves
// in pieces from contact to contact; one that does not makes a single move at the end.
void o2dSceneObject::updateLocalPhysics(F32 elapsed, o2dDebugStats& stats)
{
   PROFILE_START(O2D_o2dSceneObject_updateLocalPhysics);
   const bool sends = mCollisionActiveSend && !mCollisionSuppress;
   if (!sends)
   {
      applyForces(elapsed);
   }
   else
   {
      // Forces do not push an object into a contact it is about to make.
      const o2dVector netLinear = mPhysics.getNetLinearVelocity();
      const F32 netAngular = mPhysics.getNetAngularVelocity();
      const o2dVector grossLinear = mPhysics.getGrossLinearVelocity();
      const F32 grossAngular = mPhysics.getGrossAngularVelocity();
      applyForces(elapsed);
      o2dCollisionStatus ahead;
      // The cast runs with the forces already applied. If it finds a contact, all four velocities
      // go back to what they were before.
      if (castCollision(elapsed, ahead))
      {
         mPhysics.setNetLinearVelocity(netLinear);
         mPhysics.setNetAngularVelocity(netAngular);
         mPhysics.setGrossLinearVelocity(grossLinear);
         mPhysics.setGrossAngularVelocity(grossAngular);
      }
   }
   mPhysics.updateGrossVelocity(elapsed);
   F32 remaining = elapsed;
   if (sends)
   {
      U32 iterations = mPhysics.getCollisionMaxIterations();
      if (mPhysics.getCollisionResponseMode() == o2dPhysics::ResponseRigid && iterations < 3)
      {
         // A rigid response gets at least three passes, even if fewer are set.
         iterations = 3;
      }
      const SimObjectPtr<o2dSceneObject> self(this);
      o2dCollisionStatus status;
      U32 count = 0;
      do
      {
         updateSpatialConfig(false);
         const F32 step = mPhysics.getPositionTargetTime(remaining);
         const bool collided = checkCollisionSend(step, status, stats);
         if (self.isNull())
         {
            // The early return has to close the profiler mark opened at the top.
            PROFILE_END();
            return;
         }
         // With no contact to deal with, the body makes its move and remaining becomes 0, so the
         // update after the loop adds nothing.
         if (!collided || !status.handled || mPhysics.isStatic())
         {
            mPhysics.updateSpatials(step, false);
            remaining = 0.0f;
            break;
         }
         if (!status.overlapped)
         {
            // The response has already moved the body to the contact: only its turn is left.
            mPhysics.updateSpatials(status.time, true);
            // Only the time up to the contact is used up: of 0.032 seconds with a contact at
            // 0.012, the next pass gets 0.020.
            remaining -= status.time;
         }
         else if (iterations == 1)
         {
            // An overlap uses up a pass but no time. Where only one pass is allowed, a second is
            // granted so that the object can still move in this tick.
            iterations = 2;
         }
         count++;
      } while (count != iterations && remaining > 0.0f);
   }
   // Covers the whole tick for an object that does not send, and otherwise the time the passes
   // have left.
   mPhysics.updateSpatials(remaining, false);
   updateSpatialConfig(false);
   PROFILE_END();
}

void o2dSceneObject::applyForces(F32 elapsed)
{
   if (mMountParent && isRigidMountForce(mMountForce))
   {
      return;
   }
   const o2dSceneGraph* graph = mSceneGraph;
   const bool sceneForce = graph && graph->getConstantForceActive();
   // Immovable bodies, those with suppressed physics and those with almost no mass take no
   // constant force.
   if ((mPhysics.getConstantForceActive() || sceneForce) && !mPhysics.getImmovable() &&
       mAbsF(mPhysics.getMass()) >= O2D_EPSILON && !mPhysics.getPhysicsSuppress())
   {
      const F32 mass = mPhysics.getMass();
      o2dVector force;
      if (graph)
      {
         // A gravitic force grows with the mass: 10 on a mass of 3 gives 30, and 10 if not
         // gravitic.
         force = graph->getConstantForce() * (graph->getConstantForceGravitic() ? mass : 1.0f);
      }
      force += mPhysics.getConstantForce() * (mPhysics.getGraviticConstantForce() ? mass : 1.0f);
      mPhysics.applyNetForce(force);
   }
   mPhysics.updateNetVelocity(elapsed);
}

void o2dSceneObject::postIntegrate(F32, F32 elapsed, o2dDebugStats&)
{
   if (mSceneGraph && mUpdateCallback)
   {
      PROFILE_START(O2D_o2dSceneObject_onUpdate);
      char text[32];
      // The script gets the seconds as text with six decimals, so 0.032 arrives as "0.032000".
      strFormat(text, sizeof(text), "%f", elapsed);
      Con::callMethod(this, 2, "onUpdate", text);
      PROFILE_END();
   }
}

void o2dSceneObject::interpolateTick(F32 delta)
{
   mPhysics.interpolatePosition(delta);
   mPhysics.interpolateRotation(delta);
   // From here the world clip surrounds the drawn place, not the body's; the collision box is left
   // as the tick set it.
   updateWorldClip(mPhysics.getRenderPosition());
   mFadeStepReady = true;
   if (mCameraWindow)
   {
      mCameraWindow->interpolateCameraMount(delta);
   }
   updateAttachedGui();
}

// Starts from the present alpha, so a fade begun during another goes on without a jump. With
// seconds at 0 or below no fade step runs and the alpha stays as it is.
void o2dSceneObject::startFade(F32 targetAlpha, F32 seconds, bool callback)
{
   mFadeStartAlpha = mBlendColor.alpha;
   mFadeTargetAlpha = targetAlpha;
   mFadeTime = seconds;
   mFadeElapsed = 0.0f;
   mFadeCallback = callback;
   ownStepsChanged();
}

// Starts from the present scale, so a new target may be given while the last one is still being
// approached.
void o2dSceneObject::startScale(const Point2F& target, F32 seconds, bool callback)
{
   mStartScale = mCurrentScale;
   mTargetScale = target;
   mScaleTime = seconds;
   mScaleElapsed = 0.0f;
   mScaleCallback = callback;
   ownStepsChanged();
}
