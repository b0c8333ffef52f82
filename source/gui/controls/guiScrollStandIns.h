#pragma once
// The scroll control's call that controls inside one make to bring a part of themselves into
// view. It stands in until the scroll control exists: nothing is a scroll control yet.

#include "math/mRect.h"

class GuiControl;

// Scrolls rect, in the coordinates of the scroll control's content, into view when control is a
// scroll control; false when it is none.
bool scrollRectIntoViewOf(GuiControl* control, const RectI& rect);
