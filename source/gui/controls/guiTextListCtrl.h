#pragma once
// A one-column grid of text rows, each with the caller's id and an active flag. A row's text may
// hold tab-separated fields drawn at fixed column offsets. Script-built lists, usually inside a
// scroll control, and the pop-up and menu lists build on it.

#include "core/tVector.h"
#include "gui/controls/guiArrayCtrl.h"

#include <string>
#include <vector>

class GuiTextListCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   ConsoleClass(GuiTextListCtrl);
   static void initPersistFields();

   struct Entry
   {
      std::string text;
      S32 id = 0;
      bool active = true;
   };

   GuiTextListCtrl();

   bool onWake() override;
   void onRemove() override;
   bool onKeyDown(const GuiEventInfo& event) override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   // "onSelect" with the row's id and text, then Command without $ThisControl.
   void onCellSelected(Point2I cell) override;
   // Awake, the cells follow the font and the widest row (or the scroll control's width).
   void setGridSize(const Point2I& size) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   virtual void setCellSize(const Point2I& size) { mCellSize = size; }
   virtual Point2I getCellSize() const { return mCellSize; }
   virtual void addEntry(S32 id, const char* text);
   // A negative index counts as 0, one past the rows appends.
   virtual void insertEntry(S32 id, const char* text, S32 index);
   // Clears the selection without a callback.
   virtual void removeEntry(S32 index);
   // The rows ordered by their text from field column on, ignoring case.
   virtual void sort(U32 column, bool increasing);
   // The same, by the value of that text as a number.
   virtual void sortNumerical(U32 column, bool increasing);

   // -1 when no row has the id or text (the whole text, ignoring case).
   S32 findEntryById(S32 id) const;
   S32 findEntryByText(const char* text) const;
   void removeEntryById(S32 id);
   // Replaces the first row with the id, or adds one.
   void setEntry(S32 id, const char* text);
   // Deactivating the selected row clears the selection.
   void setEntryActive(S32 id, bool active);
   bool isEntryActive(S32 id) const;
   void clear();
   // Null without a selected row.
   const char* getSelectedText() const;
   // The right end of the widest shown field, at least 1.
   S32 getRowWidth(const Entry& entry) const;
   U32 getRowCount() const { return U32(mList.size()); }
   const Entry& getRow(U32 row) const { return mList[row]; }

protected:
   std::vector<Entry> mList;
   bool mEnumerate = false;
   bool mResizeCell = true;
   Vector<S32> mColumnOffsets;
   bool mFitParentWidth = true;
   bool mClipColumnText = false;
};
