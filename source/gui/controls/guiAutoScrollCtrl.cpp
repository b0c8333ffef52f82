/*
 * Runs each scroll cycle from one timer in advanceTime. resetChild starts a cycle: it places the
 * child, clears the timer and decides whether there is anything to scroll. Adding a child,
 * resizing it or the control, and the end of a cycle all lead there, while removing a child just
 * stops the movement.
 */
#include "gui/controls/guiAutoScrollCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mMathFn.h"
#include "sim/simObjectPtr.h"

#include <vector>

ImplementConsoleClass(GuiAutoScrollCtrl);

GuiAutoScrollCtrl::GuiAutoScrollCtrl()
{
   mIsContainer = true;
   setProcessTicks(true);
}

void GuiAutoScrollCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("startDelay", TypeF32, Offset(mStartDelay, GuiAutoScrollCtrl));
   addField("resetDelay", TypeF32, Offset(mResetDelay, GuiAutoScrollCtrl));
   addField("childBorder", TypeS32, Offset(mChildBorder, GuiAutoScrollCtrl));
   addField("scrollSpeed", TypeF32, Offset(mScrollSpeed, GuiAutoScrollCtrl));
   addField("tickCallback", TypeBool, Offset(mTickCallback, GuiAutoScrollCtrl));
}

void GuiAutoScrollCtrl::resetChild(GuiControl* child)
{
   const S32 height = child->getExtent().y;
   child->moveTo(Point2I(mChildBorder, mChildBorder));
   child->setSize(Point2I(mBounds.extent.x - 2 * mChildBorder, height));
   mChildPosY = F32(child->getPosition().y);
   mScrollTimer = 0.0f;
   // A child 95 high at border 10 ends at 105, so it scrolls in a control 100 high.
   mScrolling = mBounds.extent.y < child->getPosition().y + height;
}

void GuiAutoScrollCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   Parent::resizeTo(position, extent);
   // Guarded pointers are collected first because resizing a child may change this group. Members
   // that are gone, moved elsewhere or not controls are then skipped.
   std::vector<SimObjectPtr<GuiControl>> children;
   for (SimObject* member : *this)
   {
      children.push_back(dynamic_cast<GuiControl*>(member));
   }
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (!child.isNull() && child->getGroup() == this)
      {
         resetChild(child);
      }
   }
}

void GuiAutoScrollCtrl::childResized(GuiControl* child)
{
   resetChild(child);
}

void GuiAutoScrollCtrl::onChildRemoved(GuiControl*)
{
   mScrolling = false;
}

void GuiAutoScrollCtrl::onChildAdded(GuiControl* child)
{
   resetChild(child);
}

void GuiAutoScrollCtrl::processTick()
{
   if (mTickCallback && isScriptMethod("onTick"))
   {
      Con::callMethod(this, 1, "onTick");
   }
}

void GuiAutoScrollCtrl::advanceTime(F32 timeDelta)
{
   // A child that fits skips the fade and scaling steps as well.
   if (!mScrolling)
   {
      return;
   }
   const F32 time = mScrollTimer + timeDelta;
   if (mStartDelay > time)
   {
      mScrollTimer = time;
      return;
   }
   GuiControl* child = empty() ? nullptr : dynamic_cast<GuiControl*>(first());
   if (child)
   {
      // In a control 100 high with border 10, the child's bottom must rise above 90.
      if (child->getPosition().y + child->getExtent().y < mBounds.extent.y - mChildBorder)
      {
         // The reset delay counts from the moment the child has risen far enough.
         mScrollTimer = time;
         // With the default delays of 3 and 5, the reset comes once the timer passes 8.
         if (time > mStartDelay + mResetDelay)
         {
            resetChild(child);
            return;
         }
      }
      else
      {
         // The position is kept as a float because one frame may move less than a pixel, which
         // whole coordinates would lose.
         mChildPosY -= timeDelta * mScrollSpeed;
         child->moveTo(Point2I(child->getPosition().x, mTruncToS32(mChildPosY)));
      }
   }
   Parent::advanceTime(timeDelta);
}
