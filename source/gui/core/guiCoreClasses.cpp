#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiScriptNotifyCtrl.h"
#include "gui/shiny/guiTheoraCtrl.h"

#include "console/consoleRegistration.h"

void registerGuiButtonBaseCtrlMethods();
void registerGuiCanvasMethods();
void registerGuiCanvasLayerMethods();
void registerGuiControlMethods();
void registerGuiTextCtrlMethods();
void registerGuiTickCtrlMethods();

// The video control.
void registerGuiTheoraCtrlMethods();

void registerGuiCoreClasses()
{
   ConsoleDeclareClass(GuiControlProfile);
   ConsoleDeclareClass(GuiCursor);
   ConsoleDeclareClass(GuiControl);
   ConsoleDeclareClass(GuiCanvas);
   ConsoleDeclareClass(GuiTickCtrl);
   ConsoleDeclareClass(GuiScriptNotifyCtrl);
   ConsoleDeclareClass(GuiTextCtrl);
   ConsoleDeclareClass(GuiButtonBaseCtrl);
   ConsoleDeclareClass(GuiButtonCtrl);
   registerGuiControlMethods();
   registerGuiTickCtrlMethods();
   registerGuiCanvasMethods();
   registerGuiCanvasLayerMethods();
   registerGuiTextCtrlMethods();
   registerGuiButtonBaseCtrlMethods();

   // The video control.
   ConsoleDeclareClass(GuiTheoraCtrl);
   registerGuiTheoraCtrlMethods();
}
