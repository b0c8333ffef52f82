#pragma once
// The source view of a script debugger front end: a row per line of a script file, a margin that
// shows which lines can hold a breakpoint and which have one, an arrow at the executing line, a
// search, text selection with the mouse, and the name of the script variable under the mouse for
// a watch window. It only shows and reports: the debugger's scripts set its state and hear its
// callbacks.

#include "gui/controls/guiArrayCtrl.h"

#include <string>
#include <vector>

class DbgFileView : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   ConsoleClass(DbgFileView);

   // Longest watch name and search text kept.
   static constexpr U32 MaxNameLength = 255;
   // The breakpoint margin, and where the text starts in a row.
   static constexpr S32 MarginWidth = 12;
   static constexpr S32 TextLeft = 44;

   struct Line
   {
      bool breakable = false;
      bool breakSet = false;
      std::string text;
   };

   DbgFileView();

   bool onWake() override;
   void onPreRender() override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   // Through the resource manager; a file that cannot be read prints an error and gives false.
   bool open(const char* fileName);
   // The rows of a file's text: split at line feeds, carriage returns dropped, tabs widened.
   static std::vector<std::string> splitLines(const char* text, U32 size);
   // With selected, the line becomes the executing one (a negative line ends there); then the
   // view scrolls to the line and selects it.
   void setCurrentLine(S32 line, bool selected);
   const char* getCurrentLine() const;
   void clearBreakPositions();
   // Lines count from 1; others change nothing.
   void setBreakPosition(S32 line);
   void setBreak(S32 line);
   void removeBreak(S32 line);
   // The next hit of the text, ignoring case, after the last hit when the text is the same.
   bool findString(const char* text);

   U32 getLineCount() const { return U32(mLines.size()); }
   const Line& getLine(U32 index) const { return mLines[index]; }
   S32 getSelectionStart() const { return mSelectionStart; }
   S32 getSelectionEnd() const { return mSelectionEnd; }
   const std::string& getWatchText() const { return mWatchText; }

private:
   // Sizes the cells for the widest line and the font, and sets the grid again.
   void updateCellSize();
   void scrollToLine(S32 line);
   // The character index under a point of the control, in the given row.
   S32 columnAt(S32 row, S32 localX) const;
   Line* lineAt(S32 line);
   // The variable name ("$..." or "%...") around the column, with its span; empty when none.
   std::string nameAt(const std::string& text, S32 column, S32& start, S32& end) const;

   std::vector<Line> mLines;
   StringTableEntry mFile = nullptr;
   StringTableEntry mExecutingFile = nullptr;
   S32 mExecutingLine = -1;
   S32 mSelectionStart = -1;
   S32 mSelectionEnd = -1;
   S32 mDragStart = 0;
   bool mSelecting = false;
   std::string mWatchText;
   S32 mWatchStart = 0;
   S32 mWatchEnd = 0;
   std::string mFindText;
   S32 mLastFindLine = -1;
};
