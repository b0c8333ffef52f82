#pragma once
// How one body moves and collides: its place, size and rotation, its collision polygon and
// circle, its mass and material, its velocities and forces, its motion targets and the motion
// modifiers that scripts start (wave, loop, rotate over time, sway). Every scene object embeds
// one; nothing here is script-visible, the object's fields and methods call these operations.
//
// The record keeps previous, current and render copies of the position and rotation, so a
// frame drawn between two ticks shows the body where it would be at that moment.

#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dObjectStream.h"
#include "O2D/o2dTransforms.h"
#include "O2D/o2dVector.h"
#include "core/stringTable.h"
#include "core/tVector.h"

class o2dSceneGraph;
class o2dSceneObject;

class o2dPhysics
{
public:
   enum DetectionMode : U32
   {
      DetectFull = 0,
      DetectCircle,
      DetectPolygon,
      DetectCustom,
      DetectInvalid,
   };
   // 0 is no response at all, which only the world-limit edges use.
   enum ResponseMode : U32
   {
      ResponseNone = 0,
      ResponseRigid,
      ResponseBounce,
      ResponseClamp,
      ResponseSticky,
      ResponseKill,
      ResponseCustom,
      ResponseInvalid,
   };
   enum WaveMode : S32
   {
      WaveNone = 0,
      WaveSinX,
      WaveCosX,
      WaveSinY,
      WaveCosY,
   };
   static constexpr U32 MaxPolygonVertices = 64;
   static constexpr F32 DefaultMaxVelocity = 10000.0f;

   o2dPhysics();
   o2dPhysics(const o2dPhysics&) = delete;
   o2dPhysics& operator=(const o2dPhysics&) = delete;

   // Owner (may be null) whose flips and callbacks apply; a null name is the empty name.
   void initialise(o2dSceneObject* owner, const char* name);

   // Case-insensitive; an unknown name gives the invalid value.
   static DetectionMode getDetectionModeEnum(const char* name);
   static ResponseMode getResponseModeEnum(const char* name);

   // ---- Place, shape and material -------------------------------------------------------------
   void setPosition(const o2dVector& position);
   void setSize(const o2dVector& size);
   void setRotation(F32 degrees);
   void setAutoRotation(F32 degreesPerSecond);
   void setCollisionPolyScale(const o2dVector& scale);
   void setCollisionCircleScale(F32 scale);
   void setCollisionCircleSuperscribed(bool superscribed);
   void setForwardMovementOnly(bool forwardOnly) { mForwardMovementOnly = forwardOnly; }
   void setCollisionMaxIterations(U32 iterations) { mCollisionMaxIterations = iterations; }
   void setPhysicsSuppress(bool suppress);
   void setCollisionDetection(U32 mode);
   void setCollisionResponse(U32 mode);
   // Returns whether the force is active.
   bool setConstantForce(const o2dVector& force, bool gravitic);
   void setForceScale(F32 scale) { mForceScale = scale; }
   void setDynamicFriction(F32 friction) { mDynamicFriction = friction; }
   void setRestitution(F32 restitution) { mRestitution = restitution; }
   void setDensity(F32 density);
   void setDamping(F32 damping);
   void setAutoMassInertia(bool on) { mAutoMassInertia = on; }
   void setImmovable(bool immovable);
   void setMass(F32 mass);
   void setInertialMoment(F32 inertia);
   void setMinLinearVelocity(F32 speed);
   void setMaxLinearVelocity(F32 speed);
   void setMinAngularVelocity(F32 speed);
   void setMaxAngularVelocity(F32 speed);
   void setSpatialsDirty(bool dirty) { mSpatialsDirty = dirty; }

