/*
 * Draws the boxes, borders and bitmap frames of controls from the colours and textures of a
 * profile. The line-drawn shapes work on inclusive edge coordinates, and the bitmap frames cut
 * their pieces from the profile's array of source rectangles. renderProfileBorder ties the two
 * together by choosing a style from the profile's mBorder. Functions that take a profile from
 * outside draw nothing when it is null, while the local helpers rely on their callers having
 * checked it and the length of the array.
 */
#include "gui/core/guiDefaultControlRender.h"

#include "dgl/dgl.h"
#include "gui/core/guiTypes.h"

namespace
{
   // Left, top, right and bottom as the last pixels inside the rectangle, not one past it.
   struct Edges
   {
      S32 l, t, r, b;
   };

   Edges edgesOf(const RectI& rect)
   {
      // The -1 makes right and bottom inclusive: a 100 by 30 rectangle at (10, 20) gives 10, 20,
      // 109 and 49.
      return {rect.point.x, rect.point.y, rect.point.x + rect.extent.x - 1, rect.point.y + rect.extent.y - 1};
   }

   const TextureRecord* textureOf(const GuiControlProfile* profile)
   {
      return profile->getTexture().getRecord();
   }

   // Corners unscaled and the edges stretched between them, each edge's source shrunk by a texel
   // at both ends along the stretch.
   void renderFrameEdges(const RectI& rect, const GuiControlProfile* profile, const RectI& tl, const RectI& top,
                         const RectI& tr, const RectI& left, const RectI& right, const RectI& bl, const RectI& bottom,
                         const RectI& br)
   {
      // The caller must have made sure the profile is set and the pieces exist. The corners keep
      // their own size and are placed first, each against its own corner of rect.
      const TextureRecord* texture = textureOf(profile);
      const S32 x = rect.point.x;
      const S32 y = rect.point.y;
      const S32 w = rect.extent.x;
      const S32 h = rect.extent.y;
      dgl::drawBitmapRegion(texture, Point2I(x, y), tl);
      dgl::drawBitmapRegion(texture, Point2I(x + w - tr.extent.x, y), tr);
      dgl::drawBitmapRegion(texture, Point2I(x, y + h - bl.extent.y), bl);
      dgl::drawBitmapRegion(texture, Point2I(x + w - br.extent.x, y + h - br.extent.y), br);
      // The target runs from corner to corner: in a 100 wide rectangle with 8 wide corners it is
      // 84 wide, starting at x + 8. Leaving out the end texels of the source keeps texture
      // filtering from blending in the neighbouring piece, so an edge piece has to be longer than
      // two texels along its stretch.
      dgl::drawBitmapStretchRegion(texture, RectI(x + tl.extent.x, y, w - tl.extent.x - tr.extent.x, top.extent.y),
                                   RectI(top.point.x + 1, top.point.y, top.extent.x - 2, top.extent.y));
      dgl::drawBitmapStretchRegion(
         texture, RectI(x + bl.extent.x, y + h - bottom.extent.y, w - bl.extent.x - br.extent.x, bottom.extent.y),
         RectI(bottom.point.x + 1, bottom.point.y, bottom.extent.x - 2, bottom.extent.y));
      // The side edges work the same way downwards, between the heights of the corners above and
      // below them.
      dgl::drawBitmapStretchRegion(texture, RectI(x, y + tl.extent.y, left.extent.x, h - tl.extent.y - bl.extent.y),
                                   RectI(left.point.x, left.point.y + 1, left.extent.x, left.extent.y - 2));
      dgl::drawBitmapStretchRegion(
         texture, RectI(x + w - right.extent.x, y + tr.extent.y, right.extent.x, h - tr.extent.y - br.extent.y),
         RectI(right.point.x, right.point.y + 1, right.extent.x, right.extent.y - 2));
   }

