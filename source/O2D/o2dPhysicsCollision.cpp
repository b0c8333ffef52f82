// Swept collision tests between two bodies: circle against circle, circle against polygon in both
// directions, and polygon against polygon by separating axes with contact pairs. Bodies move with
// their gross linear velocity over the step and do not turn; a pair that already overlaps is
// reported as an overlap with a depth instead of a time.
#include "O2D/o2dCollisionStatus.h"
#include "O2D/o2dPhysics.h"
#include "O2D/o2dSceneObject.h"
#include "console/console.h"
#include "platform/profiler.h"

#include <cmath>

namespace
{
   o2dVector normalised(o2dVector v)
   {
      v.normaliseSafe();
      return v;
   }

   // A unit normal whose zero parts are positive zeros, so that its text never reads "-0.000000".
   o2dVector unitNormal(const o2dVector& v)
   {
      const o2dVector n = normalised(v);
      // Adding positive zero turns -0.0 into +0.0 under IEEE rounding and leaves other values as
      // they are, so the addition is not redundant.
      return {n.x + 0.0f, n.y + 0.0f};
   }

   o2dVector scaledTo(o2dVector v, F32 length)
   {
      v.normaliseSafeTo(length);
      return v;
   }

   // A quarter turn that keeps the length: (1, 0) becomes (0, 1). Applied to an edge it gives an
   // axis as long as that edge, not a unit vector.
   o2dVector perpendicular(const o2dVector& v)
   {
      return {-v.y, v.x};
   }

   F32 fractionOf(F32 time, F32 elapsed)
   {
      // A step of zero length gives the fraction 0 rather than a division by zero.
      return elapsed > 0.0f ? time / elapsed : 0.0f;
   }

   // One candidate separating axis of the polygon test and its value (a time, or a negative depth).
   struct SweepAxis
   {
      // Keeps the length of the edge or velocity it came from until an overlap is measured. Entry
      // times do not depend on that length, because it cancels between gap and speed.
      o2dVector axis;
      F32 value;
   };

   // Scratch of the tests, reused from call to call (the tests run on the main thread only and
   // never start one another). Every area grows to the real vertex counts it is given.
   struct CollisionScratch
   {
      Vector<o2dVector> circlePolygon;
      Vector<o2dVector> polygonCircle;
      Vector<SweepAxis> axes;
   };

   // The areas are built on first use and keep their capacity. A reference into one of them holds
   // its contents only until the same test runs again.
   CollisionScratch& scratch()
   {
      static CollisionScratch areas;
      return areas;
   }

   // A polygon's vertices turned by its body's rotation, relative to its centre.
   const Vector<o2dVector>& rotatedPolygon(const o2dPhysics& body, Vector<o2dVector>& into)
   {
      const Vector<o2dVector>& scaled = body.getCollisionPolyScaled();
      // Sized to this body's count on each call, so no vertices of an earlier, larger polygon
      // remain for the loops of the tests.
      into.setSize(scaled.size());
      for (U32 index = 0; index < scaled.size(); index++)
      {
         into[index] = body.getRotationMatrix().mul(scaled[index]);
      }
      return into;
   }

   // Projects p onto the line through a and b and clamps the parameter to the segment. For p = (3,
   // 1), a = (0, 0) and b = (2, 0), s is 6 / 4 = 1.5, clamped to 1, and the result is b.
   o2dVector nearestPointOnSegment(const o2dVector& p, const o2dVector& a, const o2dVector& b)
   {
      const o2dVector ab = b - a;
      F32 s = (p - a).dot(ab) / ab.lenSquared();
      // A segment of no length divides zero by zero. The NaN is replaced so that the result is a,
      // which buildContactPairs relies on when a body offers a single point.
      if (std::isnan(s))
      {
         s = 0.0f;
      }
      s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
      return a + ab * s;
   }
}

