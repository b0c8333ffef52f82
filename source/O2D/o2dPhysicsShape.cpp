// The collision shape of a body: a convex polygon given in unit coordinates and scaled to the
// body, a circle derived from its half size, and the segment test against both.
#include "O2D/o2dPhysics.h"

#include "O2D/o2dSceneObject.h"
#include "console/console.h"

void o2dPhysics::setCollisionPolyPrimitive(U32 count)
{
   // A refused count leaves the present polygon as it was.
   if (count > MaxPolygonVertices)
   {
      Con::warn("o2dPhysics::setCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  "
                "Maximum is %d!",
                S32(count), S32(MaxPolygonVertices));
      return;
   }
   mBasePolygon.setSize(count);
   if (count == 1)
   {
      mBasePolygon[0] = o2dVector();
   }
   else if (count == 4)
   {
      mBasePolygon[0] = o2dVector(-1.0f, -1.0f);
      mBasePolygon[1] = o2dVector(1.0f, -1.0f);
      mBasePolygon[2] = o2dVector(1.0f, 1.0f);
      mBasePolygon[3] = o2dVector(-1.0f, 1.0f);
   }
   else if (count > 0)
   {
      F32 angle = M_PI_F / F32(count);
      const F32 step = 2.0f * M_PI_F / F32(count);
      for (U32 index = 0; index < count; index++)
      {
         // The step is added before the first vertex, so a triangle starts at 60 + 120 = 180
         // degrees and goes on to 300 and 60. The order is counterclockwise, as polygonCast needs.
         angle += step;
         mBasePolygon[index] = o2dVector(mCosF(angle), mSinF(angle));
      }
   }
   generateCollisionPoly();
}

void o2dPhysics::setCollisionPolyCustom(U32 count, const o2dVector* points)
{
   if (count > MaxPolygonVertices)
   {
      Con::warn("o2dPhysics::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  "
                "Maximum is %d!",
                S32(count), S32(MaxPolygonVertices));
      return;
   }
   bool winding = false;
   // The points are checked before anything is stored. A polygon that fails is replaced by the
   // quad, not by the previous shape.
   if (!isPolygonConvex(count, points, winding))
   {
      const char* ownerName = mOwner ? mOwner->getName() : nullptr;
      Con::warn("o2dPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! (%s)",
                ownerName ? ownerName
                : mOwner  ? mOwner->getIdString()
                          : mName);
      setCollisionPolyPrimitive(4);
      return;
   }
   mBasePolygon.setSize(count);
   for (U32 index = 0; index < count; index++)
   {
      // Points with a negative winding are stored back to front, so that the base polygon keeps
      // the positive order that the outward edge normals depend on.
      mBasePolygon[index] = points[winding ? index : count - 1 - index];
   }
   generateCollisionPoly();
}

bool o2dPhysics::isPolygonConvex(U32 count, const o2dVector* points, bool& winding)
{
   winding = false;
   for (U32 index = 0; index < count; index++)
   {
      const o2dVector& q = points[index];
      const o2dVector& r = points[(index + 1) % count];
      const o2dVector& s = points[(index + 2) % count];
      // The sign of the cross product of two neighbouring edges tells which way the outline turns;
      // the first corner sets the winding and the others must agree. For (-1, -1), (1, -1), (1, 1)
      // it is 2 * 2 - 0 * 0 = 4, so positive. A straight corner gives 0 and counts as not
      // positive. Fewer than three points pass with winding false.
      const bool positive = (r.x - q.x) * (s.y - r.y) - (r.y - q.y) * (s.x - r.x) > 0.0f;
      if (index == 0)
      {
         winding = positive;
      }
      else if (positive != winding)
      {
         return false;
      }
   }
   return true;
}

void o2dPhysics::generateCollisionPoly()
{
   const U32 count = mBasePolygon.size();
   // With no base vertices, the scaled polygon, mass and inertia all stay as they are.
   if (count == 0)
   {
      return;
   }
   const F32 flipX = mOwner && mOwner->getFlipX() ? -1.0f : 1.0f;
   const F32 flipY = mOwner && mOwner->getFlipY() ? -1.0f : 1.0f;
   // Flips are built into the scale: with half size (2, 1), polygon scale 1 and a flip in x, the
   // corner (1, -1) becomes (-2, -1).
   const F32 sx = mHalfSize.x * mPolygonScale.x * flipX;
   const F32 sy = mHalfSize.y * mPolygonScale.y * flipY;
   // One flipped axis turns the winding round: the order is reversed to keep it positive.
   const bool reverse = flipX != flipY;
   mScaledPolygon.setSize(count);
   for (U32 index = 0; index < count; index++)
   {
      const o2dVector& base = mBasePolygon[index];
      mScaledPolygon[reverse ? count - 1 - index : index] = o2dVector(sx * base.x, sy * base.y);
   }
   calculateMassInertia();
}

