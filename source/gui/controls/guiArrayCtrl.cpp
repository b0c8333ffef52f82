/*
 * Maps points to cells and cells to rectangles, and bases selection, hover and drawing on that
 * mapping. Presses and keys end in selectCell, which stores the cell, scrolls it into view and
 * then calls onCellSelected, where script may run. Mouse movement goes through trackMouse, which
 * redraws just the cells the pointer left and entered. onRender walks the part of the grid inside
 * the update area and gives onRenderCell one clipped cell at a time. Header, cell and grid sizes
 * are shared by all of this, so a change of cell size needs setGridSize again to refit the
 * control.
 */
#include "gui/controls/guiArrayCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <algorithm>

ImplementConsoleClass(GuiArrayCtrl);

GuiArrayCtrl::GuiArrayCtrl()
{
   // canTakeInput tests this flag, so presses and keys would be ignored without it.
   mActive = true;
   mIsContainer = true;
}

bool GuiArrayCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // The font is held from wake to sleep; a control with no profile holds an empty resource.
   mArrayFont = mProfile ? mProfile->getFontResource() : Resource<GFont>();
   return true;
}

void GuiArrayCtrl::onSleep()
{
   Parent::onSleep();
   mArrayFont = Resource<GFont>();
}

void GuiArrayCtrl::onCellSelected(Point2I cell)
{
   // The guard turns null if the script deletes this control, and then runCommand must not touch
   // it.
   SimObjectPtr<GuiArrayCtrl> self(this);
   char column[32];
   char row[32];
   strFormat(column, sizeof(column), "%g", F64(cell.x));
   strFormat(row, sizeof(row), "%g", F64(cell.y));
   // The count includes the method name, so two arguments make 3.
   Con::callMethod(this, 3, "onSelect", column, row);
   if (self)
   {
      runCommand();
   }
}

void GuiArrayCtrl::onCellHighlighted(Point2I) {}

void GuiArrayCtrl::setGridSize(const Point2I& size)
{
   mGridSize = size;
   // The position stays and the extent follows the grid: the default 5 by 30 cells of 80 by 30,
   // with no headers, give 400 by 900.
   resizeTo(mBounds.point, Point2I(size.x * mCellSize.x + mHeaderDim.x, size.y * mCellSize.y + mHeaderDim.y));
}

bool GuiArrayCtrl::isInGrid(const Point2I& cell) const
{
   return cell.x >= 0 && cell.x < mGridSize.x && cell.y >= 0 && cell.y < mGridSize.y;
}

// Negative offsets are caught before the division, which rounds toward zero and would put -5 / 30
// in row 0. With 80 by 30 cells and no headers, (170, 65) gives cell (2, 2). The result is not
// limited to the grid's far end, so callers test it with isInGrid.
Point2I GuiArrayCtrl::cellAt(const Point2I& local) const
{
   const Point2I p(local.x - mHeaderDim.x, local.y - mHeaderDim.y);
   const S32 column = p.x < 0 || mCellSize.x <= 0 ? -1 : p.x / mCellSize.x;
   const S32 row = p.y < 0 || mCellSize.y <= 0 ? -1 : p.y / mCellSize.y;
   return Point2I(column, row);
}

RectI GuiArrayCtrl::cellRect(const Point2I& cell) const
{
   return RectI(mHeaderDim.x + cell.x * mCellSize.x, mHeaderDim.y + cell.y * mCellSize.y, mCellSize.x,
                mCellSize.y);
}

void GuiArrayCtrl::redrawCell(const Point2I& cell)
{
   const RectI rect = cellRect(cell);
   setDirtyRegion(rect.point, rect.extent);
}

bool GuiArrayCtrl::selectCell(Point2I cell)
{
   if (!isInGrid(cell))
   {
      mSelectedCell = Point2I(-1, -1);
      return false;
   }
   // Stored before the callback, so a script that asks for the selection gets the new cell.
   // Choosing the selected cell again still calls back.
   mSelectedCell = cell;
   scrollCellVisible(cell);
   SimObjectPtr<GuiArrayCtrl> self(this);
   onCellSelected(cell);
   if (self)
   {
      setUpdate();
   }
   // True means the cell was accepted, even if the callback has since deleted the control.
   return true;
}

void GuiArrayCtrl::scrollCellVisible(Point2I cell)
{
   // Only a direct parent counts; a scroll control further up is not looked for.
   GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   if (!scroller || cell.x < 0 || cell.y < 0)
   {
      return;
   }
   scroller->scrollRectIntoView(cell.x * mCellSize.x, cell.y * mCellSize.y, mCellSize.x, mCellSize.y);
}

