/*
 * Keeps a set of tile layers as one scene object, along with use-counted nodes that describe
 * static, animated and active tiles. Layers are created or adopted into the map and watched for
 * deletion, so a layer that dies elsewhere drops out through the deletion notice. Nodes are looked
 * up for reuse, created when needed and freed by the release that ends their last use. Each tick
 * drives the animation controllers and active tiles, which sit in side lists that must stay in
 * step with the nodes. The script methods at the end parse their arguments and pass the work to
 * the class.
 */
#include "O2D/o2dTileMap.h"

#include "O2D/o2dActiveTile.h"
#include "O2D/o2dArgumentReaders.h"
#include "O2D/o2dAnimationController.h"
#include "O2D/o2dTileLayer.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/utility.h"
#include "platform/platformString.h"
#include "sim/simManager.h"

ImplementConsoleClass(o2dTileMap);

o2dTileMap::cAnimationTileNode::cAnimationTileNode(std::unique_ptr<o2dAnimationController> animation)
   : cRootTileNode(AnimatedTile), controller(std::move(animation))
{
}

// Defaulted here, where the full o2dAnimationController type is included, because unique_ptr needs
// the complete type to delete the controller.
o2dTileMap::cAnimationTileNode::~cAnimationTileNode() = default;

o2dTileMap::o2dTileMap()
{
   // The map is a container: never picked, never colliding, never drawn.
   setQueryable(false);
   mCanSendCollision = false;
   mCanReceiveCollision = false;
}

o2dTileMap::~o2dTileMap()
{
   // Covers a map destroyed without onRemove having run; after onRemove the lists are already
   // empty and this does nothing.
   deleteAllLayers();
}

void o2dTileMap::onRemove()
{
   // Layers go first, while the map itself is still registered, and only then does the parent
   // class tear down its part.
   deleteAllLayers();
   Parent::onRemove();
}

// Reached for layers that were put under watchDeletion. The object is only compared by address, so
// nothing here relies on it still being a usable layer. Plain erase keeps the remaining layers in
// order, and an object that is not in the list falls through to the parent.
void o2dTileMap::onDeleteNotify(SimObject* object)
{
   for (U32 index = 0; index < mLayers.size(); index++)
   {
      if (mLayers[index] == object)
      {
         mLayers.erase(index);
         break;
      }
   }
   Parent::onDeleteNotify(object);
}

void o2dTileMap::integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats)
{
   Parent::integrateObject(sceneTime, elapsed, stats);
   // Applied again on every tick, so a script that makes the map visible has its change undone at
   // the next update.
   setVisible(false);
   // These are borrowed pointers; each controller belongs to its animation node. Ticking the
   // controller once here advances it for every tile that uses that node, however many there are.
   for (o2dAnimationController* controller : mControllers)
   {
      controller->updateAnimation(elapsed);
   }
   // An active tile's update may run script that changes the tiles: walk by index.
   for (U32 index = 0; index < mActiveTiles.size(); index++)
   {
      // The size is read again on each pass, so a tile added by an update is reached in the same
      // tick and a shrinking list ends the loop early.
      mActiveTiles[index]->updateTile(sceneTime, elapsed, stats);
   }
}

// ---- Layers ---------------------------------------------------------------------------------------

