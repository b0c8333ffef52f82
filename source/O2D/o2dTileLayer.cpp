/*
 * Keeps a layer's tile grid and turns elapsed time and world points into pan values and cells. The
 * grid is a flat, row-by-row array of owned tile records in which null marks an empty cell;
 * releaseTile frees a record and hands its node back to the owner map. createLayer must follow
 * destroyTileGrid, since it overwrites cells without freeing them. On each tick integrateObject
 * moves the pan and shifts it into a previous/current pair, which interpolateTick blends into the
 * render pan. Naming a layer file on a registered layer rebuilds the grid and loads that file.
 */
#include "O2D/o2dTileLayer.h"

#include "O2D/o2dTransforms.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/scriptNumbers.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cmath>

ImplementConsoleClass(o2dTileLayer);

struct o2dTileLayer::Fields
{
   static bool setLayerFile(ConsoleObject* object, const char* data)
   {
      static_cast<o2dTileLayer*>(object)->setLayerFile(data);
      // False keeps the console from writing the raw text into the field, because the setter has
      // already stored or loaded what is needed.
      return false;
   }
};

void o2dTileLayer::initPersistFields()
{
   addProtectedField("LayerFile", TypeFilename, Offset(mLayerFile, o2dTileLayer), &Fields::setLayerFile);
   Parent::initPersistFields();
}

S32 floatToTileCount(F32 value)
{
   // The negated comparison also catches NaN, which fails every ordered comparison and is told
   // apart by being unequal to itself.
   if (!(value > -2147483648.0f))
   {
      return value != value ? 0 : S32(-2147483647 - 1);
   }
   // 2147483647 has no exact F32, so the test uses 2147483648; any smaller float converts without
   // overflow.
   return value < 2147483648.0f ? S32(value) : S32(2147483647);
}

o2dTileLayer::o2dTileLayer(o2dTileMap* owner) : mLayerFile(StringTable::insert("")), mOwner(owner)
{
   // A layer only receives collisions.
   mCanSendCollision = false;
}

o2dTileLayer::~o2dTileLayer()
{
   // Frees the tiles of a layer that was never registered, for which onRemove does not run. After
   // onRemove the cells are already null and this only drops the array.
   destroyTileGrid();
   mTileIcons = nullptr;
}

bool o2dTileLayer::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   resetTickPan();
   return true;
}

void o2dTileLayer::onRemove()
{
   // Runs before the parent's removal so that the nodes go back to the map while the layer is
   // still registered.
   clearLayer();
   Parent::onRemove();
}

void o2dTileLayer::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   // The tiles are not copied one by one: a registered target that finds a map loads them from the
   // file, any other target just keeps the name. The cast requires the target to be a tile layer.
   static_cast<o2dTileLayer*>(object)->setLayerFile(mLayerFile ? mLayerFile : "");
}

// ---- Grid -------------------------------------------------------------------------------------------

bool o2dTileLayer::isValidTileCount(S64 countX, S64 countY)
{
   // Each count is bounded before the multiplication, so the U64 product cannot overflow. 32768 by
   // 32767 passes, while 32768 by 32768 is exactly 2^30 and fails.
   return countX >= 1 && countY >= 1 && U64(countX) < MaxCells && U64(countY) < MaxCells &&
          U64(countX) * U64(countY) < MaxCells;
}

bool o2dTileLayer::isValidTileSize(F32 sizeX, F32 sizeY)
{
   return std::isfinite(sizeX) && std::isfinite(sizeY) && sizeX > 0.0f && sizeY > 0.0f;
}

// Shared by all layers, so an edit in one also makes numbers read from another look outdated.
// Compare it for equality only, as it wraps around.
U32 o2dTileLayer::sCustomDataChanges = 0;

void o2dTileLayer::createLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY)
{
   sCustomDataChanges++;
   mTileCountX = countX;
   mTileCountY = countY;
   mTileSizeX = sizeX;
   mTileSizeY = sizeY;
   mGrid.setSize(countX * countY);
   for (cTileObject*& cell : mGrid)
   {
      cell = nullptr;
   }
}

