// The scene window's mouse: each event goes to the window's own script callback in world units,
// and to the scene objects under the mouse. The window tracks which objects the mouse is over
// ("onMouseEnter", "onMouseLeave"), gives the event to the first clickable one, and tells the
// canvas whether an object took it, so a click on empty scene falls through to the layers below.
//
// Any callback may delete objects, the scene graph or the window: the objects are walked through
// self-clearing pointers, and the walk ends when the window is gone.
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "platform/platformString.h"

#include <vector>

namespace
{
   // These copies stay valid while callbacks add to or remove from the list they were taken from,
   // which a walk over the live list would not survive.
   typedef std::vector<SimObjectPtr<o2dSceneObject>> HeldObjects;

   // The downcast is unchecked, so the set passed in must hold nothing but scene objects.
   HeldObjects holdObjects(const SimSet& set)
   {
      HeldObjects held;
      held.reserve(set.size());
      for (SimObject* member : set)
      {
         held.emplace_back(static_cast<o2dSceneObject*>(member));
      }
      return held;
   }

   // Null entries of a pick list are dropped here, but an entry can still turn null later, when
   // its object is deleted. Callers therefore test each pointer again as they reach it.
   HeldObjects holdObjects(const Vector<o2dSceneObject*>& list)
   {
      HeldObjects held;
      held.reserve(list.size());
      for (o2dSceneObject* object : list)
      {
         if (object)
         {
            held.emplace_back(object);
         }
      }
      return held;
   }

   // Compares by address. A null object would match an entry that has been cleared, so callers
   // rule out null before asking.
   bool isHeld(const HeldObjects& held, const o2dSceneObject* object)
   {
      for (const SimObjectPtr<o2dSceneObject>& entry : held)
      {
         if (entry.getObject() == object)
         {
            return true;
         }
      }
      return false;
   }

   // An object that is not yet registered, is being removed or has switched mouse events off is
   // dropped from tracking without a callback.
   bool takesLeave(const o2dSceneObject* object)
   {
      return object && object->isProperlyAdded() && !object->isRemoved() && object->getUseMouseEvents();
   }
}

// ---- Handlers ---------------------------------------------------------------------------------------

void o2dSceneWindow::onMouseUp(const GuiEventInfo& event)
{
   // The lock is released before the dispatch, so the callbacks already run with the mouse
   // unlocked. On a press the order is the same: the lock is taken first.
   if (mLockMouse)
   {
      mouseUnlock();
   }
   dispatchMouseEvent(event, "onMouseUp");
}

void o2dSceneWindow::onMouseDown(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseLock();
   }
   dispatchMouseEvent(event, "onMouseDown");
}

void o2dSceneWindow::onMouseMove(const GuiEventInfo& event)
{
   dispatchMouseEvent(event, "onMouseMove");
}

void o2dSceneWindow::onMouseDragged(const GuiEventInfo& event)
{
   dispatchMouseEvent(event, "onMouseDragged");
}

void o2dSceneWindow::onMouseEnter(const GuiEventInfo& event)
{
   sendWindowMouseEvent(event, "onMouseEnter");
}

void o2dSceneWindow::onMouseLeave(const GuiEventInfo& event)
{
   sendWindowMouseEvent(event, "onMouseLeave");
}

bool o2dSceneWindow::onMouseWheelUp(const GuiEventInfo& event)
{
   // The parent's handler can already cost the window its life, so the pointer is tested before
   // any member is used again. The wheel event is reported as handled whether or not an object
   // took it.
   const SimObjectPtr<o2dSceneWindow> self(this);
   Parent::onMouseWheelUp(event);
   if (!self.isNull())
   {
      dispatchMouseEvent(event, "onMouseWheelUp");
   }
   return true;
}

bool o2dSceneWindow::onMouseWheelDown(const GuiEventInfo& event)
{
   const SimObjectPtr<o2dSceneWindow> self(this);
   Parent::onMouseWheelDown(event);
   if (!self.isNull())
   {
      dispatchMouseEvent(event, "onMouseWheelDown");
   }
   return true;
}

