/*
 * Renders only the children, after setting this control's alpha as the global one for drawing.
 */
#include "gui/controls/guiBackgroundCtrl.h"

#include "dgl/dgl.h"

ImplementConsoleClass(GuiBackgroundCtrl);

GuiBackgroundCtrl::GuiBackgroundCtrl()
{
   mIsContainer = true;
}

void GuiBackgroundCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   renderChildControls(offset, updateRect);
}
