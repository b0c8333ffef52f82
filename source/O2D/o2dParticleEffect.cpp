/*
 * Runs a group of particle emitters as one scene object, which starts, advances, draws, stops,
 * copies, loads and saves them together. Emitters are held by object id and looked up at each use,
 * so one that was deleted elsewhere is skipped. A tick ages the effect, integrates the visible
 * emitters and then applies the effect mode, which may restart the effect or begin a gentle stop
 * that ends when no counted particle is left. The end of a stop calls the script's "onStopEffect",
 * which may delete the effect, so code that goes on using it checks a SimObjectPtr first.
 */
#include "O2D/o2dParticleEffect.h"

#include "O2D/o2dEnumTables.h"
#include "O2D/o2dObjectFile.h"
#include "O2D/o2dParticleEmitter.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/fileStream.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "sim/simManager.h"

#include <cmath>

ImplementConsoleClass(o2dParticleEffect);

namespace
{

   o2dParticleEmitter* findEmitter(SimObjectId id)
   {
      // Null when the id is unknown, and also when it belongs to an object of another class.
      return dynamic_cast<o2dParticleEmitter*>(Sim::findObjectById(id));
   }
}

struct o2dParticleEffect::Fields
{
   static bool setEffectFile(ConsoleObject* object, const char* data)
   {
      auto* effect = static_cast<o2dParticleEffect*>(object);
      // loadEffect refuses to work outside a scene, so an effect without one joins the scene added
      // last. When there is none, only the name is kept and nothing is loaded.
      if (!effect->getSceneGraph())
      {
         o2dSceneGraph* last = o2dSceneGraph::getLastAdded();
         if (!last)
         {
            effect->mEffectFile = StringTable::insert(data);
            return false;
         }
         last->addToScene(effect, true);
      }
      effect->loadEffect(data);
      return false;
   }

   static bool setEffectMode(ConsoleObject* object, const char* data)
   {
      static_cast<o2dParticleEffect*>(object)->mEffectMode = o2dEnumValue(o2dEffectModeTable, data, ModeInfinite);
      return false;
   }

   static bool setEffectTime(ConsoleObject* object, const char* data)
   {
      const F32 time = strToFloat(data);
      // Negative times become 0, and so does NaN, because it fails the comparison.
      static_cast<o2dParticleEffect*>(object)->mEffectTime = time > 0.0f ? time : 0.0f;
      return false;
   }
};

void o2dParticleEffect::initPersistFields()
{
   typedef o2dParticleEffect O;
   addProtectedField("effectFile", TypeFilename, Offset(mEffectFile, O), &Fields::setEffectFile);
   addField("useEffectCollisions", TypeBool, Offset(mUseEffectCollisions, O));
   addProtectedField("effectMode", TypeEnum, Offset(mEffectMode, O), &Fields::setEffectMode, &defaultProtectedGetter,
                     &o2dEffectModeTable);
   addProtectedField("effectTime", TypeF32, Offset(mEffectTime, O), &Fields::setEffectTime);
   Parent::initPersistFields();
}

o2dParticleEffect::o2dParticleEffect()
   : mEffectFile(StringTable::insert("")), mGraphList("o2dParticleEffect", "setDataKey")
{
   setAlwaysInScope(true);
   initialiseGraphs();
}

o2dParticleEffect::~o2dParticleEffect()
{
   // A dying effect sends no callbacks: its emitters go without stopping it first.
   for (SimObjectId id : mEmitterList)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->deleteObject();
      }
   }
}

