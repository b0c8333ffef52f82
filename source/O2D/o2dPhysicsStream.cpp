// The body's "2DPM" part: version 5 is written; versions 2 to 4 are still read. The older
// versions hold a subset of the fields in the same order, with a few values nothing uses.
#include "O2D/o2dPhysics.h"

#include "platform/platformString.h"

#include <cmath>

namespace
{
   const char* const ClassName = "o2dPhysics";

   // The bounds are included, since the quad's corners lie on them. A coordinate that is not a
   // number fails every comparison and is refused.
   bool isUnitPoint(const o2dVector& point)
   {
      return point.x >= -1.0f && point.x <= 1.0f && point.y >= -1.0f && point.y <= 1.0f;
   }
}

// Holds the layouts of the part. The order of the read and write calls is the format itself, so a
// field can be added, dropped or moved only under a new version. The readers fill a StreamRecord
// and leave the body alone; applyStream does the rest.
struct o2dPhysics::StreamFormat
{
   typedef o2dStreamVersion<StreamRecord, o2dPhysics> Version;

   // Rows 1 and 2: the vertex count and the polygon scale.
   static void readShapeHead(o2dFieldReader& in, StreamRecord& record)
   {
      in.read(record.vertexCount).read(record.polygonScale);
   }

   // Rows 4 to 11: force, suppression, place, size and rotation.
   static void readPlacement(o2dFieldReader& in, StreamRecord& record)
   {
      in.read(record.constantForce)
         .read(record.forceScale)
         .read(record.gravitic)
         .read(record.physicsSuppress)
         .read(record.position)
         .read(record.size)
         .read(record.rotation)
         .read(record.autoRotation);
   }

   // Used by versions 4 and 5 only; the older ones store no targets.
   static void readTargets(o2dFieldReader& in, StreamRecord& record)
   {
      in.read(record.positionTargetActive)
         .read(record.positionTarget)
         .read(record.positionAutoStop)
         .read(record.positionCallback)
         .read(record.positionSnap)
         .read(record.positionMargin)
         .read(record.rotationTargetActive)
         .read(record.rotationTarget)
         .read(record.rotationAutoStop)
         .read(record.rotationCallback)
         .read(record.rotationSnap)
         .read(record.rotationMargin);
   }

   static void readVelocityLimits(o2dFieldReader& in, StreamRecord& record)
   {
      // Both minimums come first, then both maximums, not a pair for each kind of velocity.
      in.read(record.minLinearVelocity)
         .read(record.minAngularVelocity)
         .read(record.maxLinearVelocity)
         .read(record.maxAngularVelocity);
   }

   // Rows 31 and 32: the polygon's points and the name. The count was read first and is
   // checked before any point is: the body keeps fixed room for MaxPolygonVertices.
   static bool readShapeTail(o2dFieldReader& in, Stream& stream, StreamRecord& record)
   {
      // A failed read makes the count meaningless, so that is tested first. Without the limit the
      // loop below could write past the record's polygon.
      if (!in.ok() || record.vertexCount > MaxPolygonVertices)
      {
         return false;
      }
      for (U32 index = 0; index < record.vertexCount; index++)
      {
         in.read(record.polygon[index]);
         if (in.ok() && !isUnitPoint(record.polygon[index]))
         {
            return false;
         }
      }
      bool winding;
      // Convexity needs neighbouring points, so it waits until all of them are in. Testing the
      // reader first keeps a half-read polygon out of the check.
      if (!in.ok() || !isPolygonConvex(record.vertexCount, record.polygon, winding))
      {
         return false;
      }
      // The name bypasses the field reader, so success is taken from the stream's own status.
      stream.readString(record.name);
      return stream.getStatus() == Stream::Ok;
   }

   static bool readVersion2(StreamRecord& record, Stream& stream)
   {
      o2dFieldReader in(stream);
      readShapeHead(in, record);
      readPlacement(in, record);
      // The skipped value still takes up room in the stream; without the skip, each later field
      // would be read one value too early.
      in.read(record.density).read(record.dynamicFriction).read(record.restitution).skipF32();
      in.read(record.linearVelocity).read(record.angularVelocity);
      readVelocityLimits(in, record);
      return readShapeTail(in, stream, record);
   }

