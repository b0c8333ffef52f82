/*
 * Draws a scrolling container from image map frames and handles its bars and arrow buttons.
 * Setting a skin or an offset ends in updateScrollLayout, which measures the children, decides
 * which bars are shown and enabled, and builds the rectangles that mouse tests use. Scrolling
 * works in one of two modes: at once through scrollRegion, or over time, where releasing an arrow
 * calls queueStep and advanceTime plays the queued pixels through runQueuedSteps. mHitRegion and
 * mDepressed, set by the mouse handlers, choose the frames that onRender draws, and the end flags
 * set by advanceTime disable arrows that have nowhere left to go.
 */
#include "game/dirEzodiDezodaDizu.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "game/childAlpha.h"
#include "gui/core/guiCanvas.h"
#include "math/mMathFn.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ImplementConsoleClass(DirEzodiDezodaDizu);

namespace
{
   // The frames each skin must have before it is drawn.
   constexpr U32 BarSkinFrames = 6;
   // Four looks of six pieces each, three for the horizontal thumb and three for the vertical one.
   constexpr U32 ThumbSkinFrames = 24;
   // Four buttons with four looks each.
   constexpr U32 ButtonSkinFrames = 16;
   // A skin sets sizes only from its third frame on.
   constexpr U32 SizingSkinFrames = 3;

   // Thumb pieces: start, middle and end follow the first.
   constexpr U32 HThumbFrame = 0;
   // Piece and look add up: the pressed vertical thumb starts at 3 + 12 = 15 and uses frames 15,
   // 16 and 17.
   constexpr U32 VThumbFrame = 3;
   constexpr U32 HoverThumbOffset = 6;
   constexpr U32 PressedThumbOffset = 12;
   constexpr U32 DisabledThumbOffset = 18;

   // Button frames: normal, hover, pressed, disabled follow the first.
   constexpr U32 LeftButtonFrame = 0;
   // The look is added to the button's first frame, so the pressed right button is 4 + 2 = 6 and
   // the disabled one 7.
   constexpr U32 RightButtonFrame = 4;
   constexpr U32 UpButtonFrame = 8;
   constexpr U32 DownButtonFrame = 12;

   Point2I plus(const Point2I& a, const Point2I& b)
   {
      return Point2I(a.x + b.x, a.y + b.y);
   }

   // Every edge excluded.
   bool strictlyInside(const RectI& rect, const Point2I& point)
   {
      // With whole pixels, a rectangle starting at 10 and 5 wide takes 11 to 14. One that is 1
      // pixel wide takes none, so the 1 by 1 rectangles that stand in for missing skins can't be
      // hit.
      return point.x > rect.point.x && point.x < rect.point.x + rect.extent.x && point.y > rect.point.y &&
             point.y < rect.point.y + rect.extent.y;
   }
}

// ---- Skins --------------------------------------------------------------------------------------

void DirEzodiDezodaDizu::initPersistFields()
{
   Parent::initPersistFields();
   // The skin names lie in one array indexed by Skin, so a field's offset is the array's plus the
   // element's.
   const auto skinOffset = [](Skin skin)
   { return U32(Offset(mSkinNames, DirEzodiDezodaDizu) + skin * sizeof(StringTableEntry)); };
   addProtectedField("scrollImageMap", TypeString, skinOffset(ThumbSkin), &setProtectedSkin<ThumbSkin>);
   addProtectedField("internalFrameImageMap", TypeString, skinOffset(InternalFrameSkin),
                     &setProtectedSkin<InternalFrameSkin>);
   addProtectedField("bgImageMap", TypeString, skinOffset(BackgroundSkin), &setProtectedSkin<BackgroundSkin>);
   addProtectedField("scrollBGImageMap", TypeString, skinOffset(BarSkin), &setProtectedSkin<BarSkin>);
   addProtectedField("scrollButtonsImageMap", TypeString, skinOffset(ButtonSkin), &setProtectedSkin<ButtonSkin>);
   // The amounts and offsets from here on are plain fields without a setter function. Unlike the
   // set methods below, they don't run the layout themselves; onWake runs it for values given
   // before then.
   addField("scrollAmount", TypeS32, Offset(mScrollAmount, DirEzodiDezodaDizu));
   addField("pageAmount", TypeS32, Offset(mPageAmount, DirEzodiDezodaDizu));
   addField("frameOffset", TypePoint2I, Offset(mFrameOffset, DirEzodiDezodaDizu));
   addField("leftButtonOffset", TypePoint2I, Offset(mLeftButtonOffset, DirEzodiDezodaDizu));
   addField("rightButtonOffset", TypePoint2I, Offset(mRightButtonOffset, DirEzodiDezodaDizu));
   addField("upButtonOffset", TypePoint2I, Offset(mUpButtonOffset, DirEzodiDezodaDizu));
   addField("downButtonOffset", TypePoint2I, Offset(mDownButtonOffset, DirEzodiDezodaDizu));
   addField("scrollBarHorizontalOffset", TypePoint2I, Offset(mScrollBarHorizontalOffset, DirEzodiDezodaDizu));
   addField("scrollBarVerticalOffset", TypePoint2I, Offset(mScrollBarVerticalOffset, DirEzodiDezodaDizu));
}

template<DirEzodiDezodaDizu::Skin skin>
bool DirEzodiDezodaDizu::setProtectedSkin(ConsoleObject* object, const char* data)
{
   // One instantiation per skin, because the callback isn't told which field is being set. setSkin
   // stores the name itself, and an unknown name leaves the former skin and name in place.
   static_cast<DirEzodiDezodaDizu*>(object)->setSkin(skin, data);
   return false;
}

