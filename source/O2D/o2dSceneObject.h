#pragma once
// The base of every 2D thing that lives in a scene. It carries the object's render settings
// (layer, group, visibility, blending), its body (one embedded o2dPhysics), its link points, its
// world limit and lifetime, and its place in one scene graph's ring of objects. The scene graph
// ticks it through three virtual passes; scripts reach it through its fields.
//
// The object's own source files: o2dSceneObject.cpp (life, membership, placement, link points),
// o2dSceneObjectTick.cpp (the tick passes), o2dSceneObjectFields.cpp (the script fields and
// the configuration datablock they apply), o2dSceneObjectStream.cpp (its "2DSO" stream part),
// o2dSceneObjectCopy.cpp (copies, clones, copy files and saved scripts) and
// o2dSceneObjectBlend.cpp (scale, fade and blending), o2dSceneObjectPlacement.cpp (the script
// methods that place it, its origin and pixel picking), o2dSceneObjectMembership.cpp (joining
// scenes, state flags, layers), o2dSceneObjectMount.cpp (mounts), o2dSceneObjectTargets.cpp
// (movement targets and turning over time), o2dSceneObjectVelocity.cpp (velocities),
// o2dSceneObjectCollisionSettings.cpp and o2dSceneObjectPhysicsSettings.cpp (how it collides and
// its material), o2dSceneObjectWorldLimit.cpp (world limit and lifetime) and
// o2dSceneObjectQueries.cpp (points, safe delete, clones), o2dSceneObjectEvents.cpp (timers,
// the update and mouse callbacks, attached GUI controls and behaviour lookup) and
// o2dSceneObjectDebug.cpp (debug modes and the overlays the base renderObject draws).

#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dPhysics.h"
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObjectDatablock.h"
#include "math/color.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platform/profiler.h"
#include "sim/behaviorComponent.h"
#include "sim/simObjectPtr.h"

#include <bit>
#include <memory>
#include <type_traits>
#include <typeinfo>

class GuiControl;
class o2dSceneObjectGroup;
class o2dSceneWindow;
struct GuiEventInfo;
struct o2dSceneBinReference;

class o2dSceneObject : public BehaviorComponent
{
   typedef BehaviorComponent Parent;

public:
   ConsoleClass(o2dSceneObject);
   static void initPersistFields();

   enum WorldLimitMode : S32
   {
      WorldLimitOff = 0,
      WorldLimitNull,
      WorldLimitRigid,
      WorldLimitBounce,
      WorldLimitClamp,
      WorldLimitSticky,
      WorldLimitKill,
      WorldLimitInvalid,
   };
   static constexpr F32 MaxWorldLimitSize = 10000.0f;
   static constexpr U32 MaxLayers = 32;

   // A point of the object's own space (-1 and +1 are its edges) that mounts and scripts use.
   struct LinkPoint
   {
      U32 id;
      U32 useCount;
      o2dVector localPosition;
      o2dVector worldPosition;
   };

   o2dSceneObject();
   ~o2dSceneObject() override;
   // Scene objects of every class come from large-page blocks, in the order they are made
   // (o2dSceneObjectPool.cpp).
   static void* operator new(dsize_t size);
   static void operator delete(void* memory, dsize_t size);

   bool onAdd() override;
   void onRemove() override;
   bool defersAddBehaviors() const override { return true; }

   // ---- Placement (subclasses override these) -------------------------------------------------
   virtual void setArea(const o2dVector& corner1, const o2dVector& corner2);
   virtual void setPosition(const o2dVector& position);
   // Places the object at a world position, also while it is placed by canvas pixels.
   void setWorldPosition(const o2dVector& position);
   virtual void setRotation(F32 degrees);
   virtual void setFlip(bool flipX, bool flipY);
   virtual void setFlipX(bool flipX) { setFlip(flipX, mFlipY); }
   virtual void setFlipY(bool flipY) { setFlip(mFlipX, flipY); }
   virtual void setSize(const o2dVector& size);
   // Keeps the object's place: its canvas position when it is placed by canvas, else its world
   // position.
   void setOrigin(const o2dVector& origin);
   void setSortPoint(const o2dVector& point) { mSortPoint = o2dVector(point.x, point.y); }
   void setZLevel(S32 zLevel) { mZLevel = zLevel; }
   // Refuses a coordinate outside -1..+1, else gives the body that polygon.
   virtual void setCollisionPolyCustom(U32 count, const o2dVector* points);
   // Queues the delete in a scene graph; deletes at once outside one.
   virtual void safeDelete();
   // Rebuilds what follows from the object's place; recalculates the link points when asked.
   // integrateObject's short route for mounted children does not call it (see there).
   virtual void updateSpatialConfig(bool recalculateLinkPoints);

