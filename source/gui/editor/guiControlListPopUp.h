#pragma once
// A pop-up menu listing the class names of every GUI control class, sorted ignoring case, from
// which the GUI editor's user picks the class of a new control. Canvases and raw input controls
// are left out: they cannot live inside an edited screen.

#include "gui/controls/guiPopUpMenuCtrl.h"

class GuiControlListPopUp : public GuiPopUpMenuCtrl
{
   typedef GuiPopUpMenuCtrl Parent;

public:
   ConsoleClass(GuiControlListPopUp);

   bool onAdd() override;
};
