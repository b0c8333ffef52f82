/*
 * Shows a window onto content larger than itself by moving the child controls behind a fixed
 * content rectangle. updateScrollLayout decides which bars exist, how large the window is and
 * where the thumbs sit, and it runs again on waking, resizing or a change of children. Arrow,
 * page, wheel and key input becomes a region that scrollRegion turns into a distance; thumb drags
 * compute a position instead. Both end in scrollTo, which clamps, moves the children and updates
 * the thumbs. Each bar has two flags: shown, and enabled when the content overflows.
 */
#include "gui/controls/guiScrollCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "math/mathTypes.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <climits>
#include <vector>

ImplementConsoleClass(GuiScrollCtrl);

namespace
{
   const EnumTable::Entry barModeEntries[] = {
      {GuiScrollCtrl::AlwaysOn, "alwaysOn"},
      {GuiScrollCtrl::AlwaysOff, "alwaysOff"},
      {GuiScrollCtrl::Dynamic, "dynamic"},
   };
   // The count must match the entries above.
   const EnumTable barModeTable = {3, barModeEntries};

   // Skin pieces by element; add the state (0 normal, 1 pressed, 2 disabled).
   enum SkinElement : U32
   {
      // Each element but the corner takes three consecutive pieces, so the disabled down arrow is
      // 3 + 2 = 5.
      UpArrowPiece = 0,
      DownArrowPiece = 3,
      VThumbTopPiece = 6,
      VThumbMiddlePiece = 9,
      VThumbBottomPiece = 12,
      VTrackPiece = 15,
      LeftArrowPiece = 18,
      RightArrowPiece = 21,
      HThumbLeftPiece = 24,
      HThumbMiddlePiece = 27,
      HThumbRightPiece = 30,
      HTrackPiece = 33,
      CornerPiece = 36
   };

   constexpr U32 PressedState = 1;
   constexpr U32 DisabledState = 2;

   // Holds repeat only after the first 500 ms; arrows then step every 20 ms, pages every 200 ms.
   constexpr S32 RepeatDelay = 500;
   constexpr S32 ArrowRepeatInterval = 20;
   constexpr S32 PageRepeatInterval = 200;

   // Either control key turns a wheel step into a page.
   constexpr U8 ControlModifiers = 4 | 8;

   // A step of the content along one axis: the window less a line, or 1 when a line fills it.
   S32 pageStep(U32 line, S32 window)
   {
      // Keeps one line of the old view on screen: a window of 200 with lines of 16 moves 184,
      // while a line of 250 moves 1, so a page still makes progress.
      return line < U32(window) ? window - S32(line) : 1;
   }

   // The pull that keeps the child over the window along one axis: a child that starts inside
   // the window goes to its start; one whose far edge is inside goes back to fill the window,
   // without its start passing the window's start.
   S32 layoutCorrection(S32 contentPos, S32 contentExt, S32 childPos, S32 childExt)
   {
      if (contentPos < childPos)
      {
         return contentPos - childPos;
      }
      if (childPos + childExt >= contentPos + contentExt)
      {
         return 0;
      }
      // With a window from 2 to 102, a child of 200 at -150 ends at 50 and moves by the smaller of
      // 52 and 152, to end at 102. A child of 60 at -30 moves by the smaller of 72 and 32, to
      // start at 2.
      return std::min(contentPos + contentExt - childPos - childExt, contentPos - childPos);
   }

   Point2I plus(const Point2I& a, const Point2I& b)
   {
      return Point2I(a.x + b.x, a.y + b.y);
   }

   S32 thumbSize(bool constant, S32 minSize, S32 trackLength, S32 window, S32 child)
   {
      // The negative window is sorted out before the division. Callers ask only when the child is
      // larger than the window, so the divisor is then above 0.
      if (constant || window < 0)
      {
         return minSize;
      }
      // The thumb takes the share of the track that the window takes of the child: a track of 160,
      // window of 200 and child of 800 give 40. The product is formed in 64 bits so that it cannot
      // overflow.
      return std::max(minSize, S32(S64(trackLength) * window / child));
   }
}

GuiScrollCtrl::GuiScrollCtrl()
{
   mIsContainer = true;
   mBounds.extent.set(200, 200);
}

void GuiScrollCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("willFirstRespond", TypeBool, Offset(mWillFirstRespond, GuiScrollCtrl));
   addField("hScrollBar", TypeEnum, Offset(mForceHScrollBar, GuiScrollCtrl), 1, &barModeTable);
   addField("vScrollBar", TypeEnum, Offset(mForceVScrollBar, GuiScrollCtrl), 1, &barModeTable);
   addField("constantThumbHeight", TypeBool, Offset(mUseConstantHeightThumb, GuiScrollCtrl));
   addField("childMargin", TypePoint2I, Offset(mChildMargin, GuiScrollCtrl));
}

S32 GuiScrollCtrl::borderThickness() const
{
   return mProfile ? mProfile->mBorderThickness : 1;
}

