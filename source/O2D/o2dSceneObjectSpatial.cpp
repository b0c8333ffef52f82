// What follows from an object's place: its corners, the world clip box around them, the box the
// scene's bins sort it by, and its bins.
#include "O2D/o2dSceneContainer.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "platform/profiler.h"

#include <bit>
#include <utility>

// Derives from the body's position, rotation and size, and from the object's scale, flips and
// origin, the corners in local and world space, the boxes around them and the object's place in
// the scene container. Local corners are cached until size or flips change; world corners are
// worked out anew in each placement. The work runs only while the body's dirty flag is set, so
// whatever moves or resizes the object has to set it first. Mount nodes are refreshed on request,
// whether or not that flag is set.
void o2dSceneObject::updateSpatialConfig(bool recalculateLinkPoints)
{
   PROFILE_START(O2D_o2dSceneObject_updateSpatialConfig);
   if (recalculateLinkPoints)
   {
      calculateMountNodes(mPhysics.getPosition());
   }
   placeSpatials<true>();
   PROFILE_END();
}

template <bool Profiled>
void o2dSceneObject::placeSpatials()
{
   // A disabled object or one without a scene keeps its dirty flag, so the placement is made up
   // for by the first call after both hold.
   if (mPhysics.getSpatialsDirty() && isEnabled() && mSceneGraph)
   {
      updateLocalCorners();
      if constexpr (Profiled)
      {
         updateWorldClip(mPhysics.getPosition());
      }
      else
      {
         placeWorldClip(mPhysics.getPosition());
      }

      mCollisionClip = mWorldClip;
      const U32 detection = mPhysics.getCollisionDetectionMode();
      // The circle may reach past the corners. The box grows on both sides about its own middle
      // and never shrinks: width 4 with diameter 6 moves the left edge by 1 and gives width 6.
      if (detection == o2dPhysics::DetectFull || detection == o2dPhysics::DetectCircle)
      {
         const F32 diameter = mPhysics.getCollisionCircleRadius() * 2.0f;
         if (diameter > mCollisionClip.extent.x)
         {
            mCollisionClip.point.x -= (diameter - mCollisionClip.extent.x) * 0.5f;
            mCollisionClip.extent.x = diameter;
         }
         if (diameter > mCollisionClip.extent.y)
         {
            mCollisionClip.point.y -= (diameter - mCollisionClip.extent.y) * 0.5f;
            mCollisionClip.extent.y = diameter;
         }
      }
      if constexpr (Profiled)
      {
         mSceneGraph->getContainer().relocateSceneObject(this);
      }
      else
      {
         mSceneGraph->getContainer().relocateQuietly(this);
      }
      mPhysics.setSpatialsDirty(false);
   }
}

// The template's body is visible only in this source file, so the variant without profiler marks
// is instantiated here for callers elsewhere.
template void o2dSceneObject::placeSpatials<false>();

void o2dSceneObject::updateLocalCorners()
{
   // Most moves keep the size and flips: the corners they gave still hold.
   const o2dVector& size = mPhysics.getSize();
   // Bits are compared, so the slightest change of size counts. The origin is not part of the key:
   // after a change of origin alone, placeCornersAboutOrigin has to be run by itself.
   if (std::bit_cast<U32>(size.x) == std::bit_cast<U32>(mLocalCornersWidth) &&
       std::bit_cast<U32>(size.y) == std::bit_cast<U32>(mLocalCornersHeight) && mFlipX == mLocalCornersFlipX &&
       mFlipY == mLocalCornersFlipY)
   {
      return;
   }
   mLocalCornersWidth = size.x;
   mLocalCornersHeight = size.y;
   mLocalCornersFlipX = mFlipX;
   mLocalCornersFlipY = mFlipY;
   const o2dVector& half = mPhysics.getHalfSize();
   mLocalCorners[0] = {-half.x, -half.y};
   mLocalCorners[1] = {-half.x + size.x, -half.y};
   mLocalCorners[2] = {-half.x + size.x, -half.y + size.y};
   mLocalCorners[3] = {-half.x, -half.y + size.y};
   // The flips swap places, not indices: for width 4, corner 0 lies at x = -2 and with flipX at x
   // = 2.
   if (mFlipX)
   {
      std::swap(mLocalCorners[0], mLocalCorners[1]);
      std::swap(mLocalCorners[2], mLocalCorners[3]);
   }
   if (mFlipY)
   {
      std::swap(mLocalCorners[0], mLocalCorners[3]);
      std::swap(mLocalCorners[1], mLocalCorners[2]);
   }
   // Taken from corner 0 to corner 2, so a flip gives a negative extent: width 4 with flipX starts
   // at 2 and extends by -4.
   mLocalBounds = RectF(mLocalCorners[0].x, mLocalCorners[0].y, mLocalCorners[2].x - mLocalCorners[0].x,
                        mLocalCorners[2].y - mLocalCorners[0].y);
   placeCornersAboutOrigin();
}

void o2dSceneObject::placeCornersAboutOrigin()
{
   for (U32 index = 0; index < 4; index++)
   {
      mCornersAboutOrigin[index] = mLocalCorners[index] - mOrigin;
   }
}

void o2dSceneObject::updateWorldClip(const o2dVector& position)
{
   PROFILE_START(O2D_o2dSceneObject_updateWorldClip);
   placeWorldClip(position);
   PROFILE_END();
}

// Scaling the matrix by columns applies the scale along the object's own axes before the turn, so
// a stretched object stays a rectangle at every angle. The position is a parameter because
// interpolateTick passes the drawn one.
void o2dSceneObject::placeWorldClip(const o2dVector& position)
{
   const F32* r = mPhysics.getRotationMatrix().m;
   const Point2F& scale = getScale();
   const o2dMatrix matrix = {{r[0] * scale.x, r[1] * scale.y, r[2] * scale.x, r[3] * scale.y}};
   for (U32 index = 0; index < 4; index++)
   {
      mWorldCorners[index] = matrix.mul(mCornersAboutOrigin[index]) + position;
   }
   mWorldClipLeft = mWorldClipRight = mWorldCorners[0].x;
   mWorldClipTop = mWorldClipBottom = mWorldCorners[0].y;
   for (U32 index = 1; index < 4; index++)
   {
      mWorldClipLeft = mMinF(mWorldClipLeft, mWorldCorners[index].x);
      mWorldClipRight = mMaxF(mWorldClipRight, mWorldCorners[index].x);
      mWorldClipTop = mMinF(mWorldClipTop, mWorldCorners[index].y);
      mWorldClipBottom = mMaxF(mWorldClipBottom, mWorldCorners[index].y);
   }
   mWorldClip = RectF(mWorldClipLeft, mWorldClipTop, mWorldClipRight - mWorldClipLeft,
                      mWorldClipBottom - mWorldClipTop);
}

void o2dSceneObject::setAlwaysInScope(bool always)
{
   if (always == mAlwaysInScope)
   {
      return;
   }
   o2dSceneContainer* container = mSceneGraph && mContainerReference ? &mSceneGraph->getContainer() : nullptr;
   if (container)
   {
      // Taken out while the old setting still holds and put back under the new one, so the
      // container never sees the setting change on an object it holds.
      container->removeSceneObject(this);
   }
   mAlwaysInScope = always;
   if (container)
   {
      container->relocateSceneObject(this);
   }
}

void o2dSceneObject::dismountCameraWindow()
{
   if (mCameraWindow)
   {
      mCameraWindow->dismountMe(this);
   }
}
