/*
 * Divides its area into a grid of child controls with dividers that the mouse can drag. The column
 * and row offsets hold the left and top edges of the tracks, and the divider before a track takes
 * the border width just ahead of its offset. Children fill the cells row by row, and a list of
 * frame details, parallel to the member list, holds their minimum sizes and movability. Changes to
 * the offsets go through layoutFrames, which spreads them evenly or holds the minimums and then
 * places the children. A drag runs from hitTest through checkMovability and the allowed range to
 * that same layout.
 */
#include "gui/controls/guiFrameSetCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "math/mMathFn.h"
#include "platform/platformInput.h"
#include "platform/platformString.h"
#include "windows/winCursorManager.h"

#include <algorithm>

ImplementConsoleClass(GuiFrameSetCtrl);

namespace
{
   const EnumTable::Entry frameStateEntries[] = {
      {GuiFrameSetCtrl::AlwaysOn, "alwaysOn"},
      {GuiFrameSetCtrl::AlwaysOff, "alwaysOff"},
      {GuiFrameSetCtrl::Dynamic, "dynamic"},
   };
   // The 3 must match the number of entries above. The fields and the script methods share these
   // names.
   const EnumTable frameStateTable = {3, frameStateEntries};

   // The state named exactly (case counts), or -1.
   S32 frameStateNamed(const char* name)
   {
      for (const EnumTable::Entry& entry : frameStateEntries)
      {
         if (strCompare(entry.name, name) == 0)
         {
            return entry.value;
         }
      }
      // Callers take a negative result as "no such state" and leave the setting as it was.
      return -1;
   }
}

GuiFrameSetCtrl::GuiFrameSetCtrl()
{
   mIsContainer = true;
   // One column and one row at 0 make a single frame, so the first child fills the control. Track
   // 0 has no divider, which is why the divider loops start at 1.
   mColumns.push_back(0);
   mRows.push_back(0);
}

GuiFrameSetCtrl::~GuiFrameSetCtrl()
{
   for (U32 i = 0; i < mFrameDetails.size(); i++)
   {
      // The details belong to this control. Entries for members that are not controls are null,
      // which delete accepts.
      delete mFrameDetails[i];
   }
}

void GuiFrameSetCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("columns", TypeS32Vector, Offset(mColumns, GuiFrameSetCtrl));
   addField("rows", TypeS32Vector, Offset(mRows, GuiFrameSetCtrl));
   addField("borderWidth", TypeS32, Offset(mBorderWidth, GuiFrameSetCtrl));
   addField("borderColor", TypeColorI, Offset(mBorderColor, GuiFrameSetCtrl));
   addField("borderEnable", TypeEnum, Offset(mBorderEnable, GuiFrameSetCtrl), 1, &frameStateTable);
   addField("borderMovable", TypeEnum, Offset(mBorderMovable, GuiFrameSetCtrl), 1, &frameStateTable);
   addField("autoBalance", TypeBool, Offset(mAutoBalance, GuiFrameSetCtrl));
   addField("fudgeFactor", TypeS32, Offset(mFudgeFactor, GuiFrameSetCtrl));
}

// ---- Children ---------------------------------------------------------------------------------------

void GuiFrameSetCtrl::addObject(SimObject* object)
{
   // Has to be read before the parent's call, after which a new object and an old member look the
   // same. The group is tested again afterwards because the parent may not have taken the object.
   const bool wasMember = object && object->getGroup() == this;
   Parent::addObject(object);
   // Details follow the member list one to one, so only a new member gets one.
   if (wasMember || !object || object->getGroup() != this)
   {
      return;
   }
   // A member that is no control still gets an entry, a null one, so that index i means the same
   // member in both lists.
   FrameDetail* detail = nullptr;
   if (GuiControl* control = dynamic_cast<GuiControl*>(object))
   {
      detail = new FrameDetail;
      // Copied once: a later change to the control's own minimum does not reach the frame, while
      // frameMinExtent can replace this value.
      detail->minExtent = control->getMinExtent();
   }
   mFrameDetails.push_back(detail);
   // A sleeping control waits, as onWake lays the frames out anyway.
   if (isAwake())
   {
      layoutFrames(false);
   }
}