o2dTileLayer* o2dTileMap::createTileLayer(S32 countX, S32 countY, F32 sizeX, F32 sizeY)
{
   if (!getSceneGraph())
   {
      Con::warn("o2dTileMap::createTileLayer() - Cannot process without SceneGraph!");
      return nullptr;
   }
   if (!o2dTileLayer::isValidTileCount(countX, countY))
   {
      Con::warn("o2dTileMap::createTileLayer() - Invalid Tile Count [%d/%d]", countX, countY);
      return nullptr;
   }
   if (!o2dTileLayer::isValidTileSize(sizeX, sizeY))
   {
      Con::warn("o2dTileMap::createTileLayer() - Invalid Tile Size [%f/%f]", sizeX, sizeY);
      return nullptr;
   }
   auto* layer = new o2dTileLayer(this);
   layer->createLayer(U32(countX), U32(countY), sizeX, sizeY);
   layer->setOwnerManaged(true);
   if (!layer->registerObject())
   {
      // Plain delete fits only because registration failed; a registered layer is removed with
      // deleteObject instead.
      delete layer;
      return nullptr;
   }
   getSceneGraph()->addToScene(layer, true);
   layer->setLayer(getLayer());
   // Without the watch, deleting the layer elsewhere would leave a dangling pointer in mLayers.
   layer->watchDeletion(this);
   mLayers.push_back(layer);
   return layer;
}

// Expects the layer's owner to be set already and the layer to be absent from mLayers, since it
// checks neither. A map without a scene graph still takes the layer but does not add it to a
// scene.
void o2dTileMap::adoptLayer(o2dTileLayer* layer)
{
   layer->setOwnerManaged(true);
   if (getSceneGraph())
   {
      getSceneGraph()->addToScene(layer, true);
   }
   layer->watchDeletion(this);
   mLayers.push_back(layer);
}

void o2dTileMap::addTileLayer(o2dTileLayer* layer)
{
   if (o2dTileMap* previous = layer->getOwner())
   {
      // Adding a layer the map already lists is a no-op, so its tiles survive. Going on would pass
      // through removeTileLayer, which clears the layer.
      if (previous == this && findTileLayerIndex(layer) >= 0)
      {
         return;
      }
      previous->removeTileLayer(layer);
   }
   // Must follow the removal above, because removeTileLayer ignores a layer whose owner is not the
   // map it is called on.
   layer->setOwner(this);
   adoptLayer(layer);
}

void o2dTileMap::removeTileLayer(o2dTileLayer* layer)
{
   const S32 index = findTileLayerIndex(layer);
   if (layer->getOwner() != this || index < 0)
   {
      return;
   }
   layer->setOwnerManaged(false);
   layer->unwatchDeletion(this);
   layer->clearLayer();
   // erase_fast fills the gap with the last layer, so indexes are not stable: removing index 0
   // from A, B, C leaves C, B.
   mLayers.erase_fast(U32(index));
}

void o2dTileMap::deleteTileLayer(U32 index)
{
   // The index is unsigned, so a script's -1 arrives as 4294967295 and is caught by this one test.
   // The warning casts it back and prints -1.
   if (index >= mLayers.size())
   {
      Con::warn("o2dTileMap::deleteTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.",
                S32(index), S32(mLayers.size()));
      return;
   }
   // The list is not touched here; the watch set when the layer joined brings the deletion to
   // onDeleteNotify, which erases the entry.
   mLayers[index]->deleteObject();
}

void o2dTileMap::deleteAllLayers()
{
   while (!mLayers.empty())
   {
      o2dTileLayer* layer = mLayers[0];
      // The deletion notice takes it out too; this keeps the loop finite whatever happens.
      mLayers.erase(0);
      // The entry is already gone, so the map no longer needs to be told about this deletion.
      layer->unwatchDeletion(this);
      layer->deleteObject();
   }
   mLayers.clear();
   mNodes.clear();
   mControllers.clear();
   mActiveTiles.clear();
}

o2dTileLayer* o2dTileMap::getTileLayer(U32 index) const
{
   if (index >= mLayers.size())
   {
      Con::warn("o2dTileMap::getTileLayer() - Invalid Tile Layer '%d'!  Currently '%d' Layers available.",
                S32(index), S32(mLayers.size()));
      return nullptr;
   }
   return mLayers[index];
}

o2dTileLayer* o2dTileMap::findTileLayerById(SimObjectId id) const
{
   for (o2dTileLayer* layer : mLayers)
   {
      if (layer->getId() == id)
      {
         return layer;
      }
   }
   return nullptr;
}

