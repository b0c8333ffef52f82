#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiScriptNotifyCtrl.h"

#include "console/consoleRegistration.h"

void registerGuiCanvasMethods();
void registerGuiCanvasLayerMethods();
void registerGuiControlMethods();
void registerGuiTextCtrlMethods();
void registerGuiTickCtrlMethods();

void registerGuiCoreClasses()
{
   ConsoleDeclareClass(GuiControlProfile);
   ConsoleDeclareClass(GuiCursor);
   ConsoleDeclareClass(GuiControl);
   ConsoleDeclareClass(GuiCanvas);
   ConsoleDeclareClass(GuiTickCtrl);
   ConsoleDeclareClass(GuiScriptNotifyCtrl);
   ConsoleDeclareClass(GuiTextCtrl);
   registerGuiControlMethods();
   registerGuiTickCtrlMethods();
   registerGuiCanvasMethods();
   registerGuiCanvasLayerMethods();
   registerGuiTextCtrlMethods();
}
