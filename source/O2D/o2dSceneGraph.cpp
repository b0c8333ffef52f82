#include "O2D/o2dSceneGraph.h"

#include "O2D/o2dSceneGraphDatablock.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneObjectGroup.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "sim/simManager.h"

#include <cmath>

ImplementConsoleClass(o2dSceneGraph);

namespace
{
   Vector<SimObjectId> memberIds(const SimSet& set)
   {
      Vector<SimObjectId> ids;
      for (SimObject* member : set)
      {
         ids.push_back(member->getId());
      }
      return ids;
   }

   constexpr F32 DefaultBinSize = 20.0f;
   constexpr S32 DefaultBinCount = 256;
   constexpr S32 ZLevelSortMode = 1;

   const EnumTable::Entry LayerSortModeEntries[] = {
      {0, "Normal"}, {1, "Z Level"}, {2, "Y Axis"}, {3, "X Axis"}, {4, "-Y Axis"}, {5, "-X Axis"},
   };
   const EnumTable LayerSortModeTable = {6, LayerSortModeEntries};

   SimObjectPtr<o2dSceneGraph>& lastAddedSceneGraph()
   {
      static SimObjectPtr<o2dSceneGraph> graph;
      return graph;
   }

   SimObjectPtr<o2dSceneGraph>& defaultSceneGraph()
   {
      static SimObjectPtr<o2dSceneGraph> graph;
      return graph;
   }
}

o2dSceneGraph::o2dSceneGraph()
{
   for (S32& mode : mLayerSortMode)
   {
      mode = ZLevelSortMode;
   }
   setNamespaceLinkMask(LinkSuperClassName | LinkClassName);
}

o2dSceneGraph::~o2dSceneGraph()
{
   delete mObjectRing;
}

U32 o2dSceneGraph::nextSaveKey()
{
   // The first key is 3; 0 and 1 are what class levels hold before any pass wrote them, so a
   // count that runs past the last U32 starts again at 3.
   static U32 lastKey = 2;
   lastKey = lastKey == U32_MAX ? 3 : lastKey + 1;
   return lastKey;
}

void o2dSceneGraph::initPersistFields()
{
   Parent::initPersistFields();
   addField("config", Typeo2dBaseDatablockPtr, Offset(mConfigDatablock, o2dSceneGraph));
   addField("UseLayerSorting", TypeBool, Offset(mUseLayerSorting, o2dSceneGraph));
   for (U32 layer = 0; layer < LayerCount; layer++)
   {
      char name[32];
      strFormat(name, sizeof(name), "layerSortMode%d", S32(layer));
      addField(name, TypeEnum, Offset(mLayerSortMode, o2dSceneGraph) + layer * sizeof(S32), 1,
               &LayerSortModeTable);
   }
   addField("DebugRendering", TypeS32, Offset(mDebugMask, o2dSceneGraph));
}

o2dSceneObject* o2dSceneGraph::getGlobalTileMap() const
{
   return mGlobalTileMap;
}

o2dSceneGraph* o2dSceneGraph::getLastAdded()
{
   return lastAddedSceneGraph();
}

void o2dSceneGraph::clearLastAdded()
{
   lastAddedSceneGraph() = nullptr;
}

o2dSceneGraph* o2dSceneGraph::getDefaultSceneGraph()
{
   return defaultSceneGraph();
}

void o2dSceneGraph::setDefaultSceneGraph(o2dSceneGraph* graph)
{
   defaultSceneGraph() = graph;
}