void o2dPhysics::generateCollisionCircle()
{
   const F32 hx = mHalfSize.x;
   const F32 hy = mHalfSize.y;
   const F32 larger = hx > hy ? hx : hy;
   if (mCircleSuperscribed)
   {
      // The radius reaches the corners of the box: half sizes 3 and 4 give k = 0.75 and 4 * 1.25 =
      // 5, against 4 when not superscribed. Both are then scaled.
      const F32 k = (hx < hy ? hx : hy) / larger;
      mCircleRadius = larger * mSqrtF(k * k + 1.0f) * mCircleScale;
   }
   else
   {
      mCircleRadius = larger * mCircleScale;
   }
   mSpatialsDirty = true;
}

bool o2dPhysics::castLine(const o2dVector& start, const o2dVector& end, o2dVector& normal, F32& time) const
{
   switch (mDetectionMode)
   {
      case DetectFull:
         // The circle test rejects first, and the polygon then overwrites its normal and time. The
         // circle may have written both before the polygon misses, so callers may use them only
         // when the result is true.
         return circleCast(start, end, normal, time) && polygonCast(start, end, normal, time);
      case DetectCircle:
         return circleCast(start, end, normal, time);
      case DetectPolygon:
         return polygonCast(start, end, normal, time);
      default:
         return false;
   }
}

bool o2dPhysics::circleCast(const o2dVector& start, const o2dVector& end, o2dVector& normal, F32& time) const
{
   const o2dVector centre = start.localFrame ? o2dVector() : mPosition;
   const o2dVector d = end - start;
   const o2dVector c = centre - start;
   o2dVector across(-d.y, d.x);
   across.normaliseSafe();
   // A start inside the circle hits at time 0. This comes before the length test, so a line of no
   // length can still hit from inside.
   if (mCircleRadius >= c.len())
   {
      normal = across;
      time = 0.0f;
      return true;
   }
   const F32 lengthSquared = d.lenSquared();
   if (lengthSquared <= 0.0f)
   {
      return false;
   }
   // The time is where the line passes nearest the centre, not where it enters the circle, and the
   // normal is square to the line. From (0, 0) to (10, 0) with centre (4, 1) and radius 2, s is 40
   // / 100 = 0.4 and the distance is 1: a hit with normal (0, 1).
   const F32 s = c.dot(d) / lengthSquared;
   if (s < 0.0f || s > 1.0f)
   {
      return false;
   }
   const o2dVector closest = start + d * s;
   if (mCircleRadius < (closest - centre).len())
   {
      return false;
   }
   normal = across;
   time = s;
   return true;
}

bool o2dPhysics::polygonCast(const o2dVector& start, const o2dVector& end, o2dVector& normal, F32& time) const
{
   const U32 count = mScaledPolygon.size();
   const o2dVector localStart =
      start.localFrame ? o2dVector(start.x, start.y) : mInverseRotationMatrix.mul(start - mPosition);
   // The line is clipped against each edge in the body's unrotated frame. Rotation keeps lengths,
   // so t is the same fraction of the line in both frames.
   const o2dVector direction = mInverseRotationMatrix.mul(end - start);
   F32 enter = 0.0f;
   F32 exit = 1.0f;
   o2dVector entering;
   for (U32 index = 0, previous = count - 1; index < count; previous = index++)
   {
      const o2dVector& p = mScaledPolygon[previous];
      const o2dVector& c = mScaledPolygon[index];
      // This points outwards only because the vertices run counterclockwise. A positive den then
      // means the line is leaving through the edge, a negative one that it is entering. For a
      // square of half size 1 and a line from (-3, 0) to (1, 0), the left edge gives -4 / -8 =
      // 0.5: a hit at time 0.5 with normal (-1, 0).
      const o2dVector outward(c.y - p.y, p.x - c.x);
      const F32 num = outward.dot(p - localStart);
      const F32 den = outward.dot(direction);
      if (mAbsF(den) >= O2D_EPSILON)
      {
         const F32 t = num / den;
         if (den >= 0.0f)
         {
            if (t < enter)
            {
               return false;
            }
            exit = t < exit ? t : exit;
         }
         else
         {
            if (t > exit)
            {
               return false;
            }
            if (t > enter)
            {
               enter = t;
               entering = mRotationMatrix.mul(outward);
            }
         }
      }
      else if (num < 0.0f)
      {
         return false;
      }
   }
   if (enter > 1.0f)
   {
      return false;
   }
   entering.normaliseSafe();
   normal = entering;
   time = enter;
   return true;
}
