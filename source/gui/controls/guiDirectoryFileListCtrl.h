#pragma once
// A list box of the files directly in one directory whose names match any of a tab-separated list
// of wildcard patterns, ignoring case. Awake, it starts on the current directory with "*.*".

#include "gui/controls/guiListBoxCtrl.h"

class GuiDirectoryFileListCtrl : public GuiListBoxCtrl
{
   typedef GuiListBoxCtrl Parent;

public:
   ConsoleClass(GuiDirectoryFileListCtrl);

   GuiDirectoryFileListCtrl();

   bool onWake() override;
   // A double click also sends this control's own "onDoubleClick".
   void onMouseDown(const GuiEventInfo& event) override;

   // "/" and paths that start with it name folders under the current directory; any other path
   // is expanded as a script file name. False, changing nothing, for a path that names no
   // directory or does not fit. An empty filter keeps the old one.
   bool setCurrentPath(const char* path, const char* filter);
   void setFilter(const char* filter);
   // Lists the matching files in the order the directory walker finds them; nothing stays
   // selected.
   void rebuildList();
   StringTableEntry getPath() const { return mPath; }

private:
   StringTableEntry mPath;
   StringTableEntry mFilter;
};
