// A tile layer as a collision receiver: the bodies of its receiving tiles under an area, each
// placed on its cell once per tick, and a layer-wide polygon cut into per-tile polygons.
#include "O2D/o2dTileLayer.h"

#include <cmath>

namespace
{
   o2dVector scaledTo(const o2dVector& vector, F32 length)
   {
      const F32 current = vector.len();
      // The test avoids a division by zero for a layer side without length.
      return current > 0.0f ? vector * (length / current) : vector;
   }
}

// The stamp is the scene's tick count, so a tile met by several queries in one tick is positioned
// just once. It is still listed each time, because the list is rebuilt for every query.
void o2dTileLayer::placeTileBody(cTileObject& tile, const o2dVector& centre, F32 rotation, U32 stamp)
{
   if (tile.physicsStamp != stamp)
   {
      tile.physicsStamp = stamp;
      tile.physics->setPosition(centre);
      tile.physics->setRotation(rotation);
   }
   mAreaPhysics.push_back(tile.physics.get());
}

// The result refers to a member that the next query overwrites, so callers must finish with it
// first. The bodies still belong to their tiles. A rotation below 0.0001 takes the cheaper
// axis-aligned path.
const Vector<o2dPhysics*>& o2dTileLayer::getCollisionAreaPhysics(const RectF& area)
{
   mAreaPhysics.clear();
   if (!hasGrid())
   {
      return mAreaPhysics;
   }
   if (std::fabs(getPhysics().getRotation()) < 0.0001f)
   {
      queryUnrotated(area);
   }
   else
   {
      queryRotated(area);
   }
   return mAreaPhysics;
}

// Starts at the cell under the clipped area's top left corner, so only cells near the area are
// visited and no overlap test per tile is needed.
void o2dTileLayer::queryUnrotated(const RectF& area)
{
   RectF clipped = area;
   if (!clipped.intersect(getWorldClip()))
   {
      return;
   }
   const U32 stamp = getSceneGraph() ? getSceneGraph()->getTickCount() : 0;
   const o2dVector& c0 = getWorldCorners()[0];
   o2dTileAxisStart axisX;
   o2dTileAxisStart axisY;
   // Measures from the layer's corner, plus the pan, in cells. With the clipped edge at 50, the
   // corner at 10, a pan of 8 and 32-unit cells this is 48 / 32 = 1.5: start 1, fraction 0.5.
   if (!splitTileAxis((clipped.point.x - c0.x + mPanX) / mTileSizeX, mTileCountX, axisX) ||
       !splitTileAxis((clipped.point.y - c0.y + mPanY) / mTileSizeY, mTileCountY, axisY))
   {
      return;
   }
   const F32 offsetX = std::fabs(axisX.fraction) * mTileSizeX;
   const F32 offsetY = std::fabs(axisY.fraction) * mTileSizeY;
   // The part of the first cell that lies before the area counts as well: an extent of 60 with an
   // offset of 16 needs ceil(76 / 32) = 3 columns.
   const o2dTileAxisWalk columns = walkTileAxis(axisX, std::ceil(F64(clipped.extent.x + offsetX) / mTileSizeX),
                                                mTileCountX, mWrapX, mTileCountX);
   const o2dTileAxisWalk rows = walkTileAxis(axisY, std::ceil(F64(clipped.extent.y + offsetY) / mTileSizeY),
                                             mTileCountY, mWrapY, mTileCountY);
   // Centre of the cell at column 0 and row 0 of the walk. In the same example 50 - 16 + 16 = 50,
   // the middle of a cell spanning 34 to 66.
   const o2dVector first(clipped.point.x - offsetX + mTileSizeX * 0.5f, clipped.point.y - offsetY + mTileSizeY * 0.5f);
   for (S64 row = rows.first; row < rows.last; row++)
   {
      const U32 gridY = U32(wrapTileIndex(axisY.start + row, mTileCountY));
      for (S64 column = columns.first; column < columns.last; column++)
      {
         cTileObject* tile = mGrid[U32(wrapTileIndex(axisX.start + column, mTileCountX)) + gridY * mTileCountX];
         if (tile && tile->receiveCollision)
         {
            const o2dVector centre(first.x + F32(column) * mTileSizeX, first.y + F32(row) * mTileSizeY);
            placeTileBody(*tile, centre, 0.0f, stamp);
         }
      }
   }
}

