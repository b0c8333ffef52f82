/*
 * Keeps a grid of equal cells in step with the container's width and children. Resizing, adding a
 * child, a child's own resize and an applied edit all end in the same layout pass, which works out
 * the column count, places the visible children and then sets the height. The pass itself causes
 * resizes that call back into it, so a flag makes the nested calls return at once. Calls that may
 * delete the container are followed by a check through an object pointer.
 */
#include "gui/controls/guiDynamicCtrlArrayControl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"

#include <algorithm>

ImplementConsoleClass(GuiDynamicCtrlArrayControl);

GuiDynamicCtrlArrayControl::GuiDynamicCtrlArrayControl()
{
   mIsContainer = true;
}

void GuiDynamicCtrlArrayControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("colCount", TypeS32, Offset(mColCount, GuiDynamicCtrlArrayControl));
   addField("colSize", TypeS32, Offset(mColSize, GuiDynamicCtrlArrayControl));
   addField("rowSize", TypeS32, Offset(mRowSize, GuiDynamicCtrlArrayControl));
   addField("rowSpacing", TypeS32, Offset(mRowSpacing, GuiDynamicCtrlArrayControl));
   addField("colSpacing", TypeS32, Offset(mColSpacing, GuiDynamicCtrlArrayControl));
}

void GuiDynamicCtrlArrayControl::resizeTo(const Point2I& position, const Point2I& extent)
{
   // With no children there is no grid to fit, so the parent's plain resize is enough.
   if (empty())
   {
      Parent::resizeTo(position, extent);
      return;
   }
   setUpdate();
   mBounds.point = position;
   // This branch sets the bounds itself, so it must also enforce the minimum extent and tell the
   // parent control.
   mBounds.extent.set(std::max(extent.x, mMinExtent.x), std::max(extent.y, mMinExtent.y));
   SimObjectPtr<GuiDynamicCtrlArrayControl> self = this;
   if (GuiControl* parent = getParentControl())
   {
      parent->childResized(this);
   }
   if (!self)
   {
      return;
   }
   setUpdate();
   refresh();
}

void GuiDynamicCtrlArrayControl::childResized(GuiControl*)
{
   // A child that changes its own size is put back to the cell size by this pass.
   refresh();
}

void GuiDynamicCtrlArrayControl::inspectPostApply()
{
   SimObjectPtr<GuiDynamicCtrlArrayControl> self = this;
   resizeTo(mBounds.point, mBounds.extent);
   if (self)
   {
      Parent::inspectPostApply();
   }
}

void GuiDynamicCtrlArrayControl::addObject(SimObject* object)
{
   SimObjectPtr<GuiDynamicCtrlArrayControl> self = this;
   Parent::addObject(object);
   if (self)
   {
      // A new child gets its cell at once, without waiting for the next resize.
      refresh();
   }
}

void GuiDynamicCtrlArrayControl::refresh()
{
   // Refusing a cell width of 0 also protects the division below.
   if (mResizing || mColSize <= 0)
   {
      return;
   }
   // The resizes below come back here through childResized and resizeTo.
   mResizing = true;
   SimObjectPtr<GuiDynamicCtrlArrayControl> self = this;
   // A width of 200 with cells 64 wide gives 3 columns. A container narrower than one cell still
   // gets 1, which keeps the divisions by the column count valid.
   mColCount = std::max(mBounds.extent.x / mColSize, 1);
   S32 placed = 0;
   S32 lastRow = 0;
   for (const SimObjectPtr<GuiControl>& child : childSnapshot())
   {
      // Hidden children do not advance the count of placed ones, so the visible children close up
      // without gaps.
      if (!child || !child->isVisible())
      {
         continue;
      }
      const S32 row = placed / mColCount;
      const S32 column = placed % mColCount;
      lastRow = std::max(lastRow, row);
      // With 3 columns, the fifth visible child has 4 placed before it and lands in row 1, column
      // 1, which is (64, 64) with the default sizes.
      child->resizeTo(Point2I(column * (mColSize + mColSpacing), row * (mRowSize + mRowSpacing)),
                      Point2I(mColSize, mRowSize));
      if (!self)
      {
         return;
      }
      placed++;
   }
   // The height covers the rows up to the last one used: two rows at the default sizes give 128.
   // With no visible child it is still one row. The flag stays set during this call, because it
   // resizes the container itself.
   setHeight((mRowSize + mRowSpacing) * (lastRow + 1));
   if (self)
   {
      mResizing = false;
   }
}

ConsoleMethod(GuiDynamicCtrlArrayControl, refresh, void, 2, 2, "() Forces the child controls to recalculate")
{
   object->refresh();
}

void registerGuiDynamicCtrlArrayControlMethods()
{
   ConsoleDeclareMethod(GuiDynamicCtrlArrayControl, refresh);
}
