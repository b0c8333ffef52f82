/*
 * Finds a path between two world points over a grid's cells with an A* search, then answers
 * questions about points and headings along it. A calculation checks both ends, searches, builds
 * the node list by following the cells' parents back from the destination, and merges straight
 * runs on request. The search keeps its costs and parents in the grid's own cells, while the
 * finished path lives in this object's nodes. Nodes are held in the tile layer's local units and
 * turned into world points when asked for, whereas leg lengths and the total distance are fixed in
 * world units when the path is built.
 */
#include "O2D/pathAStar2d.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/o2dTransforms.h"
#include "O2D/pathGrid2d.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cmath>

ImplementConsoleClass(pathAStar2d);

namespace
{
   // Room for ordinary searches, so that they never grow the open list.
   constexpr U32 OpenListSlots = 1025;

   // The moves in the order they are tried: the four orthogonal ones, then the diagonals.
   constexpr S32 StepX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
   // Read together with StepX: move 0 is (0, -1) and move 4 is (1, -1). The orthogonal moves must
   // stay the first four, since a search without diagonals simply stops after them.
   constexpr S32 StepY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
   // Costs are in cells, the same unit as the straight-line estimate in search; a diagonal costs
   // the square root of 2.
   constexpr F32 StepCost[8] = {1.0f, 1.0f, 1.0f, 1.0f, 1.414214f, 1.414214f, 1.414214f, 1.414214f};
   // A diagonal move without cutting corners needs both cells beside it passable: the offsets
   // of those cells from the cell moved to.
   constexpr S32 CornerX[8][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 0}};
   // Move 4 from cell (5, 5) reaches (6, 4); its offsets (-1, 0) and (0, 1) name (5, 4) and (6,
   // 5), the two cells the diagonal passes between.
   constexpr S32 CornerY[8][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {-1, 0}, {-1, 0}, {0, 1}};

   // Headings within this many degrees of each other, rounded to whole degrees, run straight on.
   constexpr F32 StraightTolerance = 5.0f;
   // The distance between the points a heading is measured over.
   constexpr F32 HeadingSpan = 10.0f;

   // The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape its direction there.
   // Neighbouring legs therefore meet exactly at their shared node.
   o2dVector catmullRomPoint(const o2dVector& p0, const o2dVector& p1, const o2dVector& p2, const o2dVector& p3,
                             F32 t)
   {
      const F32 t2 = t * t;
      const F32 t3 = t2 * t;
      return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
              (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
             0.5f;
   }
}

// ---- Open list -----------------------------------------------------------------------------------

pathAStar2d::OpenList::OpenList()
{
   // The heap starts at slot 1 so that the parent of a slot is slot / 2; slot 0 is unused, which
   // leaves room for 1024 records before the first growth.
   mSlots.setSize(OpenListSlots);
}

// Adds a record to a binary heap with the smallest f on top. Larger parents move down into the gap
// until the record's place is found: one added at slot 5 is compared with slot 2, then slot 1.
void pathAStar2d::OpenList::push(const Record& record)
{
   mCount++;
   if (mCount >= mSlots.size())
   {
      mSlots.setSize(mSlots.size() * 2);
   }
   // Taken after the possible growth, because resizing may move the storage.
   Record* slots = mSlots.address();
   U32 slot = mCount;
   while (slot / 2 != 0 && slots[slot / 2].f > record.f)
   {
      slots[slot] = slots[slot / 2];
      slot /= 2;
   }
   slots[slot] = record;
}

// Removes the top record by moving the last one into the gap at the root and letting it sink below
// smaller children. An empty list is left alone.
void pathAStar2d::OpenList::pop()
{
   if (mCount == 0)
   {
      return;
   }
   Record* slots = mSlots.address();
   const Record moving = slots[mCount];
   U32 slot = 1;
   U32 child = 2;
   // The last slot is left out of the comparison because it holds the very record being moved.
   while (child < mCount)
   {
      // The smaller child must rise, or it would end up below a larger sibling.
      if (child + 1 < mCount && slots[child + 1].f < slots[child].f)
      {
         child++;
      }
      if (!(slots[child].f < moving.f))
      {
         break;
      }
      slots[slot] = slots[child];
      slot = child;
      child = 2 * slot;
   }
   slots[slot] = moving;
   mCount--;
}

