#include "O2D/sceneStandIns.h"

#include "console/consoleRegistration.h"
#include "gui/core/guiCanvas.h"

ImplementConsoleClass(o2dBaseDatablock);
ImplementConsoleClass(o2dSceneGraph);
ImplementConsoleClass(o2dSceneObject);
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
   ConsoleDeclareClass(o2dBaseDatablock);
   ConsoleDeclareClass(o2dSceneGraph);
   ConsoleDeclareClass(o2dSceneObject);
   ConsoleDeclareClass(o2dSceneWindow);
}
