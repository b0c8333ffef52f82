#pragma once
// One 2D scene: the scene objects simulated together. The graph keeps its objects in a ring in
// the order they joined and ticks them every 32 ms in three passes (before, during and after
// their integration), after running the deletes queued since the last tick. Its set membership
// holds its top-level objects; the ring holds every object, whatever group it sits in.
//
// Callbacks run inside a pass may delete any object, or the graph: a pass walks the live ring
// through a cursor that the removal of an object moves on, and stops when the graph is gone.

#include "O2D/o2dObjectStream.h"
#include "O2D/o2dSceneContainer.h"
#include "O2D/o2dVector.h"
#include "core/iTickable.h"
#include "sim/simObjectPtr.h"
#include "sim/simSet.h"

class o2dPhysics;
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
   static void clearLastAdded();
   // The scene that scene objects registered outside any scene join, or null; it is forgotten
   // when deleted.
   static o2dSceneGraph* getDefaultSceneGraph();
   static void setDefaultSceneGraph(o2dSceneGraph* graph);

   // Joins the object to this scene (leaving any scene it is in first), gives it a serial id
   // and integrates it once at elapsed 0.
   void addToScene(o2dSceneObject* object, bool callScript = true);
   void removeFromScene(o2dSceneObject* object);
   // A scene object joins (or leaves) as by addToScene (or removeFromScene), a group of scene
   // objects with all its members; false, changing nothing, for anything else.
   bool addObjectOrGroup(SimObject* object);
   bool removeObjectOrGroup(SimObject* object);
   // Removes every object, the latest first; deletes them when asked.
   void clearScene(bool deleteObjects);
   // A bin size that is a finite number above 0 and a count of 1 to 4,096 bins a side.
   static bool isValidBinLayout(F32 binSize, S32 binCount);
   // Sets up the spatial bins, deleting every object of an initialised scene first. A layout
   // that isValidBinLayout refuses is refused with a warning, and the defaults are used.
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
   // Null once it has left the scene or been deleted.
   o2dSceneObject* getGlobalTileMap() const;
   // Advanced once per scene tick: what tile bodies stamp to be placed once a tick.
   U32 getTickCount() const { return mTickCount; }
   // While above 0 the scene is held: paths keep their riders on their start nodes. It is 0 from
   // construction, and nothing in the engine raises it.
   U32 getHoldCount() const { return mHoldCount; }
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
   void setDebugMask(S32 mask) { mDebugMask = mask; }
   // The objects of the ring, oldest first; null after the last.
   o2dSceneObject* getFirstSceneObject() const;
   o2dSceneObject* getNextSceneObject(const o2dSceneObject* object) const;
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

   // ---- Picks (o2dSceneGraphPick.cpp) ----------------------------------------------------------
   // Each empties the pick lists, then lists the objects found front to back, layer 0 first, in
   // getPickList(); returns how many. An object is tested when its graph group is in groupMask
   // and its layer in layerMask; exclude, when not null, is never found.
   // The objects whose bounds hold the point (and whose image is not clear there); while the
   // layer check is on, only those that take mouse events.
   U32 pickPoint(const o2dVector& point, U32 groupMask, U32 layerMask, bool showInvisible,
                 const o2dSceneObject* exclude);
   // The objects the segment meets, the one met first first.
   U32 pickLine(const o2dVector& start, const o2dVector& end, U32 groupMask, U32 layerMask, bool showInvisible,
                const o2dSceneObject* exclude);
   // The objects whose bodies overlap the rectangle between the two corners.
   U32 pickRect(const o2dVector& corner1, const o2dVector& corner2, U32 groupMask, U32 layerMask,
                bool showInvisible, const o2dSceneObject* exclude);
   // The objects whose bodies overlap the circle; a radius that is not above 0 is refused.
   U32 pickRadius(const o2dVector& centre, F32 radius, U32 groupMask, U32 layerMask, bool showInvisible,
                  const o2dSceneObject* exclude);
   const Vector<o2dSceneObject*>& getPickList() const { return mPickList; }
   void clearPickLists();
   // One switch for the whole program, off at start.
   static void setLayerCheck(bool check);
   static bool getLayerCheck();

   // ---- Scene files (o2dSceneGraphFile.cpp) ----------------------------------------------------
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DSG");
   // Replaces the scene's contents with those of a binary scene file. A file that cannot be
   // opened leaves the scene as it was; any other failure leaves it empty.
   bool loadScene(const char* fileName);
   // Runs every queued safe delete, then writes the scene's settings and objects.
   bool saveScene(const char* fileName);
   // The "2DSG" part: the settings, then each object's class name and part.
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy);
   // Nothing, successfully, when saveKey is the key of the pass that last wrote the graph.
   bool saveStream(Stream& stream, U32 saveKey, U32 firstSerialiseId);
   // Script text of the scene without its tile map; the objects are numbered in "mountID" while
   // they are written, so that performPostInit can mount them again.
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   // After a saved script of the scene has run: restores the mounts and forgets the numbers.
   void performPostInit();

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
   // The ring in order, rebuilt when it changed other than by an object joining at its end, and
   // the objects the before and after passes have work for, rebuilt when their needs changed.
   void refreshTickOrder();
   bool tickOrdersCurrent() const { return mTickOrderCurrent && mPassOrdersCurrent; }
   // Appends an object joining at the end of the ring to the orders that are current.
   void appendToTickOrders(o2dSceneObject* object);
   // Appends the object to the before and after orders it has work in.
   void appendToPassOrders(o2dSceneObject* object);
   // Asks for the object a walk of order reaches some steps after its position-th object, so
   // that it is in the cache by then; nothing once the orders changed during the walk.
   void fetchAhead(const Vector<o2dSceneObject*>& order, U32 position, bool wholeObject) const;
   // False when the graph was deleted during the pass.
   template <Pass ThePass>
   bool runPass();
   // Runs the pass for one object of the ring, after moving the pass's cursor past it.
   template <Pass ThePass>
   void passObject(o2dSceneObject* object, F32 sceneTime);
   // Called by an object leaving the ring, so a pass in progress goes on with the next one.
   void onLeaveRing(o2dSceneObject* object);
   void deleteBatchEntry(const DeleteRequest& request);
   // Whether a group that is a member of this scene holds the object at any depth.
   bool holdsInGroups(SimObject* object);
   // The candidates of pickLayerLists, layer by layer, that overlap the probe body; probeArea,
   // when given, is the rectangle the probe fills.
   U32 pickOverlapping(o2dPhysics& probe, const RectF* probeArea);

   // The "2DSG" record's readers and writers (o2dSceneGraphFile.cpp).
   struct StreamFormat;
   // The reading of loadStream, which marks the scene as loading around it.
   bool loadSettingsAndObjects(Stream& stream, o2dLoadedObjects& loaded);
   // Reads the object entries of a scene file into this scene.
   bool loadObjects(Stream& stream, U32 count, o2dLoadedObjects& loaded);

   bool mInitialised = false;
   bool mScenePaused = false;
   // While a scene file loads: objects keep the serial ids the file gives them, and one that
   // leaves the scene leaves the list in which mounts find their parents.
   bool mLoadingScene = false;
   o2dLoadedObjects* mLoadingObjects = nullptr;
   U32 mLastSaveKey = 1;
   // The serialise id of the first object the save in progress writes.
   U32 mFirstSerialiseId = 1;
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
   // The ring's objects in order while mTickOrderCurrent: objects lie apart in memory and each
   // holds the next one's address, so a walk of the ring alone waits on every object in turn.
   Vector<o2dSceneObject*> mTickOrder;
   bool mTickOrderCurrent = false;
   // The objects of mTickOrder whose needsPreIntegrate (or needsPostIntegrate) held, in ring
   // order, while mPassOrdersCurrent: the passes visit these alone while nothing changes, as
   // the others' calls would do nothing.
   Vector<o2dSceneObject*> mPreOrder;
   Vector<o2dSceneObject*> mPostOrder;
   bool mPassOrdersCurrent = false;
   // Cleared when the map is deleted.
   SimObjectPtr<o2dSceneObject> mGlobalTileMap;
   U32 mTickCount = 0;
   U32 mHoldCount = 0;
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
   Vector<o2dSceneObject*> mPickList;
   Vector<o2dSceneObject*> mPickLayerLists[LayerCount];
   SimSet mMouseLockedObjects;
};