// ---- The search ----------------------------------------------------------------------------------

pathAStar2d::pathAStar2d(pathGrid2d* grid, bool noDiagonal) : mGrid(grid), mNoDiagonal(noDiagonal)
{
}

// The grid has to forget this path before the object goes; a grid that is already gone needs no
// notice.
void pathAStar2d::onRemove()
{
   if (!mGrid.isNull())
   {
      mGrid->forgetPath(this);
   }
   Parent::onRemove();
}

// Leaves an empty path of length 0 but doesn't touch the step count, so readers also limit
// themselves by the number of nodes.
bool pathAStar2d::fail()
{
   mDistance = 0.0f;
   mNodes.clear();
   return false;
}

bool pathAStar2d::calculate(const o2dVector& start, const o2dVector& destination, bool cutCorners, bool optimise)
{
   pathGrid2d* grid = mGrid;
   if (!grid)
   {
      Con::warn("pathAStar2d::calculate() - No pathGrid2d to search!");
      return fail();
   }
   grid->clearSymbols();
   const o2dTileLayer* layer = grid->getTileLayer();
   S32 startX = 0;
   S32 startY = 0;
   S32 endX = 0;
   S32 endY = 0;
   const U32 countX = grid->getTileCountX();
   const U32 countY = grid->getTileCountY();
   // The layer is tested first, as the picks go through it. The casts turn a negative index into a
   // huge one, so one comparison catches both sides of the range.
   if (!layer || !layer->pickTile(start, startX, startY) || !layer->pickTile(destination, endX, endY) ||
       U32(startX) >= countX || U32(startY) >= countY || U32(endX) >= countX || U32(endY) >= countY)
   {
      Con::warn("PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are not on the grid");
      return fail();
   }
   // Cells are numbered row by row: in a grid 10 wide, (3, 2) is cell 23, and 23 % 10 and 23 / 10
   // give the position back.
   const U32 startCell = U32(startX) + U32(startY) * countX;
   const U32 endCell = U32(endX) + U32(endY) * countX;
   // The destination must be tested here, because search accepts it on contact without looking at
   // whether it is passable.
   if (!grid->cell(startCell).passable || !grid->cell(endCell).passable)
   {
      Con::warn("PathAStar2d::calculate( sX / sY, dX / dY ) - start or end points are blocked");
      return fail();
   }

   // The previous search stops as soon as it reaches its destination and may have left records
   // behind.
   mOpenList.clear();
   // search counts on fresh cells having parent -1 and the open mark set; leftovers from an
   // earlier search would block cells or mix in old costs.
   grid->initCells();
   if (!search(startCell, endCell, cutCorners))
   {
      return fail();
   }
   buildPath(endCell, startCell, start);
   if (optimise)
   {
      this->optimise();
   }
   return true;
}

