#pragma once
// The game's slider: the value, mouse handling and thumb placement of GuiSliderCtrl, drawn from
// bitmap files instead of lines and boxes: a stretched track centre (with a highlighted look while
// the mouse is over it), two end caps, a fill that grows with the value and a knob (with a
// highlighted look). setLeftWidth and setRightWidth grow the control beyond the track.

#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiSliderCtrl.h"

class DadEruzaRuzode : public GuiSliderCtrl
{
   typedef GuiSliderCtrl Parent;

public:
   enum Image
   {
      LeftEnd,
      RightEnd,
      Center,
      CenterHighlight,
      Knob,
      KnobHighlight,
      Fill,
      ImageCount
   };

   ConsoleClass(DadEruzaRuzode);
   static void initPersistFields();

   DadEruzaRuzode();

   void onRender(const Point2I& offset, const RectI& updateRect) override;

   // Loads the image's file (the name is expanded to a full path) and keeps the name as given. A
   // file that does not load leaves the image empty. A knob sizes the thumb to its bitmap.
   void setImage(Image image, const char* name);
   StringTableEntry getImageName(Image image) const { return mImageNames[image]; }
   // The thumb's width, and the track's placement of it; its height stays.
   void setKnobWidth(S32 width);
   // Grows the control by width on the left, moving it left, or on the right. Each call grows it
   // again.
   void setLeftWidth(S32 width);
   void setRightWidth(S32 width);
   void setLeftOffset(const Point2I& offset) { mLeftOffset = offset; }
   void setRightOffset(const Point2I& offset) { mRightOffset = offset; }

private:
   template<Image image>
   static bool setProtectedImage(ConsoleObject* object, const char* data);
   // The highlighted look while highlighted and loaded, else the plain one; null when neither.
   const TextureRecord* look(Image plain, Image highlighted) const;
   void renderImages(const Point2I& offset);

   Point2I mLeftOffset = Point2I(0, 0);
   S32 mLeftWidth = 0;
   Point2I mRightOffset = Point2I(0, 0);
   S32 mRightWidth = 0;
   StringTableEntry mImageNames[ImageCount];
   TextureRef mTextures[ImageCount];
};
