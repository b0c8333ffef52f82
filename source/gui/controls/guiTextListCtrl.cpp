/*
 * Holds the rows in one vector and keeps the grid's size in step with it: adding, removing or
 * replacing a row ends in setGridSize, which measures the cells and resizes the control. A row's
 * text is split at its tabs whenever it is measured or drawn, and field i goes to entry i of
 * mColumnOffsets. The selection is a cell position, not an id, and (-1, -1) stands for none, so
 * code that starts from an id first looks up its row. The console methods at the end turn script
 * arguments into rows and ids and pass them to the class.
 */
#include "gui/controls/guiTextListCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

ImplementConsoleClass(GuiTextListCtrl);

namespace
{
   // The text from field column to the end; empty when the row has fewer fields.
   const char* sortKey(const std::string& text, U32 column)
   {
      // Skips one tab per column: for "a\tb\tc" and column 1 the key is "b\tc", so the later
      // fields decide between rows whose field is the same. The result points into text and holds
      // only while that string is neither changed nor moved.
      const char* key = text.c_str();
      for (U32 i = 0; i < column; i++)
      {
         key = std::strchr(key, '\t');
         if (!key)
         {
            return "";
         }
         key++;
      }
      return key;
   }

   // NaN counts as 0 because it compares false with every number; std::sort needs a consistent
   // order and may misbehave without one.
   F32 numericKey(const std::string& text, U32 column)
   {
      const F32 value = strToFloat(sortKey(text, column));
      return std::isnan(value) ? 0.0f : value;
   }

   // Orders the rows by the keys makeKey gives them, compared with less. Each row's key is found
   // once, and the sort moves small key records instead of rows.
   template <typename Key, typename MakeKey, typename Less>
   void sortByKeys(std::vector<GuiTextListCtrl::Entry>& list, MakeKey makeKey, Less less)
   {
      // Pairs each key with the row's old index. Only the keys are compared and std::sort is not
      // stable, so rows with equal keys may end up in any order among themselves.
      std::vector<std::pair<Key, U32>> keys;
      keys.reserve(list.size());
      for (std::size_t i = 0; i < list.size(); i++)
      {
         keys.emplace_back(makeKey(list[i]), U32(i));
      }
      std::sort(keys.begin(), keys.end(), [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
      std::vector<GuiTextListCtrl::Entry> sorted;
      sorted.reserve(list.size());
      for (const auto& key : keys)
      {
         // Rows move only after the sort is done. Keys that point into the rows' texts would
         // otherwise dangle, since a short string keeps its characters inside the string object.
         // Each index occurs once, so no row is moved from twice.
         sorted.push_back(std::move(list[key.second]));
      }
      list.swap(sorted);
   }

   // Field i of a tab-separated text: its start and length.
   struct Field
   {
      // Points into the split text and ends at a tab or the terminator, so only length tells where
      // the field stops.
      const char* start;
      std::size_t length;
   };

   // A text with n tabs gives n + 1 fields, empty ones included: "a\t\tb" gives "a", "" and "b",
   // and an empty text gives one empty field. The fields are usable only as long as text lives
   // unchanged.
   std::vector<Field> splitFields(const std::string& text)
   {
      std::vector<Field> fields;
      const char* start = text.c_str();
      for (;;)
      {
         const char* tab = std::strchr(start, '\t');
         if (!tab)
         {
            fields.push_back(Field{start, std::strlen(start)});
            return fields;
         }
         fields.push_back(Field{start, std::size_t(tab - start)});
         start = tab + 1;
      }
   }
}

GuiTextListCtrl::GuiTextListCtrl()
{
   mActive = true;
   mGridSize = Point2I(1, 0);
   // One column at offset 0, so a row without tabs shows its whole text. Fields beyond the last
   // offset are neither measured nor drawn.
   mColumnOffsets.push_back(0);
}

void GuiTextListCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("enumerate", TypeBool, Offset(mEnumerate, GuiTextListCtrl));
   addField("resizeCell", TypeBool, Offset(mResizeCell, GuiTextListCtrl));
   addField("columns", TypeS32Vector, Offset(mColumnOffsets, GuiTextListCtrl));
   addField("fitParentWidth", TypeBool, Offset(mFitParentWidth, GuiTextListCtrl));
   addField("clipColumnText", TypeBool, Offset(mClipColumnText, GuiTextListCtrl));
}

bool GuiTextListCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // setGridSize can measure only with a font, so rows added without one get their cell size here.
   setGridSize(mGridSize);
   return true;
}