bool DirEzodiDezodaDizu::hasSkin(Skin skin, U32 frames) const
{
   // Validity is tested first because the frame count is read through the pointer. The frame
   // helpers below make no such test, so their callers have to ask hasSkin before using them.
   return o2dBaseDatablock::isValid(mSkins[skin]) && mSkins[skin]->getFrameCount() >= frames;
}

Point2I DirEzodiDezodaDizu::skinFrame(Skin skin, U32 frame) const
{
   // The frame must exist in a valid skin; nothing is checked here.
   return mSkins[skin]->getFrameArea(frame).extent;
}

void DirEzodiDezodaDizu::drawFrame(Skin skin, U32 frame, const Point2I& at) const
{
   const o2dImageMapDatablock& map = *mSkins[skin];
   // Draws the frame at its own size. The texture and the area both come from the frame, as the
   // area is a part of that texture.
   dgl::drawBitmapRegion(map.getFrameTexture(frame).getRecord(), at, map.getFrameArea(frame));
}

void DirEzodiDezodaDizu::drawFrameStretched(Skin skin, U32 frame, const RectI& rect) const
{
   const o2dImageMapDatablock& map = *mSkins[skin];
   dgl::drawBitmapStretchRegion(map.getFrameTexture(frame).getRecord(), rect, map.getFrameArea(frame));
}

void DirEzodiDezodaDizu::drawPageStretched(Skin skin, const RectI& rect) const
{
   // Stretches the whole texture that holds frame 0, not just the frame's area, so background and
   // internal frame skins are treated as one picture.
   dgl::drawBitmapStretch(mSkins[skin]->getFrameTexture(0).getRecord(), rect);
}

bool DirEzodiDezodaDizu::setSkin(Skin skin, const char* name)
{
   o2dImageMapDatablock* datablock = dynamic_cast<o2dImageMapDatablock*>(Sim::findObject(name));
   // A name that finds nothing, or an object of another type, ends up as a null pointer here.
   // Nothing has been changed yet at this point, so a failed call keeps the old skin.
   if (!o2dBaseDatablock::isValid(datablock))
   {
      Con::warn("DirEzodiDezodaDizu:: - o2dImageMapDatablock Datablock is invalid! (%s)", name);
      return false;
   }
   mSkins[skin] = datablock;
   mSkinNames[skin] = StringTable::insert(name);
   // Sizes are applied before the layout, so that it doesn't run with those of the former skin.
   applySkinSizes(skin);
   updateScrollLayout();
   return true;
}

void DirEzodiDezodaDizu::applySkinSizes(Skin skin)
{
   if (!hasSkin(skin, SizingSkinFrames))
   {
      return;
   }
   switch (skin)
   {
   case ThumbSkin:
      // The heights of frames 0 and 2 together are the smallest thumb: 10 and 12 give 22.
      mMinThumbSize = skinFrame(ThumbSkin, 2).y + skinFrame(ThumbSkin, 0).y;
      // A bar skin decides the thickness whichever skin is set first: set before the thumb skin it
      // blocks this line, and set afterwards it overwrites the value.
      if (!hasSkin(BarSkin))
      {
         mScrollBarThickness = skinFrame(ThumbSkin, 0).x;
      }
      break;
   case BarSkin:
      mScrollBarThickness = skinFrame(BarSkin, 0).x;
      break;
   case ButtonSkin:
      mArrowButtonLength = skinFrame(ButtonSkin, 0).y;
      break;
   default:
      break;
   }
}

bool DirEzodiDezodaDizu::onWake()
{
   // The parent's onWake may end up deleting this control. The pointer then turns null, and the
   // method leaves without touching a member.
   SimObjectPtr<DirEzodiDezodaDizu> self = this;
   if (!Parent::onWake() || !self)
   {
      return false;
   }
   // Applied after the parent's onWake, so the skins have the last word over any sizes it sets.
   // Skins that are missing or have too few frames are skipped inside.
   applySkinSizes(ThumbSkin);
   applySkinSizes(BarSkin);
   applySkinSizes(ButtonSkin);
   updateScrollLayout();
   return true;
}

// ---- Layout -------------------------------------------------------------------------------------

void DirEzodiDezodaDizu::setFrameOffset(const Point2I& offset)
{
   mFrameOffset = offset;
   // onRender reads the frame offset directly; the layout call brings the redraw through its
   // setUpdate.
   updateScrollLayout();
}

void DirEzodiDezodaDizu::setLeftButtonOffset(const Point2I& offset)
{
   mLeftButtonOffset = offset;
   // Drawing uses the offset itself but mouse tests use the rectangle built from it. Without a new
   // layout the button would be drawn in its new place and clicked in the old one.
   updateScrollLayout();
}

void DirEzodiDezodaDizu::setRightButtonOffset(const Point2I& offset)
{
   mRightButtonOffset = offset;
   updateScrollLayout();
}

void DirEzodiDezodaDizu::setUpButtonOffset(const Point2I& offset)
{
   mUpButtonOffset = offset;
   updateScrollLayout();
}

void DirEzodiDezodaDizu::setDownButtonOffset(const Point2I& offset)
{
   mDownButtonOffset = offset;
   updateScrollLayout();
}

void DirEzodiDezodaDizu::setHorizontalBarOffset(const Point2I& offset)
{
   mScrollBarHorizontalOffset = offset;
   // The track rectangle is built from this offset, so it has to be rebuilt too.
   updateScrollLayout();
}

