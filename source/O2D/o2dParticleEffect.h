#pragma once
// The scene object that shows particles. It owns an ordered list of emitters, which emit, move
// and draw the particles, and adds its place, rotation, blend alpha and collision settings,
// fifteen effect-wide graphs that scale the emitters', a playing state with a life mode (forever,
// restart every n seconds, stop or delete itself after n seconds), per-particle collisions and
// effect files.
//
// Emitters are listed by id: a script may delete one, and every walk skips ids that no longer
// name an emitter.

#include "O2D/o2dGraphList.h"
#include "O2D/o2dSceneObject.h"

class o2dParticleEmitter;

class o2dParticleEffect : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dParticleEffect);
   static void initPersistFields();

   enum EffectMode : S32
   {
      ModeInfinite = 0,
      ModeCycle,
      ModeKill,
      ModeStop,
   };
   static constexpr U32 GraphCount = 15;
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DPF");
   // findParticlePeak and MoveEffectTo refuse to take more steps than this.
   static constexpr U32 MaxPeakSteps = 1000000;

   o2dParticleEffect();
   ~o2dParticleEffect() override;

   // False, after a message, without emitters or outside a scene.
   bool playEffect(bool resetParticles);
   // With waitForParticles the effect emits no more and stops (and with killEffect deletes
   // itself) once its particles are gone; otherwise at once, sending "onStopEffect".
   void stopEffect(bool waitForParticles, bool killEffect);
   // Appends the emitter, or a new initialised one named "Emitter_<n>" when null; stops a
   // playing effect first. An emitter no effect has initialised is initialised for this one.
   o2dParticleEmitter* addEmitter(o2dParticleEmitter* emitter);
   void removeEmitter(SimObjectId id, bool deleteEmitter);
   void clearEmitters();
   void moveEmitter(S32 from, S32 to);
   U32 getEmitterCount() const { return mEmitterList.size(); }
   // The emitter at that place in the list, or null when it is gone.
   o2dParticleEmitter* getEmitter(U32 index) const;
   SimObjectId getEmitterId(U32 index) const { return mEmitterList[index]; }
   // The id of the first emitter with that name, ignoring case; -1 when none.
   S32 findEmitterObject(const char* name) const;

   // Restarts and steps the emitters from time 0 by timeStep up to time: the largest number of
   // live particles and when it was first reached. findParticlePeak stops the effect again (and
   // at once when a count passes peakLimit); MoveEffectTo leaves it playing.
   bool findParticlePeak(F32 searchTime, F32 timeStep, S32 peakLimit, U32& peakCount, F32& peakTime);
   bool MoveEffectTo(F32 moveTime, F32 timeStep, U32& peakCount, F32& peakTime);

   // time is the script's text, or null when none was given.
   void setEffectLifeMode(const char* modeName, const char* time);
   S32 getEffectMode() const { return mEffectMode; }
   F32 getEffectTime() const { return mEffectTime; }
   bool getIsEffectPlaying() const { return mEffectPlaying; }
   F32 getEffectAge() const { return mEffectAge; }
   void setUseEffectCollisions(bool use) { mUseEffectCollisions = use; }
   bool getUseEffectCollisions() const { return mUseEffectCollisions; }

   bool loadEffect(const char* fileName);
   bool saveEffect(const char* fileName);

   o2dGraphList& getGraphList() { return mGraphList; }
   const o2dGraphList& getGraphList() const { return mGraphList; }

   // The effect's graphs, in the order of the list.
   struct Graphs
   {
      o2dGraphField particleLifeScale, quantityScale, sizeXScale, sizeYScale, speedScale, spinScale;
      o2dGraphField fixedForceScale, randomMotionScale, visibilityScale;
      o2dGraphField emissionForceBase, emissionForceVariation;
      o2dGraphField emissionAngleBase, emissionAngleVariation;
      o2dGraphField emissionArcBase, emissionArcVariation;
   };
   const Graphs& getGraphs() const { return mGraphs; }

   // ---- Scene object ------------------------------------------------------------------------------
   void copyTo(SimObject* object) override;
   void postInit() override;
   // A playing effect first lets its particles die.
   void safeDelete() override;
   bool checkCollisionSend(F32 elapsed, o2dCollisionStatus& status, o2dDebugStats& stats) override;
   void interpolateTick(F32 delta) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;
   // The scene object's part, then the "2DPF" part with the emitters' parts
   // (o2dParticleStreams.cpp). A failed load leaves the effect partly read, its earlier emitters
   // deleted.
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

private:
   struct Fields;
   struct StreamFormat;

   void initialiseGraphs();
   // Restarts every emitter and plays, without the checks of playEffect.
   void restartEmitters();
   bool stepEmitters(const char* operation, bool findPeak, F32 time, F32 timeStep, S32 peakLimit, U32& peakCount,
                     F32& peakTime);
   // The live particles of every listed emitter after stepping it by elapsed.
   U32 integrateAllEmitters(F32 elapsed, o2dDebugStats& stats);
   // Sends "onStopEffect" when the effect's namespace has it.
   void sendStopEffect();

   StringTableEntry mEffectFile;
   Vector<SimObjectId> mEmitterList;
   bool mEffectPlaying = false;
   F32 mEffectAge = 0.0f;
   F32 mEffectTime = 0.0f;
   bool mWaitingForParticles = false;
   bool mWaitingForDelete = false;
   bool mUseEffectCollisions = true;
   S32 mNextEmitterNumber = 1;
   S32 mEffectMode = ModeInfinite;
   o2dGraphList mGraphList;
   Graphs mGraphs;
   U32 mLastSaveKey = 0;
};
