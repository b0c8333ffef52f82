/*
 * Walks the linked list of console classes once, when the menu is registered, and enters the class
 * names that pass the ancestry tests. The base control class passes too. Each entry gets the same
 * two zeros, so its text alone tells it from the others.
 */
#include "gui/editor/guiControlListPopUp.h"

#include "gui/controls/guiInputCtrl.h"
#include "gui/core/guiCanvas.h"

ImplementConsoleClass(GuiControlListPopUp);

namespace
{
   bool derivesFrom(const AbstractClassRep* rep, const AbstractClassRep* base)
   {
      // The walk starts at rep itself, so a class counts as derived from itself.
      for (; rep; rep = rep->getParentClass())
      {
         if (rep == base)
         {
            return true;
         }
      }
      return false;
   }
}

bool GuiControlListPopUp::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   clear();
   const AbstractClassRep* control = GuiControl::getStaticClassRep();
   const AbstractClassRep* canvas = GuiCanvas::getStaticClassRep();
   const AbstractClassRep* input = GuiInputCtrl::getStaticClassRep();
   for (const AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      if (derivesFrom(rep, control) && !derivesFrom(rep, canvas) && !derivesFrom(rep, input))
      {
         appendEntry(rep->getClassName(), 0, 0);
      }
   }
   sortByText();
   return true;
}
