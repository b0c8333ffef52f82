/*
 * Runs the root of the control tree: it draws its children into the window and routes keyboard and
 * mouse input to them. The children are ordered bottom to top, the first counting as the content
 * and the last as the top dialog, so drawing walks forward and mouse dispatch walks backward.
 * Input events update the cursor position and mLastEvent, which then go to the first responder, to
 * the control holding the mouse lock, or down through the layers. Handlers may run script that
 * deletes or moves controls, so loops walk snapshots of SimObjectPtr and test them again after
 * calls. Changing the children is followed by a full repaint, new accelerators and a new look at
 * what lies under the mouse.
 */
#include "gui/core/guiCanvas.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "O2D/o2dSceneWindow.h"
#include "dgl/dgl.h"
#include "platform/platformInput.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"
#include "platform/profiler.h"
#include "platform/video.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"
#include "windows/glFunctions.h"
#include "windows/winCursorManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

ImplementConsoleClass(GuiCanvas);

// The one canvas; create sets it once registration has succeeded and the destructor clears it.
GuiCanvas* Canvas = nullptr;

namespace
{
   constexpr S32 ArrowCursor = 0;

   // The smallest rectangle around both, including any gap between them: (0, 0, 10, 10) and (20,
   // 5, 10, 10) give (0, 0, 30, 15). An empty rectangle's corner still counts, which is why
   // markDirtyRegion tests for an empty one first.
   RectI enclosing(const RectI& a, const RectI& b)
   {
      const S32 left = std::min(a.point.x, b.point.x);
      const S32 top = std::min(a.point.y, b.point.y);
      const S32 right = std::max(a.point.x + a.extent.x, b.point.x + b.extent.x);
      const S32 bottom = std::max(a.point.y + a.extent.y, b.point.y + b.extent.y);
      return RectI(left, top, right - left, bottom - top);
   }
}

GuiCanvas::GuiCanvas()
   : mDoubleClickWidth(Input::getDoubleClickWidth()), mDoubleClickHeight(Input::getDoubleClickHeight()),
     mHoverStartTime(Platform::getRealMilliseconds())
{
   // A starting size only; fitToScreen replaces it with the window's real size before each frame
   // is drawn.
   mBounds = RectI(0, 0, 1024, 768);
   // Controls added to the canvas wake at once.
   mAwake = true;
}

GuiCanvas::~GuiCanvas()
{
   destroySceneWindows();
   // No child's teardown may reach a canvas that is half destroyed.
   while (!empty())
   {
      last()->deleteObject();
   }
   // A canvas that create deletes after a failed registration was never stored in the global, so
   // the pointer is cleared only when it names this object.
   if (Canvas == this)
   {
      Canvas = nullptr;
   }
}

bool GuiCanvas::create(const char* title)
{
   if (Canvas != nullptr)
   {
      Con::error("CreateCanvas: canvas has already been instantiated");
      return false;
   }
   // The window is opened before the resolution list is asked for; without such a list no canvas
   // is made.
   Platform::initWindow(Point2I(1024, 768), title);
   if (Video::getResolutionList() == nullptr)
   {
      return false;
   }
   GuiCanvas* canvas = new GuiCanvas();
   if (!canvas->registerObjectNamed("Canvas"))
   {
      delete canvas;
      return false;
   }
   // Set before the layers are created, so code they run can already reach the canvas through the
   // global.
   Canvas = canvas;
   canvas->createLayers();
   return true;
}

void GuiCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   // The old value is put back rather than false, so a frame drawn from within another one does
   // not make captureFrame believe that drawing has ended.
   const bool drawing = mDrawingFrame;
   mDrawingFrame = true;
   drawFrame(preRenderOnly, bufferSwap);
   mDrawingFrame = drawing;
}

