/*
 * Draws a titled window from a bitmap skin and lets the user move, resize, minimize, maximize and
 * close it, or pass to a sibling window with Ctrl+Tab. onWake cuts the skin into pieces and
 * derives the title height and resize zones that hit tests and drawing then use. A mouse press
 * records what was grabbed, drags work from the bounds held at that press, and the release carries
 * out a button's action. Resizing, reordering and the close command may delete the window, so the
 * methods hold a SimObjectPtr across such calls or touch nothing afterwards.
 */
#include "gui/controls/guiWindowCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "math/mathTypes.h"
#include "platform/keyCodes.h"
#include "platform/platformInput.h"
#include "windows/winCursorManager.h"

#include <algorithm>

ImplementConsoleClass(GuiWindowCtrl);

namespace
{
   // One more than the highest piece below, BottomRight. skinRects and onWake turn down a skin
   // with fewer pieces, so every SkinPiece is a valid index once they succeed.
   constexpr U32 SkinPieces = 23;

   // Skin pieces: each button has a normal and a pressed piece.
   enum SkinPiece
   {
      // The pressed piece of a button directly follows its normal one, so MaximizeButton is 3 and
      // its pressed look 4. A title takes three pieces in a row: left end, right end and the
      // middle that is stretched, which makes 12, 13 and 14 for the active title.
      CloseButton = 0,
      MaximizeButton = 3,
      RestoreButton = 6,
      MinimizeButton = 9,
      ActiveTitle = 12,
      InactiveTitle = 15,
      LeftEdge = 18,
      RightEdge = 19,
      BottomLeft = 20,
      BottomEdge = 21,
      BottomRight = 22
   };

   // Minimized windows are this wide, in columns this far apart.
   constexpr S32 MinimizedWidth = 98;
   // Two pixels more than the width, which leaves a gap between neighbours.
   constexpr S32 MinimizedColumn = 100;
   // Slots of minimized windows that fit the mask; a window past them takes the last slot.
   constexpr S32 MinimizeSlots = 32;

   // Clears the record of a pushed shape even when there is no cursor manager, so that getCursor
   // starts again from "none pushed".
   void popPushedCursor()
   {
      if (CursorManager* manager = Input::getCursorManager())
      {
         manager->popCursor();
      }
      GuiControl::smCursorChanged = -1;
   }

   ColorF modulationOf(const ColorI& color)
   {
      return ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
   }
}

GuiWindowCtrl::GuiWindowCtrl()
{
   mCloseCommand = StringTable::insert("");
   mBounds.extent.set(100, 200);
   mActive = true;
   mIsContainer = true;
}

GuiWindowCtrl::~GuiWindowCtrl() = default;

void GuiWindowCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("resizeWidth", TypeBool, Offset(mResizeWidth, GuiWindowCtrl));
   addField("resizeHeight", TypeBool, Offset(mResizeHeight, GuiWindowCtrl));
   addField("canMove", TypeBool, Offset(mCanMove, GuiWindowCtrl));
   addField("canClose", TypeBool, Offset(mCanClose, GuiWindowCtrl));
   addField("canMinimize", TypeBool, Offset(mCanMinimize, GuiWindowCtrl));
   addField("canMaximize", TypeBool, Offset(mCanMaximize, GuiWindowCtrl));
   addField("minSize", TypePoint2I, Offset(mMinSize, GuiWindowCtrl));
   addField("closeCommand", TypeString, Offset(mCloseCommand, GuiWindowCtrl));
}

// Gives null unless the profile holds a full skin. The rectangles stay the profile's own, and
// callers must test for null before they index them.
const Vector<RectI>* GuiWindowCtrl::skinRects() const
{
   return mProfile && mProfile->hasBitmapArray(SkinPieces) ? &mProfile->getBitmapArrayRects() : nullptr;
}