   // ---- Collision shape ---------------------------------------------------------------------
   // A regular polygon of count vertices (64 at most).
   void setCollisionPolyPrimitive(U32 count);
   // A convex polygon in unit coordinates; a polygon that is not convex becomes the quad.
   void setCollisionPolyCustom(U32 count, const o2dVector* points);
   // winding is true for a positive winding.
   static bool isPolygonConvex(U32 count, const o2dVector* points, bool& winding);
   // Rebuilds the scaled polygon from the base polygon, the size, the scale and the owner's
   // flips, then the mass and inertia.
   void generateCollisionPoly();
   void generateCollisionCircle();
   void calculateMassInertia();
   // True when the segment meets the collision bounds; time is the fraction along it. A start
   // marked as in the body's own frame is taken as it is.
   bool castLine(const o2dVector& start, const o2dVector& end, o2dVector& normal, F32& time) const;

   // ---- Collision detection (o2dPhysicsCollision.cpp) ----------------------------------------------
   // Whether the status's source, moving over elapsed seconds, meets its destination; fills the
   // time, normal and contacts. The caller sets the objects, the physics and the solve flags.
   static bool calculateCollision(o2dCollisionStatus& status, F32 elapsed);

   // ---- Collision response (o2dPhysicsResponse.cpp) ------------------------------------------------
   // Moves the source to the contact or out of the overlap, then applies the response modes.
   static void resolveCollision(o2dCollisionStatus& status);
   // Moves the source to just short of the contact, whether or not it takes part.
   static void advanceToCollision(o2dCollisionStatus& status);
   // Pushes a source that takes part out of the overlap; marks the status handled.
   static void resolveOverlap(o2dCollisionStatus& status);
   // Merges the contacts and runs the response mode of each side that takes part.
   static void resolveForwardCollision(o2dCollisionStatus& status);

   // ---- Contact history and debug drawing (o2dPhysicsDebug.cpp) -----------------------------------
   // The owner's debug drawing records while it shows the history; stopping empties it.
   bool recordsContactHistory() const { return mRecordsContactHistory; }
   void setContactHistoryRecording(bool recording);
   // Appends a copy of the status, first dropping the oldest when the history already holds
   // $pref::O2D::contactHistoryMax (at least 1) or more.
   void recordContactHistory(const o2dCollisionStatus& status);
   const Vector<o2dCollisionStatus>& getContactHistory() const { return mContactHistory; }
   // Immediate-mode lines in world coordinates, under the caller's projection: the history as
   // normal arrows, red for overlaps and green otherwise.
   void renderContactHistory() const;
   // In the current colour, by detection mode: FULL the circle and the polygon, CIRCLE the circle,
   // POLYGON the polygon, CUSTOM nothing.
   void renderCollisionBounds() const;
   void renderCollisionCircle() const;
   // The outline, then each vertex as a yellow square outlined in green.
   void renderCollisionPoly() const;

   // ---- Interpolation -----------------------------------------------------------------------
   void snapRenderPosition();
   void snapRenderRotation();
   void storeTickPosition();
   void storeTickRotation();
   void setTickPosition(const o2dVector& position);
   void setTickRotation(F32 degrees);
   // setTickRotation, taking source's rotation matrices first: when source is already turned
   // to the same angle, as a parent is for the children that follow its turn, no sine or cosine
   // is worked out again.
   void setTickRotationFrom(const o2dPhysics& source, F32 degrees);
   // fraction is the part of the tick still to come.
   void interpolatePosition(F32 fraction);
   void interpolateRotation(F32 fraction);

