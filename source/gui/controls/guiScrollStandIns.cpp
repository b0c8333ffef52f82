/*
 * Answers false for any control, null included, without reading either argument.
 */
#include "gui/controls/guiScrollStandIns.h"

bool scrollRectIntoViewOf(GuiControl*, const RectI&)
{
   return false;
}