bool GuiScrollCtrl::hasSkin() const
{
   // The skinned drawing code uses the pieces and the texture unchecked, so all of these must hold
   // first. After onSleep has dropped the texture, this is false until the next onWake.
   return mSkinRects && mProfile && mProfile->hasBitmapArray(SkinPieceCount) && mSkinTexture;
}

// ---- Layout -------------------------------------------------------------------------------------

bool GuiScrollCtrl::onWake()
{
   // The script's onWake may delete the control.
   SimObjectPtr<GuiScrollCtrl> self = this;
   if (!Parent::onWake() || !self)
   {
      return false;
   }
   // Cleared first so that nothing from an earlier profile survives if there is none now.
   mSkinRects = nullptr;
   mSkinTexture = TextureRef();
   if (mProfile)
   {
      mSkinTexture = mProfile->getTexture();
      if (mSkinTexture)
      {
         // Nearest filtering keeps neighbouring pieces of the shared image from bleeding into each
         // other when stretched.
         mSkinTexture.setFilterNearest();
      }
      mProfile->createBitmapArray();
      // Points into the profile's own array, so it is taken after createBitmapArray has filled it.
      mSkinRects = &mProfile->getBitmapArrayRects();
   }
   if (hasSkin())
   {
      // The smallest thumb just holds its two end caps. The thickness and arrow length come from
      // the vertical pieces and serve the horizontal bar as well.
      mMinThumbSize = skinPiece(VThumbBottomPiece).extent.y + skinPiece(VThumbTopPiece).extent.y;
      mScrollBarThickness = skinPiece(VTrackPiece).extent.x;
      mArrowButtonLength = skinPiece(UpArrowPiece).extent.y;
   }
   // Has to come after the sizes above, which the layout subtracts from the window.
   updateScrollLayout();
   return true;
}

void GuiScrollCtrl::onSleep()
{
   SimObjectPtr<GuiScrollCtrl> self = this;
   Parent::onSleep();
   if (self)
   {
      mSkinTexture = TextureRef();
   }
}

void GuiScrollCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   SimObjectPtr<GuiScrollCtrl> self = this;
   Parent::resizeTo(position, extent);
   if (self)
   {
      updateScrollLayout();
   }
}

void GuiScrollCtrl::childResized(GuiControl*)
{
   // It does not matter which child changed, since the layout measures the first one again.
   updateScrollLayout();
}

void GuiScrollCtrl::addObject(SimObject* object)
{
   SimObjectPtr<GuiScrollCtrl> self = this;
   Parent::addObject(object);
   if (self)
   {
      updateScrollLayout();
   }
}

bool GuiScrollCtrl::measureChild()
{
   if (empty())
   {
      return false;
   }
   // The first child alone sets the scrollable size; the others simply move along with it.
   const GuiControl* child = static_cast<const GuiControl*>(at(0));
   mChildPos = child->getPosition();
   mChildExt = child->getExtent();
   return true;
}

// Shifts all children by the same amount, which keeps their places relative to each other.
// mChildPos is updated in step so that it matches the first child without measuring again.
void GuiScrollCtrl::moveChildren(S32 dx, S32 dy)
{
   for (SimObject* object : *this)
   {
      GuiControl* child = static_cast<GuiControl*>(object);
      const Point2I& position = child->getPosition();
      child->setPositionDirect(Point2I(position.x + dx, position.y + dy));
   }
   mChildPos.x += dx;
   mChildPos.y += dy;
}

// The order matters here: reserve space for the bars, settle the window size, pull the children
// back into place, derive the flags and scroll position, then place the bars and thumbs.
void GuiScrollCtrl::updateScrollLayout()
{
   const S32 border = borderThickness();
   mContentPos.set(border + mChildMargin.x, border + mChildMargin.y);
   // With bounds of 200, a border of 1 and no margin, the window starts at 1 and is 198 long.
   mContentExt.set(mBounds.extent.x - 2 * mChildMargin.x - 2 * border,
                   mBounds.extent.y - 2 * mChildMargin.y - 2 * border);
   mHasVScrollBar = mForceVScrollBar == AlwaysOn;
   mHasHScrollBar = mForceHScrollBar == AlwaysOn;
   // Without a child both stay false, and a bar that is always on is shown disabled.
   mHBarEnabled = false;
   mVBarEnabled = false;
   setUpdate();

   if (measureChild())
   {
      // Bars that are always on take their space first, so the overflow tests for the dynamic ones
      // see the window that is really left.
      if (mHasVScrollBar)
      {
         mContentExt.x -= mScrollBarThickness;
      }
      if (mHasHScrollBar)
      {
         mContentExt.y -= mScrollBarThickness;
      }
      if (mContentExt.x < mChildExt.x && mForceHScrollBar == Dynamic)
      {
         mHasHScrollBar = true;
         mContentExt.y -= mScrollBarThickness;
      }
      if (mContentExt.y < mChildExt.y && mForceVScrollBar == Dynamic)
      {
         // With a window of 198 by 198, bars of 16 and a child of 190 by 300, the first width test
         // passes, this bar cuts the width to 182, and the test below then adds the horizontal bar
         // too.
         mHasVScrollBar = true;
         mContentExt.x -= mScrollBarThickness;
         // The vertical bar can make the content overflow sideways in turn.
         if (mContentExt.x < mChildExt.x && !mHasHScrollBar && mForceHScrollBar == Dynamic)
         {
            mHasHScrollBar = true;
            mContentExt.y -= mScrollBarThickness;
         }
      }
      // Removes gaps left when the window grew or the child shrank; it needs the final window
      // size.
      const S32 dx = layoutCorrection(mContentPos.x, mContentExt.x, mChildPos.x, mChildExt.x);
      const S32 dy = layoutCorrection(mContentPos.y, mContentExt.y, mChildPos.y, mChildExt.y);
      if (dx != 0 || dy != 0)
      {
         moveChildren(dx, dy);
      }
      // Enabled means that the content overflows, whether or not a bar is shown. So a control
      // whose bars are always off still scrolls by wheel, key or script.
      mHBarEnabled = mContentExt.x < mChildExt.x;
      mVBarEnabled = mContentExt.y < mChildExt.y;
      // The scroll position is how far the child's start lies before the window's start: a window
      // at 1 and a child at -99 give 100.
      mScrollPos.set(mContentPos.x - mChildPos.x, mContentPos.y - mChildPos.y);
   }
   // The thumbs are placed inside the tracks, so the tracks come first.
   layoutScrollBarRects();
   updateThumbPositions();
}