// Draws one frame: fit the children to the window, let them prepare, draw them bottom to top, then
// the tooltip and the cursor, and finally swap. The early exits each close the profiler block they
// are in.
void GuiCanvas::drawFrame(bool preRenderOnly, bool bufferSwap)
{
   PROFILE_START(CanvasPreRender);
   glDrawBuffer(mRenderFront ? GL_FRONT : GL_BACK);
   const Point2I windowSize = Platform::getWindowSize();
   // A window without area has nothing to draw into. Leaving here also skips the swap, so waiting
   // frame readers stay queued.
   if (windowSize.x == 0 || windowSize.y == 0)
   {
      PROFILE_END();
      return;
   }
   fitToScreen();
   preRender();
   PROFILE_END();
   if (preRenderOnly)
   {
      return;
   }

   // Marks the whole canvas as dirty, so the merge below yields the full window and
   // childrenDrawnByClear can apply.
   clearDirtyRegions();
   PROFILE_START(CanvasRenderControls);
   GuiCursor* cursor = nullptr;
   bool showCursor = true;
   // The control holding the mouse lock picks the cursor wherever the mouse is; only without one
   // does the control under the mouse decide.
   if (!mMouseLockedControl.isNull())
   {
      mMouseLockedControl->getCursor(cursor, showCursor, mLastEvent);
   }
   else if (!mMouseOverControl.isNull())
   {
      mMouseOverControl->getCursor(cursor, showCursor, mLastEvent);
   }
   if (!cursor)
   {
      cursor = mDefaultCursor;
   }
   // A control's getCursor may run script; the cursor it names may be gone by the time it draws.
   const SimObjectPtr<GuiCursor> shownCursor = cursor;
   const Point2I cursorPoint(S32(mCursorPosition.x), S32(mCursorPosition.y));
   RectI update;
   mergeDirtyRegions(update);
   if (update.intersect(RectI(Point2I(0, 0), windowSize)))
   {
      const std::vector<SimObjectPtr<GuiControl>> children = childSnapshot();
      ColorI clearColor(0, 0, 0, 0);
      // The leading children that amount to a plain fill of the window are replaced by the clear
      // below, in the colour returned here.
      const U32 cleared = childrenDrawnByClear(children, update, windowSize, clearColor);
      glClearColor(clearColor.red / 255.0f, clearColor.green / 255.0f, clearColor.blue / 255.0f,
                   clearColor.alpha / 255.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      for (U32 i = 0; i < children.size(); i++)
      {
         const SimObjectPtr<GuiControl>& child = children[i];
         // With cleared at 2, child 0 is skipped as hidden, child 1 draws only what lies over its
         // fill, and child 2 draws normally. With cleared at 0 every child draws normally. A child
         // that an earlier one deleted or moved elsewhere is passed over.
         if (child.isNull() || child->getGroup() != this || (i + 1 < cleared))
         {
            continue;
         }
         // Clip, culling and alpha are set anew for each child, because the one before may have
         // left them changed.
         dgl::setClipRect(update);
         glDisable(GL_CULL_FACE);
         dgl::setGlobalAlpha(1.0f);
         if (i + 1 == cleared)
         {
            child->renderOverFill(child->getPosition(), update);
         }
         else
         {
            child->onRender(child->getPosition(), update);
         }
      }
      dgl::setGlobalAlpha(1.0f);
      // The tooltip comes after the children and the cursor after the tooltip, so each lies over
      // what was drawn before. The clip is set again in case the tooltip changed it.
      renderTooltip(cursorPoint);
      dgl::setClipRect(update);
      // The cursor needs all three: the canvas tracks the mouse, the canvas cursor is switched on,
      // and the control under the mouse wants one.
      if (mCursorOn && mShowCursor && showCursor)
      {
         if (shownCursor.isNull())
         {
            // Without a cursor object a 2 by 2 red square still marks the position.
            dgl::drawRectFill(RectI(cursorPoint, Point2I(2, 2)), ColorI(255, 0, 0, 255));
         }
         else
         {
            // The hot spot is the point of the image that lies on the cursor position: at (100,
            // 50) with hot spot (4, 2) the image starts at (96, 48).
            const Point2I hotSpot = shownCursor->getHotSpot();
            shownCursor->render(Point2I(cursorPoint.x - hotSpot.x, cursorPoint.y - hotSpot.y));
         }
      }
   }
   PROFILE_END();
   if (bufferSwap)
   {
      swapBuffers();
   }
   PROFILE_START(glFinish);
   // Waits until the graphics driver has carried out all the commands of this frame.
   glFinish();
   PROFILE_END();
}

// Counts the children, from the bottom up, whose drawing a single clear can stand for, and returns
// the colour to clear with. It stops at the first child that does not qualify, since anything
// above that must be drawn over it.
U32 GuiCanvas::childrenDrawnByClear(const std::vector<SimObjectPtr<GuiControl>>& children, const RectI& update,
                                    const Point2I& windowSize, ColorI& color) const
{
   // The clear is used for the whole window only, so a partial update counts none.
   if (update != RectI(Point2I(0, 0), windowSize))
   {
      return 0;
   }
   U32 cleared = 0;
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      // Only the plain class: its drawing is known to be the fill, the border and the children.
      if (child.isNull() || child->getGroup() != this || typeid(*child) != typeid(GuiControl))
      {
         break;
      }
      const GuiControlProfile* profile = child->getControlProfile();
      const Point2I& position = child->getPosition();
      const Point2I& extent = child->getExtent();
      // The fill must be fully opaque and reach all four window edges. In a window 1024 wide, a
      // child at x = -5 with width 1029 still qualifies, as -5 + 1029 = 1024.
      if (profile == nullptr || !profile->mOpaque || profile->mFillColor.alpha != 255 || position.x > 0 ||
          position.y > 0 || position.x + extent.x < windowSize.x || position.y + extent.y < windowSize.y)
      {
         break;
      }
      // A higher child that covers the window hides the one below, so its colour replaces the
      // earlier one.
      color = profile->mFillColor;
      cleared++;
      // A border or children must still be drawn, so this child is the last that counts; drawFrame
      // calls renderOverFill for it.
      if (profile->mBorder != 0 || !child->empty())
      {
         break;
      }
   }
   return cleared;
}

// Shows the tip of the control under the mouse once the mouse has rested there for that control's
// hover time. Moving on to another control restarts the wait, and the time at which a visible tip
// went away is kept for the shortcut below.
void GuiCanvas::renderTooltip(const Point2I& cursorPoint)
{
   if (mMouseOverControl.isNull())
   {
      return;
   }
   // Real time, unsigned differences: a wrapped clock still measures the gaps.
   const U32 now = Platform::getRealMilliseconds();
   if (mMouseOverControl != mHoverControl)
   {
      if (mTooltipShown)
      {
         mHoverLeaveTime = now;
         mTooltipShown = false;
      }
      mHoverControl = mMouseOverControl;
      mHoverStartTime = now;
      return;
   }
   const U32 hoverTime = U32(mHoverControl->getTipHoverTime());
   // A tip that went away recently lets the next one appear without the wait. With a hover time of
   // 1000 and a tip gone for 20 ms, the second test fails and the new tip shows at once; after
   // more than 1000 ms the full wait applies again.
   if (!mTooltipShown && now - mHoverStartTime < hoverTime && now - mHoverLeaveTime > hoverTime)
   {
      return;
   }
   // The position is fixed when the tip first appears, so a visible tip does not follow the mouse.
   if (!mTooltipShown)
   {
      mHoverPosition = cursorPoint;
   }
   mTooltipShown = mHoverControl->renderTooltip(mHoverPosition, nullptr);
}

void GuiCanvas::paint()
{
   clearDirtyRegions();
   renderFrame(false, true);
}

void GuiCanvas::fitToScreen()
{
   const Point2I windowSize = Platform::getWindowSize();
   if (windowSize.x == 0 || windowSize.y == 0)
   {
      return;
   }
   mBounds = RectI(Point2I(0, 0), windowSize);
   // resizeTo may run code that changes the children, hence the snapshot and the group test. Every
   // direct child, dialogs included, is stretched over the whole window.
   for (const SimObjectPtr<GuiControl>& child : childSnapshot())
   {
      if (child.isNull() || child->getGroup() != this)
      {
         continue;
      }
      // Children that already fit are left alone, which spares them a resize and its repaint on
      // every frame.
      if (child->getPosition() != Point2I(0, 0) || child->getExtent() != windowSize)
      {
         child->resizeTo(Point2I(0, 0), windowSize);
         clearDirtyRegions();
      }
   }
}

