#pragma once
// A container that places its visible children in a grid of equal cells, as many columns as fit
// its width, and takes the height of the rows it used.

#include "gui/core/guiTickCtrl.h"

class GuiDynamicCtrlArrayControl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiDynamicCtrlArrayControl);
   static void initPersistFields();

   GuiDynamicCtrlArrayControl();

   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void childResized(GuiControl* child) override;
   void inspectPostApply() override;
   void addObject(SimObject* object) override;

   // Lays the children out again; a cell width of 0 or less lays out nothing.
   void refresh();

private:
   S32 mColCount = 0;
   S32 mRowSize = 64;
   S32 mColSize = 64;
   S32 mRowSpacing = 0;
   S32 mColSpacing = 0;
   bool mResizing = false;
};