bool o2dSceneGraph::onAdd()
{
   if (!SimObject::onAdd())
   {
      return false;
   }
   if (auto* config = dynamic_cast<o2dSceneGraphDatablock*>(mConfigDatablock);
       o2dBaseDatablock::isValid(config))
   {
      initialise(config->getContainerBinSize(), config->getContainerBinCount(), config->getUseLayerSorting(),
                 config->getLastInFrontSorting());
   }
   linkNamespaces();
   if (!mInitialised)
   {
      initialise(DefaultBinSize, DefaultBinCount, true, true);
   }
   mObjectRing = new o2dSceneObject();
   auto* tileMap = dynamic_cast<o2dSceneObject*>(AbstractClassRep::createByName("o2dTileMap"));
   if (tileMap && tileMap->registerObject())
   {
      addToScene(tileMap, true);
      mGlobalTileMap = tileMap;
   }
   else
   {
      delete tileMap;
   }
   lastAddedSceneGraph() = this;
   Con::callMethod(this, OnAddCallback);
   return true;
}

void o2dSceneGraph::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   SimObject::onRemove();
   clearScene(true);
   unlinkNamespaces();
   processDeleteRequests(true);
   detachAllSceneWindows();
   delete mObjectRing;
   mObjectRing = nullptr;
}

bool o2dSceneGraph::isValidBinLayout(F32 binSize, S32 binCount)
{
   return std::isfinite(binSize) && binSize > 0.0f && binCount >= 1 && binCount <= S32(o2dSceneContainer::MaxBinCount);
}

void o2dSceneGraph::initialise(F32 binSize, S32 binCount, bool useLayerSorting, bool lastInFrontSorting)
{
   if (mInitialised)
   {
      clearScene(true);
   }
   if (!isValidBinLayout(binSize, binCount))
   {
      Con::warn("o2dSceneGraph::initialise() - Invalid bin size '%g' or bin count '%d'! (Using %g and %d)",
                binSize, binCount, DefaultBinSize, DefaultBinCount);
      binSize = DefaultBinSize;
      binCount = DefaultBinCount;
   }
   mContainerBinSize = binSize;
   mContainerBinCount = binCount;
   mContainer.setup(binSize, U32(binCount), &mDebugStats);
   mUseLayerSorting = useLayerSorting;
   mLastInFrontSorting = lastInFrontSorting;
   mInitialised = true;
}

void o2dSceneGraph::resizeContainerBins(F32 binSize, S32 binCount)
{
   if (!isValidBinLayout(binSize, binCount))
   {
      Con::warn("o2dSceneGraph::resizeContainerBins() - Invalid bin size '%g' or bin count '%d'!", binSize,
                binCount);
      return;
   }
   for (o2dSceneObject* object = mObjectRing ? mObjectRing->mSceneNext : nullptr; object && object != mObjectRing;
        object = object->mSceneNext)
   {
      if (object->mContainerReference)
      {
         mContainer.removeSceneObject(object);
      }
   }
   mContainerBinSize = binSize;
   mContainerBinCount = binCount;
   mContainer.setup(binSize, U32(binCount), &mDebugStats);
   for (o2dSceneObject* object = mObjectRing ? mObjectRing->mSceneNext : nullptr; object && object != mObjectRing;
        object = object->mSceneNext)
   {
      mContainer.relocateSceneObject(object);
   }
}

void o2dSceneGraph::setConstantForce(const o2dVector& force, bool gravitic)
{
   mConstantForce = o2dVector(force.x, force.y);
   mConstantForceGravitic = gravitic;
   mConstantForceActive = force.lenSquared() >= O2D_EPSILON;
}

o2dSceneObject* o2dSceneGraph::getFirstSceneObject() const
{
   return mObjectRing && mObjectRing->mSceneNext != mObjectRing ? mObjectRing->mSceneNext : nullptr;
}

o2dSceneObject* o2dSceneGraph::getNextSceneObject(const o2dSceneObject* object) const
{
   return object->mSceneNext != mObjectRing ? object->mSceneNext : nullptr;
}

// ---- Scene windows ------------------------------------------------------------------------------

void o2dSceneGraph::attachSceneWindow(o2dSceneWindow* window)
{
   if (!isSceneWindowAttached(window))
   {
      mSceneWindows.push_back(window);
   }
}