void o2dSceneWindow::onRightMouseDown(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseLock();
   }
   dispatchMouseEvent(event, "onRightMouseDown");
}

void o2dSceneWindow::onRightMouseUp(const GuiEventInfo& event)
{
   if (mLockMouse)
   {
      mouseUnlock();
   }
   dispatchMouseEvent(event, "onRightMouseUp");
}

void o2dSceneWindow::onRightMouseDragged(const GuiEventInfo& event)
{
   dispatchMouseEvent(event, "onRightMouseDragged");
}

// ---- Dispatch ---------------------------------------------------------------------------------------

void o2dSceneWindow::dispatchMouseEvent(const GuiEventInfo& event, const char* name)
{
   // The window's callback runs before those of the objects, and mUseObjectMouseEvents is read
   // after it, so a script can switch object events on or off for the very event it is handling.
   const SimObjectPtr<o2dSceneWindow> self(this);
   if (mUseWindowMouseEvents)
   {
      sendWindowMouseEvent(event, name);
      if (self.isNull())
      {
         return;
      }
   }
   if (mUseObjectMouseEvents)
   {
      sendObjectMouseEvents(name, event);
   }
}

void o2dSceneWindow::sendWindowMouseEvent(const GuiEventInfo& event, const char* name)
{
   // The camera view is recalculated before the conversion to world units. Without a scene graph
   // there is no world to convert to, and the callback gets pixels relative to the window.
   calculateCameraView(mCurrentCamera);
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const Point2F windowPoint(F32(local.x), F32(local.y));
   const o2dVector point = mSceneGraph ? windowToWorldPoint(windowPoint) : o2dVector(windowPoint.x, windowPoint.y);
   sendMouseCallback(this, name, event, point);
}

void o2dSceneWindow::sendObjectMouseEvents(const char* name, const GuiEventInfo& event)
{
   o2dSceneGraph* graph = mSceneGraph;
   if (graph == nullptr)
   {
      return;
   }
   const SimObjectPtr<o2dSceneWindow> self(this);
   const Point2I local = globalToLocalCoord(event.mousePoint);
   o2dVector point(F32(local.x), F32(local.y));
   // With the transform off, picking and the object callbacks both work with window pixels instead
   // of world units.
   if (mMouseWorldTransform)
   {
      point = windowToWorldPoint(Point2F(point.x, point.y));
   }

   // Objects that locked the mouse get the event wherever the mouse is, and do not mark it
   // consumed. The last loop skips locked objects, so they do not get the same event twice.
   for (const SimObjectPtr<o2dSceneObject>& locked : holdObjects(graph->getMouseLockedObjects()))
   {
      if (o2dSceneObject* object = locked)
      {
         object->onMouseEvent(name, event, point);
         if (self.isNull())
         {
            return;
         }
      }
   }

   // The pick reads mSceneGraph anew, since a locked object's callback may have taken the graph
   // away; that case also counts as nothing picked. A count above zero thus proves that the graph
   // used below is there.
   if (pickMouseEventObjects(point) == 0)
   {
      if (!mMouseObjects.empty())
      {
         leaveMouseObjects(point, event);
      }
      return;
   }
   // Both lists are copied before the first enter or leave callback, so the comparison does not
   // shift while scripts run. With A and B tracked and B and C picked, A gets "onMouseLeave", C
   // gets "onMouseEnter" and B gets neither.
   const HeldObjects picked = holdObjects(mSceneGraph->getPickList());
   const HeldObjects previous = holdObjects(mMouseObjects);

   for (const SimObjectPtr<o2dSceneObject>& entry : previous)
   {
      o2dSceneObject* object = entry;
      if (takesLeave(object) && !isHeld(picked, object))
      {
         object->onMouseEvent("onMouseLeave", event, point);
         if (self.isNull())
         {
            return;
         }
      }
   }
   for (const SimObjectPtr<o2dSceneObject>& entry : picked)
   {
      o2dSceneObject* object = entry;
      if (object && object->getUseMouseEvents() && !isHeld(previous, object))
      {
         object->onMouseEvent("onMouseEnter", event, point);
         if (self.isNull())
         {
            return;
         }
         // Entering consumes a move or drag, but for a left press or release the loop below clears
         // the flag again, so that only a clickable object can hold the click.
         setMouseEventConsumed(true);
      }
   }
   // Clickability counts for these two events alone. Right button, wheel, move and drag events go
   // to the first picked object that uses mouse events and has not locked the mouse.
   const bool button = strCompare(name, "onMouseDown") == 0 || strCompare(name, "onMouseUp") == 0;
   for (const SimObjectPtr<o2dSceneObject>& entry : picked)
   {
      o2dSceneObject* object = entry;
      if (object == nullptr)
      {
         continue;
      }
      bool clickable = true;
      if (button)
      {
         setMouseEventConsumed(false);
         clickable = object->getClickable();
      }
      if (object->getUseMouseEvents() && !object->getMouseLocked() && clickable)
      {
         object->onMouseEvent(name, event, point);
         if (self.isNull())
         {
            return;
         }
         setMouseEventConsumed(true);
         break;
      }
   }

   // The objects under the mouse now, as the callbacks left the scene.
   if (o2dSceneGraph* stillShown = mSceneGraph)
   {
      // The earlier copies may name objects that have since moved or gone, so the point is picked
      // again and the tracked set rebuilt from that result. The next event is compared with this
      // set.
      pickMouseEventObjects(point);
      mMouseObjects.removeAllObjects();
      for (o2dSceneObject* object : stillShown->getPickList())
      {
         if (object && object->getUseMouseEvents())
         {
            mMouseObjects.addObject(object);
         }
      }
      stillShown->clearPickLists();
   }
}