void GuiCanvas::markDirtyRegion(S32 x, S32 y, S32 width, S32 height)
{
   const RectI region(x, y, width, height);
   // A width of 0 means nothing has been marked since the last merge, so the new region is taken
   // as it is instead of being joined to an empty one.
   mCurrentUpdateRect = mCurrentUpdateRect.extent.x == 0 ? region : enclosing(mCurrentUpdateRect, region);
}

// Makes everything dirty, despite its name: all three rectangles become the full canvas, so the
// next merge covers all of it.
void GuiCanvas::clearDirtyRegions()
{
   mOldUpdateRect = mBounds;
   mPreviousUpdateRect = mBounds;
   mCurrentUpdateRect = mBounds;
}

// Joins the regions of this frame and the two before it, because with swapped buffers the one
// being drawn may still hold an older picture. The regions then age by one step and the current
// one starts empty.
void GuiCanvas::mergeDirtyRegions(RectI& rect)
{
   rect = enclosing(enclosing(mOldUpdateRect, mPreviousUpdateRect), mCurrentUpdateRect);
   mOldUpdateRect = mPreviousUpdateRect;
   mPreviousUpdateRect = mCurrentUpdateRect;
   mCurrentUpdateRect = RectI();
}

void GuiCanvas::captureFrame(FrameReader reader)
{
   mFrameReaders.push_back(std::move(reader));
   // Outside a frame one is drawn at once, and if the window has an area the reader has run by the
   // time this returns. During a frame the reader waits for that frame's swap.
   if (!mDrawingFrame)
   {
      paint();
   }
}

void GuiCanvas::handFrameToReaders()
{
   if (mFrameReaders.empty())
   {
      return;
   }
   const U32 width = U32(std::max(mBounds.extent.x, 0));
   const U32 height = U32(std::max(mBounds.extent.y, 0));
   // Rows are packed tightly so that an odd width does not pad them past the buffer.
   std::vector<U8> pixels(size_t(width) * 3 * height);
   // Three bytes per pixel make a row of 1023 pixels 3069 bytes long; OpenGL's default alignment
   // of 4 would write 3072.
   glPixelStorei(GL_PACK_ALIGNMENT, 1);
   glReadBuffer(mRenderFront ? GL_FRONT : GL_BACK);
   // OpenGL delivers the bottom row first, so readers get the picture upside down relative to
   // canvas coordinates.
   glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
   // A capture asked for while the readers run waits for the next frame.
   const std::vector<FrameReader> readers = std::move(mFrameReaders);
   mFrameReaders.clear();
   for (const FrameReader& reader : readers)
   {
      reader(width, height, pixels.data());
   }
}

void GuiCanvas::swapBuffers()
{
   PROFILE_START(SwapBuffers);
   // Must come before the swap, after which the contents of the back buffer are undefined.
   handFrameToReaders();
   // What was drawn into the front buffer is already visible and needs no swap.
   if (!mRenderFront)
   {
      Video::swapBuffers();
   }
   PROFILE_END();
}

// Replaces everything except the canvas layers with the new content, gives it the focus and
// rebuilds the accelerators. Null, or the control that is already first, changes nothing.
void GuiCanvas::setContentControl(GuiControl* control)
{
   if (!control || (!empty() && first() == control))
   {
      return;
   }
   for (const SimObjectPtr<GuiControl>& child : childSnapshot())
   {
      if (!child.isNull() && child->getGroup() == this && !child->isCanvasLayer())
      {
         // Replaced content and open dialogs are handed to the GUI group rather than deleted, so
         // scripts can show them again.
         removeObject(child);
         Sim::getGuiGroup()->addObject(child);
      }
   }
   if (empty() || first() != control)
   {
      addObject(control);
      if (size() > 1)
      {
         reOrder(control, at(1));
      }
   }
   if (GuiControl* tabable = control->findFirstTabable())
   {
      tabable->becomeFirstResponder();
   }
   clearDirtyRegions();
   clearAccelerators();
   std::vector<SimObjectPtr<GuiControl>> topDown = childSnapshot();
   std::reverse(topDown.begin(), topDown.end());
   for (const SimObjectPtr<GuiControl>& child : topDown)
   {
      if (child.isNull())
      {
         continue;
      }
      child->registerAccelerators();
      // Accelerators are registered from the top down and end at the first modal child, so keys
      // can't trigger controls beneath a modal dialog. Registering may delete the child, hence the
      // new null test.
      if (child.isNull() || (child->getControlProfile() && child->getControlProfile()->mModal) || child == first())
      {
         break;
      }
   }
   refreshMouseControl();
   fitToScreen();
}

GuiControl* GuiCanvas::getContentControl()
{
   return empty() ? nullptr : static_cast<GuiControl*>(first());
}

void GuiCanvas::pushDialogControl(GuiControl* control, S32 layer)
{
   control->setLayer(layer);
   addObject(control);
   // The new dialog starts at the end and is then put before the first child of a higher layer.
   // With layers 0, 0, 5 a push on layer 0 gives 0, 0, new, 5, so it lies above its equals. The
   // loop must end after the reorder, which changes the list being walked.
   for (SimObject* object : *this)
   {
      if (static_cast<GuiControl*>(object)->getLayer() > layer)
      {
         reOrder(control, object);
         break;
      }
   }
   // onDialogPush may run script that deletes the dialog, so what follows goes through this
   // pointer and not through control.
   SimObjectPtr<GuiControl> pushed = control;
   control->onDialogPush();
   if (!pushed.isNull())
   {
      if (GuiControl* tabable = pushed->findFirstTabable())
      {
         tabable->becomeFirstResponder();
      }
   }
   clearDirtyRegions();
   clearAccelerators();
   if (!empty())
   {
      static_cast<GuiControl*>(last())->registerAccelerators();
   }
   refreshMouseControl();
   // A modal dialog puts its own cursor on the platform's cursor stack; popDialogControl takes it
   // off again.
   if (!pushed.isNull() && pushed->getControlProfile() && pushed->getControlProfile()->mModal)
   {
      Input::pushCursor(ArrowCursor);
   }
}