// Walks the cells from the layer's own corner instead of from the area, since a turned grid does
// not line up with the area's sides, and tests each receiving tile's quad against the area.
void o2dTileLayer::queryRotated(const RectF& area)
{
   RectF clipped = area;
   if (!clipped.intersect(getWorldClip()))
   {
      return;
   }
   const U32 stamp = getSceneGraph() ? getSceneGraph()->getTickCount() : 0;
   o2dTileAxisStart axisX;
   o2dTileAxisStart axisY;
   if (!splitTileAxis(mPanX / mTileSizeX, mTileCountX, axisX) || !splitTileAxis(mPanY / mTileSizeY, mTileCountY, axisY))
   {
      return;
   }
   const o2dVector* corners = getWorldCorners();
   const o2dVector across = corners[1] - corners[0];
   const o2dVector down = corners[3] - corners[0];
   const o2dVector stepX = scaledTo(across, mTileSizeX);
   const o2dVector stepY = scaledTo(down, mTileSizeY);
   const F32 offsetX = axisX.fraction * mTileSizeX;
   const F32 offsetY = axisY.fraction * mTileSizeY;
   // The added 0.5 absorbs rounding in the length but pushes an exact fit one cell up, which the
   // subtraction takes back when there is no offset. A width of 128 with 32-unit cells gives
   // ceil(128.5 / 32) - 1 = 4; with an offset of 8 it gives 5.
   const F64 wantedX = std::ceil(F64(across.len() + offsetX + 0.5f) / mTileSizeX) - (std::fabs(offsetX) < 0.0001f ? 1 : 0);
   const F64 wantedY = std::ceil(F64(down.len() + offsetY + 0.5f) / mTileSizeY) - (std::fabs(offsetY) < 0.0001f ? 1 : 0);
   const o2dTileAxisWalk columns = walkTileAxis(axisX, wantedX, mTileCountX, mWrapX, mTileCountX);
   const o2dTileAxisWalk rows = walkTileAxis(axisY, wantedY, mTileCountY, mWrapY, mTileCountY);
   // The steps point along the layer's turned sides, so the pan's fraction moves the first cell
   // back along those sides, not along the world axes.
   const o2dVector origin = corners[0] - (stepX * axisX.fraction + stepY * axisY.fraction);
   const o2dMatrix& inverse = getPhysics().getInverseRotationMatrix();
   const o2dVector areaCorners[4] = {
      o2dVector(clipped.point.x, clipped.point.y), o2dVector(clipped.point.x + clipped.extent.x, clipped.point.y),
      o2dVector(clipped.point.x + clipped.extent.x, clipped.point.y + clipped.extent.y),
      o2dVector(clipped.point.x, clipped.point.y + clipped.extent.y)};
   // The area in the layer's own axes, turned about the zero point. It is the same for every tile,
   // so it is computed once before the loops.
   o2dVector localCorners[4];
   for (U32 index = 0; index < 4; index++)
   {
      localCorners[index] = transformWorldToLocal(o2dVector(0.0f, 0.0f), areaCorners[index], inverse);
   }
   for (S64 row = rows.first; row < rows.last; row++)
   {
      const U32 gridY = U32(wrapTileIndex(axisY.start + row, mTileCountY));
      for (S64 column = columns.first; column < columns.last; column++)
      {
         cTileObject* tile = mGrid[U32(wrapTileIndex(axisX.start + column, mTileCountX)) + gridY * mTileCountX];
         if (!tile || !tile->receiveCollision)
         {
            continue;
         }
         const o2dVector corner = origin + stepX * F32(column) + stepY * F32(row);
         const o2dVector quad[4] = {corner, corner + stepX, corner + stepX + stepY, corner + stepY};
         if (tileQuadOverlaps(quad, clipped, inverse, localCorners))
         {
            // The midpoint of two opposite corners is the cell's centre at any angle.
            placeTileBody(*tile, (quad[0] + quad[2]) * 0.5f, getPhysics().getRotation(), stamp);
         }
      }
   }
}

// ---- The layer-wide polygon ------------------------------------------------------------------------

namespace
{
   constexpr F32 SamePointTolerance = 0.0001f;

   // One edge of the clipping square: points with side(point) >= 0 are inside.
   struct ClipEdge
   {
      U32 axis;
      F32 bound;
      // 1 keeps the points above the bound and -1 those below it. For the bound 1 with sign -1, x
      // = 0.25 gives 0.75, inside, and x = 1.5 gives -0.5, outside.
      F32 sign;

      F32 side(const o2dVector& point) const { return sign * ((axis == 0 ? point.x : point.y) - bound); }
   };

