// The path object's curves: the control points of a Bezier or Catmull-Rom segment, points on
// them, the segment lengths its riders' speeds are measured by, and the debug drawing of the
// path.
#include "O2D/o2dPath.h"

#include "math/mMathFn.h"
#include "windows/glFunctions.h"

namespace
{
   // Node rotations are kept in degrees, while mCosF and mSinF take radians.
   constexpr F32 RadiansPerDegree = M_PI_F / 180.0f;

   // The step of the samples that measure a segment, and that the debug drawing draws.
   constexpr F32 MeasureStep = 0.001f;
   constexpr F32 DrawStep = 0.01f;

   // The point at distance weight from the node in the direction degrees: from (0, 0) with weight
   // 10 and 90 degrees it is (0, 10). A weight of 0 puts the handle on the node itself.
   o2dVector handle(const o2dVector& from, F32 weight, F32 degrees)
   {
      const F32 angle = degrees * RadiansPerDegree;
      return o2dVector(from.x + weight * mCosF(angle), from.y + weight * mSinF(angle));
   }

   // With debug mode 1 the path draws its lines and node markers.
   constexpr U32 PathDebugBit = 1U << o2dSceneObject::DebugBounds;
}

// Both ends of a segment use the same side, and the next segment uses the other. Going forward,
// segment 0 to 1 has its handles at +90 degrees and segment 1 to 2 at -90, so node 1 is entered
// and left on opposite sides of one straight line.
void o2dPath::bezierControls(U32 a, U32 b, S32 direction, o2dVector (&points)[4]) const
{
   // Handles alternate sides from node to node, so the curve passes smoothly through each; the
   // flip at node 0 keeps the alternation round a list of odd length.
   S32 sign = (a & 1) != 0 ? -direction : direction;
   // With three nodes the closing segment 2 to 0 starts with sign +1, the same side that segment 0
   // to 1 leaves node 0 by. The flip makes it arrive at -90 instead. With an even count the
   // closing segment already has the other sign.
   const S32 destinationSign = b == 0 && (mNodes.size() & 1) != 0 ? -sign : sign;
   const Node& from = mNodes[a];
   const Node& to = mNodes[b];
   points[0] = from.position;
   points[1] = handle(from.position, from.weight, F32(sign) * 90.0f + from.rotation);
   points[2] = handle(to.position, to.weight, F32(destinationSign) * 90.0f + to.rotation);
   points[3] = to.position;
}

// The curve runs between points[1] and points[2]; the outer two are the neighbours beyond each
// end, seen in the direction of travel. With four nodes, going forward from 0 to 1 takes nodes 3,
// 0, 1 and 2.
void o2dPath::catmullControls(U32 from, U32 to, S32 direction, o2dVector (&points)[4]) const
{
   const U32 count = mNodes.size();
   // The index is signed and 64 bits wide so that the step before node 0 is a real -1, which wraps
   // to the last node. One past the end wraps to 0.
   const auto wrap = [count](S64 index) { return index < 0 ? count - 1 : (index >= S64(count) ? 0 : U32(index)); };
   points[0] = mNodes[wrap(S64(from) - direction)].position;
   points[1] = mNodes[from].position;
   points[2] = mNodes[to].position;
   points[3] = mNodes[wrap(S64(to) + direction)].position;
}

// The four weights sum to 1: t = 0 gives points[0], t = 1 gives points[3], and t = 0.5 weighs them
// 0.125, 0.375, 0.375 and 0.125. t is not clamped.
o2dVector o2dPath::bezierPoint(const o2dVector (&points)[4], F32 t)
{
   const F32 u = 1.0f - t;
   const F32 a = u * u * u;
   const F32 b = 3.0f * u * u * t;
   const F32 c = 3.0f * u * t * t;
   const F32 d = t * t * t;
   return o2dVector(a * points[0].x + b * points[1].x + c * points[2].x + d * points[3].x,
                    a * points[0].y + b * points[1].y + c * points[2].y + d * points[3].y);
}