// Expands the cell with the smallest cost so far plus estimate, over and over, until the
// destination is next to it. The route is left in the cells' parents for buildPath; false means
// the list ran empty with no way through.
bool pathAStar2d::search(U32 start, U32 destination, bool cutCorners)
{
   pathGrid2d& grid = *mGrid;
   const S32 countX = S32(grid.getTileCountX());
   const S32 countY = S32(grid.getTileCountY());
   const S32 endX = S32(destination % U32(countX));
   const S32 endY = S32(destination / U32(countX));
   const U32 directions = mNoDiagonal ? 4 : 8;
   // The range is tested before the cell is read, so corner cells outside the grid count as
   // blocked.
   const auto passableAt = [&](S32 x, S32 y)
   { return x >= 0 && y >= 0 && x < countX && y < countY && grid.cell(U32(x + y * countX)).passable; };

   mOpenList.push({start, 0.0f});
   while (!mOpenList.empty())
   {
      const U32 current = mOpenList.top().cell;
      mOpenList.pop();
      pathGrid2d::PathCell& here = grid.cell(current);
      // A cleared mark means the cell has been expanded and its cost is final. A cell whose cost
      // improved while waiting is in the list twice; the second time it comes up with the same g
      // and improves no neighbour.
      here.open = false;
      const F32 g = here.g;
      const S32 x = S32(current % U32(countX));
      const S32 y = S32(current / U32(countX));
      for (U32 k = 0; k < directions; k++)
      {
         const S32 nx = x + StepX[k];
         const S32 ny = y + StepY[k];
         // Stands before the destination test so that a last diagonal step obeys the corner rule
         // too.
         if (k >= 4 && !cutCorners &&
             !(passableAt(nx + CornerX[k][0], ny + CornerY[k][0]) && passableAt(nx + CornerX[k][1], ny + CornerY[k][1])))
         {
            continue;
         }
         // The search ends at the first expanded cell that touches the destination. The
         // destination's own weight isn't added, and other ways into it aren't compared.
         if (nx == endX && ny == endY)
         {
            pathGrid2d::PathCell& end = grid.cell(destination);
            end.g = g + StepCost[k];
            end.parent = S32(current);
            end.open = true;
            return true;
         }
         if (nx < 0 || ny < 0 || nx >= countX || ny >= countY)
         {
            continue;
         }
         const U32 next = U32(nx + ny * countX);
         pathGrid2d::PathCell& there = grid.cell(next);
         if (!there.passable || !there.open)
         {
            continue;
         }
         // The weight of the cell entered comes on top of the step: g = 2, a diagonal and weight 3
         // give 6.414214.
         const F32 nextG = g + StepCost[k] + F32(there.weight);
         // Parent -1 marks a cell not reached yet, whose g means nothing.
         if (there.parent == -1 || nextG < there.g)
         {
            const F32 dx = F32(nx - endX);
            const F32 dy = F32(ny - endY);
            // The estimate is the straight distance in cells: 3 across and 4 down give 5, so with
            // nextG = 2 the record is filed under 7.
            mOpenList.push({next, nextG + mSqrtF(dx * dx + dy * dy)});
            there.g = nextG;
            there.parent = S32(current);
            there.open = true;
         }
      }
   }
   return false;
}

// ---- Building the path ---------------------------------------------------------------------------

void pathAStar2d::buildPath(U32 destination, U32 start, const o2dVector& startPoint)
{
   pathGrid2d& grid = *mGrid;
   const U32 countX = grid.getTileCountX();
   const auto localOf = [&](U32 cell) { return grid.tileToLocal(cell % countX, cell / countX); };

   // Built from the destination back, then turned around.
   mDistance = 0.0f;
   mNodes.clear();
   U32 parent = U32(grid.cell(destination).parent);
   // A node's length is that of the leg to the next node, hence 0 at the destination.
   PathNode node{localOf(destination), 0.0f, 0.0f};
   o2dVector nextWorld = grid.localToWorld(node.position);
   // With no leg after it, the destination takes the heading of the leg that arrives there.
   node.heading = pathGrid2d::headingBetween(nextWorld, grid.localToWorld(localOf(parent)));
   mNodes.push_back(node);
   // Stops before the start cell, whose place the exact start point takes below. When the
   // destination's parent is the start itself, no node is added here and the path has two nodes.
   for (U32 cell = parent; cell != start; cell = U32(grid.cell(cell).parent))
   {
      const o2dVector local = localOf(cell);
      const o2dVector world = grid.localToWorld(local);
      const F32 length = (world - nextWorld).len();
      mDistance += length;
      mNodes.push_back({local, pathGrid2d::headingBetween(nextWorld, world), length});
      nextWorld = world;
   }

   const F32 length = (startPoint - nextWorld).len();
   mDistance += length;
   const o2dTileLayer* layer = grid.getTileLayer();
   const o2dPhysics& body = layer->getPhysics();
   // Brings the world point into the layer's frame and then into units of its half size, as
   // localToWorld expects of each node: an unrotated offset of (25, -15) on a half size of (50,
   // 30) becomes (0.5, -0.5).
   const o2dVector local = transformWorldToLocal(body.getPosition(), startPoint, body.getInverseRotationMatrix());
   const o2dVector& half = body.getHalfSize();
   mNodes.push_back({o2dVector(local.x / half.x, local.y / half.y), pathGrid2d::headingBetween(nextWorld, startPoint),
                     length});
   if (grid.getDebugDraw())
   {
      for (const PathNode& each : mNodes)
      {
         addDebugShape(each);
      }
   }
   std::reverse(mNodes.begin(), mNodes.end());
   // One step for each leg, so five nodes make four steps.
   mSteps = mNodes.size() - 1;
}