void DirEzodiDezodaDizu::setVerticalBarOffset(const Point2I& offset)
{
   mScrollBarVerticalOffset = offset;
   updateScrollLayout();
}

void DirEzodiDezodaDizu::updateScrollLayout()
{
   // The bars lie outside or over the content: neither the border nor the bars take room.
   mContentPos = mChildMargin;
   // The margin counts on both sides: an extent of 200 with a margin of 4 leaves 192 for the
   // content.
   mContentExt.set(mBounds.extent.x - 2 * mChildMargin.x, mBounds.extent.y - 2 * mChildMargin.y);
   // Two separate questions are answered for each axis: whether the bar is shown and whether there
   // is anything to scroll. A bar that is AlwaysOn is shown at once but stays disabled until the
   // children overflow; a Dynamic one appears only then.
   mHBarEnabled = false;
   mVBarEnabled = false;
   mHasHScrollBar = mForceHScrollBar == AlwaysOn;
   mHasVScrollBar = mForceVScrollBar == AlwaysOn;
   setUpdate();
   // When there is nothing to measure, both bars stay disabled and the AlwaysOn ones are still
   // laid out below.
   if (measureChild())
   {
      // The extent reaches the furthest right and bottom edges of all children.
      for (SimObject* object : *this)
      {
         const RectI& bounds = static_cast<GuiControl*>(object)->getBounds();
         mChildPos.set(std::min(mChildPos.x, bounds.point.x), std::min(mChildPos.y, bounds.point.y));
         mChildExt.set(std::max(mChildExt.x, bounds.point.x + bounds.extent.x),
                       std::max(mChildExt.y, bounds.point.y + bounds.extent.y));
      }
      // Children that fit exactly need no scrolling, so the comparison is strict. As the bars take
      // no room from the content, showing one can't make the other necessary, and a single pass is
      // enough.
      if (mContentExt.x < mChildExt.x)
      {
         mHBarEnabled = true;
         mHasHScrollBar = mHasHScrollBar || mForceHScrollBar == Dynamic;
      }
      if (mContentExt.y < mChildExt.y)
      {
         mVBarEnabled = true;
         mHasVScrollBar = mHasVScrollBar || mForceVScrollBar == Dynamic;
      }
   }
   layoutScrollBarRects();
   updateThumbPositions();
}

void DirEzodiDezodaDizu::layoutScrollBarRects()
{
   const bool buttons = hasSkin(ButtonSkin);
   // Rectangles of a bar that isn't shown keep their old values, so users must test the mHas flags
   // first, as claimsPoint does.
   if (mHasHScrollBar)
   {
      // Without a button skin the arrows get a size that strictlyInside never accepts.
      const Point2I size = buttons ? skinFrame(ButtonSkin, 0) : Point2I(1, 1);
      mLeftArrowRect = RectI(mLeftButtonOffset, size);
      mRightArrowRect = RectI(mRightButtonOffset, size);
      const S32 height = barStripSize(false, 0);
      // A height of 0 means that neither a bar nor a thumb skin is there, and the track shrinks to
      // the same 1 by 1 rectangle.
      mHTrackRect = height != 0 ? RectI(mScrollBarHorizontalOffset, Point2I(mBounds.extent.x, height))
                                : RectI(mScrollBarHorizontalOffset, Point2I(1, 1));
   }
   if (mHasVScrollBar)
   {
      const Point2I size = buttons ? skinFrame(ButtonSkin, 3) : Point2I(1, 1);
      mUpArrowRect = RectI(mUpButtonOffset, size);
      mDownArrowRect = RectI(mDownButtonOffset, size);
      // The vertical track takes frame 3's width, where the hit strip takes frame 0's.
      const Skin skin = hasSkin(BarSkin) ? BarSkin : ThumbSkin;
      mVTrackRect = hasSkin(skin)
                       ? RectI(mScrollBarVerticalOffset, Point2I(skinFrame(skin, 3).x, mBounds.extent.y))
                       : RectI(mScrollBarVerticalOffset, Point2I(1, 1));
   }
}

S32 DirEzodiDezodaDizu::barStripSize(bool vertical, S32 missing) const
{
   // The bar skin goes first and the thumb skin stands in for it. The result is the strip's
   // thickness, a width for a vertical bar and a height for a horizontal one, and the caller picks
   // the value for having no skin.
   const Skin skin = hasSkin(BarSkin) ? BarSkin : ThumbSkin;
   if (!hasSkin(skin))
   {
      return missing;
   }
   return vertical ? skinFrame(skin, 0).x : skinFrame(skin, 0).y;
}

void DirEzodiDezodaDizu::addObject(SimObject* object)
{
   // Kept before scrollTo overwrites it. The child is added with the view at the origin, and the
   // former scroll position is then asked for again.
   const Point2I scrolled = mScrollPos;
   scrollTo(0, 0);
   SimObjectPtr<DirEzodiDezodaDizu> self = this;
   Parent::addObject(object);
   // Adding the child may delete this control, and then there is nothing left to scroll back.
   if (self)
   {
      scrollTo(scrolled.x, scrolled.y);
   }
}

void DirEzodiDezodaDizu::resizeTo(const Point2I& position, const Point2I& extent)
{
   // An unchanged rectangle doesn't reach the parent, so repeated calls with the same values cost
   // no new resize.
   if (position != mBounds.point || extent != mBounds.extent)
   {
      Parent::resizeTo(position, extent);
   }
}