// Rectangles are relative to the control. A hidden bar keeps its old ones, so users of them check
// the shown flag first.
void GuiScrollCtrl::layoutScrollBarRects()
{
   const S32 b = borderThickness();
   const S32 t = mScrollBarThickness;
   const S32 a = mArrowButtonLength;
   const S32 w = mBounds.extent.x;
   const S32 h = mBounds.extent.y;
   // The horizontal bar sits one pixel above the bottom border.
   if (mHasHScrollBar)
   {
      mLeftArrowRect = RectI(b, h - t - b - 1, a, t);
      // With both bars, a size of 200 by 200, a border of 1 and 16 for thickness and arrows, this
      // arrow starts at x 167 and y 182, and the track runs from 17 for 150 pixels.
      mRightArrowRect = RectI(w - a - (mHasVScrollBar ? t : 0) - b, h - t - b - 1, a, t);
      mHTrackRect = RectI(b + a, h - t - b - 1, mRightArrowRect.point.x - b - a, t);
   }
   if (mHasVScrollBar)
   {
      mUpArrowRect = RectI(w - t - b, b, t, a);
      // The extra pixel matches the gap under the horizontal bar: 200 - 16 - 17 - 1 puts this
      // arrow at 166, and the track is 149 long.
      mDownArrowRect = RectI(w - t - b, h - a - (mHasHScrollBar ? t + 1 : 0) - b, t, a);
      mVTrackRect = RectI(w - t - b, b + a, t, mDownArrowRect.point.y - b - a);
   }
}

void GuiScrollCtrl::updateThumbPositions()
{
   // An enabled axis has a child larger than its window, so the division below has a divisor above
   // 0.
   if (mHBarEnabled)
   {
      const S32 length = mHTrackRect.extent.x;
      mHThumbSize = thumbSize(mUseConstantHeightThumb, mMinThumbSize, length, mContentExt.x, mChildExt.x);
      mHThumbPos = mHTrackRect.point.x +
                   S32(S64(length - mHThumbSize) * mScrollPos.x / (mChildExt.x - mContentExt.x));
   }
   if (mVBarEnabled)
   {
      const S32 length = mVTrackRect.extent.y;
      mVThumbSize = thumbSize(mUseConstantHeightThumb, mMinThumbSize, length, mContentExt.y, mChildExt.y);
      // Maps the scroll range onto the track's free length. With a track of 149 from 17, a window
      // of 182 and a child of 728, the thumb is 37 long if the minimum is no larger; scrolled 273
      // of 546, it sits at 17 + 112 * 273 / 546 = 73.
      mVThumbPos = mVTrackRect.point.y +
                   S32(S64(length - mVThumbSize) * mScrollPos.y / (mChildExt.y - mContentExt.y));
   }
}

// ---- Scrolling ----------------------------------------------------------------------------------

void GuiScrollCtrl::scrollTo(S32 x, S32 y)
{
   if (empty())
   {
      return;
   }
   setUpdate();
   // The limit of 0 is applied last, because a child smaller than the window gives a negative
   // upper limit.
   x = std::max(std::min(x, mChildExt.x - mContentExt.x), 0);
   y = std::max(std::min(y, mChildExt.y - mContentExt.y), 0);
   // Moves by old minus new, so it has to run before mScrollPos is replaced: going from 100 to 130
   // shifts the children by -30.
   moveChildren(mScrollPos.x - x, mScrollPos.y - y);
   mScrollPos.set(x, y);
   updateThumbPositions();
}

