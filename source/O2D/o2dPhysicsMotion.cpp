// The motion side of a body: velocities with their limits, forces and damping, one tick's move
// and turn with the motion modifiers, and the position and rotation targets.
#include "O2D/o2dPhysics.h"

#include "platform/profiler.h"

#include <cmath>

// ---- Velocities and forces ----------------------------------------------------------------------

void o2dPhysics::setGrossLinearVelocity(const o2dVector& velocity)
{
   o2dVector v(velocity.x, velocity.y);
   const F32 speed = v.len();
   // The limits work differently at each end: too fast is scaled down with its direction kept, too
   // slow becomes a full stop. With limits of 10 and 100, (300, 400) turns into (60, 80) and (3,
   // 4) into zero.
   if (speed > mMaxLinearVelocity && speed > 0.0f)
   {
      v.normaliseSafeTo(mMaxLinearVelocity);
   }
   else if (speed < mMinLinearVelocity)
   {
      v = o2dVector();
   }
   // Flag and value are kept in step: a speed within O2D_EPSILON clears the flag and stores an
   // exact zero. The tick methods test the flag alone to decide whether there is work.
   setMotion(MotionGrossLinear, v.len() > O2D_EPSILON);
   mGrossLinearVelocity = hasMotion(MotionGrossLinear) ? v : o2dVector();
}

// Same limits as for the linear velocity, applied to the magnitude, with the sign put back when
// the value is cut to the maximum.
void o2dPhysics::setGrossAngularVelocity(F32 velocity)
{
   F32 w = velocity;
   if (mAbsF(w) > mMaxAngularVelocity)
   {
      w = w < 0.0f ? -mMaxAngularVelocity : mMaxAngularVelocity;
   }
   else if (mAbsF(w) < mMinAngularVelocity)
   {
      w = 0.0f;
   }
   setMotion(MotionGrossAngular, mAbsF(w) >= O2D_EPSILON);
   mGrossAngularVelocity = hasMotion(MotionGrossAngular) ? w : 0.0f;
}

// No limits are applied here. They take effect when updateNetVelocity() folds this value into the
// gross velocity.
void o2dPhysics::setNetLinearVelocity(const o2dVector& velocity)
{
   setMotion(MotionNetLinear, velocity.len() > O2D_EPSILON);
   mNetLinearVelocity = hasMotion(MotionNetLinear) ? o2dVector(velocity.x, velocity.y) : o2dVector();
}

void o2dPhysics::setNetAngularVelocity(F32 velocity)
{
   setMotion(MotionNetAngular, mAbsF(velocity) >= O2D_EPSILON);
   mNetAngularVelocity = hasMotion(MotionNetAngular) ? velocity : 0.0f;
}

void o2dPhysics::clearGrossVelocities()
{
   mGrossLinearVelocity = o2dVector();
   mGrossAngularVelocity = 0.0f;
   setMotion(MotionGrossLinear | MotionGrossAngular, false);
}

void o2dPhysics::clearNetVelocities()
{
   mNetLinearVelocity = o2dVector();
   mNetAngularVelocity = 0.0f;
   setMotion(MotionNetLinear | MotionNetAngular, false);
}

void o2dPhysics::clearLinearVelocities()
{
   mGrossLinearVelocity = mNetLinearVelocity = o2dVector();
   setMotion(MotionGrossLinear | MotionNetLinear, false);
}

void o2dPhysics::clearAngularVelocities()
{
   mGrossAngularVelocity = mNetAngularVelocity = 0.0f;
   setMotion(MotionGrossAngular | MotionNetAngular, false);
}

// Only the gross and net velocities are cleared; auto rotation, sway, turn over time and the
// targets stay as they were.
void o2dPhysics::setAtRest()
{
   clearGrossVelocities();
   clearNetVelocities();
}

// Forces add up in the net velocity until updateNetVelocity() turns them into a change of gross
// velocity. Static bodies ignore them.
void o2dPhysics::applyNetForce(const o2dVector& force)
{
   if (!isStatic())
   {
      setNetLinearVelocity(mNetLinearVelocity + force * mForceScale);
   }
}

