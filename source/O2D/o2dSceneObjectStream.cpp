// The scene object's "2DSO" part: versions 8 to 11 are read, 11 is written. Each version adds
// fields to the one before; a version that lacks a field leaves its member as it is.
#include "O2D/o2dSceneObject.h"

#include <cmath>

namespace
{
   const char* const ClassName = "o2dSceneObject";
}

// Loading goes through two stages: a reader fills a Record from the stream, and apply hands it to
// the object once the whole part has been read. A stream that breaks off therefore leaves the
// object's settings untouched. Saving skips the Record and writes straight from the members.
struct o2dSceneObject::StreamFormat
{
   struct Record
   {
      // Set by o2dReadPart from the version it found. It tells apply which fields were filled:
      // those the version lacks hold no defined value and must not be used.
      U32 version;
      bool tickedOnce;
      bool enabled;
      bool paused;
      bool visible;
      F32 mountRotation;
      bool flipX;
      bool flipY;
      o2dVector sortPoint;
      S32 layer;
      S32 graphGroup;
      F32 lifetime;
      S32 worldLimitMode;
      o2dVector worldLimitMin;
      o2dVector worldLimitMax;
      bool worldLimitCallback;
      F32 autoMountRotation;
      bool collisionActiveSend;
      bool collisionActiveReceive;
      bool collisionPhysicsSend;
      bool collisionPhysicsReceive;
      U32 collisionLayers;
      U32 collisionGroups;
      bool collisionCallback;
      bool collisionSuppress;
      bool blendingEnabled;
      S32 srcBlendFactor;
      S32 dstBlendFactor;
      ColorF blendColor;
      S32 serialId;
      bool useMouseEvents;
      o2dPhysics::StreamRecord physics;
      bool mounted;
      // This field and those below are filled only when mounted is true.
      U32 parentSerialiseId;
      o2dVector mountOffset;
      F32 mountForce;
      bool mountTrackRotation;
      F32 mountRotationOffset;
      bool mountOwned;
      bool mountInheritAttributes;
   };
   typedef o2dStreamVersion<Record, o2dSceneObject> Version;

   // One body serves all four versions, with the later fields placed where version 11 writes them.
   // The order of the reads is the format: it has to match writeVersion11 field by field, and a
   // changed type or place shifts everything after it.
   static bool readVersion(Record& record, Stream& stream, U32 version)
   {
      o2dFieldReader in(stream);
      in.read(record.tickedOnce).read(record.enabled);
      if (version >= 10)
      {
         in.read(record.paused);
      }
      in.read(record.visible).read(record.mountRotation).read(record.flipX).read(record.flipY);
      if (version >= 11)
      {
         in.read(record.sortPoint);
      }
      in.read(record.layer)
         .read(record.graphGroup)
         .read(record.lifetime)
         .read(record.worldLimitMode)
         .read(record.worldLimitMin)
         .read(record.worldLimitMax)
         .read(record.worldLimitCallback)
         .read(record.autoMountRotation)
         .read(record.collisionActiveSend)
         .read(record.collisionActiveReceive)
         .read(record.collisionPhysicsSend)
         .read(record.collisionPhysicsReceive)
         .read(record.collisionLayers)
         .read(record.collisionGroups)
         .read(record.collisionCallback)
         .read(record.collisionSuppress)
         .read(record.blendingEnabled)
         .read(record.srcBlendFactor)
         .read(record.dstBlendFactor)
         .read(record.blendColor)
         .read(record.serialId);
      if (version >= 9)
      {
         in.read(record.useMouseEvents);
      }
      // The body reads from the same stream directly, so the reader's state is checked before it
      // starts.
      if (!in.ok() || !o2dPhysics::readStream(stream, record.physics))
      {
         return false;
      }
      in.read(record.mounted);
      // The flag means something only if its own read succeeded, hence the check before it is
      // tested.
      if (in.ok() && record.mounted)
      {
         in.read(record.parentSerialiseId)
            .read(record.mountOffset)
            .read(record.mountForce)
            .read(record.mountTrackRotation);
         // Version 8 goes straight from mountTrackRotation to mountOwned.
         if (version >= 9)
         {
            in.read(record.mountRotationOffset);
         }
         in.read(record.mountOwned).read(record.mountInheritAttributes);
      }
      return in.ok();
   }

