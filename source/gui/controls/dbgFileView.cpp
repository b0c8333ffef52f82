/*
 * Shows a script file for the script debugger, one grid row per line, with breakpoint marks, the
 * executing line and a text selection. open fills mLines and sizes the grid to match, and the
 * other methods index mLines by row. Scripts count lines from 1 while rows count from 0, so the
 * conversion happens where the two meet. onPreRender tracks the variable name under the cursor,
 * which a double click then offers as a watch. Searching, dragging and watching share one
 * selection range, drawn on the selected row. Script callbacks may delete the control, so code
 * that touches members afterwards checks a guarded pointer first.
 */
#include "gui/controls/dbgFileView.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cctype>

ImplementConsoleClass(DbgFileView);

namespace
{
   // Rows scrolled into view stand this many rows below the top where they can.
   constexpr S32 RowsAboveScrolledLine = 4;
   constexpr S32 BoxMargin = 3;

   // The colon belongs to a name so that $Game::argc is taken whole. The cast matters because
   // isalnum is undefined for negative char values.
   bool isNameCharacter(char c)
   {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
   }

   char lower(char c)
   {
      return char(std::tolower(static_cast<unsigned char>(c)));
   }

   // The first hit of needle in text at or after from, ignoring case; npos when none.
   std::size_t findNoCase(const std::string& text, const std::string& needle, std::size_t from)
   {
      // A start equal to the size is allowed and finds nothing; beyond it the iterator would be
      // out of range.
      if (from > text.size())
      {
         return std::string::npos;
      }
      const auto hit = std::search(text.begin() + std::ptrdiff_t(from), text.end(), needle.begin(),
                                   needle.end(), [](char a, char b) { return lower(a) == lower(b); });
      return hit == text.end() ? std::string::npos : std::size_t(hit - text.begin());
   }
}

DbgFileView::DbgFileView()
{
   mGridSize = Point2I(1, 0);
}

bool DbgFileView::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   updateCellSize();
   return true;
}

// Blank lines are kept so that rows match the file's line numbers: "a\n\nb" gives three lines,
// "a\n" just one. Tabs turn into three spaces here, so columns elsewhere count in the expanded
// text.
std::vector<std::string> DbgFileView::splitLines(const char* text, U32 size)
{
   std::vector<std::string> lines;
   std::string line;
   for (U32 i = 0; i < size; i++)
   {
      const char c = text[i];
      if (c == '\n')
      {
         lines.push_back(line);
         line.clear();
      }
      else if (c == '\t')
      {
         line += "   ";
      }
      else if (c != '\r')
      {
         line += c;
      }
   }
   if (!line.empty())
   {
      lines.push_back(line);
   }
   return lines;
}

bool DbgFileView::open(const char* fileName)
{
   if (!fileName || !fileName[0])
   {
      return false;
   }
   const StringTableEntry file = StringTable::insert(fileName);
   // Interned names compare by pointer. The file already shown is not read again, so its
   // breakpoint marks stay.
   if (file == mFile)
   {
      return true;
   }
   const U32 size = gResourceManager ? gResourceManager->getSize(fileName) : 0;
   Stream* stream = size != 0 ? gResourceManager->openStream(fileName) : nullptr;
   // The name and lines change only after a complete read, so a failure leaves the file on view as
   // it was. An empty file counts as one that cannot be opened.
   std::string contents(size, '\0');
   const bool read = stream && stream->read(size, contents.data());
   if (stream)
   {
      gResourceManager->closeStream(stream);
   }
   if (!read)
   {
      Con::print("DbgFileView: unable to open file %s.", fileName);
      return false;
   }
   mFile = file;
   mLines.clear();
   // The grid shrinks along with the cleared lines, and updateCellSize gives it the new row count
   // at the end.
   setGridSize(Point2I(1, 0));
   for (std::string& text : splitLines(contents.data(), size))
   {
      mLines.push_back(Line{false, false, std::move(text)});
   }
   updateCellSize();
   return true;
}

// The one column is as wide as the longest line plus the margin. Without a font only the row count
// is set; onWake calls this again, when the font may be there.
void DbgFileView::updateCellSize()
{
   if (GFont* font = mArrayFont.getPointer())
   {
      S32 widest = 0;
      for (const Line& line : mLines)
      {
         widest = std::max(widest, S32(font->getTextWidth(reinterpret_cast<const UTF8*>(line.text.c_str()))));
      }
      mCellSize = Point2I(std::max(widest + TextLeft, 1), S32(font->getHeight()) + 2);
   }
   setGridSize(Point2I(1, S32(mLines.size())));
}

DbgFileView::Line* DbgFileView::lineAt(S32 line)
{
   return line >= 1 && line <= S32(mLines.size()) ? &mLines[std::size_t(line - 1)] : nullptr;
}

