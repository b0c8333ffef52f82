/*
 * Supplies the default input side of a control: hit testing by point, mouse and key handlers,
 * keyboard focus, accelerators, script commands and the control's own scene window. Mouse moves,
 * wheel turns and keys that a control does not handle climb to its parent, while hit tests and tab
 * searches go down through the children. Focus is kept as a chain of mFirstResponder pointers from
 * the ancestors to the focused control. The tab searches also share two file-wide pointers, so a
 * new search must start with firstCall true or after beginTabSearch. Cursor, lock and accelerator
 * calls go through the canvas found at the top of the tree.
 */
#include "gui/core/guiControl.h"

#include "O2D/o2dSceneObject.h"
#include "O2D/o2dSceneWindow.h"
#include "O2D/o2dTextObject.h"
#include "console/console.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformInput.h"
#include "windows/winCursorManager.h"
#include "sim/actionMap.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <cstring>
#include <vector>

namespace
{
   // The tab searches share these across the whole tree; a first call clears them.
   GuiControl* smPrevResponder = nullptr;
   // Set once findNextTabable has passed the current control; from then on the first tabbable
   // control met is the answer.
   GuiControl* smCurResponder = nullptr;

   bool isExactly(const SimObject* object, const char* className)
   {
      return std::strcmp(object->getClassName(), className) == 0;
   }

   bool profileIsModal(const GuiControl* control)
   {
      return control->getControlProfile() && control->getControlProfile()->mModal;
   }

   bool profileTabs(const GuiControl* control)
   {
      return control->getControlProfile() && control->getControlProfile()->mTabable;
   }

   bool isTabbable(const GuiControl* control)
   {
      return profileTabs(control) && control->isAwake() && control->isVisible() && control->isActive();
   }
}

// The far edges are outside: a control at x 10 with width 64 holds x from 10 to 73, and 74 misses.
// The alpha lookup runs only after the rectangle test, so it gets coordinates within the extent.
bool GuiControl::containsPoint(const Point2I& point)
{
   const Point2I d(point.x - mBounds.point.x, point.y - mBounds.point.y);
   if (d.x < 0 || d.y < 0 || d.x >= mBounds.extent.x || d.y >= mBounds.extent.y)
   {
      return false;
   }
   return !mPixelPerfect || getPixelAlphaAt(F32(d.x), F32(d.y)) != 0;
}

GuiControl* GuiControl::findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer)
{
   // Children are drawn in list order, so the walk runs backwards to try the topmost one first.
   for (U32 i = size(); i-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(at(i));
      // A negative layer switches this filter off. The recursion below passes -1, so only direct
      // children of the first control asked are filtered.
      if (layer >= 0 && child->mLayer > layer)
      {
         continue;
      }
      if (!child->mVisible || !child->containsPoint(point))
      {
         continue;
      }
      const Point2I childPoint(point.x - child->mBounds.point.x, point.y - child->mBounds.point.y);
      // This method ends by returning the control itself, so a hit equal to child means that
      // nothing inside the child took the point. An override must not return null, because the
      // result is used unchecked.
      GuiControl* hit = child->findHitControlAt(childPoint, canvasPoint, -1);
      // An empty part of a container lets the search go on to the siblings beneath it.
      if (hit == child && child->mIsContainer && !child->takesPressAt(childPoint))
      {
         continue;
      }
      // A scene window (of exactly that class) is hit only where its scene has objects.
      if (isExactly(child, "o2dSceneWindow"))
      {
         o2dSceneWindow* window = static_cast<o2dSceneWindow*>(child);
         if (!window->getSceneGraph() || window->isModal())
         {
            continue;
         }
         // Starts again from the canvas point, as windowToWorldPoint is given coordinates local to
         // the window.
         const Point2I local = window->globalToLocalCoord(canvasPoint);
         const o2dVector world = window->windowToWorldPoint(Point2F(F32(local.x), F32(local.y)));
         if (!window->pickMouseEventObjects(world))
         {
            // A miss also calls into the window, so a hit test is not a pure query and may have
            // effects on scene objects.
            window->leaveMouseObjects(world);
            continue;
         }
      }
      // A control whose profile is missing or not modal is looked through, and lower siblings get
      // their turn. The control that runs the loop is not tested here; its caller does that with
      // the returned hit.
      if (profileIsModal(hit))
      {
         return hit;
      }
   }
   return this;
}

