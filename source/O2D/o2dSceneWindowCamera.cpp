// Camera moves between the current and the target camera, the history they leave, camera shake
// and the camera mounted on a scene object.
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"

#include <cmath>

namespace
{
   // Exact float comparison without a tolerance. It works after a finished move because
   // completeCameraMove copies the target camera instead of computing it.
   bool sameArea(const RectF& a, const RectF& b)
   {
      return a.point.x == b.point.x && a.point.y == b.point.y && a.extent.x == b.extent.x &&
             a.extent.y == b.extent.y;
   }
}

// ---- Moves ----------------------------------------------------------------------------------------

void o2dSceneWindow::startCameraMove(F32 seconds)
{
   // While mounted, a move is accepted only when both areas are equal, so the zoom is all that it
   // can change.
   if (mCameraMounted && !sameArea(mTargetCamera.area, mCurrentCamera.area))
   {
      Con::warn("o2dSceneWindow::startCameraMove - Cannot use this command when camera is mounted!");
      return;
   }
   if (sameArea(mTargetCamera.area, mCurrentCamera.area) && mTargetCamera.zoom == mCurrentCamera.zoom)
   {
      mCameraMoving = false;
      return;
   }
   stopCameraMove();
   mInterpolationTime = seconds;
   mPreviousTickTime = mCurrentTickTime = mRenderTime = mMoveTime = 0.0f;
   // A fixed starting point is needed because updateCameraMove overwrites mCurrentCamera on each
   // call.
   mStartCamera = mCurrentCamera;
   mCameraMoving = true;
   if (mAbsF(mInterpolationTime) < O2D_EPSILON)
   {
      completeCameraMove();
   }
   pushCameraHistory(mCurrentCamera);
}

// Adds the newest view at the back and drops the oldest when the limit is passed: with a limit of
// 2, pushing C onto A, B leaves B, C.
void o2dSceneWindow::pushCameraHistory(const CameraView& camera)
{
   mCameraHistory.push_back(camera);
   if (S32(mCameraHistory.size()) > mCameraHistoryMax)
   {
      mCameraHistory.erase(U32(0));
   }
}

// Stopping also pulls the target back to where the camera is, so starting again without a new
// target does nothing.
void o2dSceneWindow::stopCameraMove()
{
   if (!mCameraMoving)
   {
      return;
   }
   mPreviousTickTime = mCurrentTickTime = mRenderTime = mMoveTime;
   mTargetCamera = mCurrentCamera;
   mCameraMoving = false;
}

// Does nothing when no move runs, so a target that was set but never started is not jumped to.
void o2dSceneWindow::completeCameraMove()
{
   if (!mCameraMoving)
   {
      return;
   }
   mPreviousTickTime = mCurrentTickTime = mRenderTime = mMoveTime;
   mCurrentCamera = mTargetCamera;
   mCameraMoving = false;
}

void o2dSceneWindow::undoCameraMove(F32 seconds)
{
   if (mCameraMounted)
   {
      Con::warn("o2dSceneWindow::undoCameraMove - Cannot use this command when camera is mounted!");
      return;
   }
   if (mCameraHistory.empty())
   {
      return;
   }
   // This must come before the target is set, because stopping a running move overwrites
   // mTargetCamera.
   stopCameraMove();
   mInterpolationTime = seconds;
   mPreviousTickTime = mCurrentTickTime = mRenderTime = mMoveTime = 0.0f;
   mCameraMoving = true;
   mStartCamera = mCurrentCamera;
   mTargetCamera = mCameraHistory.last();
   // The entry is consumed and the undo adds none of its own, so repeated calls walk further back
   // through the history.
   mCameraHistory.pop_back();
   if (mAbsF(mInterpolationTime) < O2D_EPSILON)
   {
      completeCameraMove();
   }
}