// Unlike a force, an impulse changes the gross velocity at once, so the speed limits apply
// immediately and elapsed time plays no part.
void o2dPhysics::applyImpulse(const o2dVector& impulse)
{
   if (!isStatic())
   {
      setGrossLinearVelocity(mGrossLinearVelocity + impulse * mForceScale);
   }
}

void o2dPhysics::updateNetVelocity(F32 elapsed)
{
   if (!hasMotion(MotionNetLinear | MotionNetAngular))
   {
      return;
   }
   PROFILE_START(O2D_o2dPhysics_updateNetVelocity);
   if (!mPhysicsSuppress)
   {
      if (hasMotion(MotionNetLinear))
      {
         setGrossLinearVelocity(mGrossLinearVelocity + mNetLinearVelocity * (mInverseMass * elapsed));
      }
      if (hasMotion(MotionNetAngular))
      {
         setGrossAngularVelocity(mGrossAngularVelocity +
                                 mInverseInertialMoment * elapsed * mNetAngularVelocity);
      }
   }
   // Cleared even when physics is suppressed, so forces gathered meanwhile are dropped rather than
   // released later in one burst.
   clearNetVelocities();
   PROFILE_END();
}

void o2dPhysics::updateGrossVelocity(F32 elapsed)
{
   if (!hasMotion(MotionDamping))
   {
      return;
   }
   PROFILE_START(O2D_o2dPhysics_updateGrossVelocity);
   // The share of speed lost this tick: damping 0.5 over 0.1 seconds gives 0.05, taking a speed of
   // 20 down to 19.
   const F32 k = mDamping * elapsed;
   if (hasMotion(MotionGrossLinear))
   {
      o2dVector v = mGrossLinearVelocity;
      const F32 speed = v.len();
      F32 damped = speed - k * speed;
      // A share above one would make the speed negative and throw the body backwards, so it stops
      // instead.
      damped = damped <= 0.0f ? 0.0f : damped;
      if (speed > 0.0f)
      {
         v.normaliseSafeTo(damped);
      }
      setGrossLinearVelocity(v);
   }
   if (hasMotion(MotionGrossAngular))
   {
      const F32 w = mGrossAngularVelocity;
      const F32 damped = w - w * k;
      // The angular counterpart of the floor above: damping may bring the spin to zero but not
      // reverse it.
      const bool keepsSign = (w >= 0.0f && damped > 0.0f) || (w < 0.0f && damped < 0.0f);
      setGrossAngularVelocity(keepsSign ? damped : 0.0f);
   }
   PROFILE_END();
}

// Rotation is advanced before position because forward-only movement takes its direction from the
// rotation matrix. With rotationOnly set, position is left alone.
void o2dPhysics::updateSpatials(F32 elapsed, bool rotationOnly)
{
   if (isStatic())
   {
      return;
   }
   PROFILE_START(O2D_o2dPhysics_updateSpatials);
   if (hasMotion(MotionGrossAngular | MotionAutoRotation | MotionTurnOverTime | MotionSway))
   {
      // Auto rotation replaces the gross angular velocity rather than adding to it.
      const F32 omega = hasMotion(MotionAutoRotation) ? mAutoRotation : mGrossAngularVelocity;
      if (mRotationTargetActive)
      {
         // This call applies the turn itself as well as testing the target, hence no setRotation()
         // beside it.
         updateRotationTarget(omega, elapsed);
      }
      else if (!hasMotion(MotionTurnOverTime | MotionSway))
      {
         // The steady turn is skipped when a turn over time or sway is on, since those set the
         // rotation themselves. Between the two, the turn over time wins.
         setRotation(mRotation + omega * elapsed);
      }
      if (hasMotion(MotionTurnOverTime))
      {
         advanceRotateOverTime(elapsed);
      }
      else if (hasMotion(MotionSway))
      {
         advanceSway(elapsed);
      }
   }
   // The branches are exclusive, in order of priority: forward-only movement, position target,
   // loop, then wave. All of them need the gross linear flag, so a loop or wave does not move a
   // body whose gross velocity is zero.
   if (!rotationOnly && hasMotion(MotionGrossLinear))
   {
      if (mForwardMovementOnly)
      {
         // Keeps the speed but replaces the direction: local forward is negative y, turned by the
         // current rotation. The result is stored back so the gross velocity agrees with the
         // actual move.
         const o2dVector v = mRotationMatrix.mul(o2dVector(0.0f, -mGrossLinearVelocity.len()));
         setGrossLinearVelocity(v);
         setPosition(mPosition + v * elapsed);
      }
      else if (mPositionTargetActive)
      {
         updatePositionTarget(elapsed);
      }
      else if (mLoopTimeLeft > 0.0f)
      {
         advanceLoop(elapsed);
      }
      else
      {
         // Also the ordinary straight move, when no wave mode is set.
         advanceWave(elapsed);
      }
   }
   PROFILE_END();
}