void DirEzodiDezodaDizu::setVisibility(bool visible)
{
   mVisible = visible;
   setUpdate();
   // Runs on showing as well as on hiding, so the children give up the keyboard focus either way.
   for (SimObject* object : *this)
   {
      static_cast<GuiControl*>(object)->clearFirstResponder();
   }
}

void DirEzodiDezodaDizu::setAlphaValue(F32 alpha)
{
   Parent::setAlphaValue(alpha);
   // The value is read back instead of passing the argument on, so the children get what the
   // parent actually stored.
   passAlphaToTickingChildren(*this, getAlphaValue());
}

// ---- Scrolling ----------------------------------------------------------------------------------

void DirEzodiDezodaDizu::scrollRegion(S32 region)
{
   // In this mode arrows scroll through queueStep alone. Scrolling here as well would move the
   // content twice for one click.
   if (mScrollOverTime)
   {
      return;
   }
   setUpdate();
   if (empty())
   {
      return;
   }
   // Both axes share one arrow amount and one page amount.
   scrollByRegion(region, Point2I(mScrollAmount, mScrollAmount), Point2I(mPageAmount, mPageAmount));
}

void DirEzodiDezodaDizu::Animation::stop()
{
   // Clears the progress but not the step's amount and time, which are settings for the next step.
   // The carry is left to runQueuedSteps.
   elapsed = 0.0f;
   duration = 0.0f;
   total = 0;
   done = 0;
   direction = NoRequest;
   speed = 0;
}

void DirEzodiDezodaDizu::queueStep(S32 request)
{
   const bool horizontal = request == LeftRequest || request == RightRequest;
   Animation& axis = horizontal ? mX : mY;
   const S32 opposite = request == LeftRequest    ? RightRequest
                        : request == RightRequest ? LeftRequest
                        : request == UpRequest    ? DownRequest
                                                  : UpRequest;
   // Halfway through one step of 40 pixels in 0.5 seconds, 20 pixels and 0.25 seconds are done.
   // Turning back makes these the new total and duration, so the content returns at the same 80
   // pixels a second. Turning back before any time has passed gives a duration of zero, which ends
   // the animation below.
   if (axis.direction == opposite)
   {
      // Turning back goes over the part already done, in as much of a step's time. A step with
      // no time or no pixels has nothing to go back over.
      axis.duration = axis.duration > 0.0f ? axis.stepTime * (axis.elapsed / axis.duration) : 0.0f;
      axis.total = axis.total != 0 ? mTruncToS32(F64(axis.done) / axis.total * axis.stepAmount) : 0;
      axis.elapsed = 0.0f;
      axis.done = 0;
   }
   else
   {
      // A step in the same direction, or the first one, is added to what is queued: two steps of
      // 40 pixels in 0.5 seconds make 80 pixels in 1 second. What is already done stays counted,
      // so repeated clicks lengthen the movement and don't restart it.
      axis.total += axis.stepAmount;
      axis.duration += axis.stepTime;
   }
   axis.direction = request;
   const S32 sign = request == LeftRequest || request == UpRequest ? -1 : 1;
   // Written as a negated comparison so that a negative or not-a-number duration takes this path
   // as well as zero.
   if (!(axis.duration > 0.0f))
   {
      // Steps that take no time scroll at once (the speed would divide by zero).
      const S32 distance = sign * axis.total;
      // stop clears the total, so the distance has to be worked out before it.
      axis.stop();
      scrollBy(horizontal ? distance : 0, horizontal ? 0 : distance);
      return;
   }
   // Whole pixels a second: 100 pixels in 0.3 seconds give 333. The sign is not kept here;
   // runQueuedSteps takes it from the direction.
   axis.speed = mTruncToS32(F32(axis.total) / axis.duration);
}

void DirEzodiDezodaDizu::runQueuedSteps(F32 timeDelta)
{
   // The first loop advances both axes, the second finds whole pixel steps and stops at the
   // limits, and the third counts what was scrolled. ended marks the axes stopped on the way.
   bool ended[2] = {false, false};
   Animation* axes[2] = {&mX, &mY};
   for (int i = 0; i < 2; ++i)
   {
      Animation& axis = *axes[i];
      if (axis.direction == NoRequest)
      {
         continue;
      }
      // An animation that has gone its whole distance ends before it moves again, so it never
      // scrolls a frame's worth past the steps queued.
      if (axis.done >= axis.total)
      {
         axis.stop();
         ended[i] = true;
         continue;
      }
      // The elapsed time doesn't end the animation, the distance does; queueStep needs it for
      // turning back.
      axis.elapsed += timeDelta;
      const bool decrease = axis.direction == LeftRequest || axis.direction == UpRequest;
      // Movement smaller than a pixel is collected over frames. At 80 pixels a second and 0.01
      // seconds a frame, the carry is 0.8 and then 1.6, so the second frame scrolls 1 pixel. Left
      // and up collect negative values, which is why the test below takes the absolute value.
      axis.carry += (decrease ? -timeDelta : timeDelta) * F32(axis.speed);
   }
   const bool moved[2] = {std::fabs(mX.carry) >= 1.0f, std::fabs(mY.carry) >= 1.0f};
   if (!moved[0] && !moved[1])
   {
      // The carry is kept for the next frame.
      return;
   }
   S32 steps[2] = {0, 0};
   // Both axes are judged from the position before this frame's scrolling.
   const S32 scrolled[2] = {mScrollPos.x, mScrollPos.y};
   const S32 childExtent[2] = {mChildExt.x, mChildExt.y};
   const S32 contentExtent[2] = {mContentExt.x, mContentExt.y};
   for (int i = 0; i < 2; ++i)
   {
      if (!moved[i])
      {
         continue;
      }
      steps[i] = mTruncToS32(axes[i]->carry);
      const S32 target = scrolled[i] + steps[i];
      // With children reaching to 500 and a content extent of 200, targets from 1 to 300 go on. A
      // target of 0 or 301 ends the animation, as the end of the range is reached, but the step
      // itself is still passed to scrollBy.
      if (target < 1 || target > childExtent[i] - contentExtent[i] || target >= childExtent[i])
      {
         axes[i]->stop();
         ended[i] = true;
      }
   }
   // One call moves both axes together; an axis without a whole pixel adds 0.
   scrollBy(steps[0], steps[1]);
   for (int i = 0; i < 2; ++i)
   {
      if (!moved[i])
      {
         continue;
      }
      // An animation that was just stopped must keep a count of 0. Pixels added here would be
      // taken off the distance of the next queued step.
      if (!ended[i])
      {
         axes[i]->done += std::abs(steps[i]);
      }
      // The fraction of a pixel is dropped.
      axes[i]->carry = 0.0f;
   }
}

