/*
 * Takes hold of the mouse and keyboard focus when it wakes, gives both back when it sleeps, and
 * turns input events into calls of one script method. The result of onInputEvent tells the caller
 * whether the event was reported.
 */
#include "gui/controls/guiInputCtrl.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/keyCodes.h"
#include "sim/actionMap.h"
#include "sim/simManager.h"

#include <string>

ImplementConsoleClass(GuiInputCtrl);

bool GuiInputCtrl::onWake()
{
   if (!mProfile)
   {
      // Looked up before the parent wakes, so that it wakes with the profile in place. A missing
      // object or one of another type makes the cast null and leaves mProfile unset.
      if (GuiControlProfile* profile =
             dynamic_cast<GuiControlProfile*>(Sim::findObject("GuiInputCtrlProfile")))
      {
         mProfile = profile;
      }
   }
   if (!Parent::onWake())
   {
      return false;
   }
   mouseLock();
   becomeFirstResponder();
   return true;
}

void GuiInputCtrl::onSleep()
{
   Parent::onSleep();
   mouseUnlock();
   clearFirstResponder();
}

bool GuiInputCtrl::onInputEvent(const InputEvent& event)
{
   const bool modifierKey = event.objType == SI_KEY && modifierBitOf(event.objInst) != 0;
   if (event.action == SI_MAKE &&
       ((event.objType == SI_KEY && !modifierKey) || event.objType == SI_BUTTON || event.objType == SI_POV))
   {
      char device[ActionMap::NameBufferSize];
      if (!ActionMap::getDeviceName(event.deviceType, event.deviceInst, device))
      {
         return false;
      }
      // The name lives in a return buffer the script call reuses.
      const std::string action = ActionMap::getEventActionName(&event);
      // The count of 4 includes the method name itself.
      Con::callMethod(this, 4, "onInputEvent", device, action.c_str(), "1");
      return true;
   }
   if (event.action == SI_BREAK && modifierKey)
   {
      char key[ActionMap::NameBufferSize];
      if (ActionMap::getKeyString(event.objInst, key))
      {
         // modifierKey is true only for SI_KEY events, so the device can be named outright.
         Con::callMethod(this, 4, "onInputEvent", "keyboard", key, "0");
         return true;
      }
   }
   return false;
}
