/*
 * Sets up a particle emitter, changes its look and forces, and copies, loads and saves it. An
 * emitter first goes through initialise, which ties it to a parent effect, builds its graphs once
 * and puts its settings to their defaults. The setters keep derived values in step with the
 * settings, and some also clear or shift the live particles, which hang in a ring headed by mLive.
 * Loading and saving work through the parent effect, which supplies the scene graph.
 */
#include "O2D/o2dParticleEmitter.h"

#include "O2D/o2dObjectFile.h"
#include "O2D/o2dParticleEffect.h"
#include "console/console.h"
#include "core/fileStream.h"
#include "math/mMathFn.h"
#include "sim/simManager.h"

ImplementConsoleClass(o2dParticleEmitter);

namespace
{
   constexpr S32 SrcAlpha = 0x302;
   constexpr S32 OneMinusSrcAlpha = 0x303;
}

o2dParticleEmitter::o2dParticleEmitter()
   : mEmitterName(StringTable::insert("")), mGraphList("o2dParticleEmitter", "setDataKeyValue"),
     mImageMapName(StringTable::insert("")), mAnimationName(StringTable::insert(""))
{
   // An empty ring is a head linked to itself, so a walk that ends on reaching &mLive stops at
   // once and needs no null checks.
   mLive.prev = &mLive;
   mLive.next = &mLive;
}

o2dParticleEmitter::~o2dParticleEmitter()
{
   destroyParticlePool();
   mImageMap = nullptr;
}

