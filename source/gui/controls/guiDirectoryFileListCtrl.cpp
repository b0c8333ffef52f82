/*
 * Fills a list box with the files of one directory that pass a wildcard filter. Changing the path
 * or the filter stores the new value and rebuilds the whole list from disk; the list does not
 * follow later changes in the directory by itself. The script methods at the end wrap these calls
 * and read the selection back as file names.
 */
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/pathExpansion.h"
#include "core/wildcardMatcher.h"
#include "platform/platformFileSystem.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <string>

ImplementConsoleClass(GuiDirectoryFileListCtrl);

namespace
{
   // The longest directory path the list keeps, with its terminator.
   constexpr std::size_t PathBufferSize = 512;
}

GuiDirectoryFileListCtrl::GuiDirectoryFileListCtrl()
{
   mPath = StringTable::insert("");
   mFilter = StringTable::insert("");
}

bool GuiDirectoryFileListCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Each wake goes back to the current directory and this filter, replacing a path or filter set
   // before.
   setCurrentPath("/", "*.*");
   return true;
}

bool GuiDirectoryFileListCtrl::setCurrentPath(const char* path, const char* filter)
{
   if (!path)
   {
      return false;
   }
   std::string full;
   if (path[0] == '/')
   {
      // With a current directory of "/game", the path "/data/" becomes "/game/data/", and the step
      // below that drops a final slash makes it "/game/data".
      full = std::string(Platform::getCurrentDirectory()) + path;
   }
   else
   {
      char expanded[PathBufferSize];
      if (!expandScriptFilename(path, expanded, sizeof(expanded)))
      {
         return false;
      }
      full = expanded;
   }
   // The limit counts the terminator, so the longest path accepted has 511 characters, whichever
   // branch built it.
   if (full.size() >= PathBufferSize)
   {
      return false;
   }
   if (!full.empty() && full.back() == '/')
   {
      full.pop_back();
   }
   // Either test is enough: a path is refused only when it is not reported as a directory and
   // shows no subdirectory either.
   if (!Platform::isDirectory(full.c_str()) && !Platform::hasSubDirectory(full.c_str()))
   {
      return false;
   }
   // The members change only after every check has passed, so a refused path leaves the path,
   // filter and list as they were.
   mPath = StringTable::insert(full.c_str(), true);
   if (filter && *filter)
   {
      mFilter = StringTable::insert(filter, true);
   }
   rebuildList();
   return true;
}

void GuiDirectoryFileListCtrl::setFilter(const char* filter)
{
   if (!filter)
   {
      return;
   }
   mFilter = StringTable::insert(filter, true);
   rebuildList();
}

void GuiDirectoryFileListCtrl::rebuildList()
{
   Vector<Platform::FileInfo> files;
   // The depth of 0 keeps the walk to the directory itself.
   Platform::dumpPath(mPath, files, 0);
   clearItems();
   for (const Platform::FileInfo& file : files)
   {
      if (WildcardMatcher::isMatchAny(file.fileName, mFilter))
      {
         // Inserting at the current count appends, which keeps the walker's order.
         insertItem(file.fileName, S32(getItemCount()));
      }
   }
}

void GuiDirectoryFileListCtrl::onMouseDown(const GuiEventInfo& event)
{
   // The parent's click handling may run scripts that delete this list, so it is checked before
   // its members are used again.
   SimObjectPtr<GuiDirectoryFileListCtrl> self(this);
   Parent::onMouseDown(event);
   if (self && event.mouseClickCount == 2 && isScriptMethod("onDoubleClick"))
   {
      Con::callMethod(this, 1, "onDoubleClick");
   }
}

ConsoleMethod(GuiDirectoryFileListCtrl, setFilter, void, 3, 3, "(mask) Tab-separated wildcard patterns.")
{
   object->setFilter(argv[2]);
}

ConsoleMethod(GuiDirectoryFileListCtrl, setPath, bool, 3, 4, "(path, [filter]) Lists another directory.")
{
   return object->setCurrentPath(argv[2], argc == 4 ? argv[3] : nullptr);
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFiles, const char*, 2, 2,
              "() The selected file names in list order, separated by spaces.")
{
   std::string names;
   for (U32 i = 0; i < object->getItemCount(); i++)
   {
      if (object->getItem(i).isSelected)
      {
         // The separator goes before each name but the first, so "a.cs" and "b.cs" give "a.cs
         // b.cs" with no space at either end.
         names += (names.empty() ? "" : " ") + std::string(object->getItem(i).text);
      }
   }
   // The joined string dies when this method returns, so the script gets a copy in the console's
   // return buffer.
   return Con::copyToReturnBuffer(names.c_str());
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFile, const char*, 2, 2,
              "() The first selected file name in list order, or \"\".")
{
   const S32 index = object->getSelectedItem();
   // A negative index means that nothing is selected.
   return index < 0 ? "" : object->getItem(U32(index)).text;
}

void registerGuiDirectoryFileListCtrlMethods()
{
   ConsoleDeclareMethod(GuiDirectoryFileListCtrl, setFilter);
   ConsoleDeclareMethod(GuiDirectoryFileListCtrl, setPath);
   ConsoleDeclareMethod(GuiDirectoryFileListCtrl, getSelectedFiles);
   ConsoleDeclareMethod(GuiDirectoryFileListCtrl, getSelectedFile);
}
