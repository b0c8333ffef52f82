/*
 * Publishes one field, done, which starts true and which no code here changes afterwards.
 */
#include "gui/controls/guiAviBitmapCtrl.h"

#include "console/consoleTypes.h"

ImplementConsoleClass(GuiAviBitmapCtrl);

void GuiAviBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiAviBitmapCtrl");
   addField("done", TypeBool, Offset(mDone, GuiAviBitmapCtrl));
   endGroup("GuiAviBitmapCtrl");
}