void GuiScrollCtrl::scrollBy(S32 dx, S32 dy)
{
   // Adds in 64 bits and clamps, so a huge step stops at the end instead of wrapping around.
   scrollTo(S32(std::clamp<S64>(S64(mScrollPos.x) + dx, INT_MIN, INT_MAX)),
            S32(std::clamp<S64>(S64(mScrollPos.y) + dy, INT_MIN, INT_MAX)));
}

void GuiScrollCtrl::scrollRectIntoView(S32 x, S32 y, S32 width, S32 height)
{
   // A rectangle larger than the window is cut to the window's size, so that its start is what
   // comes into view.
   width = std::min(width, mContentExt.x);
   height = std::min(height, mContentExt.y);
   // Gives the smallest move along one axis. With a window of 182 scrolled to 100, a start of 80
   // gives -20, and a span from 250 to 300 gives 300 - 282 = 18; a span already inside gives 0.
   // Starts are measured from the child's start, like the scroll position.
   auto along = [](S32 start, S32 length, S32 scrolled, S32 window) {
      if (start < scrolled)
      {
         return start - scrolled;
      }
      const S32 past = start + length - (scrolled + window);
      return past > 0 ? past : 0;
   };
   const S32 dx = along(x, width, mScrollPos.x, mContentExt.x);
   const S32 dy = along(y, height, mScrollPos.y, mContentExt.y);
   if (dx != 0 || dy != 0)
   {
      scrollBy(dx, dy);
   }
}

S32 GuiScrollCtrl::hitTestRegion(const Point2I& point) const
{
   // A bar that is hidden or has nothing to scroll takes no hits.
   if (mVBarEnabled && mHasVScrollBar)
   {
      if (mUpArrowRect.pointInRect(point))
      {
         return UpArrow;
      }
      if (mDownArrowRect.pointInRect(point))
      {
         return DownArrow;
      }
      if (mVTrackRect.pointInRect(point))
      {
         // The thumb splits the track into page up, thumb and page down; the pixel at its start
         // belongs to the thumb, the one just past its end to the page.
         if (point.y < mVThumbPos)
         {
            return UpPage;
         }
         return point.y < mVThumbPos + mVThumbSize ? VertThumb : DownPage;
      }
   }
   if (!mHBarEnabled || !mHasHScrollBar)
   {
      return None;
   }
   if (mLeftArrowRect.pointInRect(point))
   {
      return LeftArrow;
   }
   if (mRightArrowRect.pointInRect(point))
   {
      return RightArrow;
   }
   if (mHTrackRect.pointInRect(point))
   {
      if (point.x < mHThumbPos)
      {
         return LeftPage;
      }
      return point.x < mHThumbPos + mHThumbSize ? HorizThumb : RightPage;
   }
   return None;
}

void GuiScrollCtrl::scrollRegion(S32 region)
{
   setUpdate();
   if (empty())
   {
      return;
   }
   U32 rowHeight = 0;
   U32 columnWidth = 0;
   // The first child decides what a line is, such as a row height for a list. If it leaves the
   // sizes at 0, arrows move nothing and pages move the whole window.
   static_cast<GuiControl*>(at(0))->getScrollLineSizes(&rowHeight, &columnWidth);
   scrollByRegion(region, Point2I(S32(columnWidth), S32(rowHeight)),
                  Point2I(pageStep(columnWidth, mContentExt.x), pageStep(rowHeight, mContentExt.y)));
}

// Regions on an axis without overflow are ignored, and thumbs and None move nothing, which lets
// onMouseDown pass on whatever region was hit.
void GuiScrollCtrl::scrollByRegion(S32 region, const Point2I& line, const Point2I& page)
{
   if (mVBarEnabled)
   {
      switch (region)
      {
      case UpArrow:
         scrollBy(0, -line.y);
         break;
      case DownArrow:
         scrollBy(0, line.y);
         break;
      case UpPage:
         scrollBy(0, -page.y);
         break;
      case DownPage:
         scrollBy(0, page.y);
         break;
      default:
         break;
      }
   }
   if (mHBarEnabled)
   {
      switch (region)
      {
      case LeftArrow:
         scrollBy(-line.x, 0);
         break;
      case RightArrow:
         scrollBy(line.x, 0);
         break;
      case LeftPage:
         scrollBy(-page.x, 0);
         break;
      case RightPage:
         scrollBy(page.x, 0);
         break;
      default:
         break;
      }
   }
}

// ---- Input --------------------------------------------------------------------------------------

GuiControl* GuiScrollCtrl::findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer)
{
   const S32 border = borderThickness();
   // Points on the border or over a shown bar belong to this control, even where a child lies
   // beneath the bar. This is what brings presses on the bars to onMouseDown.
   if (point.x < border || point.y < border ||
       point.x >= mBounds.extent.x - border - (mHasVScrollBar ? mScrollBarThickness : 0) ||
       point.y >= mBounds.extent.y - border - (mHasHScrollBar ? mScrollBarThickness : 0))
   {
      return this;
   }
   return Parent::findHitControlAt(point, canvasPoint, layer);
}

