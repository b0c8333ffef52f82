#pragma once
// The controls that drop-down lists and menus build while they are open (a background over the
// whole canvas, a scroll control or container, a list) and take down on closing, often from
// inside one of their own mouse or key handlers, or from a script callback that runs there.

#include "gui/core/guiControl.h"

#include <initializer_list>

// Each control, innermost first, leaves its parent (a dialog leaves the canvas) and is unregistered
// at once, so every self-clearing pointer to it reads null from here on; the objects themselves
// are freed once the running event has been dispatched, so a handler of one of them may still
// return through its own code. Null entries are skipped.
void retireTemporaryControls(std::initializer_list<GuiControl*> controls);
