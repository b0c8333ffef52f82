/*
 * Draws a frame from eight pieces of the profile's bitmap: corners at their own size and edges
 * stretched between them. onWake refuses to wake without the pieces, and otherwise holds the
 * texture until onSleep. onRender draws the children before the frame, so the frame lies over any
 * child that reaches under it.
 */
#include "gui/controls/guiBitmapBorderCtrl.h"

#include "dgl/dgl.h"

ImplementConsoleClass(GuiBitmapBorderCtrl);

namespace
{
   constexpr U32 BorderPieces = 8;

   // The values index the profile's piece rectangles, so they must match the order of the pieces
   // in the bitmap.
   enum BorderPiece
   {
      TopLeft = 0,
      TopRight = 1,
      Top = 2,
      Left = 3,
      Right = 4,
      BottomLeft = 5,
      Bottom = 6,
      BottomRight = 7
   };
}

bool GuiBitmapBorderCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   if (!mProfile || mProfile->createBitmapArray() < S32(BorderPieces))
   {
      // Asleep again, so the tree deletes the control as it does any control that cannot wake.
      Parent::onSleep();
      return false;
   }
   mBorderTexture = mProfile->getTexture();
   return true;
}

void GuiBitmapBorderCtrl::onSleep()
{
   mBorderTexture.unlock();
   Parent::onSleep();
}

void GuiBitmapBorderCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   renderChildControls(offset, updateRect);
   // Rendering the children can leave another clip rectangle set, so the control's own is put back
   // before the frame.
   dgl::setClipRect(updateRect);
   if (!mProfile || !mProfile->hasBitmapArray(BorderPieces))
   {
      return;
   }
   const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
   const Point2I& o = offset;
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   if (mProfile->mOpaque)
   {
      // Only the inside of the frame is filled: with side pieces 8 wide, a control 200 wide gets a
      // fill of 184.
      dgl::drawRectFill(RectI(o.x + pieces[Left].extent.x, o.y + pieces[Top].extent.y,
                              width - pieces[Left].extent.x - pieces[Right].extent.x,
                              height - pieces[Top].extent.y - pieces[Bottom].extent.y),
                        mProfile->mFillColor);
   }
   // A colour left by earlier drawing would tint the pieces.
   dgl::clearBitmapModulation();
   const TextureRecord* texture = mBorderTexture.getRecord();
   if (!texture)
   {
      return;
   }
   const RectI& topLeft = pieces[TopLeft];
   const RectI& topRight = pieces[TopRight];
   const RectI& top = pieces[Top];
   const RectI& left = pieces[Left];
   const RectI& right = pieces[Right];
   const RectI& bottomLeft = pieces[BottomLeft];
   const RectI& bottom = pieces[Bottom];
   const RectI& bottomRight = pieces[BottomRight];

   dgl::drawBitmapRegion(texture, o, topLeft);
   // Right and bottom pieces are placed back from the far edges by their own size, so pieces of
   // different sizes still end flush.
   dgl::drawBitmapRegion(texture, Point2I(o.x + width - topRight.extent.x, o.y), topRight);
   // Each edge leaves out one texel at both ends along its length, where it meets the corners.
   dgl::drawBitmapStretchRegion(
       texture, RectI(o.x + topLeft.extent.x, o.y, width - topRight.extent.x - topLeft.extent.x, top.extent.y),
       RectI(top.point.x + 1, top.point.y, top.extent.x - 2, top.extent.y));
   // Side edges run between their own two corners: a height of 100 with corners 16 high leaves 68.
   dgl::drawBitmapStretchRegion(
       texture, RectI(o.x, o.y + topLeft.extent.y, left.extent.x, height - bottomLeft.extent.y - topLeft.extent.y),
       RectI(left.point.x, left.point.y + 1, left.extent.x, left.extent.y - 2));
   dgl::drawBitmapStretchRegion(texture,
                                RectI(o.x + width - right.extent.x, o.y + topRight.extent.y, right.extent.x,
                                      height - bottomRight.extent.y - topRight.extent.y),
                                RectI(right.point.x, right.point.y + 1, right.extent.x, right.extent.y - 2));
   dgl::drawBitmapRegion(texture, Point2I(o.x, o.y + height - bottomLeft.extent.y), bottomLeft);
   dgl::drawBitmapRegion(texture, Point2I(o.x + width - bottomRight.extent.x, o.y + height - bottomRight.extent.y),
                         bottomRight);
   dgl::drawBitmapStretchRegion(texture,
                                RectI(o.x + bottomLeft.extent.x, o.y + height - bottom.extent.y,
                                      width - bottomRight.extent.x - bottomLeft.extent.x, bottom.extent.y),
                                RectI(bottom.point.x + 1, bottom.point.y, bottom.extent.x - 2, bottom.extent.y));
}
