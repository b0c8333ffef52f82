// The stream parts of particle effects ("2DPF") and emitters ("2DPE"): effect and emitter files,
// scene files, copies and clones. Both read field by field into the object, as their formats
// define: a failed load leaves the effect without its earlier emitters and the emitter without its
// earlier particles. Counts come from files that may come from anywhere: each is checked against
// the bytes left before anything is made for it.
#include "O2D/o2dObjectStream.h"
#include "O2D/o2dParticleEffect.h"
#include "O2D/o2dParticleEmitter.h"
#include "console/console.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <vector>

namespace
{
   const char* const EffectClassName = "o2dParticleEffect";
   const char* const EmitterClassName = "o2dParticleEmitter";
   // A graph's name (one length byte at least), then its "2DGF" part of version 1 at least.
   constexpr U32 MinimumGraphBytes = 1 + 8 + 5 * 4 + 4;
   // An emitter part's header.
   constexpr U32 MinimumEmitterBytes = 8;
   // A particle record without an animation part.
   constexpr U32 ParticleRecordBytes = 33 * 4 + 4;
   // A length byte allows up to 255 characters, and the closing zero makes 256.
   constexpr U32 NameBufferSize = 256;

   U32 bytesLeft(Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      // A position at or past the end gives 0; a plain unsigned subtraction would wrap to a huge
      // number and let any count through.
      return position < size ? size - position : 0;
   }

   // The parameter is a reference to an array of exactly NameBufferSize, so a shorter buffer does
   // not compile. Success is judged by the stream's status after the read.
   bool readName(Stream& stream, char (&name)[NameBufferSize])
   {
      stream.readString(name);
      return stream.getStatus() == Stream::Ok;
   }

   bool readFlag(Stream& stream, bool& value)
   {
      return stream.readBool(&value);
   }

   // The graph count, then each graph's name and "2DGF" part into the list's graph of that name.
   bool readGraphs(Stream& stream, o2dGraphList& list)
   {
      U32 count = 0;
      // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
      // overflowing. The minimum is 1 + 8 + 20 + 4 = 33 bytes, so 100 bytes left allow at most 3
      // graphs.
      if (!stream.readU32(&count) || count > bytesLeft(stream) / MinimumGraphBytes)
      {
         return false;
      }
      for (U32 index = 0; index < count; index++)
      {
         char name[NameBufferSize];
         if (!readName(stream, name))
         {
            return false;
         }
         o2dGraphField* graph = list.find(name);
         // A name the list does not know fails the load, as nothing here could step over its part
         // to reach the next name. Graphs of the list that the stream does not mention keep their
         // present values.
         if (!graph || !graph->loadStream(stream))
         {
            return false;
         }
      }
      bool selected = false;
      if (!readFlag(stream, selected))
      {
         return false;
      }
      // The name follows only when the flag is set. Without it the list's current selection is
      // left as it is.
      if (selected)
      {
         char name[NameBufferSize];
         if (!readName(stream, name))
         {
            return false;
         }
         list.select(name);
      }
      return true;
   }

   // Must write in the order readGraphs reads: the count, each name with its part, the flag and
   // then the optional name.
   bool writeGraphs(Stream& stream, const o2dGraphList& list)
   {
      const Vector<o2dGraphList::Entry>& entries = list.getEntries();
      if (!stream.writeU32(entries.size()))
      {
         return false;
      }
      for (const o2dGraphList::Entry& entry : entries)
      {
         stream.writeString(entry.name);
         if (!entry.graph->writeBlock(stream))
         {
            return false;
         }
      }
      const StringTableEntry selected = list.getSelectedName();
      if (!stream.writeBool(selected != nullptr))
      {
         return false;
      }
      if (selected)
      {
         stream.writeString(selected);
      }
      // The results of the string writes are not looked at one by one; the stream's status at the
      // end covers them.
      return stream.getStatus() == Stream::Ok;
   }

