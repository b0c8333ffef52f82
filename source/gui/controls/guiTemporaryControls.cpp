/*
 * Takes controls out of the tree at once but deletes them later. The detached controls are
 * gathered in one batch, whose ownership passes to an event posted to the root group.
 */
#include "gui/controls/guiTemporaryControls.h"

#include "gui/core/guiCanvas.h"
#include "sim/simEvent.h"
#include "sim/simManager.h"

#include <vector>

namespace
{
   // Owns unregistered controls and frees them when it runs, or when the queue drops it unrun.
   class FreeRetiredControls : public SimEvent
   {
   public:
      explicit FreeRetiredControls(std::vector<GuiControl*> controls) : mControls(std::move(controls)) {}
      ~FreeRetiredControls() override
      {
         for (GuiControl* control : mControls)
         {
            delete control;
         }
      }
      // The destructor already deletes the controls; deleting them here too would free each one
      // twice.
      void process(SimObject*) override {}

   private:
      std::vector<GuiControl*> mControls;
   };
}

void retireTemporaryControls(std::initializer_list<GuiControl*> controls)
{
   std::vector<GuiControl*> retired;
   for (GuiControl* control : controls)
   {
      if (!control || !control->isProperlyAdded())
      {
         continue;
      }
      GuiCanvas* canvas = dynamic_cast<GuiCanvas*>(control->getGroup());
      if (canvas)
      {
         canvas->popDialogControl(control);
      }
      // The group is read again because popping the dialog may already have taken the control out
      // of the canvas.
      if (SimGroup* group = control->getGroup())
      {
         group->removeObject(control);
      }
      control->unregisterObject();
      retired.push_back(control);
   }
   // With nothing but skipped entries, no event is posted.
   if (!retired.empty())
   {
      Sim::postEvent(Sim::getRootGroup(), new FreeRetiredControls(std::move(retired)), U32(-1));
   }
}