// Registers the graphs of mGraphs by name. copyTo pairs the graphs of two effects by these names
// and relies on finding each one, so every effect must register the same set.
void o2dParticleEffect::initialiseGraphs()
{
   Graphs& g = mGraphs;
   o2dGraphList& list = mGraphList;
   list.add("particlelife_scale", g.particleLifeScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("quantity_scale", g.quantityScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("sizex_scale", g.sizeXScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("sizey_scale", g.sizeYScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("speed_scale", g.speedScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("spin_scale", g.spinScale, 1000.0f, -100.0f, 100.0f, 1.0f);
   list.add("fixedforce_scale", g.fixedForceScale, 1000.0f, -100.0f, 100.0f, 1.0f);
   list.add("randommotion_scale", g.randomMotionScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("visibility_scale", g.visibilityScale, 1000.0f, 0.0f, 100.0f, 1.0f);
   list.add("emissionforce_base", g.emissionForceBase, 1000.0f, -1000.0f, 1000.0f, 5.0f);
   list.add("emissionforce_var", g.emissionForceVariation, 1000.0f, 0.0f, 2000.0f, 0.0f);
   list.add("emissionangle_base", g.emissionAngleBase, 1000.0f, -3600.0f, 3600.0f, 0.0f);
   list.add("emissionangle_var", g.emissionAngleVariation, 1000.0f, 0.0f, 720.0f, 0.0f);
   list.add("emissionarc_base", g.emissionArcBase, 1000.0f, 0.0f, 360.0f, 360.0f);
   list.add("emissionarc_var", g.emissionArcVariation, 1000.0f, 0.0f, 720.0f, 0.0f);
}

// ---- Emitters -------------------------------------------------------------------------------------

o2dParticleEmitter* o2dParticleEffect::getEmitter(U32 index) const
{
   // The index must be within the list. The result can still be null, when the emitter with that
   // id no longer exists.
   return findEmitter(mEmitterList[index]);
}

S32 o2dParticleEffect::findEmitterObject(const char* name) const
{
   // Both names are string table entries, so comparing the pointers is enough.
   const StringTableEntry wanted = StringTable::insert(name);
   for (SimObjectId id : mEmitterList)
   {
      const o2dParticleEmitter* emitter = findEmitter(id);
      if (emitter && emitter->getEmitterName() == wanted)
      {
         return S32(id);
      }
   }
   return -1;
}

o2dParticleEmitter* o2dParticleEffect::addEmitter(o2dParticleEmitter* emitter)
{
   if (mEffectPlaying)
   {
      // "onStopEffect" may delete this effect or the emitter being added, so both are watched. A
      // null emitter is a valid request for a new one, which is why it is told apart from one that
      // has just gone.
      const SimObjectPtr<o2dParticleEffect> self(this);
      const SimObjectPtr<o2dParticleEmitter> given(emitter);
      stopEffect(false, false);
      if (self.isNull() || (emitter && given.isNull()))
      {
         return nullptr;
      }
   }
   if (!emitter)
   {
      emitter = new o2dParticleEmitter();
      // Registering comes first because the list stores the object's id. An emitter that failed to
      // register is deleted directly.
      if (!emitter->registerObject())
      {
         delete emitter;
         return nullptr;
      }
      emitter->initialise(this);
      char name[32];
      // The number goes up with each new emitter and is not given back on removal. The longest
      // name needs 8 characters, 11 for the number and the terminator, 20 of the 32 bytes.
      strFormat(name, sizeof(name), "Emitter_%d", mNextEmitterNumber++);
      emitter->setEmitterName(name);
   }
   else if (!emitter->isInitialised())
   {
      // An emitter made by a script with "new" has no graphs yet: it becomes this effect's,
      // keeping its name.
      emitter->initialise(this);
   }
   mEmitterList.push_back(emitter->getId());
   return emitter;
}

void o2dParticleEffect::removeEmitter(SimObjectId id, bool deleteEmitter)
{
   // Looked up before stopping, so that an unknown id leaves a playing effect undisturbed.
   const S32 index = mEmitterList.find_next(id);
   if (index < 0)
   {
      Con::warn("o2dParticleEffect::removeEmitter() - Invalid Emitter Id! (%d)", S32(id));
      return;
   }
   if (mEffectPlaying)
   {
      const SimObjectPtr<o2dParticleEffect> self(this);
      stopEffect(false, false);
      if (self.isNull())
      {
         return;
      }
   }
   if (deleteEmitter)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->deleteObject();
      }
   }
   // "onStopEffect" may have changed the list.
   const S32 current = mEmitterList.find_next(id);
   if (current >= 0)
   {
      mEmitterList.erase(U32(current));
   }
}

void o2dParticleEffect::clearEmitters()
{
   const SimObjectPtr<o2dParticleEffect> self(this);
   stopEffect(false, false);
   if (self.isNull())
   {
      return;
   }
   Vector<SimObjectId> listed;
   listed = mEmitterList;
   // The list is emptied before the first emitter is deleted, so the loop walks a copy that
   // nothing else can change.
   mEmitterList.clear();
   for (SimObjectId id : listed)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->deleteObject();
      }
   }
}

void o2dParticleEffect::moveEmitter(S32 from, S32 to)
{
   const S32 count = S32(mEmitterList.size());
   if (from < 0 || from >= count)
   {
      Con::warn("o2dParticleEffect::moveEmitter() - Invalid From-Emitter-Index (%d)", from);
      return;
   }
   if (to < 0 || to >= count)
   {
      Con::warn("o2dParticleEffect::moveEmitter() - Invalid To-Emitter-Index (%d)", to);
      return;
   }
   const SimObjectId moved = mEmitterList[U32(from)];
   mEmitterList.erase(U32(from));
   // The target index counts in the finished list. Moving 0 to 2 in A B C D first leaves B C D,
   // then gives B C A D. The last index puts the emitter at the end.
   mEmitterList.insert(U32(to), moved);
}

// ---- Playing ----------------------------------------------------------------------------------------

bool o2dParticleEffect::playEffect(bool resetParticles)
{
   if (mEmitterList.empty())
   {
      Con::warn("o2dParticleEffect::playEffect() - Cannot Play; no emitters!");
      return false;
   }
   if (!getSceneGraph())
   {
      Con::warn("o2dParticleEffect::playEffect() - Cannot Play; not in a scene!");
      return false;
   }
   mEffectAge = 0.0f;
   for (SimObjectId id : mEmitterList)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->playEmitter(resetParticles);
      }
   }
   // Playing again cancels a gentle stop still in progress, along with the delete that was to
   // follow it.
   mWaitingForParticles = false;
   mWaitingForDelete = false;
   mEffectPlaying = true;
   // The scene keeps ticking a playing effect whose safe delete is queued.
   setHaltWhenDeletePending(false);
   return true;
}