void o2dParticleEmitter::initialise(o2dParticleEffect* effect)
{
   mParentEffect = effect;
   // The graphs are added only the first time. A later call may change the parent effect, and
   // leaves the graph list as it is.
   if (!isInitialised())
   {
      // copyTo pairs the graphs of two emitters by their place in this list, so the order must be
      // the same for every emitter.
      Graphs& g = mGraphs;
      o2dGraphList& list = mGraphList;
      list.add("particlelife_base", g.particleLifeBase, 1000.0f, 0.0f, 1000.0f, 2.0f);
      list.add("particlelife_var", g.particleLifeVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("quantity_base", g.quantityBase, 1000.0f, 0.0f, 1000.0f, 10.0f);
      list.add("quantity_var", g.quantityVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("sizex_base", g.sizeXBase, 1000.0f, 0.0f, 1000.0f, 2.0f);
      list.add("sizex_var", g.sizeXVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("sizex_life", g.sizeXLife, 1.0f, -100.0f, 100.0f, 1.0f);
      list.add("sizey_base", g.sizeYBase, 1000.0f, 0.0f, 1000.0f, 2.0f);
      list.add("sizey_var", g.sizeYVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("sizey_life", g.sizeYLife, 1.0f, -100.0f, 100.0f, 1.0f);
      list.add("speed_base", g.speedBase, 1000.0f, 0.0f, 1000.0f, 10.0f);
      list.add("speed_var", g.speedVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("speed_life", g.speedLife, 1.0f, -100.0f, 100.0f, 1.0f);
      list.add("spin_base", g.spinBase, 1000.0f, -3600.0f, 3600.0f, 0.0f);
      list.add("spin_var", g.spinVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("spin_life", g.spinLife, 1.0f, -100.0f, 100.0f, 1.0f);
      list.add("fixedforce_base", g.fixedForceBase, 1000.0f, -1000.0f, 1000.0f, 0.0f);
      list.add("fixedforce_var", g.fixedForceVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("fixedforce_life", g.fixedForceLife, 1.0f, -100.0f, 100.0f, 1.0f);
      list.add("randommotion_base", g.randomMotionBase, 1000.0f, 0.0f, 1000.0f, 0.0f);
      list.add("randommotion_var", g.randomMotionVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("randommotion_life", g.randomMotionLife, 1.0f, -100.0f, 100.0f, 1.0f);
      list.add("emissionforce_base", g.emissionForceBase, 1000.0f, -1000.0f, 1000.0f, 5.0f);
      list.add("emissionforce_var", g.emissionForceVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
      list.add("emissionangle_base", g.emissionAngleBase, 1000.0f, -3600.0f, 3600.0f, 0.0f);
      list.add("emissionangle_var", g.emissionAngleVariation, 1000.0f, 0.0f, 720.0f, 0.0f);
      list.add("emissionarc_base", g.emissionArcBase, 1000.0f, 0.0f, 360.0f, 360.0f);
      list.add("emissionarc_var", g.emissionArcVariation, 1000.0f, 0.0f, 720.0f, 0.0f);
      list.add("red_life", g.redLife, 1.0f, 0.0f, 1.0f, 1.0f);
      list.add("green_life", g.greenLife, 1.0f, 0.0f, 1.0f, 1.0f);
      list.add("blue_life", g.blueLife, 1.0f, 0.0f, 1.0f, 1.0f);
      list.add("visibility_life", g.visibilityLife, 1.0f, 0.0f, 1.0f, 1.0f);
   }
   // The settings from here on are reset on every call, also for an emitter that already has its
   // graphs, so anything set earlier is lost.
   mFixedAspect = true;
   // The setter also works out the direction that belongs to the angle.
   setFixedForceAngle(0.0f);
   mFixedAngleOffset = 0.0f;
   mAlignAngleOffset = 0.0f;
   mRandomAngleOffset = 0.0f;
   mOrientation = OrientationFixed;
   mAlignKeepAligned = false;
   mRandomArc = 360.0f;
   mEmitterType = TypePoint;
   // This also fills the quad template: a centred pivot puts the corners between (-0.5, -0.5) and
   // (0.5, 0.5).
   setPivotPoint(0.5f, 0.5f);
   mUsingAnimation = false;
   mImageMap = nullptr;
   mUseEffectEmission = true;
   mLinkEmissionRotation = false;
   mIntenseParticles = false;
   mSingleParticle = false;
   mAttachPositionToEmitter = false;
   mAttachRotationToEmitter = false;
   mFirstInFrontOrder = false;
   // Ordinary alpha blending: a source alpha of 0.25 takes a quarter of the particle's colour and
   // three quarters of what is behind it.
   setBlending(true, SrcAlpha, OneMinusSrcAlpha);
}

void o2dParticleEmitter::copyTo(SimObject* object)
{
   // The cast is unchecked, so the caller must pass an emitter.
   auto* target = static_cast<o2dParticleEmitter*>(object);
   target->mFixedAspect = mFixedAspect;
   target->mFixedForceAngle = mFixedForceAngle;
   target->mFixedForceDirection = mFixedForceDirection;
   target->mOrientation = mOrientation;
   target->mAlignAngleOffset = mAlignAngleOffset;
   target->mAlignKeepAligned = mAlignKeepAligned;
   target->mRandomAngleOffset = mRandomAngleOffset;
   target->mRandomArc = mRandomArc;
   target->mFixedAngleOffset = mFixedAngleOffset;
   target->mEmitterType = mEmitterType;
   // The image and the animation go through the setters, so the target looks up its own datablock
   // and starts its own controller. An empty name leaves the target's image or animation as it
   // was.
   if (mImageMapName[0] != '\0')
   {
      target->setImageMap(mImageMapName, U32(mFrame));
   }
   if (mAnimationName[0] != '\0')
   {
      target->setAnimationName(mAnimationName);
   }
   // This must follow both setters, since each one changes the flag. A source that had an
   // animation and then got an image has both names but false here; setAnimationName has just left
   // the target at true.
   target->mUsingAnimation = mUsingAnimation;
   target->mPivotPoint = mPivotPoint;
   // The corners derive from the pivot, so both are copied together.
   for (U32 corner = 0; corner < 4; corner++)
   {
      target->mQuadTemplate[corner] = mQuadTemplate[corner];
   }
   target->mUseEffectEmission = mUseEffectEmission;
   target->mLinkEmissionRotation = mLinkEmissionRotation;
   target->mIntenseParticles = mIntenseParticles;
   target->mSingleParticle = mSingleParticle;
   target->mAttachPositionToEmitter = mAttachPositionToEmitter;
   target->mAttachRotationToEmitter = mAttachRotationToEmitter;
   target->mFirstInFrontOrder = mFirstInFrontOrder;
   target->mBlending = mBlending;
   target->mSrcBlendFactor = mSrcBlendFactor;
   target->mDstBlendFactor = mDstBlendFactor;
   target->mEmitterCollisionStatus = mEmitterCollisionStatus;
   const Vector<o2dGraphList::Entry>& source = mGraphList.getEntries();
   const Vector<o2dGraphList::Entry>& destination = target->mGraphList.getEntries();
   // The walk ends with the shorter list, so a target that has no graphs yet receives none.
   for (U32 index = 0; index < source.size() && index < destination.size(); index++)
   {
      source[index].graph->copyTo(*destination[index].graph);
   }
}

void o2dParticleEmitter::setVisible(bool visible)
{
   mVisible = visible;
   if (!visible)
   {
      // Particles from before the hiding do not reappear when the emitter is shown again.
      clearParticles();
   }
}

void o2dParticleEmitter::setFixedForceAngle(F32 degrees)
{
   mFixedForceAngle = degrees;
   const F32 radians = degrees * M_PI_F / 180.0f;
   // An angle of 0 gives (0, -1) and 90 gives (1, 0), always with length 1. Angle and direction
   // must change together.
   mFixedForceDirection = o2dVector(mSinF(radians), -mCosF(radians));
}

bool o2dParticleEmitter::setImageMap(const char* name, U32 frame)
{
   // Every check comes before the first change, so a refused call keeps the former image, frame
   // and particles.
   if (!name || name[0] == '\0')
   {
      return false;
   }
   auto* map = o2dBaseDatablock::getIfValid(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name)));
   if (!map)
   {
      Con::warn("o2dParticleEmitter::setImageMap() - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   // A map of four frames takes 0 to 3. A negative frame cast to U32, as copyTo may pass, becomes
   // a huge number and is refused here too.
   if (frame >= map->getFrameCount())
   {
      Con::warn("o2dParticleEmitter::setImageMap() - Invalid Frame #%d for o2dImageMapDatablock Datablock! (%s)",
                S32(frame), name);
      return false;
   }
   mUsingAnimation = false;
   mImageMapName = StringTable::insert(name);
   mImageMap = map;
   mFrame = S32(frame);
   clearParticles();
   return true;
}

bool o2dParticleEmitter::setAnimationName(const char* name)
{
   // The controller has to accept the animation before the emitter switches to it. The image name
   // is kept, so an emitter can hold both names, and mUsingAnimation tells which one counts.
   if (!mAnimationController.playAnimation(name, false, -1, false))
   {
      return false;
   }
   mUsingAnimation = true;
   mAnimationName = StringTable::insert(name);
   return true;
}

void o2dParticleEmitter::setPivotPoint(F32 x, F32 y)
{
   mPivotPoint = o2dVector(x, y);
   // The corners of a unit square, in order around it, seen from the pivot. A pivot of (0.25, 0.5)
   // puts x between -0.25 and 0.75 and y between -0.5 and 0.5.
   mQuadTemplate[0] = o2dVector(-x, -y);
   mQuadTemplate[1] = o2dVector(1.0f - x, -y);
   mQuadTemplate[2] = o2dVector(1.0f - x, 1.0f - y);
   mQuadTemplate[3] = o2dVector(-x, 1.0f - y);
}

void o2dParticleEmitter::setAttachPositionToEmitter(bool attach)
{
   const o2dParticleEffect* effect = mParentEffect;
   // Attached particles hold positions relative to the effect, others hold scene positions. Only a
   // real change converts them, as a repeated call would shift them twice. With the effect at
   // (100, 50), a particle at (110, 50) becomes (10, 0) and stays in the same place.
   if (effect && attach != mAttachPositionToEmitter)
   {
      const o2dVector offset = effect->getPhysics().getPosition();
      for (ParticleLink* link = mLive.next; link != &mLive; link = link->next)
      {
         // The head is a bare link and not a Particle, so the loop must end before this cast
         // reaches it.
         Particle* particle = static_cast<Particle*>(link);
         particle->position = attach ? particle->position - offset : particle->position + offset;
      }
   }
   mAttachPositionToEmitter = attach;
}

void o2dParticleEmitter::setBlending(bool enabled, S32 srcFactor, S32 dstFactor)
{
   mBlending = enabled;
   mSrcBlendFactor = srcFactor;
   mDstBlendFactor = dstFactor;
}

// ---- Files ----------------------------------------------------------------------------------------

bool o2dParticleEmitter::loadEmitter(const char* fileName)
{
   o2dParticleEffect* effect = mParentEffect;
   if (!effect)
   {
      Con::warn("o2dParticleEmitter::loadEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   o2dObjectFile file;
   if (!file.openForRead(fileName, "o2dParticleEmitter::loadEmitter()", "Emitter Load"))
   {
      return false;
   }
   o2dLoadedObjects loaded;
   const bool loadedEmitter = loadStream(file.getStream(), effect->getSceneGraph(), loaded, true);
   // The file is closed before the result is looked at, so a failed load closes it too.
   file.close();
   if (!loadedEmitter)
   {
      Con::warn("o2dParticleEmitter::loadEmitter() - Error Loading Emitter!");
      return false;
   }
   return true;
}

bool o2dParticleEmitter::saveEmitter(const char* fileName)
{
   o2dParticleEffect* effect = mParentEffect;
   // The save key comes from the effect's scene graph: an effect in no scene has none to give.
   if (!effect || !effect->getSceneGraph())
   {
      Con::warn("o2dParticleEmitter::saveEmitter() - The emitter is not part of a Scene!");
      return false;
   }
   o2dObjectFile file;
   // The file is opened before the effect is stopped, so a name that cannot be opened leaves the
   // effect playing.
   if (!file.openForWrite(fileName, "o2dParticleEmitter::saveEmitter()", "Emitter Save"))
   {
      return false;
   }
   FileStream& stream = file.getWriteStream();
   // "onStopEffect" may delete the effect, this emitter or the scene.
   SimObjectPtr<o2dParticleEmitter> self(this);
   SimObjectPtr<o2dParticleEffect> held(effect);
   // Stops at once, without waiting for particles and without asking for the effect's deletion.
   effect->stopEffect(false, false);
   // The order of the tests matters: the emitter, the effect and its scene must all still be there
   // before a save key is taken and a member is used. The flush makes a failed write of buffered
   // data count as a failed save.
   const bool saved = !self.isNull() && !held.isNull() && held->getSceneGraph() &&
                      saveStream(stream, held->getSceneGraph()->nextSaveKey(), 1) && stream.flush();
   // From here on only locals are used, since the emitter itself may be gone.
   stream.close();
   if (!saved)
   {
      Con::warn("o2dParticleEmitter::saveEmitter() - Error Saving Emitter!");
      return false;
   }
   return true;
}