void GuiFrameSetCtrl::removeObject(SimObject* object)
{
   // The detail is found by the object's place in the member list, so it has to go before the
   // parent takes the object out and the later members move up. No layout is run from here.
   for (U32 i = 0; i < size() && i < mFrameDetails.size(); i++)
   {
      if (at(i) == object)
      {
         delete mFrameDetails[i];
         mFrameDetails.erase(i);
         break;
      }
   }
   Parent::removeObject(object);
}

GuiFrameSetCtrl::FrameDetail* GuiFrameSetCtrl::findFrameDetail(S32 index) const
{
   // Both lists are checked, because inside addObject the member list is briefly one longer than
   // the details. Null can also mean a member that is not a control, so callers must test the
   // result.
   if (index < 0 || U32(index) >= size() || U32(index) >= mFrameDetails.size())
   {
      return nullptr;
   }
   return mFrameDetails[U32(index)];
}

// Gives each control's detail with its cell, left to right and then down, and stops after the last
// row. Null details use up no cell: with two columns, the members control, plain object, control,
// control land in (0,0), nowhere, (1,0) and (0,1). placeChildren counts the same way, and the two
// must stay in step.
template<class Visit>
void GuiFrameSetCtrl::forEachFrame(Visit visit) const
{
   U32 column = 0;
   U32 row = 0;
   for (U32 i = 0; i < size() && i < mFrameDetails.size(); i++)
   {
      if (column == mColumns.size())
      {
         column = 0;
         row++;
      }
      if (row >= mRows.size())
      {
         return;
      }
      if (mFrameDetails[i])
      {
         visit(*mFrameDetails[i], S32(column), S32(row));
         column++;
      }
   }
}

// ---- Layout -----------------------------------------------------------------------------------------

void GuiFrameSetCtrl::balanceEvenly(Vector<S32>& offsets, S32 length) const
{
   // Worked out in 64 bits so that many tracks times a wide border cannot overflow.
   const S64 count = offsets.size();
   // Too little room for the dividers leaves frames of no size, never a wrapped one.
   const S64 room = S64(length) - (count - 1) * S64(mBorderWidth);
   const F32 frame = room > 0 ? F32(room) / F32(count) : 0.0f;
   for (U32 i = 0; i < offsets.size(); i++)
   {
      // A length of 310 with three tracks and a border of 5 leaves 300 for frames, 100 each, so
      // the offsets are 0, 105 and 210. Fractions are cut off only here, so they do not add up
      // from track to track.
      offsets[i] = mTruncToS32(F64(F32(i) * (frame + F32(mBorderWidth))));
   }
}

// Works from the last track back to the first, moving an offset only as far as its minimum needs.
// Column widths are taken from the first row's frames and row heights from the first column's. The
// caller must make sure that there is one detail per cell, since the details are indexed without a
// check.
void GuiFrameSetCtrl::enforceMinimums()
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   const U32 columns = mColumns.size();
   if (columns >= 2)
   {
      U32 c = columns - 1;
      // The amount by which the last column, at its minimum, would pass the right edge. With a
      // width of 300, an offset of 250 and a minimum of 100 it is 50, so the offset becomes 200.
      S32 overflow = (mFrameDetails[c] ? mFrameDetails[c]->minExtent.x : 0) + mColumns[c] - width;
      while (overflow > 0)
      {
         mColumns[c] -= overflow;
         if (c == 0)
         {
            break;
         }
         // The column before is now measured against the edge just moved; the walk ends at the
         // first one that still fits.
         overflow =
            (mFrameDetails[c - 1] ? mFrameDetails[c - 1]->minExtent.x : 0) + mColumns[c - 1] - mColumns[c];
         if (overflow < 1)
         {
            break;
         }
         c--;
      }
   }
   if (mRows.size() >= 2)
   {
      U32 r = mRows.size() - 1;
      auto minHeight = [&](U32 row)
      {
         // Details run row by row, so a row's first frame is at row times the number of columns.
         const FrameDetail* detail = mFrameDetails[row * columns];
         return detail ? detail->minExtent.y : 0;
      };
      S32 overflow = minHeight(r) + mRows[r] - height;
      while (overflow > 0)
      {
         mRows[r] -= overflow;
         if (r == 0)
         {
            break;
         }
         overflow = minHeight(r - 1) + mRows[r - 1] - mRows[r];
         if (overflow < 1)
         {
            break;
         }
         r--;
      }
   }
}