void GuiScrollCtrl::onMouseDown(const GuiEventInfo& event)
{
   mouseLock();
   setUpdate();
   const Point2I point = globalToLocalCoord(event.mousePoint);
   mHitRegion = hitTestRegion(point);
   mDepressed = true;
   // Set in the future to create the first delay: after a press at 1000 this is 1500, so an arrow
   // repeats once the clock passes 1520 and a page once it passes 1700.
   mLastRepeatTime = S32(Platform::getVirtualTime()) + RepeatDelay;
   // The first step happens on the press itself, without waiting for the repeat.
   scrollRegion(mHitRegion);
   if (mHitRegion == VertThumb)
   {
      // The offset keeps the grabbed point of the thumb under the cursor. The anchor remembers
      // where the drag began, for going back and for holding the other axis still.
      mThumbGrabOffset = point.y - mVThumbPos;
      mScrollAnchor = mScrollPos;
   }
   else if (mHitRegion == HorizThumb)
   {
      mThumbGrabOffset = point.x - mHThumbPos;
      mScrollAnchor = mScrollPos;
   }
}

void GuiScrollCtrl::onPreRender()
{
   // Relies on the numeric order of the regions: arrows up to RightArrow, then pages up to
   // RightPage. mDepressed is cleared while the cursor is off the pressed region, which pauses the
   // repeat.
   if (!mDepressed || mHitRegion > RightPage)
   {
      return;
   }
   const S32 interval = mHitRegion <= RightArrow ? ArrowRepeatInterval : PageRepeatInterval;
   const S32 now = S32(Platform::getVirtualTime());
   if (now - mLastRepeatTime > interval)
   {
      // Counts from now, not from the time the step was due, so a slow frame causes one step and
      // no burst.
      mLastRepeatTime = now;
      scrollRegion(mHitRegion);
   }
}

bool GuiScrollCtrl::dragThumb(S32 pointAlong, S32 thumbPos, S32 thumbSize, S32 trackStart, S32 trackLength,
                              S32 overflow, S32& scrolled) const
{
   const S32 room = trackLength - thumbSize;
   const S32 position = pointAlong - mThumbGrabOffset;
   // An unmoved thumb is left alone, since converting its rounded pixel position back could shift
   // the content slightly. A thumb that fills the track has no room, and the division below would
   // be by 0.
   if (position == thumbPos || room == 0)
   {
      return false;
   }
   // The reverse of updateThumbPositions: with an overflow of 546, room of 112 and a track from
   // 17, a thumb at 73 gives 546 * 56 / 112 = 273. The result may lie outside the range; scrollTo
   // clamps it.
   scrolled = S32(S64(overflow) * (position - trackStart) / room);
   return true;
}

void GuiScrollCtrl::onMouseDragged(const GuiEventInfo& event)
{
   const Point2I point = globalToLocalCoord(event.mousePoint);
   setUpdate();
   if (mHitRegion != VertThumb && mHitRegion != HorizThumb)
   {
      // An arrow or page stays pressed only while the cursor is over it.
      mDepressed = hitTestRegion(point) == mHitRegion;
      return;
   }
   const bool vertical = mHitRegion == VertThumb;
   const RectI& track = vertical ? mVTrackRect : mHTrackRect;
   const S32 tolerance = mThumbDragTolerance;
   // The cursor may stray from the track by the tolerance on each side; the - 1 makes the far edge
   // the last pixel that counts.
   const bool nearTrack = point.x >= track.point.x - tolerance &&
                          point.x <= track.point.x + track.extent.x + tolerance - 1 &&
                          point.y >= track.point.y - tolerance &&
                          point.y <= track.point.y + track.extent.y + tolerance - 1;
   if (!nearTrack)
   {
      // Too far from the track, the content returns to where the drag began. The drag itself stays
      // active and resumes when the cursor comes back.
      scrollTo(mScrollAnchor.x, mScrollAnchor.y);
      return;
   }
   S32 scrolled = 0;
   if (vertical)
   {
      if (dragThumb(point.y, mVThumbPos, mVThumbSize, track.point.y, track.extent.y,
                    mChildExt.y - mContentExt.y, scrolled))
      {
         // The other axis is held at its anchor, so a vertical drag does not move sideways.
         scrollTo(mScrollAnchor.x, scrolled);
      }
   }
   else if (dragThumb(point.x, mHThumbPos, mHThumbSize, track.point.x, track.extent.x,
                      mChildExt.x - mContentExt.x, scrolled))
   {
      scrollTo(scrolled, mScrollAnchor.y);
   }
}

void GuiScrollCtrl::onMouseUp(const GuiEventInfo&)
{
   mouseUnlock();
   setUpdate();
   mHitRegion = None;
   mDepressed = false;
}

