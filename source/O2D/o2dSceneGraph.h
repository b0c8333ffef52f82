#pragma once
// One 2D scene: the scene objects simulated together. The graph keeps its objects in a ring in
// the order they joined and ticks them every 32 ms in three passes (before, during and after
// their integration), after running the deletes queued since the last tick. Its set membership
// holds its top-level objects; the ring holds every object, whatever group it sits in.
//
// Callbacks run inside a pass may delete any object, or the graph: a pass walks the live ring
// through a cursor that the removal of an object moves on, and stops when the graph is gone.

#include "O2D/o2dSceneContainer.h"
#include "O2D/o2dVector.h"
#include "core/iTickable.h"
#include "sim/simObjectPtr.h"
#include "sim/simSet.h"

class o2dSceneObject;
class o2dSceneWindow;
class o2dBaseDatablock;

// What one tick or frame of a scene counted; the scene window's banner shows the last tick's.
struct o2dDebugStats
{
   U32 potentialRender;
   U32 actualRender;
   F32 renderHitPercent;
   U32 sortedObjects;
   U32 potentialCollisions;
   U32 actualCollisions;
   F32 collisionHitPercent;
   U32 contacts;
   U32 particlesFree;
   U32 particlesUsed;
   U32 binRelocations;
   U32 binSearches;
   U32 binCollisionSearches;
};

class o2dSceneGraph : public SimSet, public ITickable
{
   typedef SimSet Parent;

public:
   ConsoleClass(o2dSceneGraph);
   static void initPersistFields();

   static constexpr F32 TickSeconds = 0.032f;
   static constexpr U32 LayerCount = 32;

   o2dSceneGraph();
   ~o2dSceneGraph() override;

   bool onAdd() override;
   void onRemove() override;
   // A member of another scene, or of one of this scene's groups, moves to the top level here.
   void addObject(SimObject* object) override;

   // The scene graph whose onAdd ran last, or null.
   static o2dSceneGraph* getLastAdded();

   // Joins the object to this scene (leaving any scene it is in first), gives it a serial id
   // and integrates it once at elapsed 0.
   void addToScene(o2dSceneObject* object, bool callScript = true);
   void removeFromScene(o2dSceneObject* object);
   // Removes every object, the latest first; deletes them when asked.
   void clearScene(bool deleteObjects);
   // Sets up the spatial bins, deleting every object of an initialised scene first. A bin size
   // that is not a finite number above 0, or a count outside 1 to 4,096, is refused with a
   // warning, and the defaults are used.
   void initialise(F32 binSize, S32 binCount, bool useLayerSorting, bool lastInFrontSorting);
   // Sets up the bins anew, keeping the objects; a bad size or count changes nothing.
   void resizeContainerBins(F32 binSize, S32 binCount);
   o2dSceneContainer& getContainer() { return mContainer; }
   // force is scaled by each object's mass when gravitic.
   void setConstantForce(const o2dVector& force, bool gravitic);
   // Queues a safe delete, once per object.
   void addDeleteRequest(o2dSceneObject* object);
   // Deletes the queued objects whose haltWhenDeletePending is set, or all with force.
   void processDeleteRequests(bool force);

   void setScenePause(bool paused) { mScenePaused = paused; }
   bool getScenePause() const { return mScenePaused; }
   F32 getSceneTime() const { return mSceneTime; }
   U32 getSceneObjectCount() const { return mObjectCount; }
   o2dSceneObject* getGlobalTileMap() const { return mGlobalTileMap; }
   const o2dVector& getConstantForce() const { return mConstantForce; }
   bool getConstantForceActive() const { return mConstantForceActive; }
   bool getConstantForceGravitic() const { return mConstantForceGravitic; }
   bool getLastInFrontSorting() const { return mLastInFrontSorting; }
   bool getUseLayerSorting() const { return mUseLayerSorting; }
   F32 getContainerBinSize() const { return mContainerBinSize; }
   S32 getContainerBinCount() const { return mContainerBinCount; }
   const o2dDebugStats& getDebugStats() const { return mLastDebugStats; }
   // The key of a new save pass: each object and body is written once per key. Every scene takes
   // its keys from one count for the whole run, so a class level that recorded the key of a pass in
   // one scene is written whole by any later pass, in whichever scene the object is by then.
   static U32 nextSaveKey();
   // What the frame being drawn counts into.
   o2dDebugStats& getCurrentDebugStats() { return mDebugStats; }
   U32 getMaxBinRelocations() const { return mMaxBinRelocations; }
   U32 getMaxBinCollisionSearches() const { return mMaxBinCollisionSearches; }
   S32 getDebugMask() const { return mDebugMask; }
   // The objects that get every mouse event of the scene's windows wherever the mouse is.
   SimSet& getMouseLockedObjects() { return mMouseLockedObjects; }

