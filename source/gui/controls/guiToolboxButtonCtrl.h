#pragma once
// A square tool button grouped like a radio button: its normal bitmap sits unscaled in the
// middle, over a lowered bitmap while it is pressed or on and a hover bitmap while the mouse is
// over it; without a normal bitmap it shows its caption.

#include "gui/controls/guiButtonCtrl.h"

class GuiToolboxButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   ConsoleClass(GuiToolboxButtonCtrl);
   static void initPersistFields();

   GuiToolboxButtonCtrl();

   void inspectPostApply() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // Always makes the button active, then loads its three bitmaps.
   bool onWake() override;
   void onSleep() override;

   // Each stores its name; an awake button loads the bitmap at once (an empty name lets it go),
   // an asleep one on waking.
   void setNormalBitmap(const char* name);
   void setLoweredBitmap(const char* name);
   void setHoverBitmap(const char* name);

   const TextureRef& getNormalTexture() const { return mNormalTexture; }
   const TextureRef& getLoweredTexture() const { return mLoweredTexture; }
   const TextureRef& getHoverTexture() const { return mHoverTexture; }

private:
   void setBitmap(StringTableEntry& name, TextureRef& texture, const char* newName);

   StringTableEntry mNormalBitmapName;
   StringTableEntry mLoweredBitmapName;
   StringTableEntry mHoverBitmapName;
   TextureRef mNormalTexture;
   TextureRef mLoweredTexture;
   TextureRef mHoverTexture;
};