   // ---- Tick ------------------------------------------------------------------------------------
   // delta is the part of a tick by which the drawn state lies behind the last tick.
   virtual void interpolateTick(F32 delta);
   virtual void preIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats);
   // A mounted child that onlyFollowsMount takes a short route through it, which leaves out the
   // steps that do nothing for it, calling neither updateLocalPhysics nor updateSpatialConfig.
   // The scene's pass takes that route itself for the classes that integratesAsTheBase.
   virtual void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats);
   virtual void postIntegrate(F32 sceneTime, F32 elapsed, o2dDebugStats& stats);
   // Whether preIntegrate or postIntegrate may do anything for the object as it stands: the scene
   // passes over the others. A change to what these read calls tickNeedsChanged.
   virtual bool needsPreIntegrate() const;
   virtual bool needsPostIntegrate() const { return mUpdateCallback; }
   virtual void updateLocalPhysics(F32 elapsed, o2dDebugStats& stats);
   // Whether the object's integration, as it stands, only moves it after its mount parent: it has
   // no motion, fade, scale, limit, lifetime, collision sends, camera or control of its own to
   // step, and the profiler is idle, so the blocks left out are not missed.
   bool onlyFollowsMount() const { return onlyFollowsMountBeside(StepClassIntegration); }
   // The scene's and the object's constant forces into the net velocity, then the velocity update.
   void applyForces(F32 elapsed);
   // Counts the lifetime down and safe-deletes the object when it runs out.
   void updateLifetime(F32 elapsed);
   // The blend colour's alpha moves to targetAlpha over seconds of rendered ticks.
   void startFade(F32 targetAlpha, F32 seconds, bool callback);
   // The scale moves to target over seconds.
   void startScale(const Point2F& target, F32 seconds, bool callback);
   const Point2F& getScale() const { return mCurrentScale; }

   // ---- Collisions (o2dSceneObjectCollision.cpp) ----------------------------------------------
   // Finds what the object meets over elapsed seconds and answers it: with physics sending, only
   // the earliest collision, which stops the sweep (true); else every collision, in time order,
   // without stopping the object (false). status receives the collision answered.
   virtual bool checkCollisionSend(F32 elapsed, o2dCollisionStatus& status, o2dDebugStats& stats);
   // The response and the notifications of one collision.
   virtual void processCollisionStatus(o2dCollisionStatus& status, o2dDebugStats& stats);
   // Every collision of the list, earliest first; none stops the object.
   virtual void processAllCollisionStatus(Vector<o2dCollisionStatus>& statuses, o2dDebugStats& stats);
   // The detection of a body whose mode is CUSTOM; the base meets nothing.
   virtual bool onCustomCollisionDetection(F32 elapsed, o2dCollisionStatus& status);
   // The response of a side whose mode is CUSTOM; the base only marks the status handled.
   virtual void onCustomCollisionResponse(o2dCollisionStatus& status);
   // The script callback "onCollision".
   virtual void onScriptCollision(const o2dCollisionStatus& status);
   // Every processed collision, either side, for the object's own code.
   virtual void onCollision(const o2dCollisionStatus&) {}
   // The shapes that a sender over area meets in this object.
   virtual const Vector<o2dPhysics*>& getCollisionAreaPhysics(const RectF& area);
   // The earliest collision over elapsed seconds, without any response (the last of equal times).
   bool castCollision(F32 elapsed, o2dCollisionStatus& status);
   // Every collision over elapsed seconds, earliest first, left in getCollisionStatuses().
   bool castCollisionList(F32 elapsed);
   Vector<o2dCollisionStatus>& getCollisionStatuses() { return mCollisionStatuses; }
   // Tests the four edges of the world limit and answers those the object meets.
   void updateWorldLimit(F32 elapsed);
   void handleWorldLimit(const char* edgeName, o2dCollisionStatus& status);
   bool getNoCollisionResponse() const { return mNoCollisionResponse; }
   void setNoCollisionResponse(bool off) { mNoCollisionResponse = off; }

   // ---- Streams, copies and saved scripts -------------------------------------------------------
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DSO");
   // Reads the serialise id and the "2DSO" part, then applies it; copy keeps the serial id the
   // object has. A subclass reads its parent's part first.
   virtual bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy);
   // Writes the serialise id and the "2DSO" part; nothing, successfully, when saveKey is the key
   // of the pass that last wrote the object.
   virtual bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId);
   U32 getSerialiseId() const { return mSerialiseId; }
   // After a scene load: mounts the object to the objects whose "mountID" matches its "mountToID".
   virtual void postInit();
   void copyTo(SimObject* object) override;
   bool writeField(StringTableEntry fieldName, const char* value) override;
   // The registered fields, then every dynamic field.
   void writeFields(Stream& stream, U32 tabStop) override;
   // A mounted object first stores what its mount restores: its rotation relative to the parent
   // and the dynamic field "mountToID".
   void write(Stream& stream, U32 tabStop, U32 flags = 0) override;
   // A new object of the same class in the same scene, registered; null when that fails.
   o2dSceneObject* clone(bool copyFields);
   // Overwrites this object with the state of source, an object of the same class in a scene.
   bool copy(o2dSceneObject* source, bool copyFields);
   bool loadCopy(const char* fileName);
   bool saveCopy(const char* fileName);

   // ---- Scale and blending --------------------------------------------------------------------
   // The drawn scale, which is also the collision polygon's.
   void setScale(const Point2F& scale);
   void stopFade();
   void setBlending(bool enabled, S32 srcFactor, S32 dstFactor);
   void setBlendColor(const ColorF& color) { mBlendColor = color; }
   bool getBlendingEnabled() const { return mBlendingEnabled; }
   S32 getSrcBlendFactor() const { return mSrcBlendFactor; }
   S32 getDstBlendFactor() const { return mDstBlendFactor; }
   // The GL blend state an object draws with: its blend function and colour while blending is
   // on, else no blending and white.
   void setBlendOptions() const;
   // No blending and white: the state drawing leaves behind.
   static void resetBlendOptions();

   // ---- Membership, layers and flags ------------------------------------------------------------
   o2dSceneGraph* getSceneGraph() const { return mSceneGraph; }
   // The group the object belongs to, set by that group; null for none.
   o2dSceneObjectGroup* getSceneObjectGroup() const;
   void setSceneObjectGroup(o2dSceneObjectGroup* group);
   void setLayer(S32 layer);
   void setGroup(S32 group);
   S32 getLayer() const { return mLayer; }
   S32 getGraphGroup() const { return mGraphGroup; }
   U32 getLayerMask() const { return mLayerMask; }
   U32 getGraphGroupMask() const { return mGraphGroupMask; }
   bool getPaused() const { return mPaused; }
   void setPaused(bool paused) { mPaused = paused; }
   bool getVisible() const { return mVisible; }
   void setVisible(bool visible) { mVisible = visible; }
   F32 getTimeMod() const { return mTimeMod; }
   void setTimeMod(F32 timeMod) { mTimeMod = timeMod; }
   bool getFlipX() const { return mFlipX; }
   bool getFlipY() const { return mFlipY; }
   bool isOwnerManaged() const { return mOwnerManaged; }
   void setOwnerManaged(bool managed) { mOwnerManaged = managed; }
   bool isDeletePending() const { return mDeletePending; }
   bool getHaltWhenDeletePending() const { return mHaltWhenDeletePending; }
   void setHaltWhenDeletePending(bool halt) { mHaltWhenDeletePending = halt; }
   bool getTickedOnce() const { return mTickedOnce; }
   S32 getSerialId() const { return mSerialId; }
   o2dSceneObject* getMountParent() const { return mMountParent; }
   bool getMountOwned() const { return mMountOwned; }
   bool getIsMounted() const { return mMountParent != nullptr; }
   void setUpdateCallback(bool on);
   bool getUseMouseEvents() const { return mUseMouseEvents; }

   // ---- Lifetime and world limit ----------------------------------------------------------------
   void setLifetime(F32 seconds);
   F32 getLifetime() const { return mLifetime; }
   // Refuses the invalid mode and, for any mode but OFF, a box over MaxWorldLimitSize a side.
   void setWorldLimit(S32 mode, const o2dVector& minimum, const o2dVector& maximum, bool callback);
   // A box 25 times the object's size around its position, keeping the mode and callback flag.
   void setDefaultWorldLimit();
   S32 getWorldLimitMode() const { return mWorldLimitMode; }
   const o2dVector& getWorldLimitMin() const { return mWorldLimitMin; }
   const o2dVector& getWorldLimitMax() const { return mWorldLimitMax; }
   bool getWorldLimitCallback() const { return mWorldLimitCallback; }
   // The body standing for one side of the world limit: 0 left, 1 right, 2 top, 3 bottom.
   const o2dPhysics& getWorldLimitEdge(U32 edge);

   // ---- Collision settings (o2dSceneObjectCollisionSettings.cpp) ----------------------------------
   // A side that the class forbids is stored off, with a message naming the object.
   void setCollisionActive(bool send, bool receive);
   void setCollisionActiveSend(bool send);
   void setCollisionActiveReceive(bool receive);
   // The effective flags: off while collisions are suppressed.
   bool getCollisionActiveSend() const { return mCollisionActiveSend && !mCollisionSuppress; }
   bool getCollisionActiveReceive() const { return mCollisionActiveReceive && !mCollisionSuppress; }
   void setCollisionPhysics(bool send, bool receive);
   // The effective flags: off while physics is suppressed.
   bool getCollisionPhysicsSend() const { return mCollisionPhysicsSend && !mPhysics.getPhysicsSuppress(); }
   bool getCollisionPhysicsReceive() const
   {
      return mCollisionPhysicsReceive && !mPhysics.getPhysicsSuppress();
   }
   void setCollisionMasks(U32 groups, U32 layers);
   U32 getCollisionGroupMask() const { return mCollisionGroups; }
   U32 getCollisionLayerMask() const { return mCollisionLayers; }
   void setCollisionCallback(bool callback) { mCollisionCallback = callback; }
   bool getCollisionCallback() const { return mCollisionCallback; }
   void setCollisionSuppress(bool suppress)
   {
      mCollisionSuppress = suppress;
      ownStepsChanged();
   }
   bool getCollisionSuppress() const { return mCollisionSuppress; }
   // Refuses a component that is not above 0 or is above 1, with a message.
   void setCollisionPolyScale(const o2dVector& scale);
   // Refuses a scale of 0 or below, with a message.
   void setCollisionCircleScale(F32 scale);
   // Refuses a count outside 1 to 64, with a message.
   void setCollisionPolyPrimitive(S32 count);

   // ---- Physics settings (o2dSceneObjectPhysicsSettings.cpp) ----------------------------------------
   // Each refuses a value out of its range with a message and keeps the old one.
   void setDynamicFriction(F32 friction);
   void setRestitution(F32 restitution);
   void setDensity(F32 density);
   void setDamping(F32 damping);
   // Copies an o2dCollisionMaterialDatablock's values through the setters; an empty name does nothing.
   void setCollisionMaterial(const char* name);
   // A gravitic impulse is scaled by the mass first.
   void applyImpulse(const o2dVector& impulse, bool gravitic);

   // ---- Queries (o2dSceneObjectQueries.cpp) ---------------------------------------------------------
   // Local space is centred on the object, unrotated and divided by its half size.
   o2dVector getLocalPoint(const o2dVector& world) const;
   o2dVector getWorldPoint(const o2dVector& local) const;
   // Whether the world point lies within the collision bounds.
   virtual bool getIsPointInObject(const o2dVector& world) const;
   // A registered copy of this object with its fields and behaviours; null after reporting.
   o2dSceneObject* cloneWithBehaviors();
   // Two whole numbers stored for scripts only.
   void setRealPosition(S32 x, S32 y) { mRealPosition = Point2I(x, y); }
   const Point2I& getRealPosition() const { return mRealPosition; }
   // The path that carries the object, set and cleared by that path.
   void setAttachedPath(o2dSceneObject* path) { mAttachedPath = path; }
   o2dSceneObject* getAttachedPath() const { return mAttachedPath; }

   // ---- Link points -------------------------------------------------------------------------------
   // Reuses a link point at the same local position; returns its id.
   U32 addMountNode(const o2dVector& localPosition);
   // Releases one use; the last use removes it.
   void removeMountNode(S32 id);
   void removeAllMountNodes();
   // False, silently, when no link point has the id.
   bool setMountNode(S32 id, const o2dVector& localPosition);
   LinkPoint* findMountNode(S32 id);
   // The same, trying the index hint first; hint is left at the point's index. A child asks its
   // parent this every tick: its point stays put while the parent's points do.
   LinkPoint* findMountNode(S32 id, U32& hint);
   void calculateMountNodes(const o2dVector& position);
   const Vector<LinkPoint>& getLinkPoints() const { return mLinkPoints; }

   // ---- Mounts (o2dSceneObjectMount.cpp) -----------------------------------------------------------
   // Mounts this object at a link point of parent made or reused at offset; the link point's id,
   // or -1 when the mount is refused.
   S32 mount(o2dSceneObject* parent, const o2dVector& offset, F32 force, bool trackRotation, bool sendToMount,
             bool owned, bool inheritAttributes);
   // Mounts this object at parent's link point linkPointId; that id, or -1 when refused.
   S32 mount(o2dSceneObject* parent, S32 linkPointId, F32 force, bool trackRotation, bool sendToMount, bool owned,
             bool inheritAttributes);
   bool dismount();
   // Moves a mounted object toward its link point: rigidly, or closing force x elapsed of the way.
   void updateMount(F32 elapsed, bool sendToMount);
   // Pulls every rigidly mounted child onto its link point at once.
   void updateMountedChildren();
   // Tells every mounted child that this object leaves its scene.
   void releaseMountedChildren();
   // When departing is the mount parent: an owned mount safe-deletes the child, then it dismounts.
   virtual void onMountParentRemoved(o2dSceneObject* departing);
   F32 getMountForce() const { return mMountForce; }
   S32 getMountNodeId() const { return mMountNodeId; }
   bool getMountTrackRotation() const { return mMountTrackRotation; }
   bool getMountInheritAttributes() const { return mMountInheritAttributes; }
   void setMountForce(F32 force);
   void setMountTrackRotation(bool track) { mMountTrackRotation = track; }
   void setMountOwned(bool owned) { mMountOwned = owned; }
   void setMountInheritAttributes(bool inherit) { mMountInheritAttributes = inherit; }
   // The mounted children in the order they were mounted.
   const Vector<o2dSceneObject*>& getMountedChildren() const { return mMountChildren; }
   F32 getMountRotation() const { return mMountRotation; }
   void setMountRotation(F32 degrees);
   F32 getAutoMountRotation() const { return mAutoMountRotation; }
   void setAutoMountRotation(F32 degreesPerSecond);

   // ---- Pixel picking (o2dSceneObjectPlacement.cpp) ---------------------------------------------
   // Objects constructed from now on start pixel-perfect or not.
   static void setDefaultPixelPerfect(bool pixelPerfect);
   static bool getDefaultPixelPerfect();
   virtual void setPixelPerfect(bool pixelPerfect) { mPixelPerfect = pixelPerfect; }
   bool getPixelPerfect() const { return mPixelPerfect; }
   // The opacity of the object's image at the world point; an object without an image is opaque.
   virtual U8 getPixelAlphaAt(F32 x, F32 y);
   // The world point in pixels of a frame of the given size, from the image's top-left corner.
   virtual void worldToLocalPixel(F32 x, F32 y, F32 frameWidth, F32 frameHeight, F32& outX, F32& outY) const;
   // Pixels per world unit of the object's current image.
   virtual void updatePixelScale() { mPixelScale.set(1.0f, 1.0f); }
   const Point2F& getPixelScale() const { return mPixelScale; }

   // ---- Mouse lock and loop moves ---------------------------------------------------------------
   // Outside a scene graph reports an error and changes nothing.
   void setMouseLocked(bool locked);
   bool getMouseLocked() const { return mMouseLocked; }
   S32 getLoopMoveCount() const { return mLoopMoveCount; }
   void countLoopMove() { mLoopMoveCount++; }

   // ---- Timers, callbacks and attached controls (o2dSceneObjectEvents.cpp) -------------------------
   // "onTimer" every period of simulation time, replacing a running timer. A period below 1 ms
   // runs every 1 ms: a period of 0 would post each next event at the current time forever.
   void setTimerOn(S32 periodMs);
   void setTimerOff();
   U32 getTimerEventId() const { return mTimerEventId; }
   bool getUpdateCallback() const { return mUpdateCallback; }
   void setUseMouseEvents(bool use) { mUseMouseEvents = use; }
   bool getClickable() const { return mClickable; }
   void setClickable(bool clickable) { mClickable = clickable; }
   // The mouse callback name from a scene window, with the event's modifier bits, the world point
   // and the click count; useMouseEvents is the window's to test.
   virtual void onMouseEvent(const char* name, const GuiEventInfo& event, const o2dVector& worldPoint);
   // Makes the control a child of the window, placed over this object each tick: covering its
   // world clip box with sizeControl, else centred on it and shifted by the GUI offset.
   void attachGui(GuiControl* control, o2dSceneWindow* window, bool sizeControl);
   void detachGui();
   void setGuiOffset(const Point2I& offset);
   void updateAttachedGui()
   {
      if (!mAttachedGui.isNull() && !mAttachedWindow.isNull())
      {
         placeAttachedGui();
      }
   }
   GuiControl* getAttachedGui() const;
   o2dSceneWindow* getAttachedWindow() const;

   // ---- Configuration ---------------------------------------------------------------------------
   // Applies the named o2dSceneObjectDatablock's settings; an empty name clears the configuration.
   void setConfigDatablock(const char* name);
   o2dSceneObjectDatablock* getConfigDatablock() const { return mConfigDatablock; }

   // ---- Debug drawing (o2dSceneObjectDebug.cpp) ---------------------------------------------------
   enum DebugMode : U32
   {
      DebugBanner = 0,
      DebugBounds,
      DebugLinkPoints,
      DebugMount,
      DebugWorldLimit,
      DebugCollisionBounds,
      DebugContactHistory,
      DebugSortPoint,
      DebugModeCount,
   };
   // Bit n shows debug mode n; the object shows its own modes and its scene graph's.
   U32 getDebugMask() const { return mDebugMask; }
   void setDebugMask(U32 mask) { mDebugMask = mask; }
   // Draws the object into the view; viewIntersection is the part of the view it covers. Every
   // class draws its content, then calls the base, which draws the debug overlays.
   virtual void renderObject(const RectF& viewArea, const RectF& viewIntersection);

   // ---- Spatial state (o2dSceneObjectSpatial.cpp) ------------------------------------------------
   // Works out the local corners and bounds from the size and flips, when those have changed.
   void updateLocalCorners();
   // Places the world corners and the clip box around them at position.
   void updateWorldClip(const o2dVector& position);
   // Whether renderObject only queues its drawing in the scene's quad batch while the render has
   // it open; the render flushes the batch before drawing any object that does not.
   virtual bool queuesQuads() const { return false; }
   const o2dVector* getLocalCorners() const { return mLocalCorners; }
   const o2dVector* getWorldCorners() const { return mWorldCorners; }
   const RectF& getLocalBounds() const { return mLocalBounds; }
   const RectF& getWorldClip() const { return mWorldClip; }
   // The box the scene's bins sort the object by: the world clip, widened around a collision circle.
   const RectF& getCollisionClip() const { return mCollisionClip; }
   const o2dVector& getOrigin() const { return mOrigin; }
   const o2dVector& getSortPoint() const { return mSortPoint; }
   S32 getZLevel() const { return mZLevel; }
   bool getAlwaysInScope() const { return mAlwaysInScope; }
   void setAlwaysInScope(bool always);
   bool getQueryable() const { return mQueryable; }
   void setQueryable(bool queryable) { mQueryable = queryable; }
   F32 getLineHitTime() const { return mLineHitTime; }
   const o2dVector& getLineHitNormal() const { return mLineHitNormal; }
   // Positions given to setPosition are canvas pixels from then on.
   void setCanvasPositioning(bool on) { mCanvasPositioning = on; }
   bool getCanvasPositioning() const { return mCanvasPositioning; }
   bool isStatic() const { return mPhysics.isStatic(); }
   // The scene window whose camera follows this object, set and cleared by that window.
   void attachCameraWindow(o2dSceneWindow* window)
   {
      mCameraWindow = window;
      ownStepsChanged();
   }
   void detachCameraWindow()
   {
      mCameraWindow = nullptr;
      ownStepsChanged();
   }
   // Lets the window whose camera follows this object dismount it.
   void dismountCameraWindow();

   o2dPhysics& getPhysics() { return mPhysics; }
   const o2dPhysics& getPhysics() const { return mPhysics; }
   const ColorF& getBlendColor() const { return mBlendColor; }

   // The ring of a scene graph's objects, in the order they joined.
   o2dSceneObject* getSceneNext() const { return mSceneNext; }
   bool isInRing() const { return mSceneNext != this; }

