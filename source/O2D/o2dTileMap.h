#pragma once
// A scene's tile map: the owner of its tile layers and of the nodes their cells show. A node is
// what a tile shows (an image-map frame, an animation or an active tile); cells showing the same
// frame or the same animation share one node, so each animation advances once per tick however
// many cells show it. Every scene graph makes one map of its own when it is added.
//
// The map's own source files: o2dTileMap.cpp (layers, nodes, ticks, script methods) and
// o2dTileStream.cpp (its "2DTM" stream and the map files).

#include "O2D/o2dImageMapDatablock.h"
#include "O2D/o2dSceneObject.h"

#include <memory>

class o2dActiveTile;
class o2dAnimationController;
class o2dAnimationDatablock;
class o2dTileLayer;

class o2dTileMap : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dTileMap);
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DTM");

   enum TileType : U32
   {
      StaticTile = 0,
      AnimatedTile = 1,
      ActiveTile = 2,
   };

   // What a tile shows, shared by every cell that refers to it.
   class cRootTileNode
   {
   public:
      explicit cRootTileNode(TileType nodeType) : type(nodeType) {}
      virtual ~cRootTileNode() = default;

      const TileType type;
      U32 useCount = 0;
   };

   class cStaticTileNode : public cRootTileNode
   {
   public:
      cStaticTileNode() : cRootTileNode(StaticTile) {}

      o2dImageMapPtr imageMap;
      U32 frame = 0;
   };

   class cAnimationTileNode : public cRootTileNode
   {
   public:
      explicit cAnimationTileNode(std::unique_ptr<o2dAnimationController> animation);
      ~cAnimationTileNode() override;

      std::unique_ptr<o2dAnimationController> controller;
   };

   class cActiveTileNode : public cRootTileNode
   {
   public:
      cActiveTileNode() : cRootTileNode(ActiveTile) {}

      SimObjectPtr<o2dActiveTile> object;
   };

   o2dTileMap();
   ~o2dTileMap() override;

   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // ---- Layers ----------------------------------------------------------------------------------
   // The new layer, or null after a warning: the map must be in a scene, the counts at least 1
   // with fewer than 2^30 cells, the sizes finite and above 0.
   o2dTileLayer* createTileLayer(S32 countX, S32 countY, F32 sizeX, F32 sizeY);
   // Takes the layer from the map it belongs to (emptied there) and adds it to this map's scene.
   void addTileLayer(o2dTileLayer* layer);
   // Hands the layer back to scripts, without its tiles; it keeps this map as its owner.
   void removeTileLayer(o2dTileLayer* layer);
   void deleteTileLayer(U32 index);
   void deleteAllLayers();
   U32 getTileLayerCount() const { return mLayers.size(); }
   // Null, after a warning, for an index at or past the count.
   o2dTileLayer* getTileLayer(U32 index) const;
   o2dTileLayer* findTileLayerById(SimObjectId id) const;
   S32 findTileLayerIndex(const o2dTileLayer* layer) const;
   void setAllLayersToParent();

   // ---- Nodes -----------------------------------------------------------------------------------
   cStaticTileNode* findStaticTileNode(const o2dImageMapDatablock* imageMap, U32 frame) const;
   cStaticTileNode* createStaticTileNode();
   cAnimationTileNode* findAnimationTileNode(const o2dAnimationDatablock* animation) const;
   cAnimationTileNode* createAnimationTileNode(const char* animationName);
   // Null after a warning for a name that is no o2dActiveTile class.
   cActiveTileNode* createActiveTileNode(const char* className);
   // One use less; the last use deletes the node and what it holds.
   void releaseTileNode(cRootTileNode* node);
   U32 getNodeCount() const { return mNodes.size(); }
   U32 getControllerCount() const { return mControllers.size(); }
   U32 getActiveTileCount() const { return mActiveTiles.size(); }

   // ---- Files (o2dTileStream.cpp) -------------------------------------------------------------------
   bool loadTileMap(const char* fileName);
   bool saveTileMap(const char* fileName);
   bool loadTileMapDataBlock(const char* datablockName);

private:
   struct StreamFormat;

   // Joins a layer that now belongs to this map to its scene and its list.
   void adoptLayer(o2dTileLayer* layer);
   // After a map file loaded: every layer reset, enabled, shown and editable.
   void readyLoadedLayers();

   Vector<o2dTileLayer*> mLayers;
   Vector<cRootTileNode*> mNodes;
   Vector<o2dAnimationController*> mControllers;
   Vector<o2dActiveTile*> mActiveTiles;
   U32 mLastSaveKey = 1;
};
