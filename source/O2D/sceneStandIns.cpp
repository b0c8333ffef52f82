#include "O2D/sceneStandIns.h"

#include "console/consoleRegistration.h"

ImplementConsoleClass(o2dSceneGraph);
ImplementConsoleClass(o2dSceneObject);
ImplementConsoleClass(o2dSceneWindow);

void registerSceneStandInClasses()
{
   ConsoleDeclareClass(o2dSceneGraph);
   ConsoleDeclareClass(o2dSceneObject);
   ConsoleDeclareClass(o2dSceneWindow);
}
