#pragma once
// The ordinary push button: a bordered box in the profile's colours, or a nine-piece skin for
// each state when the profile's bitmap array holds all four states.

#include "gui/controls/guiButtonBaseCtrl.h"

class GuiButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   ConsoleClass(GuiButtonCtrl);

   GuiButtonCtrl();

   bool onWake() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;

   bool usesBitmapSkin() const { return mUseBitmapSkin != 0; }

protected:
   // Where a caption drawn over a bitmap look starts: moved by the profile's text offset, and one
   // pixel right and down while held down.
   Point2I captionOffset(const Point2I& offset) const;

private:
   U8 mUseBitmapSkin = 0;
};
