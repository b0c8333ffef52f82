/*
 * Draws an icon button in layers and loads its icon only while the control is awake. On waking,
 * the stored name becomes a texture and the profile's bitmap is cut into frames; sleeping drops
 * the texture but keeps the name, so the next wake can load it again. Each render goes from
 * background to icon to caption to child controls, and the caption step needs to know whether the
 * icon was drawn in order to place its text. Scripts change the icon through setBitmap, which ends
 * in the same setIconBitmap call that waking uses.
 */
#include "gui/controls/guiIconButtonCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "math/mathTypes.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

ImplementConsoleClass(GuiIconButtonCtrl);

namespace
{
   const EnumTable::Entry iconLocationEntries[] = {
      {GuiIconButtonCtrl::IconLeft, "Left"},
      {GuiIconButtonCtrl::IconRight, "Right"},
      {GuiIconButtonCtrl::IconNone, "None"},
   };
   // The count must equal the number of entries in the array above, so a new location changes
   // both.
   const EnumTable iconLocationTable = {3, iconLocationEntries};

   const EnumTable::Entry textLocationEntries[] = {
      {GuiIconButtonCtrl::TextNone, "None"},   {GuiIconButtonCtrl::TextBottom, "Bottom"},
      {GuiIconButtonCtrl::TextRight, "Right"}, {GuiIconButtonCtrl::TextTop, "Top"},
      {GuiIconButtonCtrl::TextLeft, "Left"},   {GuiIconButtonCtrl::TextCenter, "Center"},
   };
   const EnumTable textLocationTable = {6, textLocationEntries};

   // The profile's bitmap frames by state.
   enum FrameState
   {
      // These numbers are passed as the state to the frame renderers, so they must follow the
      // order of the frames in the profile's bitmap.
      FrameNormal = 1,
      FrameHighlighted = 2,
      FrameDepressed = 3,
      FrameInactive = 4
   };

   // The profile border kind that asks for nine-piece frames.
   constexpr S32 NinePieceBorder = -2;
}

GuiIconButtonCtrl::GuiIconButtonCtrl()
{
   mIconBitmapName = StringTable::insert("");
   setSize(Point2I(140, 30));
}

void GuiIconButtonCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("buttonMargin", TypePoint2I, Offset(mButtonMargin, GuiIconButtonCtrl));
   addField("iconBitmap", TypeFilename, Offset(mIconBitmapName, GuiIconButtonCtrl));
   addField("iconLocation", TypeEnum, Offset(mIconLocation, GuiIconButtonCtrl), 1, &iconLocationTable);
   addField("sizeIconToButton", TypeBool, Offset(mSizeIconToButton, GuiIconButtonCtrl));
   addField("textLocation", TypeEnum, Offset(mTextLocation, GuiIconButtonCtrl), 1, &textLocationTable);
   addField("textMargin", TypeS32, Offset(mTextMargin, GuiIconButtonCtrl));
}

bool GuiIconButtonCtrl::onWake()
{
   // The parent wakes first because setIconBitmap below only stores the name while mAwake is
   // false.
   if (!Parent::onWake())
   {
      return false;
   }
   setActiveState(true);
   setIconBitmap(mIconBitmapName);
   if (mProfile)
   {
      // renderBackground picks between frames and plain boxes by whether this array has any
      // rectangles.
      mProfile->createBitmapArray();
   }
   return true;
}

void GuiIconButtonCtrl::onSleep()
{
   // Only the texture goes; mIconBitmapName stays for the next onWake.
   mIconTexture.unlock();
   Parent::onSleep();
}

void GuiIconButtonCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Only a button whose extent is zero both ways is fitted to its icon, with 4 added to each
   // dimension: a 16 by 16 icon gives a 20 by 20 button. Any other size is left as it was set.
   if (mBounds.extent.x == 0 && mBounds.extent.y == 0 && mIconTexture)
   {
      setSize(Point2I(S32(mIconTexture->bitmapWidth) + 4, S32(mIconTexture->bitmapHeight) + 4));
   }
}

void GuiIconButtonCtrl::setIconBitmap(const char* name)
{
   mIconBitmapName = StringTable::insert(name);
   // The name is already stored at this point, so a sleeping button loses nothing by returning
   // here.
   if (!mAwake)
   {
      return;
   }
   if (name[0] != '\0')
   {
      mIconTexture.set(name, BitmapTexture, true);
   }
   else
   {
      mIconTexture.unlock();
   }
   setUpdate();
}

void GuiIconButtonCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (!mProfile)
   {
      // Without a profile there are no colours, font or frames to draw with, but the children
      // still appear.
      renderChildControls(offset, updateRect);
      return;
   }
   const ColorI& textColor = mActive ? mProfile->mFontColor : mProfile->mFontColorNA;
   renderBackground(RectI(offset, mBounds.extent));
   // The icon comes before the caption because its result decides how far the text is moved to the
   // right.
   const bool iconDrawn = renderIcon(offset);
   if (mTextLocation != TextNone)
   {
      renderCaption(offset, iconDrawn, textColor);
   }
   renderChildControls(offset, updateRect);
}