// Takes one dialog off the canvas, or the top child when given null, and hands the focus and the
// accelerators to what is then on top.
void GuiCanvas::popDialogControl(GuiControl* control)
{
   if (empty())
   {
      return;
   }
   if (control)
   {
      if (control->getControlProfile() && control->getControlProfile()->mModal)
      {
         if (CursorManager* cursors = Input::getCursorManager())
         {
            cursors->popCursor();
         }
      }
      if (control->getGroup() != this)
      {
         return;
      }
   }
   else
   {
      control = static_cast<GuiControl*>(last());
   }
   SimObjectPtr<GuiControl> popped = control;
   control->onDialogPop();
   // If onDialogPop already deleted the dialog or moved it elsewhere, it is left as it is.
   // Otherwise it is kept in the GUI group, ready to be pushed again.
   if (!popped.isNull() && popped->getGroup() == this)
   {
      removeObject(popped);
      Sim::getGuiGroup()->addObject(popped);
   }
   if (empty())
   {
      setFirstResponderChild(nullptr);
   }
   else if (GuiControl* responder = static_cast<GuiControl*>(last())->getFirstResponder())
   {
      // The child that is now on top remembers which of its controls had the focus and gets it
      // back.
      responder->becomeFirstResponder();
   }
   clearDirtyRegions();
   clearAccelerators();
   if (!empty())
   {
      static_cast<GuiControl*>(last())->registerAccelerators();
   }
   refreshMouseControl();
}

void GuiCanvas::popDialogLayer(S32 layer)
{
   // Searches from the top and pops a single dialog. It returns right away, since the pop changes
   // the list and the index no longer fits. A layer without dialogs is left alone.
   for (U32 index = size(); index-- > 0;)
   {
      GuiControl* child = static_cast<GuiControl*>(at(index));
      if (child->getLayer() == layer)
      {
         popDialogControl(child);
         return;
      }
   }
}

// Returns true when the canvas used the event; false leaves it to the action maps. The first
// responder sees the raw event of any device before the canvas interprets it.
bool GuiCanvas::processInputEvent(const InputEvent* event)
{
   if (mFirstResponder && mFirstResponder->onInputEvent(*event))
   {
      return true;
   }
   if (event->deviceType == KeyboardDeviceType)
   {
      return processKeyEvent(event);
   }
   if (event->deviceType != MouseDeviceType || !mCursorOn)
   {
      return false;
   }
   mLastEvent.modifier = event->modifier;
   switch (event->objType)
   {
   case SI_XAXIS:
      return processMouseAxis(event, mCursorPosition.x, mBounds.extent.x);
   case SI_YAXIS:
      return processMouseAxis(event, mCursorPosition.y, mBounds.extent.y);
   case SI_ZAXIS:
      mLastEvent.mousePoint = getCursorPosition();
      // A wheel value of exactly 0 counts as up.
      if (event->fValue >= 0.0f)
      {
         dispatchMouseWheelUp(mLastEvent);
      }
      else
      {
         dispatchMouseWheelDown(mLastEvent);
      }
      // The action maps hear the wheel too.
      return false;
   case SI_BUTTON:
      break;
   default:
      return false;
   }
   mLastEvent.mousePoint = getCursorPosition();
   // Stored on releases as well as presses, so the distance in processMouseMoveEvent is measured
   // from the latest button event of either kind.
   mLastMouseDownPoint = mCursorPosition;
   const bool make = event->action == SI_MAKE;
   switch (event->objInst)
   {
   case KEY_BUTTON0:
      processButton(make, mLeftLast, &GuiCanvas::dispatchMouseDown, &GuiCanvas::dispatchMouseUp);
      return true;
   case KEY_BUTTON0 + 1:
      processButton(make, mRightLast, &GuiCanvas::dispatchRightMouseDown, &GuiCanvas::dispatchRightMouseUp);
      return true;
   case KEY_BUTTON0 + 2:
      processButton(make, mMiddleLast, &GuiCanvas::dispatchMiddleMouseDown, &GuiCanvas::dispatchMiddleMouseUp);
      return true;
   default:
      return false;
   }
}

// A key press is offered to the first responder, then to Tab handling, then to the accelerators,
// and the first taker ends it. Releases follow the same order without Tab.
bool GuiCanvas::processKeyEvent(const InputEvent* event)
{
   mLastEvent.ascii = event->ascii;
   mLastEvent.modifier = event->modifier;
   mLastEvent.keyCode = U8(event->objInst);
   // Accelerators name "shift", not the left or right key.
   U32 modifier = event->modifier;
   // Each of these masks holds the left and the right key. If either bit is set both are, so a
   // press of left shift alone equals an accelerator stored with the full mask.
   for (U32 pair : {U32(SI_SHIFT), U32(SI_CTRL), U32(SI_ALT)})
   {
      if (modifier & pair)
      {
         modifier |= pair;
      }
   }
   switch (event->action)
   {
   case SI_MAKE:
   {
      if (mFirstResponder && mFirstResponder->onKeyDown(mLastEvent))
      {
         return true;
      }
      // Plain Tab goes forward and shifted Tab back; with only Ctrl or Alt held the key falls
      // through to the accelerators. It falls through too when there is no other control to move
      // to.
      if (mCursorOn && event->objInst == KEY_TAB && !empty())
      {
         if (event->modifier & SI_SHIFT)
         {
            if (tabPrev())
            {
               return true;
            }
         }
         else if (event->modifier == 0 && tabNext())
         {
            return true;
         }
      }
      if (const AcceleratorEntry* entry = findAccelerator(event->objInst, modifier))
      {
         // The entry is copied because the key press may open or close a dialog, which rebuilds
         // the accelerator list and leaves the pointer dangling.
         const AcceleratorEntry found = *entry;
         found.control->acceleratorKeyPress(found.index);
         return true;
      }
      return false;
   }
   case SI_BREAK:
   {
      if (mFirstResponder && mFirstResponder->onKeyUp(mLastEvent))
      {
         return true;
      }
      if (const AcceleratorEntry* entry = findAccelerator(event->objInst, modifier))
      {
         const AcceleratorEntry found = *entry;
         found.control->acceleratorKeyRelease(found.index);
         return true;
      }
      return false;
   }
   case SI_REPEAT:
      // For repeats the accelerators come before the first responder, the reverse of the order for
      // a press, and the event counts as used either way.
      if (const AcceleratorEntry* entry = findAccelerator(event->objInst, modifier))
      {
         const AcceleratorEntry found = *entry;
         found.control->acceleratorKeyPress(found.index);
      }
      else if (mFirstResponder)
      {
         mFirstResponder->onKeyRepeat(mLastEvent);
      }
      return true;
   default:
      return false;
   }
}