void o2dPhysics::advanceRotateOverTime(F32 elapsed)
{
   if (mRotatePhase < 2)
   {
      // Elapsed time is not reset between phases, so both delays count from the start of the turn.
      // At most one phase is entered a tick, and its acceleration already applies to this tick's
      // speed.
      mRotateElapsed += elapsed;
      if (mRotateElapsed >= mRotatePhaseTime[mRotatePhase])
      {
         mRotateAcceleration = mRotatePhaseAcceleration[mRotatePhase];
         mRotatePhase++;
      }
   }
   const F32 speed = mRotateAcceleration * elapsed + mRotateSpeed;
   if ((mRotateSpeed > 0.0f && speed < 0.0f) || (mRotateSpeed < 0.0f && speed > 0.0f))
   {
      mRotateEndAngle = -mRotateEndAngle;
   }
   mRotateSpeed = speed;
   setRotation(mRotation + speed * elapsed);
   // Counts distance travelled whatever its direction, so the turn ends after the requested amount
   // and is then placed on the end angle.
   mRotateAngleLeft -= mAbsF(speed * elapsed);
   if (mRotateAngleLeft <= 0.0f)
   {
      // Stopping wipes the callback flag and the end angle, so both are used beforehand. The
      // callback goes last, letting its handler start a new turn that is not cleared again here.
      const bool callback = mRotateCallback;
      setRotation(mRotateEndAngle);
      stopRotateOverTime();
      if (callback)
      {
         sendOwnerCallback("onRotateOverTime");
      }
   }
}

void o2dPhysics::advanceSway(F32 elapsed)
{
   mSwayOffset = mRotation - mSwayCentre;
   // Falls from 1 at the centre to 0 at the edge of the arc, slowing the swing as it moves out.
   // With a half arc of 45 and an offset of 22.5 it is 0.5, which halves the sway speed.
   const F32 k = 1.0f - mAbsF(mSwayOffset) / mSwayHalfArc;
   F32 speed;
   if (k > 0.001f)
   {
      speed = k * mSwaySpeed;
      // Without this floor the body would creep ever more slowly towards the edge and hardly reach
      // the point of turning back.
      if (mAbsF(speed) < mSwayMinimumSpeed)
      {
         speed = speed < 0.0f ? -mSwayMinimumSpeed : mSwayMinimumSpeed;
      }
   }
   else
   {
      // At or beyond the edge the direction flips, and this tick moves at the minimum speed with
      // the new sign.
      mSwaySpeed = -mSwaySpeed;
      speed = mSwaySpeed < 0.0f ? -mSwayMinimumSpeed : mSwayMinimumSpeed;
   }
   setRotation(mRotation + speed * elapsed);
}

