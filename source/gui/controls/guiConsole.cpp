/*
 * Shows the console log as a grid of one column with a row per entry. Before each render
 * onPreRender compares the row count with the log, widens and resizes the grid, and follows the
 * end if the view was there; onRenderCell then draws straight from the log. Entries are read only
 * under a LockedLog, and no text is copied.
 */
#include "gui/controls/guiConsole.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <algorithm>

ImplementConsoleClass(GuiConsole);

namespace
{
   // Between the cell's left edge and the text, and on each side of the widest text.
   constexpr S32 TextInset = 3;

   // Holds the log from construction to destruction.
   class LockedLog
   {
   public:
      LockedLog() { Con::lockLog(mCount, mEntries); }
      ~LockedLog() { Con::unlockLog(); }
      // A copy would unlock the log a second time when destroyed.
      LockedLog(const LockedLog&) = delete;
      LockedLog& operator=(const LockedLog&) = delete;

      S32 count() const { return S32(mCount); }
      const ConsoleLogEntry& operator[](S32 index) const { return mEntries[index]; }

   private:
      U32 mCount = 0;
      ConsoleLogEntry* mEntries = nullptr;
   };
}

GuiConsole::GuiConsole()
{
   mBounds.extent = Point2I(64, 64);
   mCellSize = Point2I(1, 1);
   mGridSize = Point2I(1, 0);
}

S32 GuiConsole::getMaxWidth(S32 first, S32 last)
{
   const LockedLog log;
   GFont* font = mArrayFont.getPointer();
   // Also catches a log that has shrunk: with 50 rows shown and 10 entries left, the range is 50
   // to 9 and the width 0.
   if (first < 0 || last >= log.count() || last < first || !font)
   {
      return 0;
   }
   S32 widest = 0;
   for (S32 i = first; i <= last; i++)
   {
      widest = std::max(widest, S32(font->getTextWidth(reinterpret_cast<const UTF8*>(log[i].mString))));
   }
   return widest + 2 * TextInset;
}

void GuiConsole::onRenderCell(Point2I offset, Point2I cell, bool, bool)
{
   GFont* font = mArrayFont.getPointer();
   if (!font || !mProfile)
   {
      return;
   }
   const LockedLog log;
   // The log may have become shorter since the grid was sized.
   if (cell.y < 0 || cell.y >= log.count())
   {
      return;
   }
   const ConsoleLogEntry& entry = log[cell.y];
   switch (entry.mLevel)
   {
      case ConsoleLogEntry::Normal:
         dgl::setBitmapModulation(mProfile->mFontColor);
         break;
      case ConsoleLogEntry::Warning:
         dgl::setBitmapModulation(mProfile->mFontColorHL);
         break;
      case ConsoleLogEntry::Error:
         dgl::setBitmapModulation(mProfile->mFontColorNA);
         break;
   }
   dgl::drawText(font, Point2I(offset.x + TextInset, offset.y), reinterpret_cast<const UTF8*>(entry.mString),
                 mProfile->mFontColors);
}

void GuiConsole::onPreRender()
{
   const S32 shown = mGridSize.y;
   S32 count = 0;
   {
      const LockedLog log;
      count = log.count();
   }
   if (shown == count)
   {
      return;
   }
   GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   // Must be worked out before the resize, while the bounds still have the old height: 1400 high,
   // scrolled to 1200 with 200 in view, counts as the bottom.
   const bool atBottom =
      scroller && scroller->getScrollPosition().y + scroller->getContentExtent().y >= mBounds.extent.y;

   GFont* font = mArrayFont.getPointer();
   // Only new entries are measured, since the cell already fits the earlier ones: going from 40 to
   // 43 rows measures 40 to 42.
   const S32 width = getMaxWidth(shown, count - 1);
   if (font && mCellSize.x < width)
   {
      // The width only grows. It starts at 1 and a measured row needs at least 6, so the first
      // rows also set the height.
      mCellSize.x = width;
      mCellSize.y = S32(font->getHeight());
   }
   mGridSize = Point2I(1, count);
   resizeTo(mBounds.point, Point2I(mCellSize.x, count * mCellSize.y));
   if (atBottom)
   {
      scrollCellVisible(Point2I(0, count - 1));
   }
}
