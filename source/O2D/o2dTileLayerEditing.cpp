/*
 * Edits the cells of a tile layer: it puts static, animated or active tiles into them and changes
 * the flags, script, custom data and collision shape of the tile already there. The three placing
 * methods share one path: check the owning map, save the old tile's settings and clear the cell,
 * look up or create a node, then build the new tile and put the saved settings back through the
 * ordinary setters. Those setters find their tile through one lookup that warns about bad or empty
 * cells. Resetting and describing tiles branch on the type of the tile's node.
 */
#include "O2D/o2dTileLayer.h"

#include "O2D/o2dActiveTile.h"
#include "O2D/o2dAnimationController.h"
#include "O2D/o2dAnimationDatablock.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

// What a replaced tile hands on to the tile that takes its cell.
struct o2dTileLayer::KeptTile
{
   // These defaults are what an empty cell hands on: no flips, no collision, and null for texts
   // that are not to be set again.
   bool flipX = false;
   bool flipY = false;
   bool receiveCollision = false;
   StringTableEntry tileScript = nullptr;
   StringTableEntry customData = nullptr;
   // Filled only when the old tile received collisions; otherwise it stays empty and the new tile
   // keeps the shape it was created with.
   Vector<o2dVector> polygon;
};

// Saves the old tile's settings in kept, then empties the cell. An empty cell is no failure: kept
// keeps its defaults and the result is true. False means the position is outside the grid, and
// nothing has been changed.
bool o2dTileLayer::beginReplace(S32 tileX, S32 tileY, const char* method, KeptTile& kept)
{
   cTileObject* tile = nullptr;
   if (!getTileObject(tileX, tileY, tile))
   {
      Con::warn("o2dTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, tileX, tileY);
      return false;
   }
   // Everything has to be read before clearTile below, because afterwards the cell no longer leads
   // to the old tile.
   if (tile)
   {
      kept.flipX = tile->flipX;
      kept.flipY = tile->flipY;
      kept.receiveCollision = tile->receiveCollision;
      kept.tileScript = tile->tileScript;
      kept.customData = tile->getCustomData();
      if (tile->receiveCollision)
      {
         kept.polygon = tile->physics->getCollisionPolyBasis();
      }
   }
   clearTile(tileX, tileY);
   return true;
}

// Second half of a replacement, run on the cell that beginReplace emptied. The tile object must be
// created first, since each setter below looks it up in the cell and refuses an empty one.
void o2dTileLayer::finishReplace(S32 tileX, S32 tileY, o2dTileMap::cRootTileNode* node, const KeptTile& kept)
{
   // Counts this cell as a user of the node, whether the node was found in the map and is shared
   // or was just created.
   node->useCount++;
   createTileObject(tileX, tileY, node);
   setTileFlip(tileX, tileY, kept.flipX, kept.flipY);
   setTileCollisionActive(tileX, tileY, kept.receiveCollision);
   // Null means there was no old tile to take a script from. Going through setTileScript also
   // marks the script as not yet reported, so it is reported for the new tile.
   if (kept.tileScript)
   {
      setTileScript(tileX, tileY, kept.tileScript);
   }
   if (kept.customData)
   {
      setTileCustomData(tileX, tileY, kept.customData);
   }
   // The polygon goes through the same -1 to +1 check as one given by a script. The collision
   // scale is not among the kept settings.
   if (kept.receiveCollision && !kept.polygon.empty())
   {
      setTileCollisionPolyCustom(tileX, tileY, kept.polygon.size(), kept.polygon.address());
   }
}

bool o2dTileLayer::setStaticTile(S32 tileX, S32 tileY, const char* imageMapName, S32 frame)
{
   KeptTile kept;
   // Tested before beginReplace, so a layer without a map keeps its tile.
   if (!mOwner)
   {
      Con::warn("o2dTileLayer::setStaticTile() - Layer not in a valid tile map.");
      return false;
   }
   if (!beginReplace(tileX, tileY, "setStaticTile", kept))
   {
      return false;
   }
   // The cell is already cleared here, so a failed lookup or a bad frame leaves it empty.
   auto* map = o2dBaseDatablock::getIfValid(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(imageMapName)));
   if (!map)
   {
      Con::warn("o2dTileLayer::setStaticTile() - o2dImageMapDatablock Datablock is invalid! (%s)", imageMapName);
      return false;
   }
   // The cast turns a negative frame into a huge number, so this one comparison rejects both ends:
   // -1 becomes 4294967295.
   if (U32(frame) >= map->getFrameCount())
   {
      Con::warn("o2dTileLayer::setStaticTile() - Invalid Frame selected for o2dImageMapDatablock Datablock! (%s, %d)",
                imageMapName, frame);
      return false;
   }
   // Cells showing the same frame of the same image map share one node; a new one is made only
   // when the map has none.
   o2dTileMap::cStaticTileNode* node = mOwner->findStaticTileNode(map, U32(frame));
   if (!node)
   {
      node = mOwner->createStaticTileNode();
      node->imageMap = map;
      node->frame = U32(frame);
   }
   finishReplace(tileX, tileY, node, kept);
   return true;
}