void o2dPhysics::advanceLoop(F32 elapsed)
{
   mLoopTimeLeft -= elapsed;
   // The pull has a fixed strength towards the centre, whatever the distance, and bends the path
   // into a curve.
   o2dVector pull = mLoopCentre - mPosition;
   pull.normaliseSafeTo(mLoopAcceleration);
   // A zero loop velocity marks a loop that has not begun, so it starts from the gross velocity.
   // From then on the two are separate, and the gross one stays unchanged while the loop runs.
   if (mLoopVelocity.x == 0.0f && mLoopVelocity.y == 0.0f)
   {
      mLoopVelocity = mGrossLinearVelocity;
   }
   mLoopVelocity += pull * elapsed;
   setPosition(mPosition + mLoopVelocity * elapsed);
   if (mLoopTimeLeft <= 0.0f)
   {
      // The body either leaves along the curved path's final velocity or resumes the gross
      // velocity it had before. Zeroing the loop velocity below readies the next loop for a fresh
      // start.
      if (!mLoopKeepsStartVelocity)
      {
         setGrossLinearVelocity(mLoopVelocity);
      }
      mLoopTimeLeft = 0.0f;
      mLoopVelocity = o2dVector();
   }
}

void o2dPhysics::advanceWave(F32 elapsed)
{
   // Works on a copy: the wave bends this tick's move without building up in the gross velocity.
   o2dVector v = mGrossLinearVelocity;
   if (mWaveMode != WaveNone)
   {
      mWaveTime += elapsed;
      mWaveTime = mWaveTime < 0.0f ? 0.0f : mWaveTime;
      // The phase is in radians, so the frequency is angular. Frequency 2 at 0.5 seconds gives
      // phase 1, and a sine wave of amplitude 10 then adds about 8.4 to the velocity.
      const F32 phase = mWaveFrequency * mWaveTime;
      switch (mWaveMode)
      {
         case WaveSinX:
            v.x += mSinF(phase) * mWaveAmplitude;
            break;
         case WaveCosX:
            v.x += mCosF(phase) * mWaveAmplitude;
            break;
         case WaveSinY:
            v.y += mSinF(phase) * mWaveAmplitude;
            break;
         case WaveCosY:
            v.y += mCosF(phase) * mWaveAmplitude;
            break;
         default:
            break;
      }
   }
   setPosition(mPosition + v * elapsed);
}

// ---- Targets and motion modifiers ---------------------------------------------------------------

void o2dPhysics::setPositionTarget(const o2dVector& target, bool autoStop, bool callback, bool snap,
                                   F32 margin)
{
   mPositionTarget = o2dVector(target.x, target.y);
   mPositionAutoStop = autoStop;
   mPositionCallback = callback;
   mPositionSnap = snap;
   // The sign is dropped and a small floor kept, as rounding could make an exact hit on the target
   // fail.
   mPositionMargin = mAbsF(margin) < 0.001f ? 0.001f : mAbsF(margin);
   mPositionTargetActive = true;
}

void o2dPhysics::setRotationTarget(F32 degrees, bool autoStop, bool callback, bool snap, F32 margin)
{
   // std::fmod keeps the sign of its argument, hence the extra turn for negatives: -90 becomes
   // 270, and 450 becomes 90. updateRotationTarget() relies on a target in this range.
   F32 target = std::fmod(degrees, 360.0f);
   mRotationTarget = target < 0.0f ? target + 360.0f : target;
   mRotationAutoStop = autoStop;
   mRotationCallback = callback;
   mRotationSnap = snap;
   mRotationMargin = margin;
   mRotationTargetActive = true;
}

// Tells how much of a step passes before the target is met, without moving anything. At velocity
// (10, 0) for 1 second with the target 4 units ahead, s is 40 / 100 and the answer 0.4 seconds. If
// the step misses the target, the full time comes back.
F32 o2dPhysics::getPositionTargetTime(F32 elapsed) const
{
   // A step of no time is reached at once or not at all: either way all of it is taken.
   if (!mPositionTargetActive || mPositionTargetEvaluating || mAbsF(elapsed) < O2D_EPSILON)
   {
      return elapsed;
   }
   const o2dVector step = mGrossLinearVelocity * elapsed;
   const F32 stepSquared = step.lenSquared();
   if (stepSquared <= 0.0f)
   {
      return elapsed;
   }
   const F32 s = step.dot(mPositionTarget - mPosition) / stepSquared;
   if (s >= 0.0f && s <= 1.0f && (mPosition + step * s - mPositionTarget).len() <= mPositionMargin)
   {
      return s * elapsed;
   }
   return elapsed;
}