void o2dSceneGraph::detachSceneWindow(o2dSceneWindow* window)
{
   for (U32 index = 0; index < mSceneWindows.size(); index++)
   {
      if (mSceneWindows[index] == window)
      {
         mSceneWindows.erase(index);
         return;
      }
   }
}

bool o2dSceneGraph::isSceneWindowAttached(const o2dSceneWindow* window) const
{
   for (const o2dSceneWindow* attached : mSceneWindows)
   {
      if (attached == window)
      {
         return true;
      }
   }
   return false;
}

void o2dSceneGraph::detachAllSceneWindows()
{
   while (!mSceneWindows.empty())
   {
      o2dSceneWindow* window = mSceneWindows.last();
      window->resetSceneGraph();
      // A window that no longer names this graph has left the list itself; this keeps the loop
      // finite whatever it did.
      detachSceneWindow(window);
   }
}

// ---- Membership ---------------------------------------------------------------------------------

void o2dSceneGraph::addToScene(o2dSceneObject* object, bool callScript)
{
   if (o2dSceneGraph* current = object->getSceneGraph())
   {
      if (!object->isOwnerManaged() && Con::getBoolVariable("$pref::O2D::warnSceneOccupancy", false))
      {
         Con::warn("o2dSceneGraph::addToScene() - Object '%s' is already in a SceneGraph!.",
                   object->getIdString());
      }
      current->removeFromScene(object);
   }
   if (U32(object->getLayer()) >= LayerCount)
   {
      Con::warn("o2dSceneGraph::addToScene() - Object '%s' has invalid layer!", object->getIdString());
      return;
   }
   object->mSceneGraph = this;
   // Made whole by now, the object shows its class: the one that said integratesAsTheBase or another.
   if (typeid(*object) == *object->mBaseIntegrationClass)
   {
      object->mOwnSteps &= U16(~o2dSceneObject::StepClassIntegration);
   }
   object->updateSpatialConfig(true);
   if (!object->isInRing())
   {
      object->linkProcessBefore(mObjectRing);
      appendToTickOrders(object);
      mObjectCount++;
   }
   // While a scene file loads, the object's own part gives its serial id.
   if (!mLoadingScene)
   {
      object->mSerialId = mLastInFrontSorting ? mNextSerialId++ : --mNextSerialId;
   }
   object->preIntegrate(mSceneTime, 0.0f, mDebugStats);
   object->integrateObject(mSceneTime, 0.0f, mDebugStats);
   object->postIntegrate(mSceneTime, 0.0f, mDebugStats);
   if (!isMember(object) && !holdsInGroups(object))
   {
      SimSet::addObject(object);
   }
   if (callScript && object->isProperlyAdded())
   {
      Con::callMethod(object, 2, "onAddToScene", getIdString());
   }
}

void o2dSceneGraph::removeFromScene(o2dSceneObject* object)
{
   o2dSceneGraph* current = object->getSceneGraph();
   if (!current)
   {
      Con::warn("o2dSceneGraph::removeFromScene() - Object '%s' is not in a SceneGraph!.",
                object->getIdString());
      return;
   }
   // The ring, count and bins are the object's own scene's.
   if (current != this)
   {
      current->removeFromScene(object);
      return;
   }
   object->releaseMountedChildren();
   object->dismountCameraWindow();
   if (object->isInRing())
   {
      object->dismount();
      onLeaveRing(object);
      object->unlinkProcess();
      mObjectCount--;
   }
   if (object->mContainerReference)
   {
      mContainer.removeSceneObject(object);
   }
   if (mLoadingObjects)
   {
      const S32 index = mLoadingObjects->find_next(object);
      if (index >= 0)
      {
         mLoadingObjects->erase(U32(index));
      }
   }
   object->mSceneGraph = nullptr;
   if (isMember(object))
   {
      SimSet::removeObject(object);
   }
   else if (o2dSceneObjectGroup* group = object->getSceneObjectGroup(); group && group->getSceneGraph() == this)
   {
      group->removeObject(object);
   }
   if (object->isProperlyAdded())
   {
      Con::callMethod(object, 2, "onRemoveFromScene", getIdString());
   }
}