const GuiCanvas::AcceleratorEntry* GuiCanvas::findAccelerator(U32 keyCode, U32 modifier) const
{
   for (const AcceleratorEntry& entry : mAccelerators)
   {
      // The first entry registered for a key wins. Entries whose control has been deleted are
      // skipped, so callers may use the control without a test.
      if (entry.keyCode == keyCode && entry.modifier == modifier && !entry.control.isNull())
      {
         return &entry;
      }
   }
   return nullptr;
}

void GuiCanvas::addAcceleratorKey(GuiControl* control, U32 index, U32 keyCode, U32 modifier)
{
   if (!control || keyCode == 0)
   {
      return;
   }
   mAccelerators.push_back(AcceleratorEntry{control, index, keyCode, modifier});
}

// Handles relative motion on one axis, keeping the cursor on whole pixels from 0 to limit - 1.
// With factor 1, coordinate 100 and a value of 5 give 105. Motion that does not reach another
// pixel is dropped and not dispatched. The clamp needs a limit of at least 1.
bool GuiCanvas::processMouseAxis(const InputEvent* event, F32& coordinate, S32 limit)
{
   const S32 before = S32(coordinate);
   const S32 after = std::clamp(S32(coordinate + mCursorMotionFactor * event->fValue), 0, limit - 1);
   coordinate = F32(after);
   if (after == before)
   {
      return true;
   }
   mLastEvent.mousePoint = getCursorPosition();
   // While a journal is played back no real mouse moves, so the system cursor is made to follow.
   if (Game && Game->isJournalReading())
   {
      Input::setCursorPos(mLastEvent.mousePoint.x, mLastEvent.mousePoint.y);
   }
   dispatchMove();
   return true;
}

void GuiCanvas::setFirstResponderChild(GuiControl* child)
{
   // Held weakly since the parent's change of focus may delete it. The old control is told only
   // after the new one is in place, and not at all when the focus stayed where it was.
   SimObjectPtr<GuiControl> old = mFirstResponder;
   Parent::setFirstResponderChild(child);
   if (!old.isNull() && old != mFirstResponder)
   {
      old->onLoseFirstResponder();
   }
}

// Looks for the next stop inside the top child only, so Tab never leaves the top dialog, and wraps
// to its first stop at the end. False means the focus had nowhere else to go.
bool GuiCanvas::tabNext()
{
   if (empty())
   {
      return false;
   }
   GuiControl* top = static_cast<GuiControl*>(last());
   GuiControl* next = top->findNextTabable(mFirstResponder, true);
   if (!next)
   {
      next = top->findFirstTabable();
   }
   if (!next || next == mFirstResponder)
   {
      return false;
   }
   next->becomeFirstResponder();
   return true;
}

bool GuiCanvas::tabPrev()
{
   if (empty())
   {
      return false;
   }
   GuiControl* top = static_cast<GuiControl*>(last());
   GuiControl* prev = top->findPrevTabable(mFirstResponder, true);
   if (!prev)
   {
      prev = top->findLastTabable(true);
   }
   if (!prev || prev == mFirstResponder)
   {
      return false;
   }
   SimObjectPtr<GuiControl> old = mFirstResponder;
   prev->becomeFirstResponder();
   if (!old.isNull())
   {
      old->onLoseFirstResponder();
   }
   return true;
}

void GuiCanvas::setCanvasCursor(GuiCursor* cursor)
{
   mDefaultCursor = cursor;
   // The canvas draws its own cursor in this state, so the system one is hidden to avoid showing
   // two.
   if (mShowCursor)
   {
      Input::showSystemCursor(false);
   }
}

void GuiCanvas::setCursorEnabled(bool on)
{
   mCursorOn = on;
   if (!on)
   {
      // The control is forgotten without an onMouseLeave call.
      mMouseOverControl = nullptr;
   }
}

void GuiCanvas::setCursorPosition(const Point2I& position)
{
   mCursorPosition = Point2F(F32(position.x), F32(position.y));
   Input::setCursorPos(position.x, position.y);
}

void GuiCanvas::showPlatformCursor(bool show)
{
   mShowCursor = show;
   Input::showSystemCursor(show);
}

void GuiCanvas::processButton(bool make, bool& lastFlag, void (GuiCanvas::*down)(const GuiEventInfo&),
                              void (GuiCanvas::*up)(const GuiEventInfo&))
{
   if (!make)
   {
      (this->*up)(mLastEvent);
      return;
   }
   const U32 now = Platform::getVirtualTime();
   // The count grows while each press follows the last within the double-click time. With a limit
   // of 500, presses at 1000, 1300 and 1900 count as 1, 2 and 1.
   if (lastFlag)
   {
      // Unsigned difference: a clock that wrapped still measures the gap.
      mClickCount = now - mLastMouseDownTime > mDoubleClickTime ? 1 : U8(mClickCount + 1);
   }
   else
   {
      lastFlag = true;
      mClickCount = 1;
   }
   mLastMouseDownTime = now;
   mLastEvent.mouseClickCount = mClickCount;
   (this->*down)(mLastEvent);
}

// Handles absolute positions. The factor scales the step from the old position to the reported
// one: with 0.5, a cursor at 100 and an event at 200 end at 150.
void GuiCanvas::processMouseMoveEvent(const MouseMoveEvent* event)
{
   if (!mCursorOn)
   {
      return;
   }
   mLastEvent.modifier = event->modifier;
   mCursorPosition.x += (F32(event->xPos) - mCursorPosition.x) * mCursorMotionFactor;
   mCursorPosition.y += (F32(event->yPos) - mCursorPosition.y) * mCursorMotionFactor;
   // The preference counts as true when unset, so positions outside the canvas are kept unless a
   // script turns it off.
   if (!Con::getBoolVariable("$pref::Gui::noClampOrbrixCursorToWindow", true))
   {
      mCursorPosition.x = F32(std::clamp(S32(mCursorPosition.x), 0, mBounds.extent.x - 1));
      mCursorPosition.y = F32(std::clamp(S32(mCursorPosition.y), 0, mBounds.extent.y - 1));
   }
   mLastEvent.mousePoint = getCursorPosition();
   const S32 movedX = std::abs(S32(mCursorPosition.x) - S32(mLastMouseDownPoint.x));
   const S32 movedY = std::abs(S32(mCursorPosition.y) - S32(mLastMouseDownPoint.y));
   if (movedX > mDoubleClickWidth || movedY > mDoubleClickHeight)
   {
      mMiddleLast = false;
      mRightLast = false;
   }
   dispatchMove();
}