void GuiFrameSetCtrl::placeChildren()
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   U32 column = 0;
   U32 row = 0;
   for (U32 i = 0; i < size(); i++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(at(i));
      // The wrap waits until the next member needs a cell, so a full last row does not count as
      // overrun by itself.
      if (column == mColumns.size())
      {
         column = 0;
         row++;
      }
      if (!child)
      {
         continue;
      }
      // Without a column to stand in, a child is out of the grid just as one past the last row.
      if (row >= mRows.size() || column >= mColumns.size())
      {
         // Starts at the control's bottom right corner, which puts the child wholly outside its
         // bounds.
         child->resizeTo(Point2I(width, height), Point2I(64, 64));
         continue;
      }
      const S32 left = mColumns[column];
      const S32 top = mRows[row];
      // A frame ends where the divider before the next track begins, and the last one runs to the
      // control's edge. Offsets 0, 105 and 210 with a border of 5 and a width of 310 give three
      // widths of 100.
      const S32 right = column + 1 < mColumns.size() ? mColumns[column + 1] - mBorderWidth : width;
      const S32 bottom = row + 1 < mRows.size() ? mRows[row + 1] - mBorderWidth : height;
      child->resizeTo(Point2I(left, top), Point2I(right - left, bottom - top));
      column++;
   }
}

void GuiFrameSetCtrl::layoutFrames(bool balance)
{
   // Balancing discards the present offsets and does not look at minimums. Without it the offsets
   // stay, apart from what the minimums push aside.
   if (balance)
   {
      // With no columns or no rows there is no grid to spread, and placeChildren then puts all
      // child controls outside.
      if (!mColumns.empty() && !mRows.empty())
      {
         balanceEvenly(mColumns, mBounds.extent.x);
         balanceEvenly(mRows, mBounds.extent.y);
      }
   }
   // Without frames there are no minimums to hold.
   else if (!mFrameDetails.empty() && mFrameDetails.size() == mColumns.size() * mRows.size())
   {
      // Reached only with exactly one detail per cell; a grid that is partly filled or overfull
      // keeps its offsets as they are.
      enforceMinimums();
   }
   placeChildren();
}

// Must run before the parent's resize, because it reads the old extent from mBounds.
void GuiFrameSetCtrl::rebalance(const Point2I& newExtent)
{
   auto scale = [this](Vector<S32>& offsets, S32 oldLength, S32 newLength)
   {
      // From nothing there are no proportions to keep.
      if (oldLength == 0)
      {
         balanceEvenly(offsets, newLength);
         return;
      }
      // Going from 200 to 300 wide gives 1.5, so an offset of 105 becomes 157 after truncation.
      // Track 0 is skipped and keeps its offset.
      const F32 factor = F32(newLength) / F32(oldLength);
      for (U32 i = 1; i < offsets.size(); i++)
      {
         offsets[i] = mTruncToS32(F64(factor * F32(offsets[i])));
      }
   };
   scale(mColumns, mBounds.extent.x, newExtent.x);
   scale(mRows, mBounds.extent.y, newExtent.y);
}

void GuiFrameSetCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   if (mAutoBalance)
   {
      rebalance(extent);
   }
   Parent::resizeTo(position, extent);
   // With autoBalance the scaled offsets are kept and only minimums are applied. Without it each
   // resize spreads the tracks evenly, which also replaces offsets set by dragging.
   layoutFrames(!mAutoBalance);
}

bool GuiFrameSetCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Catches up with children added during sleep and keeps the offsets read from the fields.
   layoutFrames(false);
   return true;
}