bool GuiScrollCtrl::wheel(const GuiEventInfo& event, S32 lineRegion, S32 pageRegion, bool up)
{
   if (!mAwake || !mVisible)
   {
      return false;
   }
   // Kept from before the scroll, to tell later whether anything moved.
   const Point2I previous = mChildPos;
   scrollRegion((event.modifier & ControlModifiers) ? pageRegion : lineRegion);
   // Hover state follows the moved content; a child's move may run script that deletes this.
   std::vector<SimObjectPtr<GuiControl>> children;
   // The loop below works on guarded copies, because a handler may delete children or change this
   // control's list while it runs.
   for (SimObject* object : *this)
   {
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   SimObjectPtr<GuiScrollCtrl> self = this;
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (child)
      {
         child->onMouseMove(event);
      }
      if (!self)
      {
         return true;
      }
   }
   GuiControl* parent = getParentControl();
   // At the end of its range this control does not move, so the step goes to the parent; in nested
   // scroll controls the outer one then takes over.
   if (parent && previous == mChildPos)
   {
      return up ? parent->onMouseWheelUp(event) : parent->onMouseWheelDown(event);
   }
   return true;
}

bool GuiScrollCtrl::onMouseWheelUp(const GuiEventInfo& event)
{
   return wheel(event, UpArrow, UpPage, true);
}

bool GuiScrollCtrl::onMouseWheelDown(const GuiEventInfo& event)
{
   return wheel(event, DownArrow, DownPage, false);
}

bool GuiScrollCtrl::onKeyDown(const GuiEventInfo& event)
{
   // Scrolling keys count as handled even when the content is already at its end, and are not
   // passed on.
   if (mWillFirstRespond)
   {
      switch (event.keyCode)
      {
      case KEY_PAGE_DOWN:
         scrollRegion(DownPage);
         return true;
      case KEY_PAGE_UP:
         scrollRegion(UpPage);
         return true;
      case KEY_LEFT:
         scrollRegion(LeftArrow);
         return true;
      case KEY_UP:
         scrollRegion(UpArrow);
         return true;
      case KEY_RIGHT:
         scrollRegion(RightArrow);
         return true;
      case KEY_DOWN:
         scrollRegion(DownArrow);
         return true;
      default:
         break;
      }
   }
   return GuiControl::onKeyDown(event);
}

// ---- Drawing ------------------------------------------------------------------------------------

void GuiScrollCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   const RectI bounds(offset, mBounds.extent);
   if (mProfile && mProfile->mOpaque)
   {
      dgl::drawRectFill(bounds, mProfile->mFillColor);
   }
   if (mProfile && mProfile->mBorder != 0)
   {
      renderFilledBorder(mProfile, bounds);
   }
   if (mHasVScrollBar)
   {
      renderVScrollBar(offset);
   }
   if (mHasHScrollBar)
   {
      renderHScrollBar(offset);
   }
   if (mHasVScrollBar && mHasHScrollBar)
   {
      renderScrollCorner(offset);
   }
   // Children are clipped to the window, so content scrolled out of it does not paint over the
   // border or bars. With no overlap with the update area they are skipped altogether.
   RectI contentRect(offset.x + mContentPos.x, offset.y + mContentPos.y, mContentExt.x, mContentExt.y);
   if (contentRect.intersect(updateRect))
   {
      renderChildControls(offset, contentRect);
   }
}

void GuiScrollCtrl::renderPlainPiece(const RectI& rect, U32 state, bool framed) const
{
   // Empty pieces are normal: with the thumb at the top of its track, the part above it has height
   // 0.
   if (!mProfile || rect.extent.x <= 0 || rect.extent.y <= 0)
   {
      return;
   }
   const ColorI& fill = state == PressedState    ? mProfile->mFillColorHL
                        : state == DisabledState ? mProfile->mFillColorNA
                                                 : mProfile->mFillColor;
   if (framed)
   {
      renderFramedRect(rect, mProfile->mBorderColor, fill);
   }
   else
   {
      dgl::drawRectFill(rect, fill);
   }
}

void GuiScrollCtrl::renderPlainVScrollBar(const Point2I& offset)
{
   const S32 x = offset.x + mUpArrowRect.point.x;
   const S32 t = mScrollBarThickness;
   const S32 trackTop = offset.y + mVTrackRect.point.y;
   const S32 trackBottom = trackTop + mVTrackRect.extent.y;
   const U32 arrowState = mVBarEnabled ? 0 : DisabledState;
   // A pressed look takes precedence over the normal or disabled one.
   renderPlainPiece(RectI(plus(offset, mUpArrowRect.point), mUpArrowRect.extent),
                    isPressed(UpArrow) ? PressedState : arrowState, true);
   if (mVBarEnabled)
   {
      const S32 thumbTop = offset.y + mVThumbPos;
      const S32 thumbBottom = thumbTop + mVThumbSize;
      // The track is drawn as two parts around the thumb, so that only the side being paged shows
      // as pressed.
      renderPlainPiece(RectI(x, trackTop, t, thumbTop - trackTop), isPressed(UpPage) ? PressedState : 0, false);
      renderPlainPiece(RectI(x, thumbBottom, t, trackBottom - thumbBottom), isPressed(DownPage) ? PressedState : 0,
                       false);
      renderPlainPiece(RectI(x, thumbTop, t, mVThumbSize), isPressed(VertThumb) ? PressedState : 0, true);
   }
   else
   {
      renderPlainPiece(RectI(x, trackTop, t, mVTrackRect.extent.y), DisabledState, false);
   }
   renderPlainPiece(RectI(plus(offset, mDownArrowRect.point), mDownArrowRect.extent),
                    isPressed(DownArrow) ? PressedState : arrowState, true);
}