bool GuiWindowCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // A missing profile counts as zero pieces, so the one test below covers both failures and
   // mProfile can be used freely after it.
   const S32 pieces = mProfile ? mProfile->createBitmapArray() : 0;
   if (mProfile)
   {
      mWindowTexture = mProfile->getTexture();
   }
   if (pieces < S32(SkinPieces))
   {
      // Asleep again, so the wake that failed deletes the window.
      onSleep();
      return false;
   }
   const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
   // All three sizes follow from the close button's height: a button 16 high gives a title of 20
   // and resize zones of 10.
   mTitleHeight = rects[CloseButton].extent.y + 4;
   mResizeZoneWidth = mTitleHeight / 2;
   mResizeZoneHeight = mTitleHeight / 2;
   positionButtons();
   // The Ctrl+Tab index is the number of sibling windows with a first responder that come before
   // this one in the parent. A window without a first responder of its own keeps -1 and is never a
   // target. The index is fixed here because selectWindow later changes the order of the children.
   mWindowTabIndex = -1;
   GuiControl* parent = getParentControl();
   if (parent && mFirstResponder)
   {
      mWindowTabIndex = 0;
      for (SimObject* object : *parent)
      {
         if (object == this)
         {
            break;
         }
         GuiWindowCtrl* sibling = dynamic_cast<GuiWindowCtrl*>(object);
         if (sibling && sibling->getFirstResponder())
         {
            mWindowTabIndex++;
         }
      }
   }
   return true;
}

void GuiWindowCtrl::onSleep()
{
   mWindowTexture = TextureRef();
   Parent::onSleep();
}

// Places the buttons in local coordinates, from the right edge inwards when mAlignment is 0 and
// from the left edge otherwise. With a width of 200, buttons 16 wide and a text offset of 4, close
// lands at 180, maximize at 162 and minimize at 144; from the left they are close 4, minimize 22,
// maximize 40. Before the window is awake it does nothing, which is why onWake calls it too.
void GuiWindowCtrl::positionButtons()
{
   const Vector<RectI>* rects = skinRects();
   if (!mAwake || !rects)
   {
      return;
   }
   const Point2I size = (*rects)[CloseButton].extent;
   const Point2I text = mProfile->mTextOffset;
   const S32 step = size.x + 2;
   S32 closeX = 0;
   S32 minimizeX = 0;
   S32 maximizeX = 0;
   if (mProfile->mAlignment == 0)
   {
      closeX = mBounds.extent.x - size.x - text.x;
      maximizeX = closeX - step;
      minimizeX = maximizeX - step;
   }
   else
   {
      closeX = text.x;
      minimizeX = closeX + step;
      maximizeX = closeX + 2 * step;
   }
   mCloseRect = RectI(closeX, text.y, size.x, size.y);
   mMinimizeRect = RectI(minimizeX, text.y, size.x, size.y);
   mMaximizeRect = RectI(maximizeX, text.y, size.x, size.y);
}

void GuiWindowCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   // The parent's resize may delete this window. The buttons are placed only if it survived, since
   // their positions depend on the new width.
   SimObjectPtr<GuiWindowCtrl> self = this;
   Parent::resizeTo(position, extent);
   if (self)
   {
      positionButtons();
   }
}

GuiControl* GuiWindowCtrl::findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer)
{
   // The children of a minimized window aren't drawn, so they must not receive the mouse either.
   if (mMinimized)
   {
      return this;
   }
   return Parent::findHitControlAt(point, canvasPoint, layer);
}

bool GuiWindowCtrl::isMinimized(S32& index) const
{
   // A hidden window gives up its slot to others. The index is written only when the result is
   // true.
   if (mMinimized && mVisible)
   {
      index = mMinimizeIndex;
      return true;
   }
   return false;
}

// Brings a window to the front of attention: the parent reorders it, then its own first responder
// is set again. The window may be gone after the reordering, so callers must check before they use
// it again.
void GuiWindowCtrl::selectWindow(GuiWindowCtrl* window)
{
   SimObjectPtr<GuiWindowCtrl> held = window;
   if (GuiControl* parent = window->getParentControl())
   {
      parent->reOrder(window, nullptr);
   }
   if (held)
   {
      held->setFirstResponderChild(held->getFirstResponder());
   }
}