void GuiTextListCtrl::onRemove()
{
   // The rows and the selection go before the parent's own removal work.
   clear();
   Parent::onRemove();
}

void GuiTextListCtrl::onCellSelected(Point2I cell)
{
   // Clearing the selection passes (-1, -1), which ends here without any script call.
   if (cell.y < 0 || cell.y >= S32(mList.size()))
   {
      return;
   }
   // The callback may delete this control; self then turns null, and mConsoleCommand, a member,
   // must not be read.
   SimObjectPtr<GuiTextListCtrl> self(this);
   const Entry& entry = mList[U32(cell.y)];
   // A copy, because script run by the callback may change or remove the row while the text is
   // still in use.
   const std::string text = entry.text;
   Con::callMethod(this, 3, "onSelect", Con::getIntArg(entry.id), text.c_str());
   if (self && mConsoleCommand[0])
   {
      Con::evaluate(mConsoleCommand);
   }
}

// Each field reaches its offset plus its text width, and the largest sum wins: with offsets 0 and
// 100 and text widths 40 and 25 the result is 125. Without a font the texts count as 0 wide.
S32 GuiTextListCtrl::getRowWidth(const Entry& entry) const
{
   S32 width = 1;
   GFont* font = mArrayFont.getPointer();
   const std::vector<Field> fields = splitFields(entry.text);
   // Fields without an offset and offsets without a field both drop out.
   const U32 count = std::min(U32(fields.size()), mColumnOffsets.size());
   for (U32 i = 0; i < count; i++)
   {
      // A negative offset hides its column; onRenderCell skips it by the same test.
      if (mColumnOffsets[i] < 0)
      {
         continue;
      }
      const std::string field(fields[i].start, fields[i].length);
      const S32 fieldWidth = font ? S32(font->getTextWidth(reinterpret_cast<const UTF8*>(field.c_str()))) : 0;
      width = std::max(width, fieldWidth + mColumnOffsets[i]);
   }
   return width;
}

// The vertical extent follows from the rows: 10 rows in a 14 pixel font give cells of 16 and a
// height of 160 plus the header. Without a font the cells keep their earlier size, but the control
// is still resized.
void GuiTextListCtrl::setGridSize(const Point2I& size)
{
   mGridSize = size;
   if (GFont* font = mArrayFont.getPointer())
   {
      if (size.x == 1 && mFitParentWidth)
      {
         // Outside a scroll control the cell width stays as it was.
         if (GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParentControl()))
         {
            mCellSize.x = scroller->getContentExtent().x;
         }
      }
      else
      {
         S32 widest = 1;
         // Walks all the rows, so with mFitParentWidth off each added row costs time in proportion
         // to the list.
         for (const Entry& entry : mList)
         {
            widest = std::max(widest, getRowWidth(entry));
         }
         // onRenderCell draws text 4 pixels in from its column, so 8 leaves the same margin on the
         // right.
         mCellSize.x = widest + 8;
      }
      mCellSize.y = S32(font->getHeight()) + 2;
   }
   resizeTo(mBounds.point, Point2I(mHeaderDim.x + size.x * mCellSize.x, mHeaderDim.y + size.y * mCellSize.y));
}

void GuiTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   GFont* font = mArrayFont.getPointer();
   if (!mProfile || !font || cell.y < 0 || cell.y >= S32(mList.size()))
   {
      return;
   }
   const Entry& entry = mList[U32(cell.y)];
   const ColorI* color = &mProfile->mFontColor;
   // The tests run in order of rank: an inactive row keeps the inactive colour and gets no frame
   // even when it is selected or under the mouse, and a selection outranks plain hovering.
   if (!entry.active)
   {
      color = &mProfile->mFontColorNA;
   }
   else if (selected || (mouseOver && mProfile->mMouseOverSelected))
   {
      // The frame starts one pixel above the cell and is two taller, so it overlaps the rows above
      // and below by one pixel each.
      renderFramedRect(RectI(offset.x, offset.y - 1, mCellSize.x, mCellSize.y + 2), mProfile->mBorderColorHL,
                       mProfile->mFillColorHL);
      color = &mProfile->mFontColorHL;
   }
   else if (mouseOver)
   {
      color = &mProfile->mFontColorHL;
   }
   dgl::setBitmapModulation(*color);

   const std::vector<Field> fields = splitFields(entry.text);
   const U32 count = std::min(U32(fields.size()), mColumnOffsets.size());
   for (U32 i = 0; i < count; i++)
   {
      const S32 column = mColumnOffsets[i];
      if (column < 0)
      {
         continue;
      }
      // A field ends at a tab, not at a terminator, so it is copied before drawing.
      const std::string field(fields[i].start, fields[i].length);
      const Point2I at(offset.x + column + 4, offset.y);
      const bool lastColumn = i + 1 >= mColumnOffsets.size();
      // The clip runs from the text's start to the next column: with offsets 0 and 100 and
      // offset.x 10, text starts at 14 and the width of 96 ends the clip at 110, where column 1
      // begins. The last column has no right neighbour and is not clipped; its width of 0 goes
      // unused.
      RectI clip(at.x, offset.y, lastColumn ? 0 : mColumnOffsets[i + 1] - column - 4, mCellSize.y);
      const RectI previous = dgl::getClipRect();
      // Cutting the cell's rectangle to the one in force keeps the text inside what the caller
      // allows. The old rectangle is put back after the text, so the next field starts from it
      // again.
      const bool clipped = mClipColumnText && !lastColumn && clip.intersect(previous);
      if (clipped)
      {
         dgl::setClipRect(clip);
      }
      dgl::drawText(font, at, reinterpret_cast<const UTF8*>(field.c_str()), mProfile->mFontColors);
      if (clipped)
      {
         dgl::setClipRect(previous);
      }
   }
}

// New rows start active and null text becomes empty. Ids are not checked for duplicates; lookups
// by id find the first.
void GuiTextListCtrl::addEntry(S32 id, const char* text)
{
   mList.push_back(Entry{text ? text : "", id, true});
   setGridSize(Point2I(1, S32(mList.size())));
}

void GuiTextListCtrl::insertEntry(S32 id, const char* text, S32 index)
{
   // Clamps the index to the list: with 5 rows, -3 inserts at 0 and 9 appends at 5.
   const std::size_t at = std::min(std::size_t(std::max(index, 0)), mList.size());
   mList.insert(mList.begin() + std::ptrdiff_t(at), Entry{text ? text : "", id, true});
   setGridSize(Point2I(1, S32(mList.size())));
}

void GuiTextListCtrl::removeEntry(S32 index)
{
   // Ignoring a bad index lets removeEntryById hand on the -1 of a failed search.
   if (index < 0 || index >= S32(mList.size()))
   {
      return;
   }
   mList.erase(mList.begin() + index);
   setGridSize(Point2I(1, S32(mList.size())));
   selectCell(Point2I(-1, -1));
}

// The keys are pointers into the rows' texts, which works because sortByKeys moves no row until
// the order is settled. A descending sort turns the test around instead of negating it, so equal
// keys still compare false both ways, as std::sort requires.
void GuiTextListCtrl::sort(U32 column, bool increasing)
{
   sortByKeys<const char*>(mList, [column](const Entry& entry) { return sortKey(entry.text, column); },
                           [increasing](const char* a, const char* b)
                           {
                              const S32 order = strCompareNoCase(a, b);
                              return increasing ? order < 0 : order > 0;
                           });
}

void GuiTextListCtrl::sortNumerical(U32 column, bool increasing)
{
   sortByKeys<F32>(mList, [column](const Entry& entry) { return numericKey(entry.text, column); },
                   [increasing](F32 a, F32 b)
                   {
                      // Two equal infinities differ by NaN, which fails both tests, so they count
                      // as equal.
                      const F32 difference = a - b;
                      return increasing ? difference < 0.0f : difference > 0.0f;
                   });
}

