/*
 * Ties a window to one scene graph and keeps the camera records that map world units to window
 * pixels. Setters write only the area and zoom of the current or target camera;
 * calculateCameraView then derives the visible rectangle and the scale, and the point conversions
 * read those derived values. Changing the current camera also overwrites the target, while
 * changing the target leaves the current camera where it is. Leaving a scene also dismounts the
 * camera, and both removal and destruction go through that same step.
 */
#include "O2D/o2dSceneWindow.h"

#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"

ImplementConsoleClass(o2dSceneWindow);

o2dSceneWindow::o2dSceneWindow()
{
   // The buffer has no initialiser in the class, so ending it at its first byte makes it a valid
   // empty string.
   mDebugTextBuffer[0] = '\0';
}

// After a normal onRemove the scene pointer is already null, so the reset here does not detach
// twice. A virtual call made in a destructor runs this class's resetSceneGraph, not an override in
// a derived class.
o2dSceneWindow::~o2dSceneWindow()
{
   if (Canvas)
   {
      Canvas->removeSceneWindow(this);
   }
   // A window deleted without being removed (it failed to register) still leaves its scene.
   resetSceneGraph();
}

bool o2dSceneWindow::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Centred on the origin, this gives an area from (-50, -37.5) to (50, 37.5).
   setCurrentCameraPosition({0.0f, 0.0f}, 100.0f, 75.0f);
   setCurrentCameraZoom(1.0f);
   mPreviousTickTime = mCurrentTickTime = mRenderTime = mMoveTime = 0.0f;
   setDefaultDebugFont();
   return true;
}

void o2dSceneWindow::onRemove()
{
   // The scene lets go of the window before the parent's removal work runs.
   resetSceneGraph();
   Parent::onRemove();
}

void o2dSceneWindow::resizeTo(const Point2I& position, const Point2I& extent)
{
   // The parent's resize may lead to this window being deleted. The guarded pointer then turns
   // null, which a plain this could not show.
   const SimObjectPtr<o2dSceneWindow> self(this);
   Parent::resizeTo(position, extent);
   // The null test must come first, since isProperlyAdded would touch a deleted object. A window
   // not yet registered is resized without the callback.
   if (self.isNull() || !isProperlyAdded())
   {
      return;
   }
   char text[64];
   // Four S32 values take at most 11 characters each; with three spaces and the terminator that is
   // 48, within the 64.
   strFormat(text, sizeof(text), "%d %d %d %d", position.x, position.y, extent.x, extent.y);
   Con::callMethod(this, 2, "onExtentChange", text);
}

// ---- Scene ----------------------------------------------------------------------------------------

void o2dSceneWindow::setSceneGraph(o2dSceneGraph* graph)
{
   // The old scene is left first, which also ends a mount on one of its objects. Passing null
   // therefore just empties the window.
   resetSceneGraph();
   mMouseObjects.removeAllObjects();
   if (graph)
   {
      graph->attachSceneWindow(this);
   }
   mSceneGraph = graph;
}

void o2dSceneWindow::resetSceneGraph()
{
   // The pointer is null when no scene is set or the scene has been deleted; the detach is then
   // skipped, but the camera is still dismounted.
   if (o2dSceneGraph* graph = mSceneGraph)
   {
      graph->detachSceneWindow(this);
   }
   if (mCameraMounted)
   {
      dismount();
   }
   mSceneGraph = nullptr;
}

// ---- Camera ---------------------------------------------------------------------------------------