// Picks the tests by the detection modes of both bodies and chains them with &&, so a miss in one
// stage ends the search. Each stage clears collided and overwrites the result of the one before,
// so on success the record holds what the last stage found. The remaining fields are only
// meaningful when true is returned, as a miss can leave values of an earlier stage behind.
bool o2dPhysics::calculateCollision(o2dCollisionStatus& status, F32 elapsed)
{
   status.handled = false;
   status.collided = false;
   if (elapsed < 0.0f)
   {
      Con::warn("o2dPhysics::calculateCollision() - Cannot process negative elapsed time! (%f)", elapsed);
      return false;
   }
   o2dPhysics& source = *status.sourcePhysics;
   o2dPhysics& destination = *status.destinationPhysics;
   if (!source.mInitialised || !destination.mInitialised)
   {
      Con::warn("o2dPhysics::calculateCollision() - Cannot proceed without initialisation!");
      return false;
   }
   const U32 from = source.mDetectionMode;
   const U32 to = destination.mDetectionMode;
   // A custom source hands the whole decision to its owner, and without an owner there is no
   // collision. This comes before the look at the destination, so two custom bodies are settled by
   // the source's owner.
   if (from == DetectCustom)
   {
      o2dSceneObject* owner = source.mOwner;
      return owner && owner->onCustomCollisionDetection(elapsed, status);
   }
   // Only the source's owner is asked for a custom test, so a custom destination never collides
   // with a source of another mode.
   if (to == DetectCustom)
   {
      return false;
   }
   switch (from)
   {
   case DetectFull:
      if (to == DetectFull)
      {
         // The circles go first as the cheapest rejection, then each circle against the other's
         // polygon, then the polygons themselves. A polygon that reaches outside its own circle
         // can therefore miss hits, because the circle stages have to succeed before the polygons
         // are compared.
         return calculateCircleCollision(status, elapsed) && calculateCirclePolyCollision(status, elapsed) &&
                calculatePolyCircleCollision(status, elapsed) && findContactPoints(status, elapsed);
      }
      if (to == DetectCircle)
      {
         return calculateCircleCollision(status, elapsed) && calculatePolyCircleCollision(status, elapsed);
      }
      // A destination that is neither full, circle nor custom is treated as a polygon.
      // findContactPoints comes last so that its contact pairs are the ones left in the record.
      return calculateCirclePolyCollision(status, elapsed) && findContactPoints(status, elapsed);
   case DetectCircle:
      if (to == DetectFull)
      {
         return calculateCircleCollision(status, elapsed) && calculateCirclePolyCollision(status, elapsed);
      }
      return to == DetectCircle ? calculateCircleCollision(status, elapsed)
                                : calculateCirclePolyCollision(status, elapsed);
   default:
      if (to == DetectFull)
      {
         return calculatePolyCircleCollision(status, elapsed) && findContactPoints(status, elapsed);
      }
      return to == DetectCircle ? calculatePolyCircleCollision(status, elapsed) : findContactPoints(status, elapsed);
   }
}

// ---- Circles ----------------------------------------------------------------------------------------

bool o2dPhysics::calculateCircleCollision(o2dCollisionStatus& status, F32 elapsed)
{
   status.elapsed = elapsed;
   status.collided = false;
   const o2dPhysics& source = *status.sourcePhysics;
   const o2dPhysics& destination = *status.destinationPhysics;
   // Points from source to destination. Contacts are laid out along this line, and the normal is
   // its reverse.
   const o2dVector d = destination.mPosition - source.mPosition;
   const F32 reach = source.mCircleRadius + destination.mCircleRadius;
   const F32 distance = d.len();
   const F32 separation = distance - reach;
   // Strictly less than zero: circles that just touch are left to the sweep below.
   if (separation < 0.0f)
   {
      if (distance >= O2D_EPSILON)
      {
         status.sourceContacts[0] = source.mPosition + scaledTo(d, source.mCircleRadius);
         status.destinationContacts[0] = destination.mPosition - scaledTo(d, destination.mCircleRadius);
         // The normal points from the destination towards the source, the convention that the
         // polygon tests follow too.
         status.normal = unitNormal(d * -1.0f);
         status.timeFraction = 0.0f;
         status.time = -separation;
      }
      else
      {
         // The same centre: out against the source's motion, or upwards when it stands still.
         const F32 half = reach * 0.5f;
         const o2dVector away = source.hasMotion(MotionGrossLinear)
                                   ? scaledTo(source.mGrossLinearVelocity * -1.0f, half)
                                   : o2dVector(0.0f, -half);
         status.sourceContacts[0] = source.mPosition - away;
         status.destinationContacts[0] = destination.mPosition + away;
         status.normal = unitNormal(away);
      }
      status.contactCount = 1;
      status.collided = true;
      status.overlapped = true;
      return true;
   }
   // The source's motion as seen from the destination, which lets the rest of the sweep treat the
   // destination as standing still.
   const o2dVector m = (source.mGrossLinearVelocity - destination.mGrossLinearVelocity) * elapsed;
   const F32 travel = m.len();
   // A gap wider than the whole relative path cannot close in this step. A source at rest also
   // reports nothing, even if the destination moves towards it, so the moving body has to be the
   // source.
   if (separation > travel || source.mGrossLinearVelocity.len() < O2D_EPSILON)
   {
      return false;
   }
   // Distance along the path to the point of closest approach. Zero or less means that the bodies
   // are not getting nearer.
   const F32 along = normalised(m).dot(d);
   if (along <= 0.0f)
   {
      return false;
   }
   // Pythagoras gives the squared distance between the centres at closest approach. If it is no
   // smaller than the squared reach, the circles pass by or only graze.
   const F32 besideSquared = distance * distance - along * along;
   if (reach * reach <= besideSquared)
   {
      return false;
   }
   // Steps back from closest approach to the first touch. With reach 5, d = (10, 3) and motion
   // along x, along is 10, besideSquared is 109 - 100 = 9, and contact comes at 10 - 4 = 6. With a
   // travel of 12 the time fraction is 0.5.
   const F32 toContact = along - mSqrtF(reach * reach - besideSquared);
   if (toContact > travel)
   {
      return false;
   }
   status.timeFraction = toContact / travel;
   status.time = status.timeFraction * elapsed;
   // Both centres are moved to the moment of contact before the rim points are taken, so the two
   // contacts coincide apart from rounding.
   const o2dVector sourceCentre = source.mPosition + source.mGrossLinearVelocity * status.time;
   const o2dVector destinationCentre = destination.mPosition + destination.mGrossLinearVelocity * status.time;
   const o2dVector s = destinationCentre - sourceCentre;
   status.sourceContacts[0] = sourceCentre + scaledTo(s, source.mCircleRadius);
   status.destinationContacts[0] = destinationCentre - scaledTo(s, destination.mCircleRadius);
   status.normal = unitNormal(s * -1.0f);
   status.contactCount = 1;
   status.collided = true;
   status.overlapped = false;
   return true;
}