void o2dPhysics::updatePositionTarget(F32 elapsed)
{
   if (!mPositionTargetActive || mPositionTargetEvaluating)
   {
      return;
   }
   // Moving the body or running the owner's callback may lead back here; the flag makes such a
   // nested call return at once.
   mPositionTargetEvaluating = true;
   o2dVector nearest = mPosition;
   bool passes = true;
   if (mAbsF(elapsed) >= O2D_EPSILON)
   {
      const o2dVector start = mPosition;
      const o2dVector step = mGrossLinearVelocity * elapsed;
      const F32 stepSquared = step.lenSquared();
      // Projects the target on the step: 0 is the start, 1 the end. The -1 stands for a step of no
      // length and fails the range test below.
      const F32 s = stepSquared > 0.0f ? step.dot(mPositionTarget - start) / stepSquared : -1.0f;
      setPosition(start + step);
      passes = s >= 0.0f && s <= 1.0f;
      nearest = start + step * s;
   }
   // Testing the nearest point on the path, not the end point, catches a fast body that jumps over
   // its target. A step from (0, 0) to (10, 0) with the target at (4, 0.5) comes within 0.5 of it.
   if (passes && (nearest - mPositionTarget).len() <= mPositionMargin)
   {
      positionTargetReached();
   }
   mPositionTargetEvaluating = false;
}

void o2dPhysics::positionTargetReached()
{
   // Switched off before anything else, so a new target set by the callback stays active. Stopping
   // and snapping come before the callback, which therefore sees the final state.
   mPositionTargetActive = false;
   if (mPositionAutoStop)
   {
      setGrossLinearVelocity(o2dVector());
   }
   if (mPositionSnap)
   {
      setPosition(mPositionTarget);
   }
   if (mPositionCallback)
   {
      sendOwnerCallback("onPositionTarget");
   }
}

void o2dPhysics::updateRotationTarget(F32 angularVelocity, F32 elapsed)
{
   if (!mRotationTargetActive || mRotationTargetEvaluating)
   {
      return;
   }
   mRotationTargetEvaluating = true;
   const F32 target = mRotationTarget;
   const F32 margin = mRotationMargin;
   bool reached;
   if (mAbsF(elapsed) < O2D_EPSILON || mAbsF(angularVelocity) < O2D_EPSILON)
   {
      // With no turn this tick there is no swept range, so only the present angle is compared.
      reached = mAbsF(mRotation - target) <= margin;
   }
   else
   {
      const F32 before = mRotation;
      const F32 step = angularVelocity * elapsed;
      // Kept as a plain sum, because the comparisons below need to see an angle that has run past
      // 0 or 360.
      const F32 after = before + step;
      setRotation(after);
      // A sweep of a full turn passes every angle, so the cases below need to handle one wrap at
      // most.
      if (mAbsF(step + margin) >= 360.0f)
      {
         reached = true;
      }
      else if (after < 0.0f)
      {
         // Turning below zero splits the sweep in two. From 10 by -20 with margin 1, targets up to
         // 11 or from 349 upwards count as reached.
         reached = target <= before + margin || target >= after - margin + 360.0f;
      }
      else if (after > 360.0f)
      {
         // The mirror case: from 350 by 20 with margin 1, targets from 349 upwards or up to 11
         // count.
         reached = target >= before - margin || target <= after + margin - 360.0f;
      }
      else
      {
         const F32 low = before < after ? before : after;
         const F32 high = before < after ? after : before;
         reached = low - margin <= target && target <= high + margin;
      }
   }
   if (reached)
   {
      rotationTargetReached();
   }
   mRotationTargetEvaluating = false;
}

