/*
 * Draws a control and everything below it. onRender fills the background, renderOverFill adds the
 * border, and renderChildControls calls onRender on each visible child, so the tree is painted
 * from back to front. The offset grows by each child's position on the way down while the clip
 * rectangle shrinks. The text and tooltip helpers stand outside that walk.
 */
#include "dgl/dgl.h"
#include "gui/core/guiControl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformWindow.h"
#include "sim/simObjectPtr.h"
#include "windows/glFunctions.h"

#include <vector>

void GuiControl::onRender(const Point2I& offset, const RectI& updateRect)
{
   const RectI rect(offset, mBounds.extent);
   if (mProfile && mProfile->mOpaque)
   {
      dgl::drawRectFill(rect, mProfile->mFillColor);
   }
   renderOverFill(offset, updateRect);
}

void GuiControl::renderOverFill(const Point2I& offset, const RectI& updateRect)
{
   if (mProfile && mProfile->mBorder != 0)
   {
      renderProfileBorder(RectI(offset, mBounds.extent), mProfile);
   }
   renderChildControls(offset, updateRect);
}

void GuiControl::renderChildControls(const Point2I& offset, const RectI& updateRect)
{
   // A child's render may run script; walk a snapshot and skip what it deletes.
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* object : *this)
   {
      // The cast is unchecked, so the child list may hold nothing but GuiControls.
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      // Visibility is read here and not while copying, so a child hidden by an earlier sibling's
      // render is skipped too.
      if (!child || !child->mVisible)
      {
         continue;
      }
      const Point2I childPosition(offset.x + child->mBounds.point.x, offset.y + child->mBounds.point.y);
      RectI childClip(childPosition, child->mBounds.extent);
      // The intersection narrows childClip in place. An 80 wide child at x 120 under an update
      // area ending at 160 is clipped to 40, and one wholly outside is skipped with its children.
      if (childClip.intersect(updateRect))
      {
         // Set again for each child, because rendering the previous one changes the clip.
         dgl::setClipRect(childClip);
         gGL.glDisable(GL_CULL_FACE);
         child->onRender(childPosition, childClip);
      }
   }
}

void GuiControl::renderJustifiedText(const Point2I& offset, const Point2I& extent, const char* text)
{
   GFont* font = mFont.isNull() ? (mProfile ? mProfile->getFont() : nullptr) : mFont.getPointer();
   if (!font || !text)
   {
      return;
   }
   const S32 textWidth = S32(font->getStrWidthPrecise(reinterpret_cast<const UTF8*>(text)));
   // A negative mJustify defers to the profile. With 40 pixels to spare, 1 moves the text right by
   // 40 and 2 by 20; text that is too wide starts at the left edge.
   const S32 justify = mJustify >= 0 ? mJustify : mProfile->mAlignment;
   Point2I start = offset;
   if (textWidth <= extent.x)
   {
      if (justify == 1)
      {
         start.x += extent.x - textWidth;
      }
      else if (justify == 2)
      {
         start.x += (extent.x - textWidth) / 2;
      }
   }
   const S32 fontHeight = S32(font->getHeight());
   if (fontHeight > extent.y)
   {
      start.y -= (fontHeight - extent.y) >> 1;
   }
   else
   {
      start.y += (extent.y - fontHeight) >> 1;
   }
   dgl::drawText(font, start, reinterpret_cast<const UTF8*>(text), mProfile->mFontColors);
}

bool GuiControl::renderTooltip(const Point2I& cursorPosition, const char* text)
{
   if (!mAwake || !getRootCanvas())
   {
      return false;
   }
   // An empty string passed in suppresses the tip; only null falls back to mTooltip.
   const char* tip = text ? text : mTooltip;
   if (!tip || !tip[0])
   {
      return false;
   }
   if (!mTooltipProfile)
   {
      mTooltipProfile = mProfile;
   }
   GFont* font = mTooltipProfile ? mTooltipProfile->getFont() : nullptr;
   if (!font)
   {
      return false;
   }
   const S32 textWidth = S32(font->getStrWidthPrecise(reinterpret_cast<const UTF8*>(tip)));
   const S32 fontHeight = S32(font->getHeight());
   const Point2I screen = Platform::getWindowSize();
   Point2I at(cursorPosition.x, cursorPosition.y + 22);
   // The bubble is textWidth + 8 wide, so 13 leaves 5 pixels free at the right edge of the window.
   if (screen.x < at.x + textWidth + 13)
   {
      at.x = screen.x - textWidth - 13;
   }
   if (screen.y < cursorPosition.y + fontHeight + 31)
   {
      // Without room below, the bubble goes above the cursor and its bottom ends 5 pixels over it.
      at.y = cursorPosition.y - fontHeight - 9;
   }
   const RectI bubble(at, Point2I(textWidth + 8, fontHeight + 4));
   const RectI savedClip = dgl::getClipRect();
   dgl::setClipRect(bubble);
   dgl::drawRectFill(bubble, mTooltipProfile->mFillColor);
   dgl::drawRect(bubble, mTooltipProfile->mBorderColor);
   ColorF modulation;
   modulation.setFromColorI(mTooltipProfile->mFontColor);
   dgl::setBitmapModulation(modulation);
   dgl::drawText(font, Point2I(at.x + 4, at.y + 2), reinterpret_cast<const UTF8*>(tip),
                 mProfile ? mProfile->mFontColors : nullptr);
   dgl::setClipRect(savedClip);
   return true;
}