void GuiCanvas::dispatchMove()
{
   // With several buttons held, one kind of drag is sent: left goes before right, and right before
   // middle.
   if (mLeftDown)
   {
      dispatchMouseDragged(mLastEvent);
   }
   else if (mRightDown)
   {
      dispatchRightMouseDragged(mLastEvent);
   }
   else if (mMiddleDown)
   {
      dispatchMiddleMouseDragged(mLastEvent);
   }
   else
   {
      dispatchMouseMove(mLastEvent);
   }
}

// Offers the event to the layers from top to bottom, to the control each one has at the point,
// until one uses it. Returns that control, or null when the event fell through them all.
template <typename Handler>
GuiControl* GuiCanvas::dispatchLayered(const GuiEventInfo& event, Handler handler, bool moving)
{
   std::vector<SimObjectPtr<GuiControl>> children = childSnapshot();
   for (auto child = children.rbegin(); child != children.rend(); ++child)
   {
      if (child->isNull() || (*child)->getGroup() != this)
      {
         continue;
      }
      SimObjectPtr<GuiControl> hit = (*child)->findHitControlAt(event.mousePoint, event.mousePoint, -1);
      if (hit.isNull())
      {
         continue;
      }
      const bool modal = hit->getControlProfile() && hit->getControlProfile()->mModal;
      // Inactive controls let the event through to lower layers, except modal ones, which still
      // stop it.
      if (!hit->isActive() && !modal)
      {
         continue;
      }
      const Point2I childPoint((*child)->globalToLocalCoord(event.mousePoint));
      // When the point hit only a container's bare area and it does not claim such presses, the
      // layer below gets its turn. The control named ConsoleDlg is exempt and keeps them.
      if (hit == *child && hit->isContainer() && !hit->takesPressAt(childPoint) &&
          !(hit->getName() && std::strcmp(hit->getName(), "ConsoleDlg") == 0))
      {
         continue;
      }
      // A scene window that is not modal says itself whether one of its objects used the event,
      // so a click it leaves falls through to the layers below. Its profile's modal flag does
      // not count here: every scene layer's profile is modal.
      const o2dSceneWindow* sceneWindow =
         std::strcmp(hit->getClassName(), "o2dSceneWindow") == 0 ? dynamic_cast<o2dSceneWindow*>(&*hit) : nullptr;
      if (sceneWindow == nullptr || sceneWindow->isModal())
      {
         hit->setMouseEventConsumed(true);
      }
      // On a move the old control hears that the mouse left and the hit one that it entered, even
      // when both are the same. The pointer is then empty until dispatchTo stores the control that
      // used the event.
      if (moving)
      {
         if (!mMouseOverControl.isNull())
         {
            mMouseOverControl->onMouseLeave(event);
         }
         mMouseOverControl = nullptr;
         if (!hit.isNull())
         {
            hit->onMouseEnter(event);
         }
      }
      // The enter and leave calls may have deleted the control, and so may the handler, hence a
      // null test after each.
      if (!hit.isNull())
      {
         ((*hit).*handler)(event);
      }
      if (!hit.isNull() && hit->takeMouseEventConsumed())
      {
         return hit;
      }
   }
   return nullptr;
}

// Follows the mouse while a control holds the lock. Only that control hears of entering and
// leaving, when the mouse crosses its edge; others get no call, though mMouseOverControl still
// tracks them. The caller makes sure that a lock exists.
void GuiCanvas::checkLockMouseMove(const GuiEventInfo& event)
{
   GuiControl* hit = findHitControlAt(event.mousePoint, event.mousePoint, -1);
   if (hit == mMouseOverControl)
   {
      return;
   }
   if (mMouseOverControl == mMouseLockedControl)
   {
      mMouseLockedControl->onMouseLeave(event);
   }
   else if (hit && hit == mMouseLockedControl)
   {
      hit->onMouseEnter(event);
   }
   mMouseOverControl = hit;
}

// Sends the event to the control holding the mouse lock if there is one, and otherwise down
// through the layers. In the second case the control that used it becomes the one under the mouse;
// if none did, the old one stays.
template <typename Handler>
void GuiCanvas::dispatchTo(const GuiEventInfo& event, Handler handler, bool checkLock)
{
   if (!mMouseLockedControl.isNull())
   {
      if (checkLock)
      {
         checkLockMouseMove(event);
      }
      // Tested again because the enter or leave call may have deleted the control or released the
      // lock.
      if (!mMouseLockedControl.isNull())
      {
         ((*mMouseLockedControl).*handler)(event);
      }
      return;
   }
   bool moving = false;
   // Only handlers of this type can be compared with onMouseMove; for other types the test would
   // not compile.
   if constexpr (std::is_same_v<Handler, MouseHandler>)
   {
      moving = handler == &GuiControl::onMouseMove;
   }
   if (GuiControl* user = dispatchLayered(event, handler, moving))
   {
      mMouseOverControl = user;
   }
}

void GuiCanvas::dispatchMouseDown(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   // Set before the handlers run, so any move from now on is sent as a drag.
   mLeftDown = true;
   if (!mMouseLockedControl.isNull())
   {
      mMouseLockedControl->onMouseDown(event);
   }
   else
   {
      dispatchLayered(event, &GuiControl::onMouseDown, false);
   }
   if (!mMouseOverControl.isNull())
   {
      mMouseOverClicked = true;
   }
}