bool GuiControl::onInputEvent(const InputEvent&)
{
   return false;
}

void GuiControl::onMouseUp(const GuiEventInfo&) {}
void GuiControl::onMouseDown(const GuiEventInfo&) {}

// The climb stops at the first hidden or sleeping control.
void GuiControl::onMouseMove(const GuiEventInfo& event)
{
   GuiControl* parent = getParentControl();
   if (mVisible && mAwake && parent)
   {
      parent->onMouseMove(event);
   }
}

void GuiControl::onMouseDragged(const GuiEventInfo&) {}
void GuiControl::onMouseEnter(const GuiEventInfo&) {}
void GuiControl::onMouseLeave(const GuiEventInfo&) {}

bool GuiControl::onMouseWheelUp(const GuiEventInfo& event)
{
   // Answering true here ends the climb, so the ancestors of a hidden or sleeping control do not
   // see the wheel. A visible, awake chain with no taker ends in false at the top.
   if (!mVisible || !mAwake)
   {
      return true;
   }
   GuiControl* parent = getParentControl();
   return parent ? parent->onMouseWheelUp(event) : false;
}

bool GuiControl::onMouseWheelDown(const GuiEventInfo& event)
{
   if (!mVisible || !mAwake)
   {
      return true;
   }
   GuiControl* parent = getParentControl();
   return parent ? parent->onMouseWheelDown(event) : false;
}

void GuiControl::onRightMouseDown(const GuiEventInfo&) {}
void GuiControl::onRightMouseUp(const GuiEventInfo&) {}
void GuiControl::onRightMouseDragged(const GuiEventInfo&) {}
void GuiControl::onMiddleMouseDown(const GuiEventInfo&) {}
void GuiControl::onMiddleMouseUp(const GuiEventInfo&) {}
void GuiControl::onMiddleMouseDragged(const GuiEventInfo&) {}

bool GuiControl::onMouseDownEditor(const GuiEventInfo&, const Point2I&)
{
   return false;
}

bool GuiControl::onMouseUpEditor(const GuiEventInfo&, const Point2I&)
{
   return false;
}

bool GuiControl::onRightMouseDownEditor(const GuiEventInfo&, const Point2I&)
{
   return false;
}

bool GuiControl::onMouseDraggedEditor(const GuiEventInfo&, const Point2I&)
{
   return false;
}

void GuiControl::getCursor(GuiCursor*&, bool&, const GuiEventInfo&)
{
   // While this control holds the mouse lock the pushed shape stays, so it does not change in the
   // middle of a drag.
   if (smCursorChanged == -1 || isMouseLocked())
   {
      return;
   }
   if (CursorManager* manager = Input::getCursorManager())
   {
      manager->popCursor();
   }
   // Resetting the shared marker makes sure one push is popped only once, whichever control gets
   // here first.
   smCursorChanged = -1;
}

void GuiControl::forgetTabSearchPassed()
{
   smCurResponder = nullptr;
}

void GuiControl::forgetTabSearchFound()
{
   smPrevResponder = nullptr;
}

// Depth first, with the children asked before the control itself, so a tabbable parent is returned
// only when nothing below it qualifies. Each ancestor on the way back remembers the found control
// as its first responder.
GuiControl* GuiControl::findFirstTabable()
{
   for (SimObject* object : *this)
   {
      if (GuiControl* found = static_cast<GuiControl*>(object)->findFirstTabable())
      {
         mFirstResponder = found;
         return found;
      }
   }
   if (profileTabs(this) && mAwake && mVisible)
   {
      return this;
   }
   return nullptr;
}

// Visits the whole subtree, parent before children, and lets each tab stop overwrite the last.
// With tab stops A, B and C in list order, smPrevResponder ends as C. The nested calls pass false,
// since a reset there would lose what was already found.
GuiControl* GuiControl::findLastTabable(bool firstCall)
{
   if (firstCall)
   {
      smPrevResponder = nullptr;
   }
   if (profileTabs(this))
   {
      smPrevResponder = this;
   }
   for (SimObject* object : *this)
   {
      static_cast<GuiControl*>(object)->findLastTabable(false);
   }
   mFirstResponder = smPrevResponder;
   return smPrevResponder;
}

