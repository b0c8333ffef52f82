/*
 * Gives the plain tile map object its console class and registration.
 */
#include "O2D/sceneStandIns.h"

#include "console/consoleRegistration.h"

ImplementConsoleClass(o2dTileMap);

void registerSceneStandInClasses()
{
   ConsoleDeclareClass(o2dTileMap);
}
