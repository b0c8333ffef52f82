#pragma once
// One tile layer: a scene object whose rectangle shows a grid of equal cells, each empty or
// holding one tile of its owner map's nodes. The grid scrolls under the rectangle by its pan,
// optionally wraps, and only receives collisions, each receiving tile with its own body.
//
// The layer's own source files: o2dTileLayer.cpp (grid, geometry, picking, ticks), 
// o2dTileLayerEditing.cpp (setting and changing tiles), o2dTileLayerScript.cpp (its script
// methods), o2dTileLayerRender.cpp (drawing), o2dTileLayerCollision.cpp (collision areas and the
// layer-wide polygon) and o2dTileStream.cpp (its "2DTL" stream and layer files).

#include "O2D/o2dImageMapDatablock.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dTileCells.h"
#include "O2D/o2dTileMap.h"

#include <memory>

// A count from a script's real number: truncated toward 0, NaN as 0, clamped to the S32 range.
S32 floatToTileCount(F32 value);

class o2dTileLayer : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(o2dTileLayer);
   static void initPersistFields();
   static constexpr U32 StreamHeaderId = o2dHeaderId("2DTL");
   // Grids hold fewer cells than this.
   static constexpr U64 MaxCells = U64(1) << 30;

   // One occupied cell.
   struct cTileObject
   {
      // The custom data with its whole-number reading, kept together so that path searches over
      // every cell never parse the texts.
      void setCustomData(StringTableEntry data);
      StringTableEntry getCustomData() const { return customData; }
      S32 getCustomNumber() const { return customNumber; }

      U32 physicsStamp = 0;
      o2dTileMap::cRootTileNode* node = nullptr;
      std::unique_ptr<o2dPhysics> physics;
      bool receiveCollision = false;
      bool flipX = false;
      bool flipY = false;
      bool scriptActioned = false;
      StringTableEntry tileScript;

   private:
      StringTableEntry customData = nullptr;
      S32 customNumber = 0;
   };

   explicit o2dTileLayer(o2dTileMap* owner = nullptr);
   ~o2dTileLayer() override;

   bool onAdd() override;
   void onRemove() override;
   void copyTo(SimObject* object) override;
   void setFlip(bool, bool) override {}
   void setFlipX(bool) override {}
   void setFlipY(bool) override {}
   void interpolateTick(F32 delta) override;
   void integrateObject(F32 sceneTime, F32 elapsed, o2dDebugStats& stats) override;
   void renderObject(const RectF& viewArea, const RectF& viewIntersection) override;
   void setCollisionPolyCustom(U32 count, const o2dVector* points) override;
   const Vector<o2dPhysics*>& getCollisionAreaPhysics(const RectF& area) override;
   bool checkCollisionSend(F32, o2dCollisionStatus&, o2dDebugStats&) override { return false; }
   bool loadStream(Stream& stream, o2dSceneGraph* graph, o2dLoadedObjects& loaded, bool copy) override;
   bool saveStream(Stream& stream, U32 saveKey, U32 serialiseId) override;

   // ---- Grid (o2dTileLayer.cpp) --------------------------------------------------------------------
   // Counts of at least 1 with fewer than MaxCells cells; sizes finite and above 0.
   static bool isValidTileCount(S64 countX, S64 countY);
   static bool isValidTileSize(F32 sizeX, F32 sizeY);
   // A new empty grid; the caller has destroyed the old one and checked the values.
   void createLayer(U32 countX, U32 countY, F32 sizeX, F32 sizeY);
   // Every tile cleared; the grid stays.
   void clearLayer();
   // Every tile cleared and the grid gone.
   void destroyTileGrid();
   void resizeLayer(S32 countX, S32 countY);
   // The cell's record (null for an empty one) in tile; false outside the grid.
   bool getTileObject(S32 tileX, S32 tileY, cTileObject*& tile) const;
   void clearTile(S32 tileX, S32 tileY);
   bool hasGrid() const { return !mGrid.empty(); }
   U32 getTileCountX() const { return mTileCountX; }
   U32 getTileCountY() const { return mTileCountY; }
   F32 getTileSizeX() const { return mTileSizeX; }
   F32 getTileSizeY() const { return mTileSizeY; }
   o2dTileMap* getOwner() const { return mOwner; }
   void setOwner(o2dTileMap* owner) { mOwner = owner; }

   // ---- Pan and wrap ----------------------------------------------------------------------------
   void setPanPosition(F32 panX, F32 panY);
   void setAutoPan(F32 speedX, F32 speedY);
   void setWrap(bool wrapX, bool wrapY);
   F32 getPanX() const { return mPanX; }
   F32 getPanY() const { return mPanY; }
   F32 getAutoPanX() const { return mAutoPanX; }
   F32 getAutoPanY() const { return mAutoPanY; }
   bool getWrapX() const { return mWrapX; }
   bool getWrapY() const { return mWrapY; }
   const o2dVector& getRenderPan() const { return mRenderPan; }
   // The pan history set to the pan, so a jump is never interpolated.
   void resetTickPan();
   // The cell under a world point; false outside the grid.
   bool pickTile(const o2dVector& point, S32& tileX, S32& tileY) const;
   // Null for an empty cell or empty data.
   const char* getTileCustomData(S32 tileX, S32 tileY) const;
   // Rises with every change of any layer's custom data or of the tiles that hold it (a tile made,
   // cleared or moved by a resize, a new grid), so that a reader of every cell's number can tell
   // whether what it read is still current.
   static U32 getCustomDataChanges() { return sCustomDataChanges; }
   // The cell's custom data read as a whole number; 0 for an empty cell or data that is no number.
   S32 getTileCustomNumber(U32 tileX, U32 tileY) const
   {
      if (tileX >= mTileCountX || tileY >= mTileCountY || !hasGrid())
      {
         return 0;
      }
      const cTileObject* tile = mGrid[tileX + tileY * mTileCountX];
      return tile ? tile->getCustomNumber() : 0;
   }

   // ---- Editing (o2dTileLayerEditing.cpp) ---------------------------------------------------------------
   bool setStaticTile(S32 tileX, S32 tileY, const char* imageMapName, S32 frame);
   bool setAnimatedTile(S32 tileX, S32 tileY, const char* animationName, bool forceUnique);
   // The active tile's id, or 0.
   SimObjectId setActiveTile(S32 tileX, S32 tileY, const char* className);
   bool setTileScript(S32 tileX, S32 tileY, const char* script);
   bool setTileCustomData(S32 tileX, S32 tileY, const char* data);
   bool setTileCollisionActive(S32 tileX, S32 tileY, bool receive);
   bool setTileCollisionPolyPrimitive(S32 tileX, S32 tileY, S32 edgeCount);
   bool setTileCollisionPolyCustom(S32 tileX, S32 tileY, U32 count, const o2dVector* points);
   bool setTileCollisionScale(S32 tileX, S32 tileY, const o2dVector& scale);
   bool setTileFlip(S32 tileX, S32 tileY, bool flipX, bool flipY);
   // A copy of the points sizes every tile's body too.
   void setTileSize(F32 sizeX, F32 sizeY);
   bool setTileIcons(const char* imageMapName);
   // Scripts reported again, animations restarted and active tiles reset, row by row.
   void resetLayer();
   // "static <map> <frame>", "animated <name>", "active <class>", or "" for no tile.
   void describeTile(S32 tileX, S32 tileY, char* buffer, U32 size) const;

   // ---- Editor overlays (drawn by o2dTileLayerRender.cpp) ---------------------------------------
   void setGridActive(bool on) { mGridActive = on; }
   void setCustomIconActive(bool on) { mCustomIconActive = on; }
   void setScriptIconActive(bool on) { mScriptIconActive = on; }
   void setCursorIconActive(bool on, F32 blinkTime);
   void setCursorPosition(S32 tileX, S32 tileY);

   // ---- Files (o2dTileStream.cpp) -----------------------------------------------------------------
   bool loadTileLayer(const char* fileName);
   bool saveTileLayer(const char* fileName);
   void setLayerFile(const char* text);

