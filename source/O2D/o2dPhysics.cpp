/*
 * Keeps one body's size, material, mass and velocity limits, and blends its position and rotation
 * between ticks for drawing. Many setters do more than store: a new size or scale rebuilds the
 * collision shapes, and a rebuilt polygon leads on to new mass and inertia. Setters for lasting
 * motion also switch a bit in mMotion, which tells a tick whether the body has anything to step.
 * After each tick the store methods shift the current place to the previous one, and the
 * interpolate methods mix the two into the render copies.
 */
#include "O2D/o2dPhysics.h"

#include "O2D/o2dEnumTables.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "platform/platformString.h"

#include <cmath>

namespace
{
   // A value near zero gives 0 instead of a huge quotient, so a body without mass or inertia has
   // an inverse of 0 and anything scaled by it leaves the body unmoved.
   F32 inverseOf(F32 value)
   {
      return mAbsF(value) < O2D_EPSILON ? 0.0f : 1.0f / value;
   }
}

o2dPhysics::o2dPhysics()
{
   setSize(o2dVector(10.0f, 10.0f));
}

void o2dPhysics::initialise(o2dSceneObject* owner, const char* name)
{
   mOwner = owner;
   mName = StringTable::insert(name ? name : "");
   setPhysicsSuppress(false);
   // Both targets go off before the position and rotation are set below, because those setters
   // test an active target and could report it reached.
   setPositionTargetOff();
   setRotationTargetOff();
   mMinLinearVelocity = 0.0f;
   mMinAngularVelocity = 0.0f;
   mMaxLinearVelocity = DefaultMaxVelocity;
   mMaxAngularVelocity = DefaultMaxVelocity;
   clearGrossVelocities();
   clearNetVelocities();
   setDynamicFriction(0.3f);
   setRestitution(1.0f);
   setForceScale(1.0f);
   setDamping(0.0f);
   setPosition(o2dVector());
   setAutoRotation(0.0f);
   setRotation(0.0f);
   // With all copies equal to the new place, the first frame does not blend in from an earlier
   // one.
   snapRenderPosition();
   snapRenderRotation();
   setConstantForce(o2dVector(), false);
   // This comes after the owner and size are set, as the polygon is scaled by the size and
   // mirrored by the owner's flips.
   setCollisionPolyPrimitive(4);
   mInitialised = true;
}

o2dPhysics::DetectionMode o2dPhysics::getDetectionModeEnum(const char* name)
{
   return DetectionMode(o2dEnumValue(o2dDetectionTable, name, DetectInvalid));
}

o2dPhysics::ResponseMode o2dPhysics::getResponseModeEnum(const char* name)
{
   return ResponseMode(o2dEnumValue(o2dResponseTable, name, ResponseInvalid));
}

// ---- Place, shape and material ----------------------------------------------------------------

void o2dPhysics::setSize(const o2dVector& size)
{
   // A zero or negative side becomes 0.0002, so the shapes built from the size never have a side
   // of nothing.
   auto bounded = [](F32 value) { return value < O2D_EPSILON ? 0.0002f : value; };
   mSize = o2dVector(bounded(size.x), bounded(size.y));
   mHalfSize = mSize * 0.5f;
   mSpatialsDirty = true;
   generateCollisionCircle();
   generateCollisionPoly();
}

void o2dPhysics::rebuildRotationMatrices(F32 degrees)
{
   // Equal angles give the same matrices; 0 and -0 both give the identity.
   if (degrees == mMatrixDegrees)
   {
      return;
   }
   mMatrixDegrees = degrees;
   if (mAbsF(degrees) < O2D_EPSILON)
   {
      mRotationMatrix = o2dMatrix();
   }
   else
   {
      // Negative angles move up by one turn, -90 to 270.
      mRotationMatrix.setRotation(degrees < 0.0f ? degrees + 360.0f : degrees);
   }
   // The transpose of a rotation matrix is its inverse, so no second sine and cosine are needed.
   mInverseRotationMatrix = mRotationMatrix.transposed();
}

