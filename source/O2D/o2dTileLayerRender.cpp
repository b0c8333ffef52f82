// Drawing a tile layer: the cells under the view with their frames, animations and active tiles,
// then the editor overlays. Tile and icon quads go through the scene's quad batch, so cells that
// share a texture page go to GL in one run; the batch is flushed before an active tile draws
// itself and before anything drawn outside it, so the order on screen is the drawing order.
#include "O2D/o2dTileLayer.h"

#include "O2D/o2dActiveTile.h"
#include "O2D/o2dAnimationController.h"
#include "O2D/o2dQuadBatch.h"
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dSpriteQuad.h"
#include "console/console.h"
#include "dgl/dgl.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

#include <cmath>

namespace
{
   // More cells than this along one axis of a wrapped layer are never drawn in one frame.
   constexpr U32 MaxWrappedCellsDrawn = 1U << 16;

   // Keeps the direction and changes the length: (3, 4) scaled to 10 has length 5, so it is
   // doubled to (6, 8). A zero vector has no direction and comes back unchanged, which also avoids
   // dividing by zero.
   o2dVector scaledTo(const o2dVector& vector, F32 length)
   {
      const F32 current = vector.len();
      return current > 0.0f ? vector * (length / current) : vector;
   }

   o2dVector midpoint(const o2dVector& a, const o2dVector& b)
   {
      return (a + b) * 0.5f;
   }
}

// One frame's walk over the cells: what every visited cell needs to be drawn.
struct o2dTileLayer::Walk
{
   // Where the walk begins on each axis: start is the grid index of step 0, and fraction is how
   // much of that cell lies before the visible edge.
   o2dTileAxisStart axisX;
   o2dTileAxisStart axisY;
   // Half-open ranges of steps counted from start, not grid indices; a step becomes an index only
   // in drawCells.
   o2dTileAxisWalk columns;
   o2dTileAxisWalk rows;
   // The top-left corner of step (0, 0) and the steps of one cell across and down.
   o2dVector origin;
   o2dVector stepX;
   o2dVector stepY;
   // Bit 0x20 asks for the collision shapes to be collected during the walk and drawn after it.
   S32 debugMask = 0;
};

// Chooses one of three ways to draw. Without a render window the whole grid is simply fitted into
// the layer's box. An unrotated layer can be clipped by a viewport, since its edges run along the
// screen's; a rotated one cannot, so its cells are tested against the view one by one.
void o2dTileLayer::renderObject(const RectF& viewArea, const RectF& viewIntersection)
{
   if (!getSceneGraph() || !hasGrid())
   {
      return;
   }
   // Script callbacks run while tiles are drawn and may delete this layer, so the parent's drawing
   // below has to ask whether it still exists.
   const SimObjectPtr<o2dTileLayer> self(this);
   if (!getSceneGraph()->getCurrentRenderWindow())
   {
      renderWithoutWindow(viewArea);
      return;
   }
   if (std::fabs(getPhysics().getRenderRotation()) < 0.0001f)
   {
      renderUnrotated(viewArea);
   }
   else
   {
      renderRotated(viewArea);
   }
   if (self)
   {
      Parent::renderObject(viewArea, viewIntersection);
   }
}

// Debug drawing is on when either the scene or this layer asks for it, so the two masks are
// joined.
S32 o2dTileLayer::collisionDebugMask() const
{
   const o2dSceneGraph* graph = mOwner ? mOwner->getSceneGraph() : nullptr;
   return (graph ? graph->getDebugMask() : 0) | S32(getDebugMask());
}

namespace
{
   o2dTexturedQuadBatch::State batchState(const o2dSceneObject& object, U32 texture)
   {
      o2dTexturedQuadBatch::State state;
      state.texture = texture;
      state.blending = object.getBlendingEnabled();
      // The factors and colour are filled in only when blending is on; otherwise the state keeps
      // its defaults.
      if (state.blending)
      {
         state.srcFactor = object.getSrcBlendFactor();
         state.dstFactor = object.getDstBlendFactor();
         state.color = object.getBlendColor();
      }
      return state;
   }