void DbgFileView::scrollToLine(S32 row)
{
   GuiControl* parent = getParentControl();
   if (parent && mCellSize.y > 0)
   {
      // The row's top as the parent sees it. With rows 16 high, a view of 200 and 100 rows, row 50
      // stands at 800 and is out of sight; the position becomes -(50 - 4) * 16 = -736, which puts
      // the row 64 below the top. The clamp to between -1400 and 0 keeps the first and last rows
      // from leaving a gap.
      const S32 top = mBounds.point.y + row * mCellSize.y;
      const S32 visible = parent->getExtent().y;
      if (top < 0 || top + mCellSize.y > visible)
      {
         const S32 lowest = std::min(0, visible - mBounds.extent.y);
         const S32 y = std::clamp(-(row - RowsAboveScrolledLine) * mCellSize.y, lowest, 0);
         resizeTo(Point2I(mBounds.point.x, y), mBounds.extent);
      }
   }
   selectCell(Point2I(0, row));
}

// When selected is true the shown file and the line become the executing position, and a negative
// line then clears the mark without scrolling. Otherwise the view only moves and the mark stays.
void DbgFileView::setCurrentLine(S32 line, bool selected)
{
   if (selected)
   {
      mExecutingFile = mFile;
      mExecutingLine = line;
      mSelectionStart = mSelectionEnd = -1;
      if (line < 0)
      {
         return;
      }
   }
   scrollToLine(line - 1);
}

const char* DbgFileView::getCurrentLine() const
{
   const char* file = mExecutingFile ? mExecutingFile : "";
   // The 16 extra bytes hold the tab, a number of up to 11 characters and the terminator.
   const U32 size = U32(strLength(file)) + 16;
   char* result = Con::allocReturnBuffer(size);
   strFormat(result, size, "%s\t%d", file, mExecutingLine);
   return result;
}

void DbgFileView::clearBreakPositions()
{
   for (Line& line : mLines)
   {
      line.breakable = false;
      line.breakSet = false;
   }
}

void DbgFileView::setBreakPosition(S32 line)
{
   if (Line* found = lineAt(line))
   {
      found->breakable = true;
   }
}

void DbgFileView::setBreak(S32 line)
{
   if (Line* found = lineAt(line))
   {
      found->breakSet = true;
   }
}

void DbgFileView::removeBreak(S32 line)
{
   if (Line* found = lineAt(line))
   {
      found->breakSet = false;
   }
}

// Repeating the same text, in any case, goes on to the next hit; another text starts from the
// first row.
bool DbgFileView::findString(const char* text)
{
   if (!text || !text[0])
   {
      return false;
   }
   const std::string needle(text, std::min<std::size_t>(strLength(text), MaxNameLength));
   S32 row = 0;
   std::size_t from = 0;
   if (mLastFindLine >= 0 && strCompareNoCase(needle.c_str(), mFindText.c_str()) == 0)
   {
      row = mLastFindLine;
      // One past the start of the last hit, not past its end, so overlapping hits are found: "aa"
      // in "aaa" hits at 0, then at 1. With the selection cleared to -1, the row is searched from
      // its beginning.
      from = std::size_t(mSelectionStart + 1);
   }
   mFindText = needle;
   for (; row < S32(mLines.size()); row++, from = 0)
   {
      const std::size_t hit = findNoCase(mLines[std::size_t(row)].text, needle, from);
      if (hit == std::string::npos)
      {
         continue;
      }
      // Scrolling and selecting can end in the deletion of this control, hence the check before
      // its members are written.
      SimObjectPtr<DbgFileView> self(this);
      scrollToLine(row);
      if (!self)
      {
         return true;
      }
      mSelectionStart = S32(hit);
      mSelectionEnd = S32(hit + needle.size());
      mLastFindLine = row;
      return true;
   }
   // Forgetting the search makes the next call with the same text start again from the first row.
   mLastFindLine = -1;
   mFindText.clear();
   mSelectionStart = mSelectionEnd = -1;
   mSelectedCell = Point2I(-1, -1);
   return false;
}

// The character whose right edge is the first beyond the point. With characters 8 wide and x at 20
// the sums run 8, 16, 24, so the answer is 2. Past the last character it is the text's length, and
// characters the font lacks take no width.
S32 DbgFileView::columnAt(S32 row, S32 localX) const
{
   GFont* font = mArrayFont.getPointer();
   if (row < 0 || row >= S32(mLines.size()) || !font)
   {
      return 0;
   }
   const std::string& text = mLines[std::size_t(row)].text;
   const S32 x = localX - mHeaderDim.x - TextLeft;
   S32 sum = 0;
   for (std::size_t i = 0; i < text.size(); i++)
   {
      const UTF16 character = UTF16(static_cast<unsigned char>(text[i]));
      if (font->isValidChar(character))
      {
         sum += font->getCharInfo(character).xIncrement;
      }
      if (sum > x)
      {
         return S32(i);
      }
   }
   return S32(text.size());
}

