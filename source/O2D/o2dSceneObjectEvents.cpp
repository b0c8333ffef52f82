// What an object hears besides collisions: its periodic timer, the per-tick update callback,
// the mouse callbacks its scene window forwards, and a GUI control attached over it. Also the
// lookup of its behaviours by template name.
#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "console/console.h"
#include "console/consoleObject.h"
#include "gui/core/guiControl.h"
#include "gui/core/guiTypes.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "sim/behaviorInstance.h"
#include "sim/simEvent.h"
#include "sim/simManager.h"

namespace
{
   // Posts its own successor before "onTimer" runs, so setTimerOff inside the callback cancels it.
   class o2dSceneObjectTimerEvent : public SimEvent
   {
   public:
      // The period comes from setTimerOn, which has already raised it to at least 1.
      explicit o2dSceneObjectTimerEvent(S32 periodMs) : mPeriodMs(periodMs) {}

      void process(SimObject* object) override
      {
         if (auto* sceneObject = dynamic_cast<o2dSceneObject*>(object))
         {
            // Rearming stores the successor's id in mTimerEventId, so a setTimerOn or setTimerOff
            // made by the callback acts on the successor and not on the event now running.
            sceneObject->setTimerOn(mPeriodMs);
         }
         // The callback comes last because script may delete the object in it; nothing here
         // touches the object afterwards. The count 1 covers the callback name alone.
         Con::callMethod(object, 1, "onTimer");
      }

   private:
      S32 mPeriodMs;
   };
}

// ---- Timer ------------------------------------------------------------------------------------------

void o2dSceneObject::setTimerOn(S32 periodMs)
{
   // Cancelling first keeps at most one timer event pending per object.
   setTimerOff();
   // Periods below 1 become 1. With 0 the successor would be due at the very time being processed,
   // and a negative period would turn into a huge one in the unsigned sum below.
   const S32 period = periodMs < 1 ? 1 : periodMs;
   mTimerEventId = Sim::postEvent(this, new o2dSceneObjectTimerEvent(period), Sim::getCurrentTime() + U32(period));
}

void o2dSceneObject::setTimerOff()
{
   // An id of 0 means that no timer is pending, so stopping twice does no harm.
   if (mTimerEventId != 0)
   {
      Sim::cancelEvent(mTimerEventId);
      mTimerEventId = 0;
   }
}

// ---- Mouse ------------------------------------------------------------------------------------------

void sendMouseCallback(SimObject* target, const char* name, const GuiEventInfo& event, const o2dVector& point)
{
   char modifier[16];
   // Large enough for two floats of any finite size: "%f" writes at most 47 characters for each,
   // and the space and the final zero bring that to 96.
   char pointText[100];
   char clicks[16];
   strFormat(modifier, sizeof(modifier), "%d", S32(event.modifier));
   strFormat(pointText, sizeof(pointText), "%f %f", point.x, point.y);
   strFormat(clicks, sizeof(clicks), "%d", S32(event.mouseClickCount));
   Con::callMethod(target, 4, name, modifier, pointText, clicks);
}

void o2dSceneObject::onMouseEvent(const char* name, const GuiEventInfo& event, const o2dVector& worldPoint)
{
   sendMouseCallback(this, name, event, worldPoint);
}

// ---- Attached control -------------------------------------------------------------------------------

void o2dSceneObject::attachGui(GuiControl* control, o2dSceneWindow* window, bool sizeControl)
{
   // Neither pointer may be null, since both are used without a test; the script method checks
   // them first.
   mAttachedGui = control;
   mAttachedWindow = window;
   mAttachedGuiSizeControl = sizeControl;
   control->setAttachedSceneObject(this);
   // Also called when the control is released and when the world limit mode changes: all of these
   // alter what the object itself has to do each tick.
   ownStepsChanged();
   // The control has to be a child of the window, because placeAttachedGui gives it a position in
   // that window's coordinates. It leaves its former group before joining.
   if (control->getGroup() != window)
   {
      if (SimGroup* parent = control->getGroup())
      {
         parent->removeObject(control);
      }
      window->addObject(control);
   }
}

