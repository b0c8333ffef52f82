/*
 * Builds the menus that scripts define on top of host menus, and carries a chosen item back to
 * script. A menu gets a block of command ids at construction and its host menu at registration.
 * Submenus are kept in a set the parent owns, and menu items that open a menu carry its object id
 * as their tag. A choice arrives as a command id from showPopup() or handleMenuBarCommand(),
 * descends through the submenus to the block that holds it, and ends in handleSelect(), which
 * calls the script with a position instead of the id.
 */
#include "windows/popupMenu.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "host/hostMenu.h"
#include "host/hostWindow.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "sim/message.h"
#include "sim/simManager.h"
#include "sim/simSet.h"
#include "windows/winPlatformState.h"

ImplementConsoleClass(PopupMenu);

namespace
{
   // Counts up with each constructed menu and never goes back, so a deleted menu's block of
   // command ids is not handed to a later one.
   U32 sNextMenuId = 0;

   // Turns an item's tag back into a menu. Tag 0 stands for no object, and the cast gives nullptr
   // when the id belongs to an object of another class.
   PopupMenu* menuWithId(U32 objectId)
   {
      return objectId != 0 ? dynamic_cast<PopupMenu*>(Sim::findObjectById(objectId)) : nullptr;
   }
}

// The host menu is not made here, because its kind depends on mIsPopup, which a script can still
// set before the object is registered.
PopupMenu::PopupMenu()
    : mIsPopup(false), mSubmenus(new SimSet), mMenu(nullptr), mMenuId(sNextMenuId++), mItemCounter(0)
{
   mSubmenus->registerObject();
}

// The bar entry goes first, found by comparing against mMenu, so the handle must still exist then.
// Submenus still in the set are deleted with their parent; the loop relies on a deleted object
// leaving the set.
PopupMenu::~PopupMenu()
{
   removeFromMenuBar();
   while (!mSubmenus->empty())
   {
      mSubmenus->last()->deleteObject();
   }
   mSubmenus->deleteObject();
   Host::destroyMenu(mMenu);
}

void PopupMenu::initPersistFields()
{
   Parent::initPersistFields();
   addField("isPopup", TypeBool, Offset(mIsPopup, PopupMenu), 1, nullptr,
            "true for a pop-up menu, false for a menu of the window's menu bar");
}

bool PopupMenu::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Created before the script callback, so that the callback can already insert items.
   mMenu = Host::createMenu(mIsPopup);
   Con::callMethod(this, OnAddCallback);
   return true;
}

// The script is called before the parent class unregisters the object, so it can still use the
// menu.
void PopupMenu::onRemove()
{
   Con::callMethod(this, OnRemoveCallback);
   Parent::onRemove();
}

// The script's answer is not read: every message counts as handled.
bool PopupMenu::onMessageReceived(StringTableEntry queue, const char* event, const char* data)
{
   Con::callMethod(this, 4, "onMessageReceived", queue, event, data);
   return true;
}

// Uses the same script method as the text form, with one argument fewer: the message object's id
// takes the place of the event and its data.
bool PopupMenu::onMessageObjectReceived(StringTableEntry queue, Message* message)
{
   Con::callMethod(this, 3, "onMessageReceived", queue, message->getIdString());
   return true;
}

S32 PopupMenu::insertItem(S32 position, const char* title, const char* accelerator)
{
   // A hundredth item would take the first id of the next menu.
   if (mItemCounter >= MaxItems)
   {
      return -1;
   }
   // The menu with mMenuId 2 gives 201 to its first item and 299 to its ninety-ninth. The counter
   // rises before use, so even menu 0 starts at 1 and no item gets id 0, which showPopup() reads
   // as no choice. Separators use up an id too, and removing items gives none back.
   const U32 id = mMenuId * IdsPerMenu + ++mItemCounter;
   if (title == nullptr || title[0] == '\0')
   {
      Host::insertMenuItem(mMenu, position, id, nullptr, nullptr, 0);
      return S32(id);
   }
   char text[1024];
   // Windows menus set the part after the tab apart as the shortcut column; this only shows the
   // accelerator.
   strFormat(text, sizeof(text), "%s\t%s", title, accelerator != nullptr ? accelerator : "");
   Host::insertMenuItem(mMenu, position, id, text, nullptr, 0);
   return S32(id);
}

void PopupMenu::removeItem(S32 position)
{
   if (position < 0)
   {
      return;
   }
   // The tag has to be read before the item is gone. Leaving the set also ends the ownership, so
   // the destructor no longer deletes a submenu removed this way.
   if (PopupMenu* submenu = menuWithId(Host::getMenuItemTag(mMenu, U32(position))))
   {
      mSubmenus->removeObject(submenu);
   }
   Host::removeMenuItem(mMenu, U32(position));
}

