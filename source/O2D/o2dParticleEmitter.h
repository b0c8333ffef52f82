#pragma once
// One source of particles inside a particle effect: the 32 graphs that shape its particles, the
// shape it emits from, how its particles turn, the image map frame or animation they show, their
// pivot, blending and attachment to the effect, and emitter files. It is a plain simulation
// object with no place of its own; its effect ticks, collides and draws it.

#include "O2D/o2dAnimationController.h"
#include "O2D/o2dGraphList.h"
#include "O2D/o2dImageMapDatablock.h"
#include "O2D/o2dObjectStream.h"
#include "O2D/o2dVector.h"
#include "math/color.h"
#include "sim/simObject.h"
#include "sim/simObjectPtr.h"

class o2dParticleEffect;
class o2dSceneGraph;
struct o2dDebugStats;

class o2dParticleEmitter : public SimObject
{
   typedef SimObject Parent;

public:
   ConsoleClass(o2dParticleEmitter);

   enum Orientation : S32
   {
      OrientationAligned = 0,
      OrientationFixed,
      OrientationRandom,
   };
   enum EmitterType : S32
   {
      TypePoint = 0,
      TypeLineX,
      TypeLineY,
      TypeArea,
   };
   static constexpr U32 GraphCount = 32;
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DPE");

   o2dParticleEmitter();
   ~o2dParticleEmitter() override;

   // Binds the emitter to its effect, sets up its graphs and gives every setting its default.
   void initialise(o2dParticleEffect* effect);
   // Whether initialise has set up the graphs.
   bool isInitialised() const { return !mGraphList.getEntries().empty(); }
   // Settings and graphs into another initialised emitter; not the name, visibility or particles.
   void copyTo(SimObject* object) override;

   // ---- Particles (o2dParticleEmitterSimulation.cpp, drawing in o2dParticleEmitterRender.cpp) ---
   // One particle. Nodes come in blocks of ParticleBlockSize, reused through the free list and
   // freed only with the emitter.
   struct ParticleLink
   {
      ParticleLink* prev;
      ParticleLink* next;
   };
   struct Particle : ParticleLink
   {
      bool collided = false;
      F32 lifetime = 0.0f;
      F32 age = 0.0f;
      o2dVector position;
      o2dVector velocity;
      F32 rotation = 0.0f;
      o2dVector corners[4];
      o2dMatrix quadMatrix;
      o2dAnimationController animation;
      o2dVector lastSize;
      o2dVector size;
      F32 speed = 0.0f;
      F32 spin = 0.0f;
      F32 fixedForce = 0.0f;
      F32 randomMotion = 0.0f;
      o2dVector birthSize;
      F32 birthSpeed = 0.0f;
      F32 birthSpin = 0.0f;
      F32 birthFixedForce = 0.0f;
      F32 birthRandomMotion = 0.0f;
      ColorF colour;
      o2dVector preTickPosition;
      o2dVector postTickPosition;
      o2dVector renderPosition;
   };
   static constexpr U32 ParticleBlockSize = 16;
   // The pool only grows, and a file may ask for billions of particles: births past this many
   // live ones are skipped.
   static constexpr U32 MaxLiveParticles = 1048576;

   // Emission from 0 again; reset also clears the live particles.
   void playEmitter(bool resetParticles);
   // Emits nothing more; a single particle goes at once.
   void stopEmitter();
   bool getEmitterPaused() const { return mEmitterPaused; }
   void clearParticles();
   // Ages, moves and frees the live particles, then emits.
   void integrateEmitter(F32 elapsed, o2dDebugStats& stats);
   // Places the drawn quads delta of a tick behind the last tick.
   void interpolateParticles(F32 delta);
   void renderParticles();
   // Moves each particle that would cross an object to the hit and answers it by the effect's
   // response mode; true when any particle collided.
   bool checkParticleCollisions(o2dParticleEffect* effect, F32 elapsed);
   U32 getParticleCount() const { return mLiveCount; }
   // A new particle at the newest end, configured for the effect's time now; null at the cap.
   Particle* createParticle();
   void freeParticle(Particle* particle);
   // The live particles from the oldest: next() walks to newer ones until end().
   const ParticleLink* oldestParticle() const { return mLive.next; }
   const ParticleLink* endOfParticles() const { return &mLive; }
   U32 getPoolCapacity() const { return mBlocks.size() * ParticleBlockSize; }

