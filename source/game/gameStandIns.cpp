/*
 * Refuses each image map name, printing it and returning false.
 */
#include "game/gameStandIns.h"

#include "console/console.h"

bool GuiTiledDialog::setImageMap(const char* name)
{
   Con::print("GuiTiledDialog:: - o2dImageMapDatablock Datablock is invalid! (%s)", name);
   return false;
}
