#pragma once
// The GUI control through which a scene graph is seen: a camera (a world rectangle and a zoom)
// mapped onto the control's rectangle when it draws. The camera moves smoothly to a target,
// goes back along its history, shakes and follows a scene object, all advanced by the 32 ms tick.
//
// The window's source files: o2dSceneWindow.cpp (life, scene, camera records, conversions),
// o2dSceneWindowCamera.cpp (moves, history, shake, mount), o2dSceneWindowRender.cpp (drawing
// and the statistics banner), o2dSceneWindowMouse.cpp (mouse callbacks of the window and of the
// objects under the mouse) and o2dSceneWindowMethods.cpp (the script fields and methods).

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dVector.h"
#include "core/iTickable.h"
#include "core/resManager.h"
#include "dgl/gFont.h"
#include "gui/core/guiControl.h"
#include "math/color.h"
#include "math/mRect.h"
#include "sim/simObjectPtr.h"
#include "sim/simSet.h"

class o2dSceneObject;

class o2dSceneWindow : public GuiControl, public ITickable
{
   typedef GuiControl Parent;

public:
   ConsoleClass(o2dSceneWindow);
   // The three mouse switches; registering them defines the $EventModifier:: constants.
   static void initPersistFields();

   // A camera: only area and zoom are inputs, the rest follows from them in calculateCameraView.
   struct CameraView
   {
      RectF area = RectF(0.0f, 0.0f, 10.0f, 10.0f);
      F32 zoom = 1.0f;
      RectF viewArea = RectF(0.0f, 0.0f, 10.0f, 10.0f);
      Point2F viewMin = Point2F(0.0f, 0.0f);
      Point2F viewMax = Point2F(10.0f, 10.0f);
      Point2F viewScale = Point2F(1.0f, 1.0f);
   };

   enum InterpolationMode : S32
   {
      Linear = 0,
      Sigmoid = 1,
   };

   static constexpr F32 TickSeconds = 0.032f;
   static constexpr S32 CameraHistoryMax = 64;

   o2dSceneWindow();
   // Leaves the canvas's list of scene windows and the scene it shows.
   ~o2dSceneWindow() override;

   bool onAdd() override;
   void onRemove() override;
   // Resizes, then "onExtentChange" with the requested position and extent.
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   // ---- Scene ------------------------------------------------------------------------------------
   virtual void setSceneGraph(o2dSceneGraph* graph);
   virtual void resetSceneGraph();
   o2dSceneGraph* getSceneGraph() const { return mSceneGraph; }

   // ---- Camera -----------------------------------------------------------------------------------
   // The area setters refuse to work while the camera is mounted.
   virtual void setCurrentCameraArea(const RectF& area);
   virtual void setCurrentCameraPosition(const o2dVector& centre, F32 width, F32 height);
   virtual void setTargetCameraArea(const RectF& area);
   virtual void setTargetCameraPosition(const o2dVector& centre, F32 width, F32 height);
   void setCurrentCameraZoom(F32 zoom);
   void setTargetCameraZoom(F32 zoom);
   // The view is kept inside the box from lower to upper, corners taken as given.
   void setViewLimit(const o2dVector& lower, const o2dVector& upper);
   void setViewLimitOff() { mViewLimitOn = false; }
   o2dVector getCurrentCameraPosition() const;
   const CameraView& getCurrentCamera() const { return mCurrentCamera; }
   const CameraView& getTargetCamera() const { return mTargetCamera; }
   const RectF& getCurrentCameraArea() const { return mCurrentCamera.area; }
   // The view of the camera after zoom and view limits, in the window's current extent.
   void calculateCameraView(CameraView& camera) const;
   // Window pixels to world units by the view last calculated, and back.
   o2dVector windowToWorldPoint(const Point2F& point) const;
   Point2F worldToWindowPoint(const o2dVector& point) const;
   o2dVector getMouseWorldPosition();
   void setMouseWorldPosition(const o2dVector& point);

