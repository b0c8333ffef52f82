/*
 * Turns a tile layer's custom numbers into search cells, runs path searches over them and keeps
 * the results and debug markers. Binding a layer sizes two cell arrays: one holds the start state
 * read from the tiles, the other is the working copy that setCellWeight changes. A script binds a
 * layer first and then asks for a path; createPath hands the search to a pathAStar2d and lists it
 * only on success. Adding markers to a scene can run script that deletes the grid, so pointers are
 * checked again afterwards.
 */
#include "O2D/pathGrid2d.h"

#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dShapeVector.h"
#include "O2D/o2dTileLayer.h"
#include "O2D/pathAStar2d.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

#include <cmath>

ImplementConsoleClass(pathGrid2d);

namespace
{
   constexpr S32 BlockedWeight = 10;
}

pathGrid2d::~pathGrid2d()
{
   deleteAllPaths();
}

void pathGrid2d::onRemove()
{
   deleteAllPaths();
   deleteDebugShapes();
   Parent::onRemove();
}

bool pathGrid2d::setTileLayer(o2dTileLayer* layer)
{
   mTileLayer = layer;
   mTileCountX = layer->getTileCountX();
   mTileCountY = layer->getTileCountY();
   if (mTileCountX == 0 || mTileCountY == 0)
   {
      Con::error("Tile Layer Size is invalid");
      return false;
   }
   // Both arrays get the same size here, which the block copy in initCells relies on.
   mCells.setSize(mTileCountX * mTileCountY);
   mTileCells.setSize(mTileCountX * mTileCountY);
   // The change counter need not move when another layer is bound, so the start state is marked
   // stale by hand to make initCells read the new tiles.
   mTileCellsCurrent = false;
   initCells();
   setSize(layer->getPhysics().getSize());
   mount(layer, o2dVector(0.0f, 0.0f), 0.0f, true, true, false, true);
   return true;
}

o2dTileLayer* pathGrid2d::getTileLayer() const
{
   return mTileLayer;
}

// A number outside 0 to 10 matches no branch and leaves the cell as readTileCells preset it: a 12
// or a -3 gives a passable cell of weight 0.
void pathGrid2d::readTileWeight(PathCell& cell, S32 number)
{
   if (number == 0)
   {
      cell.passable = true;
   }
   else if (number == BlockedWeight)
   {
      cell.passable = false;
   }
   else if (number > 0 && number < BlockedWeight)
   {
      cell.weight = number;
      cell.passable = true;
   }
}

void pathGrid2d::initCells()
{
   if (mCells.empty())
   {
      return;
   }
   // The counter is asked of the class, not of this layer, so a change on some other layer can
   // also cause a new read; that costs time but gives the same cells.
   const U32 changes = o2dTileLayer::getCustomDataChanges();
   if (!mTileCellsCurrent || changes != mTileCellsChanges)
   {
      readTileCells();
      mTileCellsChanges = changes;
      mTileCellsCurrent = true;
   }
   // Resets the whole working copy at once: search state as well as weights from setCellWeight. A
   // byte copy is enough because PathCell holds plain values.
   memCopy(mCells.address(), mTileCells.address(), dsize_t(mCells.size()) * sizeof(PathCell));
}

void pathGrid2d::readTileCells()
{
   const o2dTileLayer* layer = mTileLayer;
   PathCell* cells = mTileCells.address();
   for (U32 y = 0; y < mTileCountY; y++)
   {
      for (U32 x = 0; x < mTileCountX; x++)
      {
         // Rows lie one after another: tile (3, 2) of a layer 10 tiles wide is cell 3 + 2 * 10 =
         // 23.
         PathCell& cell = cells[x + y * mTileCountX];
         cell = PathCell{0.0f, -1, 0, true, true};
         readTileWeight(cell, layer ? layer->getTileCustomNumber(x, y) : 0);
      }
   }
}

// A weight outside 0 to 10 still clears the cell's weight but leaves its passable flag as it was.
void pathGrid2d::setCellWeight(S32 weight, U32 tileX, U32 tileY)
{
   // The unsigned coordinates let this check catch negative script values too: -1 arrives as
   // 4294967295.
   if (tileX >= mTileCountX || tileY >= mTileCountY)
   {
      return;
   }
   PathCell& cell = mCells[tileX + tileY * mTileCountX];
   cell.weight = 0;
   if (weight >= 0 && weight <= BlockedWeight)
   {
      cell.passable = weight != BlockedWeight;
      cell.weight = weight < BlockedWeight ? weight : 0;
   }
}

// ---- Path results -------------------------------------------------------------------------------

SimObjectId pathGrid2d::createPath(const o2dVector& start, const o2dVector& destination, bool cutCorners,
                                   bool optimise)
{
   clearSymbols();
   auto* made = new pathAStar2d(this, mNoDiagonal);
   made->registerObject();
   // The debug markers' "onAddToScene" may delete the grid or the path.
   const SimObjectPtr<pathGrid2d> self = this;
   const SimObjectPtr<pathAStar2d> path = made;
   const bool found = made->calculate(start, destination, cutCorners, optimise);
   // The path is not in mPaths yet, so the grid's own cleanup would miss it; it is deleted here
   // unless it is already gone.
   if (!found || self.isNull() || path.isNull())
   {
      if (!path.isNull())
      {
         path->deleteObject();
      }
      return 0;
   }
   path->setOwnerManaged(true);
   mPaths.push_back(path);
   return path->getId();
}

