#pragma once
// A search grid laid over one tile layer: one cell per tile, blocked or made costly by the tile's
// custom data ("10" blocks the tile, "1" to "9" add that much to every step onto it). The grid
// mounts itself on its layer and takes the layer's size, so it follows the layer wherever it
// moves or turns. It makes A* path results (pathAStar2d) on request and owns them, and in debug
// mode marks every node of a computed path with a small blue triangle.
//
// The grid's local space is its own normalised space: -1 to +1 across its width and height.

#include "O2D/o2dSceneObject.h"
#include "sim/simObjectPtr.h"

#include <vector>

class o2dShapeVector;
class o2dTileLayer;
class pathAStar2d;

class pathGrid2d : public o2dSceneObject
{
   typedef o2dSceneObject Parent;

public:
   ConsoleClass(pathGrid2d);

   // The search state of one tile.
   struct PathCell
   {
      // Cost of the best route found from the start.
      F32 g;
      // The cell index that route came from; -1 while the cell has not been reached.
      S32 parent;
      S32 weight;
      // Not yet expanded.
      bool open;
      bool passable;
   };

   ~pathGrid2d() override;
   void onRemove() override;

   // Binds the grid to the layer: takes its tile counts and size, reads every cell from it and
   // mounts on it. False, after an error, for a layer without tiles.
   bool setTileLayer(o2dTileLayer* layer);
   // Null before any layer is bound and after the layer is deleted.
   o2dTileLayer* getTileLayer() const;
   U32 getTileCountX() const { return mTileCountX; }
   U32 getTileCountY() const { return mTileCountY; }

   // Every cell back to its start state as its tile's custom data gives it.
   void initCells();
   // Lasts until the next calculation reads the cells again from the tiles.
   void setCellWeight(S32 weight, U32 tileX, U32 tileY);
   PathCell& cell(U32 index) { return mCells[index]; }
   const PathCell& cell(U32 index) const { return mCells[index]; }

   // Paths are searched with only the four orthogonal moves while this is false.
   void setDiagonalMovement(bool diagonal) { mNoDiagonal = !diagonal; }
   bool getNoDiagonal() const { return mNoDiagonal; }

   // ---- Path results -------------------------------------------------------------------------------
   // A new result from start to destination (world points); its id, or 0 when no path was found.
   SimObjectId createPath(const o2dVector& start, const o2dVector& destination, bool cutCorners, bool optimise);
   U32 getPathCount() const { return U32(mPaths.size()); }
   // The path's id, or -1 after a warning for an index outside the list.
   S32 getPathId(S32 index) const;
   bool deletePath(S32 index);
   void deletePathId(SimObjectId id);
   void deleteAllPaths();
   // A result of this grid deleted by other means leaves the list.
   void forgetPath(pathAStar2d* path);

   // ---- Debug markers -----------------------------------------------------------------------------
   void setDebugDraw(bool on);
   bool getDebugDraw() const { return mDebugDraw; }
   // The markers go while debug drawing is on.
   void clearSymbols();
   void deleteDebugShapes();
   bool hasDebugShapes() const { return !mDebugShapes.empty(); }
   // A marker at the node's local position, pointing along the heading (degrees).
   void addDebugShape(const o2dVector& local, F32 heading);

   // ---- Coordinates -------------------------------------------------------------------------------
   // The centre of the tile in local space.
   o2dVector tileToLocal(U32 tileX, U32 tileY) const;
   o2dVector localToWorld(const o2dVector& local) const { return getWorldPoint(local); }
   // Degrees of travel from b to a: 0 toward -y, 90 toward +x, in [0, 360).
   static F32 headingBetween(const o2dVector& a, const o2dVector& b);

private:
   // The cell read from the custom data's number.
   static void readTileWeight(PathCell& cell, S32 number);
   // mTileCells read from the layer's tiles.
   void readTileCells();

   U32 mTileCountX = 0;
   U32 mTileCountY = 0;
   SimObjectPtr<o2dTileLayer> mTileLayer;
   Vector<PathCell> mCells;
   // The cells in their start state as the tiles gave them, read again only after a tile's custom
   // data changed, so that a search over a large layer starts from one copy.
   Vector<PathCell> mTileCells;
   U32 mTileCellsChanges = 0;
   bool mTileCellsCurrent = false;
   Vector<pathAStar2d*> mPaths;
   std::vector<SimObjectPtr<o2dShapeVector>> mDebugShapes;
   bool mDebugDraw = false;
   bool mNoDiagonal = false;
};
