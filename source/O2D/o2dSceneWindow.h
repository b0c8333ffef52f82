#pragma once
// The GUI control through which a scene graph is seen: a camera (a world rectangle and a zoom)
// mapped onto the control's rectangle when it draws. The camera moves smoothly to a target,
// goes back along its history, shakes and follows a scene object, all advanced by the 32 ms tick.
//
// The window's source files: o2dSceneWindow.cpp (life, scene, camera records, conversions),
// o2dSceneWindowCamera.cpp (moves, history, shake, mount) and o2dSceneWindowRender.cpp (drawing
// and the statistics banner).

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dVector.h"
#include "core/iTickable.h"
#include "core/resManager.h"
#include "dgl/gFont.h"
#include "gui/core/guiControl.h"
#include "math/color.h"
#include "math/mRect.h"
#include "sim/simObjectPtr.h"

class o2dSceneObject;

class o2dSceneWindow : public GuiControl, public ITickable
{
   typedef GuiControl Parent;

public:
   ConsoleClass(o2dSceneWindow);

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
   // An object this window does not draw; null draws all.
   void setDontRenderObject(o2dSceneObject* object);
   // Falls back to the default font, with a warning, when the font does not load.
   void setDebugFont(const char* name, S32 size, const ColorF& textColour, const ColorF& bannerColour);
   void setDefaultDebugFont();
   GFont* getDebugFont() const { return mDebugFont.getPointer(); }

   // ---- Mouse ------------------------------------------------------------------------------------
   bool isModal() const { return mModal; }
   void enableMouseWorldTransform() { mMouseWorldTransform = true; }
   // True when objects lie under the point; no object takes mouse events yet.
   bool pickMouseEventObjects(const o2dVector&) { return false; }
   // "onMouseLeave" to the objects still under the mouse; there are none yet.
   void leaveMouseObjects(const o2dVector&) {}

private:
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