S32 o2dTileMap::findTileLayerIndex(const o2dTileLayer* layer) const
{
   for (U32 index = 0; index < mLayers.size(); index++)
   {
      if (mLayers[index] == layer)
      {
         return S32(index);
      }
   }
   return -1;
}

// Copies the map's current values once; a later move of the map is not passed on by this method.
void o2dTileMap::setAllLayersToParent()
{
   for (o2dTileLayer* layer : mLayers)
   {
      layer->setPosition(getPhysics().getPosition());
      layer->setSize(getPhysics().getSize());
      layer->setRotation(getPhysics().getRotation());
   }
}

// ---- Nodes ----------------------------------------------------------------------------------------

o2dTileMap::cStaticTileNode* o2dTileMap::findStaticTileNode(const o2dImageMapDatablock* imageMap, U32 frame) const
{
   for (cRootTileNode* node : mNodes)
   {
      // The type tag must be tested before the static_cast, as mNodes mixes all three node kinds.
      if (node->type != StaticTile)
      {
         continue;
      }
      auto* staticNode = static_cast<cStaticTileNode*>(node);
      // The datablock reference is checked for validity before it is compared. Both image and
      // frame must match, so frames 0 and 1 of one image map need two nodes.
      if (o2dBaseDatablock::isValid(staticNode->imageMap.getObject()) && staticNode->imageMap.getObject() == imageMap &&
          staticNode->frame == frame)
      {
         return staticNode;
      }
   }
   return nullptr;
}

// The node is listed at once but its image map and frame are not set here; the caller fills them
// in, and findStaticTileNode can match it only after that.
o2dTileMap::cStaticTileNode* o2dTileMap::createStaticTileNode()
{
   auto* node = new cStaticTileNode();
   mNodes.push_back(node);
   return node;
}

o2dTileMap::cAnimationTileNode* o2dTileMap::findAnimationTileNode(const o2dAnimationDatablock* animation) const
{
   for (cRootTileNode* node : mNodes)
   {
      if (node->type == AnimatedTile && static_cast<cAnimationTileNode*>(node)->controller->getAnimation() == animation)
      {
         return static_cast<cAnimationTileNode*>(node);
      }
   }
   return nullptr;
}

o2dTileMap::cAnimationTileNode* o2dTileMap::createAnimationTileNode(const char* animationName)
{
   auto controller = std::make_unique<o2dAnimationController>();
   controller->playAnimation(animationName, false, -1, false);
   // The raw pointer is taken before the move, as get() would return null afterwards. The
   // controller's address does not change when ownership passes to the node.
   mControllers.push_back(controller.get());
   auto* node = new cAnimationTileNode(std::move(controller));
   mNodes.push_back(node);
   return node;
}

namespace
{
   // Names come from files too: only an o2dActiveTile class is ever constructed.
   bool isActiveTileClass(const char* className)
   {
      // Climbs from the named class through its parents, so o2dActiveTile and anything derived
      // from it pass. An unknown name gives a null rep, the loop never runs and the answer is
      // false.
      for (AbstractClassRep* rep = AbstractClassRep::findClassRep(className); rep; rep = rep->getParentClass())
      {
         if (rep == o2dActiveTile::getStaticClassRep())
         {
            return true;
         }
      }
      return false;
   }
}

o2dTileMap::cActiveTileNode* o2dTileMap::createActiveTileNode(const char* className)
{
   // The class is checked before createByName, so no constructor of an unrelated class runs.
   auto* tile = isActiveTileClass(className) ? dynamic_cast<o2dActiveTile*>(AbstractClassRep::createByName(className))
                                             : nullptr;
   if (tile && !tile->registerObject())
   {
      delete tile;
      tile = nullptr;
   }
   if (!tile)
   {
      Con::warn("o2dTileMap::createActiveTileNode() - Couldn't create o2dActiveTile class (%s)", className);
      return nullptr;
   }
   // Reset comes after registration and before the tile is listed for updates. Each call makes a
   // new tile object, with no search for an existing one.
   tile->resetTile();
   auto* node = new cActiveTileNode();
   node->object = tile;
   mActiveTiles.push_back(tile);
   mNodes.push_back(node);
   return node;
}