void o2dSceneWindow::updateCameraMove()
{
   // startCameraMove and undoCameraMove finish near-zero durations at once, which keeps this
   // division away from zero.
   const F32 t = mRenderTime / mInterpolationTime;
   if (t >= 1.0f)
   {
      // The sigmoid does not quite reach the target at t = 1, so the end of a move copies it
      // exactly.
      completeCameraMove();
      return;
   }
   RectF& area = mCurrentCamera.area;
   const RectF& from = mStartCamera.area;
   const RectF& to = mTargetCamera.area;
   area.point.x = interpolateCameraValue(from.point.x, to.point.x, t);
   area.point.y = interpolateCameraValue(from.point.y, to.point.y, t);
   area.extent.x = interpolateCameraValue(from.extent.x, to.extent.x, t);
   area.extent.y = interpolateCameraValue(from.extent.y, to.extent.y, t);
   mCurrentCamera.zoom = interpolateCameraValue(mStartCamera.zoom, mTargetCamera.zoom, t);
}

F32 o2dSceneWindow::interpolateCameraValue(F32 from, F32 to, F32 t) const
{
   switch (mInterpolationMode)
   {
      case Linear:
         return interpolateLinear(from, to, t);
      case Sigmoid:
         return interpolateSigmoid(from, to, t);
      // An unknown mode holds the camera at its start until t reaches 1, when it jumps to the
      // target.
      default:
         return from;
   }
}

F32 o2dSceneWindow::interpolateLinear(F32 from, F32 to, F32 t)
{
   if (t <= 0.0f)
   {
      return from;
   }
   if (t >= 1.0f)
   {
      return to;
   }
   return from * (1.0f - t) + to * t;
}

F32 o2dSceneWindow::interpolateSigmoid(F32 from, F32 to, F32 t)
{
   // One F32 step above the F32 nearest e.
   constexpr F32 Base = 2.7182819843f;
   // Maps t from 0..1 to s from -1..1, the range the logistic curve below works on. At t = 0.5 the
   // blend g is exactly 0.5; at t = 0.6, s is 0.2, the exponent is -3 and g is about 0.95, so most
   // of the travel happens around the middle.
   const F32 s = mClampF((t - 0.5f) * 2.0f, -1.0f, 1.0f);
   const F32 exponent = -15.0f * s;
   const F32 p = std::pow(Base, exponent);
   const F32 g = mClampF(1.0f / (1.0f + p), 0.0f, 1.0f);
   return from * (1.0f - g) + to * g;
}

// ---- Tick -----------------------------------------------------------------------------------------

void o2dSceneWindow::processTick()
{
   if (mCameraMoving)
   {
      mMoveTime += TickSeconds;
      mPreviousTickTime = mCurrentTickTime;
      mCurrentTickTime = mMoveTime;
      // Drawing runs one tick behind: the tick shows the previous time, and interpolateTick then
      // advances towards the current one. The first tick of a move therefore shows the start
      // camera.
      mRenderTime = mPreviousTickTime;
      updateCameraMove();
   }
   if (mShaking)
   {
      mShakeTimeLeft -= TickSeconds;
      if (mShakeTimeLeft <= 0.0f)
      {
         stopCameraShake();
      }
      else
      {
         mShakeMagnitude -= mShakeDecay * TickSeconds;
         // The last decay steps can overshoot, so the magnitude is held at zero or above.
         mShakeMagnitude = mShakeMagnitude < 0.0f ? 0.0f : mShakeMagnitude;
      }
   }
}

void o2dSceneWindow::interpolateTick(F32 delta)
{
   if (mCameraMoving)
   {
      // delta is the part of the tick still to go: 1 gives the previous tick time, 0 the current
      // one. With ticks at 0.1 and 0.2, a delta of 0.25 gives 0.175.
      mRenderTime = (1.0f - delta) * mCurrentTickTime + delta * mPreviousTickTime;
      updateCameraMove();
   }
}

// ---- Shake ----------------------------------------------------------------------------------------

void o2dSceneWindow::startCameraShake(F32 magnitude, F32 seconds)
{
   if (mAbsF(seconds) < O2D_EPSILON && mAbsF(magnitude) < O2D_EPSILON)
   {
      stopCameraShake();
      return;
   }
   mShaking = true;
   mShakeMagnitude = mAbsF(magnitude);
   mShakeTimeLeft = seconds;
   // Linear decay that reaches zero as the time runs out: magnitude 10 over 2 seconds loses 5 per
   // second.
   mShakeDecay = mAbsF(magnitude) / seconds;
}

void o2dSceneWindow::stopCameraShake()
{
   mShaking = false;
   mShakeOffset = {0.0f, 0.0f};
}

