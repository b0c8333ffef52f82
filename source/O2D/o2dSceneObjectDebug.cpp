// A scene object's debug modes and the overlays that the base renderObject draws over every
// object's content: bounds, sort point, collision bounds, contact history, link points, mount
// lines and world limit, in that order.
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dQuadBatch.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "windows/glFunctions.h"

#include <algorithm>

namespace
{
   // Mode n owns bit n, so mode 3 gives 8. The mode must be below 32 for the shift to be defined;
   // readDebugModes checks its modes against DebugModeCount before coming here.
   constexpr U32 bit(U32 mode)
   {
      return 1U << mode;
   }

   void vertex(F32 x, F32 y)
   {
      glVertex2f(x, y);
   }

   void vertex(const o2dVector& point)
   {
      glVertex2f(point.x, point.y);
   }

   // The modes of setDebugOn or setDebugOff: each element of one argument, or each argument.
   // Returns false after the message when the count is refused.
   bool readDebugModes(const char* method, U32 mostModes, S32 argc, const char** argv, U32& bits)
   {
      // The elements of the first argument alone are counted here. "1 2 3" in one argument counts
      // 3, while three separate arguments count 1 and are numbered from argc further down.
      const U32 count = getStringElementCount(argv[2]);
      if (count == 0 || count > mostModes)
      {
         Con::warn("o2dSceneObject::%s() - Invalid number of parameters!", method);
         return false;
      }
      bits = 0;
      // argv[0] is the method name and argv[1] the object, so the modes start at argv[2]: with
      // argc 5 there are 5 - 2 = 3 of them.
      const U32 modes = argc == 3 ? count : U32(argc - 2);
      for (U32 i = 0; i < modes; i++)
      {
         const S32 mode = strToInt(argc == 3 ? getStringElement(argv[2], i) : argv[2 + i]);
         // A mode out of range is left out by itself; the others in the same call still take
         // effect. The test also keeps the shift in bit() within range.
         if (mode < 0 || mode >= S32(o2dSceneObject::DebugModeCount))
         {
            Con::warn("o2dSceneObject::%s() - Invalid debug mode specified (%d); skipped!", method, mode);
            continue;
         }
         bits |= bit(U32(mode));
      }
      return true;
   }
}

