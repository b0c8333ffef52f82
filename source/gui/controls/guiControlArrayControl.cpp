/*
 * Lays children out in a grid on every resize. The list of widths is first turned into one
 * rectangle per column, then the children fill the columns from left to right and wrap to a new
 * row. Resizing may delete this control, so the layout watches itself through an object pointer
 * and stops once that reads null.
 */
#include "gui/controls/guiControlArrayControl.h"

#include "console/consoleTypes.h"

#include <vector>

ImplementConsoleClass(GuiControlArrayControl);

GuiControlArrayControl::GuiControlArrayControl()
{
   mIsContainer = true;
}

void GuiControlArrayControl::initPersistFields()
{
   Parent::initPersistFields();
   addField("colCount", TypeS32, Offset(mColCount, GuiControlArrayControl));
   addField("colSizes", TypeS32Vector, Offset(mColSizes, GuiControlArrayControl));
   addField("rowSize", TypeS32, Offset(mRowSize, GuiControlArrayControl));
   addField("rowSpacing", TypeS32, Offset(mRowSpacing, GuiControlArrayControl));
   addField("colSpacing", TypeS32, Offset(mColSpacing, GuiControlArrayControl));
}

void GuiControlArrayControl::resizeTo(const Point2I& position, const Point2I& extent)
{
   SimObjectPtr<GuiControlArrayControl> self = this;
   Parent::resizeTo(position, extent);
   if (!self || mColCount < 1 || empty())
   {
      return;
   }
   // Columns after a -1, and columns the list does not reach, get no width.
   std::vector<RectI> columns(U32(mColCount), RectI(0, 0, 0, 0));
   S32 offset = 0;
   // With sizes 50 and -1, a spacing of 5 and a width of 200, the first column covers 0 to 50 and
   // the second starts at 55 and takes the remaining 145.
   for (S32 column = 0; column < mColCount && column < S32(mColSizes.size()); column++)
   {
      columns[column].point.x = offset;
      if (mColSizes[column] == -1)
      {
         columns[column].extent.x = extent.x - offset;
         break;
      }
      columns[column].extent.x = mColSizes[column];
      offset += mColSizes[column] + mColSpacing;
   }
   S32 index = 0;
   // The walk uses a snapshot, because resizing a child may change the list of children. A child
   // deleted on the way leaves a null entry, which still uses up its cell.
   for (const SimObjectPtr<GuiControl>& child : childSnapshot())
   {
      const RectI& column = columns[index % mColCount];
      // With 3 columns, index 4 falls in row 1, column 1; the default row size and spacing put
      // that row at y = 32.
      const S32 row = index / mColCount;
      index++;
      if (!child)
      {
         continue;
      }
      child->resizeTo(Point2I(column.point.x, row * (mRowSize + mRowSpacing)), Point2I(column.extent.x, mRowSize));
      if (!self)
      {
         return;
      }
   }
}

void GuiControlArrayControl::inspectPostApply()
{
   SimObjectPtr<GuiControlArrayControl> self = this;
   resizeTo(mBounds.point, mBounds.extent);
   if (self)
   {
      Parent::inspectPostApply();
   }
}