void GuiControl::beginTabSearch()
{
   smPrevResponder = nullptr;
   smCurResponder = nullptr;
}

// Walks parent before children. With children A, B and C and B as current, A is passed over, B
// sets the marker and C is returned. With C as current the result is null; wrapping round is left
// to the caller.
GuiControl* GuiControl::findNextTabable(GuiControl* current, bool firstCall)
{
   if (firstCall)
   {
      smCurResponder = nullptr;
   }
   // The current control need not be tabbable to set the marker, and its own children are searched
   // next, before its later siblings.
   if (current == this)
   {
      smCurResponder = this;
   }
   else if (smCurResponder && isTabbable(this))
   {
      return this;
   }
   GuiControl* found = nullptr;
   for (SimObject* object : *this)
   {
      found = static_cast<GuiControl*>(object)->findNextTabable(current, false);
      if (found)
      {
         break;
      }
   }
   // Every control searched without being the answer itself has its first responder overwritten,
   // with null where its subtree gave nothing.
   mFirstResponder = found;
   return found;
}

// Remembers the latest tabbable control until it meets the current one. With children A, B and C
// and C as current, smPrevResponder is B on arrival, so B is returned. If nothing tabbable came
// before, the null looks like a miss and the loops run on to the end, still giving null.
GuiControl* GuiControl::findPrevTabable(GuiControl* current, bool firstCall)
{
   if (firstCall)
   {
      smPrevResponder = nullptr;
   }
   if (current == this)
   {
      return smPrevResponder;
   }
   if (isTabbable(this))
   {
      smPrevResponder = this;
   }
   GuiControl* found = nullptr;
   for (SimObject* object : *this)
   {
      found = static_cast<GuiControl*>(object)->findPrevTabable(current, false);
      if (found)
      {
         break;
      }
   }
   mFirstResponder = found;
   return found;
}

void GuiControl::becomeFirstResponder()
{
   if (!mAwake || !mVisible)
   {
      return;
   }
   GuiControl* parent = getParentControl();
   // A control without a parent cannot take focus this way, since it is the ancestors that record
   // it.
   if (mProfile && mProfile->mCanKeyFocus && parent)
   {
      parent->setFirstResponderChild(this);
      setUpdate();
   }
}

// Each ancestor stores the focused control itself, not its own direct child on the path. A child
// that cannot take key focus leaves the pointers as they were, but the call still climbs, so
// overrides higher up hear of it.
void GuiControl::setFirstResponderChild(GuiControl* child)
{
   if (child && child->mProfile && child->mProfile->mCanKeyFocus)
   {
      mFirstResponder = child;
   }
   if (GuiControl* parent = getParentControl())
   {
      parent->setFirstResponderChild(child);
   }
}

void GuiControl::setFirstResponderState(bool on)
{
   if (on)
   {
      becomeFirstResponder();
   }
   else
   {
      clearFirstResponder();
   }
}

void GuiControl::onLoseFirstResponder()
{
   setUpdate();
}

void GuiControl::clearFirstResponder()
{
   // Stops at the first ancestor that points elsewhere, so focus already given to another control
   // is not disturbed.
   for (GuiControl* parent = getParentControl(); parent && parent->mFirstResponder == this;
        parent = parent->getParentControl())
   {
      parent->mFirstResponder = nullptr;
   }
}

// The canvas keeps the first responder, the cursor and the mouse lock; a control outside a canvas
// tree has none of them.
bool GuiControl::isFirstResponder()
{
   GuiCanvas* canvas = getRootCanvas();
   return canvas && canvas->getFirstResponder() == this;
}

// Tests the rectangle alone: transparent pixels and controls lying on top make no difference.
bool GuiControl::cursorInControl()
{
   GuiCanvas* canvas = getRootCanvas();
   return canvas && RectI(localToGlobalCoord(Point2I(0, 0)), mBounds.extent).pointInRect(canvas->getCursorPosition());
}

void GuiControl::mouseLock()
{
   mouseLockControl(this);
}

// The canvas is found from this control's tree, though the lock may go to another control.
void GuiControl::mouseLockControl(GuiControl* control)
{
   if (GuiCanvas* canvas = getRootCanvas())
   {
      canvas->mouseLock(control);
   }
}