void o2dPhysics::rotationTargetReached()
{
   mRotationTargetActive = false;
   if (mRotationAutoStop)
   {
      // Either value may have driven the turn, so both are cleared.
      setGrossAngularVelocity(0.0f);
      setAutoRotation(0.0f);
   }
   if (mRotationSnap)
   {
      setRotation(mRotationTarget);
   }
   if (mRotationCallback)
   {
      sendOwnerCallback("onRotationTarget");
   }
}

// The direction comes from the sign of speed, not of angle. Stopping first discards an earlier
// turn's phases and callback flag, so accelerations have to be added after this call.
void o2dPhysics::startRotateOverTime(F32 angle, F32 speed)
{
   stopRotateOverTime();
   setMotion(MotionTurnOverTime, true);
   mRotateEndAngle = mRotation + angle;
   mRotateAngleLeft = mAbsF(angle);
   mRotateSpeed = speed;
}

void o2dPhysics::stopRotateOverTime()
{
   setMotion(MotionTurnOverTime, false);
   mRotatePhaseTime[0] = mRotatePhaseTime[1] = 0.0f;
   mRotatePhaseAcceleration[0] = mRotatePhaseAcceleration[1] = 0.0f;
   mRotateElapsed = 0.0f;
   mRotateAcceleration = 0.0f;
   mRotatePhase = 0;
   mRotatePhaseCount = 0;
   mRotateSpeed = 0.0f;
   mRotateEndAngle = 0.0f;
   mRotateAngleLeft = 0.0f;
   mRotateCallback = false;
}

// Holds two phases at most and ignores further calls. Phases are entered in the order added with
// delays counted from the start, so the shorter delay belongs first.
void o2dPhysics::addRotateAcceleration(F32 acceleration, F32 delay)
{
   if (mRotatePhaseCount >= 2)
   {
      return;
   }
   mRotatePhaseTime[mRotatePhaseCount] = delay;
   mRotatePhaseAcceleration[mRotatePhaseCount] = acceleration;
   mRotatePhaseCount++;
   if (mRotatePhaseCount == 1)
   {
      // The second slot has a delay of zero until it is filled, so it is entered one tick after
      // the first. Copying the acceleration makes that step change nothing.
      mRotatePhaseAcceleration[1] = acceleration;
   }
}

// The present rotation becomes the centre, with half the arc to each side. An arc of 90 over 2
// seconds gives a top speed of 45 a second. Both arc and time are divisors, here or in
// advanceSway(), and must not be zero.
void o2dPhysics::startSway(F32 arc, F32 time, F32 minimumSpeed, bool clockwise)
{
   mSwayCentre = mRotation;
   mSwayOffset = 0.0f;
   mSwayHalfArc = arc * 0.5f;
   mSwayMinimumSpeed = minimumSpeed;
   mSwaySpeed = clockwise ? arc / time : -(arc / time);
   setMotion(MotionSway, true);
}

void o2dPhysics::stopSway()
{
   setMotion(MotionSway, false);
   mSwayCentre = mSwayOffset = mSwayHalfArc = mSwaySpeed = mSwayMinimumSpeed = 0.0f;
}

void o2dPhysics::setWave(S32 mode, F32 frequency, F32 amplitude)
{
   mWaveMode = mode;
   mWaveFrequency = frequency;
   mWaveAmplitude = amplitude;
   // Restarting the clock begins each new wave at phase zero, where a sine adds nothing and a
   // cosine its full amplitude.
   mWaveTime = 0.0f;
}

// Only stores the settings; updateSpatials() runs the loop while time is left, so a time of zero
// or less means no loop.
void o2dPhysics::setLoop(const o2dVector& centre, F32 acceleration, F32 time, bool keepStartVelocity)
{
   mLoopCentre = o2dVector(centre.x, centre.y);
   mLoopAcceleration = acceleration;
   mLoopTimeLeft = time;
   mLoopKeepsStartVelocity = keepStartVelocity;
}
