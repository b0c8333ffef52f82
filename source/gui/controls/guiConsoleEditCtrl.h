#pragma once
// The console's input line: Tab completes script names (Shift+Tab goes back through them), and
// page keys scroll the log view's scroll control found next to the line.

#include "gui/controls/guiTextEditCtrl.h"
#include "sim/simObjectPtr.h"

class GuiScrollCtrl;

class GuiConsoleEditCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   ConsoleClass(GuiConsoleEditCtrl);
   static void initPersistFields();

   GuiConsoleEditCtrl();

   bool onKeyDown(const GuiEventInfo& event) override;

private:
   // The first scroll control among the parent's members, depth first.
   GuiScrollCtrl* findSiblingScroller() const;

   bool mUseSiblingScroller = true;
   SimObjectPtr<GuiScrollCtrl> mSiblingScroller;
};