   // ---- Files ---------------------------------------------------------------------------------
   bool loadEmitter(const char* fileName);
   bool saveEmitter(const char* fileName);
   // The "2DPE" part (o2dParticleStreams.cpp). A failed load leaves the emitter partly read, its
   // earlier particles gone.
   virtual bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy);
   // Writes nothing, successfully, when saveKey is the key of the pass that last wrote it.
   virtual bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId);
   // The part, whatever pass last wrote the emitter: for the effect, which writes each emitter
   // once. The animation controllers' parts go with saveKey.
   bool writePart(Stream& stream, U32 saveKey);

   // ---- Settings --------------------------------------------------------------------------------
   o2dParticleEffect* getParentEffect() const { return mParentEffect; }
   // Hiding clears every live particle.
   void setVisible(bool visible);
   bool getVisible() const { return mVisible; }
   void setEmitterName(const char* name) { mEmitterName = StringTable::insert(name); }
   StringTableEntry getEmitterName() const { return mEmitterName; }
   void setEffectAlpha(F32 alpha) { mEffectAlpha = alpha; }
   F32 getEffectAlpha() const { return mEffectAlpha; }
   void setFixedAspect(bool fixed) { mFixedAspect = fixed; }
   bool getFixedAspect() const { return mFixedAspect; }
   // Angle 0 points to negative y, 90 to positive x.
   void setFixedForceAngle(F32 degrees);
   F32 getFixedForceAngle() const { return mFixedForceAngle; }
   const o2dVector& getFixedForceDirection() const { return mFixedForceDirection; }
   void setOrientation(S32 orientation) { mOrientation = orientation; }
   S32 getOrientation() const { return mOrientation; }
   void setAlignAngleOffset(F32 degrees) { mAlignAngleOffset = degrees; }
   F32 getAlignAngleOffset() const { return mAlignAngleOffset; }
   void setAlignKeepAligned(bool keep) { mAlignKeepAligned = keep; }
   bool getAlignKeepAligned() const { return mAlignKeepAligned; }
   void setRandomAngleOffset(F32 degrees) { mRandomAngleOffset = degrees; }
   F32 getRandomAngleOffset() const { return mRandomAngleOffset; }
   void setRandomArc(F32 degrees) { mRandomArc = degrees; }
   F32 getRandomArc() const { return mRandomArc; }
   void setFixedAngleOffset(F32 degrees) { mFixedAngleOffset = degrees; }
   F32 getFixedAngleOffset() const { return mFixedAngleOffset; }
   void setEmitterType(S32 type) { mEmitterType = type; }
   S32 getEmitterType() const { return mEmitterType; }
   // False, keeping the previous map, for an unknown or invalid map or a frame outside it.
   bool setImageMap(const char* name, U32 frame);
   // False when the animation cannot play; live particles keep what they show.
   bool setAnimationName(const char* name);
   StringTableEntry getImageMapName() const { return mImageMapName; }
   S32 getFrame() const { return mFrame; }
   StringTableEntry getAnimationName() const { return mAnimationName; }
   bool getUsingAnimation() const { return mUsingAnimation; }
   o2dImageMapDatablock* getImageMap() const { return mImageMap.getObject(); }
   // The pivot is the point of the particle's quad, in quad units, at the particle's position.
   void setPivotPoint(F32 x, F32 y);
   const o2dVector& getPivotPoint() const { return mPivotPoint; }
   // The unit quad around the pivot, clockwise from the top left.
   const o2dVector* getQuadTemplate() const { return mQuadTemplate; }
   void setUseEffectEmission(bool use) { mUseEffectEmission = use; }
   bool getUseEffectEmission() const { return mUseEffectEmission; }
   void setLinkEmissionRotation(bool link) { mLinkEmissionRotation = link; }
   bool getLinkEmissionRotation() const { return mLinkEmissionRotation; }
   void setIntenseParticles(bool intense) { mIntenseParticles = intense; }
   bool getIntenseParticles() const { return mIntenseParticles; }
   void setSingleParticle(bool single) { mSingleParticle = single; }
   bool getSingleParticle() const { return mSingleParticle; }
   // Converts the live particles' positions between world and effect space.
   void setAttachPositionToEmitter(bool attach);
   bool getAttachPositionToEmitter() const { return mAttachPositionToEmitter; }
   void setAttachRotationToEmitter(bool attach) { mAttachRotationToEmitter = attach; }
   bool getAttachRotationToEmitter() const { return mAttachRotationToEmitter; }
   void setFirstInFrontOrder(bool firstInFront) { mFirstInFrontOrder = firstInFront; }
   bool getFirstInFrontOrder() const { return mFirstInFrontOrder; }
   void setBlending(bool enabled, S32 srcFactor, S32 dstFactor);
   bool getBlendingEnabled() const { return mBlending; }
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   void setEmitterCollisionStatus(bool status) { mEmitterCollisionStatus = status; }
   bool getEmitterCollisionStatus() const { return mEmitterCollisionStatus; }

   o2dGraphList& getGraphList() { return mGraphList; }
   const o2dGraphList& getGraphList() const { return mGraphList; }

   // The graphs, in the order of the list.
   struct Graphs
   {
      o2dGraphField particleLifeBase, particleLifeVariation;
      o2dGraphField quantityBase, quantityVariation;
      o2dGraphField sizeXBase, sizeXVariation, sizeXLife;
      o2dGraphField sizeYBase, sizeYVariation, sizeYLife;
      o2dGraphField speedBase, speedVariation, speedLife;
      o2dGraphField spinBase, spinVariation, spinLife;
      o2dGraphField fixedForceBase, fixedForceVariation, fixedForceLife;
      o2dGraphField randomMotionBase, randomMotionVariation, randomMotionLife;
      o2dGraphField emissionForceBase, emissionForceVariation;
      o2dGraphField emissionAngleBase, emissionAngleVariation;
      o2dGraphField emissionArcBase, emissionArcVariation;
      o2dGraphField redLife, greenLife, blueLife, visibilityLife;
   };
   const Graphs& getGraphs() const { return mGraphs; }