   // ---- Camera moves, history, shake and mount (o2dSceneWindowCamera.cpp) -------------------------
   void startCameraMove(F32 seconds);
   void stopCameraMove();
   void completeCameraMove();
   void undoCameraMove(F32 seconds);
   void setInterpolationMode(S32 mode) { mInterpolationMode = mode; }
   S32 getInterpolationMode() const { return mInterpolationMode; }
   F32 interpolateCameraValue(F32 from, F32 to, F32 t) const;
   static F32 interpolateLinear(F32 from, F32 to, F32 t);
   static F32 interpolateSigmoid(F32 from, F32 to, F32 t);
   bool isCameraMoving() const { return mCameraMoving; }
   U32 getCameraHistorySize() const { return mCameraHistory.size(); }
   const CameraView& getCameraHistory(U32 index) const { return mCameraHistory[index]; }
   // magnitude is in pixels of the drawn rectangle.
   void startCameraShake(F32 magnitude, F32 seconds);
   void stopCameraShake();
   bool isShaking() const { return mShaking; }
   F32 getShakeTimeLeft() const { return mShakeTimeLeft; }
   F32 getShakeMagnitude() const { return mShakeMagnitude; }
   const o2dVector& getShakeOffset() const { return mShakeOffset; }
   // A force of 0 follows rigidly; sendToMount centres the camera on the object at once.
   void mountCamera(o2dSceneObject* object, const o2dVector& offset, F32 force, bool sendToMount);
   void dismount();
   // From an object leaving its scene: dismounts when the camera follows that object.
   void dismountMe(o2dSceneObject* object);
   bool isCameraMounted() const { return mCameraMounted; }
   // Called by the mount object's tick and frame.
   void updateCameraMount(F32 elapsed);
   void interpolateCameraMount(F32 delta);

   // ITickable.
   void processTick() override;
   void interpolateTick(F32 delta) override;
   void advanceTime(F32) override {}

   // ---- Drawing (o2dSceneWindowRender.cpp) -------------------------------------------------------
   void setRenderLayerMask(U32 mask) { mRenderLayerMask = mask; }
   void setRenderGroupMask(U32 mask) { mRenderGroupMask = mask; }
   U32 getRenderLayerMask() const { return mRenderLayerMask; }
   U32 getRenderGroupMask() const { return mRenderGroupMask; }
   o2dSceneObject* getDontRenderObject() const;
   const ColorF& getDebugTextColour() const { return mDebugTextColour; }
   const ColorF& getDebugBannerColour() const { return mDebugBannerColour; }
   // An object this window does not draw; null draws all.
   void setDontRenderObject(o2dSceneObject* object);
   // Falls back to the default font, with a warning, when the font does not load.
   void setDebugFont(const char* name, S32 size, const ColorF& textColour, const ColorF& bannerColour);
   void setDefaultDebugFont();
   GFont* getDebugFont() const { return mDebugFont.getPointer(); }