   // Reads a version-1-to-3 header of the emitter's part; false after the mechanism's message.
   bool readEmitterHeader(Stream& stream, U32& version)
   {
      if (!o2dObjectStream::readHeader(stream, EmitterClassName, o2dParticleEmitter::StreamHeaderId, version))
      {
         return false;
      }
      if (version < 1 || version > 3)
      {
         o2dObjectStream::reportUnknownVersion(EmitterClassName, version);
         return false;
      }
      // Version 1 is reported but still loaded; StreamFormat::read leaves out the fields it lacks.
      if (version == 1)
      {
         o2dObjectStream::reportDeprecatedLoad(EmitterClassName, version);
      }
      return true;
   }
}

// ---- Emitter --------------------------------------------------------------------------------------

struct o2dParticleEmitter::StreamFormat
{
   // The order of fields is the format, so a change here needs the same change in writeParticle
   // and, if the size changes, in ParticleRecordBytes. The floats before the colour come to 33: 7
   // up to the rotation, 8 for the corners, 4 for the matrix and 14 after it.
   static bool readParticle(o2dParticleEmitter& emitter, Particle& particle, Stream& stream)
   {
      o2dFieldReader reader(stream);
      reader.read(particle.lifetime).read(particle.age).read(particle.position).read(particle.velocity);
      reader.read(particle.rotation);
      for (o2dVector& corner : particle.corners)
      {
         reader.read(corner);
      }
      for (F32& cell : particle.quadMatrix.m)
      {
         reader.read(cell);
      }
      reader.read(particle.lastSize).read(particle.size).read(particle.speed).read(particle.spin);
      reader.read(particle.fixedForce).read(particle.randomMotion).read(particle.birthSize);
      reader.read(particle.birthSpeed).read(particle.birthSpin).read(particle.birthFixedForce);
      reader.read(particle.birthRandomMotion);
      // Failures in the chained reads are gathered in the reader and tested once here, before the
      // colour is read straight from the stream.
      if (!reader.ok() || !stream.readColorF(&particle.colour))
      {
         return false;
      }
      // The animation part is present only for animated emitters, so mUsingAnimation must already
      // hold the loaded value when the first particle is read.
      return !emitter.mUsingAnimation || particle.animation.loadStream(stream);
   }

   // saveKey goes no further than the animation part; the plain fields do not depend on it.
   static bool writeParticle(o2dParticleEmitter& emitter, Particle& particle, Stream& stream, U32 saveKey)
   {
      o2dFieldWriter writer(stream);
      writer.write(particle.lifetime).write(particle.age).write(particle.position).write(particle.velocity);
      writer.write(particle.rotation);
      for (const o2dVector& corner : particle.corners)
      {
         writer.write(corner);
      }
      for (F32 cell : particle.quadMatrix.m)
      {
         writer.write(cell);
      }
      writer.write(particle.lastSize).write(particle.size).write(particle.speed).write(particle.spin);
      writer.write(particle.fixedForce).write(particle.randomMotion).write(particle.birthSize);
      writer.write(particle.birthSpeed).write(particle.birthSpin).write(particle.birthFixedForce);
      writer.write(particle.birthRandomMotion);
      if (!writer.ok() || !stream.writeColorF(particle.colour))
      {
         return false;
      }
      return !emitter.mUsingAnimation || particle.animation.saveStream(stream, saveKey);
   }