   // The version table takes readers without a version argument, so each version gets a wrapper
   // that fixes it.
   static bool readVersion8(Record& record, Stream& stream) { return readVersion(record, stream, 8); }
   static bool readVersion9(Record& record, Stream& stream) { return readVersion(record, stream, 9); }
   static bool readVersion10(Record& record, Stream& stream) { return readVersion(record, stream, 10); }
   static bool readVersion11(Record& record, Stream& stream) { return readVersion(record, stream, 11); }

   // Writes in the order readVersion takes for version 11, with the body between the mouse flag
   // and the mount.
   static bool writeVersion11(o2dSceneObject& object, Stream& stream, U32 saveKey)
   {
      o2dFieldWriter out(stream);
      out.write(object.mTickedOnce)
         .write(object.isEnabled())
         .write(object.mPaused)
         .write(object.mVisible)
         .write(object.mMountRotation)
         .write(object.mFlipX)
         .write(object.mFlipY)
         .write(object.mSortPoint)
         .write(object.mLayer)
         .write(object.mGraphGroup)
         .write(object.mLifetime)
         .write(object.mWorldLimitMode)
         .write(object.mWorldLimitMin)
         .write(object.mWorldLimitMax)
         .write(object.mWorldLimitCallback)
         .write(object.mAutoMountRotation)
         .write(object.mCollisionActiveSend)
         .write(object.mCollisionActiveReceive)
         .write(object.mCollisionPhysicsSend)
         .write(object.mCollisionPhysicsReceive)
         .write(object.mCollisionLayers)
         .write(object.mCollisionGroups)
         .write(object.mCollisionCallback)
         .write(object.mCollisionSuppress)
         .write(object.mBlendingEnabled)
         .write(object.mSrcBlendFactor)
         .write(object.mDstBlendFactor)
         .write(object.mBlendColor)
         .write(object.mSerialId)
         .write(object.mUseMouseEvents);
      if (!out.ok() || !object.mPhysics.saveStream(stream, saveKey, object.mSerialiseId))
      {
         return false;
      }
      // The parent is named by the serialise id it holds at this moment, so it needs its number
      // for this save before its children are written. An unmounted object ends with the single
      // false flag.
      const o2dSceneObject* parent = object.mMountParent;
      out.write(parent != nullptr);
      if (parent)
      {
         out.write(parent->mSerialiseId)
            .write(object.mMountOffset)
            .write(object.mMountForce)
            .write(object.mMountTrackRotation)
            .write(object.mMountRotationOffset)
            .write(object.mMountOwned)
            .write(object.mMountInheritAttributes);
      }
      return out.ok();
   }

   // Rows 8 to 10 have a reader only, so old data loads but is saved as 11. A new version needs
   // its own row with a reader and a writer.
   static constexpr Version Versions[] = {
      {8, true, &readVersion8, nullptr},
      {9, false, &readVersion9, nullptr},
      {10, false, &readVersion10, nullptr},
      {11, false, &readVersion11, &writeVersion11},
   };