// Searches from the top, so with duplicate ids the topmost row is the one found, changed or
// removed.
S32 GuiTextListCtrl::findEntryById(S32 id) const
{
   for (std::size_t i = 0; i < mList.size(); i++)
   {
      if (mList[i].id == id)
      {
         return S32(i);
      }
   }
   return -1;
}

S32 GuiTextListCtrl::findEntryByText(const char* text) const
{
   for (std::size_t i = 0; i < mList.size(); i++)
   {
      if (strCompareNoCase(mList[i].text.c_str(), text) == 0)
      {
         return S32(i);
      }
   }
   return -1;
}

void GuiTextListCtrl::removeEntryById(S32 id)
{
   removeEntry(findEntryById(id));
}

void GuiTextListCtrl::setEntry(S32 id, const char* text)
{
   const S32 row = findEntryById(id);
   if (row < 0)
   {
      addEntry(id, text);
   }
   else
   {
      // Only the text is replaced: the row keeps its place, its id and its active flag.
      mList[U32(row)].text = text ? text : "";
      // The row count is the same, but the new text may be wider or narrower, so the cells are
      // measured again.
      setGridSize(Point2I(1, S32(mList.size())));
   }
   setUpdate();
}

void GuiTextListCtrl::setEntryActive(S32 id, bool active)
{
   const S32 row = findEntryById(id);
   if (row < 0 || mList[U32(row)].active == active)
   {
      return;
   }
   mList[U32(row)].active = active;
   const S32 selected = mSelectedCell.y;
   // The selected position is checked against the list before it is used as an index, as it may be
   // -1.
   if (!active && selected >= 0 && selected < S32(mList.size()) && mList[U32(selected)].id == id)
   {
      selectCell(Point2I(-1, -1));
   }
   setUpdate();
}

// An unknown id counts as not active.
bool GuiTextListCtrl::isEntryActive(S32 id) const
{
   const S32 row = findEntryById(id);
   return row >= 0 && mList[U32(row)].active;
}

void GuiTextListCtrl::clear()
{
   // An empty list skips the resize, but the hover and selection are reset either way.
   if (!mList.empty())
   {
      mList.clear();
      setGridSize(Point2I(1, 0));
   }
   mMouseOverCell = Point2I(-1, -1);
   selectCell(Point2I(-1, -1));
}

const char* GuiTextListCtrl::getSelectedText() const
{
   // The pointer returned belongs to the row's own string and goes stale when the row changes or
   // is removed.
   if (mSelectedCell.y < 0 || mSelectedCell.y >= S32(mList.size()))
   {
      return nullptr;
   }
   return mList[U32(mSelectedCell.y)].text.c_str();
}

const char* GuiTextListCtrl::getScriptValue()
{
   return getSelectedText();
}

void GuiTextListCtrl::setScriptValue(const char* value)
{
   const S32 row = findEntryByText(value ? value : "");
   // The value is the selected row's text, so writing back what getScriptValue gave selects the
   // first row with that text. A text not found gives (-1, -1) and clears the selection.
   selectCell(Point2I(row < 0 ? -1 : 0, row));
}