// Works relative to the polygon's centre, with the vertices already turned. The sweep only runs
// when the overlap test fails, since it looks for a first touch and not for a depth.
bool o2dPhysics::calculateCirclePolyCollision(o2dCollisionStatus& status, F32 elapsed)
{
   status.elapsed = elapsed;
   status.collided = false;
   const o2dPhysics& circle = *status.sourcePhysics;
   const o2dPhysics& polygon = *status.destinationPhysics;
   const Vector<o2dVector>& vertices = rotatedPolygon(polygon, scratch().circlePolygon);
   const o2dVector centre = circle.mPosition - polygon.mPosition;
   const F32 radiusSquared = circle.mCircleRadius * circle.mCircleRadius;
   return overlapCirclePolygon(status, vertices, polygon.mPosition, centre, radiusSquared) ||
          sweepCirclePolygon(status, vertices, polygon.mPosition, centre, circle.mGrossLinearVelocity * elapsed,
                             radiusSquared, elapsed);
}

// Runs the same two helpers as the circle against polygon test, with the circle passed as the
// moving body. Its motion is taken relative to the polygon, so the polygon may stand still in the
// calculation.
bool o2dPhysics::calculatePolyCircleCollision(o2dCollisionStatus& status, F32 elapsed)
{
   status.elapsed = elapsed;
   status.collided = false;
   const o2dPhysics& polygon = *status.sourcePhysics;
   const o2dPhysics& circle = *status.destinationPhysics;
   const Vector<o2dVector>& vertices = rotatedPolygon(polygon, scratch().polygonCircle);
   const o2dVector centre = circle.mPosition - polygon.mPosition;
   const F32 radiusSquared = circle.mCircleRadius * circle.mCircleRadius;
   const bool hit =
      overlapCirclePolygon(status, vertices, polygon.mPosition, centre, radiusSquared) ||
      sweepCirclePolygon(status, vertices, polygon.mPosition, centre,
                         (circle.mGrossLinearVelocity - polygon.mGrossLinearVelocity) * elapsed, radiusSquared,
                         elapsed);
   if (hit)
   {
      // The tests speak of the circle as the source: turn the result round.
      status.normal = unitNormal(status.normal * -1.0f);
      const o2dVector swap = status.sourceContacts[0];
      status.sourceContacts[0] = status.destinationContacts[0];
      status.destinationContacts[0] = swap;
   }
   return hit;
}

// Walks the edges and fails as soon as the point lies on the outer side of one. This needs a
// convex polygon wound like (0, 0), (1, 0), (1, 1), (0, 1); the opposite order would reject inner
// points. A point exactly on an edge counts as inside.
bool o2dPhysics::isPointInPolygon(const Vector<o2dVector>& vertices, const o2dVector& point)
{
   if (vertices.empty())
   {
      return false;
   }
   o2dVector previous = vertices.last();
   for (const o2dVector& vertex : vertices)
   {
      if ((point.y - vertex.y) * (previous.x - vertex.x) - (previous.y - vertex.y) * (point.x - vertex.x) > 0.0f)
      {
         return false;
      }
      previous = vertex;
   }
   return true;
}

