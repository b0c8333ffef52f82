#pragma once
// A button drawn only as outlines: an inset frame while the mouse is over it and a double frame
// while it is pressed or on; nothing at all while inactive.

#include "gui/controls/guiButtonBaseCtrl.h"

class GuiBorderButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   ConsoleClass(GuiBorderButtonCtrl);

   void onRender(const Point2I& offset, const RectI& updateRect) override;
};
