/*
 * Registers the control class with the console so scripts can create it.
 */
#include "gui/controls/guiDirectoryTreeCtrl.h"

#include "console/consoleRegistration.h"

ImplementConsoleClass(GuiDirectoryTreeCtrl);