   // ---- Velocities and forces ---------------------------------------------------------------
   void setGrossLinearVelocity(const o2dVector& velocity);
   void setGrossAngularVelocity(F32 velocity);
   // Net velocities are forces gathered for one velocity update: applyForces sets them and has
   // updateNetVelocity consume them at once (the scene's pass orders rely on it).
   void setNetLinearVelocity(const o2dVector& velocity);
   void setNetAngularVelocity(F32 velocity);
   bool hasNetVelocity() const { return hasMotion(MotionNetLinear | MotionNetAngular); }
   // Whether the body's own motion may call its owner's script (a target reached, a turn over
   // time done) in updateSpatials.
   bool mayCallOwner() const
   {
      return mPositionTargetActive || mRotationTargetActive || hasMotion(MotionTurnOverTime);
   }
   void clearGrossVelocities();
   void clearNetVelocities();
   void clearLinearVelocities();
   void clearAngularVelocities();
   void setAtRest();
   void applyNetForce(const o2dVector& force);
   void applyImpulse(const o2dVector& impulse);
   void updateNetVelocity(F32 elapsed);
   void updateGrossVelocity(F32 elapsed);
   // Moves and turns the body over elapsed seconds; only turns it when rotationOnly is set.
   void updateSpatials(F32 elapsed, bool rotationOnly);
   // Whether a tick's velocity and spatial steps leave the body as it is: it has no velocity,
   // force, damping or turn of its own.
   bool isAtRestForTick() const { return mMotion == 0; }

   // ---- Targets and motion modifiers --------------------------------------------------------
   void setPositionTarget(const o2dVector& target, bool autoStop, bool callback, bool snap, F32 margin);
   void setPositionTargetOff() { mPositionTargetActive = false; }
   void setRotationTarget(F32 degrees, bool autoStop, bool callback, bool snap, F32 margin);
   void setRotationTargetOff() { mRotationTargetActive = false; }
   // The part of elapsed after which the position target is reached; elapsed when it is not.
   F32 getPositionTargetTime(F32 elapsed) const;
   void startRotateOverTime(F32 angle, F32 speed);
   void stopRotateOverTime();
   // Up to two phases, a third is ignored: from delay seconds on, the turn accelerates by
   // acceleration. The first also stands for the second until that is added.
   void addRotateAcceleration(F32 acceleration, F32 delay);
   void setRotateCallback(bool callback) { mRotateCallback = callback; }
   void startSway(F32 arc, F32 time, F32 minimumSpeed, bool clockwise);
   void stopSway();
   void setWave(S32 mode, F32 frequency, F32 amplitude);
   // A loop started while another runs goes on from its velocity.
   void setLoop(const o2dVector& centre, F32 acceleration, F32 time, bool keepStartVelocity);
   bool isLoopMoving() const { return mLoopTimeLeft > 0.0f; }
   // The linear step runs only while this is set; the velocity setter sets it from the speed.
   void setGrossLinearActive(bool active) { setMotion(MotionGrossLinear, active); }