void GuiCanvas::dispatchMouseUp(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   mLeftDown = false;
   // The script function hears of every left release before the controls do, whether or not one of
   // them uses it. The point is passed as text with decimals, such as "100.000000 50.000000".
   if (Con::isFunction("rootMouseClicked"))
   {
      char modifier[16];
      char point[64];
      char clicks[16];
      std::snprintf(modifier, sizeof(modifier), "%d", event.modifier);
      std::snprintf(point, sizeof(point), "%f %f", F32(event.mousePoint.x), F32(event.mousePoint.y));
      std::snprintf(clicks, sizeof(clicks), "%d", event.mouseClickCount);
      Con::callFunction(4, "rootMouseClicked", modifier, point, clicks);
   }
   dispatchTo(event, &GuiControl::onMouseUp, false);
}

void GuiCanvas::dispatchMouseMove(const GuiEventInfo& event)
{
   // Moves and drags ask for the lock check because they can cross the edge of the locked control;
   // presses, releases and the wheel do not.
   dispatchTo(event, &GuiControl::onMouseMove, true);
}

void GuiCanvas::dispatchMouseDragged(const GuiEventInfo& event)
{
   dispatchTo(event, &GuiControl::onMouseDragged, true);
}

void GuiCanvas::dispatchRightMouseDown(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   mRightDown = true;
   dispatchTo(event, &GuiControl::onRightMouseDown, false);
}

void GuiCanvas::dispatchRightMouseUp(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   mRightDown = false;
   dispatchTo(event, &GuiControl::onRightMouseUp, false);
}

void GuiCanvas::dispatchRightMouseDragged(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   dispatchTo(event, &GuiControl::onRightMouseDragged, true);
}

void GuiCanvas::dispatchMiddleMouseDown(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   mMiddleDown = true;
   dispatchTo(event, &GuiControl::onMiddleMouseDown, false);
}

void GuiCanvas::dispatchMiddleMouseUp(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   mMiddleDown = false;
   dispatchTo(event, &GuiControl::onMiddleMouseUp, false);
}

void GuiCanvas::dispatchMiddleMouseDragged(const GuiEventInfo& event)
{
   mPreviousMouseTime = Platform::getVirtualTime();
   dispatchTo(event, &GuiControl::onMiddleMouseDragged, true);
}

void GuiCanvas::dispatchMouseWheelUp(const GuiEventInfo& event)
{
   dispatchTo(event, &GuiControl::onMouseWheelUp, false);
}

void GuiCanvas::dispatchMouseWheelDown(const GuiEventInfo& event)
{
   dispatchTo(event, &GuiControl::onMouseWheelDown, false);
}

// Brings the control under the mouse up to date without a mouse move, for when controls appeared
// or vanished beneath a resting cursor. Leave and enter are sent only if the control really
// changed.
void GuiCanvas::updateMouseControl(const GuiEventInfo& event)
{
   if (empty())
   {
      mMouseOverControl = nullptr;
      return;
   }
   GuiControl* hit = findHitControlAt(event.mousePoint, event.mousePoint, -1);
   if (hit == mMouseOverControl)
   {
      return;
   }
   if (!mMouseOverControl.isNull())
   {
      mMouseOverControl->onMouseLeave(event);
   }
   mMouseOverControl = hit;
   if (hit)
   {
      hit->onMouseEnter(event);
   }
}

void GuiCanvas::refreshMouseControl()
{
   GuiEventInfo event;
   event.mousePoint = getCursorPosition();
   updateMouseControl(event);
}

void GuiCanvas::mouseLock(GuiControl* control)
{
   // The first holder keeps the lock; a request by another control is ignored until mouseUnlock.
   if (!mMouseLockedControl.isNull())
   {
      return;
   }
   mMouseLockedControl = control;
   // The control under the mouse gets its leave call now, as further events go to the lock holder.
   if (!mMouseOverControl.isNull() && mMouseOverControl != mMouseLockedControl)
   {
      GuiEventInfo event;
      event.mousePoint = getCursorPosition();
      mMouseOverControl->onMouseLeave(event);
   }
}

void GuiCanvas::mouseUnlock(GuiControl* control)
{
   // Only the holder can release the lock, so a control may call this without knowing whether its
   // own request succeeded.
   if (mMouseLockedControl.isNull() || mMouseLockedControl != control)
   {
      return;
   }
   GuiEventInfo event;
   event.mousePoint = getCursorPosition();
   GuiControl* hit = findHitControlAt(event.mousePoint, event.mousePoint, -1);
   // If the mouse has moved off the holder meanwhile, the control now under it gets its enter
   // call. The lock is still held during that call, so a mouseLock made there has no effect.
   if (hit != mMouseLockedControl)
   {
      mMouseOverControl = hit;
      mMouseOverClicked = false;
      if (!mMouseOverControl.isNull())
      {
         mMouseOverControl->onMouseEnter(event);
      }
   }
   mMouseLockedControl = nullptr;
}

namespace
{
   GuiControl* findControl(const char* handle)
   {
      // Null both when nothing has this name or id and when the object found is not a control.
      return dynamic_cast<GuiControl*>(Sim::findObject(handle));
   }
}

ConsoleMethod(GuiCanvas, getContent, S32, 2, 2, "() The content control's id, -1 without one.")
{
   GuiControl* content = object->getContentControl();
   return content ? S32(content->getId()) : -1;
}

ConsoleMethod(GuiCanvas, setContent, void, 3, 3, "(ctrl) Sets the content control.")
{
   if (!argv[2][0])
   {
      return;
   }
   GuiControl* control = findControl(argv[2]);
   if (!control)
   {
      Con::print("%s(): Invalid control: %s", argv[0], argv[2]);
      return;
   }
   object->setContentControl(control);
}

ConsoleMethod(GuiCanvas, pushDialog, void, 3, 4, "(ctrl, [layer]) Pushes a dialog on a layer.")
{
   GuiControl* control = findControl(argv[2]);
   if (!control)
   {
      Con::print("%s(): Invalid control: %s", argv[0], argv[2]);
      return;
   }
   // Without a layer argument the dialog goes on layer 0, the layer that popDialog empties from
   // when called without a control.
   object->pushDialogControl(control, argc == 4 ? strToInt(argv[3]) : 0);
}

ConsoleMethod(GuiCanvas, popDialog, void, 2, 3, "([ctrl]) Pops a dialog, or the top one of layer 0.")
{
   if (argc == 3)
   {
      GuiControl* control = findControl(argv[2]);
      if (!control)
      {
         Con::print("%s(): Invalid control: %s", argv[0], argv[2]);
         return;
      }
      object->popDialogControl(control);
      return;
   }
   // Goes by layer rather than passing null to popDialogControl, which would take the top child of
   // whatever layer.
   object->popDialogLayer(0);
}