bool o2dPhysics::overlapCirclePolygon(o2dCollisionStatus& status, const Vector<o2dVector>& vertices,
                                      const o2dVector& polygonCentre, const o2dVector& centre, F32 radiusSquared)
{
   if (vertices.empty())
   {
      return false;
   }
   const bool inside = isPointInPolygon(vertices, centre);
   // Starting from the squared radius means that only boundary points strictly within the circle
   // are accepted, so mere contact is no overlap.
   F32 best = radiusSquared;
   bool found = false;
   o2dVector closest;
   o2dVector previous = vertices.last();
   for (const o2dVector& vertex : vertices)
   {
      const o2dVector edge = previous - vertex;
      // Position of the centre along the edge, measured from vertex and scaled by the squared edge
      // length. Below zero the corner is nearest, and up to the squared length it is the foot of
      // the perpendicular. Beyond that the far corner is nearest, which is considered when the
      // loop treats it as vertex.
      const F32 t = (centre - vertex).dot(edge);
      o2dVector candidate;
      bool hasCandidate = true;
      if (t < 0.0f)
      {
         candidate = vertex;
      }
      else if (t <= edge.lenSquared())
      {
         candidate = vertex + edge * (t / edge.lenSquared());
      }
      else
      {
         hasCandidate = false;
      }
      if (hasCandidate && (candidate - centre).lenSquared() < best)
      {
         best = (candidate - centre).lenSquared();
         closest = candidate;
         found = true;
      }
      previous = vertex;
   }
   // No boundary point lies within the radius. Then the circle is either clear of the polygon or
   // wholly inside it, and only the centre test can tell these apart.
   if (!found)
   {
      if (!inside)
      {
         return false;
      }
      closest = vertices[0];
   }
   const o2dVector w = scaledTo(closest - centre, mSqrtF(radiusSquared));
   // The circle's contact is its deepest rim point: towards the boundary when the centre is
   // outside, away from it when inside. With radius 1 and a centre 0.4 from the edge, the depth is
   // 0.6 from outside and 1.4 from inside. The normal then points the way the circle has to leave.
   const o2dVector circleContact = polygonCentre + (inside ? centre - w : centre + w);
   const o2dVector polygonContact = polygonCentre + closest;
   status.sourceContacts[0] = circleContact;
   status.destinationContacts[0] = polygonContact;
   status.contactCount = 1;
   status.timeFraction = 0.0f;
   status.normal = unitNormal(polygonContact - circleContact);
   // Stored as a negative depth, so the sign tells it apart from a time.
   status.time = -(polygonContact - circleContact).len();
   status.collided = true;
   status.overlapped = true;
   return true;
}

// Finds the earliest moment at which the moving circle touches a corner or an edge of the resting
// polygon. For each, the squared distance to the centre is set equal to the squared radius, giving
// a quadratic in t, where t runs from 0 to 1 over the move.
bool o2dPhysics::sweepCirclePolygon(o2dCollisionStatus& status, const Vector<o2dVector>& vertices,
                                    const o2dVector& polygonCentre, const o2dVector& centre, const o2dVector& move,
                                    F32 radiusSquared, F32 elapsed)
{
   if (vertices.empty())
   {
      return false;
   }
   // The end of the step. Each accepted hit lowers this limit, so a later candidate only replaces
   // it by being at least as early.
   F32 best = 1.0f;
   bool found = false;
   o2dVector contact;
   o2dVector normal;
   const F32 a = -move.lenSquared();
   o2dVector previous = vertices.last();
   for (U32 index = 0; index < vertices.size(); index++)
   {
      const o2dVector& vertex = vertices[index];
      const o2dVector w = vertex - centre;
      const F32 b = 2.0f * move.dot(w);
      const F32 k = radiusSquared - w.lenSquared();
      F32 t;
      if (solveQuadraticTime(a, b, k, best, t))
      {
         best = t;
         contact = vertex;
         normal = getVertexContactNormal(vertices, centre + move * t, index);
         found = true;
      }
      const o2dVector edge = previous - vertex;
      const F32 lengthSquared = edge.lenSquared();
      const F32 q = edge.dot(w);
      const F32 u = edge.dot(move);
      // The same equation for the endless line through the edge, multiplied by the squared edge
      // length to avoid a division. A move parallel to the edge cancels the leading term, which
      // leaves the solver without a time and the hit to the corners and other edges.
      if (solveQuadraticTime(lengthSquared * a + u * u, lengthSquared * b - 2.0f * q * u,
                             lengthSquared * k + q * q, best, t))
      {
         // The line has no ends, so the touching point is checked against the edge itself. s is
         // its position from vertex, scaled by the squared length; outside 0 to lengthSquared the
         // circle meets only the extension of the edge.
         const F32 s = t * u - q;
         if (s >= 0.0f && s <= lengthSquared)
         {
            best = t;
            contact = vertex + edge * (s / lengthSquared);
            // Points out of the polygon for the winding that isPointInPolygon expects.
            normal = o2dVector(-edge.y, edge.x);
            found = true;
         }
      }
      previous = vertex;
   }
   if (!found)
   {
      return false;
   }
   status.sourceContacts[0] = status.destinationContacts[0] = polygonCentre + contact;
   status.contactCount = 1;
   status.normal = unitNormal(normal);
   status.timeFraction = best;
   status.time = best * elapsed;
   status.collided = true;
   status.overlapped = false;
   return true;
}

