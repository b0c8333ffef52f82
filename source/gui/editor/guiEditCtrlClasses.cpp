// The registration of the GUI editor's controls, in their start-up order.
#include "gui/editor/guiControlListPopUp.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/editor/guiEditorRuler.h"

#include "console/consoleRegistration.h"

void registerGuiEditCtrlMethods();

void registerGuiEditCtrlClasses()
{
   ConsoleDeclareClass(GuiEditCtrl);
   registerGuiEditCtrlMethods();
   ConsoleDeclareClass(GuiEditorRuler);
   ConsoleDeclareClass(GuiControlListPopUp);
}