   static bool readVersion3(StreamRecord& record, Stream& stream)
   {
      o2dFieldReader in(stream);
      readShapeHead(in, record);
      readPlacement(in, record);
      in.read(record.autoMassInertia)
         .read(record.mass)
         .read(record.inertialMoment)
         .read(record.density)
         .read(record.dynamicFriction)
         .read(record.restitution)
         .skipF32();
      // Version 3 keeps the angular velocity in radians per second, while the body uses degrees: a
      // stored 3.14159 becomes about 180. The other versions store it as the body uses it.
      F32 radiansPerSecond = 0.0f;
      in.read(record.linearVelocity).read(radiansPerSecond);
      record.angularVelocity = radiansPerSecond * 180.0f / M_PI_F;
      readVelocityLimits(in, record);
      in.read(record.responseMode);
      return readShapeTail(in, stream, record);
   }

   // Version 4 lacks the immovable flag and holds two values nothing uses.
   static bool readVersion4(StreamRecord& record, Stream& stream)
   {
      return readRecent(record, stream, false);
   }

   static bool readVersion5(StreamRecord& record, Stream& stream)
   {
      return readRecent(record, stream, true);
   }

   // Versions 4 and 5 differ in three places only: two skipped values and the immovable flag. A
   // change to the common part here changes how both are read.
   static bool readRecent(StreamRecord& record, Stream& stream, bool version5)
   {
      o2dFieldReader in(stream);
      readShapeHead(in, record);
      in.read(record.circleScale);
      if (!version5)
      {
         in.skipF32();
      }
      readPlacement(in, record);
      readTargets(in, record);
      // Gives the record a defined value for version 4, although applyStream uses the flag for
      // version 5 alone.
      record.immovable = false;
      if (version5)
      {
         in.read(record.immovable);
      }
      in.read(record.autoMassInertia)
         .read(record.mass)
         .read(record.inertialMoment)
         .read(record.density)
         .read(record.dynamicFriction)
         .read(record.restitution);
      if (!version5)
      {
         in.skipF32();
      }
      in.read(record.linearVelocity).read(record.angularVelocity);
      readVelocityLimits(in, record);
      in.read(record.collisionMaxIterations)
         .read(record.responseMode)
         .read(record.detectionMode)
         .read(record.circleSuperscribed);
      return readShapeTail(in, stream, record);
   }

   // Must match readRecent with version5 set, field by field, through to the points and the name.
   // The save key is not needed here, so the parameter has no name.
   static bool writeVersion5(o2dPhysics& body, Stream& stream, U32)
   {
      o2dFieldWriter out(stream);
      // The unit polygon is written, not the scaled one, which applyStream builds again from the
      // loaded size and scale. The count goes first so that the reader can check it early.
      const U32 count = body.mBasePolygon.size();
      out.write(count)
         .write(body.mPolygonScale)
         .write(body.mCircleScale)
         .write(body.mConstantForce)
         .write(body.mForceScale)
         .write(body.mGraviticConstantForce)
         .write(body.mPhysicsSuppress)
         .write(body.mPosition)
         .write(body.mSize)
         .write(body.mRotation)
         .write(body.mAutoRotation)
         .write(body.mPositionTargetActive)
         .write(body.mPositionTarget)
         .write(body.mPositionAutoStop)
         .write(body.mPositionCallback)
         .write(body.mPositionSnap)
         .write(body.mPositionMargin)
         .write(body.mRotationTargetActive)
         .write(body.mRotationTarget)
         .write(body.mRotationAutoStop)
         .write(body.mRotationCallback)
         .write(body.mRotationSnap)
         .write(body.mRotationMargin)
         .write(body.isStatic())
         .write(body.mAutoMassInertia)
         .write(body.mMass)
         .write(body.mInertialMoment)
         .write(body.mDensity)
         .write(body.mDynamicFriction)
         .write(body.mRestitution)
         .write(body.mGrossLinearVelocity)
         .write(body.mGrossAngularVelocity)
         .write(body.mMinLinearVelocity)
         .write(body.mMinAngularVelocity)
         .write(body.mMaxLinearVelocity)
         .write(body.mMaxAngularVelocity)
         .write(body.mCollisionMaxIterations)
         .write(body.mResponseMode)
         .write(body.mDetectionMode)
         .write(body.mCircleSuperscribed);
      for (const o2dVector& point : body.mBasePolygon)
      {
         out.write(point);
      }
      // Stops before the name if any field failed to go out.
      if (!out.ok())
      {
         return false;
      }
      stream.writeString(body.mName);
      return stream.getStatus() == Stream::Ok;
   }

   // Only the version 5 row has a writer. A new version needs its own row and reader, and the
   // tests for version 5 in applyStream must be looked at as well, since they compare with == and
   // would pass a 6 by.
   static constexpr Version Versions[] = {
      {2, true, &readVersion2, nullptr},
      {3, true, &readVersion3, nullptr},
      {4, true, &readVersion4, nullptr},
      {5, false, &readVersion5, &writeVersion5},
   };
};