// Solves a * t * t + b * t + k = 0 and gives the smallest root from 0 to limit; time stays unset
// on failure. With radius 1, a corner 3 ahead and a move of 4, the input is -16, 24, -8 and the
// discriminant 64. q becomes -16, the roots are 1 and 0.5, and 0.5 is returned.
bool o2dPhysics::solveQuadraticTime(F32 a, F32 b, F32 k, F32 limit, F32& time)
{
   // Without relative motion there is no quadratic and no time of contact.
   if (a == 0.0f)
   {
      return false;
   }
   const F32 discriminant = b * b - 4.0f * a * k;
   if (discriminant < 0.0f)
   {
      return false;
   }
   // The root takes the sign of b, so two nearly equal numbers are never subtracted and precision
   // is kept. The other root follows from k / q, as the product of the roots is k / a.
   const F32 q = -0.5f * (b + (b >= 0.0f ? 1.0f : -1.0f) * mSqrtF(discriminant));
   F32 first = q / a;
   // q is zero only when both roots are zero, and k / q would then be 0 / 0.
   F32 second = q == 0.0f ? first : k / q;
   if (second < first)
   {
      const F32 swap = first;
      first = second;
      second = swap;
   }
   if (first >= 0.0f && first <= limit)
   {
      time = first;
      return true;
   }
   if (second >= 0.0f && second <= limit)
   {
      time = second;
      return true;
   }
   return false;
}

o2dVector o2dPhysics::getVertexContactNormal(const Vector<o2dVector>& vertices, const o2dVector& centre, U32 index)
{
   const o2dVector& vertex = vertices[index];
   const o2dVector g = centre - vertex;
   if (vertices.size() == 2)
   {
      const o2dVector direction = vertices[1] - vertices[0];
      const o2dVector n = perpendicular(direction);
      return n.dot(g) < 0.0f ? n : n * -1.0f;
   }
   const U32 count = vertices.size();
   // Adding count before subtracting keeps the unsigned index from wrapping below zero at the
   // first vertex.
   const o2dVector arriving = vertex - vertices[(index + count - 1) % count];
   const o2dVector leaving = vertex - vertices[(index + 1) % count];
   const o2dVector previousNormal(arriving.y, -arriving.x);
   const o2dVector nextNormal(-leaving.y, leaving.x);
   // Both are outward edge normals as long as their edges. When both face the circle their sum is
   // used, which leans towards the longer edge; the caller brings the result to unit length.
   const bool facesPrevious = previousNormal.dot(g) > 0.0f;
   if (facesPrevious && nextNormal.dot(g) > 0.0f)
   {
      return previousNormal + nextNormal;
   }
   return facesPrevious ? previousNormal : nextNormal;
}

// ---- Polygons ---------------------------------------------------------------------------------------

