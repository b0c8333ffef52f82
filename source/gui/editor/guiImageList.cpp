/*
 * Keeps heap-allocated entries, each pairing an interned path with its loaded texture and the id
 * that scripts hold on to. Lookups by id search the list in order and yield a position, which
 * holds good only until the list next changes. The script methods at the end convert their
 * arguments and forward to the C++ methods of the same name.
 */
#include "gui/editor/guiImageList.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

ImplementConsoleClass(GuiImageList);

GuiImageList::~GuiImageList()
{
   clear();
}

S32 GuiImageList::insert(const char* path)
{
   StringTableEntry name = StringTable::insert(path);
   if (name[0] == '\0')
   {
      return -1;
   }
   // The id stays 0 until the texture has loaded, so a failed load uses up no number: after ids 1
   // and 2, a bad path returns -1 and the next good one gets 3.
   Entry* entry = new Entry{name, TextureRef(), 0};
   if (!entry->texture.set(name))
   {
      delete entry;
      return -1;
   }
   entry->id = ++mLastId;
   mEntries.push_back(entry);
   return entry->id;
}

S32 GuiImageList::findEntry(S32 id) const
{
   for (U32 i = 0; i < mEntries.size(); i++)
   {
      if (mEntries[i]->id == id)
      {
         return S32(i);
      }
   }
   return -1;
}

const char* GuiImageList::getImage(S32 id) const
{
   const S32 index = findEntry(id);
   return index < 0 ? "" : mEntries[U32(index)]->path;
}

// insert does not check for a path already listed, so one path can have several ids; the oldest
// remaining one is found.
S32 GuiImageList::getIndex(const char* path) const
{
   for (const Entry* entry : mEntries)
   {
      if (strCompareNoCase(entry->path, path) == 0)
      {
         return entry->id;
      }
   }
   return -1;
}

bool GuiImageList::remove(S32 id)
{
   const S32 index = findEntry(id);
   if (index < 0)
   {
      return false;
   }
   // The list holds bare pointers, so the entry is freed before its slot goes.
   delete mEntries[U32(index)];
   mEntries.erase(U32(index));
   return true;
}

void GuiImageList::clear()
{
   for (Entry* entry : mEntries)
   {
      delete entry;
   }
   mEntries.clear();
   mLastId = 0;
}

ConsoleMethod(GuiImageList, insert, S32, 3, 3, "(imagePath) Loads the image; its id, -1 when it does not load.")
{
   return object->insert(argv[2]);
}

ConsoleMethod(GuiImageList, getImage, const char*, 3, 3, "(id) The path of the image with the id, \"\" when none.")
{
   return object->getImage(strToInt(argv[2]));
}

ConsoleMethod(GuiImageList, getIndex, S32, 3, 3, "(imagePath) The id of the image with the path, -1 when none.")
{
   return object->getIndex(argv[2]);
}

ConsoleMethod(GuiImageList, remove, bool, 3, 3, "(id) Removes the image with the id; false when none has it.")
{
   return object->remove(strToInt(argv[2]));
}

ConsoleMethod(GuiImageList, clear, bool, 2, 2, "() Removes every image and counts ids from 1 again.")
{
   object->clear();
   return true;
}

ConsoleMethod(GuiImageList, count, S32, 2, 2, "() The number of images.")
{
   return S32(object->count());
}

void registerGuiImageListMethods()
{
   ConsoleDeclareMethod(GuiImageList, insert);
   ConsoleDeclareMethod(GuiImageList, getImage);
   ConsoleDeclareMethod(GuiImageList, getIndex);
   ConsoleDeclareMethod(GuiImageList, remove);
   ConsoleDeclareMethod(GuiImageList, clear);
   ConsoleDeclareMethod(GuiImageList, count);
}