   // Flattens the corners into x, y pairs. They come in the order top-left, top-right,
   // bottom-right, bottom-left, as drawCells builds them, and the texture edges have to match that
   // order.
   void queueQuad(o2dTexturedQuadBatch& batch, const o2dTexturedQuadBatch::State& state, const o2dVector (&quad)[4],
                  F32 left, F32 top, F32 right, F32 bottom)
   {
      const F32 points[8] = {quad[0].x, quad[0].y, quad[1].x, quad[1].y, quad[2].x, quad[2].y, quad[3].x, quad[3].y};
      batch.queueQuad(state, points, left, top, right, bottom);
   }
}

// Queues one quad for a static or animated tile, while an active tile draws itself. The corners
// may be rotated; nothing here assumes upright cells.
void o2dTileLayer::renderTile(cTileObject& tile, const RectF& viewArea, const o2dVector (&corners)[4])
{
   o2dTexturedQuadBatch& batch = o2dQuadBatch::staticInstance();
   U32 texture = 0;
   o2dImageMapDatablock::TexCoords coords;
   switch (tile.node->type)
   {
      case o2dTileMap::StaticTile:
      {
         const auto* node = static_cast<const o2dTileMap::cStaticTileNode*>(tile.node);
         const o2dImageMapDatablock* map = o2dBaseDatablock::getIfValid(node->imageMap.getObject());
         // A tile whose image map is no longer valid is left out, and the rest of the layer is
         // still drawn.
         if (!map)
         {
            return;
         }
         const TextureRef& page = map->getFrameTexture(node->frame);
         // A page that is not there gives texture name 0; the quad is queued all the same.
         texture = page ? page.getGLName() : 0;
         coords = map->getFrameTexCoords(node->frame);
         break;
      }
      case o2dTileMap::AnimatedTile:
      {
         const o2dAnimationController& controller = *static_cast<const o2dTileMap::cAnimationTileNode*>(tile.node)->controller;
         const TextureRef& page = controller.getCurrentTexture();
         texture = page ? page.getGLName() : 0;
         coords = controller.getTexCoords();
         break;
      }
      case o2dTileMap::ActiveTile:
      {
         if (o2dActiveTile* active = static_cast<o2dTileMap::cActiveTileNode*>(tile.node)->object)
         {
            batch.flush();
            // The active tile draws outside the batch, so texturing and blending are set directly
            // on GL instead of through a batch state.
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            setBlendOptions();
            active->renderTile(viewArea, corners);
         }
         // Active tiles leave here, so the flips below do not reach them.
         return;
      }
   }
   // Mirroring swaps texture edges and leaves the corners alone: with left 0.25 and right 0.5,
   // flipX gives left 0.5 and right 0.25.
   const F32 left = tile.flipX ? coords.right : coords.left;
   const F32 right = tile.flipX ? coords.left : coords.right;
   const F32 top = tile.flipY ? coords.bottom : coords.top;
   const F32 bottom = tile.flipY ? coords.top : coords.bottom;
   queueQuad(batch, batchState(*this, texture), corners, left, top, right, bottom);
}

// Reads the icon map without a check, so callers must first make sure that it is valid and has the
// frame.
void o2dTileLayer::renderIcon(U32 frame, const o2dVector (&quad)[4])
{
   const o2dImageMapDatablock* icons = mTileIcons.getObject();
   const TextureRef& page = icons->getFrameTexture(frame);
   const o2dImageMapDatablock::TexCoords coords = icons->getFrameTexCoords(frame);
   queueQuad(o2dQuadBatch::staticInstance(), batchState(*this, page ? page.getGLName() : 0), quad, coords.left,
             coords.top, coords.right, coords.bottom);
}

