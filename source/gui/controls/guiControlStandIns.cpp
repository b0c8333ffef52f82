/*
 * Tracks the awake GUI editor and its selection. Waking records the editor in two globals that are
 * cleared when it sleeps or is destroyed, and changes to the selection are reported to the
 * editor's script methods.
 */
#include "gui/controls/guiControlStandIns.h"

#include "console/console.h"
#include "console/consoleRegistration.h"

ImplementConsoleClass(GuiEditCtrl);

bool sGuiEditorActive = false;
GuiEditCtrl* sActiveGuiEditor = nullptr;

GuiEditCtrl::~GuiEditCtrl()
{
   // Destroying an editor that is not the recorded one leaves the globals alone.
   if (sActiveGuiEditor == this)
   {
      sGuiEditorActive = false;
      sActiveGuiEditor = nullptr;
   }
}

bool GuiEditCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   sGuiEditorActive = true;
   sActiveGuiEditor = this;
   return true;
}

void GuiEditCtrl::onSleep()
{
   sGuiEditorActive = false;
   sActiveGuiEditor = nullptr;
   Parent::onSleep();
}

void GuiEditCtrl::controlInspectPreApply(GuiControl* control)
{
   Con::callMethod(this, 2, "onControlInspectPreApply", control->getIdString());
}

void GuiEditCtrl::setSelection(GuiControl* control)
{
   // The script called below may delete the editor or the control being selected, so both are
   // watched.
   SimObjectPtr<GuiEditCtrl> self(this);
   SimObjectPtr<GuiControl> selected(control);
   Con::callMethod(this, 1, "onClearSelected");
   if (!self)
   {
      return;
   }
   // The old selection is dropped before the test, so null or the add set simply leaves nothing
   // selected.
   mSelection = nullptr;
   if (!selected || selected == mCurrentAddSet)
   {
      return;
   }
   mSelection = selected;
   Con::callMethod(this, 2, "onAddSelected", selected->getIdString());
}

void registerGuiControlStandInClasses()
{
   ConsoleDeclareClass(GuiEditCtrl);
}
