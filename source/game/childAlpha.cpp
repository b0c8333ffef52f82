#include "game/childAlpha.h"

#include "gui/core/guiTickCtrl.h"

void passAlphaToTickingChildren(GuiControl& control, float alpha)
{
   // A control's children are controls only, so the scene objects a wrapper shows keep their own
   // blend alpha.
   for (SimObject* child : control)
   {
      if (auto* ticking = dynamic_cast<GuiTickCtrl*>(child))
      {
         ticking->setAlphaValue(alpha);
      }
   }
}
