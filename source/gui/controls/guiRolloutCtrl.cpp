/*
 * Folds a panel between a header strip and a height that suits its first child. calculateHeights
 * derives both target rectangles from the skin, margin and child, and the clicks, script commands
 * and instant methods all aim at one of them. Instant changes go through resizeTo, while animateTo
 * only records a target and step that processTick then applies to the bounds. Since the targets
 * are stored, they must be recalculated before a change that depends on new contents.
 */
#include "gui/controls/guiRolloutCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "math/mathTypes.h"
#include "platform/platformString.h"

#include <cmath>
#include <cstdlib>

ImplementConsoleClass(GuiRolloutCtrl);

namespace
{
   // Collapsed header: pieces 0 to 2; expanded frame: nine pieces from 3.
   constexpr U32 SkinPieces = 12;
   constexpr S32 ExpandedFrameFirst = 3;
   constexpr S32 PlainHeaderHeight = 20;
}

GuiRolloutCtrl::GuiRolloutCtrl()
{
   mCaption = StringTable::insert("", true);
   mBounds = RectI(0, 0, 200, 20);
   // Rollouts are built by code at run time; scripts that want one saved say so.
   mCanSave = false;
   mIsContainer = true;
   // animateTo only sets state; the movement itself happens in processTick, so ticks must be on.
   setProcessTicks(true);
}

void GuiRolloutCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("Caption", TypeCaseString, Offset(mCaption, GuiRolloutCtrl));
   addField("Margin", TypePoint2I, Offset(mMargin, GuiRolloutCtrl));
   addField("DefaultHeight", TypeS32, Offset(mDefaultHeight, GuiRolloutCtrl));
   // The offset names mExpanded, which has the opposite sense, so the two accessors do the
   // inversion.
   addProtectedField("Collapsed", TypeBool, Offset(mExpanded, GuiRolloutCtrl), &setCollapsed, &getCollapsed);
   addField("ClickCollapse", TypeBool, Offset(mClickCollapse, GuiRolloutCtrl));
}

bool GuiRolloutCtrl::setCollapsed(ConsoleObject* object, const char* data)
{
   GuiRolloutCtrl* rollout = static_cast<GuiRolloutCtrl*>(object);
   if (strToBool(data))
   {
      rollout->instantCollapse();
   }
   else
   {
      rollout->instantExpand();
   }
   // The instant methods have already stored the inverted value in mExpanded, so false is returned
   // for either input.
   return false;
}

const char* GuiRolloutCtrl::getCollapsed(ConsoleObject* object, const char*)
{
   return static_cast<GuiRolloutCtrl*>(object)->mExpanded ? "0" : "1";
}

// Returns a pointer into the profile's own array, not a copy. It stays null until onAdd has set
// mHasBitmapArray.
const Vector<RectI>* GuiRolloutCtrl::skinRects() const
{
   if (!mHasBitmapArray || !mProfile || !mProfile->hasBitmapArray(SkinPieces))
   {
      return nullptr;
   }
   return &mProfile->getBitmapArrayRects();
}

GuiControl* GuiRolloutCtrl::firstChildControl() const
{
   // Only the first object counts for layout; the cast gives null if it is not a GuiControl.
   return empty() ? nullptr : dynamic_cast<GuiControl*>(first());
}

bool GuiRolloutCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   if (mProfile)
   {
      // Has to be set before calculateHeights, which reads this flag through skinRects.
      mHasBitmapArray = mProfile->createBitmapArray() >= 1;
   }
   calculateHeights();
   return true;
}

// Works out the target rectangles without resizing anything. Without a skin, a child 100 high and
// a margin of 2 give 20 + 100 + 4 = 124, and no child gives 20 + 40 = 60. With a skin, piece 1
// sets the header height, and pieces 3 and 9, the first of the top and bottom rows of the
// nine-piece frame, replace the 20.
S32 GuiRolloutCtrl::calculateHeights()
{
   S32 frame = PlainHeaderHeight;
   mHeaderRect = RectI(0, 0, mBounds.extent.x, PlainHeaderHeight);
   if (const Vector<RectI>* rects = skinRects())
   {
      mHeaderRect.extent.y = (*rects)[1].extent.y;
      frame = (*rects)[3].extent.y + (*rects)[9].extent.y;
   }
   const GuiControl* child = firstChildControl();
   const S32 content = child ? child->getExtent().y + 2 * mMargin.y : mDefaultHeight;
   mExpandedRect = RectI(0, 0, mBounds.extent.x, frame + content);
   return frame + content;
}

// Cuts short a running animation and makes no onCollapsed call. The state is set before resizeTo
// because the control may be gone when that returns.
void GuiRolloutCtrl::instantCollapse()
{
   mAnimateTarget = mHeaderRect.extent.y;
   mCollapsing = false;
   mExpanded = false;
   mAnimating = false;
   resizeTo(mBounds.point, mHeaderRect.extent);
}