// Draws the icons of an occupied cell, reports its script once and collects its collision body.
// False means the callback removed the layer or changed the grid, and the caller must then stop
// without touching either.
bool o2dTileLayer::renderOverlays(S32 tileX, S32 tileY, const o2dVector (&corners)[4], S32 debugMask)
{
   cTileObject* tile = mGrid[U32(tileX) + U32(tileY) * mTileCountX];
   const bool iconsValid = o2dBaseDatablock::isValid(mTileIcons.getObject());
   const o2dVector centre = midpoint(corners[0], corners[2]);
   if (mCustomIconActive && tile->getCustomData()[0] != '\0' && iconsValid)
   {
      // The top-right quarter of the cell: for a cell from (0, 0) to (2, 2) it runs from (1, 0) to
      // (2, 1). The script icon takes the top-left quarter, so both can be seen together.
      const o2dVector quarter[4] = {midpoint(corners[0], corners[1]), corners[1], midpoint(corners[1], corners[2]),
                                    centre};
      renderIcon(0, quarter);
   }
   if (tile->tileScript[0] != '\0')
   {
      // Reporting does not depend on the icons being shown. Without an owning map there is nobody
      // to call, and the flag stays clear so the script is still pending.
      if (!tile->scriptActioned && mOwner)
      {
         // Set before the call, so that a callback which sets the script again or resets the layer
         // can clear it and have the script reported once more.
         tile->scriptActioned = true;
         // The callback may delete the layer or change its tiles: the walk stops when it did.
         const SimObjectPtr<o2dTileLayer> self(this);
         // Remembers where the grid's storage begins, to notice afterwards whether the callback
         // had it replaced.
         const Vector<cTileObject*>::const_iterator grid = mGrid.begin();
         char cell[32];
         strFormat(cell, sizeof(cell), "%d %d", tileX, tileY);
         Con::callMethod(mOwner, 4, "onTileScript", getIdString(), cell, tile->tileScript);
         // The order matters: the other two tests read members, so the layer must be known to
         // exist first, and the cell is looked up only once the storage is known to be the same.
         if (!self || mGrid.begin() != grid || mGrid[U32(tileX) + U32(tileY) * mTileCountX] != tile)
         {
            return false;
         }
      }
      if (iconsValid && mScriptIconActive)
      {
         const o2dVector quarter[4] = {corners[0], midpoint(corners[0], corners[1]), centre,
                                       midpoint(corners[0], corners[3])};
         renderIcon(1, quarter);
      }
   }
   if (tile->receiveCollision && (debugMask & 0x20) != 0)
   {
      // The body is moved to where the cell is drawn this frame, with the layer's rotation, so
      // that its outline lies over the tile.
      tile->physics->setPosition(centre);
      tile->physics->setRotation(getPhysics().getRenderRotation());
      // The list holds plain pointers and does not keep the bodies alive, so they are drawn only
      // if the walk finishes undisturbed.
      mDebugCollisionList.push_back(tile->physics.get());
   }
   return true;
}

void o2dTileLayer::renderCursor(S32 tileX, S32 tileY, const o2dVector (&corners)[4])
{
   const o2dImageMapDatablock* icons = mTileIcons.getObject();
   // Frame 3 needs four frames, while setTileIcons accepts a map with two; with such a map no
   // cursor is drawn. On a wrapped layer the cursor shows on every visible repeat of its cell.
   if (mCursorIconActive && mCursorVisible && tileX == mCursorTileX && tileY == mCursorTileY &&
       o2dBaseDatablock::isValid(icons) && icons->getFrameCount() >= 4)
   {
      renderIcon(3, corners);
   }
}

// Visits the steps row by row and draws each cell with its overlays. cullArea is null when the
// viewport already does the clipping. False is passed on from renderOverlays and means the layer
// may be gone.
bool o2dTileLayer::drawCells(const Walk& walk, const RectF& viewArea, const RectF* cullArea)
{
   o2dVector localView[4];
   if (cullArea)
   {
      const o2dVector view[4] = {
         o2dVector(cullArea->point.x, cullArea->point.y),
         o2dVector(cullArea->point.x + cullArea->extent.x, cullArea->point.y),
         o2dVector(cullArea->point.x + cullArea->extent.x, cullArea->point.y + cullArea->extent.y),
         o2dVector(cullArea->point.x, cullArea->point.y + cullArea->extent.y)};
      // The view's corners in the layer's rotated directions are the same for every cell, so they
      // are worked out once before the loops.
      for (U32 index = 0; index < 4; index++)
      {
         localView[index] = transformWorldToLocal(o2dVector(0.0f, 0.0f), view[index],
                                                  getPhysics().getInverseRotationMatrix());
      }
   }
   for (S64 row = walk.rows.first; row < walk.rows.last; row++)
   {
      // Steps may run past the edge of a wrapped grid. The result is used directly as an index
      // into mGrid, so it has to lie within the tile count.
      const S32 tileY = wrapTileIndex(walk.axisY.start + row, mTileCountY);
      for (S64 column = walk.columns.first; column < walk.columns.last; column++)
      {
         const S32 tileX = wrapTileIndex(walk.axisX.start + column, mTileCountX);
         // Calculated from the step number instead of added up cell by cell, so rounding errors do
         // not grow along a row.
         const o2dVector corner = walk.origin + walk.stepX * F32(column) + walk.stepY * F32(row);
         const o2dVector corners[4] = {corner, corner + walk.stepX, corner + walk.stepX + walk.stepY,
                                       corner + walk.stepY};
         cTileObject* tile = mGrid[U32(tileX) + U32(tileY) * mTileCountX];
         if (tile && tile->node &&
             (!cullArea || tileQuadOverlaps(corners, *cullArea, getPhysics().getInverseRotationMatrix(), localView)))
         {
            renderTile(*tile, viewArea, corners);
            if (!renderOverlays(tileX, tileY, corners, walk.debugMask))
            {
               return false;
            }
         }
         // Outside the test above, because the cursor can also stand on an empty cell; coming
         // last, it lies on top of the tile.
         renderCursor(tileX, tileY, corners);
      }
   }
   return true;
}

