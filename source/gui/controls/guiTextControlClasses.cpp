// The registration of the text, list, console and debugger controls, in their start-up order.
#include "gui/controls/dbgFileView.h"
#include "gui/controls/guiArrayCtrl.h"
#include "gui/controls/guiConsole.h"
#include "gui/controls/guiConsoleEditCtrl.h"
#include "gui/controls/guiConsoleTextCtrl.h"
#include "gui/controls/guiMenuBar.h"
#include "gui/controls/guiPopUpMenuCtrlEx.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/controls/guiTextEditSliderCtrl.h"
#include "gui/controls/guiTextListCtrl.h"

#include "console/consoleRegistration.h"

// These are declared by hand, so a changed signature in a control's own source must be repeated
// here. registerGuiTextEditCtrlMethods, for one, is defined next to the script methods it lists.
void registerDbgFileViewMethods();
void registerGuiMenuBarMethods();
void registerGuiPopUpMenuCtrlExMethods();
void registerGuiPopUpMenuCtrlMethods();
void registerGuiTextEditCtrlMethods();
void registerGuiTextListCtrlMethods();

// A class's script methods are registered straight after the class itself, before the next class
// is declared. Keep such a pair together when adding a control; a class without a method call
// here, such as GuiArrayCtrl, just needs its declaration.
void registerGuiTextControlClasses()
{
   ConsoleDeclareClass(GuiArrayCtrl);
   ConsoleDeclareClass(GuiTextListCtrl);
   registerGuiTextListCtrlMethods();

   ConsoleDeclareClass(GuiTextEditCtrl);
   registerGuiTextEditCtrlMethods();
   ConsoleDeclareClass(GuiTextEditSliderCtrl);

   ConsoleDeclareClass(GuiConsole);
   ConsoleDeclareClass(GuiConsoleEditCtrl);
   ConsoleDeclareClass(GuiConsoleTextCtrl);

   ConsoleDeclareClass(DbgFileView);
   registerDbgFileViewMethods();

   ConsoleDeclareClass(GuiPopUpMenuCtrl);
   registerGuiPopUpMenuCtrlMethods();
   ConsoleDeclareClass(GuiPopUpMenuCtrlEx);
   registerGuiPopUpMenuCtrlExMethods();
   ConsoleDeclareClass(GuiMenuBar);
   registerGuiMenuBarMethods();
}