bool o2dTileLayer::setAnimatedTile(S32 tileX, S32 tileY, const char* animationName, bool forceUnique)
{
   KeptTile kept;
   if (!mOwner)
   {
      Con::warn("o2dTileLayer::setAnimatedTile() - Layer not in a valid tile map.");
      return false;
   }
   if (!beginReplace(tileX, tileY, "setAnimatedTile", kept))
   {
      return false;
   }
   auto* animation =
      o2dBaseDatablock::getIfValid(dynamic_cast<o2dAnimationDatablock*>(Sim::findObject(animationName)));
   if (!animation)
   {
      Con::warn("o2dTileLayer::setAnimatedTile() - Invalid o2dAnimationDatablock datablock (%s)", animationName);
      return false;
   }
   // A shared node means a shared animation controller, so those cells run in step. With
   // forceUnique the search is skipped and the cell gets a controller of its own.
   o2dTileMap::cAnimationTileNode* node = forceUnique ? nullptr : mOwner->findAnimationTileNode(animation);
   if (!node)
   {
      node = mOwner->createAnimationTileNode(animation->getName());
   }
   finishReplace(tileX, tileY, node, kept);
   return true;
}

SimObjectId o2dTileLayer::setActiveTile(S32 tileX, S32 tileY, const char* className)
{
   KeptTile kept;
   if (!mOwner)
   {
      Con::warn("o2dTileLayer::setActiveTile() - Layer not in a valid tile map.");
      return 0;
   }
   if (!beginReplace(tileX, tileY, "setActiveTile", kept))
   {
      return 0;
   }
   // Active nodes are never looked up for sharing: each call asks the map for a new one.
   o2dTileMap::cActiveTileNode* node = mOwner->createActiveTileNode(className);
   if (!node)
   {
      Con::warn("o2dTileLayer::setActiveTile() - Couldn't find create ActiveTile!");
      return 0;
   }
   finishReplace(tileX, tileY, node, kept);
   return node->object ? node->object->getId() : 0;
}

// Finds the tile a setter is to change, or returns null after warning. A position outside the grid
// and an empty cell give different warnings; emptyMethod, when given, replaces the method name in
// the second.
o2dTileLayer::cTileObject* o2dTileLayer::occupiedTile(S32 tileX, S32 tileY, const char* method,
                                                      const char* emptyMethod) const
{
   cTileObject* tile = nullptr;
   if (!getTileObject(tileX, tileY, tile))
   {
      Con::warn("o2dTileLayer::%s() - Invalid Tile Position! (%d, %d)", method, tileX, tileY);
      return nullptr;
   }
   if (!tile)
   {
      Con::warn("o2dTileLayer::%s() - Empty Tile Position! (%d, %d)", emptyMethod ? emptyMethod : method, tileX,
                tileY);
   }
   return tile;
}

bool o2dTileLayer::setTileScript(S32 tileX, S32 tileY, const char* script)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileScript");
   if (!tile)
   {
      return false;
   }
   tile->tileScript = StringTable::insert(script, true);
   // Clearing the flag makes the renderer report the new script the next time it draws the tile.
   tile->scriptActioned = false;
   return true;
}

bool o2dTileLayer::setTileCustomData(S32 tileX, S32 tileY, const char* data)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileCustomData");
   if (!tile)
   {
      return false;
   }
   tile->setCustomData(StringTable::insert(data, true));
   return true;
}

bool o2dTileLayer::setTileCollisionActive(S32 tileX, S32 tileY, bool receive)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileCollisionActive");
   if (!tile)
   {
      return false;
   }
   tile->receiveCollision = receive;
   return true;
}

bool o2dTileLayer::setTileCollisionPolyPrimitive(S32 tileX, S32 tileY, S32 edgeCount)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileCollisionPolyPrimitive");
   if (!tile)
   {
      return false;
   }
   if (edgeCount == 0)
   {
      Con::warn("o2dTileLayer::setTileCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).", edgeCount);
      return false;
   }
   // A negative count also ends here, because as an unsigned number it is far above the maximum.
   if (U32(edgeCount) > o2dPhysics::MaxPolygonVertices)
   {
      Con::warn("o2dTileLayer::setTileCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  "
                "Maximum is %d!",
                edgeCount, S32(o2dPhysics::MaxPolygonVertices));
      return false;
   }
   tile->physics->setCollisionPolyPrimitive(U32(edgeCount));
   return true;
}

bool o2dTileLayer::setTileCollisionPolyCustom(S32 tileX, S32 tileY, U32 count, const o2dVector* points)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileCollisionPolyCustom");
   if (!tile)
   {
      return false;
   }
   for (U32 index = 0; index < count; index++)
   {
      const o2dVector& point = points[index];
      // Written as a negated range test so that NaN, for which every comparison is false, is
      // refused too. The shape is set only after all points have passed, so a bad point leaves the
      // old polygon in place.
      if (!(point.x >= -1.0f && point.x <= 1.0f && point.y >= -1.0f && point.y <= 1.0f))
      {
         Con::warn("o2dTileLayer::setTileCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to "
                   "+1! '(%f,%f)'",
                   point.x, point.y);
         return false;
      }
   }
   tile->physics->setCollisionPolyCustom(count, points);
   return true;
}