private:
   struct Fields;
   struct StreamFormat;
   struct Walk;

   // The tile setters' shared steps: what a replaced tile keeps, and the new record.
   struct KeptTile;
   bool beginReplace(S32 tileX, S32 tileY, const char* method, KeptTile& kept);
   void finishReplace(S32 tileX, S32 tileY, o2dTileMap::cRootTileNode* node, const KeptTile& kept);
   void createTileObject(S32 tileX, S32 tileY, o2dTileMap::cRootTileNode* node);
   // The occupied cell for a per-cell setter, else null after its warning.
   cTileObject* occupiedTile(S32 tileX, S32 tileY, const char* method, const char* emptyMethod = nullptr) const;
   void releaseTile(cTileObject*& cell);
   void updateTickPan();
   // The debug mask of the owner map's scene graph with the layer's own: bit 0x20 places the
   // tiles' bodies for drawing.
   S32 collisionDebugMask() const;
   // Drawing (o2dTileLayerRender.cpp).
   void renderUnrotated(const RectF& viewArea);
   void renderRotated(const RectF& viewArea);
   void renderWithoutWindow(const RectF& viewArea);
   // Every cell of the walk, row by row; cullArea, when given, skips tiles whose quad misses it.
   // False when a tile script's callback deleted the layer or changed its grid.
   bool drawCells(const Walk& walk, const RectF& viewArea, const RectF* cullArea);
   void renderTile(cTileObject& tile, const RectF& viewArea, const o2dVector (&corners)[4]);
   // The icons, the tile script's report and the collision-debug placement; false as drawCells.
   bool renderOverlays(S32 tileX, S32 tileY, const o2dVector (&corners)[4], S32 debugMask);
   void renderCursor(S32 tileX, S32 tileY, const o2dVector (&corners)[4]);
   void renderIcon(U32 frame, const o2dVector (&quad)[4]);
   void renderGrid(const Walk& walk);
   // With bit 0x20 of debugMask, the collision bounds of the bodies the walk placed, in green;
   // then the list is emptied.
   void renderCollisionDebug(S32 debugMask);
   // Collision (o2dTileLayerCollision.cpp).
   void queryUnrotated(const RectF& area);
   void queryRotated(const RectF& area);
   void placeTileBody(cTileObject& tile, const o2dVector& centre, F32 rotation, U32 stamp);

   static U32 sCustomDataChanges;

   StringTableEntry mLayerFile = nullptr;
   U32 mTileCountX = 0;
   U32 mTileCountY = 0;
   F32 mTileSizeX = 0.0f;
   F32 mTileSizeY = 0.0f;
   Vector<cTileObject*> mGrid;
   SimObjectPtr<o2dTileMap> mOwner;
   bool mWrapX = false;
   bool mWrapY = false;
   F32 mPanX = 0.0f;
   F32 mPanY = 0.0f;
   F32 mAutoPanX = 0.0f;
   F32 mAutoPanY = 0.0f;
   o2dVector mPreviousTickPan;
   o2dVector mCurrentTickPan;
   o2dVector mRenderPan;
   bool mGridActive = false;
   bool mScriptIconActive = false;
   bool mCustomIconActive = false;
   bool mCursorIconActive = false;
   F32 mCursorBlinkTime = 0.25f;
   F32 mCursorBlinkCountdown = 0.0f;
   bool mCursorVisible = true;
   S32 mCursorTileX = 0;
   S32 mCursorTileY = 0;
   o2dImageMapPtr mTileIcons;
   Vector<o2dPhysics*> mDebugCollisionList;
   Vector<o2dPhysics*> mAreaPhysics;
   U32 mLastSaveKey = 1;
};