ConsoleMethod(GuiCanvas, popLayer, void, 2, 3, "([layer]) Pops the top dialog of a layer.")
{
   object->popDialogLayer(argc == 3 ? strToInt(argv[2]) : 0);
}

ConsoleMethod(GuiCanvas, renderFront, void, 3, 3, "(bool) Draws into the front buffer, without swapping.")
{
   object->setRenderFront(strToBool(argv[2]));
}

ConsoleMethod(GuiCanvas, cursorOn, void, 2, 2, "() The canvas tracks and dispatches the mouse.")
{
   object->setCursorEnabled(true);
}

ConsoleMethod(GuiCanvas, cursorOff, void, 2, 2, "() The mouse is left to the action maps.")
{
   object->setCursorEnabled(false);
}

ConsoleMethod(GuiCanvas, setCursor, void, 3, 3, "(cursor) The default cursor; \"\" clears it.")
{
   if (!argv[2][0])
   {
      object->setCanvasCursor(nullptr);
      return;
   }
   GuiCursor* cursor = dynamic_cast<GuiCursor*>(Sim::findObject(argv[2]));
   if (!cursor)
   {
      Con::print("%s is not a valid cursor.", argv[2]);
      return;
   }
   object->setCanvasCursor(cursor);
}

ConsoleMethod(GuiCanvas, showCursor, void, 2, 2, "() Shows the cursor.")
{
   object->showPlatformCursor(true);
}

ConsoleMethod(GuiCanvas, hideCursor, void, 2, 2, "() Hides the cursor.")
{
   object->showPlatformCursor(false);
}

ConsoleMethod(GuiCanvas, isCursorOn, bool, 2, 2, "() Whether the canvas tracks the mouse.")
{
   return object->isCursorEnabled();
}

ConsoleMethod(GuiCanvas, setDoubleClickDelay, void, 3, 3, "(ms) The longest gap between the clicks of a double click.")
{
   object->setDoubleClickTime(U32(strToInt(argv[2])));
}

ConsoleMethod(GuiCanvas, setDoubleClickMoveBuffer, void, 4, 4, "(width, height) How far the mouse may move between the clicks of a double click.")
{
   // Fractions are cut off, so "3.9" becomes 3 pixels.
   object->setDoubleClickMoveBuffer(S32(std::atof(argv[2])), S32(std::atof(argv[3])));
}

ConsoleMethod(GuiCanvas, getCursorPos, const char*, 2, 2, "() The cursor position as \"x y\".")
{
   const Point2I position = object->getCursorPosition();
   // Two integers of up to 11 characters, a space and the terminator need 24 bytes, so 32 are
   // enough.
   char* buffer = Con::allocReturnBuffer(32);
   std::snprintf(buffer, 32, "%d %d", position.x, position.y);
   return buffer;
}

ConsoleMethod(GuiCanvas, setCursorPos, void, 3, 4, "(x, y) or (\"x y\") Moves the cursor.")
{
   Point2I position(0, 0);
   if (argc == 4)
   {
      position = Point2I(strToInt(argv[2]), strToInt(argv[3]));
   }
   else
   {
      // Values missing from the string stay at 0: "40" moves the cursor to (40, 0).
      std::sscanf(argv[2], "%d %d", &position.x, &position.y);
   }
   object->setCursorPosition(position);
}

ConsoleMethod(GuiCanvas, getMouseControl, S32, 2, 2, "() The id of the control under the mouse, 0 without one.")
{
   GuiControl* control = object->getMouseOverControl();
   // No control gives 0 here, while getContent answers -1.
   return control ? S32(control->getId()) : 0;
}

ConsoleMethod(GuiCanvas, repaint, void, 2, 2, "() Draws a whole frame now.")
{
   object->paint();
}

ConsoleMethod(GuiCanvas, reset, void, 2, 2, "() The next frame repaints everything.")
{
   object->clearDirtyRegions();
}

ConsoleFunction(createCanvas, bool, 2, 2, "(title) Opens the window and creates the canvas.")
{
   // Plain console functions have no object, so their arguments start at argv[1] instead of
   // argv[2].
   return GuiCanvas::create(argv[1]);
}

ConsoleFunction(setCanvasTitle, void, 2, 2, "(title) Sets the window's title.")
{
   // An empty title is ignored and the old one stays.
   if (argv[1][0])
   {
      Platform::setWindowTitle(argv[1]);
   }
}

// The list holds the methods and the two free functions defined above; a new one needs its entry
// here.
void registerGuiCanvasMethods()
{
   ConsoleDeclareMethod(GuiCanvas, getContent);
   ConsoleDeclareMethod(GuiCanvas, setContent);
   ConsoleDeclareMethod(GuiCanvas, pushDialog);
   ConsoleDeclareMethod(GuiCanvas, popDialog);
   ConsoleDeclareMethod(GuiCanvas, popLayer);
   ConsoleDeclareMethod(GuiCanvas, renderFront);
   ConsoleDeclareMethod(GuiCanvas, cursorOn);
   ConsoleDeclareMethod(GuiCanvas, cursorOff);
   ConsoleDeclareMethod(GuiCanvas, setCursor);
   ConsoleDeclareMethod(GuiCanvas, showCursor);
   ConsoleDeclareMethod(GuiCanvas, hideCursor);
   ConsoleDeclareMethod(GuiCanvas, isCursorOn);
   ConsoleDeclareMethod(GuiCanvas, setDoubleClickDelay);
   ConsoleDeclareMethod(GuiCanvas, setDoubleClickMoveBuffer);
   ConsoleDeclareMethod(GuiCanvas, getCursorPos);
   ConsoleDeclareMethod(GuiCanvas, setCursorPos);
   ConsoleDeclareMethod(GuiCanvas, getMouseControl);
   ConsoleDeclareMethod(GuiCanvas, repaint);
   ConsoleDeclareMethod(GuiCanvas, reset);
   ConsoleDeclare(createCanvas);
   ConsoleDeclare(setCanvasTitle);
}