// Does what playEffect(true) does without its checks; stepEmitters has made them before it calls
// this.
void o2dParticleEffect::restartEmitters()
{
   mEffectAge = 0.0f;
   for (SimObjectId id : mEmitterList)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->playEmitter(true);
      }
   }
   mWaitingForParticles = false;
   mWaitingForDelete = false;
   mEffectPlaying = true;
   setHaltWhenDeletePending(false);
}

// Stops in one of two ways. With waitForParticles the emitters are stopped but the effect still
// counts as playing, so integrateObject keeps running it and calls this again without waiting once
// the particles are gone. Without it, particles are cleared, the state is reset, the script is
// told and the effect is deleted if asked.
void o2dParticleEffect::stopEffect(bool waitForParticles, bool killEffect)
{
   // An idle effect has nothing to stop, but a request to kill it still has to get through to the
   // delete below.
   if (!mEffectPlaying && !killEffect)
   {
      return;
   }
   if (waitForParticles)
   {
      for (SimObjectId id : mEmitterList)
      {
         if (o2dParticleEmitter* emitter = findEmitter(id))
         {
            emitter->stopEmitter();
         }
      }
      mWaitingForParticles = true;
      // The flag is set but not cleared here, so a later gentle stop without killEffect does not
      // call off a delete already promised.
      if (killEffect)
      {
         mWaitingForDelete = true;
      }
      return;
   }
   for (SimObjectId id : mEmitterList)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->clearParticles();
      }
   }
   mEffectAge = 0.0f;
   mWaitingForParticles = false;
   mWaitingForDelete = false;
   mEffectPlaying = false;
   setHaltWhenDeletePending(true);
   // All state is settled before the callback, so a script may start the effect again from it.
   const SimObjectPtr<o2dParticleEffect> self(this);
   sendStopEffect();
   if (killEffect && !self.isNull())
   {
      // Both flags tested by safeDelete were cleared above, so it goes on to the parent's delete.
      // If the callback restarted the effect, safeDelete begins a gentle stop instead.
      safeDelete();
   }
}

void o2dParticleEffect::sendStopEffect()
{
   if (isScriptMethod("onStopEffect"))
   {
      Con::callMethod(this, 1, "onStopEffect");
   }
}

