/*
 * Runs a drag from the mouse press to the drop. Starting it locks the mouse to the carrier and
 * records the grab point; each move then repositions the carrier, looks for the control beneath it
 * and sends enter, exit and dragged callbacks, and the release sends the drop. The last control
 * entered is remembered between moves, so enter and exit are sent only on a change. The callbacks
 * are scripts that may delete the carrier or a target, so both are held through object pointers.
 */
#include "gui/controls/guiDragAndDropControl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"

#include <cstdio>

ImplementConsoleClass(GuiDragAndDropControl);

void GuiDragAndDropControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("deleteOnMouseUp", TypeBool, Offset(mDeleteOnMouseUp, GuiDragAndDropControl));
}

void GuiDragAndDropControl::startDragging(const Point2I& offset)
{
   GuiCanvas* canvas = getRootCanvas();
   if (!canvas)
   {
      return;
   }
   SimObjectPtr<GuiDragAndDropControl> self = this;
   if (GuiControl* locked = canvas->getMouseLockedControl())
   {
      SimObjectPtr<GuiControl> holder = locked;
      // The previous lock holder is told that the mouse left, as it will get no more mouse events
      // under the new lock. Its handler may delete the carrier, hence the check that follows.
      locked->onMouseLeave(GuiEventInfo());
      if (!self)
      {
         return;
      }
      canvas->mouseUnlock(holder);
   }
   canvas->mouseLock(this);
   // Through the parent, which passes it up to the canvas: every control on the way then points
   // at the carrier, so the carrier's removal clears them all, the canvas among them.
   getParentControl()->setFirstResponderChild(this);
   mDragOffset = offset;
   mLastTarget = nullptr;
}

void GuiDragAndDropControl::onMouseDown(const GuiEventInfo& event)
{
   // The grab point is the cursor relative to the carrier: a press at (120, 80) on a carrier at
   // (100, 70) gives (20, 10), which each move subtracts again to keep that point under the
   // cursor.
   startDragging(Point2I(event.mousePoint.x - mBounds.point.x, event.mousePoint.y - mBounds.point.y));
}

GuiControl* GuiDragAndDropControl::findTarget(const char* callback, const GuiEventInfo& event)
{
   GuiControl* parent = getParentControl();
   if (empty() || !parent)
   {
      return nullptr;
   }
   // The carrier sits under the cursor itself.
   mVisible = false;
   GuiControl* hit = parent->findHitControlAt(event.mousePoint, event.mousePoint, -1);
   // Visibility is restored before the result is examined, so the early return below cannot leave
   // the carrier hidden.
   mVisible = true;
   // The deepest control hit may not define the callback, so the search climbs until an ancestor
   // does.
   for (; hit; hit = hit->getParentControl())
   {
      if (hit->isScriptMethod(callback))
      {
         return hit;
      }
   }
   return nullptr;
}

void GuiDragAndDropControl::notify(GuiControl* target, const char* callback)
{
   if (!target || empty() || !target->isScriptMethod(callback))
   {
      return;
   }
   // Both buffers fit the largest values: an id has at most 10 digits, and two signed numbers with
   // a space and the terminator need at most 24 characters.
   char payload[16];
   char centre[32];
   std::snprintf(payload, sizeof(payload), "%u", U32(first()->getId()));
   std::snprintf(centre, sizeof(centre), "%d %d", mBounds.point.x + mBounds.extent.x / 2,
                 mBounds.point.y + mBounds.extent.y / 2);
   Con::callMethod(target, 3, callback, payload, centre);
}

void GuiDragAndDropControl::onMouseDragged(const GuiEventInfo& event)
{
   moveTo(Point2I(event.mousePoint.x - mDragOffset.x, event.mousePoint.y - mDragOffset.y));
   SimObjectPtr<GuiDragAndDropControl> self = this;
   SimObjectPtr<GuiControl> target = findTarget("onControlDragEnter", event);
   if (target != mLastTarget)
   {
      // The old target hears the exit before the new one hears the enter. Either script may delete
      // the carrier, so it is checked after each call and before its members are touched.
      notify(mLastTarget, "onControlDragExit");
      if (!self)
      {
         return;
      }
      notify(target, "onControlDragEnter");
      if (!self)
      {
         return;
      }
      mLastTarget = target;
   }
   // The target is searched for anew, because the control that defines this callback need not be
   // the one that defines the enter callback. Nothing of the carrier is used after the call, since
   // the script may delete it.
   notify(findTarget("onControlDragged", event), "onControlDragged");
}

void GuiDragAndDropControl::onMouseUp(const GuiEventInfo& event)
{
   // The mouse is released before the drop script runs, so the lock is gone even if that script
   // deletes the carrier.
   mouseUnlock();
   SimObjectPtr<GuiDragAndDropControl> self = this;
   notify(findTarget("onControlDropped", event), "onControlDropped");
   if (self && mDeleteOnMouseUp)
   {
      deleteObject();
   }
}

ConsoleMethod(
   GuiDragAndDropControl, startDragging, void, 2, 4,
   "( int x, int y ) @param x X coordinate relative to the point on the object on which you are "
   "clicking\n@param y Y coordinate relative to the point on the object on which you are clicking\n@note If "
   "no point is passed, or only one coordinate is passed, the method defaults to (0,0)")
{
   Point2I offset(0, 0);
   if (argc == 4)
   {
      // The offset is taken only when both coordinates are given; a lone x is ignored.
      offset.set(strToInt(argv[2]), strToInt(argv[3]));
   }
   object->startDragging(offset);
}

void registerGuiDragAndDropControlMethods()
{
   ConsoleDeclareMethod(GuiDragAndDropControl, startDragging);
}