void GuiWindowCtrl::onMouseDown(const GuiEventInfo& event)
{
   setUpdate();
   // onMouseDragged measures from this snapshot and not from the last drag event, so a window held
   // back by the parent's edge lines up with the pointer again when it returns.
   mPressBounds = mBounds;
   mMouseDownPosition = event.mousePoint;
   const Point2I local = globalToLocalCoord(event.mousePoint);
   SimObjectPtr<GuiWindowCtrl> self = this;
   selectWindow(this);
   if (!self)
   {
      return;
   }
   // The title strip is tested first, so a press there can start a button or a move but never a
   // resize. A minimized window is exactly as high as its title, which leaves it no resize zones.
   if (local.y < mTitleHeight)
   {
      if (mCanClose && mCloseRect.pointInRect(local))
      {
         mClosePressed = true;
      }
      else if (mCanMaximize && mMaximizeRect.pointInRect(local))
      {
         mMaximizePressed = true;
      }
      else if (mCanMinimize && mMinimizeRect.pointInRect(local))
      {
         mMinimizePressed = true;
      }
      else
      {
         mMovingWindow = mCanMove;
         mResizingWidth = false;
         mResizingHeight = false;
      }
   }
   else
   {
      mMovingWindow = false;
      mResizingWidth = mResizeWidth && local.x > mBounds.extent.x - mResizeZoneWidth;
      mResizingHeight = mResizeHeight && local.y > mBounds.extent.y - mResizeZoneHeight;
   }

   // Anything grabbed needs the mouse lock, so that drags and the release arrive here even when
   // the pointer has left the window. A press that grabbed nothing goes on to the child under it.
   if (mClosePressed || mMaximizePressed || mMinimizePressed || mMovingWindow || mResizingWidth || mResizingHeight)
   {
      mouseLock();
      return;
   }
   GuiControl* hit = findHitControlAt(local, event.mousePoint, -1);
   if (hit && hit != this)
   {
      hit->onMouseDown(event);
   }
}

void GuiWindowCtrl::onMouseDragged(const GuiEventInfo& event)
{
   GuiCanvas* canvas = getRootCanvas();
   if (!canvas)
   {
      return;
   }
   GuiControl* parent = getParentControl();
   const Point2I delta(event.mousePoint.x - mMouseDownPosition.x, event.mousePoint.y - mMouseDownPosition.y);
   Point2I position = mBounds.point;
   Point2I extent = mBounds.extent;
   if (mMovingWindow)
   {
      if (parent)
      {
         const Point2I& room = parent->getExtent();
         // The lower limit is applied last, so a window larger than its parent is pinned to 0
         // instead of going negative. A window 100 wide in a parent 640 wide can move from 0 to
         // 540.
         position.x = std::max(std::min(mPressBounds.point.x + delta.x, room.x - extent.x), 0);
         position.y = std::max(std::min(mPressBounds.point.y + delta.y, room.y - extent.y), 0);
      }
   }
   else if (mClosePressed || mMaximizePressed || mMinimizePressed)
   {
      // A held button only needs a redraw, because its pressed look depends on whether the pointer
      // is still over it.
      setUpdate();
      return;
   }
   else
   {
      if (!mResizingWidth && !mResizingHeight)
      {
         return;
      }
      if (mResizingWidth && parent)
      {
         // The minimum is applied after the parent's width and wins when the two conflict. Pressed
         // at 200 and dragged by 250 in a parent 300 wide, the window becomes 300 wide.
         extent.x = std::max(std::max(std::min(mPressBounds.extent.x + delta.x, parent->getExtent().x), mMinExtent.x), 0);
      }
      if (mResizingHeight && parent)
      {
         extent.y = std::max(std::max(std::min(mPressBounds.extent.y + delta.y, parent->getExtent().y), mMinExtent.y), 0);
      }
   }
   // The area being left has to be marked while mBounds still holds it; after resizeTo the old
   // place is no longer known.
   const Point2I global = localToGlobalCoord(Point2I(0, 0));
   canvas->markDirtyRegion(global.x, global.y, mBounds.extent.x, mBounds.extent.y);
   resizeTo(position, extent);
}

void GuiWindowCtrl::onMouseUp(const GuiEventInfo& event)
{
   // The flags are copied and cleared, and the mouse unlocked, before any action runs. A command
   // that deletes the window, or a window without a parent, therefore leaves no press or lock
   // behind.
   const bool closing = mClosePressed;
   const bool maximizing = mMaximizePressed;
   const bool minimizing = mMinimizePressed;
   mClosePressed = false;
   mMaximizePressed = false;
   mMinimizePressed = false;
   mouseUnlock();
   mMovingWindow = false;
   mResizingWidth = false;
   mResizingHeight = false;
   GuiControl* parent = getParentControl();
   if (!parent)
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // A resize may reach script in the parent, which may delete the window.
   SimObjectPtr<GuiWindowCtrl> self = this;
   // A button acts only if the release is also over it, so dragging off before letting go cancels
   // the press.
   if (closing && mCloseRect.pointInRect(local))
   {
      // The command may delete the window or its parent: nothing is touched after it.
      Con::evaluate(mCloseCommand);
   }
   else if (maximizing && mMaximizeRect.pointInRect(local))
   {
      if (mMaximized)
      {
         restore(parent);
         if (self)
         {
            mMaximized = false;
         }
         return;
      }
      // A minimized window already has its normal bounds in mRestoreBounds. Saving mBounds here
      // would replace them with the small title strip.
      if (mMinimized)
      {
         mMinimized = false;
      }
      else
      {
         mRestoreBounds = mBounds;
      }
      resizeTo(Point2I(0, 0), parent->getExtent());
      if (self)
      {
         mMaximized = true;
      }
   }
   else if (minimizing && mMinimizeRect.pointInRect(local))
   {
      if (mMinimized)
      {
         restore(parent);
         if (self)
         {
            mMinimized = false;
         }
      }
      else
      {
         minimize(parent);
      }
   }
}