   // Reads straight into the emitter in the order of write: graphs, name, settings, image or
   // animation, and last the particles. The particles come last because how they are read depends
   // on the settings before them.
   static bool read(o2dParticleEmitter& emitter, Stream& stream, U32 version)
   {
      emitter.clearParticles();
      if (!readGraphs(stream, emitter.mGraphList))
      {
         return false;
      }
      char name[NameBufferSize];
      if (!readName(stream, name))
      {
         return false;
      }
      emitter.setEmitterName(name);
      o2dFieldReader reader(stream);
      for (o2dVector& corner : emitter.mQuadTemplate)
      {
         reader.read(corner);
      }
      reader.read(emitter.mEmissionAccumulator).read(emitter.mEmitterPaused).read(emitter.mFixedAspect);
      reader.read(emitter.mFixedForceDirection).read(emitter.mFixedForceAngle).read(emitter.mOrientation);
      reader.read(emitter.mAlignAngleOffset).read(emitter.mAlignKeepAligned).read(emitter.mRandomAngleOffset);
      reader.read(emitter.mRandomArc).read(emitter.mFixedAngleOffset).read(emitter.mEmitterType);
      reader.read(emitter.mPivotPoint);
      reader.read(emitter.mUseEffectEmission).read(emitter.mLinkEmissionRotation).read(emitter.mIntenseParticles);
      reader.read(emitter.mSingleParticle).read(emitter.mAttachPositionToEmitter);
      reader.read(emitter.mAttachRotationToEmitter).read(emitter.mFirstInFrontOrder);
      // Written twice: the second value is the one kept.
      reader.read(emitter.mEmitterPaused);
      // Older parts hold fewer fields. Version 1 has no blending and versions 1 and 2 no collision
      // status, and the emitter then keeps the values it had.
      if (version >= 2)
      {
         // Read into locals so that setBlending gets the three values together, and only if all
         // the reads succeeded. The collision status has to be read before that test because it
         // comes next in the stream.
         bool blending = false;
         S32 source = 0;
         S32 destination = 0;
         reader.read(blending).read(source).read(destination);
         if (version >= 3)
         {
            reader.read(emitter.mEmitterCollisionStatus);
         }
         if (reader.ok())
         {
            emitter.setBlending(blending, source, destination);
         }
      }
      bool usingAnimation = false;
      reader.read(usingAnimation);
      if (!reader.ok())
      {
         return false;
      }
      // Set only after the reads are known to be good, and before the particles, since
      // readParticle looks at it.
      emitter.mUsingAnimation = usingAnimation;
      if (usingAnimation)
      {
         if (!emitter.mAnimationController.loadStream(stream) || !readName(stream, name))
         {
            return false;
         }
         // The buffer is local to this call, so the member keeps the string table's copy instead.
         emitter.mAnimationName = StringTable::insert(name);
      }
      else
      {
         S32 frame = 0;
         if (!readName(stream, name) || !stream.readS32(&frame))
         {
            return false;
         }
         // The name and frame are kept as read; a map that is gone or too small is reported by
         // setImageMap, and the emitter still loads.
         emitter.mImageMapName = StringTable::insert(name);
         emitter.mFrame = frame;
         emitter.setImageMap(name, U32(frame));
      }
      U32 count = 0;
      // A record takes at least 33 x 4 + 4 = 136 bytes, so with 1000 bytes left a count above 7 is
      // refused before any particle is made.
      if (!stream.readU32(&count) || count > bytesLeft(stream) / ParticleRecordBytes)
      {
         return false;
      }
      // Past the cap, or without an effect to configure them, records are read and dropped.
      Particle dropped;
      for (U32 index = 0; index < count; index++)
      {
         // createParticle appends at the newest end and the records were written oldest first, so
         // the live order survives the round trip. It also gives the particle fresh birth values,
         // drawing random numbers, before the record is read over them.
         Particle* particle = emitter.mParentEffect ? emitter.createParticle() : nullptr;
         if (!readParticle(emitter, particle ? *particle : dropped, stream))
         {
            return false;
         }
      }
      return true;
   }