// ---- Mount ----------------------------------------------------------------------------------------

void o2dSceneWindow::mountCamera(o2dSceneObject* object, const o2dVector& offset, F32 force, bool sendToMount)
{
   // The old mount must be released before the fields below are overwritten, since dismount needs
   // the old object and node id. The object passed in must not be null.
   if (mCameraMounted)
   {
      dismount();
   }
   else
   {
      stopCameraMove();
   }
   mMountForce = force;
   mMountObject = object;
   mMountOffset = offset;
   mMountNodeId = object->addMountNode(offset);
   if (o2dSceneObject::LinkPoint* point = object->findMountNode(S32(mMountNodeId)))
   {
      // One use more than the mount releases: the link point outlives the mount.
      point->useCount++;
   }
   object->attachCameraWindow(this);
   mCameraMounted = true;
   if (sendToMount)
   {
      if (const o2dSceneObject::LinkPoint* point = object->findMountNode(S32(mMountNodeId)))
      {
         RectF& area = mCurrentCamera.area;
         area.point.x = point->worldPosition.x - area.extent.x * 0.5f;
         area.point.y = point->worldPosition.y - area.extent.y * 0.5f;
      }
   }
   // Runs after the optional jump, so following starts from wherever the camera now is and not
   // from an earlier mount's position.
   resetMountPosition();
}

void o2dSceneWindow::dismount()
{
   if (!mCameraMounted)
   {
      return;
   }
   if (o2dSceneObject* object = mMountObject)
   {
      object->removeMountNode(S32(mMountNodeId));
      object->detachCameraWindow();
   }
   mMountObject = nullptr;
   mCameraMounted = false;
   resetMountPosition();
}

void o2dSceneWindow::dismountMe(o2dSceneObject* object)
{
   // Only the object that carries the camera may release it; a call from another object leaves the
   // mount alone.
   if (mCameraMounted && object != mMountObject)
   {
      Con::warn("o2dSceneWindow::dismountMe() - Object is not mounted by the camera!");
      return;
   }
   dismount();
}

void o2dSceneWindow::resetMountPosition()
{
   mMountPrevious = mMountCurrent = mCurrentCamera.area.point;
}

void o2dSceneWindow::updateCameraMount(F32 elapsed)
{
   o2dSceneObject* object = mMountObject;
   o2dSceneObject::LinkPoint* point = object ? object->findMountNode(S32(mMountNodeId)) : nullptr;
   if (point == nullptr)
   {
      // The link point was replaced or cleared: the camera stays where it is.
      return;
   }
   RectF& area = mCurrentCamera.area;
   mMountPrevious = mMountCurrent;
   // interpolateCameraMount leaves an in-between position here, so the tick's own position is put
   // back first.
   area.point = mMountCurrent;
   // The area is stored by its corner, so half the extent is taken off to centre the link point: a
   // point at (100, 50) with a 100 by 75 view gives (50, 12.5).
   const Point2F target(point->worldPosition.x - area.extent.x * 0.5f, point->worldPosition.y - area.extent.y * 0.5f);
   if (mAbsF(mMountForce) < O2D_EPSILON)
   {
      mMountCurrent = target;
      return;
   }
   // The share of the remaining distance covered in this step: 0.02 seconds at force 10 covers a
   // fifth. Shares above 1 snap to the target, which prevents overshooting; a force near zero was
   // handled above as a rigid mount.
   const F32 m = elapsed * mMountForce;
   if (m > 1.0f)
   {
      mMountCurrent = target;
   }
   else
   {
      mMountCurrent = Point2F(mMountPrevious.x + m * (target.x - mMountPrevious.x),
                              mMountPrevious.y + m * (target.y - mMountPrevious.y));
   }
}

void o2dSceneWindow::interpolateCameraMount(F32 delta)
{
   if (mCameraMounted)
   {
      // The same direction as interpolateTick: delta 1 shows the previous position, delta 0 the
      // current one.
      mCurrentCamera.area.point = Point2F(delta * mMountPrevious.x + (1.0f - delta) * mMountCurrent.x,
                                          delta * mMountPrevious.y + (1.0f - delta) * mMountCurrent.y);
   }
}
