#pragma once
// Captures raw input while awake: it holds the mouse lock and, when its profile allows, the
// keyboard focus, and reports each press of a key, button or hat, and each release of a modifier
// key, to its script method "onInputEvent" as a device name, an action name and "1" or "0".

#include "gui/core/guiTickCtrl.h"

class GuiInputCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiInputCtrl);

   // Without a profile it takes the one named "GuiInputCtrlProfile".
   bool onWake() override;
   void onSleep() override;
   // True when the event was reported; the press of a modifier key alone is not.
   bool onInputEvent(const InputEvent& event) override;
};