// Takes the grid slot by reference so that the slot itself becomes null. The body's address must
// leave the debug list before the delete, which destroys the body with its record.
void o2dTileLayer::releaseTile(cTileObject*& cell)
{
   if (!cell)
   {
      return;
   }
   sCustomDataChanges++;
   // mOwner turns null when the map is deleted first; there is then no map to return the node to.
   if (mOwner && cell->node)
   {
      mOwner->releaseTileNode(cell->node);
   }
   // A tile script's callback may clear a tile the current draw already placed for debugging
   // (a wrapped layer may show it more than once).
   for (S32 index = mDebugCollisionList.find_next(cell->physics.get()); index >= 0;
        index = mDebugCollisionList.find_next(cell->physics.get(), U32(index)))
   {
      // The search resumes at the same index because erasing puts an unchecked entry there.
      mDebugCollisionList.erase(U32(index));
   }
   delete cell;
   cell = nullptr;
}

void o2dTileLayer::clearTile(S32 tileX, S32 tileY)
{
   cTileObject* tile = nullptr;
   if (getTileObject(tileX, tileY, tile) && tile)
   {
      releaseTile(mGrid[U32(tileX) + U32(tileY) * mTileCountX]);
   }
}

void o2dTileLayer::clearLayer()
{
   // Emptying the lists first also spares releaseTile a search through the debug list for every
   // tile.
   mDebugCollisionList.clear();
   mAreaPhysics.clear();
   for (cTileObject*& cell : mGrid)
   {
      releaseTile(cell);
   }
}

void o2dTileLayer::destroyTileGrid()
{
   // The counts and sizes keep their old values afterwards, so hasGrid, not the counts, tells
   // whether there is a grid.
   clearLayer();
   mGrid.setSize(0);
   mGrid.compact();
}

void o2dTileLayer::resizeLayer(S32 countX, S32 countY)
{
   if (countX < 1 || countY < 1)
   {
      Con::warn("o2dTileLayer::resizeLayer() - There must be at least a single tile in each axis!");
      return;
   }
   if (!isValidTileCount(countX, countY))
   {
      Con::warn("o2dTileLayer::resizeLayer() - Invalid Tile Count [%d/%d]", countX, countY);
      return;
   }
   if ((U32(countX) == mTileCountX && U32(countY) == mTileCountY) || !hasGrid())
   {
      return;
   }
   Vector<cTileObject*> grid;
   grid.setSize(U32(countX) * U32(countY));
   for (cTileObject*& cell : grid)
   {
      cell = nullptr;
   }
   for (U32 y = 0; y < mTileCountY; y++)
   {
      for (U32 x = 0; x < mTileCountX; x++)
      {
         // Ownership moves with the pointer, so the old slot is nulled. Going from 4 to 3 columns,
         // cell (2, 1) moves from index 6 to index 5; tiles in column 3 are released.
         cTileObject*& cell = mGrid[x + y * mTileCountX];
         if (x < U32(countX) && y < U32(countY))
         {
            grid[x + y * U32(countX)] = cell;
            cell = nullptr;
         }
         else
         {
            releaseTile(cell);
         }
      }
   }
   mDebugCollisionList.clear();
   mAreaPhysics.clear();
   mGrid = std::move(grid);
   sCustomDataChanges++;
   mTileCountX = U32(countX);
   mTileCountY = U32(countY);
}

bool o2dTileLayer::getTileObject(S32 tileX, S32 tileY, cTileObject*& tile) const
{
   tile = nullptr;
   // The cast turns a negative index into a huge one, so a single comparison rejects both ends: -1
   // becomes 4294967295.
   if (!hasGrid() || U32(tileX) >= mTileCountX || U32(tileY) >= mTileCountY)
   {
      return false;
   }
   tile = mGrid[U32(tileX) + U32(tileY) * mTileCountX];
   return true;
}