void DirEzodiDezodaDizu::advanceTime(F32 timeDelta)
{
   // Taken before this frame's steps, so the flags describe where the frame began. With children
   // reaching to 500 and a content extent of 200, the right end is at 300; when everything fits,
   // both ends are true at once. onMouseUp and renderButtons rely on these flags.
   mAtLeftEnd = mScrollPos.x <= 0;
   mAtRightEnd = mScrollPos.x >= mChildExt.x - mContentExt.x;
   mAtTopEnd = mScrollPos.y <= 0;
   mAtBottomEnd = mScrollPos.y >= mChildExt.y - mContentExt.y;
   if (mScrollOverTime)
   {
      runQueuedSteps(timeDelta);
   }
   Parent::advanceTime(timeDelta);
}

void DirEzodiDezodaDizu::processTick()
{
   // The script is called only when it asked for ticks and has a method to receive them.
   if (mTickCallback && isScriptMethod("onTick"))
   {
      Con::callMethod(this, 1, "onTick");
   }
}

// ---- Input --------------------------------------------------------------------------------------

bool DirEzodiDezodaDizu::claimsPoint(const Point2I& point) const
{
   // The point is relative to this control. The strips along the bars count only in the immediate
   // mode, since no bars or thumbs are drawn while scrolling over time, whereas the arrows count
   // in both. A strip without a skin has a size of 0 and contains nothing.
   if (mHasHScrollBar)
   {
      if (!mScrollOverTime &&
          strictlyInside(RectI(mScrollBarHorizontalOffset, Point2I(mBounds.extent.x, barStripSize(false, 0))),
                         point))
      {
         return true;
      }
      if (strictlyInside(mLeftArrowRect, point) || strictlyInside(mRightArrowRect, point))
      {
         return true;
      }
   }
   if (mHasVScrollBar)
   {
      if (!mScrollOverTime &&
          strictlyInside(RectI(mScrollBarVerticalOffset, Point2I(barStripSize(true, 0), mBounds.extent.y)), point))
      {
         return true;
      }
      if (strictlyInside(mUpArrowRect, point) || strictlyInside(mDownArrowRect, point))
      {
         return true;
      }
   }
   return false;
}

bool DirEzodiDezodaDizu::containsPoint(const Point2I& point)
{
   // The point arrives in the parent's coordinates and is shifted for claimsPoint alone; the base
   // method gets it unchanged. The claim is tested first because buttons and bars may lie outside
   // the bounds, where the base test would turn them down.
   if (claimsPoint(Point2I(point.x - mBounds.point.x, point.y - mBounds.point.y)))
   {
      return true;
   }
   return GuiControl::containsPoint(point);
}

GuiControl* DirEzodiDezodaDizu::findHitControlAt(const Point2I& point, const Point2I& canvasPoint, S32 layer)
{
   // Tested before the children are searched, so a bar or button lying over the content gets the
   // mouse instead of the child beneath it.
   if (claimsPoint(point))
   {
      return this;
   }
   return GuiControl::findHitControlAt(point, canvasPoint, layer);
}

void DirEzodiDezodaDizu::onMouseEnter(const GuiEventInfo& event)
{
   // The region found here is what the thumbs and buttons compare against to show their hover
   // look.
   hoverAt(event);
   GuiControl::onMouseMove(event);
}

void DirEzodiDezodaDizu::onMouseLeave(const GuiEventInfo& event)
{
   // The region is tested again instead of being reset, so the result comes from where the pointer
   // went.
   hoverAt(event);
}

void DirEzodiDezodaDizu::hoverAt(const GuiEventInfo& event)
{
   // The point is made local against this control's position and its parent's alone.
   Point2I point(event.mousePoint.x - mBounds.point.x, event.mousePoint.y - mBounds.point.y);
   // At the top there is no parent, and this control's own position is enough.
   if (const GuiControl* parent = getParentControl())
   {
      point.x -= parent->getPosition().x;
      point.y -= parent->getPosition().y;
   }
   mHitRegion = hitTestRegion(point);
}