bool o2dPhysics::readStream(Stream& stream, StreamRecord& record)
{
   // The version found is stored in the record, where applyStream uses it to tell which fields
   // were filled.
   return o2dReadPart(ClassName, StreamHeaderId, StreamFormat::Versions, stream, record, record.version);
}

void o2dPhysics::applyStream(const StreamRecord& record)
{
   // The points are copied straight in, without setCollisionPolyCustom: the reader has already
   // checked their count, range and convexity. A record from elsewhere must meet the same rules.
   mBasePolygon.setSize(record.vertexCount);
   for (U32 index = 0; index < record.vertexCount; index++)
   {
      mBasePolygon[index] = record.polygon[index];
   }
   if (record.version >= 4)
   {
      if (record.version == 5)
      {
         // A version 4 part says nothing about this, so the body keeps the state it has.
         setImmovable(record.immovable);
      }
      setAutoMassInertia(record.autoMassInertia);
      setMass(record.mass);
      setInertialMoment(record.inertialMoment);
      setCollisionCircleSuperscribed(record.circleSuperscribed);
      setCollisionPolyScale(record.polygonScale);
      setCollisionCircleScale(record.circleScale);
      setSize(record.size);
      setDensity(record.density);
      if (record.version == 5)
      {
         generateCollisionCircle();
      }
      // Called after scale, size, mass and density are set, because it scales the polygon and then
      // works out mass and inertia again from the body's present values.
      generateCollisionPoly();
      setCollisionMaxIterations(record.collisionMaxIterations);
      setCollisionDetection(record.detectionMode);
      setCollisionResponse(record.responseMode);
   }
   else
   {
      // Version 2 holds neither mass, inertia nor a response mode; the body keeps its own values
      // for these.
      if (record.version == 3)
      {
         setAutoMassInertia(record.autoMassInertia);
         setMass(record.mass);
         setInertialMoment(record.inertialMoment);
      }
      setCollisionPolyScale(record.polygonScale);
      setSize(record.size);
      setDensity(record.density);
      generateCollisionPoly();
      if (record.version == 3)
      {
         setCollisionResponse(record.responseMode);
      }
   }
   // The name goes through the string table because the record is a local of loadStream and is
   // gone once the load ends.
   mName = StringTable::insert(record.name);
   setPhysicsSuppress(record.physicsSuppress);
   setGrossLinearVelocity(record.linearVelocity);
   setGrossAngularVelocity(record.angularVelocity);
   setMinLinearVelocity(record.minLinearVelocity);
   setMinAngularVelocity(record.minAngularVelocity);
   setMaxLinearVelocity(record.maxLinearVelocity);
   setMaxAngularVelocity(record.maxAngularVelocity);
   setConstantForce(record.constantForce, record.gravitic);
   setDynamicFriction(record.dynamicFriction);
   setRestitution(record.restitution);
   setForceScale(record.forceScale);
   setPosition(record.position);
   setRotation(record.rotation);
   setAutoRotation(record.autoRotation);
   // Parts older than version 4 leave the body's targets untouched.
   if (record.version >= 4)
   {
      if (record.positionTargetActive)
      {
         setPositionTarget(record.positionTarget, record.positionAutoStop, record.positionCallback,
                           record.positionSnap, record.positionMargin);
      }
      else
      {
         // Turned off outright, so that a target set before the load does not live on.
         setPositionTargetOff();
      }
      if (record.rotationTargetActive)
      {
         setRotationTarget(record.rotationTarget, record.rotationAutoStop, record.rotationCallback,
                           record.rotationSnap, record.rotationMargin);
      }
      else
      {
         setRotationTargetOff();
      }
   }
   clearNetVelocities();
}

bool o2dPhysics::loadStream(Stream& stream, o2dSceneGraph*, o2dLoadedObjects&, bool)
{
   StreamRecord record;
   // The whole part is read and checked before the body is touched, so a failed load leaves the
   // body unchanged.
   if (!readStream(stream, record))
   {
      return false;
   }
   applyStream(record);
   return true;
}

bool o2dPhysics::saveStream(Stream& stream, U32 saveKey, U32)
{
   // A body reached again under the same key has already been dealt with in this save, so it is
   // not written twice and the call still succeeds. Each save therefore needs a key that differs
   // from the last one, or the body would be left out.
   if (saveKey == mSaveKey)
   {
      return true;
   }
   mSaveKey = saveKey;
   return o2dWritePart(ClassName, StreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}