   // ---- Scene windows --------------------------------------------------------------------------
   void attachSceneWindow(o2dSceneWindow* window);
   void detachSceneWindow(o2dSceneWindow* window);
   bool isSceneWindowAttached(const o2dSceneWindow* window) const;
   // Each attached window resets its scene graph.
   void detachAllSceneWindows();
   // The window drawing this scene now, or null.
   o2dSceneWindow* getCurrentRenderWindow() const { return mCurrentRenderWindow; }
   void setCurrentRenderWindow(o2dSceneWindow* window) { mCurrentRenderWindow = window; }

   // ---- Drawing and draw order (o2dSceneGraphRender.cpp) ---------------------------------------
   enum DrawOrderCommand : S32
   {
      DrawOrderFront = 0,
      DrawOrderBack,
      DrawOrderForward,
      DrawOrderBackward,
      DrawOrderInvalid,
   };
   static DrawOrderCommand getDrawOrderCommand(const char* name);
   // Draws the objects of the selected layers and groups in view, layers 31 to 0.
   void renderView(U32 layerMask, U32 groupMask, o2dDebugStats& stats, const RectF& viewArea);
   // Moves the object inside its layer; true when anything changed.
   bool setLayerDrawOrder(o2dSceneObject* object, DrawOrderCommand command);
   // The same across layers.
   bool setSceneDrawOrder(o2dSceneObject* object, DrawOrderCommand command);

   // ITickable.
   void processTick() override;
   void interpolateTick(F32 delta) override;
   void advanceTime(F32) override {}

private:
   friend class o2dSceneObject;

   struct DeleteRequest
   {
      SimObjectId id;
      bool ready;
   };

   enum class Pass
   {
      Pre,
      Integrate,
      Post,
   };

   // Whether a pass ticks the object (its flags, its mount parent's, its first tick).
   static bool takesPart(const o2dSceneObject* object);
   // False when the graph was deleted during the pass.
   bool runPass(Pass pass);
   // Called by an object leaving the ring, so a pass in progress goes on with the next one.
   void onLeaveRing(o2dSceneObject* object);
   void deleteBatchEntry(const DeleteRequest& request);
   bool holdsInGroups(SimObject* object);

   bool mInitialised = false;
   bool mScenePaused = false;
   bool mConstantForceActive = false;
   bool mConstantForceGravitic = false;
   bool mUseLayerSorting = true;
   bool mLastInFrontSorting = true;
   U32 mObjectCount = 0;
   F32 mSceneTime = 0.0f;
   o2dVector mConstantForce;
   S32 mDebugMask = 0;
   S32 mNextSerialId = 0;
   F32 mContainerBinSize = 0.0f;
   S32 mContainerBinCount = 0;
   // Head of the ring: never registered, ticked or drawn.
   o2dSceneObject* mObjectRing = nullptr;
   // The next object of the pass in progress, or null.
   o2dSceneObject* mPassCursor = nullptr;
   o2dSceneObject* mGlobalTileMap = nullptr;
   o2dDebugStats mDebugStats{};
   o2dDebugStats mLastDebugStats{};
   U32 mMaxBinRelocations = 0;
   U32 mMaxBinCollisionSearches = 0;
   // The `config` field, read by onAdd only: any 2D datablock may be named there.
   o2dBaseDatablock* mConfigDatablock = nullptr;
   Vector<DeleteRequest> mDeleteRequests;
   S32 mLayerSortMode[LayerCount];
   o2dSceneContainer mContainer;
   Vector<o2dSceneWindow*> mSceneWindows;
   o2dSceneWindow* mCurrentRenderWindow = nullptr;
   Vector<o2dSceneObject*> mRenderLayerLists[LayerCount];
   SimSet mMouseLockedObjects;
};