void o2dPhysics::setAutoRotation(F32 degreesPerSecond)
{
   mAutoRotation = degreesPerSecond;
   // A rate close to zero clears the bit, so the body can count as at rest for a tick.
   setMotion(MotionAutoRotation, mAbsF(degreesPerSecond) >= O2D_EPSILON);
}

void o2dPhysics::setCollisionPolyScale(const o2dVector& scale)
{
   mPolygonScale = o2dVector(scale.x, scale.y);
   generateCollisionPoly();
}

void o2dPhysics::setCollisionCircleScale(F32 scale)
{
   mCircleScale = scale;
   generateCollisionCircle();
}

void o2dPhysics::setCollisionCircleSuperscribed(bool superscribed)
{
   mCircleSuperscribed = superscribed;
   generateCollisionCircle();
   mSpatialsDirty = true;
}

// Suppressing drops the velocities for good; lifting it later does not bring them back.
void o2dPhysics::setPhysicsSuppress(bool suppress)
{
   mPhysicsSuppress = suppress;
   if (suppress)
   {
      clearGrossVelocities();
      clearNetVelocities();
   }
}

void o2dPhysics::setCollisionDetection(U32 mode)
{
   // An unknown name from getDetectionModeEnum arrives here as DetectInvalid, so it warns and the
   // earlier mode stays.
   if (mode >= DetectInvalid)
   {
      Con::warn("o2dPhysics::setCollisionDetection() - Invalid collision-detection mode!");
      return;
   }
   mDetectionMode = mode;
   mSpatialsDirty = true;
}

void o2dPhysics::setCollisionResponse(U32 mode)
{
   if (mode >= ResponseInvalid)
   {
      Con::warn("o2dPhysics::setCollisionResponse() - Invalid collision-response mode!");
      return;
   }
   mResponseMode = mode;
}

bool o2dPhysics::setConstantForce(const o2dVector& force, bool gravitic)
{
   mConstantForce = o2dVector(force.x, force.y);
   mGraviticConstantForce = gravitic;
   // The test is on the squared length. A force too small to be active is still stored.
   setMotion(MotionConstantForce, force.lenSquared() >= O2D_EPSILON);
   return hasMotion(MotionConstantForce);
}

void o2dPhysics::setDensity(F32 density)
{
   mDensity = density;
   calculateMassInertia();
}

void o2dPhysics::setDamping(F32 damping)
{
   mDamping = damping;
   setMotion(MotionDamping, mAbsF(damping) >= O2D_EPSILON);
}

void o2dPhysics::setImmovable(bool immovable)
{
   mImmovable = immovable;
   if (immovable)
   {
      clearGrossVelocities();
      clearNetVelocities();
   }
}

// Mass and its inverse must change together, so set the mass here rather than in the member. The
// same goes for setInertialMoment.
void o2dPhysics::setMass(F32 mass)
{
   mMass = mass;
   mInverseMass = inverseOf(mass);
}

void o2dPhysics::setInertialMoment(F32 inertia)
{
   mInertialMoment = inertia;
   mInverseInertialMoment = inverseOf(inertia);
}

// The minimum is capped by the maximum in force now: with a maximum of 10, asking for 20 stores
// 10. To raise both, set the maximum first.
void o2dPhysics::setMinLinearVelocity(F32 speed)
{
   mMinLinearVelocity = speed < mMaxLinearVelocity ? speed : mMaxLinearVelocity;
}

void o2dPhysics::setMaxLinearVelocity(F32 speed)
{
   mMaxLinearVelocity = speed < 0.0f ? 0.0f : speed;
}

void o2dPhysics::setMinAngularVelocity(F32 speed)
{
   mMinAngularVelocity = speed < mMaxAngularVelocity ? speed : mMaxAngularVelocity;
}

