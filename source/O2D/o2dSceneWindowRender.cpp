// Drawing a scene window: the camera's view projected onto the part of the window to redraw, the
// scene drawn through it, then the statistics banner and the child controls.
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "dgl/dgl.h"
#include "gui/core/guiTypes.h"
#include "math/mRandom.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "windows/glFunctions.h"

// Sets up the GL matrices and viewport, draws the scene and puts them back before any window
// control is drawn. Without a scene graph it returns at once, and the child controls are not drawn
// either.
void o2dSceneWindow::onRender(const Point2I& offset, const RectI& updateRect)
{
   o2dSceneGraph* graph = mSceneGraph;
   if (graph == nullptr)
   {
      return;
   }
   PROFILE_START(O2D_o2dSceneWindow_onRender);
   const SimObjectPtr<o2dSceneWindow> self(this);
   mRenderOffset = offset;
   mRenderUpdateRect = updateRect;
   // Holds for the time of the scene drawing and is set back to null before the child controls are
   // drawn.
   graph->setCurrentRenderWindow(this);
   calculateCameraView(mCurrentCamera);

   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   RectI savedViewport;
   // The viewport is not part of the matrix stacks, so it is saved by hand and restored on both
   // ways out.
   dgl::getViewport(&savedViewport);

   const CameraView& camera = mCurrentCamera;
   o2dVector shake;
   // The magnitude is in pixels and is converted to world units. With a view 100 units wide on 800
   // pixels and a magnitude of 8, hx is 8 * 0.125 * 0.5 = 0.5, and the offset is -0.5 plus the
   // random number times 1. Only the projection shakes: renderView still gets the steady view
   // area.
   if (mShaking)
   {
      const F32 hx = mShakeMagnitude * (camera.viewArea.extent.x / F32(updateRect.extent.x)) * 0.5f;
      const F32 hy = mShakeMagnitude * (camera.viewArea.extent.y / F32(updateRect.extent.y)) * 0.5f;
      mShakeOffset.y = -hy + gO2DRandom.nextFloat() * 2.0f * hy;
      mShakeOffset.x = -hx + gO2DRandom.nextFloat() * 2.0f * hx;
      shake = mShakeOffset;
   }
   const Point2F& scale = camera.viewScale;
   // Maps the edges of the redrawn part, not of the whole window, to world units. With the window
   // at x 10, the part starting at x 60 and 400 wide, 0.125 units per pixel and a view minimum of
   // -50, left is 50 * 0.125 - 50 = -43.75 and right is 450 * 0.125 - 50 = 6.25.
   const F32 left = F32(updateRect.point.x - offset.x) * scale.x + camera.viewMin.x + shake.x;
   const F32 top = F32(updateRect.point.y - offset.y) * scale.y + camera.viewMin.y + shake.y;
   const F32 right = F32(updateRect.point.x + updateRect.extent.x - offset.x) * scale.x + camera.viewMin.x + shake.x;
   const F32 bottom =
      F32(updateRect.point.y + updateRect.extent.y - offset.y) * scale.y + camera.viewMin.y + shake.y;
   // The bottom edge has the larger y, so world y grows downward, as window pixels do.
   glOrtho(left, right, bottom, top, 0.0, 32.0);
   dgl::setViewport(updateRect);

   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   // Fragments with zero alpha are dropped. With the depth test off, what is drawn later covers
   // what was drawn before.
   glEnable(GL_ALPHA_TEST);
   glAlphaFunc(GL_GREATER, 0.0f);
   glDisable(GL_DEPTH_TEST);

   o2dSceneObject* hidden = mDontRenderObject;
   // An object that is already invisible is left alone; otherwise the step after drawing would
   // make it visible.
   hidden = hidden && hidden->getVisible() ? hidden : nullptr;
   if (hidden)
   {
      hidden->setVisible(false);
   }
   // Drawing can delete the hidden object, so it is switched back on through a pointer that clears
   // itself.
   const SimObjectPtr<o2dSceneObject> hiddenHeld(hidden);
   graph->renderView(mRenderLayerMask, mRenderGroupMask, graph->getCurrentDebugStats(), camera.viewArea);
   if (o2dSceneObject* stillHidden = hiddenHeld)
   {
      stillHidden->setVisible(true);
   }

   // The GL state is undone before the window is tested, because the pushes must be matched by
   // pops even when the window is gone.
   glDisable(GL_ALPHA_TEST);
   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);

   // "onUpdateScene" may have deleted the graph or this window.
   if (self.isNull())
   {
      dgl::setViewport(savedViewport);
      PROFILE_END();
      return;
   }
   // The graph is read again because the pointer from before the drawing may be stale or replaced.
   graph = mSceneGraph;
   if (graph && (graph->getDebugMask() & 1) != 0)
   {
      renderDebugBanner(updateRect);
   }
   if (graph)
   {
      graph->setCurrentRenderWindow(nullptr);
   }
   // The child controls can delete the window too, so it is tested once more before setUpdate is
   // called on it.
   renderChildControls(offset, updateRect);
   if (!self.isNull())
   {
      setUpdate();
   }
   dgl::setViewport(savedViewport);
   PROFILE_END();
}

