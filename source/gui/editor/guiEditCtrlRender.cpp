// The editor's drawing: a frame around the add set, sizing knobs and guide lines for each selected
// control, the rubber band, the edited controls, and the grid while moving or sizing.
#include "gui/editor/guiEditCtrl.h"

#include "dgl/dgl.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// The order decides what covers what: the add set's frame, the knobs and the rubber band come
// first, so the edited controls are painted over them, and the grid comes last so that it shows on
// top of the controls.
void GuiEditCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   // Must come before the knobs are drawn, since they read the box of each selected control
   // through its pointer.
   dropDeletedSelection();
   if (mActive)
   {
      if (mCurrentAddSet)
      {
         renderAddSetFrame(mCurrentAddSet);
      }
      renderSelectionKnobs();
      if (mMouseDownMode == DragSelecting)
      {
         // The smaller coordinate on each axis is the corner whichever way the mouse was dragged,
         // and the 1 added to the size includes both end pixels. Anchor (50, 40) and mouse (20,
         // 60) give corner (20, 40), before the offset, and size 31 by 21.
         const Point2I low(std::min(mSelectionAnchor.x, mLastMousePos.x) + offset.x,
                           std::min(mSelectionAnchor.y, mLastMousePos.y) + offset.y);
         const Point2I size(std::abs(mSelectionAnchor.x - mLastMousePos.x) + 1,
                            std::abs(mSelectionAnchor.y - mLastMousePos.y) + 1);
         dgl::drawRect(RectI(low, size), ColorI(255, 255, 255, 255));
      }
   }

   renderChildControls(offset, updateRect);

   if (mActive && mCurrentAddSet && mGridSnap.x != 0 && mGridSnap.y != 0 &&
       (mMouseDownMode == MovingSelection || mMouseDownMode == SizingSelection))
   {
      renderGridPoints(mCurrentAddSet);
   }
}

// Draws five nested rectangles outside the add set's box, from 5 pixels out with alpha 160 to 1
// pixel out with alpha 200, so the frame grows stronger towards the control.
void GuiEditCtrl::renderAddSetFrame(GuiControl* addSet) const
{
   const RectI box = canvasBox(addSet);
   for (S32 inset = 0; inset < 5; ++inset)
   {
      const S32 out = 5 - inset;
      dgl::drawRect(RectI(box.point.x - out, box.point.y - out, box.extent.x + 2 * out, box.extent.y + 2 * out),
                    ColorI(50, 101, 152, U8(160 + 10 * inset)));
   }
}

void GuiEditCtrl::renderSelectionKnobs()
{
   const bool single = mSelection.size() == 1;
   const ColorI black(0, 0, 0, 255);
   const ColorI white(255, 255, 255, 255);
   const ColorI outline = single ? white : black;
   // Focus is tested first: without it the knobs are grey for one control or many. With it, a
   // single selection gets black knobs outlined in white, and several get the reverse.
   const ColorI nut = !isFirstResponder() ? ColorI(128, 128, 128, 255) : single ? black : white;
   for (const SelectedControl& selected : mSelection)
   {
      drawNuts(canvasBox(selected.control), outline, nut);
   }
}

void GuiEditCtrl::drawNuts(const RectI& box, const ColorI& outlineColor, const ColorI& nutColor) const
{
   const S32 l = box.point.x;
   // The far edges are the last pixels inside the box, hence the 1 subtracted: x 10 and width 100
   // give r = 109 and a middle of 59.
   const S32 r = box.point.x + box.extent.x - 1;
   const S32 t = box.point.y;
   const S32 b = box.point.y + box.extent.y - 1;
   const S32 cx = (l + r) >> 1;
   const S32 cy = (t + b) >> 1;
   const Point2I far = localToGlobalCoord(getExtent());

   // Guides to the canvas's edges at the origin, then fainter ones to the editor's far edges.
   const ColorI nearGuide = ColorI::fromColorF(ColorF(0.0f, 1.0f, 0.0f, 0.6f));
   const ColorI farGuide = ColorI::fromColorF(ColorF(0.0f, 1.0f, 0.0f, 0.3f));
   // A guide is drawn only if its corner lies beyond the canvas origin on both axes; otherwise
   // there is nothing to span or the line would be off the canvas.
   if (l > 0 && t > 0)
   {
      dgl::drawLine(0, t, l, t, nearGuide);
      dgl::drawLine(l, 0, l, t, nearGuide);
   }
   if (l > 0 && b > 0)
   {
      dgl::drawLine(0, b, l, b, nearGuide);
   }
   if (r > 0 && t > 0)
   {
      dgl::drawLine(r, 0, r, t, nearGuide);
   }
   if (l < far.x && b < far.y)
   {
      dgl::drawLine(l, b, l, far.y, farGuide);
   }
   if (r < far.x && b < far.y)
   {
      dgl::drawLine(r, b, r, far.y, farGuide);
      dgl::drawLine(r, b, far.x, b, farGuide);
   }
   if (r < far.x && t < far.y)
   {
      dgl::drawLine(r, t, far.x, t, farGuide);
   }

   // The centres of the eight knobs: corners and edge middles, moved 4 pixels outward from the
   // edges they belong to.
   const Point2I knobs[] = {{l - 4, t - 4}, {l - 4, cy},    {l - 4, b + 4}, {r + 4, t - 4},
                            {r + 4, cy},    {r + 4, b + 4}, {cx, t - 4},    {cx, b + 4}};
   for (const Point2I& knob : knobs)
   {
      dgl::drawRectFill(RectI(knob.x - 3, knob.y - 3, 6, 6), nutColor);
      dgl::drawRect(RectI(knob.x - 4, knob.y - 4, 8, 8), outlineColor);
   }
}

void GuiEditCtrl::renderGridPoints(GuiControl* addSet) const
{
   Point2I spacing = mGridSnap;
   // Points closer than 6 pixels would hide the controls: every second line, or every fourth.
   if (spacing.x < 6)
   {
      // Only the x spacing decides, and y is scaled by the same factor to keep the grid's
      // proportions: (4, 10) becomes (8, 20), while (2, 2) would still be too dense at 4 and
      // becomes (8, 8).
      const Point2I doubled(spacing.x * 2, spacing.y * 2);
      spacing = doubled.x < 6 ? Point2I(spacing.x * 4, spacing.y * 4) : doubled;
   }
   // A step of 0 or less would keep the loops below from ever reaching the box's far edge.
   if (spacing.x <= 0 || spacing.y <= 0)
   {
      return;
   }
   const RectI box = canvasBox(addSet);
   std::vector<F32> points;
   for (S32 y = spacing.y; y < box.extent.y; y += spacing.y)
   {
      for (S32 x = spacing.x; x < box.extent.x; x += spacing.x)
      {
         points.push_back(F32(box.point.x + x));
         points.push_back(F32(box.point.y + y));
      }
   }
   if (points.empty())
   {
      return;
   }
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glDisable(GL_TEXTURE_2D);
   glColor4ub(50, 50, 254, dgl::applyGlobalAlpha(200));
   glEnableClientState(GL_VERTEX_ARRAY);
   // OpenGL reads straight from the vector when glDrawArrays runs, so points must stay alive and
   // unchanged until then. Each point is two floats, hence the count of half the size.
   glVertexPointer(2, GL_FLOAT, 0, points.data());
   glDrawArrays(GL_POINTS, 0, GLsizei(points.size() / 2));
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisable(GL_BLEND);
}