bool GuiTextListCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return true;
   }
   const S32 rows = S32(mList.size());
   const S32 selected = mSelectedCell.y;
   // Pixels to scroll by; stays 0 unless a key below moves the selection.
   S32 delta = 0;
   switch (event.keyCode)
   {
      case KEY_RETURN:
         if (mAltConsoleCommand[0])
         {
            // The command may delete the control, after which no member may be touched.
            SimObjectPtr<GuiTextListCtrl> self(this);
            Con::evaluate(mAltConsoleCommand);
            if (!self)
            {
               return true;
            }
         }
         break;
      case KEY_END:
         if (rows > 0)
         {
            // The movement keys write the cell directly, so onCellSelected is not called from here
            // and script gets no "onSelect".
            mSelectedCell = Point2I(0, rows - 1);
            // One pixel more than the whole list's height, enough to reach the end from any
            // position: 20 rows of 16 give 321.
            delta = rows * mCellSize.y + 1;
         }
         break;
      case KEY_HOME:
         if (rows > 0)
         {
            mSelectedCell = Point2I(0, 0);
            delta = -(rows * mCellSize.y + 1);
         }
         break;
      case KEY_LEFT:
      case KEY_UP:
         // At the top row, or with nothing selected (-1), the selection stays put.
         if (selected >= 1)
         {
            mSelectedCell = Point2I(0, selected - 1);
            delta = -mCellSize.y;
         }
         break;
      case KEY_RIGHT:
      case KEY_DOWN:
         // With nothing selected, -1 passes this test and the first row is selected, provided
         // there is one.
         if (selected < rows - 1)
         {
            mSelectedCell = Point2I(0, selected + 1);
            delta = mCellSize.y;
         }
         break;
      case KEY_DELETE:
         if (selected >= 0 && selected < rows)
         {
            SimObjectPtr<GuiTextListCtrl> self(this);
            // Only tells script about the key; no row is removed here.
            Con::callMethod(this, 2, "onDeleteKey", Con::getIntArg(mList[U32(selected)].id));
            if (!self)
            {
               return true;
            }
         }
         break;
      default:
         // Only keys not listed above reach the parent; a listed one counts as handled even when
         // nothing moved.
         return Parent::onKeyDown(event);
   }
   if (GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParentControl()))
   {
      scroller->scrollBy(0, delta);
   }
   return true;
}

ConsoleMethod(GuiTextListCtrl, getSelectedId, S32, 2, 2, "() The id of the selected row, -1 when none.")
{
   // The counts in the registrations include the method's name and the object, so script arguments
   // start at argv[2]. The selected row is checked against the list before its id is read.
   const S32 row = object->getSelectedCell().y;
   return row >= 0 && row < S32(object->getRowCount()) ? object->getRow(U32(row)).id : -1;
}

ConsoleMethod(GuiTextListCtrl, setSelectedById, void, 3, 3, "(id) Selects the first row with the id.")
{
   const S32 row = object->findEntryById(strToInt(argv[2]));
   // An unknown id leaves the current selection alone.
   if (row >= 0)
   {
      object->selectCell(Point2I(0, row));
   }
}