   // Writes version 3 whatever version the emitter was loaded from, so the version-dependent
   // fields are all present.
   static bool write(o2dParticleEmitter& emitter, Stream& stream, U32 saveKey)
   {
      if (!o2dObjectStream::writeHeader(stream, EmitterClassName, StreamHeaderId, 3) ||
          !writeGraphs(stream, emitter.mGraphList))
      {
         return false;
      }
      stream.writeString(emitter.mEmitterName);
      o2dFieldWriter writer(stream);
      for (const o2dVector& corner : emitter.mQuadTemplate)
      {
         writer.write(corner);
      }
      writer.write(emitter.mEmissionAccumulator).write(emitter.mEmitterPaused).write(emitter.mFixedAspect);
      writer.write(emitter.mFixedForceDirection).write(emitter.mFixedForceAngle).write(emitter.mOrientation);
      writer.write(emitter.mAlignAngleOffset).write(emitter.mAlignKeepAligned).write(emitter.mRandomAngleOffset);
      writer.write(emitter.mRandomArc).write(emitter.mFixedAngleOffset).write(emitter.mEmitterType);
      writer.write(emitter.mPivotPoint);
      writer.write(emitter.mUseEffectEmission).write(emitter.mLinkEmissionRotation).write(emitter.mIntenseParticles);
      writer.write(emitter.mSingleParticle).write(emitter.mAttachPositionToEmitter);
      writer.write(emitter.mAttachRotationToEmitter).write(emitter.mFirstInFrontOrder);
      // mEmitterPaused goes out a second time here, after the first in the accumulator's line.
      // read expects both, so dropping either would shift everything after it.
      writer.write(emitter.mEmitterPaused).write(emitter.mBlending).write(emitter.mSrcBlendFactor);
      writer.write(emitter.mDstBlendFactor).write(emitter.mEmitterCollisionStatus).write(emitter.mUsingAnimation);
      if (!writer.ok())
      {
         return false;
      }
      if (emitter.mUsingAnimation)
      {
         if (!emitter.mAnimationController.saveStream(stream, saveKey))
         {
            return false;
         }
         stream.writeString(emitter.mAnimationName);
      }
      else
      {
         // The name is saved rather than the datablock itself; read looks the map up again through
         // setImageMap.
         stream.writeString(emitter.mImageMapName);
         stream.writeS32(emitter.mFrame);
      }
      // The count is mLiveCount while the records come from walking the list, so the two must
      // agree. createParticle and freeParticle keep them in step.
      if (!stream.writeU32(emitter.mLiveCount))
      {
         return false;
      }
      for (ParticleLink* link = emitter.mLive.next; link != &emitter.mLive; link = link->next)
      {
         if (!writeParticle(emitter, *static_cast<Particle*>(link), stream, saveKey))
         {
            return false;
         }
      }
      return stream.getStatus() == Stream::Ok;
   }
};

bool o2dParticleEmitter::loadStream(Stream& stream, o2dSceneGraph*, o2dLoadedObjects&, bool)
{
   U32 version = 0;
   // The tests run from left to right, so an emitter that is not initialised takes nothing from
   // the stream, and read runs only with a version between 1 and 3.
   return isInitialised() && readEmitterHeader(stream, version) && StreamFormat::read(*this, stream, version);
}

bool o2dParticleEmitter::saveStream(Stream& stream, U32 saveKey, U32)
{
   // The same key means this emitter was already written during this save, so the call succeeds
   // without writing a second part. The key is stored before the writing starts.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   return writePart(stream, saveKey);
}

// Writes without looking at the save key. The effect calls this because it has already written how
// many emitters follow: a part skipped for its key would leave the count too high.
bool o2dParticleEmitter::writePart(Stream& stream, U32 saveKey)
{
   return isInitialised() && StreamFormat::write(*this, stream, saveKey);
}

// ---- Effect ---------------------------------------------------------------------------------------