// The strip takes its height position from the parent and its side position from the control, so
// it stays at the parent's top while it moves sideways with the columns.
void GuiArrayCtrl::onRenderColumnHeaders(const Point2I& offset, const Point2I& parentOffset,
                                         const Point2I& headerDim)
{
   if (mProfile && mProfile->mBorder != 0)
   {
      dgl::drawRectFill(
         RectI(offset.x + headerDim.x, parentOffset.y, mBounds.extent.x - headerDim.x, headerDim.y),
         mProfile->mBorderColor);
   }
}

void GuiArrayCtrl::onRenderRowHeader(const Point2I& offset, const Point2I& parentOffset,
                                     const Point2I& headerDim, const Point2I& cell)
{
   const ColorI color = cell.x % 2 == 0 ? ColorI(0, 255, 0, 255) : ColorI(255, 0, 0, 255);
   dgl::drawRectFill(RectI(parentOffset.x, offset.y, headerDim.x, mCellSize.y), color);
}

void GuiArrayCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   // Parity picks the colour: cell (0, 0) is black and (1, 0) is magenta. Selection wins over the
   // mouse highlight.
   ColorI color(U8(255 * (cell.x % 2)), U8(255 * (cell.y % 2)), U8(255 * ((cell.x + cell.y) % 2)), 255);
   if (selected)
   {
      color = ColorI(255, 0, 0, 255);
   }
   else if (mouseOver)
   {
      color = ColorI(0, 0, 255, 255);
   }
   dgl::drawRectFill(RectI(offset, mCellSize), color);
}

void GuiArrayCtrl::onRender(const Point2I& start, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   GuiControl* parent = getParentControl();
   if (!parent)
   {
      return;
   }
   Point2I offset = start;
   RectI clip = updateRect;
   const Point2I parentOffset = parent->localToGlobalCoord(Point2I(0, 0));

   if (mHeaderDim.y > 0)
   {
      RectI headers(parentOffset.x + mHeaderDim.x, parentOffset.y, updateRect.extent.x, mHeaderDim.y);
      if (headers.intersect(clip))
      {
         dgl::setClipRect(headers);
         onRenderColumnHeaders(offset, parentOffset, mHeaderDim);
         // The bottom edge is kept while the top moves down to the header's last pixel row. A clip
         // from 100 to 300 under a header from 100 to 120 becomes 119 to 300.
         const S32 bottom = clip.point.y + clip.extent.y;
         clip.point.y = headers.point.y + headers.extent.y - 1;
         clip.extent.y = bottom - clip.point.y;
      }
      offset.y += mHeaderDim.y;
   }
   if (mHeaderDim.x > 0)
   {
      const S32 right = clip.point.x + clip.extent.x;
      clip.point.x = std::max(clip.point.x, parentOffset.x + mHeaderDim.x);
      clip.extent.x = right - clip.point.x;
      offset.x += mHeaderDim.x;
   }

   // Rows above the update area are skipped without a walk over them.
   const S32 firstRow = mCellSize.y > 0 ? std::max(0, (updateRect.point.y - offset.y) / mCellSize.y - 1) : 0;
   // The start is one row early: with rows 30 high and an update area 600 below the first row, it
   // is 19, not 20. The tests below and the clipping drop what does not show.
   for (S32 j = firstRow; j < mGridSize.y; j++)
   {
      const S32 y = offset.y + j * mCellSize.y;
      if (y + mCellSize.y < updateRect.point.y)
      {
         continue;
      }
      if (y >= updateRect.point.y + updateRect.extent.y)
      {
         break;
      }
      if (mHeaderDim.x > 0)
      {
         RectI header(parentOffset.x, y, mHeaderDim.x, mCellSize.y);
         if (header.intersect(clip))
         {
            dgl::setClipRect(header);
            onRenderRowHeader(Point2I(0, y), Point2I(parentOffset.x, y), mHeaderDim, Point2I(0, j));
         }
      }
      for (S32 i = 0; i < mGridSize.x; i++)
      {
         const S32 x = offset.x + i * mCellSize.x;
         if (x + mCellSize.x < updateRect.point.x)
         {
            continue;
         }
         if (x >= updateRect.point.x + updateRect.extent.x)
         {
            break;
         }
         RectI cell(x, y, mCellSize.x, mCellSize.y);
         // The intersection shrinks only the clip rectangle; onRenderCell still gets the full
         // cell's corner, so a half visible cell is drawn in place and cut off.
         if (cell.intersect(clip))
         {
            dgl::setClipRect(cell);
            const Point2I at(i, j);
            onRenderCell(Point2I(x, y), at, at == mSelectedCell, at == mMouseOverCell);
         }
      }
   }
}

void GuiArrayCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return;
   }
   const Point2I cell = cellAt(globalToLocalCoord(event.mousePoint));
   // A press beyond the cells leaves the selection as it was.
   if (!isInGrid(cell))
   {
      return;
   }
   // Taken before selectCell, so a double click runs the alternate command only if the earlier
   // click had already selected this cell. The guard is tested first because the callback may have
   // deleted the control.
   const Point2I previous = mSelectedCell;
   SimObjectPtr<GuiArrayCtrl> self(this);
   selectCell(cell);
   if (self && event.mouseClickCount > 1 && mSelectedCell == previous && mAltConsoleCommand[0])
   {
      Con::evaluate(mAltConsoleCommand);
   }
}

void GuiArrayCtrl::trackMouse(const GuiEventInfo& event)
{
   const Point2I cell = cellAt(globalToLocalCoord(event.mousePoint));
   // The old cell must be redrawn before it is replaced, as its rectangle comes from its index.
   // Any position outside the grid is stored as (-1, -1).
   if (cell != mMouseOverCell)
   {
      if (mMouseOverCell.x != -1)
      {
         redrawCell(mMouseOverCell);
      }
      if (isInGrid(cell))
      {
         redrawCell(cell);
         mMouseOverCell = cell;
      }
      else
      {
         mMouseOverCell = Point2I(-1, -1);
      }
   }
   // Called on every move, even within the same cell.
   onCellHighlighted(mMouseOverCell);
}

void GuiArrayCtrl::onMouseMove(const GuiEventInfo& event)
{
   trackMouse(event);
}

void GuiArrayCtrl::onMouseDragged(const GuiEventInfo& event)
{
   trackMouse(event);
}

void GuiArrayCtrl::onMouseEnter(const GuiEventInfo& event)
{
   const Point2I cell = cellAt(globalToLocalCoord(event.mousePoint));
   if (!isInGrid(cell))
   {
      return;
   }
   mMouseOverCell = cell;
   redrawCell(cell);
   onCellHighlighted(cell);
}

void GuiArrayCtrl::onMouseLeave(const GuiEventInfo&)
{
   redrawCell(mMouseOverCell);
   mMouseOverCell = Point2I(-1, -1);
   onCellHighlighted(mMouseOverCell);
}

// Reports the cell without selecting it. The point goes along as one "x y" string, in the event's
// global coordinates.
void GuiArrayCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return;
   }
   const Point2I cell = cellAt(globalToLocalCoord(event.mousePoint));
   if (!isInGrid(cell))
   {
      return;
   }
   char column[32];
   char row[32];
   char point[64];
   strFormat(column, sizeof(column), "%d", cell.x);
   strFormat(row, sizeof(row), "%d", cell.y);
   strFormat(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   Con::callMethod(this, 4, "onRightMouseDown", column, row, point);
}

bool GuiArrayCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return true;
   }
   S32 pageStep = 1;
   GuiControl* parent = getParentControl();
   if (parent && mCellSize.y >= 1)
   {
      // A page is the parent's height less one row, so a row of the old page stays in view: 300 /
      // 30 - 1 gives 9. It is at least 1, so the page keys still move in a very low parent.
      pageStep = std::max(1, parent->getExtent().y / mCellSize.y - 1);
   }
   Point2I delta(0, 0);
   switch (event.keyCode)
   {
      case KEY_PAGE_DOWN:
         delta.y = pageStep;
         break;
      case KEY_PAGE_UP:
         delta.y = -pageStep;
         break;
      case KEY_END:
         // In an empty grid the row is -1, so selectCell clears the selection.
         selectCell(Point2I(0, mGridSize.y - 1));
         return true;
      case KEY_HOME:
         selectCell(Point2I(0, 0));
         return true;
      case KEY_LEFT:
         delta.x = -1;
         break;
      case KEY_UP:
         delta.y = -1;
         break;
      case KEY_RIGHT:
         delta.x = 1;
         break;
      case KEY_DOWN:
         delta.y = 1;
         break;
      default:
         return Parent::onKeyDown(event);
   }
   // std::clamp needs its upper bound not below the lower one, which an empty grid would break
   // with 0 and -1.
   if (mGridSize.x <= 0 || mGridSize.y <= 0)
   {
      return true;
   }
   // With nothing selected, the first movement key picks the first cell instead of moving.
   if (mSelectedCell.x < 0 || mSelectedCell.y < 0)
   {
      selectCell(Point2I(0, 0));
      return true;
   }
   selectCell(Point2I(std::clamp(mSelectedCell.x + delta.x, 0, mGridSize.x - 1),
                      std::clamp(mSelectedCell.y + delta.y, 0, mGridSize.y - 1)));
   return true;
}