// ---- Columns and rows -------------------------------------------------------------------------------

void GuiFrameSetCtrl::addColumn()
{
   // The 0 is a placeholder: balancing rewrites all offsets as long as the grid has both a column
   // and a row.
   mColumns.push_back(0);
   layoutFrames(true);
}

void GuiFrameSetCtrl::addRow()
{
   mRows.push_back(0);
   layoutFrames(true);
}

bool GuiFrameSetCtrl::removeColumn()
{
   // The last column may go too, which leaves the grid empty; only a further call fails.
   if (mColumns.empty())
   {
      return false;
   }
   mColumns.pop_back();
   layoutFrames(true);
   return true;
}

bool GuiFrameSetCtrl::removeRow()
{
   if (mRows.empty())
   {
      return false;
   }
   mRows.pop_back();
   layoutFrames(true);
   return true;
}

void GuiFrameSetCtrl::setColumnOffset(S32 column, S32 offset)
{
   // The sign is tested before the cast, which would turn a negative index into a huge one.
   if (column < 0 || U32(column) >= mColumns.size())
   {
      Con::error("Column index out of range");
      return;
   }
   const U32 c = U32(column);
   // An offset may equal a neighbour's but not pass it: with 0, 100 and 200, the middle column
   // accepts 0 to 200. An end column is checked on its one side only.
   if ((c > 0 && offset < mColumns[c - 1]) || (c + 1 < mColumns.size() && offset > mColumns[c + 1]))
   {
      Con::error("Invalid column offset");
      return;
   }
   mColumns[c] = offset;
   // The minimums are applied after this, so the column may end up left of the offset asked for.
   layoutFrames(false);
}

void GuiFrameSetCtrl::setRowOffset(S32 row, S32 offset)
{
   if (row < 0 || U32(row) >= mRows.size())
   {
      Con::error("Row index out of range");
      return;
   }
   const U32 r = U32(row);
   // The same rule as for columns: equal to a neighbour is allowed, beyond it is not.
   if ((r > 0 && offset < mRows[r - 1]) || (r + 1 < mRows.size() && offset > mRows[r + 1]))
   {
      Con::error("Invalid row offset");
      return;
   }
   mRows[r] = offset;
   layoutFrames(false);
}

// ---- Dividers ---------------------------------------------------------------------------------------

GuiFrameSetCtrl::Hit GuiFrameSetCtrl::hitTest(const Point2I& point) const
{
   Hit hit;
   if (point.y >= 0 && point.y < mBounds.extent.y)
   {
      for (U32 i = 1; i < mColumns.size(); i++)
      {
         // The divider covers the pixels up to its offset but not the offset itself: offset 105
         // with a border of 5 is hit from 100 to 104. Pixel 105 already belongs to the next frame.
         if (point.x >= mColumns[i] - mBorderWidth && point.x < mColumns[i])
         {
            hit.column = S32(i);
            break;
         }
      }
   }
   if (point.x >= 0 && point.x < mBounds.extent.x)
   {
      for (U32 j = 1; j < mRows.size(); j++)
      {
         if (point.y >= mRows[j] - mBorderWidth && point.y < mRows[j])
         {
            hit.row = S32(j);
            break;
         }
      }
   }
   // Columns and rows are searched separately, so a point in both a vertical and a horizontal
   // divider is a crossing and moves both.
   if (hit.column >= 0 && hit.row >= 0)
   {
      hit.region = DividerCrossing;
   }
   else if (hit.column >= 0)
   {
      hit.region = VerticalDivider;
   }
   else if (hit.row >= 0)
   {
      hit.region = HorizontalDivider;
   }
   return hit;
}

GuiFrameSetCtrl::Region GuiFrameSetCtrl::findHitRegion(const Point2I& point) const
{
   return hitTest(point).region;
}

void GuiFrameSetCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& event)
{
   S32 shape = -1;
   switch (findHitRegion(globalToLocalCoord(event.mousePoint)))
   {
      case VerticalDivider:
         shape = CursorManager::ResizeVert;
         break;
      case HorizontalDivider:
         shape = CursorManager::ResizeHorz;
         break;
      case DividerCrossing:
         shape = CursorManager::ResizeAll;
         break;
      case NoDivider:
         break;
   }
   if (shape < 0)
   {
      Parent::getCursor(cursor, showCursor, event);
      return;
   }
   // The shape is already on the cursor stack; pushing it again would need a second pop.
   if (smCursorChanged == shape)
   {
      return;
   }
   // The earlier shape comes off first, so that moving from one divider to another replaces the
   // cursor and does not pile them up.
   if (smCursorChanged != -1)
   {
      if (CursorManager* manager = Input::getCursorManager())
      {
         manager->popCursor();
      }
   }
   Input::pushCursor(shape);
   smCursorChanged = shape;
}

bool GuiFrameSetCtrl::bordersMove() const
{
   // Either setting can stop dragging for the whole control. Only alwaysOff does so; dynamic
   // counts as movable.
   return mBorderEnable != AlwaysOff && mBorderMovable != AlwaysOff;
}

bool GuiFrameSetCtrl::takesPressAt(const Point2I& point) const
{
   // Uses the same conditions as onMouseDown, so a press claimed here also starts a drag.
   return bordersMove() && hitTest(point).region != NoDivider;
}

void GuiFrameSetCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!bordersMove())
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const Hit hit = hitTest(local);
   mHitRegion = hit.region;
   mHitColumn = hit.column;
   mHitRow = hit.row;
   // Keeps the distance from the offset to the pointer, so the divider does not jump when grabbed.
   // A press at 102 on the divider of offset 105 stores -3, and dragging to 152 asks for 155.
   mGrabOffset = Point2I(hit.column >= 0 ? local.x - mColumns[U32(hit.column)] : 0,
                         hit.row >= 0 ? local.y - mRows[U32(hit.row)] : 0);
   // A press elsewhere has stored NoDivider, and the drag and release handlers then do nothing.
   if (hit.region != NoDivider)
   {
      mouseLock();
      becomeFirstResponder();
      setUpdate();
   }
}

// Shared by the release and by checkMovability, which ends a drag early when a frame forbids it.
void GuiFrameSetCtrl::endDrag()
{
   mHitRegion = NoDivider;
   mHitColumn = -1;
   mHitRow = -1;
   mouseUnlock();
   setUpdate();
}

// Runs at every drag event, so a frame locked by a script during the drag takes effect at the next
// move. It can narrow a crossing to one direction or end the drag, and reports whether dragging
// may go on.
bool GuiFrameSetCtrl::checkMovability()
{
   bool columnsBlocked = false;
   bool rowsBlocked = false;
   bool allBlocked = false;
   forEachFrame(
      [&](const FrameDetail& detail, S32 column, S32 row)
      {
         if (detail.borderMovable != AlwaysOff)
         {
            return;
         }
         // A divider touches the track before it and the track it belongs to. It spans the whole
         // grid, so one locked frame anywhere along those two tracks holds it.
         const bool inColumns = column == mHitColumn - 1 || column == mHitColumn;
         const bool inRows = row == mHitRow - 1 || row == mHitRow;
         switch (mHitRegion)
         {
            case VerticalDivider:
               allBlocked = allBlocked || inColumns;
               break;
            case HorizontalDivider:
               allBlocked = allBlocked || inRows;
               break;
            case DividerCrossing:
               // A locked frame that touches the crossing itself stops both directions. One
               // further along only one of the dividers stops just that divider.
               allBlocked = allBlocked || (inColumns && inRows);
               columnsBlocked = columnsBlocked || inColumns;
               rowsBlocked = rowsBlocked || inRows;
               break;
            case NoDivider:
               break;
         }
      });
   if (mHitRegion == DividerCrossing)
   {
      // Two different frames may each hold one direction, which leaves nothing to move.
      allBlocked = allBlocked || (columnsBlocked && rowsBlocked);
      if (!allBlocked && columnsBlocked)
      {
         // With a crossing at column 1 and row 1, a locked frame at column 0 and row 2 holds the
         // vertical divider only, so the drag goes on up and down. The change lasts until the
         // button is released.
         mHitRegion = HorizontalDivider;
         mHitColumn = -1;
      }
      else if (!allBlocked && rowsBlocked)
      {
         mHitRegion = VerticalDivider;
         mHitRow = -1;
      }
   }
   if (allBlocked)
   {
      endDrag();
      return false;
   }
   return true;
}