void o2dSceneGraph::addObject(SimObject* object)
{
   auto* group = dynamic_cast<o2dSceneObjectGroup*>(object);
   if (!group && !dynamic_cast<o2dSceneObject*>(object))
   {
      return;
   }
   o2dSceneObjectGroup* parent = o2dSceneObjectGroup::getGroupOf(object);
   o2dSceneGraph* scene = o2dSceneObjectGroup::getSceneGraphOf(object);
   if (scene == this)
   {
      if (parent)
      {
         parent->removeObject(object);
      }
      SimSet::addObject(object);
      return;
   }
   if (scene)
   {
      scene->removeObjectOrGroup(object);
   }
   else if (parent)
   {
      parent->removeObject(object);
   }
   addObjectOrGroup(object);
}

bool o2dSceneGraph::addObjectOrGroup(SimObject* object)
{
   if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(object))
   {
      addToScene(sceneObject, true);
      return true;
   }
   auto* group = dynamic_cast<o2dSceneObjectGroup*>(object);
   if (!group)
   {
      return false;
   }
   if (o2dSceneGraph* previous = group->getSceneGraph())
   {
      previous->removeObjectOrGroup(group);
   }
   group->setSceneGraph(this);
   if (!isMember(group) && !holdsInGroups(group))
   {
      SimSet::addObject(group);
   }
   // Joining runs script ("onAddToScene"), which may change the group: the members are taken
   // as they were, each looked up again. A member already in this scene stays as it is: joining
   // again would first take it out of the scene, and so out of the group.
   for (SimObjectId id : memberIds(*group))
   {
      SimObject* member = Sim::findObjectById(id);
      if (member && o2dSceneObjectGroup::getSceneGraphOf(member) != this)
      {
         addObjectOrGroup(member);
      }
   }
   return true;
}

bool o2dSceneGraph::removeObjectOrGroup(SimObject* object)
{
   if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(object))
   {
      removeFromScene(sceneObject);
      return true;
   }
   auto* group = dynamic_cast<o2dSceneObjectGroup*>(object);
   if (!group)
   {
      return false;
   }
   o2dSceneGraph* current = group->getSceneGraph();
   if (!current)
   {
      Con::warn("o2dSceneGraph::removeFromScene() - Object '%s' is not in a SceneGraph!.", group->getIdString());
      return true;
   }
   if (current != this)
   {
      return current->removeObjectOrGroup(group);
   }
   // Cleared first, so the members stay in the group as they leave.
   group->setSceneGraph(nullptr);
   for (SimObjectId id : memberIds(*group))
   {
      if (SimObject* member = Sim::findObjectById(id))
      {
         removeObjectOrGroup(member);
      }
   }
   o2dSceneObjectGroup* parent = group->getParentGroup();
   if (isMember(group))
   {
      SimSet::removeObject(group);
   }
   else if (parent && parent->getSceneGraph() == this)
   {
      parent->removeObject(group);
   }
   return true;
}

bool o2dSceneGraph::holdsInGroups(SimObject* object)
{
   // An object or group has one parent group at a time: it is held inside this scene's groups
   // when a group above it is a member of the scene.
   for (o2dSceneObjectGroup* group = o2dSceneObjectGroup::getGroupOf(object); group;
        group = group->getParentGroup())
   {
      if (isMember(group))
      {
         return true;
      }
   }
   return false;
}

void o2dSceneGraph::clearScene(bool deleteObjects)
{
   while (mObjectCount != 0)
   {
      o2dSceneObject* object = mObjectRing->mScenePrev;
      removeFromScene(object);
      if (object == mGlobalTileMap)
      {
         mGlobalTileMap = nullptr;
      }
      if (deleteObjects)
      {
         object->safeDelete();
      }
   }
}