bool o2dPhysics::findContactPoints(o2dCollisionStatus& status, F32 elapsed)
{
   status.elapsed = elapsed;
   status.collided = false;
   const o2dPhysics& a = *status.sourcePhysics;
   const o2dPhysics& b = *status.destinationPhysics;
   const Vector<o2dVector>& polygonA = a.mScaledPolygon;
   const Vector<o2dVector>& polygonB = b.mScaledPolygon;
   if (polygonA.empty() || polygonB.empty())
   {
      return false;
   }
   // Everything in B's frame: A's vertices are turned by R and moved by offset.
   const o2dMatrix& matrixB = b.mRotationMatrix;
   // The transpose of a rotation is its inverse, so this takes world vectors into B's frame.
   const o2dMatrix transposedB = matrixB.transposed();
   o2dMatrix r;
   const o2dMatrix& matrixA = a.mRotationMatrix;
   r.m[0] = transposedB.m[0] * matrixA.m[0] + transposedB.m[1] * matrixA.m[2];
   r.m[1] = transposedB.m[0] * matrixA.m[1] + transposedB.m[1] * matrixA.m[3];
   r.m[2] = transposedB.m[2] * matrixA.m[0] + transposedB.m[3] * matrixA.m[2];
   r.m[3] = transposedB.m[2] * matrixA.m[1] + transposedB.m[3] * matrixA.m[3];
   const o2dVector offset = transposedB.mul(a.mPosition - b.mPosition);
   const o2dVector velocity = transposedB.mul(a.mGrossLinearVelocity - b.mGrossLinearVelocity);

   Vector<SweepAxis>& axes = scratch().axes;
   axes.clear();
   axes.reserve(1 + polygonA.size() + polygonB.size() + 2);
   const auto addAxis = [&axes](const o2dVector& axis) { axes.push_back({axis, 0.0f}); };
   // Relative motion has no component along this axis, so polygons separated on it pass each other
   // at any time. Almost no motion gives no usable direction, and the axis is left out.
   if (velocity.lenSquared() > O2D_EPSILON)
   {
      addAxis(perpendicular(velocity));
   }
   if (polygonA.size() > 1)
   {
      o2dVector previous = polygonA.last();
      for (const o2dVector& vertex : polygonA)
      {
         addAxis(r.mul(perpendicular(vertex - previous)));
         previous = vertex;
      }
   }
   if (polygonB.size() > 1)
   {
      o2dVector previous = polygonB.last();
      for (const o2dVector& vertex : polygonB)
      {
         addAxis(perpendicular(vertex - previous));
         previous = vertex;
      }
   }
   // Both edges of a two-vertex polygon are parallel and yield one normal direction. Its own
   // direction is added so that a gap beyond its ends is noticed.
   if (polygonB.size() == 2)
   {
      addAxis(polygonB[1] - polygonB[0]);
   }
   if (polygonA.size() == 2)
   {
      addAxis(r.mul(polygonA[1] - polygonA[0]));
   }
   for (SweepAxis& axis : axes)
   {
      // One axis that keeps the polygons apart for the whole step is proof enough that they do not
      // collide.
      if (!testAxisSweep(polygonA, polygonB, r, offset, velocity, elapsed, axis.axis, axis.value))
      {
         return false;
      }
   }

   // The latest entry over all separating axes, or the shallowest overlap when none separates.
   S32 chosen = -1;
   for (U32 index = 0; index < axes.size(); index++)
   {
      if (axes[index].value > 0.0f && (chosen < 0 || axes[index].value > axes[chosen].value))
      {
         chosen = S32(index);
      }
   }
   if (chosen < 0)
   {
      for (U32 index = 0; index < axes.size(); index++)
      {
         // Depths are still scaled by the axis length and can only be compared after division by
         // it. An axis (0, 3) with the value -1.5 stands for a depth of 0.5. The values are
         // negative, so the largest is the shallowest.
         const F32 length = axes[index].axis.normaliseSafe();
         axes[index].value /= length;
         if (chosen < 0 || axes[index].value > axes[chosen].value)
         {
            chosen = S32(index);
         }
      }
   }
   // Reached only without any axes: two single points with almost no relative motion.
   if (chosen < 0)
   {
      return false;
   }
   status.time = axes[chosen].value;
   status.timeFraction = fractionOf(status.time, elapsed);
   status.overlapped = status.time < 0.0f;
   o2dVector normal = normalised(matrixB.mul(normalised(axes[chosen].axis)));
   // An axis has no preferred sense, so it is turned to point from b to a. buildContactPairs
   // depends on this to pick the faces that look at each other.
   if ((a.polygonCentroid() - b.polygonCentroid()).dot(normal) < 0.0f)
   {
      normal = normal * -1.0f;
   }
   status.normal = unitNormal(normal);
   return buildContactPairs(status);
}