void o2dTileMap::releaseTileNode(cRootTileNode* node)
{
   // Only the call that finds a count of 1 goes on to free the node. With a count of 3, the first
   // two releases leave 2 and then 1 and return, and the third deletes it.
   if (node->useCount-- != 1)
   {
      return;
   }
   if (node->type == AnimatedTile)
   {
      // The controller dies with the node, so its pointer has to leave mControllers first or the
      // next tick would use freed memory.
      const S32 index = mControllers.find_next(static_cast<cAnimationTileNode*>(node)->controller.get());
      if (index >= 0)
      {
         mControllers.erase_fast(U32(index));
      }
   }
   else if (node->type == ActiveTile)
   {
      o2dActiveTile* tile = static_cast<cActiveTileNode*>(node)->object;
      const S32 index = tile ? mActiveTiles.find_next(tile) : -1;
      if (index >= 0)
      {
         mActiveTiles.erase_fast(U32(index));
      }
      // The tile is out of the update list and detached from the node before deleteObject, so code
      // run by the deletion cannot reach it through either.
      static_cast<cActiveTileNode*>(node)->object = nullptr;
      if (tile)
      {
         tile->deleteObject();
      }
   }
   const S32 index = mNodes.find_next(node);
   if (index >= 0)
   {
      mNodes.erase_fast(U32(index));
   }
   delete node;
}

// ---- Script methods -------------------------------------------------------------------------------

namespace
{
   o2dTileLayer* findLayerArgument(const char* name)
   {
      // The cast turns an object of another class into null, so callers handle it the same way as
      // a name that was not found.
      return dynamic_cast<o2dTileLayer*>(Sim::findObject(name));
   }
}

ConsoleMethod(o2dTileMap, createTileLayer, S32, 3, 6,
              "(countX countY sizeX sizeY) or (countX countY, sizeX sizeY) or (countX, countY, sizeX, sizeY) "
              "A new tile layer's id, or 0.")
{
   F32 values[4];
   // argc counts the method name and the object too, so 3 means a single script argument, such as
   // "8 4 16 16".
   if (argc == 3 && getStringElementCount(argv[2]) == 4)
   {
      for (U32 index = 0; index < 4; index++)
      {
         values[index] = strToFloat(getStringElement(argv[2], index));
      }
   }
   else if (argc == 4 && getStringElementCount(argv[2]) == 2 && getStringElementCount(argv[3]) == 2)
   {
      for (U32 index = 0; index < 2; index++)
      {
         values[index] = strToFloat(getStringElement(argv[2], index));
         // The second pair lands two places on: "8 4" and "16 12" fill the array as 8, 4, 16, 12.
         values[index + 2] = strToFloat(getStringElement(argv[3], index));
      }
   }
   else if (argc == 6)
   {
      for (U32 index = 0; index < 4; index++)
      {
         values[index] = strToFloat(argv[index + 2]);
      }
   }
   else
   {
      // Five entries in argc pass the declared range of 3 to 6 but match no accepted form, so they
      // end here, as do strings with the wrong number of elements.
      Con::warn("o2dTileMap::createTileLayer() - Invalid number of parameters!");
      return 0;
   }
   o2dTileLayer* layer = object->createTileLayer(floatToTileCount(values[0]), floatToTileCount(values[1]),
                                                 values[2], values[3]);
   return layer ? S32(layer->getId()) : 0;
}

ConsoleMethod(o2dTileMap, addTileLayer, void, 3, 3, "(layer) Moves a tile layer into this map.")
{
   o2dTileLayer* layer = findLayerArgument(argv[2]);
   if (!layer)
   {
      Con::error("Unable to find layer %s for o2dTileMap::addTileLayer", argv[2]);
      return;
   }
   object->addTileLayer(layer);
}