   // ---- Stream ("2DPM") ------------------------------------------------------------------------
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DPM");
   // A whole part as read, not yet applied.
   struct StreamRecord
   {
      U32 version;
      U32 vertexCount;
      o2dVector polygon[MaxPolygonVertices];
      o2dVector polygonScale;
      F32 circleScale;
      o2dVector constantForce;
      F32 forceScale;
      bool gravitic;
      bool physicsSuppress;
      o2dVector position;
      o2dVector size;
      F32 rotation;
      F32 autoRotation;
      bool positionTargetActive;
      o2dVector positionTarget;
      bool positionAutoStop;
      bool positionCallback;
      bool positionSnap;
      F32 positionMargin;
      bool rotationTargetActive;
      F32 rotationTarget;
      bool rotationAutoStop;
      bool rotationCallback;
      bool rotationSnap;
      F32 rotationMargin;
      bool immovable;
      bool autoMassInertia;
      F32 mass;
      F32 inertialMoment;
      F32 density;
      F32 dynamicFriction;
      F32 restitution;
      o2dVector linearVelocity;
      F32 angularVelocity;
      F32 minLinearVelocity;
      F32 minAngularVelocity;
      F32 maxLinearVelocity;
      F32 maxAngularVelocity;
      U32 collisionMaxIterations;
      U32 responseMode;
      U32 detectionMode;
      bool circleSuperscribed;
      char name[256];
   };
   // Reads a whole part without applying it, so that an enclosing record applies nothing until
   // all of it has been read. A polygon of more than MaxPolygonVertices points, with a point
   // outside -1..+1 or that is not convex fails the read.
   static bool readStream(Stream& stream, StreamRecord& record);
   // Through the setters, in the order that their side effects need.
   void applyStream(const StreamRecord& record);
   // readStream, then applyStream.
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy);
   // Writes nothing, successfully, when saveKey is the key of the save that last wrote the body.
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId);

   // ---- Reads -------------------------------------------------------------------------------
   o2dSceneObject* getOwner() const { return mOwner; }
   StringTableEntry getName() const { return mName; }
   const o2dVector& getPosition() const { return mPosition; }
   const o2dVector& getRenderPosition() const { return mRenderPosition; }
   const o2dVector& getSize() const { return mSize; }
   const o2dVector& getHalfSize() const { return mHalfSize; }
   F32 getRotation() const { return mRotation; }
   F32 getRenderRotation() const { return mRenderRotation; }
   F32 getAutoRotation() const { return mAutoRotation; }
   const o2dMatrix& getRotationMatrix() const { return mRotationMatrix; }
   const o2dMatrix& getInverseRotationMatrix() const { return mInverseRotationMatrix; }
   const Vector<o2dVector>& getCollisionPolyBasis() const { return mBasePolygon; }
   const Vector<o2dVector>& getCollisionPolyScaled() const { return mScaledPolygon; }
   F32 getCollisionCircleRadius() const { return mCircleRadius; }
   F32 getCollisionCircleScale() const { return mCircleScale; }
   bool getCollisionCircleSuperscribed() const { return mCircleSuperscribed; }
   const o2dVector& getCollisionPolyScale() const { return mPolygonScale; }
   U32 getCollisionMaxIterations() const { return mCollisionMaxIterations; }
   U32 getCollisionDetectionMode() const { return mDetectionMode; }
   U32 getCollisionResponseMode() const { return mResponseMode; }
   bool getSpatialsDirty() const { return mSpatialsDirty; }
   bool getPhysicsSuppress() const { return mPhysicsSuppress; }
   const o2dVector& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return hasMotion(MotionConstantForce); }
   bool getGraviticConstantForce() const { return mGraviticConstantForce; }
   bool getForwardMovementOnly() const { return mForwardMovementOnly; }
   F32 getForceScale() const { return mForceScale; }
   F32 getDensity() const { return mDensity; }
   F32 getMass() const { return mMass; }
   F32 getInverseMass() const { return mInverseMass; }
   F32 getInertialMoment() const { return mInertialMoment; }
   F32 getInverseInertialMoment() const { return mInverseInertialMoment; }
   F32 getDynamicFriction() const { return mDynamicFriction; }
   F32 getRestitution() const { return mRestitution; }
   F32 getDamping() const { return mDamping; }
   bool getAutoMassInertia() const { return mAutoMassInertia; }
   bool getImmovable() const { return mImmovable; }
   // Immovable, or without mass.
   bool isStatic() const { return mImmovable || mAbsF(mMass) < O2D_EPSILON; }
   const o2dVector& getGrossLinearVelocity() const { return mGrossLinearVelocity; }
   F32 getGrossAngularVelocity() const { return mGrossAngularVelocity; }
   const o2dVector& getNetLinearVelocity() const { return mNetLinearVelocity; }
   F32 getNetAngularVelocity() const { return mNetAngularVelocity; }
   F32 getMinLinearVelocity() const { return mMinLinearVelocity; }
   F32 getMaxLinearVelocity() const { return mMaxLinearVelocity; }
   F32 getMinAngularVelocity() const { return mMinAngularVelocity; }
   F32 getMaxAngularVelocity() const { return mMaxAngularVelocity; }
   bool getPositionTargetActive() const { return mPositionTargetActive; }
   bool getRotationTargetActive() const { return mRotationTargetActive; }
   F32 getRotationTarget() const { return mRotationTarget; }
   F32 getPositionTargetMargin() const { return mPositionMargin; }
   bool isRotatingOverTime() const { return hasMotion(MotionTurnOverTime); }
   bool isSwaying() const { return hasMotion(MotionSway); }
   // The first byte of what a tick reads of the body, which runs to the body's end.
   const void* tickStateAddress() const { return &mSpatialsDirty; }