void DbgFileView::onMouseDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const Point2I cell = cellAt(local);
   if (!isInGrid(cell))
   {
      Parent::onMouseDown(event);
      return;
   }
   const Line& line = mLines[std::size_t(cell.y)];
   // Right of the margin a press selects text or sets a watch; within the margin it toggles a
   // breakpoint.
   if (local.x - cellRect(cell).point.x > MarginWidth)
   {
      // Taken before the parent handles the press, which may move the selection; a double click
      // counts only on the row that was selected already.
      const S32 previous = mSelectedCell.y;
      SimObjectPtr<DbgFileView> self(this);
      Parent::onMouseDown(event);
      if (!self)
      {
         return;
      }
      mSelectionStart = mSelectionEnd = -1;
      if (event.mouseClickCount > 1 && previous == cell.y && !mWatchText.empty())
      {
         // A copy, because the script may change the watch or delete the control while the text is
         // in use.
         const std::string watch = mWatchText;
         Con::callMethod(this, 2, "onSetWatch", watch.c_str());
         if (self)
         {
            mSelectionStart = mWatchStart;
            mSelectionEnd = mWatchEnd;
         }
         return;
      }
      mDragStart = columnAt(cell.y, local.x);
      mSelecting = true;
      mouseLock();
      becomeFirstResponder();
      return;
   }
   // The marks are not changed here: the script is told the line, counted from 1, and answers
   // through setBreak or removeBreak if it agrees.
   if (line.breakable)
   {
      Con::callMethod(this, 2, line.breakSet ? "onRemoveBreakPoint" : "onSetBreakPoint",
                      Con::getIntArg(cell.y + 1));
   }
}

void DbgFileView::onMouseDragged(const GuiEventInfo& event)
{
   if (!mSelecting || mSelectedCell.y < 0 || mSelectedCell.y >= S32(mLines.size()))
   {
      return;
   }
   const S32 column = columnAt(mSelectedCell.y, globalToLocalCoord(event.mousePoint).x);
   // Ordered, so a drag to the left works too: pressed at column 10 and dragged to 4, the
   // selection is 4 to 10. The row stays the one selected, wherever the mouse goes.
   mSelectionStart = std::min(mDragStart, column);
   mSelectionEnd = std::max(mDragStart, column);
   setUpdate();
}

void DbgFileView::onMouseUp(const GuiEventInfo&)
{
   mouseUnlock();
   mSelecting = false;
}

// Walks left to the $ or % and then right to the name's end. In "echo($foo);" column 7 gives
// "$foo" with start 5 and end 9, while column 2 meets no sign and gives nothing. A sign with no
// name after it gives nothing either.
std::string DbgFileView::nameAt(const std::string& text, S32 column, S32& start, S32& end) const
{
   if (column < 0 || column >= S32(text.size()))
   {
      return std::string();
   }
   S32 sign = column;
   while (sign >= 0 && text[std::size_t(sign)] != '$' && text[std::size_t(sign)] != '%')
   {
      if (!isNameCharacter(text[std::size_t(sign)]))
      {
         return std::string();
      }
      sign--;
   }
   if (sign < 0)
   {
      return std::string();
   }
   S32 last = sign + 1;
   while (last < S32(text.size()) && isNameCharacter(text[std::size_t(last)]))
   {
      last++;
   }
   if (last == sign + 1)
   {
      return std::string();
   }
   start = sign;
   end = last;
   // The returned name is cut at MaxNameLength; start and end still cover the whole of it.
   return text.substr(std::size_t(sign), std::size_t(std::min<S32>(last - sign, S32(MaxNameLength))));
}

void DbgFileView::onPreRender()
{
   setUpdate();
   GuiCanvas* canvas = getRootCanvas();
   if (!canvas)
   {
      return;
   }
   const Point2I local = globalToLocalCoord(canvas->getCursorPosition());
   const Point2I cell = cellAt(local);
   S32 start = 0;
   S32 end = 0;
   const std::string name =
      isInGrid(cell) ? nameAt(mLines[std::size_t(cell.y)].text, columnAt(cell.y, local.x), start, end) : "";
   // The script hears about changes only: once when the cursor leaves a name, and once when it
   // reaches a different one, not on each frame.
   if (name.empty())
   {
      if (!mWatchText.empty())
      {
         mWatchText.clear();
         Con::callFunction(2, "DbgSetCursorWatch", "");
      }
      return;
   }
   if (strCompareNoCase(name.c_str(), mWatchText.c_str()) != 0)
   {
      mWatchText = name;
      mWatchStart = start;
      mWatchEnd = end;
      Con::callFunction(2, "DbgSetCursorWatch", name.c_str());
   }
}

