#include "gui/core/guiScriptNotifyCtrl.h"

#include "console/consoleRegistration.h"

void registerGuiControlMethods();
void registerGuiTickCtrlMethods();

void registerGuiCoreClasses()
{
   ConsoleDeclareClass(GuiControlProfile);
   ConsoleDeclareClass(GuiCursor);
   ConsoleDeclareClass(GuiControl);
   ConsoleDeclareClass(GuiTickCtrl);
   ConsoleDeclareClass(GuiScriptNotifyCtrl);
   registerGuiControlMethods();
   registerGuiTickCtrlMethods();
}