bool o2dPhysics::testAxisSweep(const Vector<o2dVector>& polygonA, const Vector<o2dVector>& polygonB,
                               const o2dMatrix& r, const o2dVector& offset, const o2dVector& velocity, F32 elapsed,
                               const o2dVector& axis, F32& value)
{
   // Turning the axis back into A's frame once saves turning each of A's vertices; shift then adds
   // A's offset to the projections.
   const o2dVector axisA = r.mulTransposed(axis);
   const F32 shift = offset.dot(axis);
   F32 minA = polygonA[0].dot(axisA);
   F32 maxA = minA;
   for (const o2dVector& vertex : polygonA)
   {
      const F32 p = vertex.dot(axisA);
      minA = p < minA ? p : minA;
      maxA = p > maxA ? p : maxA;
   }
   minA += shift;
   maxA += shift;
   F32 minB = polygonB[0].dot(axis);
   F32 maxB = minB;
   for (const o2dVector& vertex : polygonB)
   {
      const F32 p = vertex.dot(axis);
      minB = p < minB ? p : minB;
      maxB = p > maxB ? p : maxB;
   }
   const F32 d0 = minA - maxB;
   const F32 d1 = minB - maxA;
   // Both gaps are negative when the projections overlap, and the larger is the smaller
   // penetration. Ranges 0 to 2 and 1.5 to 4 give -4 and -0.5, so the value is -0.5.
   if (d0 <= -O2D_EPSILON && d1 <= -O2D_EPSILON)
   {
      value = d0 > d1 ? d0 : d1;
      return true;
   }
   const F32 speed = axis.dot(velocity);
   // Apart on this axis and not moving along it, so the gap stays open.
   if (mAbsF(speed) < O2D_EPSILON)
   {
      return false;
   }
   // The times at which the two pairs of opposite ends meet; the smaller is the entry. With A from
   // 0 to 1, B from 3 to 5 and a speed of 4, they are 1.25 and 0.5, and after the swap 0.5 is the
   // entry time.
   F32 t0 = -d0 / speed;
   F32 t1 = d1 / speed;
   if (t1 < t0)
   {
      const F32 swap = t0;
      t0 = t1;
      t1 = swap;
   }
   value = t0 > 0.0f ? t0 : t1;
   return value >= O2D_EPSILON && value <= elapsed;
}

// The mean of the vertices, not the centre of the area. The vertex count is the divisor, so the
// polygon must not be empty; findContactPoints turns such polygons away first.
o2dVector o2dPhysics::polygonCentroid() const
{
   o2dVector sum;
   for (const o2dVector& vertex : mScaledPolygon)
   {
      sum += mRotationMatrix.mulTransposed(vertex);
   }
   return sum * (1.0f / F32(mScaledPolygon.size())) + mPosition;
}

o2dVector o2dPhysics::vertexAtTime(const o2dVector& vertex, F32 time) const
{
   o2dVector world = mRotationMatrix.mul(vertex) + mPosition;
   // A negative time is a depth, and overlapping bodies are taken where they stand.
   if (time > 0.0f)
   {
      world += mGrossLinearVelocity * time;
   }
   return world;
}

// Collects the one or two vertices lying farthest against direction, in world space at the given
// time. points needs room for two, the polygon must not be empty, and the order of the results is
// not fixed.
U32 o2dPhysics::gatherSupportVertices(const o2dVector& direction, F32 time, o2dVector* points) const
{
   const o2dVector local = mRotationMatrix.mulTransposed(direction);
   F32 smallest = mScaledPolygon[0].dot(local);
   for (const o2dVector& vertex : mScaledPolygon)
   {
      const F32 p = vertex.dot(local);
      smallest = p < smallest ? p : smallest;
   }
   const o2dVector tangent = perpendicular(direction);
   U32 count = 0;
   F32 projection[2] = {0.0f, 0.0f};
   for (const o2dVector& vertex : mScaledPolygon)
   {
      // The tolerance lets both ends of an edge that is almost square to the direction count, so
      // that a resting face gives two points instead of one.
      if (vertex.dot(local) >= smallest + 0.001f)
      {
         continue;
      }
      const o2dVector world = vertexAtTime(vertex, time);
      const F32 along = world.dot(tangent);
      if (count < 2)
      {
         points[count] = world;
         projection[count++] = along;
         continue;
      }
      // With more than two vertices on the same face, only the outermost pair along the tangent is
      // kept.
      const U32 lower = projection[0] <= projection[1] ? 0 : 1;
      if (along < projection[lower])
      {
         points[lower] = world;
         projection[lower] = along;
      }
      else if (along > projection[1 - lower])
      {
         points[1 - lower] = world;
         projection[1 - lower] = along;
      }
   }
   return count;
}

