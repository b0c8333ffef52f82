// A body's debugging aids: the history of the last collisions in which it was the source, and
// the outlines of its collision bounds, drawn as immediate-mode lines in world coordinates.
#include "O2D/o2dPhysics.h"
#include "console/console.h"
#include "math/mMathFn.h"
#include "windows/glFunctions.h"

#include <algorithm>

namespace
{
   // Thirty degrees expressed in radians, the unit mSinF and mCosF take inside turned().
   constexpr F32 ArrowHeadTurn = 30.0f * M_PI_F / 180.0f;
   constexpr F32 VertexMarkHalfSize = 0.4f;

   void vertex(const o2dVector& point)
   {
      glVertex2f(point.x, point.y);
   }

   void segment(const o2dVector& from, const o2dVector& to)
   {
      vertex(from);
      vertex(to);
   }

   // Standard plane rotation, counter-clockwise for a positive angle with y up. Length is
   // preserved, so a unit vector stays one and can be scaled afterwards.
   o2dVector turned(const o2dVector& v, F32 radians)
   {
      const F32 c = mCosF(radians);
      const F32 s = mSinF(radians);
      return {v.x * c - v.y * s, v.x * s + v.y * c};
   }

   // The corners follow the perimeter, which lets the same four vertices serve both GL_QUADS and
   // GL_LINE_LOOP. The caller must already have opened glBegin.
   void square(const o2dVector& centre, F32 halfSize)
   {
      vertex(o2dVector(centre.x - halfSize, centre.y - halfSize));
      vertex(o2dVector(centre.x + halfSize, centre.y - halfSize));
      vertex(o2dVector(centre.x + halfSize, centre.y + halfSize));
      vertex(o2dVector(centre.x - halfSize, centre.y + halfSize));
   }
}

// Switching off also empties the history, while switching on leaves existing entries alone.
void o2dPhysics::setContactHistoryRecording(bool recording)
{
   mRecordsContactHistory = recording;
   if (!recording)
   {
      mContactHistory.clear();
   }
}

void o2dPhysics::recordContactHistory(const o2dCollisionStatus& status)
{
   // The floor of one is applied while the value is still signed; a negative preference would
   // otherwise become a huge U32, and zero would let erase(0) run on an empty list.
   const U32 most = U32(std::max(Con::getIntVariable("$pref::O2D::contactHistoryMax", 1), 1));
   if (mContactHistory.size() >= most)
   {
      mContactHistory.erase(0);
   }
   mContactHistory.push_back(status);
}

void o2dPhysics::renderContactHistory() const
{
   if (mContactHistory.empty())
   {
      return;
   }
   // With the default of 5 the arrow head is 1.5 long and the box half size is raised from 0.5 to
   // 1.
   const F32 length = std::max(Con::getFloatVariable("$pref::O2D::contactHistoryArrowLength", 5.0f), 1.0f);
   const F32 head = 0.3f * length;
   const F32 box = std::max(0.1f * length, 1.0f);
   glBegin(GL_LINES);
   for (const o2dCollisionStatus& status : mContactHistory)
   {
      if (status.overlapped)
      {
         glColor3f(1.0f, 0.0f, 0.0f);
      }
      else
      {
         glColor3f(0.0f, 1.0f, 0.0f);
      }
      // Both bounds matter: contactCount says how many pairs are filled, MaxContacts keeps the
      // index inside the arrays. A status without contacts draws nothing.
      for (U32 pair = 0; pair < status.contactCount && pair < o2dCollisionStatus::MaxContacts; pair++)
      {
         const o2dVector& p = status.sourceContacts[pair];
         const o2dVector& q = status.destinationContacts[pair];
         // The barbs are the reversed normal turned 30 degrees either way. For a normal of (1, 0)
         // and length 5 they run from the tip by about (-1.3, 0.75) and (-1.3, -0.75).
         const o2dVector back = status.normal * -1.0f;
         const o2dVector tip = p + status.normal * length;
         segment(p, tip);
         segment(tip, tip + turned(back, -ArrowHeadTurn) * head);
         segment(tip, tip + turned(back, ArrowHeadTurn) * head);

         const o2dVector corners[4] = {{p.x - box, p.y - box}, {p.x + box, p.y - box}, {p.x + box, p.y + box},
                                       {p.x - box, p.y + box}};
         // The modulo joins the last corner to the first, since GL_LINES closes nothing by itself.
         for (U32 side = 0; side < 4; side++)
         {
            segment(corners[side], corners[(side + 1) % 4]);
         }

         // A cross marks the destination contact, telling it apart from the box around the source
         // contact.
         segment(o2dVector(q.x - box, q.y - box), o2dVector(q.x + box, q.y + box));
         segment(o2dVector(q.x - box, q.y + box), o2dVector(q.x + box, q.y - box));
      }
   }
   glEnd();
}

void o2dPhysics::renderCollisionBounds() const
{
   switch (mDetectionMode)
   {
      case DetectFull:
         // The circle sets no colour and takes the current one. It goes first because the
         // polygon's vertex marks leave the colour at green.
         renderCollisionCircle();
         renderCollisionPoly();
         break;
      case DetectCircle:
         renderCollisionCircle();
         break;
      case DetectPolygon:
         renderCollisionPoly();
         break;
      default:
         break;
   }
}

void o2dPhysics::renderCollisionCircle() const
{
   // One degree a step, summed in single precision: 360 segments from the top point round.
   const F32 step = M_PI_F / 180.0f;
   const F32 r = mCircleRadius;
   glBegin(GL_LINE_STRIP);
   vertex(o2dVector(mPosition.x, mPosition.y + r));
   for (F32 a = step; a < 2.0f * M_PI_F; a += step)
   {
      vertex(o2dVector(mPosition.x - r * mSinF(a), mPosition.y + r * mCosF(a)));
   }
   glEnd();
}

void o2dPhysics::renderCollisionPoly() const
{
   if (mScaledPolygon.empty())
   {
      return;
   }
   glBegin(GL_LINE_LOOP);
   for (const o2dVector& point : mScaledPolygon)
   {
      vertex(mRotationMatrix.mul(point) + mPosition);
   }
   glEnd();
   // The outline has to be ended before the marks start, as glBegin pairs cannot nest. Each mark
   // is a yellow fill under a green edge.
   for (const o2dVector& point : mScaledPolygon)
   {
      const o2dVector world = mRotationMatrix.mul(point) + mPosition;
      glColor3f(1.0f, 1.0f, 0.0f);
      glBegin(GL_QUADS);
      square(world, VertexMarkHalfSize);
      glEnd();
      glColor3f(0.0f, 1.0f, 0.0f);
      glBegin(GL_LINE_LOOP);
      square(world, VertexMarkHalfSize);
      glEnd();
   }
}