void GuiControl::mouseUnlock()
{
   if (GuiCanvas* canvas = getRootCanvas())
   {
      canvas->mouseUnlock(this);
   }
}

bool GuiControl::isMouseLocked()
{
   GuiCanvas* canvas = getRootCanvas();
   return canvas && canvas->getMouseLockedControl() == this;
}

void GuiControl::registerAccelerators()
{
   registerAccelerator();
   for (SimObject* object : *this)
   {
      static_cast<GuiControl*>(object)->registerAccelerators();
   }
}

void GuiControl::registerAccelerator()
{
   if (!mAcceleratorKey || !mAcceleratorKey[0])
   {
      return;
   }
   EventDescriptor descriptor{};
   GuiCanvas* canvas = getRootCanvas();
   // A key name that cannot be turned into a descriptor registers nothing.
   if (canvas && ActionMap::createEventDescriptor(mAcceleratorKey, &descriptor))
   {
      canvas->addAcceleratorKey(this, 0, descriptor.eventCode, descriptor.flags);
   }
}

void GuiControl::acceleratorKeyPress(U32)
{
   onAction();
}

void GuiControl::acceleratorKeyRelease(U32) {}

bool GuiControl::onKeyDown(const GuiEventInfo& event)
{
   GuiControl* parent = getParentControl();
   return parent ? parent->onKeyDown(event) : false;
}

bool GuiControl::onKeyUp(const GuiEventInfo& event)
{
   GuiControl* parent = getParentControl();
   return parent ? parent->onKeyUp(event) : false;
}

// Repeats go through the virtual onKeyDown, so a class that overrides only that also gets held
// keys.
bool GuiControl::onKeyRepeat(const GuiEventInfo& event)
{
   return onKeyDown(event);
}

void GuiControl::onAction()
{
   if (!mActive)
   {
      return;
   }
   // A command script takes the place of the onAction script method; the two do not both run. The
   // string is indexed unchecked, so an unset command must be empty, not null.
   if (mConsoleCommand[0])
   {
      runCommand();
   }
   else
   {
      Con::callMethod(this, 1, "onAction");
   }
}

void GuiControl::onMessage(GuiControl*, S32) {}

void GuiControl::onDialogPush()
{
   if (isScriptMethod("onDialogPush"))
   {
      Con::callMethod(this, 1, "onDialogPush");
   }
}

void GuiControl::onDialogPop()
{
   if (isScriptMethod("onDialogPop"))
   {
      Con::callMethod(this, 1, "onDialogPop");
   }
}

const char* GuiControl::runCommand()
{
   if (!mConsoleCommand[0])
   {
      return "";
   }
   // $ThisControl is one global, and a command run from inside another overwrites it. The script
   // may also delete this control, so no member should be touched after the evaluate call.
   Con::setIntVariable("$ThisControl", S32(getId()));
   return Con::evaluate(mConsoleCommand);
}

const char* GuiControl::runAltCommand()
{
   if (!mAltConsoleCommand[0])
   {
      return "";
   }
   Con::setIntVariable("$ThisControl", S32(getId()));
   return Con::evaluate(mAltConsoleCommand);
}

void GuiControl::setVariable(const char* value)
{
   if (mConsoleVariable[0])
   {
      Con::setVariable(mConsoleVariable, value);
   }
}

void GuiControl::setVariable(S32 value)
{
   if (mConsoleVariable[0])
   {
      Con::setIntVariable(mConsoleVariable, value);
   }
}

void GuiControl::setVariable(F32 value)
{
   if (mConsoleVariable[0])
   {
      Con::setFloatVariable(mConsoleVariable, value);
   }
}

// Null means that no variable is bound, which callers can tell apart from a bound variable holding
// an empty string.
const char* GuiControl::getVariable()
{
   return mConsoleVariable[0] ? Con::getVariable(mConsoleVariable) : nullptr;
}