void pathAStar2d::optimise()
{
   if (mNodes.size() == 2)
   {
      return;
   }
   U32 index = 1;
   // The bound keeps the last node out of reach, and index starts at 1, so both ends of the path
   // stay.
   while (index + 2 <= mNodes.size())
   {
      // Rounded to whole degrees first: 44.6 and 49.4 become 45 and 49 and are merged, while 45
      // and 50 differ by exactly 5 and stay apart.
      const F32 before = mFloorF(mNodes[index - 1].heading + 0.5f);
      const F32 here = mFloorF(mNodes[index].heading + 0.5f);
      if (mAbsF(before - here) < StraightTolerance)
      {
         // The kept node takes over the removed leg, so the lengths still add up to mDistance. Its
         // heading isn't measured again, so the following nodes are compared with the start of the
         // run. The index stays, since the next node has moved into its place.
         mNodes[index - 1].length += mNodes[index].length;
         mNodes.erase(index);
      }
      else
      {
         index++;
      }
   }
   mSteps = mNodes.size() - 1;
   if (!mGrid.isNull() && mGrid->getDebugDraw())
   {
      // buildPath has already drawn the nodes before merging; those shapes are replaced.
      mGrid->deleteDebugShapes();
      for (const PathNode& each : mNodes)
      {
         addDebugShape(each);
      }
   }
}

void pathAStar2d::addDebugShape(const PathNode& node)
{
   if (!mGrid.isNull())
   {
      mGrid->addDebugShape(node.position, node.heading);
   }
}

void pathAStar2d::clear()
{
   mOpenList.clear();
   mNodes.clear();
}

// ---- Queries ---------------------------------------------------------------------------------------

o2dVector pathAStar2d::getNodeWorld(U32 index) const
{
   // The index must be below the node count. Without the grid the position is returned in the
   // layer's local units.
   return mGrid.isNull() ? mNodes[index].position : mGrid->localToWorld(mNodes[index].position);
}

// Finds the leg a distance falls on and how far along it lies. With lengths 10, 10 and 5, distance
// 15 gives index 1 and fraction 0.5. On false neither output is written.
bool pathAStar2d::getCurrentNode(F32 distance, U32& index, F32& fraction) const
{
   if (mDistance < distance || mNodes.empty())
   {
      return false;
   }
   // Rounding may leave the lengths' sum a little short of the whole distance: the end then
   // lies on the last node.
   const U32 last = std::min(mSteps, mNodes.size() - 1);
   F32 covered = 0.0f;
   for (U32 node = 0; node < last; node++)
   {
      const F32 length = mNodes[node].length;
      // A distance exactly on a node belongs to the leg before it: with a first leg of 10,
      // distance 10 gives index 0 and fraction 1.
      if (covered + length >= distance)
      {
         index = node;
         // A start point lying on the next node makes a leg of length 0, which must not be divided
         // by.
         fraction = length > 0.0f ? (distance - covered) / length : 0.0f;
         return true;
      }
      covered += length;
   }
   index = last;
   fraction = 0.0f;
   return true;
}