private:
   // The body, whose own tick state comes last in it, just before the object's below.
   o2dPhysics mPhysics;

   // What the scene's tick reads and writes of each object, together after the body's, so that
   // a tick walks a few dense cache lines of each object, which the scene fetches ahead. Every
   // pass reads the first part (up to mUpdateCallback); a pass with nothing to do for an object
   // reads no more.
   o2dSceneObject* mSceneNext;
   o2dSceneObject* mScenePrev;
   o2dSceneObject* mMountParent = nullptr;
   SimObjectPtr<o2dSceneGraph> mSceneGraph;
   F32 mMountForce = 0.0f;
   F32 mTimeMod = 1.0f;
   bool mTickedOnce = false;
   bool mDeletePending = false;
   bool mHaltWhenDeletePending = true;
   bool mPaused = false;
   bool mMountOwned = true;
   bool mUpdateCallback = false;
   // The integration's steps of its own as OwnStep bits, kept by ownStepsChanged.
   U16 mOwnSteps = StepFirstTick | StepClassIntegration;
   // The integration's flags and states over time.
   bool mVisible = true;
   bool mFlipX = false;
   bool mFlipY = false;
   bool mFadeStepReady = false;
   bool mAutoMountRotationActive = false;
   bool mLifetimeActive = false;
   bool mMountTrackRotation = true;
   bool mMountInheritAttributes = true;
   bool mCollisionActiveSend = false;
   bool mCollisionSuppress = false;
   bool mAlwaysInScope = false;
   S32 mWorldLimitMode = WorldLimitOff;
   F32 mFadeTime = 0.0f;
   F32 mScaleTime = 0.0f;
   Point2F mCurrentScale{1.0f, 1.0f};
   o2dSceneWindow* mCameraWindow = nullptr;
   SimObjectPtr<GuiControl> mAttachedGui;
   SimObjectPtr<o2dSceneWindow> mAttachedWindow;
   // The mount and the link points.
   S32 mMountNodeId = 0;
   U32 mMountNodeIndex = 0;
   F32 mMountRotationOffset = 0.0f;
   o2dVector mMountOffset;
   F32 mMountRotation = 0.0f;
   Vector<LinkPoint> mLinkPoints;
   o2dMatrix mMountRotationMatrix;
   // The angle mMountRotationMatrix was worked out for: at first a signalling NaN, which no sum
   // of angles gives, so the first calculation always works it out.
   F32 mMountMatrixDegrees = std::bit_cast<F32>(0x7fa00000U);
   // Spatial state, rebuilt by updateSpatialConfig, and the scene container's hold on the object.
   o2dVector mOrigin;
   o2dVector mLocalCorners[4];
   // mLocalCorners - mOrigin, what the world corners turn.
   o2dVector mCornersAboutOrigin[4];
   // The size and flips mLocalCorners were worked out for; at first a signalling NaN, which no
   // size is, so the first update always works them out.
   F32 mLocalCornersWidth = std::bit_cast<F32>(0x7fa00000U);
   F32 mLocalCornersHeight = std::bit_cast<F32>(0x7fa00000U);
   bool mLocalCornersFlipX = false;
   bool mLocalCornersFlipY = false;
   o2dVector mWorldCorners[4];
   RectF mLocalBounds;
   RectF mWorldClip;
   F32 mWorldClipLeft = 0.0f;
   F32 mWorldClipRight = 0.0f;
   F32 mWorldClipTop = 0.0f;
   F32 mWorldClipBottom = 0.0f;
   RectF mCollisionClip;
   // Where each edge of the container box may go and keep its bin: the lowest and highest left,
   // right, top and bottom edge. Empty (1 to 0) where the container cannot tell cheaply.
   F32 mContainerKeepBounds[8] = {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
   o2dSceneBinReference* mContainerReference = nullptr;
   U32 mContainerBinRange[4] = {};

protected:
   // For the constructor of a class Self that integrates as the base does: the scene's pass may
   // take the short route itself for objects of Self. It always calls integrateObject for the
   // objects of any other class, such as one deriving from Self that has not said this of itself.
   template <class Self>
   void integratesAsTheBase()
   {
      static_assert(std::is_same_v<decltype(&Self::integrateObject), decltype(&o2dSceneObject::integrateObject)>,
                    "a class with an integrateObject of its own is called every tick");
      mBaseIntegrationClass = &typeid(Self);
   }
   // Image classes: the pixel opacity at a world point of a frame of that size, read by
   // frameAlpha(px, py) counted from the frame's top-left corner; 255 when pixel picking is off.
   template <typename FrameAlpha>
   U8 pixelAlphaAt(F32 x, F32 y, const RectI& frameArea, FrameAlpha frameAlpha) const;
   // Image classes: pixels per world unit of a frame of that area.
   void setPixelScaleFor(const RectI& frameArea);
   // Holds datablock as the configuration without applying its settings.
   void holdConfigDatablock(o2dSceneObjectDatablock* datablock) { mConfigDatablock = datablock; }

   // Whether the class lets its objects send and receive collisions; a class that forbids a side
   // clears its flag in its constructor.
   bool mCanSendCollision = true;
   bool mCanReceiveCollision = true;

private:
   friend class o2dSceneGraph;
   friend class o2dSceneContainer;

   struct WorldLimitEdges;

   // What an object's integration steps beside following its mount, one bit each: while none
   // is set and its body is at rest, it only follows its mount.
   enum OwnStep : U16
   {
      StepFirstTick = 1 << 0,
      StepCollisionSends = 1 << 1,
      StepFade = 1 << 2,
      StepScale = 1 << 3,
      StepMountTurn = 1 << 4,
      StepWorldLimit = 1 << 5,
      StepLifetime = 1 << 6,
      StepCamera = 1 << 7,
      StepControl = 1 << 8,
      // The object's class may integrate in a way of its own: until joining a scene shows that it
      // is the class that said integratesAsTheBase.
      StepClassIntegration = 1 << 9,
   };
   // Works mOwnSteps out again from the fields: whatever changes one of them calls it.
   void ownStepsChanged();
   // onlyFollowsMount, with the steps in ignored left out of the test. The scene's pass, which
   // ignores none, runs followMountOnly itself where this holds.
   bool onlyFollowsMountBeside(U32 ignored) const
   {
      return (mOwnSteps & ~ignored) == 0 && mMountParent && mPhysics.isAtRestForTick() &&
             !(mSceneGraph && mSceneGraph->getConstantForceActive()) && isProfilerIdle();
   }
   // Tells the scene that what needsPreIntegrate or needsPostIntegrate reads has changed.
   void tickNeedsChanged();
   void linkProcessBefore(o2dSceneObject* object);
   void linkProcessAfter(o2dSceneObject* object);
   // Takes the object out of its ring, leaving it linked to itself, and clears its mount parent.
   void unlinkProcess();
   void addMountedChild(o2dSceneObject* child);
   void removeMountedChild(o2dSceneObject* child);
   WorldLimitEdges& worldLimitEdges();
   void placeWorldLimitEdges();
   void setConstantForceKeepingGravitic(const o2dVector& force);
   // updateAttachedGui for an object with a control and a window.
   void placeAttachedGui();
   // integrateObject's full route, for an object that does not only follow its mount.
   void integrateEveryStep(F32 elapsed, o2dDebugStats& stats);
   // integrateObject for an object that onlyFollowsMount: its mount step and spatial updates,
   // without the calls that would do nothing and without profiler blocks.
   void followMountOnly(F32 elapsed);
   // The mount step towards the link point: the move, the turn and the inherited flags.
   void followLinkPoint(const LinkPoint& point, F32 elapsed, bool sendToMount);
   // What follows from a changed place: the corners, the clips and the bins. Without Profiled,
   // for code that runs only while the profiler is idle, it leaves out the blocks.
   template <bool Profiled>
   void placeSpatials();
   // The world corners and the clip box around them at position.
   void placeWorldClip(const o2dVector& position);
   // Works out mCornersAboutOrigin from the local corners and the origin.
   void placeCornersAboutOrigin();
   void worldPointOfLinkPoint(LinkPoint& point) const;

   // The script fields' setters and getters (o2dSceneObjectFields.cpp).
   struct Fields;
   // The "2DSO" record's readers, writer and applying (o2dSceneObjectStream.cpp).
   struct StreamFormat;
   // Saves into an in-memory stream and loads that into destination; false after reporting.
   bool copyThroughStream(o2dSceneObject& destination, const char* operation, const char* streamName);

   // The finding of collisions (o2dSceneObjectCollision.cpp): fills mCollisionStatuses.
   void gatherCollisions(F32 elapsed, o2dCollisionStatus& working);
   // Source and destination solve: the side wants a physics response.
   bool takesPhysicsResponse(bool physicsFlag) const;
   // "onCollision" with the texts of the other side read before any callback could delete it.
   void sendCollisionCallback(const o2dCollisionStatus& status, SimObjectId otherId, StringTableEntry ownName,
                              StringTableEntry otherName);

   // Render settings.
   U32 mDebugMask = 0;
   S32 mLayer = 0;
   S32 mGraphGroup = 0;
   U32 mLayerMask = 1;
   U32 mGraphGroupMask = 1;
   S32 mSerialId = 0;
   S32 mZLevel = 0;
   S32 mSrcBlendFactor = 0x302;
   S32 mDstBlendFactor = 0x303;
   ColorF mBlendColor{1.0f, 1.0f, 1.0f, 1.0f};
   o2dVector mSortPoint;

   // Fades and scales over time.
   F32 mFadeTargetAlpha = 0.0f;
   F32 mFadeStartAlpha = 0.0f;
   F32 mFadeElapsed = 0.0f;
   Point2F mStartScale;
   Point2F mTargetScale;
   F32 mScaleElapsed = 0.0f;

   // Flags.
   bool mFadeCallback = false;
   bool mScaleCallback = false;
   bool mOwnerManaged = false;
   bool mUseMouseEvents = false;
   bool mClickable = true;
   bool mBlendingEnabled = true;
   bool mCollisionActiveReceive = false;
   bool mCollisionPhysicsSend = true;
   bool mCollisionPhysicsReceive = true;
   bool mCollisionCallback = false;
   bool mNoCollisionResponse = false;
   bool mWorldLimitCallback = false;
   U32 mCollisionLayers = ~0U;
   U32 mCollisionGroups = ~0U;

   // Lifetime and world limit.
   F32 mLifetime = 0.0f;
   o2dVector mWorldLimitMin;
   o2dVector mWorldLimitMax;
   // Made, and placed, when the limit is first tested: most objects never have one.
   std::unique_ptr<WorldLimitEdges> mWorldLimitEdges;

   // Mounting and link points.
   F32 mAutoMountRotation = 0.0f;
   // Exactly the objects mounted to this one: a dismount takes its child out at once.
   Vector<o2dSceneObject*> mMountChildren;

   // Pixel picking, the mouse lock and the loop moves counted.
   Point2F mPixelScale{1.0f, 1.0f};
   bool mPixelPerfect = getDefaultPixelPerfect();
   bool mMouseLocked = false;
   S32 mLoopMoveCount = 0;

   // Streams: the id the object carries in the stream last written or read, and the key of the
   // save pass that last wrote it.
   U32 mSerialiseId = 0;
   U32 mSaveKey = 0;

   // Scene membership beside the ring and graph above.
   SimObjectPtr<o2dSceneObjectGroup> mSceneObjectGroup;
   SimObjectPtr<o2dSceneObjectDatablock> mConfigDatablock;

   // Spatial state the tick does not read.
   bool mCanvasPositioning = false;
   bool mQueryable = true;
   U64 mContainerSearchKey = 0;
   // The class that said integratesAsTheBase last in the object's making (read when it joins a scene).
   const std::type_info* mBaseIntegrationClass = &typeid(o2dSceneObject);
   F32 mLineHitTime = 0.0f;
   o2dVector mLineHitNormal;

   // Timer and attached control.
   U32 mTimerEventId = 0;
   bool mAttachedGuiSizeControl = false;
   Point2I mGuiOffset{0, 0};

   // Queries.
   Point2I mRealPosition{0, 0};
   SimObjectPtr<o2dSceneObject> mAttachedPath;

   // Collision scratch, emptied and reused from tick to tick.
   Vector<o2dSceneObject*> mPotentialColliders;
   Vector<o2dCollisionStatus> mCollisionStatuses;
   // The collisions that processAllCollisionStatus is working through, with their destinations' ids.
   Vector<o2dCollisionStatus> mProcessingStatuses;
   Vector<SimObjectId> mProcessingIds;
   Vector<o2dPhysics*> mCollisionPhysicsList;
};

// The script callback name on target with the three arguments of every 2D mouse callback: the
// event's modifier bits, the point ("%f %f") and the click count.
void sendMouseCallback(SimObject* target, const char* name, const GuiEventInfo& event, const o2dVector& point);

template <typename FrameAlpha>
U8 o2dSceneObject::pixelAlphaAt(F32 x, F32 y, const RectI& frameArea, FrameAlpha frameAlpha) const
{
   if (!mPixelPerfect)
   {
      return 255;
   }
   F32 px = 0.0f;
   F32 py = 0.0f;
   worldToLocalPixel(x, y, F32(frameArea.extent.x), F32(frameArea.extent.y), px, py);
   return frameAlpha(S32(px), S32(py));
}
