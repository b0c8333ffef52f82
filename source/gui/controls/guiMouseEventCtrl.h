#pragma once
// Reports every mouse event over it to the script method of the event's name, with the modifier
// mask, the canvas point and the click count; it can hold the mouse lock while a button is down.
// Its script class descends from GuiControl directly, so the fade and scale methods are not
// among its methods. Registering its fields defines the $EventModifier:: constants.

#include "gui/core/guiTickCtrl.h"

class GuiMouseEventCtrl : public GuiTickCtrl
{
   typedef GuiControl Parent;

public:
   ConsoleClass(GuiMouseEventCtrl);
   static void initPersistFields();

   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   void onRightMouseUp(const GuiEventInfo& event) override;
   void onRightMouseDragged(const GuiEventInfo& event) override;

private:
   void sendMouseEvent(const char* name, const GuiEventInfo& event);

   bool mLockMouse = false;
};