   // The polygon cut by the square (-1, -1)-(1, 1): a convex polygon gives the convex
   // intersection, without points repeated within SamePointTolerance.
   Vector<o2dVector> clipPolygonToSquare(const Vector<o2dVector>& polygon)
   {
      const ClipEdge edges[4] = {{1, -1.0f, 1.0f}, {0, 1.0f, -1.0f}, {1, 1.0f, -1.0f}, {0, -1.0f, 1.0f}};
      Vector<o2dVector> result = polygon;
      for (const ClipEdge& edge : edges)
      {
         Vector<o2dVector> input = result;
         result.clear();
         for (U32 index = 0; index < input.size(); index++)
         {
            const o2dVector& current = input[index];
            const o2dVector& next = input[(index + 1) % input.size()];
            const F32 currentSide = edge.side(current);
            const F32 nextSide = edge.side(next);
            if (currentSide >= 0.0f)
            {
               result.push_back(current);
            }
            if ((currentSide >= 0.0f) != (nextSide >= 0.0f))
            {
               // One side is negative and the other is not, so the divisor is never zero. From x =
               // 0 to x = 3 against the right edge the sides are 1 and -2, so t = 1/3 and the
               // crossing lies at x = 1.
               const F32 t = currentSide / (currentSide - nextSide);
               result.push_back(current + (next - current) * t);
            }
         }
      }
      Vector<o2dVector> unique;
      for (const o2dVector& point : result)
      {
         // Interpolation can land a rounding error outside the square, so points are pulled back
         // onto it before they are compared.
         const o2dVector clamped(point.x < -1.0f ? -1.0f : (point.x > 1.0f ? 1.0f : point.x),
                                 point.y < -1.0f ? -1.0f : (point.y > 1.0f ? 1.0f : point.y));
         bool repeated = false;
         // A corner lying exactly on an edge is added twice, once as an inside point and once as a
         // crossing with t = 0; this check drops the copy.
         for (const o2dVector& kept : unique)
         {
            repeated = repeated || (std::fabs(kept.x - clamped.x) < SamePointTolerance &&
                                    std::fabs(kept.y - clamped.y) < SamePointTolerance);
         }
         if (!repeated)
         {
            unique.push_back(clamped);
         }
      }
      // Clockwise on screen (y down), as the square's edges are walked.
      F32 area = 0.0f;
      for (U32 index = 0; index < unique.size(); index++)
      {
         const o2dVector& a = unique[index];
         const o2dVector& b = unique[(index + 1) % unique.size()];
         // Sums to twice the signed area, positive for clockwise order with y down: (-1, -1), (1,
         // -1), (1, 1) gives 2 + 2 + 0 = 4 and is kept as it is.
         area += a.x * b.y - b.x * a.y;
      }
      if (area < 0.0f)
      {
         Vector<o2dVector> reversed;
         for (U32 index = unique.size(); index > 0; index--)
         {
            reversed.push_back(unique[index - 1]);
         }
         unique = reversed;
      }
      return unique;
   }
}

// The points span the whole layer from -1 to 1 on each axis. Every cell gets the piece of the
// polygon that covers it, in its own -1 to 1 range.
void o2dTileLayer::setCollisionPolyCustom(U32 count, const o2dVector* points)
{
   if (!hasGrid())
   {
      return;
   }
   Vector<o2dVector> cellPolygon;
   for (U32 tileX = 0; tileX < mTileCountX; tileX++)
   {
      for (U32 tileY = 0; tileY < mTileCountY; tileY++)
      {
         cellPolygon.clear();
         for (U32 index = 0; index < count; index++)
         {
            const F32 u = (points[index].x + 1.0f) * 0.5f;
            const F32 v = (points[index].y + 1.0f) * 0.5f;
            // With 4 columns, x = 0.25 gives u = 0.625 and 2.5 cells. For column 2 that is 2 * 0.5
            // - 1 = 0, its centre; for column 1 it is 2, outside and clipped away.
            cellPolygon.push_back(o2dVector(2.0f * (u * F32(mTileCountX) - F32(tileX)) - 1.0f,
                                            2.0f * (v * F32(mTileCountY) - F32(tileY)) - 1.0f));
         }
         const Vector<o2dVector> clipped = clipPolygonToSquare(cellPolygon);
         // Fewer than three points enclose no area, so a cell the polygon misses or merely touches
         // keeps the collision settings it had.
         if (clipped.size() < 3)
         {
            continue;
         }
         setTileCollisionActive(S32(tileX), S32(tileY), true);
         setTileCollisionPolyCustom(S32(tileX), S32(tileY), clipped.size(), clipped.address());
      }
   }
}
