#pragma once
// The mouse as the canvas takes it from the platform: moves, and button presses and releases.

#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platform/keyCodes.h"

inline void moveCanvasMouse(GuiCanvas* canvas, S32 x, S32 y)
{
   MouseMoveEvent move;
   move.xPos = x;
   move.yPos = y;
   canvas->processMouseMoveEvent(&move);
}

// Whether the canvas took the press or release.
inline bool pressCanvasMouse(GuiCanvas* canvas, U16 instance, U8 action)
{
   InputEvent event;
   event.deviceType = MouseDeviceType;
   event.objType = SI_BUTTON;
   event.objInst = instance;
   event.action = action;
   return canvas->processInputEvent(&event);
}