void o2dParticleEffect::setEffectLifeMode(const char* modeName, const char* time)
{
   const S32 mode = o2dEnumValue(o2dEffectModeTable, modeName, ModeInfinite);
   const bool needsTime = mode == ModeCycle || mode == ModeKill;
   if (needsTime && !time)
   {
      Con::warn("o2dParticleEffect::setEffectLifeMode() - Missing 'time' parameter for selected mode!");
      return;
   }
   const F32 seconds = time ? strToFloat(time) : 0.0f;
   // A cycle of zero length would restart on each tick. The mode and time are stored only after
   // both checks, so a refused call leaves the old pair in force.
   if (needsTime && seconds <= 0.0f)
   {
      Con::warn("o2dParticleEffect::setEffectLifeMode() - 'time' parameter has to be greater than zero!");
      return;
   }
   mEffectMode = mode;
   mEffectTime = mode == ModeInfinite ? 0.0f : seconds;
}

// Hidden emitters are advanced and counted here as well, unlike in integrateObject.
U32 o2dParticleEffect::integrateAllEmitters(F32 elapsed, o2dDebugStats& stats)
{
   U32 count = 0;
   for (SimObjectId id : mEmitterList)
   {
      if (o2dParticleEmitter* emitter = findEmitter(id))
      {
         emitter->integrateEmitter(elapsed, stats);
         count += emitter->getParticleCount();
      }
   }
   return count;
}

// Restarts the effect and runs it through the given time at once, recording the largest particle
// count and when it was reached. A peak search stops the effect afterwards; a move leaves it
// playing in the state it reached.
bool o2dParticleEffect::stepEmitters(const char* operation, bool findPeak, F32 time, F32 timeStep, S32 peakLimit,
                                     U32& peakCount, F32& peakTime)
{
   if (mEmitterList.empty())
   {
      Con::warn("o2dParticleEffect::%s() - Cannot Play; no emitters!", operation);
      return false;
   }
   if (!getSceneGraph())
   {
      Con::warn("o2dParticleEffect::%s() - Cannot Play; not in a scene!", operation);
      return false;
   }
   // Written as a negation so that NaN is refused too.
   if (!(time >= 0.0f))
   {
      Con::warn(findPeak ? "o2dParticleEffect::findParticlePeak() - Search-Time is invalid!"
                         : "o2dParticleEffect::MoveEffectTo() - Move-Time is invalid!");
      return false;
   }
   // More steps than MaxPeakSteps would hold the game for minutes: refused as a bad step.
   const F32 steps = std::floor(time / timeStep);
   // A zero step makes the division above infinite or NaN, and is refused here before steps is
   // turned into an integer. The negated test also catches a NaN step.
   if (!(std::fabs(timeStep) >= O2D_EPSILON) || time < timeStep || steps > F32(MaxPeakSteps))
   {
      Con::warn("o2dParticleEffect::%s() - Time-Step is invalid!", operation);
      return false;
   }
   restartEmitters();
   const S32 stepCount = S32(steps);
   const F32 remainder = time - F32(stepCount) * timeStep;
   peakCount = 0;
   peakTime = 0.0f;
   F32 elapsed = 0.0f;
   o2dDebugStats stats{};
   for (S32 step = 0;; step++)
   {
      // stepCount whole steps, then the remainder.
      const bool last = step >= stepCount;
      const F32 advance = last ? remainder : timeStep;
      elapsed += advance;
      const U32 count = integrateAllEmitters(advance, stats);
      // Only a larger count replaces the peak, so equal counts keep the earliest time.
      if (count > peakCount)
      {
         // Passing the limit ends the search successfully with the peak found before it: with
         // limit 500 and counts 300, 450 and 520, the result is 450.
         if (findPeak && S32(count) > peakLimit)
         {
            stopEffect(false, false);
            return true;
         }
         peakCount = count;
         peakTime = elapsed;
      }
      if (last)
      {
         break;
      }
   }
   if (findPeak)
   {
      stopEffect(false, false);
   }
   return true;
}

bool o2dParticleEffect::findParticlePeak(F32 searchTime, F32 timeStep, S32 peakLimit, U32& peakCount,
                                         F32& peakTime)
{
   return stepEmitters("findParticlePeak", true, searchTime, timeStep, peakLimit, peakCount, peakTime);
}