o2dVector pathAStar2d::getLinearWorld(F32 distance) const
{
   U32 index = 0;
   F32 fraction = 0.0f;
   if (!getCurrentNode(distance, index, fraction))
   {
      return o2dVector(0.0f, 0.0f);
   }
   const o2dVector a = getNodeWorld(index);
   if (index + 1 >= mNodes.size())
   {
      return a;
   }
   return a + (getNodeWorld(index + 1) - a) * fraction;
}

o2dVector pathAStar2d::getSplineWorld(F32 distance) const
{
   U32 index = 0;
   F32 fraction = 0.0f;
   if (!getCurrentNode(distance, index, fraction))
   {
      return o2dVector(0.0f, 0.0f);
   }
   const U32 lastNode = mNodes.size() - 1;
   if (index >= lastNode)
   {
      return getNodeWorld(index);
   }
   // The curve needs a point on either side of the leg; at the path's ends the end node stands in
   // for the missing one. With four nodes, leg 0 uses 0, 0, 1, 2 and leg 2 uses 1, 2, 3, 3.
   const o2dVector p0 = getNodeWorld(index == 0 ? 0 : index - 1);
   const o2dVector p1 = getNodeWorld(index);
   const o2dVector p2 = getNodeWorld(index + 1);
   const o2dVector p3 = getNodeWorld(index + 1 == lastNode ? index + 1 : index + 2);
   // The fraction comes from the straight leg's length, so equal distances don't give exactly
   // equal steps along the curve.
   return catmullRomPoint(p0, p1, p2, p3, fraction);
}

F32 pathAStar2d::headingAt(F32 distance, bool spline) const
{
   // Measures ahead of the distance, or behind it near the end, where no point lies ahead: on a
   // path of 100, distance 95 is measured from 85 to 95.
   F32 from = distance;
   F32 to = distance + HeadingSpan;
   if (to > mDistance)
   {
      from = distance - HeadingSpan;
      to = distance;
   }
   const auto pointAt = [&](F32 d) { return spline ? getSplineWorld(d) : getLinearWorld(d); };
   return pathGrid2d::headingBetween(pointAt(to), pointAt(from));
}

// ---- Script methods ------------------------------------------------------------------------------

namespace
{
   // The distance argument, false after a warning when it lies outside the path.
   bool readDistance(const pathAStar2d* path, const char* text, F32& distance)
   {
      distance = strToFloat(text);
      if (distance > path->getDistance())
      {
         Con::warn("pathAStar2d::getCurrentNode( distance ) - greater than path distance");
         return false;
      }
      if (distance < 0.0f)
      {
         Con::warn("pathAStar2d::getCurrentNode( distance ) - less than zero");
         return false;
      }
      // A cleared path keeps its distance, so the value can be in range with no nodes left; that
      // case fails without a warning.
      return path->getNodeCount() != 0;
   }
}

ConsoleMethod(pathAStar2d, calculate, bool, 4, 6,
              "(\"sx sy\", \"dx dy\", [cutCorners], [optimise]) Searches the path again between two world points.")
{
   if (getStringElementCount(argv[2]) < 2 || getStringElementCount(argv[3]) < 2)
   {
      Con::warn("pathGrid2d::calculate( sX / sy , dX dY ) - Invalid number of parameters!");
      return false;
   }
   // argv[2] is the first script argument. Either option left out counts as false.
   const bool cutCorners = argc > 4 && strToBool(argv[4]);
   const bool optimise = argc > 5 && strToBool(argv[5]);
   return object->calculate(getStringElementVector(argv[2]), getStringElementVector(argv[3]), cutCorners, optimise);
}

ConsoleMethod(pathAStar2d, clear, bool, 2, 2, "() Forgets the nodes; steps and distance stay.")
{
   object->clear();
   return true;
}

ConsoleMethod(pathAStar2d, getSteps, S32, 2, 2, "() The number of nodes after the first.")
{
   return S32(object->getSteps());
}