S32 pathGrid2d::getPathId(S32 index) const
{
   // The cast turns a negative index into a huge one, so one comparison covers both ends.
   if (U32(index) >= mPaths.size())
   {
      Con::warn("pathGrid2d::getPath( index ) - Invalid Path '%d'! Currently '%d' Paths available.", index,
                 mPaths.size());
      return -1;
   }
   return S32(mPaths[U32(index)]->getId());
}

bool pathGrid2d::deletePath(S32 index)
{
   if (U32(index) >= mPaths.size())
   {
      Con::warn("pathGrid2d::getPath( index ) - Invalid Path '%d'! Currently '%d' Paths available.", index,
                 mPaths.size());
      return false;
   }
   pathAStar2d* path = mPaths[U32(index)];
   // Out of the list before the deletion, so a forgetPath call made while the path is removed
   // finds nothing to erase.
   mPaths.erase(U32(index));
   path->deleteObject();
   return true;
}

void pathGrid2d::deletePathId(SimObjectId id)
{
   for (U32 index = 0; index < mPaths.size(); index++)
   {
      if (mPaths[index]->getId() == id)
      {
         // The search ends here because deletePath has just shortened the list being walked.
         deletePath(S32(index));
         return;
      }
   }
   Con::warn("pathGrid2d::deletePathId() - Invalid Path ID! (%d)", id);
}

void pathGrid2d::deleteAllPaths()
{
   // The list is looked at afresh on each pass, so it may also change while a path is being
   // deleted.
   while (!mPaths.empty())
   {
      pathAStar2d* path = mPaths.last();
      mPaths.pop_back();
      path->deleteObject();
   }
}

void pathGrid2d::forgetPath(pathAStar2d* path)
{
   const S32 index = mPaths.find_next(path);
   if (index >= 0)
   {
      mPaths.erase(U32(index));
   }
}

// ---- Debug markers -----------------------------------------------------------------------------

void pathGrid2d::setDebugDraw(bool on)
{
   // The markers go before the flag does: clearSymbols does nothing while the flag is off and
   // would leave them standing.
   if (mDebugDraw && !on)
   {
      deleteDebugShapes();
   }
   mDebugDraw = on;
}

void pathGrid2d::clearSymbols()
{
   if (mDebugDraw)
   {
      deleteDebugShapes();
   }
}

void pathGrid2d::deleteDebugShapes()
{
   // The swap empties the member before the first deletion, so code run by a deletion cannot
   // disturb this loop. Shapes already deleted elsewhere read as null and are skipped.
   std::vector<SimObjectPtr<o2dShapeVector>> shapes;
   shapes.swap(mDebugShapes);
   for (SimObjectPtr<o2dShapeVector>& shape : shapes)
   {
      if (!shape.isNull())
      {
         shape->deleteObject();
      }
   }
}

void pathGrid2d::addDebugShape(const o2dVector& local, F32 heading)
{
   o2dSceneGraph* graph = getSceneGraph();
   const o2dTileLayer* layer = mTileLayer;
   if (!graph || !layer)
   {
      return;
   }
   auto* made = new o2dShapeVector();
   made->setOwnerManaged(true);
   if (!made->registerObject())
   {
      delete made;
      return;
   }
   SimObjectPtr<o2dShapeVector> shape = made;
   // Listed before it joins the scene, so deleteDebugShapes can still find the marker when the
   // early return below is taken.
   mDebugShapes.push_back(shape);
   // "onAddToScene" may delete the shape, the grid or the layer.
   const SimObjectPtr<pathGrid2d> self = this;
   graph->addToScene(shape);
   // The order matters: self is tested before getSceneGraph, which must not be called on a deleted
   // grid. The layer is tested because its raw pointer gives the size below.
   if (shape.isNull() || self.isNull() || getSceneGraph() != graph || !mTileLayer)
   {
      return;
   }
   // The tip lies at (0, -1), toward -y, which is heading 0, so the heading serves as the rotation
   // unchanged.
   shape->setPolyCustom(3, "0 -1 1 1 -1 1");
   shape->setSize(o2dVector(layer->getTileSizeX() * 0.25f, layer->getTileSizeY() * 0.5f));
   shape->setLineColour("0 0 255 1");
   shape->setFillColour("0 0 255 1");
   shape->setRotation(heading);
   shape->mount(this, local, 0.0f, false, true, true, false);
   shape->setFillMode(true);
   shape->setLineAlpha(0.5f);
   shape->setFillAlpha(0.25f);
}

// ---- Coordinates -------------------------------------------------------------------------------

o2dVector pathGrid2d::tileToLocal(U32 tileX, U32 tileY) const
{
   // With 4 tiles across, the centres fall at -0.75, -0.25, 0.25 and 0.75. Both tile counts must
   // be above 0.
   return o2dVector(F32(2 * tileX + 1) / F32(mTileCountX) - 1.0f, F32(2 * tileY + 1) / F32(mTileCountY) - 1.0f);
}