// Needs a column from 1 up to the last, as it reads the one before. The minimums of all rows count
// here, while enforceMinimums looks at the first row only.
GuiFrameSetCtrl::Range GuiFrameSetCtrl::columnRange(S32 column) const
{
   const U32 c = U32(column);
   // The lower limit leaves room for the border. With offsets 0, 105 and 210 and a border of 5,
   // column 1 has bases 5 and 205; a minimum of 64 on the left and 50 on the right narrows them to
   // 69 and 155.
   const S32 lowBase = c == 1 ? mBorderWidth : mColumns[c - 1] + mBorderWidth;
   const S32 highBase = c + 1 < mColumns.size() ? mColumns[c + 1] - mBorderWidth : mBounds.extent.x;
   Range range = {lowBase, highBase};
   forEachFrame(
      [&](const FrameDetail& detail, S32 frameColumn, S32)
      {
         if (frameColumn == column - 1)
         {
            range.lower = std::max(range.lower, lowBase + detail.minExtent.x);
         }
         else if (frameColumn == column)
         {
            range.upper = std::min(range.upper, highBase - detail.minExtent.x);
         }
      });
   return range;
}

GuiFrameSetCtrl::Range GuiFrameSetCtrl::rowRange(S32 row) const
{
   const U32 r = U32(row);
   const S32 lowBase = r == 1 ? mBorderWidth : mRows[r - 1] + mBorderWidth;
   // The last row has no divider after it, so its base is the full height: 200 high with a minimum
   // of 30 gives an upper limit of 170.
   const S32 highBase = r + 1 < mRows.size() ? mRows[r + 1] - mBorderWidth : mBounds.extent.y;
   Range range = {lowBase, highBase};
   forEachFrame(
      [&](const FrameDetail& detail, S32, S32 frameRow)
      {
         if (frameRow == row - 1)
         {
            range.lower = std::max(range.lower, lowBase + detail.minExtent.y);
         }
         else if (frameRow == row)
         {
            range.upper = std::min(range.upper, highBase - detail.minExtent.y);
         }
      });
   return range;
}

void GuiFrameSetCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (mHitRegion == NoDivider || !checkMovability())
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // The index is checked again because a column may have been removed since the press.
   if ((mHitRegion == VerticalDivider || mHitRegion == DividerCrossing) && mHitColumn > 0 &&
       U32(mHitColumn) < mColumns.size())
   {
      const Range range = columnRange(mHitColumn);
      // The upper limit is applied last, so it wins when the two minimums need more room than
      // there is.
      mColumns[U32(mHitColumn)] = std::min(std::max(local.x - mGrabOffset.x, range.lower), range.upper);
   }
   if ((mHitRegion == HorizontalDivider || mHitRegion == DividerCrossing) && mHitRow > 0 &&
       U32(mHitRow) < mRows.size())
   {
      const Range range = rowRange(mHitRow);
      mRows[U32(mHitRow)] = std::min(std::max(local.y - mGrabOffset.y, range.lower), range.upper);
   }
   // Keeps the dragged offsets; balancing here would undo the drag at once.
   layoutFrames(false);
}

void GuiFrameSetCtrl::onMouseUp(const GuiEventInfo&)
{
   if (mHitRegion != NoDivider)
   {
      endDrag();
   }
}

void GuiFrameSetCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   if (mProfile && mProfile->mOpaque)
   {
      dgl::drawRectFill(RectI(offset, mBounds.extent), mProfile->mFillColor);
   }
   // Affects drawing only: placeChildren leaves the gap for the borders either way.
   if (mBorderEnable != AlwaysOff)
   {
      for (U32 i = 1; i < mColumns.size(); i++)
      {
         // Fills the strip that hitTest accepts, shortened at both ends by the fudge factor: a
         // height of 200 with a factor of 3 draws 194.
         dgl::drawRectFill(RectI(offset.x + mColumns[i] - mBorderWidth, offset.y + mFudgeFactor, mBorderWidth,
                                 height - 2 * mFudgeFactor),
                           mBorderColor);
      }
      for (U32 j = 1; j < mRows.size(); j++)
      {
         dgl::drawRectFill(RectI(offset.x + mFudgeFactor, offset.y + mRows[j] - mBorderWidth,
                                 width - 2 * mFudgeFactor, mBorderWidth),
                           mBorderColor);
      }
   }
   if (mProfile && mProfile->mBorder)
   {
      dgl::drawRect(RectI(offset, mBounds.extent), mProfile->mBorderColor);
   }
   // Children are drawn last and so lie over the background and the dividers.
   renderChildControls(offset, updateRect);
}

// ---- Script methods ---------------------------------------------------------------------------------

ConsoleMethod(GuiFrameSetCtrl, frameBorder, void, 3, 4,
              "( index [ , enable = true ] ) Use the frameBorder method to change the frame's enable state.\n"
              "@param index The member whose frame changes.\n@param enable \"alwaysOn\", \"alwaysOff\" or "
              "\"dynamic\" (the default).\n@return No return value.")
{
   // An index outside the list, or of a member that is no control, is ignored without a message.
   if (GuiFrameSetCtrl::FrameDetail* detail = object->findFrameDetail(strToInt(argv[2])))
   {
      // Leaving out the argument means dynamic, while an unknown name gives -1 and changes
      // nothing.
      const S32 state = argc > 3 ? frameStateNamed(argv[3]) : GuiFrameSetCtrl::Dynamic;
      if (state >= 0)
      {
         detail->borderEnable = state;
      }
   }
}

ConsoleMethod(GuiFrameSetCtrl, frameMovable, void, 3, 4,
              "( index [ , enable = true ] ) Use the frameMovable method to change the frame's draggable "
              "state.\n@param index The member whose frame changes.\n@param enable \"alwaysOn\", "
              "\"alwaysOff\" or \"dynamic\" (the default).\n@return No return value.")
{
   if (GuiFrameSetCtrl::FrameDetail* detail = object->findFrameDetail(strToInt(argv[2])))
   {
      const S32 state = argc > 3 ? frameStateNamed(argv[3]) : GuiFrameSetCtrl::Dynamic;
      if (state >= 0)
      {
         // Read by checkMovability at the next drag event, where only alwaysOff holds the
         // dividers.
         detail->borderMovable = state;
      }
   }
}

ConsoleMethod(GuiFrameSetCtrl, frameMinExtent, void, 5, 5,
              "(index, w, h ) Use the frameMinExtent method to set the minimum extent allowed for a frame.\n"
              "@param index The member whose frame changes.\n@param w The smallest width.\n@param h The "
              "smallest height.\n@return No return value.")
{
   if (GuiFrameSetCtrl::FrameDetail* detail = object->findFrameDetail(strToInt(argv[2])))
   {
      // Negative sizes become 0, meaning no minimum. No layout runs here, so the frames change
      // only at the next layout or drag.
      detail->minExtent = Point2I(std::max(strToInt(argv[3]), 0), std::max(strToInt(argv[4]), 0));
   }
}

ConsoleMethod(GuiFrameSetCtrl, addColumn, void, 2, 2,
              "() Use the addColumn method to add another column to the control.\n@return No return value.")
{
   object->addColumn();
}

ConsoleMethod(GuiFrameSetCtrl, addRow, void, 2, 2,
              "() Use the addRow method to add another row to the control.\n@return No return value.")
{
   object->addRow();
}

ConsoleMethod(GuiFrameSetCtrl, removeColumn, void, 2, 2,
              "() Use the removeColumn method to remove a column from the right side of the control.\n"
              "@return No return value.")
{
   if (!object->removeColumn())
   {
      Con::error("No columns exist to remove");
   }
}