void o2dSceneObject::renderObject(const RectF&, const RectF&)
{
   // The object's own modes are joined with those switched on for the whole scene graph. An object
   // outside a graph shows no overlay.
   const U32 mask = mSceneGraph ? mDebugMask | U32(mSceneGraph->getDebugMask()) : 0;
   // The history is kept only while it is shown.
   if ((mask & bit(DebugContactHistory)) == 0 && mPhysics.recordsContactHistory())
   {
      mPhysics.setContactHistoryRecording(false);
   }
   // The banner bit draws nothing here, so a mask holding that bit alone counts as empty.
   if ((mask & ~bit(DebugBanner)) == 0)
   {
      return;
   }
   PROFILE_START(O2D_o2dSceneObject_renderDebug);
   // Quads queued by this object go first, so the overlays lie over them.
   flushQuadBatches();
   glDisable(GL_BLEND);

   const o2dVector& position = mPhysics.getPosition();
   const o2dVector& size = mPhysics.getSize();
   const o2dVector& half = mPhysics.getHalfSize();
   // Half the length of a mark's strokes, a fifth of the shorter side: a 10 by 4 object gets
   // min(2, 0.8) = 0.8.
   const F32 markSize = std::min(0.2f * size.x, 0.2f * size.y);

   if (mask & bit(DebugBounds))
   {
      // The bright loop follows the object's own corners; the darker one below is the upright
      // rectangle mWorldClip.
      glColor3ub(0, 255, 255);
      glBegin(GL_LINE_LOOP);
      for (const o2dVector& corner : mWorldCorners)
      {
         vertex(corner);
      }
      glEnd();
      const F32 left = mWorldClip.point.x;
      const F32 top = mWorldClip.point.y;
      const F32 right = left + mWorldClip.extent.x;
      const F32 bottom = top + mWorldClip.extent.y;
      glColor3ub(0, 128, 128);
      glBegin(GL_LINE_LOOP);
      vertex(left, top);
      vertex(right, top);
      vertex(right, bottom);
      vertex(left, bottom);
      glEnd();
   }

   if (mask & bit(DebugSortPoint))
   {
      // The sort point is measured in half sizes from the centre. At position (100, 50) with half
      // size (5, 2), a sort point of (1, -0.5) lands on (105, 49).
      const F32 x = position.x + half.x * mSortPoint.x;
      const F32 y = position.y + half.y * mSortPoint.y;
      glColor3ub(128, 0, 128);
      glBegin(GL_LINES);
      // Two diagonal strokes, which tell this mark from the upright crosses of the link points.
      vertex(x - markSize, y - markSize);
      vertex(x + markSize, y + markSize);
      vertex(x - markSize, y + markSize);
      vertex(x + markSize, y - markSize);
      glEnd();
   }

   if ((mask & bit(DebugCollisionBounds)) && (getCollisionActiveSend() || getCollisionActiveReceive()))
   {
      glColor3ub(0, 255, 0);
      mPhysics.renderCollisionBounds();
   }

   if (mask & bit(DebugContactHistory))
   {
      // Recording starts with the first frame that shows the history; the test near the top of
      // this method ends it again.
      mPhysics.setContactHistoryRecording(true);
      mPhysics.renderContactHistory();
   }

   if ((mask & bit(DebugLinkPoints)) && !mLinkPoints.empty())
   {
      glColor3ub(255, 255, 0);
      glBegin(GL_LINES);
      // GL_LINES takes vertices in pairs, so the four of each link point make one horizontal and
      // one vertical stroke.
      for (const LinkPoint& point : mLinkPoints)
      {
         const o2dVector& at = point.worldPosition;
         vertex(at.x - markSize, at.y);
         vertex(at.x + markSize, at.y);
         vertex(at.x, at.y - markSize);
         vertex(at.x, at.y + markSize);
      }
      glEnd();
   }

   if (mask & bit(DebugMount))
   {
      // Nothing is drawn for an object that is not mounted, or whose node its parent cannot find.
      if (const LinkPoint* point = mMountParent ? mMountParent->findMountNode(mMountNodeId) : nullptr)
      {
         glBegin(GL_LINES);
         // The first line runs from this object to its mount node, the second from the parent to
         // the same node. While a mount is still catching up, the first line shows the remaining
         // distance.
         glColor3ub(255, 0, 0);
         vertex(position);
         vertex(point->worldPosition);
         glColor3ub(255, 0, 128);
         vertex(mMountParent->getPhysics().getPosition());
         vertex(point->worldPosition);
         glEnd();
      }
   }

   if ((mask & bit(DebugWorldLimit)) && mWorldLimitMode != WorldLimitOff)
   {
      glColor3ub(255, 255, 255);
      glBegin(GL_LINE_LOOP);
      vertex(mWorldLimitMin.x, mWorldLimitMin.y);
      vertex(mWorldLimitMax.x, mWorldLimitMin.y);
      vertex(mWorldLimitMax.x, mWorldLimitMax.y);
      vertex(mWorldLimitMin.x, mWorldLimitMax.y);
      glEnd();
   }
   PROFILE_END();
}

ConsoleMethod(o2dSceneObject, setDebugOn, void, 3, 10,
              "(modes) Shows debug modes 1 to 7, given in one argument or one per argument.")
{
   U32 bits = 0;
   if (readDebugModes("setDebugOn", o2dSceneObject::DebugModeCount, argc, argv, bits))
   {
      // The new modes join those already on; repeating a mode changes nothing.
      object->setDebugMask(object->getDebugMask() | bits);
   }
}

ConsoleMethod(o2dSceneObject, setDebugOff, void, 3, 10,
              "(modes) Hides debug modes, given in one argument or one per argument.")
{
   U32 bits = 0;
   // U32(-1) is the largest unsigned value, so here an element count is refused for being zero but
   // not for being too high.
   if (readDebugModes("setDebugOff", U32(-1), argc, argv, bits))
   {
      object->setDebugMask(object->getDebugMask() & ~bits);
   }
}

void registerO2DSceneObjectDebug()
{
   ConsoleDeclareMethod(o2dSceneObject, setDebugOn);
   ConsoleDeclareMethod(o2dSceneObject, setDebugOff);
}