// The same scheme as renderPlainVScrollBar, turned onto the x axis.
void GuiScrollCtrl::renderPlainHScrollBar(const Point2I& offset)
{
   const S32 y = offset.y + mLeftArrowRect.point.y;
   const S32 t = mScrollBarThickness;
   const S32 trackLeft = offset.x + mHTrackRect.point.x;
   const S32 trackRight = trackLeft + mHTrackRect.extent.x;
   const U32 arrowState = mHBarEnabled ? 0 : DisabledState;
   renderPlainPiece(RectI(plus(offset, mLeftArrowRect.point), mLeftArrowRect.extent),
                    isPressed(LeftArrow) ? PressedState : arrowState, true);
   if (mHBarEnabled)
   {
      const S32 thumbLeft = offset.x + mHThumbPos;
      const S32 thumbRight = thumbLeft + mHThumbSize;
      renderPlainPiece(RectI(trackLeft, y, thumbLeft - trackLeft, t), isPressed(LeftPage) ? PressedState : 0, false);
      renderPlainPiece(RectI(thumbRight, y, trackRight - thumbRight, t), isPressed(RightPage) ? PressedState : 0,
                       false);
      renderPlainPiece(RectI(thumbLeft, y, mHThumbSize, t), isPressed(HorizThumb) ? PressedState : 0, true);
   }
   else
   {
      renderPlainPiece(RectI(trackLeft, y, mHTrackRect.extent.x, t), DisabledState, false);
   }
   renderPlainPiece(RectI(plus(offset, mRightArrowRect.point), mRightArrowRect.extent),
                    isPressed(RightArrow) ? PressedState : arrowState, true);
}

void GuiScrollCtrl::renderVScrollBar(const Point2I& offset)
{
   if (!hasSkin())
   {
      renderPlainVScrollBar(offset);
      return;
   }
   dgl::clearBitmapModulation();
   const TextureRecord* texture = mSkinTexture.getRecord();
   // Fills from the given point to an end coordinate with one stretched piece, and draws nothing
   // when no space is left between them.
   auto stretch = [&](U32 piece, const Point2I& at, S32 end) {
      if (at.y < end)
      {
         dgl::drawBitmapStretchRegion(texture, RectI(at.x, at.y, skinPiece(piece).extent.x, end - at.y),
                                      skinPiece(piece));
      }
   };
   const bool enabled = mVBarEnabled;
   // The pen walks down the bar, each piece starting where the one before it ended.
   Point2I pen = plus(offset, mUpArrowRect.point);
   U32 piece = !enabled ? UpArrowPiece + DisabledState : UpArrowPiece + (isPressed(UpArrow) ? PressedState : 0);
   dgl::drawBitmapRegion(texture, pen, skinPiece(piece));
   pen.y += mArrowButtonLength;

   // The first stretch of track ends at the thumb, or at the down arrow when there is no thumb to
   // draw.
   S32 end = enabled ? offset.y + mVThumbPos : offset.y + mDownArrowRect.point.y;
   piece = !enabled ? VTrackPiece + DisabledState : VTrackPiece + (isPressed(UpPage) ? PressedState : 0);
   stretch(piece, pen, end);
   pen.y = end;

   if (enabled)
   {
      const U32 s = isPressed(VertThumb) ? PressedState : 0;
      dgl::drawBitmapRegion(texture, pen, skinPiece(VThumbTopPiece + s));
      pen.y += skinPiece(VThumbTopPiece + s).extent.y;
      // The middle fills what the caps leave: a thumb at 73 of length 37 with a bottom cap of 5
      // ends its middle at 105. The minimum size set in onWake leaves room for both caps.
      end = offset.y + mVThumbPos + mVThumbSize - skinPiece(VThumbBottomPiece + s).extent.y;
      stretch(VThumbMiddlePiece + s, pen, end);
      pen.y = end;
      dgl::drawBitmapRegion(texture, pen, skinPiece(VThumbBottomPiece + s));
      pen.y += skinPiece(VThumbBottomPiece + s).extent.y;
      end = offset.y + mVTrackRect.point.y + mVTrackRect.extent.y - 1;
      stretch(VTrackPiece + (isPressed(DownPage) ? PressedState : 0), pen, end);
      // Set even if the stretch drew nothing, so the arrow's place does not depend on the thumb.
      pen.y = end;
   }

   piece = !enabled ? DownArrowPiece + DisabledState : DownArrowPiece + (isPressed(DownArrow) ? PressedState : 0);
   dgl::drawBitmapRegion(texture, pen, skinPiece(piece));
}

