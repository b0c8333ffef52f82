#pragma once
// A container that places its children in a grid of fixed columns whose widths are listed, all
// rows one height. The grid is applied when the control is resized.

#include "gui/core/guiTickCtrl.h"

class GuiControlArrayControl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiControlArrayControl);
   static void initPersistFields();

   GuiControlArrayControl();

   // Lays the grid out after the control's own resize.
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void inspectPostApply() override;

private:
   S32 mColCount = 0;
   // -1 takes the rest of the width and ends the table.
   Vector<S32> mColSizes;
   S32 mRowSize = 30;
   S32 mRowSpacing = 2;
   S32 mColSpacing = 0;
};
