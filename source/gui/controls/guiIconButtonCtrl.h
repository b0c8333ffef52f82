#pragma once
// A push button with an icon and a caption placed by named locations, drawn over a bevelled box
// or over the profile's bitmap frames.

#include "gui/controls/guiButtonCtrl.h"

class GuiIconButtonCtrl : public GuiButtonCtrl
{
   typedef GuiButtonCtrl Parent;

public:
   ConsoleClass(GuiIconButtonCtrl);
   static void initPersistFields();

   enum IconLocation
   {
      IconLeft = 0,
      IconRight = 1,
      IconNone = 2
   };

   // Only "Right" and "Center" place a caption; the others are kept for scripts that name them.
   enum TextLocation
   {
      TextNone = 0,
      TextBottom = 1,
      TextRight = 2,
      TextTop = 3,
      TextLeft = 4,
      TextCenter = 5
   };

   // Scripts give the icon's name as a full path of at most this many bytes with its terminator.
   static constexpr U32 FullPathBufferSize = 512;

   GuiIconButtonCtrl();

   void inspectPostApply() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // Always makes the button active, then loads the icon and cuts the profile's bitmap.
   bool onWake() override;
   void onSleep() override;

   // Stores the name; an awake button loads the icon at once (an empty name lets it go), an
   // asleep one on waking.
   void setIconBitmap(const char* name);
   const TextureRef& getIconTexture() const { return mIconTexture; }

private:
   void renderBackground(const RectI& bounds);
   // Whether the icon was drawn.
   bool renderIcon(const Point2I& offset);
   void renderCaption(const Point2I& offset, bool iconDrawn, const ColorI& color);

   StringTableEntry mIconBitmapName;
   TextureRef mIconTexture;
   S32 mIconLocation = IconLeft;
   S32 mTextLocation = TextLeft;
   S32 mTextMargin = 4;
   Point2I mButtonMargin = Point2I(4, 4);
   bool mSizeIconToButton = false;
};
