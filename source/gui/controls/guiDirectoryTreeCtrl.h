#pragma once
// A control class that scripts and saved GUI files may name but that does nothing: it never
// wakes, so a GUI that holds one loses it when the GUI wakes.

#include "gui/core/guiTickCtrl.h"

class GuiDirectoryTreeCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiDirectoryTreeCtrl);

   bool onWake() override { return false; }
};