S32 PopupMenu::insertSubMenu(S32 position, const char* title, const char* submenuName)
{
   PopupMenu* submenu = dynamic_cast<PopupMenu*>(Sim::findObject(submenuName));
   if (submenu == nullptr)
   {
      Con::error("PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu");
      return -1;
   }
   if (mSubmenus->isMember(submenu))
   {
      Con::error("PopupMenu::insertSubMenu - Attempting to add submenu twice");
      return -1;
   }
   // A menu inside itself would be deleted, and searched for ids, without end.
   if (submenu->reaches(this))
   {
      Con::error("PopupMenu::insertSubMenu - Attempting to add a menu inside itself");
      return -1;
   }
   if (mItemCounter >= MaxItems)
   {
      return -1;
   }
   const U32 id = mMenuId * IdsPerMenu + mItemCounter + 1;
   // The submenu's object id goes in as the tag, by which removeItem() finds it again. Joining the
   // set below makes this menu its owner and routes its command ids through here.
   Host::insertMenuItem(mMenu, position, id, title[0] != '\0' ? title : nullptr, submenu->mMenu,
                        submenu->getId());
   mSubmenus->addObject(submenu);
   return S32(id);
}

void PopupMenu::enableItem(S32 position, bool enabled)
{
   // Enabling clears both the grey and the disabled bit, while disabling sets only the grey one;
   // the other bits, such as a check mark, are kept.
   const U32 state = Host::getMenuItemState(mMenu, U32(position));
   const U32 off = Host::MenuItemGrayed | Host::MenuItemDisabled;
   Host::setMenuItemState(mMenu, U32(position), enabled ? state & ~off : state | Host::MenuItemGrayed);
}

void PopupMenu::checkItem(S32 position, bool checked)
{
   Host::setMenuItemState(mMenu, U32(position), checked ? U32(Host::MenuItemChecked) : 0);
}

// The range includes both ends. A check position outside it clears the whole group, and a first
// position above the last changes nothing.
void PopupMenu::checkRadioItem(S32 first, S32 last, S32 check)
{
   for (S32 position = first; position <= last; position++)
   {
      const U32 state = Host::getMenuItemState(mMenu, U32(position));
      Host::setMenuItemState(mMenu, U32(position),
                             position == check ? state | Host::MenuItemChecked | Host::MenuItemRadio
                                               : state & ~U32(Host::MenuItemChecked));
   }
}

bool PopupMenu::isItemChecked(S32 position)
{
   return (Host::getMenuItemState(mMenu, U32(position)) & Host::MenuItemChecked) != 0;
}

void PopupMenu::attachToMenuBar(S32 position, const char* title)
{
   // The first menu attached creates the bar. Entries have command id 0 and are known by their
   // tag, the object id that handleMenuBarCommand() looks up.
   Host::Menu* bar = Host::getWindowMenuBar();
   if (bar == nullptr)
   {
      bar = Host::createMenu(false);
      Host::setWindowMenuBar(bar);
      if (Host::hasWindow())
      {
         Platform::centerWindow(true);
      }
   }
   Host::insertMenuItem(bar, position, 0, title, mMenu, getId());
}

void PopupMenu::removeFromMenuBar()
{
   Host::Menu* bar = Host::getWindowMenuBar();
   // An unregistered menu has no handle, and a null one would match an entry for which the host
   // reports no submenu.
   if (bar == nullptr || mMenu == nullptr)
   {
      return;
   }
   for (U32 position = 0; position < Host::getMenuItemCount(bar); position++)
   {
      if (Host::getMenuItemSubmenu(bar, position) == mMenu)
      {
         Host::removeMenuItem(bar, position);
         return;
      }
   }
}

void PopupMenu::showPopup(S32 x, S32 y)
{
   // The flag covers just the time the menu is open; it is cleared before the script hears of the
   // choice.
   winState.menuActive = true;
   const U32 chosen = Host::trackPopupMenu(mMenu, x, y);
   winState.menuActive = false;
   if (chosen != 0)
   {
      handleSelect(chosen, nullptr);
   }
}

bool PopupMenu::reaches(PopupMenu* menu)
{
   if (menu == this)
   {
      return true;
   }
   for (SimObject* member : *mSubmenus)
   {
      PopupMenu* submenu = dynamic_cast<PopupMenu*>(member);
      if (submenu != nullptr && submenu->reaches(menu))
      {
         return true;
      }
   }
   return false;
}

// Tests blocks of ids, not existing items: the menu with mMenuId 2 accepts 200 to 299, and
// whatever its submenus accept at any depth.
bool PopupMenu::canHandleID(U32 id)
{
   for (SimObject* member : *mSubmenus)
   {
      PopupMenu* submenu = dynamic_cast<PopupMenu*>(member);
      if (submenu != nullptr && submenu->canHandleID(id))
      {
         return true;
      }
   }
   return id >= mMenuId * IdsPerMenu && id < (mMenuId + 1) * IdsPerMenu;
}