   // Through the object's setters, in the order their side effects need.
   static bool apply(o2dSceneObject& object, const Record& record, const o2dLoadedObjects& loaded, bool copy)
   {
      const U32 version = record.version;
      object.mPhysics.applyStream(record.physics);
      object.mTickedOnce = record.tickedOnce;
      object.setEnabledFlag(record.enabled);
      // Fields newer than the data are skipped here and below, since the record holds nothing for
      // them.
      if (version >= 10)
      {
         object.setPaused(record.paused);
      }
      object.setVisible(record.visible);
      // The remainder keeps its sign: 725 becomes 5 and -450 becomes -90.
      object.mMountRotation = std::fmod(record.mountRotation, 360.0f);
      object.setFlip(record.flipX, record.flipY);
      if (version >= 11)
      {
         object.mSortPoint = record.sortPoint;
      }
      object.setLayer(record.layer);
      object.setGroup(record.graphGroup);
      object.setLifetime(record.lifetime);
      object.setWorldLimit(record.worldLimitMode, record.worldLimitMin, record.worldLimitMax,
                           record.worldLimitCallback);
      object.mAutoMountRotation = record.autoMountRotation;
      // Not stored in the stream but derived from the turn, so the two have to be set together.
      object.mAutoMountRotationActive = mAbsF(record.autoMountRotation) >= O2D_EPSILON;
      object.mCollisionActiveSend = record.collisionActiveSend;
      object.mCollisionActiveReceive = record.collisionActiveReceive;
      object.mCollisionPhysicsSend = record.collisionPhysicsSend;
      object.mCollisionPhysicsReceive = record.collisionPhysicsReceive;
      object.mCollisionGroups = record.collisionGroups;
      object.mCollisionLayers = record.collisionLayers;
      object.mCollisionCallback = record.collisionCallback;
      object.mCollisionSuppress = record.collisionSuppress;
      // The first-tick, mount turn and collision send members above were assigned directly, so the
      // step bits are worked out again after the last of them.
      object.ownStepsChanged();
      object.setBlending(record.blendingEnabled, record.srcBlendFactor, record.dstBlendFactor);
      object.setBlendColor(record.blendColor);
      // A copy keeps the serial id it already has, so that it does not take over that of its
      // source.
      if (!copy)
      {
         object.mSerialId = record.serialId;
      }
      if (version >= 9)
      {
         object.mUseMouseEvents = record.useMouseEvents;
      }
      if (!record.mounted)
      {
         object.updateSpatialConfig(true);
         return true;
      }
      o2dSceneObject* parent = nullptr;
      // Only objects already in the list can be found, so a parent has to be loaded before its
      // children. The first match wins.
      for (o2dSceneObject* candidate : loaded)
      {
         if (candidate->mSerialiseId == record.parentSerialiseId)
         {
            parent = candidate;
            break;
         }
      }
      // A parent outside the loaded objects is no error: the object stays unmounted and the load
      // succeeds.
      if (!parent)
      {
         return true;
      }
      // Set after the body's record was applied, so it replaces the rotation that came with it.
      // Data of version 8 goes into the mount with the body's own rotation.
      if (version >= 9)
      {
         object.setRotation(record.mountRotationOffset);
      }
      // A negative result means the mount was refused, which fails the whole load.
      if (object.mount(parent, record.mountOffset, record.mountForce, record.mountTrackRotation, false,
                       record.mountOwned, record.mountInheritAttributes) < 0)
      {
         return false;
      }
      object.updateSpatialConfig(true);
      return true;
   }
};

bool o2dSceneObject::loadStream(Stream& stream, o2dSceneGraph*, o2dLoadedObjects& loaded, bool copy)
{
   U32 serialiseId;
   // The id stands ahead of the part, as saveStream writes it, and is what children loaded later
   // look their parent up by.
   if (!stream.readU32(&serialiseId))
   {
      return false;
   }
   mSerialiseId = serialiseId;
   StreamFormat::Record record;
   return o2dReadPart(ClassName, StreamHeaderId, StreamFormat::Versions, stream, record, record.version) &&
          StreamFormat::apply(*this, record, loaded, copy);
}

// Writes an object once per save: a second call with the same key succeeds without writing, so
// each save needs a key of its own.
bool o2dSceneObject::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   if (saveKey == mSaveKey)
   {
      return true;
   }
   // Key and id are set before anything is written: a call that comes back to this object during
   // the write returns at once, and writeVersion11 passes the id on to the body.
   mSaveKey = saveKey;
   mSerialiseId = serialiseId;
   return stream.writeU32(serialiseId) &&
          o2dWritePart(ClassName, StreamHeaderId, StreamFormat::Versions, *this, stream, saveKey);
}
