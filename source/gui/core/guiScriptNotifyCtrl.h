#pragma once
// A control that tells its script namespace about its children coming, going and resizing, about
// its own resizing and about key focus; each callback is switched on by a field of its name.

#include "gui/core/guiTickCtrl.h"

class GuiScriptNotifyCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiScriptNotifyCtrl);
   static void initPersistFields();

   void onChildAdded(GuiControl* child) override;
   void onChildRemoved(GuiControl* child) override;
   void childResized(GuiControl* child) override;
   // "onResize" follows every resize, a move alone included.
   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onLoseFirstResponder() override;
   void setFirstResponderChild(GuiControl* child) override;
   void becomeFirstResponder() override;

private:
   // The callback when its flag is set and the namespace defines it.
   void notify(bool enabled, const char* callback, GuiControl* child = nullptr);

   bool mOnChildAdded = false;
   bool mOnChildRemoved = false;
   bool mOnResize = false;
   bool mOnChildResized = false;
   bool mOnParentResized = false;
   bool mOnLoseFirstResponder = false;
   bool mOnGainFirstResponder = false;
};