// Leaves its result in the graph's pick list, where callers fetch it, and returns the number of
// objects found.
S32 o2dSceneWindow::pickMouseEventObjects(const o2dVector& point)
{
   o2dSceneGraph* graph = mSceneGraph;
   if (graph == nullptr)
   {
      return 0;
   }
   return S32(graph->pickPoint(point, mMouseEventGroupMask, mMouseEventLayerMask, mMouseEventUseInvisible, nullptr));
}

void o2dSceneWindow::leaveMouseObjects(const o2dVector& point)
{
   if (mMouseObjects.empty())
   {
      return;
   }
   // For callers without a mouse event at hand: one is made up whose position is the point cut to
   // whole numbers, so 12.7 becomes 12.
   GuiEventInfo event;
   event.mousePoint = Point2I(mTruncToS32(point.x), mTruncToS32(point.y));
   leaveMouseObjects(point, event);
}

// The set is emptied only after the last callback, and not at all if the window died on the way,
// as the set is a member of it.
void o2dSceneWindow::leaveMouseObjects(const o2dVector& point, const GuiEventInfo& event)
{
   const SimObjectPtr<o2dSceneWindow> self(this);
   for (const SimObjectPtr<o2dSceneObject>& entry : holdObjects(mMouseObjects))
   {
      o2dSceneObject* object = entry;
      if (takesLeave(object))
      {
         object->onMouseEvent("onMouseLeave", event, point);
         if (self.isNull())
         {
            return;
         }
      }
   }
   mMouseObjects.removeAllObjects();
}

// Sends no callbacks itself. A tracked object that the new filter excludes gets its "onMouseLeave"
// at the next object dispatch, when the pick no longer returns it.
void o2dSceneWindow::setMouseEventFilter(U32 groupMask, U32 layerMask, bool useInvisible)
{
   mMouseEventGroupMask = groupMask;
   mMouseEventLayerMask = layerMask;
   mMouseEventUseInvisible = useInvisible;
}