bool o2dPhysics::buildContactPairs(o2dCollisionStatus& status)
{
   // Each return below has to be preceded by PROFILE_END to close this block.
   PROFILE_START(O2D_o2dPhysics_findContactPoints);
   const o2dPhysics& a = *status.sourcePhysics;
   const o2dPhysics& b = *status.destinationPhysics;
   const o2dVector& normal = status.normal;
   o2dVector pointsA[2];
   o2dVector pointsB[2];
   const U32 countA = a.gatherSupportVertices(normal, status.time, pointsA);
   // The normal points from b to a, so a is searched against it and b along it, which yields the
   // two faces that meet.
   const U32 countB = b.gatherSupportVertices(normal * -1.0f, status.time, pointsB);
   if (countA == 0 || countB == 0)
   {
      PROFILE_END();
      return false;
   }
   if (countA == 1 && countB == 1)
   {
      status.sourceContacts[0] = pointsA[0];
      status.destinationContacts[0] = pointsB[0];
      status.contactCount = 1;
      status.collided = true;
      PROFILE_END();
      return true;
   }
   const o2dVector tangent = perpendicular(normal);
   // Sorts a face's points along the tangent and returns its range. A single point gives a range
   // of no width.
   const auto order = [&tangent](o2dVector* points, U32 count, F32& low, F32& high) {
      low = points[0].dot(tangent);
      high = count > 1 ? points[1].dot(tangent) : low;
      if (high < low)
      {
         const o2dVector swap = points[0];
         points[0] = points[1];
         points[1] = swap;
         const F32 value = low;
         low = high;
         high = value;
      }
   };
   F32 a0;
   F32 a1;
   F32 b0;
   F32 b1;
   order(pointsA, countA, a0, a1);
   order(pointsB, countB, b0, b1);
   // The faces lie side by side without a shared stretch, so a predicted hit is dropped. An
   // overlap, with its negative time, is kept and paired by the nearest points.
   if ((b1 < a0 || a1 < b0) && status.time >= 0.0f)
   {
      PROFILE_END();
      return false;
   }
   const o2dVector& endA = pointsA[countA - 1];
   const o2dVector& endB = pointsB[countB - 1];
   // The first pair sits where the shared stretch begins, at the larger of the two low ends, and
   // the second where it ends. For a from 0 to 4 and b from 1 to 6 these are b's point at 1 and
   // a's point at 4, each matched with the nearest point of the other face.
   if (a0 <= b0)
   {
      status.destinationContacts[0] = pointsB[0];
      status.sourceContacts[0] = nearestPointOnSegment(pointsB[0], pointsA[0], endA);
   }
   else
   {
      status.sourceContacts[0] = pointsA[0];
      status.destinationContacts[0] = nearestPointOnSegment(pointsA[0], pointsB[0], endB);
   }
   status.contactCount = 1;
   // Two pairs need two real edges; a point on either side leaves a single contact.
   if (countA == 2 && countB == 2 && a0 != a1 && b0 != b1)
   {
      if (b1 <= a1)
      {
         status.destinationContacts[1] = pointsB[1];
         status.sourceContacts[1] = nearestPointOnSegment(pointsB[1], pointsA[0], endA);
      }
      else
      {
         status.sourceContacts[1] = pointsA[1];
         status.destinationContacts[1] = nearestPointOnSegment(pointsA[1], pointsB[0], endB);
      }
      status.contactCount = 2;
   }
   status.collided = true;
   PROFILE_END();
   return true;
}

// ---- The status record ------------------------------------------------------------------------------

void o2dCollisionStatus::reverse(o2dCollisionStatus& target, const o2dCollisionStatus& source)
{
   target.collided = source.collided;
   // target and source must be different records, because the fields are overwritten one by one
   // and the swapped partner is read afterwards.
   target.sourceObject = source.destinationObject;
   target.destinationObject = source.sourceObject;
   target.sourcePhysics = source.destinationPhysics;
   target.destinationPhysics = source.sourcePhysics;
   target.normal = source.normal;
   target.timeFraction = source.timeFraction;
   target.time = source.time;
   target.elapsed = source.elapsed;
   target.contactCount = source.contactCount;
   // The contacts change sides along with the bodies. The second condition keeps the copy within
   // the arrays whatever the count says.
   for (U32 index = 0; index < source.contactCount && index < MaxContacts; index++)
   {
      target.sourceContacts[index] = source.destinationContacts[index];
      target.destinationContacts[index] = source.sourceContacts[index];
   }
}

void o2dCollisionStatus::mergeContacts()
{
   // Replaces two contact pairs by their midpoints, so (0, 0) and (4, 0) become (2, 0). Records
   // with no contact or one are left alone, which makes a second call harmless.
   if (contactCount == 2)
   {
      sourceContacts[0] = (sourceContacts[0] + sourceContacts[1]) * 0.5f;
      destinationContacts[0] = (destinationContacts[0] + destinationContacts[1]) * 0.5f;
      contactCount = 1;
   }
}