private:
   struct StreamFormat;

   void allocateParticleBlock();
   void destroyParticlePool();
   void configureParticle(Particle& particle);
   void integrateParticle(Particle& particle, F32 normalisedAge, F32 elapsed);
   // The particle's position at birth, by emitter type.
   o2dVector birthPosition(const o2dParticleEffect& effect) const;

   SimObjectPtr<o2dParticleEffect> mParentEffect;
   StringTableEntry mEmitterName;
   bool mVisible = true;
   o2dGraphList mGraphList;
   Graphs mGraphs;
   F32 mEffectAlpha = 1.0f;

   bool mFixedAspect = false;
   o2dVector mFixedForceDirection;
   F32 mFixedForceAngle = 0.0f;
   S32 mOrientation = OrientationAligned;
   F32 mAlignAngleOffset = 0.0f;
   bool mAlignKeepAligned = false;
   F32 mRandomAngleOffset = 0.0f;
   F32 mRandomArc = 0.0f;
   F32 mFixedAngleOffset = 0.0f;
   S32 mEmitterType = TypePoint;

   o2dAnimationController mAnimationController;
   o2dImageMapPtr mImageMap;
   S32 mFrame = 0;
   StringTableEntry mImageMapName;
   StringTableEntry mAnimationName;
   bool mUsingAnimation = false;
   o2dVector mPivotPoint;
   o2dVector mQuadTemplate[4];

   bool mUseEffectEmission = false;
   bool mLinkEmissionRotation = false;
   bool mIntenseParticles = false;
   bool mSingleParticle = false;
   bool mAttachPositionToEmitter = false;
   bool mAttachRotationToEmitter = false;
   bool mFirstInFrontOrder = false;
   bool mBlending = false;
   S32 mSrcBlendFactor = 0;
   S32 mDstBlendFactor = 0;
   bool mEmitterCollisionStatus = true;
   U32 mLastSaveKey = 0;

   // The live particles in a ring through this sentinel: next is the oldest, prev the newest.
   ParticleLink mLive;
   U32 mLiveCount = 0;
   ParticleLink* mFreeList = nullptr;
   Vector<Particle*> mBlocks;
   F32 mEmissionAccumulator = 0.0f;
   bool mEmitterPaused = false;
};
