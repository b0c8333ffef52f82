#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiControlArrayControl.h"
#include "gui/controls/guiDynamicCtrlArrayControl.h"
#include "gui/controls/guiPaneControl.h"
#include "gui/controls/guiRolloutCtrl.h"
#include "gui/controls/guiStackControl.h"
#include "gui/controls/guiWindowCtrl.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiScriptNotifyCtrl.h"

#include "console/consoleRegistration.h"

void registerGuiButtonBaseCtrlMethods();
void registerGuiCanvasMethods();
void registerGuiCanvasLayerMethods();
void registerGuiControlMethods();
void registerGuiTextCtrlMethods();
void registerGuiTickCtrlMethods();
void registerGuiStackControlMethods();
void registerGuiDynamicCtrlArrayControlMethods();
void registerGuiRolloutCtrlMethods();
void registerGuiPaneControlMethods();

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

   // Stacks, arrays, rollouts, panes and windows.
   ConsoleDeclareClass(GuiStackControl);
   ConsoleDeclareClass(GuiControlArrayControl);
   ConsoleDeclareClass(GuiDynamicCtrlArrayControl);
   ConsoleDeclareClass(GuiRolloutCtrl);
   ConsoleDeclareClass(GuiPaneControl);
   ConsoleDeclareClass(GuiWindowCtrl);
   registerGuiStackControlMethods();
   registerGuiDynamicCtrlArrayControlMethods();
   registerGuiRolloutCtrlMethods();
   registerGuiPaneControlMethods();
}