// Builds the lines from the walk's own origin and steps, so they turn with a rotated layer and
// stop where the drawn cells stop. The callers set the colour back to white afterwards.
void o2dTileLayer::renderGrid(const Walk& walk)
{
   o2dQuadBatch::staticInstance().flush();
   glDisable(GL_TEXTURE_2D);
   glColor4f(0.0f, 0.0f, 0.5f, 1.0f);
   glDisable(GL_BLEND);
   const F32 columns = F32(walk.columns.last - walk.columns.first);
   const F32 rows = F32(walk.rows.last - walk.rows.first);
   const o2dVector origin = walk.origin + walk.stepX * F32(walk.columns.first) + walk.stepY * F32(walk.rows.first);
   glBegin(GL_LINES);
   // One line at the left edge of each column: with 3 columns they stand at steps 0, 1 and 2. The
   // next loop does the same for the top edges of the rows.
   for (F32 k = 0.0f; k < columns; k += 1.0f)
   {
      const o2dVector top = origin + walk.stepX * k;
      const o2dVector bottom = top + walk.stepY * rows;
      glVertex2f(top.x, top.y);
      glVertex2f(bottom.x, bottom.y);
   }
   for (F32 k = 0.0f; k < rows; k += 1.0f)
   {
      const o2dVector left = origin + walk.stepY * k;
      const o2dVector right = left + walk.stepX * columns;
      glVertex2f(left.x, left.y);
      glVertex2f(right.x, right.y);
   }
   glEnd();
}

void o2dTileLayer::renderCollisionDebug(S32 debugMask)
{
   if ((debugMask & 0x20) != 0 && !mDebugCollisionList.empty())
   {
      glDisable(GL_TEXTURE_2D);
      glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
      glDisable(GL_BLEND);
      for (const o2dPhysics* body : mDebugCollisionList)
      {
         body->renderCollisionBounds();
      }
   }
   // Emptied even when nothing was drawn, so no body pointer is kept after the frame.
   mDebugCollisionList.clear();
}

// Fits the entire grid into the layer's box, ignoring pan, wrapping and the set tile size.
// Overlays are left out, so scripts are not reported from here.
void o2dTileLayer::renderWithoutWindow(const RectF& viewArea)
{
   const o2dVector* corners = getWorldCorners();
   const o2dVector extent = corners[2] - corners[0];
   Walk walk;
   walk.columns.last = mTileCountX;
   walk.rows.last = mTileCountY;
   walk.origin = corners[0];
   // The cell size follows from the box: 100 units across 4 columns gives steps of 25.
   walk.stepX = o2dVector(extent.x / F32(mTileCountX), 0.0f);
   walk.stepY = o2dVector(0.0f, extent.y / F32(mTileCountY));
   o2dTexturedQuadBatch& batch = o2dQuadBatch::staticInstance();
   // Only a batch opened here is closed here; one that a caller had open stays open for the
   // caller's further drawing.
   const bool opened = !batch.isOpen();
   batch.open();
   for (U32 tileY = 0; tileY < mTileCountY; tileY++)
   {
      for (U32 tileX = 0; tileX < mTileCountX; tileX++)
      {
         cTileObject* tile = mGrid[tileX + tileY * mTileCountX];
         if (tile && tile->node)
         {
            const o2dVector corner = walk.origin + walk.stepX * F32(tileX) + walk.stepY * F32(tileY);
            const o2dVector cell[4] = {corner, corner + walk.stepX, corner + walk.stepX + walk.stepY,
                                       corner + walk.stepY};
            renderTile(*tile, viewArea, cell);
         }
      }
   }
   batch.flush();
   if (opened)
   {
      batch.close();
   }
}