private:
   enum MotionFlag : U16
   {
      MotionTurnOverTime = 1 << 0,
      MotionSway = 1 << 1,
      MotionConstantForce = 1 << 2,
      MotionAutoRotation = 1 << 3,
      MotionDamping = 1 << 4,
      MotionNetLinear = 1 << 5,
      MotionNetAngular = 1 << 6,
      MotionGrossLinear = 1 << 7,
      MotionGrossAngular = 1 << 8,
   };
   bool hasMotion(U32 flags) const { return (mMotion & flags) != 0; }
   void setMotion(U32 flags, bool on) { mMotion = U16(on ? mMotion | flags : mMotion & ~flags); }

   // The object's script fields read the body's values in place.
   friend class o2dSceneObject;

   // The tests behind calculateCollision; each stores elapsed and clears collided first.
   static bool calculateCircleCollision(o2dCollisionStatus& status, F32 elapsed);
   static bool calculateCirclePolyCollision(o2dCollisionStatus& status, F32 elapsed);
   static bool calculatePolyCircleCollision(o2dCollisionStatus& status, F32 elapsed);
   static bool findContactPoints(o2dCollisionStatus& status, F32 elapsed);
   // vertices are turned and relative to polygonCentre, centre is the circle's relative to it.
   static bool isPointInPolygon(const Vector<o2dVector>& vertices, const o2dVector& point);
   static bool overlapCirclePolygon(o2dCollisionStatus& status, const Vector<o2dVector>& vertices,
                                    const o2dVector& polygonCentre, const o2dVector& centre, F32 radiusSquared);
   static bool sweepCirclePolygon(o2dCollisionStatus& status, const Vector<o2dVector>& vertices,
                                  const o2dVector& polygonCentre, const o2dVector& centre, const o2dVector& move,
                                  F32 radiusSquared, F32 elapsed);
   // The smallest root of a t^2 + b t + k in [0, limit].
   static bool solveQuadraticTime(F32 a, F32 b, F32 k, F32 limit, F32& time);
   static o2dVector getVertexContactNormal(const Vector<o2dVector>& vertices, const o2dVector& centre, U32 index);
   static bool testAxisSweep(const Vector<o2dVector>& polygonA, const Vector<o2dVector>& polygonB, const o2dMatrix& r,
                             const o2dVector& offset, const o2dVector& velocity, F32 elapsed, const o2dVector& axis,
                             F32& value);
   static bool buildContactPairs(o2dCollisionStatus& status);
   o2dVector polygonCentroid() const;
   o2dVector vertexAtTime(const o2dVector& vertex, F32 time) const;
   // Up to two world points of the polygon furthest against direction, outermost on its tangent.
   U32 gatherSupportVertices(const o2dVector& direction, F32 time, o2dVector* points) const;
   static bool contactHistorySolvedOnly();
   static void resolveByMode(U32 mode, o2dCollisionStatus& status, U32 pair, bool source, bool destination);
   static void resolveRigid(o2dCollisionStatus& status, U32 pair, bool source, bool destination);
   static void resolveBounce(o2dCollisionStatus& status, bool source, bool destination);
   static void resolveClamp(o2dCollisionStatus& status, bool source, bool destination);
   static void resolveSticky(o2dCollisionStatus& status, bool source, bool destination);
   static void resolveKill(o2dCollisionStatus& status, bool source, bool destination);
   static void resolveCustom(o2dCollisionStatus& status, bool source, bool destination);

   void rebuildRotationMatrices(F32 degrees);
   // Interpolation turns the shorter way.
   static void unwrapRotation(F32& previous, F32 current);
   bool circleCast(const o2dVector& start, const o2dVector& end, o2dVector& normal, F32& time) const;
   bool polygonCast(const o2dVector& start, const o2dVector& end, o2dVector& normal, F32& time) const;
   void updateRotationTarget(F32 angularVelocity, F32 elapsed);
   void updatePositionTarget(F32 elapsed);
   void positionTargetReached();
   void rotationTargetReached();
   void advanceRotateOverTime(F32 elapsed);
   void advanceSway(F32 elapsed);
   void advanceLoop(F32 elapsed);
   void advanceWave(F32 elapsed);
   void sendOwnerCallback(const char* name) const;

   // The readers and the writer of each stream version (o2dPhysicsStream.cpp).
   struct StreamFormat;

   // Motion modifiers.
   F32 mWaveFrequency = 1.0f;
   F32 mWaveAmplitude = 1.0f;
   F32 mWaveTime = 0.0f;
   o2dVector mLoopCentre;
   o2dVector mLoopVelocity;
   F32 mLoopAcceleration = 0.0f;
   bool mLoopKeepsStartVelocity = true;
   bool mInitialised = false;
   F32 mRotatePhaseTime[2] = {0.0f, 0.0f};
   F32 mRotateElapsed = 0.0f;
   F32 mRotatePhaseAcceleration[2] = {0.0f, 0.0f};
   F32 mRotateAcceleration = 0.0f;
   U32 mRotatePhase = 0;
   U32 mRotatePhaseCount = 0;
   F32 mRotateSpeed = 0.0f;
   F32 mRotateEndAngle = 0.0f;
   F32 mRotateAngleLeft = 0.0f;
   bool mRotateCallback = false;
   F32 mSwayCentre = 0.0f;
   F32 mSwayOffset = 0.0f;
   F32 mSwayHalfArc = 0.0f;
   F32 mSwaySpeed = 0.0f;
   F32 mSwayMinimumSpeed = 0.0f;

   // Owner and shape.
   o2dSceneObject* mOwner = nullptr;
   StringTableEntry mName = nullptr;
   Vector<o2dVector> mBasePolygon;
   Vector<o2dVector> mScaledPolygon;
   U32 mCollisionMaxIterations = 3;
   U32 mResponseMode = ResponseClamp;
   bool mCircleSuperscribed = true;
   bool mGraviticConstantForce = false;
   bool mAutoMassInertia = true;
   F32 mCircleScale = 1.0f;
   o2dVector mPolygonScale{1.0f, 1.0f};
   o2dVector mConstantForce;

   // Material and mass.
   F32 mDensity = 0.01f;
   F32 mInertialMoment = 16.6f;
   F32 mDynamicFriction = 0.3f;
   F32 mRestitution = 1.0f;
   F32 mForceScale = 1.0f;
   F32 mDamping = 0.0f;
   F32 mInverseMass = 1.0f;
   F32 mInverseInertialMoment = 1.0f / 16.6f;

   // Targets; values without a setting start at zero so saved bytes are fixed.
   bool mPositionAutoStop = false;
   bool mPositionCallback = false;
   bool mPositionSnap = false;
   bool mRotationAutoStop = false;
   bool mRotationCallback = false;
   bool mRotationSnap = false;
   o2dVector mPositionTarget;
   F32 mPositionMargin = 0.0f;
   F32 mRotationTarget = 0.0f;
   F32 mRotationMargin = 0.0f;

   // Velocity limits.
   F32 mMinLinearVelocity = 0.0f;
   F32 mMinAngularVelocity = 0.0f;
   F32 mMaxLinearVelocity = DefaultMaxVelocity;
   F32 mMaxAngularVelocity = DefaultMaxVelocity;

   // Contact history, oldest first.
   bool mRecordsContactHistory = false;
   Vector<o2dCollisionStatus> mContactHistory;

   // The key of the save pass that last wrote the body.
   U32 mSaveKey = 1;

   // What a tick reads and writes of every body, last and together, so that it shares cache
   // lines with the tick state its owner keeps right after the body; tickStateAddress() is the
   // first of it.
   bool mSpatialsDirty = true;
   // The motion of its own the body steps in a tick, one MotionFlag each.
   U16 mMotion = 0;
   bool mPhysicsSuppress = false;
   bool mForwardMovementOnly = false;
   bool mImmovable = false;
   bool mPositionTargetActive = false;
   bool mRotationTargetActive = false;
   // Re-entry guards: moving the body inside a target test would test again.
   bool mPositionTargetEvaluating = false;
   bool mRotationTargetEvaluating = false;
   S32 mWaveMode = WaveNone;
   F32 mLoopTimeLeft = 0.0f;
   U32 mDetectionMode = DetectPolygon;
   F32 mCircleRadius = 0.0f;
   F32 mMass = 1.0f;
   o2dVector mPosition;
   o2dVector mSize;
   o2dVector mHalfSize;
   F32 mRotation = 0.0f;
   F32 mAutoRotation = 0.0f;
   // Interpolation.
   o2dVector mPreviousPosition;
   o2dVector mCurrentPosition;
   o2dVector mRenderPosition;
   F32 mPreviousRotation = 0.0f;
   F32 mCurrentRotation = 0.0f;
   F32 mRenderRotation = 0.0f;
   // Velocities.
   o2dVector mGrossLinearVelocity;
   F32 mGrossAngularVelocity = 0.0f;
   o2dVector mNetLinearVelocity;
   F32 mNetAngularVelocity = 0.0f;
   o2dMatrix mRotationMatrix;
   o2dMatrix mInverseRotationMatrix;
   // The angle the rotation matrices were built for.
   F32 mMatrixDegrees = 0.0f;
};