void GuiControl::messageSiblings(S32 message)
{
   GuiControl* parent = getParentControl();
   if (!parent)
   {
      return;
   }
   // A handler may delete siblings or this control, which would break a walk over the parent's
   // live list. The copied pointers clear themselves on deletion, and siblings added during the
   // walk do not hear the message.
   std::vector<SimObjectPtr<GuiControl>> siblings;
   for (SimObject* object : *parent)
   {
      siblings.emplace_back(static_cast<GuiControl*>(object));
   }
   SimObjectPtr<GuiControl> self = this;
   for (const SimObjectPtr<GuiControl>& sibling : siblings)
   {
      // Checked before each send, because this is passed as the sender and may have gone in the
      // previous handler.
      if (!self)
      {
         return;
      }
      if (sibling && sibling != self.getObject())
      {
         sibling->onMessage(this, message);
      }
   }
}

void GuiControl::addO2DObjectByName(const char* objectName)
{
   if (!getName())
   {
      Con::error("GuiControl, addO2DObject: GuiControl must have name");
      return;
   }
   if (!Canvas || !objectName)
   {
      return;
   }
   // The window takes the control's name, hence the name check above. It is made before the object
   // is looked up, so it exists even when no such object is found.
   if (mOwnSceneWindow.isNull())
   {
      makeOwnSceneWindow(getName());
   }
   auto* object = dynamic_cast<o2dSceneObject*>(Sim::findObject(objectName));
   if (object == nullptr)
   {
      return;
   }
   // Kept as a copy taken before canvas positioning is switched on, so the same numbers can be set
   // again afterwards.
   const o2dVector position = object->getPhysics().getPosition();
   if (dynamic_cast<o2dTextObject*>(object) != nullptr)
   {
      object->setCanvasPositioning(true);
      object->setPosition(position);
   }
   else
   {
      // The position is read as canvas pixels of the object's top-left corner.
      const Point2I& canvas = Canvas->getExtent();
      const o2dVector& size = object->getPhysics().getSize();
      const o2dVector& origin = object->getOrigin();
      // Turns a top-left corner in canvas pixels into a centre measured from the middle of the
      // canvas. On an 800 by 600 canvas, an object at (100, 50) of size (40, 20) with origin (0,
      // 0) goes to (-280, -240).
      object->setPosition({position.x + size.x * 0.5f - F32(canvas.x / 2) + origin.x,
                           position.y + size.y * 0.5f - F32(canvas.y / 2) + origin.y});
   }
   if (o2dSceneWindow* window = mOwnSceneWindow)
   {
      if (o2dSceneGraph* graph = window->getSceneGraph())
      {
         graph->addToScene(object, true);
      }
   }
}

S32 GuiControl::createOwnSceneWindow(const char* name)
{
   // An existing window is reused as it is: the new name is ignored and the camera is not moved a
   // second time. That includes a window made earlier by addO2DObjectByName, whose camera was
   // never shifted.
   if (mOwnSceneWindow.isNull())
   {
      o2dSceneWindow* window = makeOwnSceneWindow(name);
      if (window == nullptr)
      {
         return 0;
      }
      const o2dVector camera = window->getCurrentCameraPosition();
      const Point2I& canvasExtent = Canvas->getExtent();
      // A control at (30, 40) with the camera at (0, 0) moves the camera to (30, 40). Canvas is
      // known to exist here, since no window is made without it.
      window->setCurrentCameraPosition({F32(mBounds.point.x) + camera.x, F32(mBounds.point.y) + camera.y},
                                       F32(canvasExtent.x), F32(canvasExtent.y));
   }
   return S32(mOwnSceneWindow->getId());
}

o2dSceneWindow* GuiControl::makeOwnSceneWindow(const char* name)
{
   if (!Canvas)
   {
      return nullptr;
   }
   o2dSceneWindow* window = Canvas->createSceneWindow(name, 0, 0);
   if (window == nullptr)
   {
      return nullptr;
   }
   addObject(window);
   window->enableMouseWorldTransform();
   // The window is now both a child of this control and in the canvas's list, so removal has to go
   // through the canvas, as deleteOwnSceneWindow does.
   Canvas->addSceneWindow(window);
   mOwnSceneWindow = window;
   return window;
}

void GuiControl::deleteOwnSceneWindow()
{
   // The pointer is already null if script deleted the window, and then the canvas is not asked to
   // delete it again.
   if (Canvas && !mOwnSceneWindow.isNull())
   {
      Canvas->deleteSceneWindow(mOwnSceneWindow);
   }
   mOwnSceneWindow = nullptr;
}