// The caller must have checked that there is a scene graph, since the statistics are read from it
// without a test.
void o2dSceneWindow::renderDebugBanner(const RectI& updateRect)
{
   o2dSceneGraph* graph = mSceneGraph;
   GFont* font = getDebugFont();
   // The banner is ten text rows high plus 8 pixels above and below. With a font height of 12 it
   // measures 136 pixels, and row 9 runs from 116 to 128. Without a font only an empty strip of 16
   // pixels is drawn.
   const S32 height = font ? S32(font->getHeight()) : 0;
   const S32 x = updateRect.point.x;
   const S32 y = updateRect.point.y;

   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   // Passes four floats starting at the red member, so the colour's components must lie next to
   // each other in the order red, green, blue, alpha.
   glColor4fv(&mDebugBannerColour.red);
   glBegin(GL_QUADS);
   glVertex2i(x, y);
   glVertex2i(x + updateRect.extent.x, y);
   glVertex2i(x + updateRect.extent.x, y + 10 * height + 16);
   glVertex2i(x, y + 10 * height + 16);
   glEnd();
   glDisable(GL_BLEND);
   dgl::setBitmapModulation(mDebugTextColour);

   if (font)
   {
      const o2dDebugStats& stats = graph->getDebugStats();
      const RectF& area = mCurrentCamera.area;
      const o2dVector centre = getCurrentCameraPosition();
      // Draws whatever the shared buffer holds at that moment, so each text must be formatted
      // before its line call. Rows 0 and 1 stay blank.
      const auto line = [&](S32 k) {
         dgl::drawText(font, Point2I(x + 8, y + 8 + k * height), mDebugTextBuffer, nullptr, 0.0f);
      };
      char* text = mDebugTextBuffer;
      // Gives the full capacity only while the buffer is an array member; for a pointer it would
      // give the pointer's size.
      const dsize_t size = sizeof(mDebugTextBuffer);
      // The casts to S32 make the counts match %d, as a variadic call does not convert them to
      // what the format expects.
      strFormat(text, size, "TotalObj : %7.1d /", S32(graph->getSceneObjectCount()));
      line(2);
      strFormat(text, size, "SceneTime: %7.1f / ActualFPS: %7.1f", graph->getSceneTime(),
                Con::getFloatVariable("fps::real", 0.0f));
      line(3);
      strFormat(text, size,
                "X-Pos    : %7.1f / Y-Pos    : %7.1f / X-Width  : %7.1f  / Y-Height : %7.1f / Zoom    : %7.1f /",
                centre.x, centre.y, area.extent.x, area.extent.y, mCurrentCamera.zoom);
      line(4);
      strFormat(text, size, "X-Min    : %7.1f / Y-Min    : %7.1f / X-Max    : %7.1f  / Y-Max    : %7.1f /",
                area.point.x, area.point.y, area.point.x + area.extent.x, area.point.y + area.extent.y);
      line(5);
      strFormat(text, size,
                "BinReloc : %7.1d / MaxReloc : %7.1d / BinCollis: %7.1d  / MaxCollis: %7.1d / BinSearch: %7.1d",
                S32(stats.binRelocations), S32(graph->getMaxBinRelocations()), S32(stats.binCollisionSearches),
                S32(graph->getMaxBinCollisionSearches()), S32(stats.binSearches));
      line(6);
      strFormat(text, size, "PotCol   : %7.1d / ActCol   : %7.1d / ColHit   : %7.1f%% / Contacts : %7.1d /",
                S32(stats.potentialCollisions), S32(stats.actualCollisions), stats.collisionHitPercent,
                S32(stats.contacts));
      line(7);
      strFormat(text, size, "PotRender: %7.1d / ActRender: %7.1d / RenderHit: %7.1f%% / SortedObj: %7.1d /",
                S32(stats.potentialRender), S32(stats.actualRender), stats.renderHitPercent,
                S32(stats.sortedObjects));
      line(8);
      strFormat(text, size, "ParFree  : %7.1d / ParUsed  : %7.1d /", S32(stats.particlesFree),
                S32(stats.particlesUsed));
      line(9);
   }
   // Ends the text colour set above, so that it does not tint what is drawn next.
   dgl::clearBitmapModulation();
}

// The object is hidden only while this window draws the scene, so other windows on the same scene
// can still show it.
void o2dSceneWindow::setDontRenderObject(o2dSceneObject* object)
{
   mDontRenderObject = object;
}

o2dSceneObject* o2dSceneWindow::getDontRenderObject() const
{
   return mDontRenderObject;
}

// The colours are applied even when the font cannot be created and the default takes its place.
void o2dSceneWindow::setDebugFont(const char* name, S32 size, const ColorF& textColour, const ColorF& bannerColour)
{
   mDebugFont = GFont::create(getGuiFontCacheDirectory(), name, U32(size));
   if (mDebugFont.isNull())
   {
      setDefaultDebugFont();
      Con::warn("o2dSceneWindow::setDebugFont() - Invalid font selected! '%s' (%d). (Using default)", name, size);
   }
   mDebugTextColour = textColour;
   mDebugBannerColour = bannerColour;
}

// The result is not tested here; the banner copes with a null font by leaving out the text.
void o2dSceneWindow::setDefaultDebugFont()
{
   mDebugFont = GFont::create(getGuiFontCacheDirectory(), "Lucida Console", 12);
}
