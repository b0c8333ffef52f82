#pragma once
// An invisible container: it draws nothing of its own and passes its fade on to its children.

#include "gui/core/guiTickCtrl.h"

class GuiBackgroundCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiBackgroundCtrl);

   GuiBackgroundCtrl();

   void onRender(const Point2I& offset, const RectI& updateRect) override;
};