ConsoleMethod(GuiTextListCtrl, setSelectedRow, void, 3, 3,
              "(row) Selects the row; another clears the selection.")
{
   object->selectCell(Point2I(0, strToInt(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, getSelectedRow, S32, 2, 2, "() The selected row, -1 when none.")
{
   return object->getSelectedCell().y;
}

ConsoleMethod(GuiTextListCtrl, clearSelection, void, 2, 2, "() Selects no row.")
{
   object->selectCell(Point2I(-1, -1));
}

ConsoleMethod(GuiTextListCtrl, addRow, S32, 4, 5,
              "(id, text, [index]) Adds a row, at the index when one is given; returns the row count before.")
{
   // Taken before the row is added, so for an appended row it is also the new row's index: the
   // fourth row returns 3.
   const S32 count = S32(object->getRowCount());
   if (argc == 5)
   {
      object->insertEntry(strToInt(argv[2]), argv[3], strToInt(argv[4]));
   }
   else
   {
      object->addEntry(strToInt(argv[2]), argv[3]);
   }
   return count;
}

ConsoleMethod(GuiTextListCtrl, setRowById, void, 4, 4,
              "(id, text) Sets the text of the row with the id, or adds it.")
{
   object->setEntry(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(GuiTextListCtrl, sort, void, 3, 4,
              "(column, [increasing]) Orders the rows by the text of the column.")
{
   // A negative column becomes a huge unsigned one; sortKey then runs out of tabs and gives every
   // row the empty key.
   object->sort(U32(strToInt(argv[2])), argc == 4 ? strToBool(argv[3]) : true);
}

ConsoleMethod(GuiTextListCtrl, sortNumerical, void, 3, 4,
              "(column, [increasing]) Orders the rows by the number in the column.")
{
   object->sortNumerical(U32(strToInt(argv[2])), argc == 4 ? strToBool(argv[3]) : true);
}

ConsoleMethod(GuiTextListCtrl, clear, void, 2, 2, "() Removes every row.")
{
   object->clear();
}

ConsoleMethod(GuiTextListCtrl, rowCount, S32, 2, 2, "() The number of rows.")
{
   return S32(object->getRowCount());
}

ConsoleMethod(GuiTextListCtrl, getRowId, S32, 3, 3, "(row) The id of the row, -1 when there is none.")
{
   // As unsigned, -1 becomes 4294967295, so the one comparison turns away negative rows as well as
   // those past the end.
   const U32 row = U32(strToInt(argv[2]));
   return row < object->getRowCount() ? object->getRow(row).id : -1;
}

ConsoleMethod(GuiTextListCtrl, getRowTextById, const char*, 3, 3, "(id) The text of the row with the id.")
{
   const S32 row = object->findEntryById(strToInt(argv[2]));
   // Script gets a copy, which does not depend on the row staying in the list.
   return row >= 0 ? Con::copyToReturnBuffer(object->getRow(U32(row)).text.c_str()) : "";
}

ConsoleMethod(GuiTextListCtrl, getRowNumById, S32, 3, 3, "(id) The row with the id, -1 when none.")
{
   return object->findEntryById(strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, getRowText, const char*, 3, 3, "(row) The text of the row.")
{
   const U32 row = U32(strToInt(argv[2]));
   return row < object->getRowCount() ? Con::copyToReturnBuffer(object->getRow(row).text.c_str()) : "";
}

ConsoleMethod(GuiTextListCtrl, removeRowById, void, 3, 3, "(id) Removes the first row with the id.")
{
   object->removeEntryById(strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, removeRow, void, 3, 3, "(row) Removes the row.")
{
   object->removeEntry(strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, scrollVisible, void, 3, 3, "(row) Scrolls the row into view.")
{
   object->scrollCellVisible(Point2I(0, strToInt(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, findTextIndex, S32, 3, 3, "(text) The row with the whole text, ignoring case.")
{
   return object->findEntryByText(argv[2]);
}

ConsoleMethod(GuiTextListCtrl, setRowActive, void, 4, 4,
              "(id, active) Makes the row with the id active or not.")
{
   object->setEntryActive(strToInt(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, isRowActive, bool, 3, 3, "(id) Whether the row with the id is active.")
{
   return object->isEntryActive(strToInt(argv[2]));
}

// Each method defined above has its line here, so a new one needs a line as well.
void registerGuiTextListCtrlMethods()
{
   ConsoleDeclareMethod(GuiTextListCtrl, getSelectedId);
   ConsoleDeclareMethod(GuiTextListCtrl, setSelectedById);
   ConsoleDeclareMethod(GuiTextListCtrl, setSelectedRow);
   ConsoleDeclareMethod(GuiTextListCtrl, getSelectedRow);
   ConsoleDeclareMethod(GuiTextListCtrl, clearSelection);
   ConsoleDeclareMethod(GuiTextListCtrl, addRow);
   ConsoleDeclareMethod(GuiTextListCtrl, setRowById);
   ConsoleDeclareMethod(GuiTextListCtrl, sort);
   ConsoleDeclareMethod(GuiTextListCtrl, sortNumerical);
   ConsoleDeclareMethod(GuiTextListCtrl, clear);
   ConsoleDeclareMethod(GuiTextListCtrl, rowCount);
   ConsoleDeclareMethod(GuiTextListCtrl, getRowId);
   ConsoleDeclareMethod(GuiTextListCtrl, getRowTextById);
   ConsoleDeclareMethod(GuiTextListCtrl, getRowNumById);
   ConsoleDeclareMethod(GuiTextListCtrl, getRowText);
   ConsoleDeclareMethod(GuiTextListCtrl, removeRowById);
   ConsoleDeclareMethod(GuiTextListCtrl, removeRow);
   ConsoleDeclareMethod(GuiTextListCtrl, scrollVisible);
   ConsoleDeclareMethod(GuiTextListCtrl, findTextIndex);
   ConsoleDeclareMethod(GuiTextListCtrl, setRowActive);
   ConsoleDeclareMethod(GuiTextListCtrl, isRowActive);
}