bool o2dTileLayer::setTileCollisionScale(S32 tileX, S32 tileY, const o2dVector& scale)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileCollisionScale");
   if (!tile)
   {
      return false;
   }
   // Together with the next test this allows scales above 0 up to and including 1; NaN fails here.
   if (!(scale.x > 0.0f && scale.y > 0.0f))
   {
      Con::warn("o2dTileLayer::setTileCollisionScale() - Collision Scales must be greater than zero! '%f,%f'.",
                scale.x, scale.y);
      return false;
   }
   if (scale.x > 1.0f || scale.y > 1.0f)
   {
      Con::warn("o2dTileLayer::setTileCollisionScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                scale.x, scale.y);
      return false;
   }
   tile->physics->setCollisionPolyScale(scale);
   return true;
}

bool o2dTileLayer::setTileFlip(S32 tileX, S32 tileY, bool flipX, bool flipY)
{
   cTileObject* tile = occupiedTile(tileX, tileY, "setTileFlip", "setTileCollision");
   if (!tile)
   {
      return false;
   }
   tile->flipX = flipX;
   tile->flipY = flipY;
   return true;
}

// The sizes are not checked here, yet the renderer divides by them; the script methods check them
// before calling. Each tile's physics body is resized as well, so collision shapes follow the
// cells.
void o2dTileLayer::setTileSize(F32 sizeX, F32 sizeY)
{
   mTileSizeX = sizeX;
   mTileSizeY = sizeY;
   for (cTileObject* tile : mGrid)
   {
      if (tile)
      {
         tile->physics->setSize(o2dVector(sizeX, sizeY));
      }
   }
}

bool o2dTileLayer::setTileIcons(const char* imageMapName)
{
   auto* map = o2dBaseDatablock::getIfValid(dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(imageMapName)));
   if (!map)
   {
      Con::warn("o2dTileLayer::setTileIcons() - o2dImageMapDatablock Datablock is invalid! (%s)", imageMapName);
      return false;
   }
   // Frame 0 marks custom data and frame 1 marks scripts, so two frames are needed. The cursor
   // uses frame 3 and makes its own check when drawn.
   if (map->getFrameCount() < 2)
   {
      Con::warn("o2dTileLayer::setTileIcons() - Invalid Number of Frames available %d; require at least %d! (%s)",
                S32(map->getFrameCount()), 2, imageMapName);
      return false;
   }
   mTileIcons = map;
   return true;
}

void o2dTileLayer::resetLayer()
{
   for (U32 y = 0; y < mTileCountY; y++)
   {
      for (U32 x = 0; x < mTileCountX; x++)
      {
         // The grid is stored row by row: with 10 columns, cell (3, 2) is entry 3 + 2 * 10 = 23.
         cTileObject* tile = mGrid[x + y * mTileCountX];
         if (!tile)
         {
            continue;
         }
         tile->scriptActioned = false;
         if (tile->node->type == o2dTileMap::AnimatedTile)
         {
            // Cells sharing a node share this controller, so it may be reset several times in one
            // pass, with the same result.
            static_cast<o2dTileMap::cAnimationTileNode*>(tile->node)->controller->resetTime();
         }
         else if (tile->node->type == o2dTileMap::ActiveTile)
         {
            if (o2dActiveTile* active = static_cast<o2dTileMap::cActiveTileNode*>(tile->node)->object)
            {
               active->resetTile();
            }
         }
      }
   }
}

// Writes the type word first, then the details, such as "static name 3". The buffer needs room for
// at least one character, because it is emptied before anything is checked; an outside or empty
// cell leaves it that way.
void o2dTileLayer::describeTile(S32 tileX, S32 tileY, char* buffer, U32 size) const
{
   buffer[0] = '\0';
   cTileObject* tile = nullptr;
   if (!getTileObject(tileX, tileY, tile) || !tile)
   {
      return;
   }
   switch (tile->node->type)
   {
      case o2dTileMap::StaticTile:
      {
         const auto* node = static_cast<const o2dTileMap::cStaticTileNode*>(tile->node);
         const o2dImageMapDatablock* map = node->imageMap.getObject();
         strFormat(buffer, size, "static %s %d", map && map->getName() ? map->getName() : "", S32(node->frame));
         break;
      }
      case o2dTileMap::AnimatedTile:
      {
         StringTableEntry name = static_cast<const o2dTileMap::cAnimationTileNode*>(tile->node)->controller->getCurrentAnimation();
         strFormat(buffer, size, "animated %s", name ? name : "");
         break;
      }
      case o2dTileMap::ActiveTile:
      {
         const o2dActiveTile* active = static_cast<const o2dTileMap::cActiveTileNode*>(tile->node)->object;
         strFormat(buffer, size, "active %s", active ? active->getClassName() : "");
         break;
      }
   }
}