struct o2dParticleEffect::StreamFormat
{
   static bool read(o2dParticleEffect& effect, Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded,
                    bool copy, U32 version)
   {
      // The handle turns null if the effect is deleted while its emitters are being cleared, and
      // it is tested before the effect's graphs are touched.
      const SimObjectPtr<o2dParticleEffect> self(&effect);
      effect.clearEmitters();
      if (self.isNull() || !readGraphs(stream, effect.mGraphList))
      {
         return false;
      }
      // Version 1 has no such flag, and the effect keeps its current setting.
      if (version >= 2 && !readFlag(stream, effect.mUseEffectCollisions))
      {
         return false;
      }
      U32 count = 0;
      // The smallest emitter part is its 8-byte header, so 100 bytes left allow at most 12
      // emitters.
      if (!stream.readU32(&count) || count > bytesLeft(stream) / MinimumEmitterBytes)
      {
         return false;
      }
      for (U32 index = 0; index < count; index++)
      {
         o2dParticleEmitter* emitter = effect.addEmitter(nullptr);
         if (!emitter)
         {
            Con::warn("o2dParticleEmitter::loadStream - Unable to properly add emitter from disk");
            continue;
         }
         // One emitter that fails ends the whole load, and the emitters added before it stay in
         // the effect.
         if (!emitter->loadStream(stream, graph, loaded, copy))
         {
            return false;
         }
         // An emitter saved without a name is named after its place in the stream, counted from 0:
         // the third one becomes Emitter_2.
         if (emitter->getEmitterName()[0] == '\0')
         {
            char name[32];
            strFormat(name, sizeof(name), "Emitter_%d", S32(index));
            emitter->setEmitterName(name);
         }
      }
      // The playing state comes after the emitters, so a load that fails earlier does not reach
      // these fields.
      o2dFieldReader reader(stream);
      reader.read(effect.mEffectPlaying).read(effect.mEffectAge).read(effect.mWaitingForParticles);
      reader.read(effect.mWaitingForDelete).read(effect.mEffectMode).read(effect.mEffectTime);
      return reader.ok();
   }

   static bool write(o2dParticleEffect& effect, Stream& stream, U32 saveKey)
   {
      // The collision flag belongs to version 2, so the version given here and the test in read
      // must change together.
      if (!o2dObjectStream::writeHeader(stream, EffectClassName, StreamHeaderId, 2) ||
          !writeGraphs(stream, effect.mGraphList) || !stream.writeBool(effect.mUseEffectCollisions))
      {
         return false;
      }
      // Emitters deleted by script are left out, and one listed twice is written once, so the
      // count agrees with the parts written.
      std::vector<o2dParticleEmitter*> emitters;
      for (U32 index = 0; index < effect.getEmitterCount(); index++)
      {
         o2dParticleEmitter* emitter = effect.getEmitter(index);
         bool listed = false;
         for (const o2dParticleEmitter* written : emitters)
         {
            // Compares with the emitters already gathered, so the first mention of each decides
            // its place in the written order.
            listed = listed || written == emitter;
         }
         if (emitter && emitter->isInitialised() && !listed)
         {
            emitters.push_back(emitter);
         }
      }
      // The list is complete before its size is written, so the count needs no correction
      // afterwards.
      if (!stream.writeU32(U32(emitters.size())))
      {
         return false;
      }
      for (o2dParticleEmitter* emitter : emitters)
      {
         if (!emitter->writePart(stream, saveKey))
         {
            return false;
         }
      }
      // The same six fields in the same order as at the end of read.
      o2dFieldWriter writer(stream);
      writer.write(effect.mEffectPlaying).write(effect.mEffectAge).write(effect.mWaitingForParticles);
      writer.write(effect.mWaitingForDelete).write(effect.mEffectMode).write(effect.mEffectTime);
      return writer.ok();
   }
};

bool o2dParticleEffect::loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy)
{
   // The parent class's part comes first in the stream, as saveStream writes it, and the effect's
   // own header follows directly after.
   if (!Parent::loadStream(stream, graph, loaded, copy))
   {
      return false;
   }
   U32 version = 0;
   if (!o2dObjectStream::readHeader(stream, EffectClassName, StreamHeaderId, version))
   {
      return false;
   }
   if (version != 1 && version != 2)
   {
      o2dObjectStream::reportUnknownVersion(EffectClassName, version);
      return false;
   }
   return StreamFormat::read(*this, stream, graph, loaded, copy, version);
}

bool o2dParticleEffect::saveStream(Stream& stream, U32 saveKey, U32 serialiseId)
{
   // An effect reached again with the key of the current save counts as written, and neither the
   // parent's part nor its own goes out twice.
   if (saveKey == mLastSaveKey)
   {
      return true;
   }
   mLastSaveKey = saveKey;
   // The effect's own part is written only if the parent's part succeeded.
   return Parent::saveStream(stream, saveKey, serialiseId) && StreamFormat::write(*this, stream, saveKey);
}