bool o2dParticleEffect::MoveEffectTo(F32 moveTime, F32 timeStep, U32& peakCount, F32& peakTime)
{
   return stepEmitters("MoveEffectTo", false, moveTime, timeStep, 0, peakCount, peakTime);
}

// ---- Scene object -----------------------------------------------------------------------------------

void o2dParticleEffect::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   const SimObjectPtr<o2dParticleEffect> self(this);
   Parent::integrateObject(sceneTime, elapsed, stats);
   // The parent's step may have deleted the effect, so no member is touched before this check.
   if (self.isNull() || !mEffectPlaying)
   {
      return;
   }
   PROFILE_START(O2D_o2dParticleEffect_integrateObject);
   mEffectAge += elapsed;
   U32 liveParticles = 0;
   for (SimObjectId id : mEmitterList)
   {
      o2dParticleEmitter* emitter = findEmitter(id);
      // Hidden emitters neither advance nor count as alive, so their particles do not hold up a
      // gentle stop.
      if (emitter && emitter->getVisible())
      {
         emitter->setEffectAlpha(getBlendColor().alpha);
         emitter->integrateEmitter(elapsed, stats);
         liveParticles += emitter->getParticleCount();
      }
   }
   // Not repeated during a gentle stop, which would otherwise be started again on each tick. In
   // ModeKill with time 2, the emitters stop once the age reaches 2, and the delete follows when
   // the particles have died out.
   if (!mWaitingForParticles && mEffectTime <= mEffectAge)
   {
      switch (mEffectMode)
      {
      case ModeCycle:
         playEffect(true);
         break;
      case ModeKill:
         stopEffect(true, true);
         break;
      case ModeStop:
         stopEffect(true, false);
         break;
      default:
         break;
      }
   }
   // Tested after the mode, so a stop begun just now ends in the same tick if nothing was alive.
   if (mWaitingForParticles && liveParticles == 0)
   {
      // The flag is passed by value before stopEffect clears it. The effect may be gone
      // afterwards, so nothing below uses its members.
      stopEffect(false, mWaitingForDelete);
   }
   PROFILE_END();
}

void o2dParticleEffect::interpolateTick(F32 delta)
{
   Parent::interpolateTick(delta);
   if (!mEffectPlaying || Con::getBoolVariable("$pref::O2D::disableParticleInterpolation", false))
   {
      return;
   }
   for (SimObjectId id : mEmitterList)
   {
      o2dParticleEmitter* emitter = findEmitter(id);
      if (emitter && emitter->getVisible())
      {
         emitter->interpolateParticles(delta);
      }
   }
}

void o2dParticleEffect::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   if (!mEffectPlaying)
   {
      return;
   }
   // Runs backwards, so the first emitter in the list is drawn last, over the others. The test
   // before the decrement keeps the unsigned index from wrapping and copes with an empty list.
   for (U32 index = mEmitterList.size(); index-- > 0;)
   {
      o2dParticleEmitter* emitter = findEmitter(mEmitterList[index]);
      if (emitter && emitter->getVisible())
      {
         emitter->renderParticles();
      }
   }
   Parent::renderObject(viewArea, viewIntersection);
}

bool o2dParticleEffect::checkCollisionSend(F32 elapsed, o2dCollisionStatus& status, o2dDebugStats& stats)
{
   if (mUseEffectCollisions)
   {
      return Parent::checkCollisionSend(elapsed, status, stats);
   }
   PROFILE_START(O2D_o2dParticleEffect_checkCollisionSend);
   bool collided = false;
   for (U32 index = 0; index < mEmitterList.size(); index++)
   {
      o2dParticleEmitter* emitter = findEmitter(mEmitterList[index]);
      // The loop goes on after a hit so that the remaining emitters are checked too, while the
      // script is called at most once for all of them.
      if (emitter && emitter->getVisible() && emitter->getEmitterCollisionStatus() &&
          emitter->checkParticleCollisions(this, elapsed))
      {
         collided = true;
      }
   }
   PROFILE_END();
   if (collided)
   {
      // The callback may delete the effect; the sweep that called this checks for that.
      Con::callMethod(this, 1, "onParticleCollision");
   }
   // False even after a hit: particle collisions are reported through the callback, and status is
   // left unfilled.
   return false;
}