// ---- Tick -----------------------------------------------------------------------------------------

bool o2dSceneGraph::takesPart(const o2dSceneObject* object)
{
   if (!object->getTickedOnce())
   {
      return true;
   }
   if (object->isDeletePending())
   {
      return !object->getHaltWhenDeletePending();
   }
   const o2dSceneObject* parent = object->getMountParent();
   const bool followsParent = parent && object->getMountOwned();
   if (!object->isEnabled() && !(followsParent && parent->isEnabled()))
   {
      return false;
   }
   return !object->getPaused() || (followsParent && !parent->getPaused());
}

void o2dSceneGraph::onLeaveRing(o2dSceneObject* object)
{
   mTickOrderCurrent = false;
   if (mPassCursor == object)
   {
      mPassCursor = object->mSceneNext;
   }
}

void o2dSceneGraph::refreshTickOrder()
{
   if (!mTickOrderCurrent)
   {
      mTickOrder.clear();
      for (o2dSceneObject* object = mObjectRing->mSceneNext; object != mObjectRing; object = object->mSceneNext)
      {
         mTickOrder.push_back(object);
      }
      mTickOrderCurrent = true;
      mPassOrdersCurrent = false;
   }
   if (!mPassOrdersCurrent)
   {
      mPreOrder.clear();
      mPostOrder.clear();
      for (o2dSceneObject* object : mTickOrder)
      {
         appendToPassOrders(object);
      }
      mPassOrdersCurrent = true;
   }
}

void o2dSceneGraph::appendToTickOrders(o2dSceneObject* object)
{
   if (mTickOrderCurrent)
   {
      mTickOrder.push_back(object);
   }
   if (tickOrdersCurrent())
   {
      appendToPassOrders(object);
   }
}

void o2dSceneGraph::appendToPassOrders(o2dSceneObject* object)
{
   if (object->needsPreIntegrate())
   {
      mPreOrder.push_back(object);
   }
   if (object->needsPostIntegrate())
   {
      mPostOrder.push_back(object);
   }
}

// Always inlined: a call of it changes nothing the compiler can see, so it may drop the call.
[[gnu::always_inline]] inline void o2dSceneGraph::fetchAhead(const Vector<o2dSceneObject*>& order, U32 position,
                                                           bool wholeObject) const
{
   // Far enough ahead for several objects to be on their way at once, near enough for them to
   // stay in the cache until they are reached. The integration also reads the object's bin
   // references, whose address is known once the object itself has arrived: half way there.
   constexpr U32 Distance = 6;
   constexpr U32 LineBytes = 64;
   if (!tickOrdersCurrent())
   {
      return;
   }
   const U32 size = order.size();
   if (position + Distance < size)
   {
      const o2dSceneObject* object = order[position + Distance];
      const char* bytes = reinterpret_cast<const char*>(object);
      if (wholeObject)
      {
         // The base classes up to the enabled flag, then the tick state: the body's and the
         // object's, together; the rest of the object is not read by a tick.
         const char* enabled = static_cast<const char*>(object->enabledFlagAddress());
         const char* tickState = static_cast<const char*>(object->mPhysics.tickStateAddress());
         const char* tickStateEnd = reinterpret_cast<const char*>(&object->mContainerBinRange + 1);
         for (const char* line = bytes; line <= enabled; line += LineBytes)
         {
            __builtin_prefetch(line);
         }
         for (const char* line = tickState; line < tickStateEnd; line += LineBytes)
         {
            __builtin_prefetch(line);
         }
         __builtin_prefetch(tickStateEnd - 1);
      }
      else
      {
         // The class's table, the enabled flag and the pass state: all a pass reads of an
         // object it has nothing to do for.
         __builtin_prefetch(bytes);
         __builtin_prefetch(object->enabledFlagAddress());
         __builtin_prefetch(&object->mSceneNext);
         __builtin_prefetch(&object->mUpdateCallback);
      }
   }
   if (wholeObject && position + Distance / 2 < size)
   {
      if (const o2dSceneBinReference* reference = order[position + Distance / 2]->mContainerReference)
      {
         __builtin_prefetch(reference);
      }
   }
}

