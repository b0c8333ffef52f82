#pragma once
// The place of a movie on a screen: it plays nothing, so it reads as done from the start and
// draws like a plain control.

#include "gui/core/guiTickCtrl.h"

class GuiAviBitmapCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiAviBitmapCtrl);
   static void initPersistFields();

private:
   bool mDone = true;
};