// Narrows the viewport to the visible part of the layer, so GL cuts off cells at its edges, and
// then draws with a projection made for that part. Every early return comes before GL state is
// changed, so there is nothing to restore on those paths.
void o2dTileLayer::renderUnrotated(const RectF& viewArea)
{
   o2dSceneWindow* window = getSceneGraph()->getCurrentRenderWindow();
   RectI savedViewport;
   dgl::getViewport(&savedViewport);
   // The layer's part of the view, in whole window pixels inside the viewport.
   const o2dVector* corners = getWorldCorners();
   const Point2F layerMin = window->worldToWindowPoint(corners[0]);
   const Point2F layerMax = window->worldToWindowPoint(corners[2]);
   const Point2F viewMin = window->worldToWindowPoint(o2dVector(viewArea.point.x, viewArea.point.y));
   const Point2F viewMax =
      window->worldToWindowPoint(o2dVector(viewArea.point.x + viewArea.extent.x, viewArea.point.y + viewArea.extent.y));
   RectF visible(layerMin.x, layerMin.y, layerMax.x - layerMin.x, layerMax.y - layerMin.y);
   if (!visible.intersect(RectF(viewMin.x, viewMin.y, viewMax.x - viewMin.x, viewMax.y - viewMin.y)))
   {
      return;
   }
   // A viewport takes whole pixels, so fractions are dropped: a left edge of 10.7 with a width of
   // 99.6 becomes 10 and 99.
   RectI clip(S32(visible.point.x), S32(visible.point.y), S32(visible.extent.x), S32(visible.extent.y));
   // The saved viewport is in global coordinates and the clip in the window's own, so one has to
   // be converted before they can be intersected.
   const Point2I viewportLocal = window->globalToLocalCoord(savedViewport.point);
   if (!clip.intersect(RectI(viewportLocal, savedViewport.extent)) || clip.extent.x <= 0 || clip.extent.y <= 0)
   {
      return;
   }
   // The rounded pixels are turned back into world units, so the projection covers exactly what
   // the viewport shows. With the unrounded area the tiles would be slightly stretched.
   const o2dVector worldMin = window->windowToWorldPoint(Point2F(F32(clip.point.x), F32(clip.point.y)));
   const o2dVector worldMax =
      window->windowToWorldPoint(Point2F(F32(clip.point.x + clip.extent.x), F32(clip.point.y + clip.extent.y)));
   const RectF world(worldMin.x, worldMin.y, worldMax.x - worldMin.x, worldMax.y - worldMin.y);
   // Only now made global for setViewport; the world conversion above needs the window's own
   // coordinates.
   clip.point = window->localToGlobalCoord(clip.point);

   Walk walk;
   // The distance from the layer's edge to the visible edge, plus the pan, measured in cells. With
   // a distance of 25, a pan of 10 and cells of 16, that is 35 / 16 = 2.1875: cell 2, with a
   // fraction of 0.1875.
   if (!splitTileAxis((world.point.x - corners[0].x + mRenderPan.x) / mTileSizeX, mTileCountX, walk.axisX) ||
       !splitTileAxis((world.point.y - corners[0].y + mRenderPan.y) / mTileSizeY, mTileCountY, walk.axisY))
   {
      return;
   }
   const F32 offsetX = walk.axisX.fraction * mTileSizeX;
   const F32 offsetY = walk.axisY.fraction * mTileSizeY;
   // The hidden part of the first cell is added before rounding up. A visible width of 100 with an
   // offset of 3 and cells of 16 gives 103 / 16 = 6.4375, so 7 columns are wanted.
   walk.columns = walkTileAxis(walk.axisX, std::ceil(F64(world.extent.x + offsetX) / mTileSizeX), mTileCountX, mWrapX,
                               MaxWrappedCellsDrawn);
   walk.rows = walkTileAxis(walk.axisY, std::ceil(F64(world.extent.y + offsetY) / mTileSizeY), mTileCountY, mWrapY,
                            MaxWrappedCellsDrawn);
   walk.origin = o2dVector(world.point.x - offsetX, world.point.y - offsetY);
   walk.stepX = o2dVector(mTileSizeX, 0.0f);
   walk.stepY = o2dVector(0.0f, mTileSizeY);
   walk.debugMask = collisionDebugMask();

   const o2dVector& shake = window->getShakeOffset();
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   // Bottom is given the larger y, so y grows down the screen as it does in the grid. The camera
   // shake only shifts the projection; which cells are visited does not depend on it.
   glOrtho(world.point.x + shake.x, world.point.x + world.extent.x + shake.x, world.point.y + world.extent.y + shake.y,
           world.point.y + shake.y, 0.0, 32.0);
   dgl::setViewport(clip);
   glMatrixMode(GL_MODELVIEW);
   setBlendOptions();
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   // A walk that stopped early may have left bodies of tiles that are gone, so the list has to be
   // emptied before new ones are added.
   mDebugCollisionList.clear();

   const SimObjectPtr<o2dTileLayer> self(this);
   o2dTexturedQuadBatch& batch = o2dQuadBatch::staticInstance();
   const bool opened = !batch.isOpen();
   batch.open();
   const bool whole = drawCells(walk, viewArea, nullptr);
   batch.flush();
   if (opened)
   {
      batch.close();
   }
   // After a stopped walk even the members read here may be gone. The GL state below uses only
   // locals and is restored either way.
   if (whole && self)
   {
      if (mGridActive)
      {
         renderGrid(walk);
      }
      renderCollisionDebug(walk.debugMask);
   }
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glDisable(GL_TEXTURE_2D);
   // The projection stack has to be selected before the pop that matches the push above.
   // Model-view is left as the current mode.
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   dgl::setViewport(savedViewport);
}

