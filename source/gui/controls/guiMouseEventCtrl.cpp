#include "gui/controls/guiMouseEventCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"

#include <cstdio>

ImplementConsoleClass(GuiMouseEventCtrl);

void GuiMouseEventCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, GuiMouseEventCtrl));

   defineEventModifierVariables();
}

void GuiMouseEventCtrl::sendMouseEvent(const char* name, const GuiEventInfo& event)
{
   char modifier[32];
   char point[32];
   char clicks[32];
   std::snprintf(modifier, sizeof(modifier), "%d", event.modifier);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   std::snprintf(clicks, sizeof(clicks), "%d", event.mouseClickCount);
   Con::callMethod(this, 4, name, modifier, point, clicks);
}

void GuiMouseEventCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseUnlock();
   }
   sendMouseEvent("onMouseUp", event);
}

void GuiMouseEventCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseLock();
   }
   sendMouseEvent("onMouseDown", event);
}

void GuiMouseEventCtrl::onMouseMove(const GuiEventInfo& event)
{
   sendMouseEvent("onMouseMove", event);
}

void GuiMouseEventCtrl::onMouseDragged(const GuiEventInfo& event)
{
   sendMouseEvent("onMouseDragged", event);
}

void GuiMouseEventCtrl::onMouseEnter(const GuiEventInfo& event)
{
   sendMouseEvent("onMouseEnter", event);
}

void GuiMouseEventCtrl::onMouseLeave(const GuiEventInfo& event)
{
   sendMouseEvent("onMouseLeave", event);
}

void GuiMouseEventCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseLock();
   }
   sendMouseEvent("onRightMouseDown", event);
}

void GuiMouseEventCtrl::onRightMouseUp(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseUnlock();
   }
   sendMouseEvent("onRightMouseUp", event);
}

void GuiMouseEventCtrl::onRightMouseDragged(const GuiEventInfo& event)
{
   sendMouseEvent("onRightMouseDragged", event);
}