void DbgFileView::onRenderCell(Point2I offset, Point2I cell, bool selected, bool)
{
   GFont* font = mArrayFont.getPointer();
   if (!font || !mProfile || cell.y < 0 || cell.y >= S32(mLines.size()))
   {
      return;
   }
   const Line& line = mLines[std::size_t(cell.y)];
   const UTF8* text = reinterpret_cast<const UTF8*>(line.text.c_str());
   if (selected)
   {
      RectI box(offset.x + TextLeft - 2, offset.y - BoxMargin, mCellSize.x + 4, mCellSize.y + 2 * BoxMargin);
      // A range that fits this line narrows the box to the selected characters; with none, at -1,
      // the whole row is highlighted. An empty range leaves a bar 2 wide.
      if (mSelectionStart >= 0 && mSelectionEnd >= mSelectionStart && mSelectionEnd <= S32(line.text.size()))
      {
         box.point.x = offset.x + TextLeft + S32(font->getTextWidthN(text, U32(mSelectionStart)));
         box.extent.x =
            S32(font->getTextWidthN(text + mSelectionStart, U32(mSelectionEnd - mSelectionStart))) + 2;
      }
      dgl::drawRectFill(box, mProfile->mFillColorHL);
   }
   // A set breakpoint takes precedence, so its mark shows even on a line not flagged as breakable.
   if (line.breakSet)
   {
      dgl::setBitmapModulation(mProfile->mFontColorHL);
      dgl::drawText(font, Point2I(offset.x + 4, offset.y), reinterpret_cast<const UTF8*>("#"));
   }
   else if (line.breakable)
   {
      dgl::setBitmapModulation(mProfile->mFontColor);
      dgl::drawText(font, Point2I(offset.x + 4, offset.y), reinterpret_cast<const UTF8*>("-"));
   }
   // Both names are interned, so comparing pointers is enough. The arrow shows only while the
   // executing file is the one on view.
   if (mFile && mFile == mExecutingFile && cell.y + 1 == mExecutingLine)
   {
      dgl::setBitmapModulation(mProfile->mFontColorHL);
      dgl::drawText(font, Point2I(offset.x + MarginWidth, offset.y), reinterpret_cast<const UTF8*>("=>"));
   }
   dgl::setBitmapModulation(line.breakSet ? mProfile->mFontColorHL : mProfile->mFontColor);
   dgl::drawText(font, Point2I(offset.x + TextLeft, offset.y), text);
}

ConsoleMethod(DbgFileView, open, bool, 3, 3, "(fileName) Shows the script file.")
{
   return object->open(argv[2]);
}

ConsoleMethod(DbgFileView, setCurrentLine, void, 4, 4,
              "(line, selected) Shows the line, as the executing one when selected.")
{
   // argv[2] is the first script argument, after the method name and the object.
   object->setCurrentLine(strToInt(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(DbgFileView, getCurrentLine, const char*, 2, 2,
              "() The executing file and line, tab-separated.")
{
   return object->getCurrentLine();
}

ConsoleMethod(DbgFileView, clearBreakPositions, void, 2, 2, "() No line can hold or holds a breakpoint.")
{
   object->clearBreakPositions();
}

ConsoleMethod(DbgFileView, setBreakPosition, void, 3, 3, "(line) The line can hold a breakpoint.")
{
   object->setBreakPosition(strToInt(argv[2]));
}

ConsoleMethod(DbgFileView, setBreak, void, 3, 3, "(line) The line holds a breakpoint.")
{
   object->setBreak(strToInt(argv[2]));
}

ConsoleMethod(DbgFileView, removeBreak, void, 3, 3, "(line) The line holds no breakpoint.")
{
   object->removeBreak(strToInt(argv[2]));
}

ConsoleMethod(DbgFileView, findString, bool, 3, 3, "(text) Selects the next line holding the text.")
{
   return object->findString(argv[2]);
}

void registerDbgFileViewMethods()
{
   ConsoleDeclareMethod(DbgFileView, open);
   ConsoleDeclareMethod(DbgFileView, setCurrentLine);
   ConsoleDeclareMethod(DbgFileView, getCurrentLine);
   ConsoleDeclareMethod(DbgFileView, clearBreakPositions);
   ConsoleDeclareMethod(DbgFileView, setBreakPosition);
   ConsoleDeclareMethod(DbgFileView, setBreak);
   ConsoleDeclareMethod(DbgFileView, removeBreak);
   ConsoleDeclareMethod(DbgFileView, findString);
}