   // The pieces are stored row by row without a centre, so whatever was drawn inside the frame
   // stays visible. The caller checks that the array has them.
   void renderBitmapFrame8(const RectI& rect, const GuiControlProfile* profile)
   {
      dgl::clearBitmapModulation();
      const Vector<RectI>& p = profile->getBitmapArrayRects();
      renderFrameEdges(rect, profile, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
   }
}

// Fills first and draws the lines on top: highlight on the left and top, low colour on the right
// and bottom, and a border-coloured line just inside those two. The highlight lines stop one pixel
// short, which leaves the shared corners to the low colour.
void renderRaisedBox(const RectI& rect, const GuiControlProfile* profile)
{
   if (!profile)
   {
      return;
   }
   const Edges e = edgesOf(rect);
   dgl::drawRectFill(rect, profile->mFillColor);
   dgl::drawLine(e.l, e.t, e.l, e.b - 1, profile->mBevelColorHL);
   dgl::drawLine(e.l, e.t, e.r - 1, e.t, profile->mBevelColorHL);
   dgl::drawLine(e.l, e.b, e.r, e.b, profile->mBevelColorLL);
   dgl::drawLine(e.r, e.b - 1, e.r, e.t, profile->mBevelColorLL);
   dgl::drawLine(e.l + 1, e.b - 1, e.r - 1, e.b - 1, profile->mBorderColor);
   dgl::drawLine(e.r - 1, e.b - 2, e.r - 1, e.t + 1, profile->mBorderColor);
}

// The reverse of renderRaisedBox: the highlight moves to the bottom and right, the low colour to
// the top and left, and the inner border line follows it to the top and left.
void renderLoweredBox(const RectI& rect, const GuiControlProfile* profile)
{
   if (!profile)
   {
      return;
   }
   const Edges e = edgesOf(rect);
   dgl::drawRectFill(rect, profile->mFillColor);
   dgl::drawLine(e.l, e.b, e.r, e.b, profile->mBevelColorHL);
   dgl::drawLine(e.r, e.b - 1, e.r, e.t, profile->mBevelColorHL);
   dgl::drawLine(e.l, e.t, e.r - 1, e.t, profile->mBevelColorLL);
   dgl::drawLine(e.l, e.t + 1, e.l, e.b - 1, profile->mBevelColorLL);
   dgl::drawLine(e.l + 1, e.t + 1, e.r - 2, e.t + 1, profile->mBorderColor);
   dgl::drawLine(e.l + 1, e.t + 2, e.l + 1, e.b - 2, profile->mBorderColor);
}

// A one-line variant of renderLoweredBox, with the border colour in place of the low colour and no
// inner line.
void renderSunkenBox(const RectI& rect, const GuiControlProfile* profile)
{
   if (!profile)
   {
      return;
   }
   const Edges e = edgesOf(rect);
   dgl::drawRectFill(rect, profile->mFillColor);
   dgl::drawLine(e.l, e.b, e.r, e.b, profile->mBevelColorHL);
   dgl::drawLine(e.r, e.t, e.r, e.b - 1, profile->mBevelColorHL);
   dgl::drawLine(e.l, e.t, e.l, e.b - 1, profile->mBorderColor);
   dgl::drawLine(e.l + 1, e.t, e.r - 1, e.t, profile->mBorderColor);
}

void renderFramedRect(const RectI& rect, const ColorI& frame, const ColorI& fill)
{
   dgl::drawRect(rect, frame);
   // Inset by a pixel on each side so the fill does not paint over the frame: 100 by 30 becomes 98
   // by 28.
   dgl::drawRectFill(RectI(rect.point.x + 1, rect.point.y + 1, rect.extent.x - 2, rect.extent.y - 2), fill);
}

void renderFilledBorder(const GuiControlProfile* profile, const RectI& rect)
{
   if (profile)
   {
      renderFramedRect(rect, profile->mBorderColor, profile->mFillColor);
   }
}

void renderProfileBorder(const RectI& rect, const GuiControlProfile* profile)
{
   if (!profile)
   {
      return;
   }
   const Edges e = edgesOf(rect);
   // Positive styles use plain colours and negative ones use the profile's bitmaps. Any other
   // value, 0 included, draws nothing.
   switch (profile->mBorder)
   {
   case 1:
      dgl::drawRect(rect, profile->mBorderColor);
      break;
   // Two rings one pixel wide with opposite shading, which reads as a groove around the control.
   case 2:
      dgl::drawLine(e.l + 1, e.t + 1, e.l + 1, e.b - 2, profile->mBevelColorHL);
      dgl::drawLine(e.l + 2, e.t + 1, e.r - 2, e.t + 1, profile->mBevelColorHL);
      dgl::drawLine(e.r, e.t, e.r, e.b, profile->mBevelColorHL);
      dgl::drawLine(e.l, e.b, e.r - 1, e.b, profile->mBevelColorHL);
      dgl::drawLine(e.l, e.t, e.r - 1, e.t, profile->mBorderColorNA);
      dgl::drawLine(e.l, e.t + 1, e.l, e.b - 1, profile->mBorderColorNA);
      dgl::drawLine(e.l + 1, e.b - 1, e.r - 1, e.b - 1, profile->mBorderColorNA);
      dgl::drawLine(e.r - 1, e.t + 1, e.r - 1, e.b - 2, profile->mBorderColorNA);
      break;
   // Both rings are darker at the top and left, so the content looks set into the surface.
   case 3:
      dgl::drawLine(e.l, e.b, e.r, e.b, profile->mBevelColorHL);
      dgl::drawLine(e.r, e.t, e.r, e.b - 1, profile->mBevelColorHL);
      dgl::drawLine(e.l + 1, e.b - 1, e.r - 1, e.b - 1, profile->mFillColor);
      dgl::drawLine(e.r - 1, e.t + 1, e.r - 1, e.b - 2, profile->mFillColor);
      dgl::drawLine(e.l, e.t, e.l, e.b - 1, profile->mBorderColorNA);
      dgl::drawLine(e.l + 1, e.t, e.r - 1, e.t, profile->mBorderColorNA);
      dgl::drawLine(e.l + 1, e.t + 1, e.l + 1, e.b - 2, profile->mBevelColorLL);
      dgl::drawLine(e.l + 2, e.t + 1, e.r - 2, e.t + 1, profile->mBevelColorLL);
      break;
   // The raised look of renderRaisedBox, but without a fill, so the background stays as it was.
   case 4:
      dgl::drawLine(e.l, e.t, e.l, e.b - 1, profile->mBevelColorHL);
      dgl::drawLine(e.l + 1, e.t, e.r, e.t, profile->mBevelColorHL);
      dgl::drawLine(e.l, e.b, e.r, e.b, profile->mBevelColorLL);
      dgl::drawLine(e.r, e.t + 1, e.r, e.b - 1, profile->mBevelColorLL);
      dgl::drawLine(e.l + 1, e.b - 1, e.r - 1, e.b - 1, profile->mBorderColor);
      dgl::drawLine(e.r - 1, e.t + 1, e.r - 1, e.b - 2, profile->mBorderColor);
      break;
   // Unlike the other line styles this one paints the whole interior, and it does so even for a
   // profile that is not opaque.
   case 5:
      renderFilledBorder(profile, rect);
      break;
   case -1:
      if (profile->hasBitmapArray(8))
      {
         renderBitmapFrame8(rect, profile);
      }
      else
      {
         // Reached when the check for eight pieces fails; if there are not nine either, no frame
         // is drawn.
         renderBitmapFrame9(rect, 1, profile);
      }
      break;
   case -2:
      renderBitmapFrame9(rect, 1, profile);
      break;
   case -3:
      renderBitmapFrame3(1, rect, profile);
      break;
   default:
      break;
   }
}

void renderBitmapFrame9(const RectI& rect, S32 state, const GuiControlProfile* profile)
{
   // States count from 1 and take nine pieces each, so state 1 starts at 0 and state 3 at 18.
   // State 0 gives -9, which the callee rejects.
   renderBitmapFrame9At(9 * (state - 1), rect, profile);
}

void renderBitmapFrame9At(S32 first, const RectI& rect, const GuiControlProfile* profile)
{
   // Comes before the checks, so the modulation is reset even when nothing is drawn.
   dgl::clearBitmapModulation();
   // The sign is tested before the cast because a negative value would wrap to a huge unsigned
   // one. The + 9 covers the last index read, first + 8.
   if (!profile || first < 0 || !profile->hasBitmapArray(U32(first) + 9))
   {
      return;
   }
   const Vector<RectI>& rects = profile->getBitmapArrayRects();
   const RectI* p = &rects[U32(first)];
   // Piece 4 is the centre, so from the right edge on the indices are one higher than in
   // renderBitmapFrame8.
   renderFrameEdges(rect, profile, p[0], p[1], p[2], p[3], p[5], p[6], p[7], p[8]);
   const RectI& centre = p[4];
   // The centre fills what the four edges leave, 84 by 14 in a 100 by 30 rectangle with edges 8
   // thick. It stretches both ways, so its source is trimmed on all four sides.
   dgl::drawBitmapStretchRegion(textureOf(profile),
                                RectI(rect.point.x + p[3].extent.x, rect.point.y + p[1].extent.y,
                                      rect.extent.x - p[3].extent.x - p[5].extent.x,
                                      rect.extent.y - p[1].extent.y - p[7].extent.y),
                                RectI(centre.point.x + 1, centre.point.y + 1, centre.extent.x - 2, centre.extent.y - 2));
}

void renderBitmapFrame3(S32 state, const RectI& rect, const GuiControlProfile* profile)
{
   dgl::clearBitmapModulation();
   // A state below 1 has to be turned away here, since the unsigned index 3 * state - 3 would
   // wrap.
   if (!profile || state < 1 || !profile->hasBitmapArray(3 * U32(state)))
   {
      return;
   }
   const Vector<RectI>& rects = profile->getBitmapArrayRects();
   // State 2 reads pieces 3, 4 and 5, which is why the check above asks for six.
   const RectI& left = rects[3 * U32(state) - 3];
   const RectI& middle = rects[3 * U32(state) - 2];
   const RectI& right = rects[3 * U32(state) - 1];
   const TextureRecord* texture = textureOf(profile);
   dgl::drawBitmapRegion(texture, rect.point, left);
   dgl::drawBitmapRegion(texture, Point2I(rect.point.x + rect.extent.x - right.extent.x, rect.point.y), right);
   // Only the width stretches. The height comes from the pieces, and the height of rect is not
   // used.
   dgl::drawBitmapStretchRegion(
      texture, RectI(rect.point.x + left.extent.x, rect.point.y, rect.extent.x - left.extent.x - right.extent.x,
                     middle.extent.y),
      RectI(middle.point.x + 1, middle.point.y, middle.extent.x - 2, middle.extent.y));
}