void GuiRolloutCtrl::instantExpand()
{
   mAnimateTarget = mExpandedRect.extent.y;
   mCollapsing = false;
   mAnimating = false;
   mExpanded = true;
   resizeTo(mBounds.point, mExpandedRect.extent);
}

void GuiRolloutCtrl::fitToContents()
{
   // Refreshes the rectangles first, since both instant methods take their size from them.
   calculateHeights();
   if (empty())
   {
      instantCollapse();
   }
   else
   {
      instantExpand();
   }
}

void GuiRolloutCtrl::animateTo(S32 height)
{
   // A request made during a movement is dropped, not queued.
   if (mAnimating)
   {
      return;
   }
   if (mBounds.extent.y == height)
   {
      // Already there: the request's direction still says whether the rollout counts as open, so
      // a rollout collapsed twice opens on the next click.
      mExpanded = height != mHeaderRect.extent.y;
      return;
   }
   mAnimateTarget = height;
   mCollapsing = height < mBounds.extent.y;
   // The step is fixed here for the whole movement. From 20 to 124 it is 52: ticks give 72, then
   // 124, and a third tick finds the target reached and ends the animation.
   mAnimateStep = S32(std::floor(0.5f * F32(std::abs(mBounds.extent.y - height))));
   mAnimating = true;
}

void GuiRolloutCtrl::processTick()
{
   if (!mAnimating)
   {
      return;
   }
   // A distance of 1 halves to 0, which would never arrive.
   if (mAnimateStep == 0)
   {
      mAnimateStep = 1;
   }
   // Changes the bounds directly instead of through resizeTo, so the child is not laid out again
   // on each tick.
   S32& height = mBounds.extent.y;
   if (mCollapsing)
   {
      // Clamps when the next step would overshoot, so an odd distance still lands exactly: from 20
      // to 125 goes 72, 124, 125.
      if (height < mAnimateTarget || height - mAnimateStep < mAnimateTarget)
      {
         height = mAnimateTarget;
      }
      if (height == mAnimateTarget)
      {
         mAnimating = false;
      }
      else
      {
         height -= mAnimateStep;
      }
   }
   else
   {
      if (mAnimateTarget < height || mAnimateTarget < height + mAnimateStep)
      {
         height = mAnimateTarget;
      }
      if (height == mAnimateTarget)
      {
         mAnimating = false;
      }
      else
      {
         height += mAnimateStep;
      }
   }

   SimObjectPtr<GuiRolloutCtrl> self = this;
   if (!mAnimating)
   {
      // mExpanded changes only at the end, so an opening rollout is still drawn as collapsed while
      // it grows, and a closing one as expanded while it shrinks.
      mExpanded = !mCollapsing;
      const char* callback = mCollapsing ? "onCollapsed" : "onExpanded";
      if (isScriptMethod(callback))
      {
         Con::callMethod(this, 1, callback);
         if (!self)
         {
            return;
         }
      }
      // Recalculated after the callback, which may have changed the child or margin.
      calculateHeights();
   }
   GuiControl* parent = getParentControl();
   if (!parent)
   {
      return;
   }
   // The parent's layout may delete either control, so both are held and checked before the scroll
   // step.
   SimObjectPtr<GuiControl> heldParent = parent;
   parent->childResized(this);
   if (self && heldParent)
   {
      // When the parent is itself the content of a scroll control, the rollout is kept in view as
      // it moves. The bounds are relative to that parent, as scrollRectIntoView expects.
      if (auto* scroll = dynamic_cast<GuiScrollCtrl*>(heldParent->getParentControl()))
      {
         scroll->scrollRectIntoView(mBounds.point.x, mBounds.point.y, mBounds.extent.x, mBounds.extent.y);
      }
   }
}

bool GuiRolloutCtrl::takesPressAt(const Point2I& point) const
{
   return mClickCollapse && mHeaderRect.pointInRect(point);
}

void GuiRolloutCtrl::onMouseDown(const GuiEventInfo&)
{
   // Locks the mouse so that the release comes here even after the cursor has left the header.
   mouseLock();
}

void GuiRolloutCtrl::onMouseUp(const GuiEventInfo& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // Toggles only if the release is also on the header and nothing is moving; the lock is given up
   // in either case.
   if (mClickCollapse && mHeaderRect.pointInRect(local) && !mAnimating && isMouseLocked())
   {
      animateTo(mExpanded ? mHeaderRect.extent.y : mExpandedRect.extent.y);
   }
   if (isMouseLocked())
   {
      mouseUnlock();
   }
}

void GuiRolloutCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   SimObjectPtr<GuiRolloutCtrl> self = this;
   Parent::resizeTo(position, extent);
   if (!self)
   {
      return;
   }
   // The base may have changed the width, which both rectangles copy. The arguments are not used
   // past this point, because instantCollapse and instantExpand pass references into these same
   // rectangles.
   calculateHeights();
   if (GuiControl* child = firstChildControl())
   {
      mChildRect = RectI(mMargin.x, mHeaderRect.extent.y + mMargin.y, mBounds.extent.x - 2 * mMargin.x,
                         child->getExtent().y - 2 * mMargin.y);
      child->resizeTo(mChildRect.point, mChildRect.extent);
   }
}

void GuiRolloutCtrl::childResized(GuiControl*)
{
   // Only the targets are refreshed; the rollout keeps its present height until the next fit,
   // expansion or collapse.
   calculateHeights();
}

void GuiRolloutCtrl::addObject(SimObject* object)
{
   SimObjectPtr<GuiRolloutCtrl> self = this;
   Parent::addObject(object);
   if (self)
   {
      // With an object in the list this takes the opening branch, so adding to a collapsed rollout
      // opens it at once.
      fitToContents();
   }
}

void GuiRolloutCtrl::removeObject(SimObject* object)
{
   SimObjectPtr<GuiRolloutCtrl> self = this;
   Parent::removeObject(object);
   if (self)
   {
      calculateHeights();
   }
}

bool GuiRolloutCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // The child may have changed size while asleep, so an open rollout is fitted again; a collapsed
   // or moving one is left as it is.
   if (!mAnimating && mExpanded)
   {
      fitToContents();
   }
   return true;
}

void GuiRolloutCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   // Without a font or the full set of pieces nothing is drawn, the children included.
   if (!mProfile || !mProfile->getFont() || !mProfile->hasBitmapArray(SkinPieces))
   {
      return;
   }
   dgl::clearBitmapModulation();
   const RectI bounds(offset, mBounds.extent);
   if (mExpanded)
   {
      renderBitmapFrame9At(ExpandedFrameFirst, bounds, mProfile);
   }
   else
   {
      renderBitmapFrame3(1, bounds, mProfile);
   }

   ColorI saved;
   // The caption colour is set as a modulation that would tint later drawing, so the current one
   // is saved and put back. Channels go from 0 to 255 into 0 to 1.
   dgl::getBitmapModulation(&saved);
   const ColorI& color = mProfile->mFontColor;
   dgl::setBitmapModulation(ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f));
   const Point2I captionAt(offset.x + mHeaderRect.point.x + mProfile->mTextOffset.x,
                           offset.y + mHeaderRect.point.y + mProfile->mTextOffset.y);
   renderJustifiedText(captionAt, mHeaderRect.extent, mCaption);
   dgl::setBitmapModulation(ColorF(saved.red / 255.0f, saved.green / 255.0f, saved.blue / 255.0f, saved.alpha / 255.0f));

   SimObjectPtr<GuiRolloutCtrl> self = this;
   GuiControl* child = firstChildControl();
   // The first child's visibility is brought into line here, at drawing time, whichever path
   // changed mExpanded. The change may delete this control, hence the check before drawing the
   // children.
   if (child && child->isVisible() != mExpanded)
   {
      child->setVisibility(mExpanded);
   }
   if (self)
   {
      renderChildControls(offset, updateRect);
   }
}

ConsoleMethod(GuiRolloutCtrl, isExpanded, bool, 2, 2, "() @return Returns true if object is expanded, false otherwise")
{
   return object->isExpanded();
}

ConsoleMethod(GuiRolloutCtrl, collapse, void, 2, 2, "() Collapses control.\n @return No return value.")
{
   object->collapse();
}

ConsoleMethod(GuiRolloutCtrl, expand, void, 2, 2, "() Expands control\n @return No return value.")
{
   object->expand();
}

// Unlike collapse, this also takes effect during an animation.
ConsoleMethod(GuiRolloutCtrl, instantCollapse, void, 2, 2, "() Collapses control without animation.\n @return No return value.")
{
   object->instantCollapse();
}

ConsoleMethod(GuiRolloutCtrl, instantExpand, void, 2, 2, "() Expands control without animation.\n @return No return value.")
{
   object->instantExpand();
}

ConsoleMethod(GuiRolloutCtrl, sizeToContents, void, 2, 2, "() Resizes control to fit its contents\n @return No return value.")
{
   object->fitToContents();
}

void registerGuiRolloutCtrlMethods()
{
   ConsoleDeclareMethod(GuiRolloutCtrl, isExpanded);
   ConsoleDeclareMethod(GuiRolloutCtrl, collapse);
   ConsoleDeclareMethod(GuiRolloutCtrl, expand);
   ConsoleDeclareMethod(GuiRolloutCtrl, instantCollapse);
   ConsoleDeclareMethod(GuiRolloutCtrl, instantExpand);
   ConsoleDeclareMethod(GuiRolloutCtrl, sizeToContents);
}
