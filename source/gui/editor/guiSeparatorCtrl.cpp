/*
 * Draws a thin sunken bar across a control, upright or level, with an optional caption set into a
 * level one. The persisted fields hold the settings, and onRender works out the layout from them
 * and the current extent on each draw, so nothing is cached. The parent draws first, then the bar
 * or caption, then the child controls on top.
 */
#include "gui/editor/guiSeparatorCtrl.h"

#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"

ImplementConsoleClass(GuiSeparatorCtrl);

namespace
{
   const EnumTable::Entry OrientationEntries[] = {
      {GuiSeparatorCtrl::Vertical, "Vertical"},
      {GuiSeparatorCtrl::Horizontal, "Horizontal"},
   };
   // The count is written by hand and must match the entries above.
   const EnumTable OrientationTable = {2, OrientationEntries};
}

GuiSeparatorCtrl::GuiSeparatorCtrl()
{
   // onRender reads the first character without a null test, so the caption must not be null.
   mCaption = StringTable::insert("");
   mBounds.extent = Point2I(12, 35);
}

void GuiSeparatorCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("Caption", TypeString, Offset(mCaption, GuiSeparatorCtrl));
   addField("Type", TypeEnum, Offset(mType, GuiSeparatorCtrl), 1, &OrientationTable);
   addField("BorderMargin", TypeS32, Offset(mMargin, GuiSeparatorCtrl));
   addField("Invisible", TypeBool, Offset(mInvisible, GuiSeparatorCtrl));
   addField("LeftMargin", TypeS32, Offset(mLeftMargin, GuiSeparatorCtrl));
}

void GuiSeparatorCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   Parent::onRender(offset, updateRect);
   // Returning here skips the child controls as well as the bar.
   if (mInvisible)
   {
      return;
   }
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   if (mType == Horizontal && mCaption[0] != '\0' && font)
   {
      // Centres the 2 pixel bar on the text line: a font height of 14 puts it 6 pixels down.
      const S32 bar = offset.y + (S32(font->getHeight()) - 2) / 2;
      S32 x = offset.x + mMargin;
      if (mLeftMargin > 0)
      {
         renderSunkenBox(RectI(x, bar, mLeftMargin, 2), mProfile);
         x += mLeftMargin;
      }
      dgl::setBitmapModulation(mProfile->mFontColor);
      dgl::drawText(font, Point2I(x, offset.y), mCaption);
      const S32 textWidth = S32(font->getTextWidth(mCaption));
      renderSunkenBox(RectI(x + textWidth, bar, offset.x + width - x - textWidth, 2), mProfile);
   }
   else if (mType == Horizontal)
   {
      renderSunkenBox(RectI(offset.x + mMargin, offset.y + height / 2, width - 2 * mMargin, 2), mProfile);
   }
   else
   {
      // At the default 12 by 35 with margin 2, the bar starts 6 across and 2 down and is 31 long.
      renderSunkenBox(RectI(offset.x + width / 2, offset.y + mMargin, 2, height - 2 * mMargin), mProfile);
   }
   renderChildControls(offset, updateRect);
}
