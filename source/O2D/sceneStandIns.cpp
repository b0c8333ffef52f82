#include "O2D/sceneStandIns.h"

#include "console/consoleRegistration.h"
#include "gui/core/guiCanvas.h"

ImplementConsoleClass(o2dTileMap);
ImplementConsoleClass(o2dSceneWindow);

o2dSceneWindow::~o2dSceneWindow()
{
   if (Canvas)
   {
      Canvas->removeSceneWindow(this);
   }
}

void registerSceneStandInClasses()
{
   ConsoleDeclareClass(o2dTileMap);
   ConsoleDeclareClass(o2dSceneWindow);
}
