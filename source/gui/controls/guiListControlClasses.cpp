// The registration of the list box, file list and tree controls, in their start-up order.
#include "gui/controls/guiDirectoryFileListCtrl.h"
#include "gui/controls/guiDirectoryTreeCtrl.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/consoleRegistration.h"

void registerGuiListBoxCtrlMethods();
void registerGuiDirectoryFileListCtrlMethods();
void registerGuiTreeViewCtrlMethods();

void registerGuiListControlClasses()
{
   ConsoleDeclareClass(GuiListBoxCtrl);
   registerGuiListBoxCtrlMethods();
   ConsoleDeclareClass(GuiDirectoryFileListCtrl);
   registerGuiDirectoryFileListCtrlMethods();

   ConsoleDeclareClass(GuiTreeViewCtrl);
   registerGuiTreeViewCtrlMethods();
   ConsoleDeclareClass(GuiDirectoryTreeCtrl);
}