// Unlike the Bezier form, this meets its inner points: t = 0 gives points[1] and t = 1 gives
// points[2]. The outer two only bend it. At t = 0.5 the weights are -1/16, 9/16, 9/16 and -1/16,
// so 0, 1, 2, 3 gives 1.5.
o2dVector o2dPath::catmullPoint(const o2dVector (&points)[4], F32 t)
{
   const F32 t2 = t * t;
   const F32 t3 = t2 * t;
   const auto axis = [t, t2, t3](F32 p0, F32 p1, F32 p2, F32 p3)
   {
      return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                     (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
   };
   return o2dVector(axis(points[0].x, points[1].x, points[2].x, points[3].x),
                    axis(points[0].y, points[1].y, points[2].y, points[3].y));
}

// Adds up the straight distances between close samples, about a thousand curve evaluations for
// each call. The result is therefore worth storing in the node rather than working out per tick.
template <typename Curve>
F32 o2dPath::measure(const o2dVector (&points)[4], Curve curve)
{
   o2dVector previous = curve(points, 0.0f);
   F32 total = 0.0f;
   F32 t = 0.0f;
   do
   {
      const o2dVector point = curve(points, t);
      total += (point - previous).len();
      previous = point;
      // The summed t carries rounding error, so the loop bound lies one step past 1 to keep the
      // end of the segment in the total.
      t += MeasureStep;
   } while (t < 1.0f + MeasureStep);
   return total;
}

// The length belongs to the node the segment starts from; the last node's segment closes the loop
// to node 0. It depends on both end nodes, so changing a node also outdates the length stored in
// the node before it. Adding or removing one node changes the parity that bezierControls tests for
// the closing segment.
void o2dPath::calculateBezierLength(U32 node)
{
   const U32 next = node + 1 >= mNodes.size() ? 0 : node + 1;
   o2dVector points[4];
   bezierControls(node, next, 1, points);
   mNodes[node].bezierLength = measure(points, &bezierPoint);
}

// Four nodes shape this segment, so moving node k affects the lengths stored in k - 2, k - 1, k
// and k + 1, wrapped round the list. Rotation and weight play no part.
void o2dPath::calculateCatmullLength(U32 node)
{
   const U32 next = node + 1 >= mNodes.size() ? 0 : node + 1;
   o2dVector points[4];
   catmullControls(node, next, 1, points);
   mNodes[node].catmullLength = measure(points, &catmullPoint);
}

// ---- Debug drawing ----------------------------------------------------------------------------------

void o2dPath::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   o2dSceneGraph* graph = getSceneGraph();
   // Either the path's own mask or the scene graph's can turn the drawing on; a path outside a
   // scene has only its own.
   const U32 mask = getDebugMask() | (graph ? U32(graph->getDebugMask()) : 0);
   if ((mask & PathDebugBit) != 0 && !mNodes.empty())
   {
      glDisable(GL_TEXTURE_2D);
      glColor3f(0.0f, 255.0f, 255.0f);
      renderLines();
      renderNodeMarkers();
   }
   Parent::renderObject(viewArea, viewIntersection);
}

// Draws the closed loop in the forward direction, including the segment from the last node to the
// first. A path type other than the three handled here draws no lines.
void o2dPath::renderLines() const
{
   const U32 count = mNodes.size();
   glBegin(GL_LINES);
   for (U32 k = 0; k < count; k++)
   {
      const U32 next = k + 1 == count ? 0 : k + 1;
      if (mPathType == Linear)
      {
         glVertex2f(mNodes[k].position.x, mNodes[k].position.y);
         glVertex2f(mNodes[next].position.x, mNodes[next].position.y);
         continue;
      }
      if (mPathType != Bezier && mPathType != Catmull)
      {
         continue;
      }
      o2dVector points[4];
      if (mPathType == Bezier)
      {
         bezierControls(k, next, 1, points);
      }
      else
      {
         catmullControls(k, next, 1, points);
      }
      // Both functions have the same signature, so one pointer serves the sampling loop for either
      // type.
      const auto curve = mPathType == Bezier ? &bezierPoint : &catmullPoint;
      o2dVector previous = curve(points, 0.0f);
      for (F32 t = DrawStep; t < 1.0f + DrawStep; t += DrawStep)
      {
         const o2dVector point = curve(points, t);
         // GL_LINES takes separate pairs of vertices, so each inner sample is sent twice: as the
         // end of one line and the start of the next.
         glVertex2f(previous.x, previous.y);
         glVertex2f(point.x, point.y);
         previous = point;
      }
   }
   glEnd();
}

void o2dPath::renderNodeMarkers() const
{
   const F32 s = mNodeMarkerSize;
   // The corners go round the square in order, as GL_LINE_LOOP joins neighbours and closes the
   // last to the first. The side is twice the marker size.
   const o2dVector corners[4] = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
   for (const Node& node : mNodes)
   {
      // Only Bezier markers turn with their node: there the rotation sets the handles.
      const F32 angle = mPathType == Bezier ? node.rotation * RadiansPerDegree : 0.0f;
      const F32 c = mCosF(angle);
      const F32 sn = mSinF(angle);
      glBegin(GL_LINE_LOOP);
      for (const o2dVector& corner : corners)
      {
         // Turns the corner about the node and then moves it there: at 90 degrees the corner (s,
         // s) becomes (-s, s).
         glVertex2f(node.position.x + corner.x * c - corner.y * sn, node.position.y + corner.x * sn + corner.y * c);
      }
      glEnd();
   }
}