void DirEzodiDezodaDizu::onMouseDown(const GuiEventInfo& event)
{
   // In the immediate mode the parent handles the press completely.
   if (!mScrollOverTime)
   {
      Parent::onMouseDown(event);
      return;
   }
   // The lock brings the release here even when the pointer has left the control. Nothing scrolls
   // on the press: the region is stored now and onMouseUp queues the step for it.
   mouseLock();
   setUpdate();
   mHitRegion = hitTestRegion(globalToLocalCoord(event.mousePoint));
   mDepressed = true;
}

void DirEzodiDezodaDizu::onMouseUp(const GuiEventInfo& event)
{
   // Uses the region stored earlier, not the pointer's place at release, together with the flags
   // of the latest advanceTime.
   const bool atEnd = (mHitRegion == LeftArrow && mAtLeftEnd) || (mHitRegion == RightArrow && mAtRightEnd) ||
                      (mHitRegion == UpArrow && mAtTopEnd) || (mHitRegion == DownArrow && mAtBottomEnd);
   if (atEnd)
   {
      // An arrow at its end does nothing. The parent's handler isn't reached on this path, so the
      // press has to be undone and the mouse unlocked here.
      mHitRegion = None;
      mDepressed = false;
      mouseUnlock();
      setUpdate();
      return;
   }
   if (mScrollOverTime && mHitRegion >= UpArrow && mHitRegion <= RightArrow)
   {
      static constexpr S32 requests[] = {UpRequest, DownRequest, LeftRequest, RightRequest};
      // The region itself is the index, so the four arrow regions have to be numbered from 0 in
      // the order up, down, left, right.
      mPendingRequest = requests[mHitRegion];
      queueStep(mPendingRequest);
      Parent::onMouseUp(event);
      return;
   }
   char modifier[16];
   char point[64];
   char clicks[16];
   // Script arguments travel as text; a point at 120, 45 becomes "120.000000 45.000000".
   strFormat(modifier, sizeof(modifier), "%d", event.modifier);
   strFormat(point, sizeof(point), "%f %f", F32(event.mousePoint.x), F32(event.mousePoint.y));
   strFormat(clicks, sizeof(clicks), "%d", event.mouseClickCount);
   // The script handler may delete this control, so the parent's handler runs only if it is still
   // there.
   SimObjectPtr<DirEzodiDezodaDizu> self = this;
   // The count covers the method's name and its three arguments.
   Con::callMethod(this, 4, "onMouseUp", modifier, point, clicks);
   if (self)
   {
      Parent::onMouseUp(event);
   }
}

// ---- Drawing ------------------------------------------------------------------------------------

void DirEzodiDezodaDizu::onRender(const Point2I& offset, const RectI& updateRect)
{
   // Drawn from back to front: background, bars, thumbs, buttons, children and finally the
   // internal frame, which covers the edges of the content.
   dgl::setGlobalAlpha(getAlphaValue());
   dgl::clearBitmapModulation();
   if (hasSkin(BackgroundSkin))
   {
      drawPageStretched(BackgroundSkin, RectI(offset, mBounds.extent));
   }
   // Skin parts may lie outside the control.
   if (const GuiCanvas* canvas = getRootCanvas())
   {
      dgl::setClipRect(RectI(Point2I(0, 0), canvas->getExtent()));
   }
   // While scrolling over time just the arrows are drawn, matching claimsPoint, which ignores the
   // strips then.
   if (!mScrollOverTime)
   {
      renderBars(offset);
      renderThumbs(offset);
   }
   renderButtons(offset);
   // Narrowed again before the children, so that scrolled content doesn't spill over the whole
   // canvas.
   dgl::setClipRect(updateRect);
   renderChildControls(offset, updateRect);
   // Drawing the children may leave another colour modulation or clip behind, so both are set
   // again for the frame.
   dgl::clearBitmapModulation();
   dgl::setClipRect(updateRect);
   if (hasSkin(InternalFrameSkin))
   {
      // The offset moves the top left corner and the size shrinks by the same amount, so the frame
      // still ends at the control's far corner: an extent of 300 with an offset of 10 gives 290.
      drawPageStretched(InternalFrameSkin, RectI(plus(offset, mFrameOffset),
                                                 Point2I(mBounds.extent.x - mFrameOffset.x,
                                                         mBounds.extent.y - mFrameOffset.y)));
   }
}

void DirEzodiDezodaDizu::renderBars(const Point2I& offset) const
{
   // Frames 0 to 2 form the horizontal bar and 3 to 5 the vertical one. A skin that lacks some of
   // them draws nothing at all.
   if (!hasSkin(BarSkin, BarSkinFrames))
   {
      return;
   }
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   if (mHasHScrollBar)
   {
      const Point2I at = plus(offset, mScrollBarHorizontalOffset);
      const Point2I start = skinFrame(BarSkin, 0);
      const Point2I end = skinFrame(BarSkin, 2);
      drawFrame(BarSkin, 0, at);
      // The end pieces keep their size and the middle is stretched between them: a width of 200
      // with two 12 pixel ends leaves 176.
      drawFrameStretched(BarSkin, 1,
                         RectI(at.x + start.x, at.y, width - start.x - end.x, skinFrame(BarSkin, 1).y));
      drawFrame(BarSkin, 2, Point2I(at.x + width - end.x, at.y));
   }
   if (mHasVScrollBar)
   {
      const Point2I at = plus(offset, mScrollBarVerticalOffset);
      const Point2I start = skinFrame(BarSkin, 3);
      const Point2I end = skinFrame(BarSkin, 5);
      drawFrame(BarSkin, 3, at);
      // The same three pieces from top to bottom, with the height shared out instead of the width.
      drawFrameStretched(BarSkin, 4,
                         RectI(at.x, at.y + start.y, skinFrame(BarSkin, 4).x, height - start.y - end.y));
      drawFrame(BarSkin, 5, Point2I(at.x, at.y + height - end.y));
   }
}