F32 pathGrid2d::headingBetween(const o2dVector& a, const o2dVector& b)
{
   // Travel toward -x, from b = (0, 0) to a = (-1, 0), gives atan2(-1, 0) = -90 degrees, which the
   // step below lifts to 270.
   F32 degrees = std::fmod(mAtan2F(a.x - b.x, b.y - a.y) * 180.0f / M_PI_F, 360.0f);
   if (degrees < 0.0f)
   {
      degrees += 360.0f;
   }
   return degrees;
}

// ---- Script methods ------------------------------------------------------------------------------

ConsoleMethod(pathGrid2d, getTileLayer, S32, 2, 2, "() The id of the bound tile layer, 0 for none.")
{
   const o2dTileLayer* layer = object->getTileLayer();
   return layer ? S32(layer->getId()) : 0;
}

ConsoleMethod(pathGrid2d, setTileLayer, bool, 3, 3, "(layer) Lays the grid over the tile layer.")
{
   auto* layer = dynamic_cast<o2dTileLayer*>(Sim::findObject(argv[2]));
   // The cast gives null for an unknown name and for an object of another class, so both end in
   // the same warning.
   if (!layer)
   {
      Con::warn("pathGrid2d::setTileLayer - Couldn't find object '%s'.", argv[2]);
      return false;
   }
   return object->setTileLayer(layer);
}

ConsoleMethod(pathGrid2d, setDebugDraw, void, 3, 3, "(on) Marks the nodes of paths calculated from now on.")
{
   object->setDebugDraw(strToBool(argv[2]));
}

ConsoleMethod(pathGrid2d, clearSymbols, void, 2, 2, "() Removes the node markers.")
{
   object->clearSymbols();
}

ConsoleMethod(pathGrid2d, setDiagonalMovement, void, 3, 3,
              "(allowed) Whether paths created from now on may step diagonally.")
{
   object->setDiagonalMovement(strToBool(argv[2]));
}

ConsoleMethod(pathGrid2d, createPath, S32, 6, 8,
              "(\"sx sy\", \"dx dy\", cutCorners, optimise) A path between two world points: its id, 0 when "
              "none is found, -1 without a tile layer.")
{
   if (!object->getTileLayer())
   {
      Con::warn("pathGrid2d::createPath( sX / sy , dX dY ) - No tileLayer set!");
      return -1;
   }
   if (getStringElementCount(argv[2]) < 2 || getStringElementCount(argv[3]) < 2)
   {
      Con::warn("pathGrid2d::calculate( sX / sy , dX dY ) - Invalid number of parameters!");
      return 0;
   }
   return S32(object->createPath(getStringElementVector(argv[2]), getStringElementVector(argv[3]),
                                 strToBool(argv[4]), strToBool(argv[5])));
}

ConsoleMethod(pathGrid2d, deletePath, bool, 3, 3, "(pathIndex) Deletes the path.")
{
   return object->deletePath(strToInt(argv[2]));
}

ConsoleMethod(pathGrid2d, deletePathId, void, 3, 3, "(pathId) Deletes the path.")
{
   object->deletePathId(SimObjectId(strToInt(argv[2])));
}

ConsoleMethod(pathGrid2d, deleteAllPaths, void, 2, 2, "() Deletes every path.")
{
   object->deleteAllPaths();
}

ConsoleMethod(pathGrid2d, getPathCount, S32, 2, 2, "() The number of paths.")
{
   return S32(object->getPathCount());
}

ConsoleMethod(pathGrid2d, getPath, S32, 3, 3, "(pathIndex) The path's id.")
{
   return object->getPathId(strToInt(argv[2]));
}

ConsoleMethod(pathGrid2d, setWeight, void, 5, 5,
              "(x, y, weight) The cell's weight (10 blocks it) until the next path calculation.")
{
   object->setCellWeight(strToInt(argv[4]), U32(strToInt(argv[2])), U32(strToInt(argv[3])));
}

// Each ConsoleMethod above has its line here, so a new one is added in both places.
void registerO2DPathGrid()
{
   ConsoleDeclareClass(pathGrid2d);
   ConsoleDeclareMethod(pathGrid2d, getTileLayer);
   ConsoleDeclareMethod(pathGrid2d, setTileLayer);
   ConsoleDeclareMethod(pathGrid2d, setDebugDraw);
   ConsoleDeclareMethod(pathGrid2d, clearSymbols);
   ConsoleDeclareMethod(pathGrid2d, setDiagonalMovement);
   ConsoleDeclareMethod(pathGrid2d, createPath);
   ConsoleDeclareMethod(pathGrid2d, deletePath);
   ConsoleDeclareMethod(pathGrid2d, deletePathId);
   ConsoleDeclareMethod(pathGrid2d, deleteAllPaths);
   ConsoleDeclareMethod(pathGrid2d, getPathCount);
   ConsoleDeclareMethod(pathGrid2d, getPath);
   ConsoleDeclareMethod(pathGrid2d, setWeight);
}
