/*
 * Chooses a text colour and a skin state from the button's flags, then draws the frame, the
 * caption and the children in that order. onWake settles whether the skin is usable, so each
 * render tests just a flag.
 */
#include "gui/controls/guiButtonCtrl.h"

#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"

ImplementConsoleClass(GuiButtonCtrl);

namespace
{
   // Four states of nine pieces each.
   constexpr S32 SkinPieces = 35;

   enum SkinState
   {
      SkinNormal = 1,
      SkinDepressed = 2,
      SkinHighlighted = 3,
      SkinInactive = 4
   };
}

GuiButtonCtrl::GuiButtonCtrl()
{
   setSize(Point2I(140, 30));
}

bool GuiButtonCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Four states of nine pieces make 36, hence more than 35; an array of 27 falls back to the
   // bordered box.
   mUseBitmapSkin = mProfile && mProfile->createBitmapArray() > SkinPieces ? 1 : 0;
   return true;
}

Point2I GuiButtonCtrl::captionOffset(const Point2I& offset) const
{
   const S32 pressed = mDepressed ? 1 : 0;
   const Point2I& textOffset = mProfile ? mProfile->mTextOffset : Point2I();
   return Point2I(offset.x + textOffset.x + pressed, offset.y + textOffset.y + pressed);
}

void GuiButtonCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   // A toggle that is on looks pressed, but the caption moves by one pixel only while the button
   // is held down.
   const bool pressed = mDepressed || mStateOn;
   ColorI textColor = mProfile->mFontColor;
   S32 state = SkinNormal;
   if (!mActive)
   {
      textColor = mProfile->mFontColorNA;
      state = SkinInactive;
   }
   else
   {
      // Hover sets the text colour even while pressed, but the pressed skin wins over the hover
      // skin.
      if (mHighlighted)
      {
         textColor = mProfile->mFontColorHL;
      }
      if (pressed)
      {
         state = SkinDepressed;
      }
      else if (mHighlighted)
      {
         state = SkinHighlighted;
      }
   }

   const RectI bounds(offset, mBounds.extent);
   if (mUseBitmapSkin)
   {
      renderBitmapFrame9(bounds, state, mProfile);
   }
   else if (mProfile->mBorder != 0)
   {
      if (pressed)
      {
         renderFramedRect(bounds, mProfile->mBorderColorHL, mProfile->mFillColorHL);
      }
      else
      {
         renderFramedRect(bounds, mProfile->mBorderColor, mProfile->mFillColor);
      }
   }

   // Scales bytes to the range 0 to 1, so 51 becomes 0.2.
   dgl::setBitmapModulation(ColorF(textColor.red / 255.0f, textColor.green / 255.0f, textColor.blue / 255.0f,
                                   textColor.alpha / 255.0f));
   const Point2I textOffset = mDepressed ? Point2I(offset.x + 1, offset.y + 1) : offset;
   renderJustifiedText(textOffset, mBounds.extent, mButtonText);
   renderChildControls(offset, updateRect);
}