   // ---- Mouse (o2dSceneWindowMouse.cpp) ----------------------------------------------------------
   // Each button, move and wheel event goes to the window's script callback and to the objects
   // under the mouse (dispatchMouseEvent); enter and leave only to the window's.
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   bool onMouseWheelUp(const GuiEventInfo& event) override;
   bool onMouseWheelDown(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   void onRightMouseUp(const GuiEventInfo& event) override;
   void onRightMouseDragged(const GuiEventInfo& event) override;

   void dispatchMouseEvent(const GuiEventInfo& event, const char* name);
   // The window's own callback, with the world point under the mouse (window pixels without a
   // scene), whatever its namespace defines.
   void sendWindowMouseEvent(const GuiEventInfo& event, const char* name);
   // Mouse-locked objects, leave and enter as the objects under the mouse change, then the first
   // clickable object under it; sets the consumed flag when an object took the event.
   void sendObjectMouseEvents(const char* name, const GuiEventInfo& event);
   // The number of objects at the world point, left in the scene graph's pick list; 0 without
   // a scene graph.
   S32 pickMouseEventObjects(const o2dVector& point);
   // "onMouseLeave" to the objects still under the mouse, which then are none.
   void leaveMouseObjects(const o2dVector& point);
   const SimSet& getMouseObjects() const { return mMouseObjects; }

   bool isModal() const { return mModal; }
   void setModal(bool modal) { mModal = modal; }
   void enableMouseWorldTransform() { mMouseWorldTransform = true; }
   bool getLockMouse() const { return mLockMouse; }
   void setLockMouse(bool lock) { mLockMouse = lock; }
   bool getUseWindowMouseEvents() const { return mUseWindowMouseEvents; }
   void setUseWindowMouseEvents(bool use) { mUseWindowMouseEvents = use; }
   bool getUseObjectMouseEvents() const { return mUseObjectMouseEvents; }
   void setUseObjectMouseEvents(bool use) { mUseObjectMouseEvents = use; }
   U32 getMouseEventGroupMask() const { return mMouseEventGroupMask; }
   U32 getMouseEventLayerMask() const { return mMouseEventLayerMask; }
   bool getMouseEventUseInvisible() const { return mMouseEventUseInvisible; }
   void setMouseEventFilter(U32 groupMask, U32 layerMask, bool useInvisible);
   void setMouseEventGroupMask(U32 mask) { mMouseEventGroupMask = mask; }
   void setMouseEventLayerMask(U32 mask) { mMouseEventLayerMask = mask; }
   void setMouseEventUseInvisible(bool use) { mMouseEventUseInvisible = use; }
   F32 getInterpolationTime() const { return mInterpolationTime; }
   void setInterpolationTime(F32 seconds) { mInterpolationTime = seconds; }

private:
   // "onMouseLeave" with that event to each object of mMouseObjects still taking mouse events.
   void leaveMouseObjects(const o2dVector& point, const GuiEventInfo& event);
   void updateCameraMove();
   void resetMountPosition();
   void pushCameraHistory(const CameraView& camera);
   // The statistics banner over the update rectangle.
   void renderDebugBanner(const RectI& updateRect);

   CameraView mCurrentCamera;
   CameraView mStartCamera;
   CameraView mTargetCamera;
   Vector<CameraView> mCameraHistory;
   S32 mCameraHistoryMax = CameraHistoryMax;
   F32 mInterpolationTime = 2.0f;
   F32 mPreviousTickTime = 0.0f;
   F32 mCurrentTickTime = 0.0f;
   F32 mRenderTime = 0.0f;
   F32 mMoveTime = 0.0f;
   bool mCameraMoving = false;
   bool mMouseWorldTransform = true;
   bool mModal = false;
   bool mLockMouse = false;
   bool mUseWindowMouseEvents = true;
   bool mUseObjectMouseEvents = false;
   bool mMouseEventUseInvisible = false;
   U32 mMouseEventGroupMask = ~0U;
   U32 mMouseEventLayerMask = ~0U;
   // The objects under the mouse after the last object mouse event; never registered.
   SimSet mMouseObjects;
   Point2F mMountPrevious;
   Point2F mMountCurrent;
   bool mCameraMounted = false;
   SimObjectPtr<o2dSceneObject> mMountObject;
   o2dVector mMountOffset;
   U32 mMountNodeId = 0;
   F32 mMountForce = 0.0f;
   bool mViewLimitOn = false;
   o2dVector mViewLimitMin;
   o2dVector mViewLimitMax;
   o2dVector mViewLimitSize;
   bool mShaking = false;
   F32 mShakeTimeLeft = 0.0f;
   F32 mShakeMagnitude = 0.0f;
   F32 mShakeDecay = 0.0f;
   o2dVector mShakeOffset;
   SimObjectPtr<o2dSceneGraph> mSceneGraph;
   U32 mRenderLayerMask = ~0U;
   U32 mRenderGroupMask = ~0U;
   SimObjectPtr<o2dSceneObject> mDontRenderObject;
   Resource<GFont> mDebugFont;
   char mDebugTextBuffer[256];
   ColorF mDebugTextColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF mDebugBannerColour = ColorF(0.0f, 0.0f, 1.0f, 0.5f);
   S32 mInterpolationMode = Sigmoid;
   Point2I mRenderOffset;
   RectI mRenderUpdateRect;
};

void registerSceneWindowClass();