// Always inlined into its walk, the one caller.
template <o2dSceneGraph::Pass ThePass>
[[gnu::always_inline]] inline void o2dSceneGraph::passObject(o2dSceneObject* object, F32 sceneTime)
{
   mPassCursor = object->mSceneNext;
   if (!takesPart(object))
   {
      return;
   }
   // A negative time modifier stops the object rather than running its time backwards.
   const F32 elapsed = mMaxF(0.0f, TickSeconds * object->getTimeMod());
   if constexpr (ThePass == Pass::Pre)
   {
      object->preIntegrate(sceneTime, elapsed, mDebugStats);
   }
   else if constexpr (ThePass == Pass::Integrate)
   {
      // Without the call through the class's table for the many children that only follow.
      if (object->onlyFollowsMountBeside(0))
      {
         object->followMountOnly(elapsed);
      }
      else
      {
         object->integrateObject(sceneTime, elapsed, mDebugStats);
      }
   }
   else
   {
      object->postIntegrate(sceneTime, elapsed, mDebugStats);
   }
}

template <o2dSceneGraph::Pass ThePass>
bool o2dSceneGraph::runPass()
{
   const SimObjectPtr<o2dSceneGraph> self(this);
   const F32 sceneTime = mSceneTime;
   refreshTickOrder();
   const Vector<o2dSceneObject*>& order =
      ThePass == Pass::Pre ? mPreOrder : (ThePass == Pass::Post ? mPostOrder : mTickOrder);
   // While nothing changes, the pass visits the objects of its order alone, which leaves out only
   // objects it would do nothing for. Once a call changes the ring or an object's needs, the walk
   // goes on along the live ring after the last object visited.
   U32 position = 0;
   while (tickOrdersCurrent() && position < order.size())
   {
      fetchAhead(order, position, ThePass == Pass::Integrate);
      passObject<ThePass>(order[position++], sceneTime);
      if (self.isNull() || mObjectRing == nullptr)
      {
         return false;
      }
   }
   if (!tickOrdersCurrent())
   {
      for (o2dSceneObject* object = mPassCursor; object != mObjectRing; object = mPassCursor)
      {
         passObject<ThePass>(object, sceneTime);
         if (self.isNull() || mObjectRing == nullptr)
         {
            return false;
         }
      }
   }
   mPassCursor = nullptr;
   return true;
}

void o2dSceneGraph::processTick()
{
   if (!isProperlyAdded() || mObjectRing == nullptr)
   {
      return;
   }
   const SimObjectPtr<o2dSceneGraph> self(this);
   PROFILE_START(O2D_o2dSceneGraph_processTick);
   processDeleteRequests(false);
   if (self.isNull() || mScenePaused)
   {
      PROFILE_END();
      return;
   }
   mSceneTime += TickSeconds;
   mTickCount++;
   bool alive = true;
   if (mObjectCount != 0)
   {
      PROFILE_START(O2D_o2dSceneGraph_preIntegrate);
      alive = runPass<Pass::Pre>();
      PROFILE_END();
      if (alive)
      {
         PROFILE_START(O2D_o2dSceneGraph_integrateObject);
         alive = runPass<Pass::Integrate>();
         PROFILE_END();
      }
      if (alive)
      {
         PROFILE_START(O2D_o2dSceneGraph_postIntegrate);
         alive = runPass<Pass::Post>();
         PROFILE_END();
      }
   }
   if (alive)
   {
      mDebugStats.collisionHitPercent =
         mDebugStats.potentialCollisions == 0
            ? 100.0f
            : 100.0f / F32(mDebugStats.potentialCollisions) * F32(mDebugStats.actualCollisions);
      mMaxBinRelocations =
         mDebugStats.binRelocations > mMaxBinRelocations ? mDebugStats.binRelocations : mMaxBinRelocations;
      mMaxBinCollisionSearches = mDebugStats.binCollisionSearches > mMaxBinCollisionSearches
                                    ? mDebugStats.binCollisionSearches
                                    : mMaxBinCollisionSearches;
      PROFILE_START(O2D_o2dSceneGraph_onUpdateSceneTick);
      Con::callMethod(this, 1, "onUpdateSceneTick");
      PROFILE_END();
      if (!self.isNull())
      {
         mLastDebugStats = mDebugStats;
         mDebugStats = o2dDebugStats{};
      }
   }
   PROFILE_END();
}