// Draws in the current projection without a clipping viewport. The walk covers the layer's whole
// box, starting at its first corner, and drawCells skips tiles outside the view.
void o2dTileLayer::renderRotated(const RectF& viewArea)
{
   Walk walk;
   // The walk starts at the layer's own corner, so the pan alone decides the first cell.
   if (!splitTileAxis(mRenderPan.x / mTileSizeX, mTileCountX, walk.axisX) ||
       !splitTileAxis(mRenderPan.y / mTileSizeY, mTileCountY, walk.axisY))
   {
      return;
   }
   const o2dVector* corners = getWorldCorners();
   const o2dVector across = corners[1] - corners[0];
   const o2dVector down = corners[3] - corners[0];
   // The box edges give the rotated directions and the tile size gives the length, so cells keep
   // their size whatever the box measures.
   walk.stepX = scaledTo(across, mTileSizeX);
   walk.stepY = scaledTo(down, mTileSizeY);
   const F32 offsetX = walk.axisX.fraction * mTileSizeX;
   const F32 offsetY = walk.axisY.fraction * mTileSizeY;
   // With no offset one cell is taken off again: a box of 96 with cells of 16 gives 96.5 / 16,
   // rounded up to 7, less 1 is 6. With an offset of 8 it is 104.5 / 16, rounded up to 7, and all
   // 7 are kept.
   const F64 wantedX = std::ceil(F64(across.len() + offsetX + 0.5f) / mTileSizeX) - (std::fabs(offsetX) < 0.0001f ? 1 : 0);
   const F64 wantedY = std::ceil(F64(down.len() + offsetY + 0.5f) / mTileSizeY) - (std::fabs(offsetY) < 0.0001f ? 1 : 0);
   walk.columns = walkTileAxis(walk.axisX, wantedX, mTileCountX, mWrapX, MaxWrappedCellsDrawn);
   walk.rows = walkTileAxis(walk.axisY, wantedY, mTileCountY, mWrapY, MaxWrappedCellsDrawn);
   // Moves back along the rotated steps by the hidden fraction, so the panned point of the grid
   // falls on the layer's corner.
   walk.origin = corners[0] - (walk.stepX * walk.axisX.fraction + walk.stepY * walk.axisY.fraction);
   walk.debugMask = collisionDebugMask();

   setBlendOptions();
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   mDebugCollisionList.clear();

   const SimObjectPtr<o2dTileLayer> self(this);
   o2dTexturedQuadBatch& batch = o2dQuadBatch::staticInstance();
   const bool opened = !batch.isOpen();
   batch.open();
   const bool whole = drawCells(walk, viewArea, &viewArea);
   batch.flush();
   if (opened)
   {
      batch.close();
   }
   if (whole && self)
   {
      if (mGridActive)
      {
         renderGrid(walk);
      }
      renderCollisionDebug(walk.debugMask);
   }
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glDisable(GL_TEXTURE_2D);
   glMatrixMode(GL_MODELVIEW);
}
