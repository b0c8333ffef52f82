/*
 * Lays a container's visible children out along one axis. Waking, a change among the children and
 * a resize of the stack or of a child all lead to restack, which picks a layout pass from the
 * stacking fields. A pass resizes children, and that calls back in here, so one flag both blocks
 * nested layouts and lets derived containers hold layout off. Outside code may delete the stack
 * during such calls, so the passes and resizeTo test a SimObjectPtr to it before touching members
 * again.
 */
#include "gui/controls/guiStackControl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"

#include <algorithm>

ImplementConsoleClass(GuiStackControl);

namespace
{
   const EnumTable::Entry horizEntries[] = {{GuiStackControl::LeftToRight, "Left to Right"},
                                            {GuiStackControl::RightToLeft, "Right to Left"}};
   const EnumTable horizTable = {2, horizEntries};

   const EnumTable::Entry vertEntries[] = {{GuiStackControl::TopToBottom, "Top to Bottom"},
                                           {GuiStackControl::BottomToTop, "Bottom to Top"}};
   const EnumTable vertTable = {2, vertEntries};

   const EnumTable::Entry typeEntries[] = {{GuiStackControl::Vertical, "Vertical"},
                                           {GuiStackControl::Horizontal, "Horizontal"},
                                           {GuiStackControl::Dynamic, "Dynamic"}};
   const EnumTable typeTable = {3, typeEntries};
}

GuiStackControl::GuiStackControl()
{
   mMinExtent.set(24, 24);
   mIsContainer = true;
}

// The stacking fields come first, so saved stacks list them before the control's own.
void GuiStackControl::initPersistFields()
{
   addGroup("Stacking");
   addField("StackingType", TypeEnum, Offset(mStackingType, GuiStackControl), 1, &typeTable);
   addField("HorizStacking", TypeEnum, Offset(mHorizStacking, GuiStackControl), 1, &horizTable);
   addField("VertStacking", TypeEnum, Offset(mVertStacking, GuiStackControl), 1, &vertTable);
   addField("Padding", TypeS32, Offset(mPadding, GuiStackControl));
   endGroup("Stacking");
   Parent::initPersistFields();
}

// Sets the bounds directly instead of through Parent::resizeTo. A size below mMinExtent is raised
// to it: with the constructor's minimum, 10 by 100 becomes 24 by 100.
void GuiStackControl::resizeTo(const Point2I& position, const Point2I& extent)
{
   // Marked before and after the change, so both the old and the new area are drawn again.
   setUpdate();
   mBounds.point = position;
   mBounds.extent.set(std::max(extent.x, mMinExtent.x), std::max(extent.y, mMinExtent.y));
   SimObjectPtr<GuiStackControl> self = this;
   if (GuiControl* parent = getParentControl())
   {
      parent->childResized(this);
   }
   if (!self)
   {
      return;
   }
   setUpdate();
   restack();
}

// Does nothing when a layout pass caused the resize, since the flag stays set for the whole pass.
void GuiStackControl::childResized(GuiControl*)
{
   restack();
}

bool GuiStackControl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   restack();
   return true;
}

bool GuiStackControl::reOrder(SimObject* object, SimObject* target)
{
   if (!Parent::reOrder(object, target))
   {
      return false;
   }
   restack();
   return true;
}

void GuiStackControl::addObject(SimObject* object)
{
   SimObjectPtr<GuiStackControl> self = this;
   Parent::addObject(object);
   if (self)
   {
      restack();
   }
}

void GuiStackControl::removeObject(SimObject* object)
{
   SimObjectPtr<GuiStackControl> self = this;
   Parent::removeObject(object);
   if (self)
   {
      restack();
   }
}