bool PopupMenu::handleSelect(U32 id, const char* text)
{
   // Submenus are asked first, so the menu that holds the item gets the callback, not the one that
   // was opened.
   for (SimObject* member : *mSubmenus)
   {
      PopupMenu* submenu = dynamic_cast<PopupMenu*>(member);
      if (submenu != nullptr && submenu->canHandleID(id))
      {
         return submenu->handleSelect(id, text);
      }
   }
   const S32 position = Host::findMenuItem(mMenu, id);
   if (position < 0)
   {
      Con::error(
         "PopupMenu::handleSelect - Could not find menu item position for ID %d ... this shouldn't happen!",
         S32(id));
      return false;
   }
   // A caller that passes its own text skips the check for a greyed item.
   if (text == nullptr)
   {
      if ((Host::getMenuItemState(mMenu, U32(position)) & (Host::MenuItemGrayed | Host::MenuItemDisabled)) !=
          0)
      {
         return false;
      }
      text = Host::getMenuItemText(mMenu, U32(position));
   }
   char positionText[16];
   strFormat(positionText, sizeof(positionText), "%d", position);
   // The script's answer becomes the result. It receives the current position: an item with id 203
   // inserted at the top is reported as 0.
   return strToBool(Con::callMethod(this, 3, "onSelectItem", positionText, StringTable::insert(text, true)));
}

void PopupMenu::handleMenuBarCommand(U32 id)
{
   // The callbacks may change the bar and delete menus: every step looks again.
   for (U32 position = 0;
        Host::getWindowMenuBar() != nullptr && position < Host::getMenuItemCount(Host::getWindowMenuBar());
        position++)
   {
      // Looking the menu up by object id gives nullptr for one a callback has deleted, where a
      // kept pointer would dangle.
      PopupMenu* menu = menuWithId(Host::getMenuItemTag(Host::getWindowMenuBar(), position));
      if (menu != nullptr && menu->canHandleID(id))
      {
         menu->handleSelect(id, nullptr);
      }
   }
}

void PopupMenu::destroyMenuBar()
{
   Host::destroyMenu(Host::getWindowMenuBar());
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(
   PopupMenu, insertItem, S32, 3, 5,
   "(pos, [title], [accelerator]) Inserts an item, or a separator without a title; returns its id or -1.")
{
   // The script's own arguments start at argv[2], so an argc of 3 means that only the position was
   // given, which inserts a separator.
   return object->insertItem(strToInt(argv[2]), argc > 3 ? argv[3] : nullptr, argc > 4 ? argv[4] : nullptr);
}

ConsoleMethod(PopupMenu, removeItem, void, 3, 3, "(pos) Removes the item; a submenu it opened stays.")
{
   object->removeItem(strToInt(argv[2]));
}

ConsoleMethod(PopupMenu, insertSubMenu, S32, 5, 5,
              "(pos, title, subMenu) Inserts an item that opens the submenu; returns its id or -1.")
{
   return object->insertSubMenu(strToInt(argv[2]), argv[3], argv[4]);
}

ConsoleMethod(PopupMenu, enableItem, void, 4, 4, "(pos, enabled) Enables or greys the item.")
{
   object->enableItem(strToInt(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(PopupMenu, checkItem, void, 4, 4, "(pos, checked) Checks or clears the item.")
{
   object->checkItem(strToInt(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(PopupMenu, checkRadioItem, void, 5, 5,
              "(firstPos, lastPos, checkPos) Checks one item of a radio group and clears the others.")
{
   object->checkRadioItem(strToInt(argv[2]), strToInt(argv[3]), strToInt(argv[4]));
}

ConsoleMethod(PopupMenu, isItemChecked, bool, 3, 3, "(pos) Whether the item is checked.")
{
   return object->isItemChecked(strToInt(argv[2]));
}

ConsoleMethod(PopupMenu, attachToMenuBar, void, 4, 4, "(pos, title) Puts the menu on the window's menu bar.")
{
   object->attachToMenuBar(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(PopupMenu, removeFromMenuBar, void, 2, 2, "() Takes the menu off the window's menu bar.")
{
   object->removeFromMenuBar();
}

ConsoleMethod(PopupMenu, showPopup, void, 2, 4,
              "([x, y]) Shows the menu at the window point, or at the mouse cursor, and waits for a choice.")
{
   // A coordinate left out becomes -1, so a call without arguments opens the menu at the cursor.
   object->showPopup(argc > 2 ? strToInt(argv[2]) : -1, argc > 3 ? strToInt(argv[3]) : -1);
}

void registerPopupMenuClass()
{
   ConsoleDeclareClass(PopupMenu);
   ConsoleDeclareMethod(PopupMenu, insertItem);
   ConsoleDeclareMethod(PopupMenu, removeItem);
   ConsoleDeclareMethod(PopupMenu, insertSubMenu);
   ConsoleDeclareMethod(PopupMenu, enableItem);
   ConsoleDeclareMethod(PopupMenu, checkItem);
   ConsoleDeclareMethod(PopupMenu, checkRadioItem);
   ConsoleDeclareMethod(PopupMenu, isItemChecked);
   ConsoleDeclareMethod(PopupMenu, attachToMenuBar);
   ConsoleDeclareMethod(PopupMenu, removeFromMenuBar);
   ConsoleDeclareMethod(PopupMenu, showPopup);
}
