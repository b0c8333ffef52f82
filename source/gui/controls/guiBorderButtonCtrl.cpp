/*
 * Draws up to three nested outlines in the profile's highlight font colour, then the children.
 */
#include "gui/controls/guiBorderButtonCtrl.h"

#include "dgl/dgl.h"

ImplementConsoleClass(GuiBorderButtonCtrl);

void GuiBorderButtonCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (mActive && mProfile)
   {
      const ColorI& color = mProfile->mFontColorHL;
      const Point2I& extent = mBounds.extent;
      if (mHighlighted)
      {
         dgl::drawRect(RectI(offset.x + 2, offset.y + 2, extent.x - 4, extent.y - 4), color);
      }
      // These two sit at insets 0 and 1 and the hover frame at 2, so a button both hovered and
      // pressed shows three frames.
      if (mStateOn || mDepressed)
      {
         dgl::drawRect(RectI(offset, extent), color);
         dgl::drawRect(RectI(offset.x + 1, offset.y + 1, extent.x - 2, extent.y - 2), color);
      }
   }
   renderChildControls(offset, updateRect);
}