void o2dSceneGraph::interpolateTick(F32 delta)
{
   if (mScenePaused || !isProperlyAdded() || mObjectRing == nullptr)
   {
      return;
   }
   PROFILE_START(O2D_o2dSceneGraph_interpolateTick);
   const SimObjectPtr<o2dSceneGraph> self(this);
   refreshTickOrder();
   U32 position = 0;
   for (o2dSceneObject* object = mObjectRing->mSceneNext; object != mObjectRing; object = mPassCursor)
   {
      fetchAhead(mTickOrder, position++, true);
      mPassCursor = object->mSceneNext;
      if (object->isEnabled() && !object->getPaused() && !object->isDeletePending())
      {
         object->interpolateTick(delta * object->getTimeMod());
         if (self.isNull() || mObjectRing == nullptr)
         {
            break;
         }
      }
   }
   if (!self.isNull())
   {
      mPassCursor = nullptr;
   }
   PROFILE_END();
}

// ---- Safe deletes -------------------------------------------------------------------------------

void o2dSceneGraph::addDeleteRequest(o2dSceneObject* object)
{
   if (object->isDeletePending())
   {
      return;
   }
   mDeleteRequests.push_back({object->getId(), false});
   object->mDeletePending = true;
}

void o2dSceneGraph::processDeleteRequests(bool force)
{
   if (mDeleteRequests.empty())
   {
      return;
   }
   for (U32 index = 0; index < mDeleteRequests.size();)
   {
      DeleteRequest& request = mDeleteRequests[index];
      auto* object = dynamic_cast<o2dSceneObject*>(Sim::findObjectById(request.id));
      if (!object)
      {
         mDeleteRequests.erase_fast(index);
         continue;
      }
      request.ready = force || object->getHaltWhenDeletePending();
      index++;
   }
   if (mDeleteRequests.empty())
   {
      return;
   }
   // The deletes work on a copy: callbacks may queue more deletes (which wait for the next
   // run) or delete the graph itself. The entries of deleted objects drop out at the next run.
   const Vector<DeleteRequest> batch = mDeleteRequests;
   const SimObjectPtr<o2dSceneGraph> self(this);
   for (const DeleteRequest& request : batch)
   {
      if (request.ready)
      {
         deleteBatchEntry(request);
         if (self.isNull())
         {
            return;
         }
      }
   }
}

void o2dSceneGraph::deleteBatchEntry(const DeleteRequest& request)
{
   // A callback of an earlier entry may have deleted this one's object: it is looked up again,
   // and one that is gone is dropped without its callback.
   auto* object = dynamic_cast<o2dSceneObject*>(Sim::findObjectById(request.id));
   if (!object)
   {
      return;
   }
   char id[16];
   strFormat(id, sizeof(id), "%u", request.id);
   Con::callMethod(this, 2, "onSafeDelete", id);
   if (auto* still = dynamic_cast<o2dSceneObject*>(Sim::findObjectById(request.id)))
   {
      still->deleteObject();
   }
}

void registerO2DSceneGraph()
{
   ConsoleDeclareClass(o2dSceneGraph);
}