void GuiWindowCtrl::minimize(const GuiControl* parent)
{
   const Point2I& room = parent->getExtent();
   // Checked before any state changes, so in a parent too small for one slot the window stays as
   // it was.
   if (room.x < MinimizedColumn || room.y < mTitleHeight + 3)
   {
      return;
   }
   // A maximized window keeps the bounds saved when it was maximized, so a later restore leads
   // back to those and not to the full parent.
   if (mMaximized)
   {
      mMaximized = false;
   }
   else
   {
      mRestoreBounds = mBounds;
   }
   // One bit stands for each occupied slot. With slots 0 and 2 in use the mask is 5, and the
   // search below stops at slot 1.
   U32 taken = 0;
   const U32 looked = std::min(parent->size(), U32(MinimizeSlots));
   for (U32 i = 0; i < looked; i++)
   {
      const GuiWindowCtrl* window = dynamic_cast<const GuiWindowCtrl*>(parent->at(i));
      S32 index = -1;
      if (window && window->isMinimized(index) && index >= 0 && index < MinimizeSlots)
      {
         taken |= 1u << index;
      }
   }
   S32 slot = 0;
   // The bound is tested first, since shifting a 32-bit value by 32 is undefined. With all bits
   // set the loop ends at 32.
   while (slot < MinimizeSlots && (taken & (1u << slot)))
   {
      slot++;
   }
   const S32 columns = std::max(room.x / MinimizedWidth + 2, 1);
   // Slots are counted from the bottom left. In a parent 640 by 480 with a title height of 20,
   // slot 0 lies at (2, 456) and slot 1 at (102, 456).
   const Point2I position((slot % columns) * MinimizedColumn + 2,
                          room.y - (slot / columns + 1) * (mTitleHeight + 2) - 2);
   SimObjectPtr<GuiWindowCtrl> self = this;
   resizeTo(position, Point2I(MinimizedWidth, mTitleHeight));
   if (self)
   {
      mMinimizeIndex = slot;
      mMinimized = true;
   }
}

// The saved position is fitted to the parent's present size, which may have shrunk since. Bounds
// saved at x 500 with width 200 come back at 440 in a parent 640 wide. The flags are left to the
// caller, which clears them only if the window still exists.
void GuiWindowCtrl::restore(const GuiControl* parent)
{
   const Point2I& room = parent->getExtent();
   const Point2I& extent = mRestoreBounds.extent;
   const Point2I position(std::max(std::min(mRestoreBounds.point.x, room.x - extent.x), 0),
                          std::max(std::min(mRestoreBounds.point.y, room.y - extent.y), 0));
   resizeTo(position, extent);
}

// Leaves the cursor arguments alone and works through the cursor manager's stack. smCursorChanged
// is shared by the controls and names the one shape pushed, or -1 for none.
void GuiWindowCtrl::getCursor(GuiCursor*&, bool&, const GuiEventInfo& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const bool inside = local.x >= 0 && local.y >= 0 && local.x < mBounds.extent.x && local.y < mBounds.extent.y;
   const bool rightZone = inside && local.x >= mBounds.extent.x - mResizeZoneWidth;
   const bool bottomZone = inside && local.y >= mBounds.extent.y - mResizeZoneHeight;
   S32 shape = -1;
   // The corner shape needs both directions to be resizable; with only one allowed, the corner
   // falls through to that direction's shape.
   if (rightZone && bottomZone && mResizeWidth && mResizeHeight)
   {
      shape = CursorManager::ResizeNWSE;
   }
   else if (bottomZone && mResizeHeight)
   {
      shape = CursorManager::ResizeHorz;
   }
   else if (rightZone && mResizeWidth)
   {
      shape = CursorManager::ResizeVert;
   }
   // Without this return each call over the same zone would push the shape again, and the single
   // pop would no longer balance it.
   if (shape == smCursorChanged)
   {
      return;
   }
   if (smCursorChanged != -1)
   {
      popPushedCursor();
   }
   if (shape != -1)
   {
      Input::pushCursor(shape);
      smCursorChanged = shape;
   }
}

