#pragma once
// A carrier that follows the mouse while the left button is held. Scripts put the dragged payload
// in it as its first child and start the drag; the controls it passes over and the one it is
// dropped on hear about it through "onControlDragEnter", "onControlDragExit", "onControlDragged"
// and "onControlDropped", each with the payload's id and the carrier's centre.

#include "gui/core/guiTickCtrl.h"
#include "sim/simObjectPtr.h"

class GuiDragAndDropControl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiDragAndDropControl);
   static void initPersistFields();

   // Takes the canvas's mouse lock (from any control holding it) and the keyboard focus; (x, y)
   // is the point inside the carrier that stays under the cursor. Nothing outside a canvas.
   void startDragging(const Point2I& offset);

   void onMouseDown(const GuiEventInfo& event) override;
   // Moves along and tells the targets; their scripts may delete the carrier.
   void onMouseDragged(const GuiEventInfo& event) override;
   // Drops; with deleteOnMouseUp the carrier deletes itself last.
   void onMouseUp(const GuiEventInfo& event) override;

private:
   // The control under the point that (or whose nearest ancestor) defines callback; null when
   // the carrier carries nothing or has no parent.
   GuiControl* findTarget(const char* callback, const GuiEventInfo& event);
   // callback on target, when it defines it, with the payload's id and the carrier's centre.
   void notify(GuiControl* target, const char* callback);

   Point2I mDragOffset = Point2I(0, 0);
   bool mDeleteOnMouseUp = false;
   // Its scripts may delete the target while the drag goes on.
   SimObjectPtr<GuiControl> mLastTarget;
};