// Follows renderVScrollBar piece by piece with x in place of y, so a change to one usually belongs
// in the other.
void GuiScrollCtrl::renderHScrollBar(const Point2I& offset)
{
   if (!hasSkin())
   {
      renderPlainHScrollBar(offset);
      return;
   }
   dgl::clearBitmapModulation();
   const TextureRecord* texture = mSkinTexture.getRecord();
   auto stretch = [&](U32 piece, const Point2I& at, S32 end) {
      if (at.x < end)
      {
         dgl::drawBitmapStretchRegion(texture, RectI(at.x, at.y, end - at.x, skinPiece(piece).extent.y),
                                      skinPiece(piece));
      }
   };
   const bool enabled = mHBarEnabled;
   Point2I pen = plus(offset, mLeftArrowRect.point);
   U32 piece =
      !enabled ? LeftArrowPiece + DisabledState : LeftArrowPiece + (isPressed(LeftArrow) ? PressedState : 0);
   dgl::drawBitmapRegion(texture, pen, skinPiece(piece));
   pen.x += mLeftArrowRect.extent.x;

   S32 end = enabled ? offset.x + mHThumbPos : offset.x + mRightArrowRect.point.x;
   piece = !enabled ? HTrackPiece + DisabledState : HTrackPiece + (isPressed(LeftPage) ? PressedState : 0);
   stretch(piece, pen, end);
   pen.x = end;

   if (enabled)
   {
      const U32 s = isPressed(HorizThumb) ? PressedState : 0;
      dgl::drawBitmapRegion(texture, pen, skinPiece(HThumbLeftPiece + s));
      pen.x += skinPiece(HThumbLeftPiece + s).extent.x;
      end = offset.x + mHThumbPos + mHThumbSize - skinPiece(HThumbRightPiece + s).extent.x;
      stretch(HThumbMiddlePiece + s, pen, end);
      pen.x = end;
      dgl::drawBitmapRegion(texture, pen, skinPiece(HThumbRightPiece + s));
      pen.x += skinPiece(HThumbRightPiece + s).extent.x;
      end = offset.x + mHTrackRect.point.x + mHTrackRect.extent.x - 1;
      stretch(HTrackPiece + (isPressed(RightPage) ? PressedState : 0), pen, end);
      pen.x = end;
   }

   piece =
      !enabled ? RightArrowPiece + DisabledState : RightArrowPiece + (isPressed(RightArrow) ? PressedState : 0);
   dgl::drawBitmapRegion(texture, pen, skinPiece(piece));
}

void GuiScrollCtrl::renderScrollCorner(const Point2I& offset)
{
   // The square right of the horizontal bar and below the vertical one. It is placed from the
   // right arrow, which leaves this space only when both bars are shown, as onRender checks.
   const Point2I corner(offset.x + mRightArrowRect.point.x + mRightArrowRect.extent.x,
                        offset.y + mRightArrowRect.point.y);
   if (!hasSkin())
   {
      renderPlainPiece(RectI(corner, Point2I(mScrollBarThickness, mScrollBarThickness)), 0, false);
      return;
   }
   dgl::clearBitmapModulation();
   dgl::drawBitmapRegion(mSkinTexture.getRecord(), corner, skinPiece(CornerPiece));
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(GuiScrollCtrl, scrollToTop, void, 2, 2,
              "() Use the scrollToTop method to scroll the scroll control to the top of the child content "
              "area.\n@return No return value.\n@sa scrollToBottom")
{
   // Also returns to the left edge, since both coordinates are given.
   object->scrollTo(0, 0);
}

ConsoleMethod(GuiScrollCtrl, scrollToBottom, void, 2, 2,
              "() Use the scrollToBottom method to scroll the scroll control to the bottom of the child content "
              "area.\n@return No return value.\n@sa scrollToTop")
{
   // The largest S32 is cut down by scrollTo to the real end, so the content height need not be
   // known here; x goes back to 0.
   object->scrollTo(0, 0x7fffffff);
}

ConsoleMethod(GuiScrollCtrl, setScrollPosition, void, 4, 4,
              "(x, y) - scrolls the scroll control to the specified position.")
{
   // Values out of range are clamped by scrollTo, so a negative one means the start.
   object->scrollTo(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiScrollCtrl, getScrollPositionX, S32, 2, 2,
              "() - get the current x scroll position of the scroll control.")
{
   return object->getScrollPosition().x;
}

ConsoleMethod(GuiScrollCtrl, getScrollPositionY, S32, 2, 2,
              "() - get the current y scroll position of the scroll control.")
{
   return object->getScrollPosition().y;
}

void registerGuiScrollCtrlMethods()
{
   ConsoleDeclareMethod(GuiScrollCtrl, scrollToTop);
   ConsoleDeclareMethod(GuiScrollCtrl, scrollToBottom);
   ConsoleDeclareMethod(GuiScrollCtrl, setScrollPosition);
   ConsoleDeclareMethod(GuiScrollCtrl, getScrollPositionX);
   ConsoleDeclareMethod(GuiScrollCtrl, getScrollPositionY);
}