bool GuiWindowCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
   {
      return true;
   }
   GuiControl* parent = getParentControl();
   if (!(event.modifier & SI_CTRL) || event.keyCode != KEY_TAB || !parent)
   {
      return Parent::onKeyDown(event);
   }
   GuiWindowCtrl* next = nullptr;
   GuiWindowCtrl* firstWindow = nullptr;
   for (SimObject* object : *parent)
   {
      GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(object);
      if (!window)
      {
         continue;
      }
      // Looks for the following index, not the following child, because selecting a window
      // reorders the children. With indices 0, 1 and 2, window 2 finds no 3 and wraps round to 0.
      // A window whose own index is -1 goes to index 0 as well.
      if (!next && window->mWindowTabIndex == mWindowTabIndex + 1)
      {
         next = window;
      }
      if (!firstWindow && window->mWindowTabIndex == 0)
      {
         firstWindow = window;
      }
   }
   if (!next)
   {
      if (!firstWindow || firstWindow == this)
      {
         return Parent::onKeyDown(event);
      }
      next = firstWindow;
   }
   selectWindow(next);
   return true;
}

// A search that starts inside the window forgets what it passed outside, so the focus never
// leaves the window.
GuiControl* GuiWindowCtrl::findNextTabable(GuiControl* current, bool)
{
   // A control outside this window ends the search with null and leaves mFirstResponder untouched.
   if (!controlIsChild(current))
   {
      return nullptr;
   }
   beginTabSearch();
   GuiControl* found = nullptr;
   for (SimObject* object : *this)
   {
      found = static_cast<GuiControl*>(object)->findNextTabable(current, false);
      if (found)
      {
         break;
      }
   }
   // No child came after the current one, so the search wraps round to the window's first.
   if (!found)
   {
      found = findFirstTabable();
   }
   mFirstResponder = found;
   return found;
}

GuiControl* GuiWindowCtrl::findPrevTabable(GuiControl* current, bool)
{
   if (!controlIsChild(current))
   {
      return nullptr;
   }
   beginTabSearch();
   GuiControl* found = nullptr;
   // The children are walked in the same order as when going forward; the direction lies in their
   // findPrevTabable. If nothing precedes the current control, the window's last one is taken.
   for (SimObject* object : *this)
   {
      found = static_cast<GuiControl*>(object)->findPrevTabable(current, false);
      if (found)
      {
         break;
      }
   }
   if (!found)
   {
      found = findLastTabable(true);
   }
   mFirstResponder = found;
   return found;
}

// Clears the modulation first, since the title text leaves its font colour set and would tint the
// button. The caller must have made sure of the skin, as the piece is used as an index unchecked.
void GuiWindowCtrl::drawButton(const Point2I& offset, const RectI& place, U32 piece)
{
   dgl::clearBitmapModulation();
   dgl::drawBitmapRegion(mWindowTexture.getRecord(), Point2I(offset.x + place.point.x, offset.y + place.point.y),
                         mProfile->getBitmapArrayRects()[piece]);
}

void GuiWindowCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const Vector<RectI>* skin = skinRects();
   if (!mProfile || !mProfile->getFont() || !skin)
   {
      Parent::onRender(offset, updateRect);
      return;
   }
   const Vector<RectI>& r = *skin;
   GuiCanvas* canvas = getRootCanvas();
   GuiControl* responder = canvas ? canvas->getFirstResponder() : nullptr;
   // The title looks active when the focus is inside this window, and also when nothing has the
   // focus or there is no canvas.
   const bool active = !responder || controlIsChild(responder);
   const U32 title = active ? ActiveTitle : InactiveTitle;
   const RectI& titleLeft = r[title];
   const RectI& titleRight = r[title + 1];
   const RectI& titleEdge = r[title + 2];
   const Point2I& extent = mBounds.extent;

   dgl::drawRectFill(RectI(offset.x + r[LeftEdge].extent.x, offset.y + titleEdge.extent.y,
                           extent.x - r[LeftEdge].extent.x - r[RightEdge].extent.x,
                           extent.y - titleEdge.extent.y - r[BottomEdge].extent.y),
                     mProfile->mFillColor);

   dgl::clearBitmapModulation();
   const TextureRecord* texture = mWindowTexture.getRecord();
   dgl::drawBitmapRegion(texture, offset, titleLeft);
   dgl::drawBitmapRegion(texture, Point2I(offset.x + extent.x - titleRight.extent.x, offset.y), titleRight);
   // The stretched source leaves out one pixel at each end, so the piece's border columns aren't
   // spread along the title: a piece 8 wide is stretched from its middle 6. The side and bottom
   // edges do the same along their own length.
   dgl::drawBitmapStretchRegion(
      texture,
      RectI(offset.x + titleLeft.extent.x, offset.y, extent.x - titleLeft.extent.x - titleRight.extent.x, titleEdge.extent.y),
      RectI(titleEdge.point.x + 1, titleEdge.point.y, titleEdge.extent.x - 2, titleEdge.extent.y));
   const RectI& left = r[LeftEdge];
   const RectI& right = r[RightEdge];
   const RectI& bottomLeft = r[BottomLeft];
   const RectI& bottom = r[BottomEdge];
   const RectI& bottomRight = r[BottomRight];
   dgl::drawBitmapStretchRegion(texture,
                                RectI(offset.x, offset.y + titleLeft.extent.y, left.extent.x,
                                      extent.y - titleLeft.extent.y - bottomLeft.extent.y),
                                RectI(left.point.x, left.point.y + 1, left.extent.x, left.extent.y - 2));
   dgl::drawBitmapStretchRegion(texture,
                                RectI(offset.x + extent.x - right.extent.x, offset.y + titleRight.extent.y,
                                      right.extent.x, extent.y - titleRight.extent.y - bottomRight.extent.y),
                                RectI(right.point.x, right.point.y + 1, right.extent.x, right.extent.y - 2));
   dgl::drawBitmapRegion(texture, Point2I(offset.x, offset.y + extent.y - bottomLeft.extent.y), bottomLeft);
   dgl::drawBitmapRegion(texture,
                         Point2I(offset.x + extent.x - bottomRight.extent.x, offset.y + extent.y - bottomRight.extent.y),
                         bottomRight);
   dgl::drawBitmapStretchRegion(texture,
                                RectI(offset.x + bottomLeft.extent.x, offset.y + extent.y - bottom.extent.y,
                                      extent.x - bottomLeft.extent.x - bottomRight.extent.x, bottom.extent.y),
                                RectI(bottom.point.x + 1, bottom.point.y, bottom.extent.x - 2, bottom.extent.y));

   const UTF8* text = reinterpret_cast<const UTF8*>(getScriptValue());
   const S32 textWidth = S32(mProfile->getFont()->getTextWidth(text));
   const S32 inside = extent.x - left.extent.x - right.extent.x;
   S32 shift = 0;
   // Text too wide for the space gets no shift, so its beginning stays in view. With 180 inside
   // and text 60 wide, the shift is 120 for mAlignment 1, 60 for 2 and 0 otherwise.
   if (inside >= textWidth)
   {
      shift = mProfile->mAlignment == 1 ? inside - textWidth : mProfile->mAlignment == 2 ? (inside - textWidth) / 2 : 0;
   }
   if (GFont* font = getTextFont())
   {
      dgl::setBitmapModulation(modulationOf(mProfile->mFontColor));
      dgl::drawText(font, Point2I(offset.x + mProfile->mTextOffset.x + shift, offset.y + mProfile->mTextOffset.y), text);
   }

   // Without a canvas the point lies just outside the window's corner.
   const Point2I cursor = canvas ? globalToLocalCoord(canvas->getCursorPosition()) : Point2I(-1, -1);
   if (mCanClose)
   {
      // The pressed piece shows under the same condition that onMouseUp acts on, so it tells the
      // user whether letting go now would count.
      drawButton(offset, mCloseRect, CloseButton + (mCloseRect.pointInRect(cursor) && mClosePressed ? 1 : 0));
   }
   if (mCanMaximize)
   {
      const U32 base = mMaximized ? RestoreButton : MaximizeButton;
      drawButton(offset, mMaximizeRect, base + (mMaximizeRect.pointInRect(cursor) && mMaximizePressed ? 1 : 0));
   }
   if (mCanMinimize)
   {
      // The button that minimized the window also brings it back, so it shows the restore piece
      // meanwhile.
      const U32 base = mMinimized ? RestoreButton : MinimizeButton;
      drawButton(offset, mMinimizeRect, base + (mMinimizeRect.pointInRect(cursor) && mMinimizePressed ? 1 : 0));
   }
   if (!mMinimized)
   {
      renderChildControls(offset, updateRect);
   }
}