ConsoleMethod(pathAStar2d, getDistance, F32, 2, 2, "() The path's length in world units.")
{
   return object->getDistance();
}

ConsoleMethod(pathAStar2d, getSplineAngle, S32, 3, 3, "(distance) The heading at the distance on the spline.")
{
   F32 distance = 0.0f;
   // The heading loses its fraction, so 89.9 becomes 89; -1 reports a distance that was refused.
   return readDistance(object, argv[2], distance) ? S32(object->headingAt(distance, true)) : -1;
}

ConsoleMethod(pathAStar2d, getLinearAngle, S32, 3, 3, "(distance) The heading at the distance on the straight path.")
{
   F32 distance = 0.0f;
   return readDistance(object, argv[2], distance) ? S32(object->headingAt(distance, false)) : -1;
}

ConsoleMethod(pathAStar2d, getSplineWorld, const char*, 3, 3, "(distance) The world point at the distance on the spline.")
{
   F32 distance = 0.0f;
   // Failure comes back as the word "false", since the result is a text.
   return readDistance(object, argv[2], distance) ? formatScriptVector(object->getSplineWorld(distance)) : "false";
}

ConsoleMethod(pathAStar2d, getLinearWorld, const char*, 3, 3,
              "(distance) The world point at the distance on the straight path.")
{
   F32 distance = 0.0f;
   return readDistance(object, argv[2], distance) ? formatScriptVector(object->getLinearWorld(distance)) : "false";
}

ConsoleMethod(pathAStar2d, getNodeWorldCoords, const char*, 3, 3, "(nodeIndex) The node's world point.")
{
   const S32 index = strToInt(argv[2]);
   // The cast makes a negative index huge, so this one test refuses it as well.
   if (U32(index) >= object->getNodeCount())
   {
      Con::error("pathAStart2d::getNodeWorldCoords() -- node (%i) does not exist!", index);
      return "InvalidNode";
   }
   return formatScriptVector(object->getNodeWorld(U32(index)));
}

ConsoleMethod(pathAStar2d, getPathCoordsList, const char*, 2, 2,
              "() The world points of every node but the last, as \"x y x y ...\".")
{
   // Clearing or a failed calculation empties the nodes but leaves the step count, hence the
   // smaller of the two.
   const U32 count = std::min(object->getSteps(), object->getNodeCount());
   // "%f" of the largest F32 takes 47 characters.
   constexpr U32 PointTextSize = 2 * 48;
   // Each number takes up to 47 characters and a space; three points need 3 * 96 + 1 = 289 bytes
   // with the terminator.
   const U32 size = count * PointTextSize + 1;
   char* text = Con::allocReturnBuffer(size);
   U32 used = 0;
   text[0] = '\0';
   for (U32 index = 0; index < count; index++)
   {
      const o2dVector point = object->getNodeWorld(index);
      used += U32(strFormat(text + used, size - used, "%f %f ", point.x, point.y));
   }
   // Replaces the space after the last number; without points the text stays empty.
   if (used > 0)
   {
      text[used - 1] = '\0';
   }
   return text;
}

// Declares the class and then each script method defined above.
void registerO2DPathAStar()
{
   ConsoleDeclareClass(pathAStar2d);
   ConsoleDeclareMethod(pathAStar2d, calculate);
   ConsoleDeclareMethod(pathAStar2d, clear);
   ConsoleDeclareMethod(pathAStar2d, getSteps);
   ConsoleDeclareMethod(pathAStar2d, getDistance);
   ConsoleDeclareMethod(pathAStar2d, getSplineAngle);
   ConsoleDeclareMethod(pathAStar2d, getLinearAngle);
   ConsoleDeclareMethod(pathAStar2d, getSplineWorld);
   ConsoleDeclareMethod(pathAStar2d, getLinearWorld);
   ConsoleDeclareMethod(pathAStar2d, getNodeWorldCoords);
   ConsoleDeclareMethod(pathAStar2d, getPathCoordsList);
}