// Replaces whatever the cell held with a fresh record whose body is immovable and one cell in
// size. The final store has no bounds check, so the caller must pass a cell inside an existing
// grid.
void o2dTileLayer::createTileObject(S32 tileX, S32 tileY, o2dTileMap::cRootTileNode* node)
{
   clearTile(tileX, tileY);
   auto* tile = new cTileObject();
   tile->physics = std::make_unique<o2dPhysics>();
   char name[32];
   strFormat(name, sizeof(name), "%d %d", tileX, tileY);
   tile->physics->initialise(this, name);
   tile->physics->setAutoMassInertia(false);
   tile->physics->setImmovable(true);
   tile->physics->setSize(o2dVector(mTileSizeX, mTileSizeY));
   tile->physics->setCollisionPolyPrimitive(4);
   tile->physics->setCollisionDetection(o2dPhysics::DetectPolygon);
   tile->tileScript = StringTable::insert("");
   // Must be set for every new tile: getTileCustomData reads the first character without testing
   // for null.
   tile->setCustomData(StringTable::insert(""));
   tile->node = node;
   mGrid[U32(tileX) + U32(tileY) * mTileCountX] = tile;
}

void o2dTileLayer::cTileObject::setCustomData(StringTableEntry data)
{
   customData = data;
   customNumber = ScriptNumbers::textToS32(data);
   sCustomDataChanges++;
}

const char* o2dTileLayer::getTileCustomData(S32 tileX, S32 tileY) const
{
   cTileObject* tile = nullptr;
   if (!getTileObject(tileX, tileY, tile) || !tile || tile->getCustomData()[0] == '\0')
   {
      return nullptr;
   }
   return tile->getCustomData();
}

// ---- Pan, wrap and picking -------------------------------------------------------------------------

void o2dTileLayer::setPanPosition(F32 panX, F32 panY)
{
   mPanX = panX;
   mPanY = panY;
   resetTickPan();
}

void o2dTileLayer::setAutoPan(F32 speedX, F32 speedY)
{
   mAutoPanX = speedX;
   mAutoPanY = speedY;
}

void o2dTileLayer::setWrap(bool wrapX, bool wrapY)
{
   mWrapX = wrapX;
   mWrapY = wrapY;
}

void o2dTileLayer::resetTickPan()
{
   mPreviousTickPan = o2dVector(mPanX, mPanY);
   mCurrentTickPan = mPreviousTickPan;
   mRenderPan = mPreviousTickPan;
}

// Called once per tick after the pan has moved. The render pan starts at the older value, which is
// what interpolateTick gives for a delta of 1.
void o2dTileLayer::updateTickPan()
{
   const o2dVector current = mCurrentTickPan;
   mPreviousTickPan = current;
   mCurrentTickPan = o2dVector(mPanX, mPanY);
   mRenderPan = current;
}

void o2dTileLayer::setCursorIconActive(bool on, F32 blinkTime)
{
   mCursorIconActive = on;
   mCursorBlinkTime = blinkTime;
   mCursorBlinkCountdown = blinkTime;
   mCursorVisible = true;
}

void o2dTileLayer::setCursorPosition(S32 tileX, S32 tileY)
{
   mCursorTileX = tileX;
   mCursorTileY = tileY;
   mCursorVisible = true;
   mCursorBlinkCountdown = mCursorBlinkTime;
}

void o2dTileLayer::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   if (std::fabs(mAutoPanX) >= 0.0001f)
   {
      mPanX += elapsed * mAutoPanX;
   }
   if (std::fabs(mAutoPanY) >= 0.0001f)
   {
      mPanY += elapsed * mAutoPanY;
   }
   if (mCursorIconActive)
   {
      mCursorBlinkCountdown -= elapsed;
      if (mCursorBlinkCountdown <= 0.0f)
      {
         // The overshoot is dropped and the cursor toggles at most once per tick, so a blink time
         // shorter than a tick blinks at the tick rate.
         mCursorBlinkCountdown = mCursorBlinkTime;
         mCursorVisible = !mCursorVisible;
      }
   }
   updateTickPan();
   Parent::integrateObject(sceneTime, elapsed, stats);
}

void o2dTileLayer::interpolateTick(F32 delta)
{
   // Delta is the part of the tick still to go: with pans 10 and 12, a delta of 0.25 gives 10 *
   // 0.25 + 12 * 0.75 = 11.5.
   mRenderPan = mPreviousTickPan * delta + mCurrentTickPan * (1.0f - delta);
   Parent::interpolateTick(delta);
}