void DirEzodiDezodaDizu::renderThumbs(const Point2I& offset) const
{
   if (!hasSkin(ThumbSkin, ThumbSkinFrames))
   {
      return;
   }
   const bool bar = hasSkin(BarSkin);
   // Picks the first of a thumb's three frames. Disabled is tested first, so a thumb with nothing
   // to scroll never shows the hover or pressed look.
   const auto pieces = [this](U32 first, S32 region, bool enabled) {
      if (!enabled)
      {
         return first + DisabledThumbOffset;
      }
      if (mHitRegion == region)
      {
         return first + (mDepressed ? PressedThumbOffset : HoverThumbOffset);
      }
      return first;
   };
   if (mHasHScrollBar)
   {
      const U32 first = pieces(HThumbFrame, HorizThumb, mHBarEnabled);
      const Point2I start = skinFrame(ThumbSkin, first);
      const Point2I end = skinFrame(ThumbSkin, first + 2);
      S32 x = offset.x + mHThumbPos;
      S32 y = offset.y + mScrollBarHorizontalOffset.y;
      if (bar)
      {
         y += skinFrame(BarSkin, first).y / 2 - start.y / 2;
      }
      drawFrame(ThumbSkin, first, Point2I(x, y));
      x += start.x;
      // A thumb at 50 of size 60 with 10 pixel ends has its start at 50, its middle from 60 to 100
      // and its end at 100. If the size is no more than both ends together, the middle is left out
      // and the end piece follows the start directly, so the thumb is then drawn at the length of
      // its two ends.
      const S32 middleEnd = offset.x + mHThumbPos + mHThumbSize - end.x;
      if (middleEnd > x)
      {
         drawFrameStretched(ThumbSkin, first + 1, RectI(x, y, middleEnd - x, skinFrame(ThumbSkin, first + 1).y));
         x = middleEnd;
      }
      drawFrame(ThumbSkin, first + 2, Point2I(x, y));
   }
   if (mHasVScrollBar)
   {
      const U32 first = pieces(VThumbFrame, VertThumb, mVBarEnabled);
      const Point2I start = skinFrame(ThumbSkin, first);
      const Point2I end = skinFrame(ThumbSkin, first + 2);
      S32 x = offset.x + mScrollBarVerticalOffset.x;
      S32 y = offset.y + mVThumbPos;
      if (bar)
      {
         x += skinFrame(BarSkin, first).x / 2 - start.x / 2;
      }
      drawFrame(ThumbSkin, first, Point2I(x, y));
      y += start.y;
      // As for the horizontal thumb, with the stretching along y.
      const S32 middleEnd = offset.y + mVThumbPos + mVThumbSize - end.y;
      if (middleEnd > y)
      {
         drawFrameStretched(ThumbSkin, first + 1, RectI(x, y, skinFrame(ThumbSkin, first + 1).x, middleEnd - y));
         y = middleEnd;
      }
      drawFrame(ThumbSkin, first + 2, Point2I(x, y));
   }
}

U32 DirEzodiDezodaDizu::buttonFrame(U32 first, S32 region, bool disabled) const
{
   // Disabled wins over hover and pressed, so an arrow at its end doesn't react to the pointer.
   // For the up button, first is 8: hover gives 9, pressed 10 and disabled 11.
   if (disabled)
   {
      return first + 3;
   }
   if (mHitRegion == region)
   {
      return first + (mDepressed ? 2 : 1);
   }
   return first;
}

void DirEzodiDezodaDizu::renderButtons(const Point2I& offset) const
{
   // All the frames are required even when one bar is shown, because the indices run across the
   // whole skin.
   if (!hasSkin(ButtonSkin, ButtonSkinFrames))
   {
      return;
   }
   if (mHasHScrollBar)
   {
      // An arrow is disabled when the content fits or when the view is already at that end, the
      // same end flags that make onMouseUp ignore it.
      drawFrame(ButtonSkin, buttonFrame(LeftButtonFrame, LeftArrow, !mHBarEnabled || mAtLeftEnd),
                plus(offset, mLeftButtonOffset));
      drawFrame(ButtonSkin, buttonFrame(RightButtonFrame, RightArrow, !mHBarEnabled || mAtRightEnd),
                plus(offset, mRightButtonOffset));
   }
   if (mHasVScrollBar)
   {
      drawFrame(ButtonSkin, buttonFrame(UpButtonFrame, UpArrow, !mVBarEnabled || mAtTopEnd),
                plus(offset, mUpButtonOffset));
      drawFrame(ButtonSkin, buttonFrame(DownButtonFrame, DownArrow, !mVBarEnabled || mAtBottomEnd),
                plus(offset, mDownButtonOffset));
   }
}

// ---- Script interface ---------------------------------------------------------------------------

namespace
{
   Point2I pointArguments(const char** argv)
   {
      // The method's name and the object come first in argv, so the coordinates are at 2 and 3.
      // The methods using this declare exactly 4 arguments, which guarantees both are there.
      return Point2I(strToInt(argv[2]), strToInt(argv[3]));
   }
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollBarImageMap, void, 3, 3, "(imageMapName) The thumbs' skin.")
{
   // The result is dropped: a wrong name gives the script a console warning, and the old skin
   // stays.
   object->setSkin(DirEzodiDezodaDizu::ThumbSkin, argv[2]);
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollBarBGImageMap, void, 3, 3, "(imageMapName) The bars' skin.")
{
   object->setSkin(DirEzodiDezodaDizu::BarSkin, argv[2]);
}

