#pragma once
// The console's log as a one-column grid: a row per log entry, coloured by its level. The rows
// follow the log every frame; inside a scroll control that shows the last row, the view keeps
// the newest line in sight.

#include "gui/controls/guiArrayCtrl.h"

class GuiConsole : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   ConsoleClass(GuiConsole);

   GuiConsole();

   void onPreRender() override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   // The widest text of the entries first to last, plus a margin; 0 for a range outside the log.
   S32 getMaxWidth(S32 first, S32 last);
};