namespace
{
   // The vector at the given length; a vector of length 0 stays as it is.
   o2dVector scaledTo(const o2dVector& vector, F32 length)
   {
      const F32 current = vector.len();
      return current > 0.0f ? vector * (length / current) : vector;
   }
}

bool o2dTileLayer::pickTile(const o2dVector& point, S32& tileX, S32& tileY) const
{
   o2dTileAxisStart axisX;
   o2dTileAxisStart axisY;
   if (!hasGrid() || !splitTileAxis(mPanX / mTileSizeX, mTileCountX, axisX) ||
       !splitTileAxis(mPanY / mTileSizeY, mTileCountY, axisY))
   {
      return false;
   }
   const o2dVector* corners = getWorldCorners();
   const o2dVector columnStep = scaledTo(corners[1] - corners[0], mTileSizeX);
   const o2dVector rowStep = scaledTo(corners[3] - corners[0], mTileSizeY);
   // The first cell starts a fraction of a cell before the corner. With 32-unit cells, a start of
   // 1 and a fraction of 0.25, a point 60 units along gives 68, two whole cells, so column 1 + 2 =
   // 3.
   const o2dVector origin = corners[0] - (columnStep * axisX.fraction + rowStep * axisY.fraction);
   const o2dVector local = getPhysics().getInverseRotationMatrix().mul(point - origin);
   const o2dVector size = getPhysics().getSize();
   // Written as a negation so that NaN coordinates are refused too.
   if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < size.x && local.y < size.y))
   {
      return false;
   }
   const F32 cellsX = std::trunc(local.x / mTileSizeX);
   const F32 cellsY = std::trunc(local.y / mTileSizeY);
   if (!(cellsX < MaxTileAxisOffset && cellsY < MaxTileAxisOffset))
   {
      return false;
   }
   const S64 unwrappedX = S64(axisX.start) + S64(cellsX);
   const S64 unwrappedY = S64(axisY.start) + S64(cellsY);
   // Tested on the unwrapped cell, because wrapping would turn a cell beyond the grid into a valid
   // one.
   if ((!mWrapX && (unwrappedX < 0 || unwrappedX >= S64(mTileCountX))) ||
       (!mWrapY && (unwrappedY < 0 || unwrappedY >= S64(mTileCountY))))
   {
      return false;
   }
   tileX = wrapTileIndex(S64(axisX.wrappedStart) + S64(cellsX), mTileCountX);
   tileY = wrapTileIndex(S64(axisY.wrappedStart) + S64(cellsY), mTileCountY);
   return true;
}

// ---- The layer file field -----------------------------------------------------------------------------

void o2dTileLayer::setLayerFile(const char* text)
{
   // A lone dash forgets the file name but leaves the grid and its tiles alone.
   if (text[0] != '\0' && strCompareNoCase(text, "-") == 0)
   {
      mLayerFile = StringTable::insert("");
      return;
   }
   // A layer that is not registered yet cannot join a map: it keeps the name.
   if (text[0] == '\0' || !isProperlyAdded())
   {
      mLayerFile = StringTable::insert(text, true);
      return;
   }
   o2dTileMap* map = getSceneGraph() ? dynamic_cast<o2dTileMap*>(getSceneGraph()->getGlobalTileMap()) : nullptr;
   if (!map && o2dSceneGraph::getLastAdded())
   {
      map = dynamic_cast<o2dTileMap*>(o2dSceneGraph::getLastAdded()->getGlobalTileMap());
   }
   if (!map)
   {
      mLayerFile = StringTable::insert(text, true);
      return;
   }
   // The old tiles go first, while mOwner is still the map their nodes came from. The one-cell
   // grid gives the layer valid counts and sizes before it joins the map and loads.
   destroyTileGrid();
   createLayer(1, 1, 1.0f, 1.0f);
   if (mOwner != map)
   {
      map->addTileLayer(this);
   }
   loadTileLayer(text);
}