void o2dSceneWindow::setCurrentCameraArea(const RectF& area)
{
   if (mCameraMounted)
   {
      Con::warn("o2dSceneWindow::setCurrentCameraArea - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   mCurrentCamera.area = area;
   // Without this copy the target would keep an older destination for the next camera move.
   mTargetCamera = mCurrentCamera;
}

void o2dSceneWindow::setCurrentCameraPosition(const o2dVector& centre, F32 width, F32 height)
{
   if (mCameraMounted)
   {
      Con::warn("o2dSceneWindow::setCurrentCameraPosition - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   mCurrentCamera.area = RectF(centre.x - width * 0.5f, centre.y - height * 0.5f, width, height);
   mTargetCamera = mCurrentCamera;
}

void o2dSceneWindow::setTargetCameraArea(const RectF& area)
{
   if (mCameraMounted)
   {
      Con::warn("o2dSceneWindow::setTargetCameraArea - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   // Only the target's area changes; its zoom and the current camera stay as they are.
   mTargetCamera.area = area;
}

void o2dSceneWindow::setTargetCameraPosition(const o2dVector& centre, F32 width, F32 height)
{
   if (mCameraMounted)
   {
      Con::warn("o2dSceneWindow::setTargetCameraPosition - Cannot use this command when camera is mounted!");
      return;
   }
   stopCameraMove();
   mTargetCamera.area = RectF(centre.x - width * 0.5f, centre.y - height * 0.5f, width, height);
}

void o2dSceneWindow::setCurrentCameraZoom(F32 zoom)
{
   stopCameraMove();
   mCurrentCamera.zoom = zoom;
   // Zoom may change while the camera is mounted, unlike the area. The whole record is copied, so
   // a target area set earlier is lost too.
   mTargetCamera = mCurrentCamera;
}

void o2dSceneWindow::setTargetCameraZoom(F32 zoom)
{
   stopCameraMove();
   mTargetCamera.zoom = zoom;
}

void o2dSceneWindow::setViewLimit(const o2dVector& lower, const o2dVector& upper)
{
   mViewLimitOn = true;
   mViewLimitMin = {lower.x, lower.y};
   mViewLimitMax = {upper.x, upper.y};
   // The corners are not sorted. With lower 10 and upper 0 the size is -10, which limitAxis treats
   // as a limit too small for the view, centring it on 5.
   mViewLimitSize = mViewLimitMax - mViewLimitMin;
}

o2dVector o2dSceneWindow::getCurrentCameraPosition() const
{
   const RectF& area = mCurrentCamera.area;
   // This is the centre of the camera's area, before the view limit, so it can differ from the
   // centre of what is seen.
   return {area.point.x + area.extent.x * 0.5f, area.point.y + area.extent.y * 0.5f};
}

namespace
{
   // Keeps one axis of the view [low, high] inside the limit [limitLow, limitLow + limitSize],
   // centring a view wider than the limit on it.
   void limitAxis(F32& low, F32& high, F32 limitLow, F32 limitHigh, F32 limitSize)
   {
      const F32 size = high - low;
      if (limitSize < size)
      {
         // A limit of 0 to 40 and a view of 10 to 90 give centre 20 and a view of -20 to 60.
         const F32 centre = limitLow + limitSize * 0.5f;
         low = centre - size * 0.5f;
         high = centre + size * 0.5f;
         return;
      }
      // The view fits here, so at most one of the two shifts is nonzero and its size is kept. With
      // a limit of 0 to 100, -10 to 30 moves to 0 to 40, and 80 to 120 moves to 60 to 100.
      const F32 a = mMaxF(0.0f, limitLow - low);
      const F32 b = mMinF(0.0f, limitHigh - high);
      low += a + b;
      high += a + b;
   }
}

void o2dSceneWindow::calculateCameraView(CameraView& camera) const
{
   // Zoom 2 on a width of 100 gives k 0.5 and dx 25, so the middle 50 units are seen. A zoom of 0
   // or less is kept as k, which makes the extent 0 or negative and leads to the fallback below.
   const F32 k = camera.zoom > 0.0f ? 1.0f / camera.zoom : camera.zoom;
   const RectF& area = camera.area;
   const F32 dx = (area.extent.x - k * area.extent.x) * 0.5f;
   const F32 dy = (area.extent.y - k * area.extent.y) * 0.5f;
   RectF view(area.point.x + dx, area.point.y + dy, area.extent.x - 2.0f * dx, area.extent.y - 2.0f * dy);
   // Written as a negated test so that a NaN extent is also replaced by 1 by 1, which keeps the
   // scale usable as a divisor.
   if (!(view.extent.x > 0.0f && view.extent.y > 0.0f))
   {
      view.extent = Point2F(1.0f, 1.0f);
   }
   camera.viewMin = view.point;
   camera.viewMax = Point2F(view.point.x + view.extent.x, view.point.y + view.extent.y);
   if (mViewLimitOn)
   {
      limitAxis(camera.viewMin.x, camera.viewMax.x, mViewLimitMin.x, mViewLimitMax.x, mViewLimitSize.x);
      limitAxis(camera.viewMin.y, camera.viewMax.y, mViewLimitMin.y, mViewLimitMax.y, mViewLimitSize.y);
   }
   camera.viewArea = RectF(camera.viewMin.x, camera.viewMin.y, camera.viewMax.x - camera.viewMin.x,
                           camera.viewMax.y - camera.viewMin.y);
   // A window of no size on an axis shows the whole view in one pixel there.
   const Point2I& extent = getExtent();
   // The scale is world units per pixel: a view 100 wide in a window of 800 pixels gives 0.125.
   camera.viewScale = Point2F(camera.viewArea.extent.x / F32(extent.x > 0 ? extent.x : 1),
                              camera.viewArea.extent.y / F32(extent.y > 0 ? extent.y : 1));
}

o2dVector o2dSceneWindow::windowToWorldPoint(const Point2F& point) const
{
   const CameraView& camera = mCurrentCamera;
   return {point.x * camera.viewScale.x + camera.viewMin.x, point.y * camera.viewScale.y + camera.viewMin.y};
}

Point2F o2dSceneWindow::worldToWindowPoint(const o2dVector& point) const
{
   const CameraView& camera = mCurrentCamera;
   return Point2F((point.x - camera.viewMin.x) / camera.viewScale.x, (point.y - camera.viewMin.y) / camera.viewScale.y);
}

o2dVector o2dSceneWindow::getMouseWorldPosition()
{
   // Area, zoom, limit or window extent may have changed since the view was last derived, so it is
   // refreshed before converting.
   calculateCameraView(mCurrentCamera);
   GuiCanvas* canvas = getRootCanvas();
   if (canvas == nullptr)
   {
      return {0.0f, 0.0f};
   }
   const Point2I local = globalToLocalCoord(canvas->getCursorPosition());
   const Point2F point(F32(local.x), F32(local.y));
   // Without a scene the result is the cursor's position in window pixels, not world units.
   return mSceneGraph ? windowToWorldPoint(point) : o2dVector(point.x, point.y);
}

void o2dSceneWindow::setMouseWorldPosition(const o2dVector& point)
{
   GuiCanvas* canvas = getRootCanvas();
   if (canvas == nullptr)
   {
      return;
   }
   if (!mSceneGraph)
   {
      Con::warn("o2dSceneWindow::setMouseWorldPosition() - No scene graph attached!");
      return;
   }
   const Point2F window = worldToWindowPoint(point);
   // The cursor takes whole pixels, so 12.9 becomes 12 and reading the position back can differ
   // slightly from the point given.
   canvas->setCursorPosition(localToGlobalCoord(Point2I(mTruncToS32(window.x), mTruncToS32(window.y))));
}

void registerSceneWindowClass()
{
   ConsoleDeclareClass(o2dSceneWindow);
}