void o2dSceneObject::detachGui()
{
   if (GuiControl* control = mAttachedGui)
   {
      // The member is cleared before the window lets the control go, so code that runs during the
      // removal and asks this object finds no control, and a nested detachGui does not remove it a
      // second time. The local pointers carry the rest of the work.
      mAttachedGui = nullptr;
      ownStepsChanged();
      if (o2dSceneWindow* window = mAttachedWindow)
      {
         window->removeObject(control);
      }
      control->setAttachedSceneObject(nullptr);
   }
   // Stands outside the block so that the window is forgotten even when the control is already
   // gone.
   mAttachedWindow = nullptr;
}

GuiControl* o2dSceneObject::getAttachedGui() const
{
   return mAttachedGui;
}

o2dSceneWindow* o2dSceneObject::getAttachedWindow() const
{
   return mAttachedWindow;
}

void o2dSceneObject::setGuiOffset(const Point2I& offset)
{
   // The offset counts in the centred placement alone; a control sized to the object ignores it.
   mGuiOffset = offset;
   updateAttachedGui();
}

// Expects both a control and a window, and follows the object's upright world rectangle,
// mWorldClip.
void o2dSceneObject::placeAttachedGui()
{
   GuiControl* control = mAttachedGui;
   o2dSceneWindow* window = mAttachedWindow;
   PROFILE_START(O2D_o2dSceneObject_updateAttachedGui);
   // Window coordinates mean nothing for an object in another scene, so the control is released
   // instead of placed. This way out has to close the profiler block itself.
   if (window->getSceneGraph() != getSceneGraph())
   {
      Con::warn("o2dSceneObject::updateAttachedGui() - o2dSceneWindow is not attached to my o2dSceneGraph!");
      detachGui();
      PROFILE_END();
      return;
   }
   const RectF& clip = mWorldClip;
   Point2I position;
   Point2I extent = control->getExtent();
   if (mAttachedGuiSizeControl)
   {
      // The control covers the rectangle. Corners at (10.6, 20.2) and (50.3, 60.9) give position
      // (10, 20) and extent (39, 40), as the difference is taken before the fraction is cut off.
      const Point2F topLeft = window->worldToWindowPoint(o2dVector(clip.point.x, clip.point.y));
      const Point2F bottomRight =
         window->worldToWindowPoint(o2dVector(clip.point.x + clip.extent.x, clip.point.y + clip.extent.y));
      position = Point2I(mTruncToS32(topLeft.x), mTruncToS32(topLeft.y));
      extent = Point2I(mTruncToS32(bottomRight.x - topLeft.x), mTruncToS32(bottomRight.y - topLeft.y));
   }
   else
   {
      // The control keeps its extent and is centred on the rectangle. With the centre at (200,
      // 150), an extent of 65 by 20 and an offset of (5, -3), the position is (200 - 32 + 5, 150 -
      // 10 - 3) = (173, 137).
      const Point2F centre = window->worldToWindowPoint(
         o2dVector(clip.point.x + clip.extent.x * 0.5f, clip.point.y + clip.extent.y * 0.5f));
      position = Point2I(mTruncToS32(centre.x - F32(extent.x / 2)) + mGuiOffset.x,
                         mTruncToS32(centre.y - F32(extent.y / 2)) + mGuiOffset.y);
   }
   control->resizeTo(position, extent);
   PROFILE_END();
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(o2dSceneObject, setTimerOn, void, 3, 3, "(milliseconds) \"onTimer\" every period, replacing a running timer.")
{
   // The fraction is dropped: "250.9" gives 250, and "0.5" gives 0, which the method raises to 1.
   object->setTimerOn(mTruncToS32(strToFloat(argv[2])));
}

ConsoleMethod(o2dSceneObject, setTimerOff, void, 2, 2, "() Stops the timer.")
{
   object->setTimerOff();
}

ConsoleMethod(o2dSceneObject, enableUpdateCallback, void, 2, 2, "() \"onUpdate\" after each tick.")
{
   object->setUpdateCallback(true);
}

ConsoleMethod(o2dSceneObject, disableUpdateCallback, void, 2, 2, "() No \"onUpdate\".")
{
   object->setUpdateCallback(false);
}

ConsoleMethod(o2dSceneObject, setUseMouseEvents, void, 3, 3, "(use) Whether scene windows send it mouse events.")
{
   object->setUseMouseEvents(strToBool(argv[2]));
}

ConsoleMethod(o2dSceneObject, getUseMouseEvents, bool, 2, 2, "() Whether scene windows send it mouse events.")
{
   return object->getUseMouseEvents();
}

ConsoleMethod(o2dSceneObject, attachGui, void, 4, 5,
              "(control, sceneWindow, [sizeControl]) Places the control over the object in the window.")
{
   auto* control = dynamic_cast<GuiControl*>(Sim::findObject(argv[2]));
   // Null stands both for a name that finds nothing and for an object that is no GuiControl; the
   // window below is checked the same way.
   if (control == nullptr)
   {
      Con::warn("o2dSceneObject::attachGui() - Couldn't find GuiControl %s!", argv[2]);
      return;
   }
   auto* window = dynamic_cast<o2dSceneWindow*>(Sim::findObject(argv[3]));
   if (window == nullptr)
   {
      Con::warn("o2dSceneObject::attachGui() - Couldn't find o2dSceneWindow %s!", argv[3]);
      return;
   }
   // Without the fifth argument the control keeps its own size.
   object->attachGui(control, window, argc > 4 && strToBool(argv[4]));
}

ConsoleMethod(o2dSceneObject, setGuiOffset, void, 4, 4, "(x, y) Pixels by which the attached control is shifted.")
{
   object->setGuiOffset(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(o2dSceneObject, detachGui, void, 2, 2, "() Releases the attached control.")
{
   object->detachGui();
}

ConsoleMethod(o2dSceneObject, behavior, S32, 3, 3,
              "(templateName) The first behaviour made from the named template, or 0.")
{
   for (S32 index = 0; index < object->behaviorCount(); index++)
   {
      const BehaviorInstance* instance = object->behaviorAt(index);
      // Template names are compared regardless of case, and empty places in the list are passed
      // over.
      if (instance && strCompareNoCase(instance->getTemplateName(), argv[2]) == 0)
      {
         return S32(instance->getId());
      }
   }
   return 0;
}

ConsoleMethod(o2dSceneObject, isClickable, bool, 2, 2, "() Whether mouse buttons reach it.")
{
   return object->getClickable();
}

ConsoleMethod(o2dSceneObject, setClickable, void, 3, 3, "(clickable) Whether mouse buttons reach it.")
{
   object->setClickable(strToBool(argv[2]));
}

void registerO2DSceneObjectEvents()
{
   // Each ConsoleMethod of this source has its line here; a new one needs its own.
   ConsoleDeclareMethod(o2dSceneObject, setTimerOn);
   ConsoleDeclareMethod(o2dSceneObject, setTimerOff);
   ConsoleDeclareMethod(o2dSceneObject, enableUpdateCallback);
   ConsoleDeclareMethod(o2dSceneObject, disableUpdateCallback);
   ConsoleDeclareMethod(o2dSceneObject, setUseMouseEvents);
   ConsoleDeclareMethod(o2dSceneObject, getUseMouseEvents);
   ConsoleDeclareMethod(o2dSceneObject, attachGui);
   ConsoleDeclareMethod(o2dSceneObject, setGuiOffset);
   ConsoleDeclareMethod(o2dSceneObject, detachGui);
   ConsoleDeclareMethod(o2dSceneObject, behavior);
   ConsoleDeclareMethod(o2dSceneObject, isClickable);
   ConsoleDeclareMethod(o2dSceneObject, setClickable);
}