void o2dPhysics::setMaxAngularVelocity(F32 speed)
{
   mMaxAngularVelocity = speed < 0.0f ? 0.0f : speed;
}

// Sums the triangles between the origin and each polygon edge, for a convex polygon around the
// origin. A 2 by 2 square has four edges with a = 2, so area2 is 8 and the mass is 4 times the
// density. The weighted sum is 32, and 32 / 8 * mass / 6 gives two thirds of the mass as its
// moment. With automatic mass off, the values set by hand stay.
void o2dPhysics::calculateMassInertia()
{
   if (!mAutoMassInertia)
   {
      return;
   }
   const U32 count = mScaledPolygon.size();
   if (mDensity <= 0.0f || count == 0)
   {
      setMass(0.0f);
      setInertialMoment(0.0f);
      return;
   }
   if (count == 1)
   {
      setMass(mDensity * 5.0f);
      setInertialMoment(0.0f);
      return;
   }
   F32 area2 = 0.0f;
   F32 weighted = 0.0f;
   // previous starts at the last vertex, so the first pass handles the closing edge.
   for (U32 index = 0, previous = count - 1; index < count; previous = index++)
   {
      const o2dVector& p = mScaledPolygon[previous];
      const o2dVector& c = mScaledPolygon[index];
      const F32 a = mAbsF(p.x * c.y - p.y * c.x);
      area2 += a;
      weighted += a * (c.dot(p) + c.dot(c) + p.dot(p));
   }
   // Two points enclose no area, so a segment gets the same fixed mass as a single point, 5 times
   // the density.
   const F32 mass = count == 2 ? mDensity * 10.0f * 0.5f : area2 * mDensity * 0.5f;
   setMass(mass);
   // A segment through the centre encloses nothing: it has no moment rather than a NaN one.
   setInertialMoment(area2 > 0.0f ? (weighted / area2) * (mass / 6.0f) : 0.0f);
}

// ---- Interpolation ----------------------------------------------------------------------------

void o2dPhysics::snapRenderPosition()
{
   mPreviousPosition = mCurrentPosition = mRenderPosition = mPosition;
}

void o2dPhysics::snapRenderRotation()
{
   mPreviousRotation = mCurrentRotation = mRenderRotation = mRotation;
}

// The order matters: the old current position must be copied before the new one replaces it. The
// render position starts at the old place, matching a fraction of 1.
void o2dPhysics::storeTickPosition()
{
   mPreviousPosition = mCurrentPosition;
   mRenderPosition = mCurrentPosition;
   mCurrentPosition = mPosition;
}

void o2dPhysics::storeTickRotation()
{
   mPreviousRotation = mCurrentRotation;
   mRenderRotation = mCurrentRotation;
   mCurrentRotation = mRotation;
   // Stepping from 350 to 10 degrees changes the previous angle to -10, so the blend crosses 0
   // over 20 degrees rather than going back over 340.
   unwrapRotation(mPreviousRotation, mCurrentRotation);
}

// A fraction of 1 gives the previous position and 0 the current one: between 0 and 8, a fraction
// of 0.25 gives 6.
void o2dPhysics::interpolatePosition(F32 fraction)
{
   mRenderPosition = mPreviousPosition * fraction + mCurrentPosition * (1.0f - fraction);
}

void o2dPhysics::interpolateRotation(F32 fraction)
{
   // The unwrapped previous angle can lie outside one turn, so the blend is brought back by
   // fmod360.
   mRenderRotation = fmod360(mCurrentRotation * (1.0f - fraction) + fraction * mPreviousRotation);
   // From here the matrices match the drawn angle rather than mRotation, until a later call
   // rebuilds them.
   rebuildRotationMatrices(mRenderRotation);
}

void o2dPhysics::sendOwnerCallback(const char* name) const
{
   // A body without an owner, or with one not yet added to the simulation, makes no script call.
   if (mOwner && mOwner->isProperlyAdded())
   {
      Con::callMethod(mOwner, 1, name);
   }
}
