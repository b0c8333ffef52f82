#pragma once
// The game's own controls as the engine sees them before the game's code exists: a tiled dialog
// is a ticking control that knows no image maps yet.

#include "gui/core/guiTickCtrl.h"

class GuiTiledDialog : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   // There are no image map datablocks yet, so every name is refused.
   bool setImageMap(const char* name);
};