ConsoleMethod(DirEzodiDezodaDizu, setBGImageMap, void, 3, 3, "(imageMapName) The background.")
{
   object->setSkin(DirEzodiDezodaDizu::BackgroundSkin, argv[2]);
}

ConsoleMethod(DirEzodiDezodaDizu, setInternalFrameImageMap, void, 3, 3,
              "(imageMapName) The frame drawn over the content.")
{
   object->setSkin(DirEzodiDezodaDizu::InternalFrameSkin, argv[2]);
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollButtonsImageMap, void, 3, 3, "(imageMapName) The arrow buttons' skin.")
{
   object->setSkin(DirEzodiDezodaDizu::ButtonSkin, argv[2]);
}

ConsoleMethod(DirEzodiDezodaDizu, setInternalFrameOffset, void, 4, 4, "(x, y) Where the internal frame starts.")
{
   // Starting the frame further in also makes it smaller, as its far corner stays on the
   // control's.
   object->setFrameOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setLeftButtonOffset, void, 4, 4, "(x, y) Where the left button sits.")
{
   object->setLeftButtonOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setRightButtonOffset, void, 4, 4, "(x, y) Where the right button sits.")
{
   object->setRightButtonOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setUpButtonOffset, void, 4, 4, "(x, y) Where the up button sits.")
{
   object->setUpButtonOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setDownButtonOffset, void, 4, 4, "(x, y) Where the down button sits.")
{
   object->setDownButtonOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setHorizontalBarOffset, void, 4, 4, "(x, y) Where the horizontal bar sits.")
{
   object->setHorizontalBarOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setVerticalBarOffset, void, 4, 4, "(x, y) Where the vertical bar sits.")
{
   object->setVerticalBarOffset(pointArguments(argv));
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollSpeed, void, 3, 3, "(nScrollSpeed) Pixels per arrow step.")
{
   // Used by scrollRegion for both axes, so it has no effect while scrolling over time, where the
   // queued step amounts count.
   object->setScrollAmount(strToInt(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, setPageSpeed, void, 3, 3, "(nPageSpeed) Pixels per page step.")
{
   // Like the arrow amount, it applies to both axes and to the immediate mode.
   object->setPageAmount(strToInt(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, setTickCallback, void, 3, 3, "(bTickCB) Whether onTick is sent every tick.")
{
   // The object also needs an onTick script method; without one processTick stays silent.
   object->setTickCallback(strToBool(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollOverTime, void, 3, 3,
              "(bScrollOverTime) Whether arrows queue steps animated over time.")
{
   // The mode changes more than the arrows: bars and thumbs are neither drawn nor clickable while
   // it is on.
   object->setScrollOverTime(strToBool(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, getScrollOverTime, bool, 2, 2, "() Whether arrows queue steps over time.")
{
   return object->getScrollOverTime();
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollOverTimeXAmount, void, 3, 3, "(nXAmount) Pixels per queued step across.")
{
   // queueStep reads the amount when a step is queued, so pixels already in the queue keep their
   // number.
   object->setScrollOverTimeXAmount(strToInt(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, getScrollOverTimeXAmount, S32, 2, 2, "() Pixels per queued step across.")
{
   return object->getScrollOverTimeXAmount();
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollOverTimeYAmount, void, 3, 3, "(nYAmount) Pixels per queued step down.")
{
   object->setScrollOverTimeYAmount(strToInt(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, getScrollOverTimeYAmount, S32, 2, 2, "() Pixels per queued step down.")
{
   return object->getScrollOverTimeYAmount();
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollXTime, void, 3, 3, "(fScrollTime) Seconds per queued step across.")
{
   // A time of 0 makes queueStep scroll the step at once instead of animating it.
   object->setScrollXTime(strToFloat(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, setScrollYTime, void, 3, 3, "(fScrollTime) Seconds per queued step down.")
{
   object->setScrollYTime(strToFloat(argv[2]));
}

ConsoleMethod(DirEzodiDezodaDizu, getScrollXTime, F32, 2, 2, "() Seconds per queued step across.")
{
   return object->getScrollXTime();
}

ConsoleMethod(DirEzodiDezodaDizu, getScrollYTime, F32, 2, 2, "() Seconds per queued step down.")
{
   return object->getScrollYTime();
}

void registerDirEzodiDezodaDizuObjectMethods();

// The class is declared first, then its methods. Each console method above has its line here, and
// a new one needs both.
void registerDirEzodiDezodaDizu()
{
   ConsoleDeclareClass(DirEzodiDezodaDizu);
   registerDirEzodiDezodaDizuObjectMethods();
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollBarImageMap);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollBarBGImageMap);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setBGImageMap);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setInternalFrameImageMap);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollButtonsImageMap);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setInternalFrameOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setLeftButtonOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setRightButtonOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setUpButtonOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setDownButtonOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setHorizontalBarOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setVerticalBarOffset);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollSpeed);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setPageSpeed);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setTickCallback);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollOverTime);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, getScrollOverTime);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollOverTimeXAmount);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, getScrollOverTimeXAmount);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollOverTimeYAmount);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, getScrollOverTimeYAmount);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollXTime);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, setScrollYTime);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, getScrollXTime);
   ConsoleDeclareMethod(DirEzodiDezodaDizu, getScrollYTime);
}