void GuiIconButtonCtrl::renderBackground(const RectI& bounds)
{
   const bool pressed = mDepressed || mStateOn;
   if (!mProfile->getBitmapArrayRects().empty())
   {
      // The order of the tests sets the priority: pressed or switched on wins even on an inactive
      // button, and the highlight counts only on an active one.
      S32 state = FrameInactive;
      if (pressed)
      {
         state = FrameDepressed;
      }
      else if (mHighlighted && mActive)
      {
         state = FrameHighlighted;
      }
      else if (mActive)
      {
         state = FrameNormal;
      }
      if (mProfile->mBorder == NinePieceBorder)
      {
         renderBitmapFrame9(bounds, state, mProfile);
      }
      else
      {
         renderBitmapFrame3(state, bounds, mProfile);
      }
   }
   else if (pressed)
   {
      renderLoweredBox(bounds, mProfile);
   }
   else if (mHighlighted && mActive)
   {
      renderRaisedBox(bounds, mProfile);
   }
   else
   {
      // Without bitmap frames, a button that is neither pressed nor highlighted gets this flat box
      // whether it is active or not.
      dgl::drawRectFill(bounds, mProfile->mFillColorNA);
      dgl::drawRect(bounds, mProfile->mBorderColorNA);
   }
}

bool GuiIconButtonCtrl::renderIcon(const Point2I& offset)
{
   if (!mIconTexture || mIconLocation == IconNone)
   {
      return false;
   }
   // Clears any tint left by earlier drawing, so the icon shows its own colours.
   dgl::clearBitmapModulation();
   const Point2I& margin = mButtonMargin;
   const Point2I& extent = mBounds.extent;
   RectI iconRect;
   if (mSizeIconToButton)
   {
      // The icon is stretched to the button less the margin on all four sides, whichever side it
      // is named for: 140 by 30 with a margin of 4 gives 132 by 22.
      iconRect =
         RectI(offset.x + margin.x, offset.y + margin.y, extent.x - 2 * margin.x, extent.y - 2 * margin.y);
   }
   else
   {
      const S32 width = S32(mIconTexture->bitmapWidth);
      const S32 height = S32(mIconTexture->bitmapHeight);
      if (mIconLocation == IconRight)
      {
         // Right means the lower right corner: a 16 by 16 icon in a 140 by 30 button with a margin
         // of 4 starts at (120, 10), while on the left it starts at (4, 4).
         iconRect = RectI(offset.x + extent.x - width - margin.x, offset.y + extent.y - height - margin.y,
                          width, height);
      }
      else
      {
         iconRect = RectI(offset.x + margin.x, offset.y + margin.y, width, height);
      }
   }
   dgl::drawBitmapStretch(mIconTexture.getRecord(), iconRect);
   return true;
}

void GuiIconButtonCtrl::renderCaption(const Point2I& offset, bool iconDrawn, const ColorI& color)
{
   ColorF modulation;
   modulation.setFromColorI(color);
   dgl::setBitmapModulation(modulation);
   GFont* font = mProfile->getFont();
   if (!font)
   {
      return;
   }
   const UTF8* text = reinterpret_cast<const UTF8*>(mButtonText);
   const S32 textWidth = S32(font->getStrWidthPrecise(text));
   const S32 iconWidth = iconDrawn ? S32(mIconTexture->bitmapWidth) : 0;
   Point2I start;
   if (mTextLocation == TextRight)
   {
      // With a text margin of 4, a 16 wide icon and a button margin of 4 the text starts at 24;
      // without an icon it starts at 4.
      start.x = mTextMargin + (iconDrawn ? iconWidth + mButtonMargin.x : 0);
   }
   else if (mTextLocation == TextCenter)
   {
      // Centres the text in the width right of the icon: 140 wide, icon 16 and text 50 give 16 +
      // 74 / 2 = 53. Text wider than that space gives a negative half and starts further left.
      start.x = iconWidth + (mBounds.extent.x - iconWidth - textWidth) / 2;
   }
   else
   {
      return;
   }
   start.y = (mBounds.extent.y - S32(font->getHeight())) / 2;
   dgl::drawText(font, Point2I(offset.x + start.x, offset.y + start.y), text, mProfile->mFontColors);
}

ConsoleMethod(GuiIconButtonCtrl, setBitmap, void, 3, 3,
              "(filepath name) Loads bitmap from file\n@param name The path of the desired bitmap file\n"
              "@return No Return Value.")
{
   char fullPath[GuiIconButtonCtrl::FullPathBufferSize];
   // The buffer size includes the terminator, so the longest path that fits is 511 bytes, the
   // number the message prints.
   if (!Platform::makeFullPath(argv[2], fullPath, sizeof(fullPath)))
   {
      Con::error(
         "GuiIconButtonCtrl::setBitmap - the full path of \"%s\" is longer than %u bytes; the button has "
         "no icon.",
         argv[2], GuiIconButtonCtrl::FullPathBufferSize - 1);
   }
   object->setIconBitmap(fullPath);
}

void registerGuiIconButtonCtrlMethods()
{
   // A console method defined above is listed here by name as well.
   ConsoleDeclareMethod(GuiIconButtonCtrl, setBitmap);
}
