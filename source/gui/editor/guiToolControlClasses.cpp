// The tool controls' script classes: the filter curve, the graph, the image list and the
// separator.
#include "console/consoleObject.h"
#include "gui/editor/guiFilterCtrl.h"
#include "gui/editor/guiGraphCtrl.h"
#include "gui/editor/guiImageList.h"
#include "gui/editor/guiSeparatorCtrl.h"

void registerGuiFilterCtrlMethods();
void registerGuiGraphCtrlMethods();
void registerGuiImageListMethods();

void registerGuiToolControlClasses()
{
   ConsoleDeclareClass(GuiFilterCtrl);
   registerGuiFilterCtrlMethods();
   ConsoleDeclareClass(GuiGraphCtrl);
   registerGuiGraphCtrlMethods();
   ConsoleDeclareClass(GuiImageList);
   registerGuiImageListMethods();
   ConsoleDeclareClass(GuiSeparatorCtrl);
}