ConsoleMethod(GuiFrameSetCtrl, removeRow, void, 2, 2,
              "() Use the removeRow method to remove the bottom row from the control.\n@return No return "
              "value.")
{
   if (!object->removeRow())
   {
      Con::error("No rows exist to remove");
   }
}

ConsoleMethod(GuiFrameSetCtrl, getColumnCount, S32, 2, 2,
              "() Use the getColumnCount method to determine the number of columns in this control.\n"
              "@return Returns the number of columns.")
{
   return S32(object->getColumns().size());
}

ConsoleMethod(GuiFrameSetCtrl, getRowCount, S32, 2, 2,
              "() Use the getRowCount method to determine the number of rows in this control.\n@return "
              "Returns the number of rows.")
{
   return S32(object->getRows().size());
}

ConsoleMethod(GuiFrameSetCtrl, getColumnOffset, S32, 3, 3,
              "( column ) Use the getColumnOffset method to determine the current pixel location of the "
              "specified column.\n@param column The column, from 0.\n@return Returns the left edge of the "
              "column in pixels.")
{
   const S32 column = strToInt(argv[2]);
   if (column < 0 || U32(column) >= object->getColumns().size())
   {
      Con::error("Column index out of range");
      // 0 is also a valid offset, so only the console message tells the two cases apart.
      return 0;
   }
   return object->getColumns()[U32(column)];
}

ConsoleMethod(GuiFrameSetCtrl, getRowOffset, S32, 3, 3,
              "( row ) Use the getRowOffset method to determine the current pixel location of the specified "
              "row.\n@param row The row, from 0.\n@return Returns the top edge of the row in pixels.")
{
   const S32 row = strToInt(argv[2]);
   if (row < 0 || U32(row) >= object->getRows().size())
   {
      Con::error("Row index out of range");
      return 0;
   }
   return object->getRows()[U32(row)];
}

ConsoleMethod(GuiFrameSetCtrl, setColumnOffset, void, 4, 4,
              "( column , offset ) Use the setColumnOffset method to determine the current pixel location "
              "of the specified column.\n@param column The column, from 0.\n@param offset The new left "
              "edge, between the neighbouring columns'.\n@return No return value.")
{
   // A refused index or offset is reported by setColumnOffset itself.
   object->setColumnOffset(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiFrameSetCtrl, setRowOffset, void, 4, 4,
              "( row , offset ) Use the setRowOffset method to set the current pixel location of the "
              "specified row.\n@param row The row, from 0.\n@param offset The new top edge, between the "
              "neighbouring rows'.\n@return No return value.")
{
   object->setRowOffset(strToInt(argv[2]), strToInt(argv[3]));
}

void registerGuiFrameSetCtrlMethods()
{
   // Each method defined above has its line here, and a new one needs its own.
   ConsoleDeclareMethod(GuiFrameSetCtrl, frameBorder);
   ConsoleDeclareMethod(GuiFrameSetCtrl, frameMovable);
   ConsoleDeclareMethod(GuiFrameSetCtrl, frameMinExtent);
   ConsoleDeclareMethod(GuiFrameSetCtrl, addColumn);
   ConsoleDeclareMethod(GuiFrameSetCtrl, addRow);
   ConsoleDeclareMethod(GuiFrameSetCtrl, removeColumn);
   ConsoleDeclareMethod(GuiFrameSetCtrl, removeRow);
   ConsoleDeclareMethod(GuiFrameSetCtrl, getColumnCount);
   ConsoleDeclareMethod(GuiFrameSetCtrl, getRowCount);
   ConsoleDeclareMethod(GuiFrameSetCtrl, getColumnOffset);
   ConsoleDeclareMethod(GuiFrameSetCtrl, getRowOffset);
   ConsoleDeclareMethod(GuiFrameSetCtrl, setColumnOffset);
   ConsoleDeclareMethod(GuiFrameSetCtrl, setRowOffset);
}
