/*
 * Passes a control's events on to script: children being added, removed or resized, its own
 * resizing, and gains and losses of key focus. Where an override calls the parent class, that
 * comes first; it then hands its flag and the callback's name to notify, which decides whether a
 * script call is made. Because a script may delete the control, notify is the last step of every
 * method that uses it.
 */
#include "gui/core/guiScriptNotifyCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "sim/simObjectPtr.h"

ImplementConsoleClass(GuiScriptNotifyCtrl);

void GuiScriptNotifyCtrl::initPersistFields()
{
   addGroup("Callbacks");
   addField("onChildAdded", TypeBool, Offset(mOnChildAdded, GuiScriptNotifyCtrl));
   addField("onChildRemoved", TypeBool, Offset(mOnChildRemoved, GuiScriptNotifyCtrl));
   addField("onChildResized", TypeBool, Offset(mOnChildResized, GuiScriptNotifyCtrl));
   addField("onParentResized", TypeBool, Offset(mOnParentResized, GuiScriptNotifyCtrl));
   addField("onResize", TypeBool, Offset(mOnResize, GuiScriptNotifyCtrl));
   addField("onLoseFirstResponder", TypeBool, Offset(mOnLoseFirstResponder, GuiScriptNotifyCtrl));
   addField("onGainFirstResponder", TypeBool, Offset(mOnGainFirstResponder, GuiScriptNotifyCtrl));
   endGroup("Callbacks");
   Parent::initPersistFields();
}

void GuiScriptNotifyCtrl::notify(bool enabled, const char* callback, GuiControl* child)
{
   if (!enabled || !isScriptMethod(callback))
   {
      return;
   }
   // The count covers the callback name and its arguments: 2 with a child's id, 1 without.
   if (child)
   {
      Con::callMethod(this, 2, callback, child->getIdString());
   }
   else
   {
      Con::callMethod(this, 1, callback);
   }
}

void GuiScriptNotifyCtrl::onChildAdded(GuiControl* child)
{
   notify(mOnChildAdded, "onChildAdded", child);
}

void GuiScriptNotifyCtrl::onChildRemoved(GuiControl* child)
{
   notify(mOnChildRemoved, "onChildRemoved", child);
}

void GuiScriptNotifyCtrl::childResized(GuiControl* child)
{
   notify(mOnChildResized, "onChildResized", child);
}

void GuiScriptNotifyCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   // Resizing can run scripts that delete this control; the pointer then turns null and the flag
   // is not read.
   SimObjectPtr<GuiScriptNotifyCtrl> self = this;
   Parent::resizeTo(position, extent);
   if (self)
   {
      notify(mOnResize, "onResize");
   }
}

void GuiScriptNotifyCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   SimObjectPtr<GuiScriptNotifyCtrl> self = this;
   Parent::parentResized(oldParentExtent, newParentExtent);
   if (self)
   {
      notify(mOnParentResized, "onParentResized");
   }
}

void GuiScriptNotifyCtrl::onLoseFirstResponder()
{
   setUpdate();
   notify(mOnLoseFirstResponder, "onLoseFirstResponder");
}

void GuiScriptNotifyCtrl::setFirstResponderChild(GuiControl* child)
{
   Parent::setFirstResponderChild(child);
   // Tested after the parent call, so the callback runs only if this control then counts as the
   // first responder.
   notify(mOnGainFirstResponder && isFirstResponder(), "onGainFirstResponder");
}

void GuiScriptNotifyCtrl::becomeFirstResponder()
{
   Parent::becomeFirstResponder();
   notify(mOnGainFirstResponder && isFirstResponder(), "onGainFirstResponder");
}