void GuiStackControl::restack()
{
   // Set through setStackSuspended or by a layout already running further up the call chain.
   if (mRestackSuspended)
   {
      return;
   }
   // The resizes below come back here through childResized and resizeTo.
   mRestackSuspended = true;
   const Point2I& extent = mBounds.extent;
   // Dynamic goes by the shape before the pass: 200 by 50 stacks sideways, 50 by 200 downwards.
   const bool horizontal = mStackingType == Horizontal || (mStackingType == Dynamic && extent.x > extent.y);
   const bool vertical = mStackingType == Vertical || (mStackingType == Dynamic && extent.y > extent.x);
   bool alive = true;
   if (horizontal)
   {
      if (mHorizStacking == LeftToRight)
      {
         alive = stackLeftToRight();
      }
   }
   else if (vertical)
   {
      alive = mVertStacking == BottomToTop ? stackBottomToTop() : stackTopToBottom();
   }
   // A deleted stack has no flag left to clear.
   if (alive)
   {
      mRestackSuspended = false;
   }
}

// Children keep their widths and take the stack's height. Padding after the last child counts too:
// widths 50 and 30 with padding 4 start at 0 and 54 and leave x at 88, so a stack 80 wide grows to
// 88, while a wider one keeps its width.
bool GuiStackControl::stackLeftToRight()
{
   SimObjectPtr<GuiStackControl> self = this;
   S32 x = 0;
   for (const SimObjectPtr<GuiControl>& child : childSnapshot())
   {
      if (!child || !child->isVisible())
      {
         continue;
      }
      const S32 width = child->getExtent().x;
      child->resizeTo(Point2I(x, 0), Point2I(width, mBounds.extent.y));
      if (!self)
      {
         return false;
      }
      x += width + mPadding;
   }
   if (x > mBounds.extent.x)
   {
      resizeTo(mBounds.point, Point2I(x, mBounds.extent.y));
   }
   return bool(self);
}

// Unlike the sideways pass this can also shrink the stack: heights 20 and 30 with padding 5 give y
// = 60, so a height of 100 drops to 60, but never below mMinExtent.y.
bool GuiStackControl::stackTopToBottom()
{
   SimObjectPtr<GuiStackControl> self = this;
   S32 y = 0;
   for (const SimObjectPtr<GuiControl>& child : childSnapshot())
   {
      if (!child || !child->isVisible())
      {
         continue;
      }
      const S32 height = child->getExtent().y;
      child->resizeTo(Point2I(0, y), Point2I(mBounds.extent.x, height));
      if (!self)
      {
         return false;
      }
      y += height + mPadding;
   }
   const S32 height = std::max(y, mMinExtent.y);
   if (height != mBounds.extent.y)
   {
      // The flag is still set, so this informs the parent without starting another pass.
      resizeTo(mBounds.point, Point2I(mBounds.extent.x, height));
   }
   return bool(self);
}

// The last child's bottom sits at the sum of the heights and the earlier children stack above
// it; the stack keeps its size.
bool GuiStackControl::stackBottomToTop()
{
   SimObjectPtr<GuiStackControl> self = this;
   std::vector<SimObjectPtr<GuiControl>> children = childSnapshot();
   S32 bottom = 0;
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (child && child->isVisible())
      {
         bottom += child->getExtent().y;
      }
   }
   // With heights 20 and 30 and no padding, bottom starts at 50, the last child lands at y 20 and
   // the first at y 0.
   for (auto it = children.rbegin(); it != children.rend(); ++it)
   {
      const SimObjectPtr<GuiControl>& child = *it;
      if (!child || !child->isVisible())
      {
         continue;
      }
      const S32 height = child->getExtent().y;
      child->resizeTo(Point2I(0, bottom - height), Point2I(mBounds.extent.x, height));
      if (!self)
      {
         return false;
      }
      bottom -= height + mPadding;
   }
   return true;
}

ConsoleMethod(GuiStackControl, updateStack, void, 2, 2, "%stackCtrl.updateStack() - Restacks controls it owns")
{
   object->restack();
}

void registerGuiStackControlMethods()
{
   ConsoleDeclareMethod(GuiStackControl, updateStack);
}