void o2dParticleEffect::safeDelete()
{
   // A delete is already waiting for the last particles.
   if (mWaitingForDelete)
   {
      return;
   }
   if (mEffectPlaying)
   {
      // A playing effect fades out first. When its particles are gone, stopEffect calls safeDelete
      // again with the effect no longer playing, and the parent's delete is reached.
      stopEffect(true, true);
      return;
   }
   Parent::safeDelete();
}

void o2dParticleEffect::postInit()
{
   const SimObjectPtr<o2dParticleEffect> self(this);
   playEffect(true);
   if (!self.isNull())
   {
      Parent::postInit();
   }
}

void o2dParticleEffect::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   // The target must be a particle effect as well; the cast does not check it.
   auto* target = static_cast<o2dParticleEffect*>(object);
   target->mUseEffectCollisions = mUseEffectCollisions;
   target->mEffectMode = mEffectMode;
   target->mEffectTime = mEffectTime;
   for (SimObjectId id : mEmitterList)
   {
      o2dParticleEmitter* emitter = findEmitter(id);
      if (!emitter)
      {
         continue;
      }
      // The copies are added after any emitters the target already has. Each is created with its
      // graphs set up, and then takes over the settings of its original.
      if (o2dParticleEmitter* copied = target->addEmitter(nullptr))
      {
         emitter->copyTo(copied);
      }
   }
   const Vector<o2dGraphList::Entry>& graphs = mGraphList.getEntries();
   for (const o2dGraphList::Entry& entry : graphs)
   {
      entry.graph->copyTo(*target->mGraphList.find(entry.name));
   }
   // The scene is checked first because playEffect would only warn and fail without one.
   if (mEffectPlaying && target->getSceneGraph())
   {
      target->playEffect(true);
   }
}

// ---- Files ------------------------------------------------------------------------------------------

bool o2dParticleEffect::loadEffect(const char* fileName)
{
   o2dSceneGraph* graph = getSceneGraph();
   if (!graph)
   {
      Con::warn("o2dParticleEffect::loadEffect() - Cannot Load-Effect; not in a scene!");
      return false;
   }
   o2dObjectFile file;
   if (!file.openForRead(fileName, "o2dParticleEffect::loadEffect()", "Effect Load"))
   {
      return false;
   }
   // Points to text held by file or to the caller's fileName, not into the effect, and close()
   // leaves it in place for use further down.
   const char* name = file.getName();
   o2dLoadedObjects loaded;
   // Loading stops the effect first, and "onStopEffect" may delete it.
   const SimObjectPtr<o2dParticleEffect> self(this);
   const bool loadedEffect = loadStream(file.getStream(), graph, loaded, true);
   file.close();
   if (self.isNull())
   {
      return false;
   }
   if (!loadedEffect)
   {
      Con::warn("o2dParticleEffect::loadEffect() - Error Loading Effect/Emitter(s)!");
      return false;
   }
   setLifetime(0.0f);
   // Reached only after a complete load, so a failed one keeps the previous file name.
   mEffectFile = StringTable::insert(name);
   return true;
}

bool o2dParticleEffect::saveEffect(const char* fileName)
{
   if (!getSceneGraph())
   {
      Con::warn("o2dParticleEffect::saveEffect() - Cannot Save-Effect; not in a scene!");
      return false;
   }
   o2dObjectFile file;
   // Opened before the effect is stopped, so a file that cannot be written leaves it playing.
   if (!file.openForWrite(fileName, "o2dParticleEffect::saveEffect()", "Effect Save"))
   {
      return false;
   }
   FileStream& stream = file.getWriteStream();
   const SimObjectPtr<o2dParticleEffect> self(this);
   stopEffect(false, false);
   // "onStopEffect" may have deleted the effect or taken it out of its scene.
   const bool saved = !self.isNull() && getSceneGraph() &&
                      saveStream(stream, getSceneGraph()->nextSaveKey(), 1) && stream.flush();
   stream.close();
   if (!saved)
   {
      Con::warn("o2dParticleEffect::saveEffect() - Error Saving Effect/Emitter(s)!");
      return false;
   }
   // Comes last, since the script may do anything with the effect in this callback.
   Con::callMethod(this, 1, "onEffectSaved");
   return true;
}