// The mount step of every following child sets these: inline, as they mostly store.
inline void o2dPhysics::setPosition(const o2dVector& position)
{
   mPosition = o2dVector(position.x, position.y);
   mSpatialsDirty = true;
   if (mPositionTargetActive && !mPositionTargetEvaluating)
   {
      updatePositionTarget(0.0f);
   }
}

inline void o2dPhysics::setRotation(F32 degrees)
{
   mRotation = fmod360(degrees);
   rebuildRotationMatrices(mRotation);
   mSpatialsDirty = true;
   if (mRotationTargetActive && !mRotationTargetEvaluating)
   {
      updateRotationTarget(0.0f, 0.0f);
   }
}

inline void o2dPhysics::unwrapRotation(F32& previous, F32 current)
{
   if (previous - current > 180.0f)
   {
      previous -= 360.0f;
   }
   else if (current - previous > 180.0f)
   {
      previous += 360.0f;
   }
}

inline void o2dPhysics::setTickPosition(const o2dVector& position)
{
   mPreviousPosition = mCurrentPosition;
   mRenderPosition = mCurrentPosition;
   mCurrentPosition = position;
   setPosition(position);
}

inline void o2dPhysics::setTickRotation(F32 degrees)
{
   mPreviousRotation = mCurrentRotation;
   mRenderRotation = mCurrentRotation;
   mCurrentRotation = degrees;
   unwrapRotation(mPreviousRotation, mCurrentRotation);
   setRotation(degrees);
}

inline void o2dPhysics::setTickRotationFrom(const o2dPhysics& source, F32 degrees)
{
   // Otherwise the body keeps its own matrices, which may still fit.
   if (degrees == source.mMatrixDegrees)
   {
      mMatrixDegrees = source.mMatrixDegrees;
      mRotationMatrix = source.mRotationMatrix;
      mInverseRotationMatrix = source.mInverseRotationMatrix;
   }
   setTickRotation(degrees);
}