ConsoleMethod(o2dTileMap, removeTileLayer, void, 3, 3, "(layer) Hands a layer back to scripts, empty.")
{
   o2dTileLayer* layer = findLayerArgument(argv[2]);
   if (!layer)
   {
      Con::error("Unable to find layer %s for o2dTileMap::removeTileLayer", argv[2]);
      return;
   }
   object->removeTileLayer(layer);
}

ConsoleMethod(o2dTileMap, deleteAllLayers, void, 2, 2, "() Deletes every layer.")
{
   object->deleteAllLayers();
}

ConsoleMethod(o2dTileMap, deleteTileLayer, void, 3, 3, "(layerIndex) Deletes the layer at the index.")
{
   object->deleteTileLayer(U32(strToInt(argv[2])));
}

ConsoleMethod(o2dTileMap, deleteTileLayerId, void, 3, 3, "(tileLayerID) Deletes the map's layer of that id.")
{
   const SimObjectId id = SimObjectId(strToInt(argv[2]));
   o2dTileLayer* layer = object->findTileLayerById(id);
   if (!layer)
   {
      Con::warn("o2dTileMap::deleteTileLayer() - Invalid TileLayer ID! (%d)", S32(id));
      return;
   }
   // The layer was just found in this map's list, so the index cannot be -1 and the cast is
   // harmless.
   object->deleteTileLayer(U32(object->findTileLayerIndex(layer)));
}

ConsoleMethod(o2dTileMap, getTileLayerCount, S32, 2, 2, "() The number of layers.")
{
   return S32(object->getTileLayerCount());
}

ConsoleMethod(o2dTileMap, getTileLayer, S32, 3, 3, "(layerIndex) The layer's id, or -1.")
{
   o2dTileLayer* layer = object->getTileLayer(U32(strToInt(argv[2])));
   return layer ? S32(layer->getId()) : -1;
}

ConsoleMethod(o2dTileMap, setAllLayersToParent, void, 2, 2, "() Gives every layer the map's place, size and rotation.")
{
   object->setAllLayersToParent();
}

ConsoleMethod(o2dTileMap, loadTileMapDataBlock, bool, 3, 3, "(tileMapDatablock) Loads the datablock's tilemapFile.")
{
   return object->loadTileMapDataBlock(argv[2]);
}

ConsoleMethod(o2dTileMap, loadTileMap, bool, 3, 3, "(tileMapFile) Replaces the layers with the file's.")
{
   return object->loadTileMap(argv[2]);
}

ConsoleMethod(o2dTileMap, saveTileMap, bool, 3, 3, "(tileMapFile) Saves the map and its layers.")
{
   return object->saveTileMap(argv[2]);
}

void registerO2DTileMap()
{
   // The class is declared first, then each script method defined above; this list is kept by
   // hand, so a new method needs an entry here too.
   ConsoleDeclareClass(o2dTileMap);
   ConsoleDeclareMethod(o2dTileMap, createTileLayer);
   ConsoleDeclareMethod(o2dTileMap, addTileLayer);
   ConsoleDeclareMethod(o2dTileMap, removeTileLayer);
   ConsoleDeclareMethod(o2dTileMap, deleteAllLayers);
   ConsoleDeclareMethod(o2dTileMap, deleteTileLayer);
   ConsoleDeclareMethod(o2dTileMap, deleteTileLayerId);
   ConsoleDeclareMethod(o2dTileMap, getTileLayerCount);
   ConsoleDeclareMethod(o2dTileMap, getTileLayer);
   ConsoleDeclareMethod(o2dTileMap, setAllLayersToParent);
   ConsoleDeclareMethod(o2dTileMap, loadTileMapDataBlock);
   ConsoleDeclareMethod(o2dTileMap, loadTileMap);
   ConsoleDeclareMethod(o2dTileMap, saveTileMap);
}
