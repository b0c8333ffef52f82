/*
 * Keeps menus in memory as ordered lists of items addressed by position; nothing is drawn. Each
 * item owns a copy of its text, released when the item is removed or its menu destroyed, while
 * submenus are only pointed to. One menu may be registered as the window's bar, and the outcome of
 * a pop-up comes from the installed chooser, or is 0 without one.
 */
#include "host/hostMenu.h"

#include "core/tVector.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

namespace
{
   struct MenuItem
   {
      U32 id;
      // memAlloc'd; null for a separator.
      char* text;
      U32 state;
      U32 tag;
      Host::Menu* submenu;
   };

   Host::Menu* sWindowMenuBar = nullptr;
   Host::PopupMenuChooser sChooser = nullptr;
}

struct Host::Menu
{
   bool popup;
   Vector<MenuItem> items;
};

Host::Menu* Host::createMenu(bool popup)
{
   Menu* menu = new Menu;
   menu->popup = popup;
   return menu;
}

void Host::destroyMenu(Menu* menu)
{
   if (menu == nullptr)
   {
      return;
   }
   // Items have no destructor that frees their text, so it must go before the list does.
   for (U32 i = 0; i < menu->items.size(); i++)
   {
      memFree(menu->items[i].text);
   }
   // Destroying the registered bar also unregisters it, so getWindowMenuBar does not hand out the
   // freed menu.
   if (sWindowMenuBar == menu)
   {
      sWindowMenuBar = nullptr;
   }
   delete menu;
}

U32 Host::getMenuItemCount(const Menu* menu)
{
   return menu->items.size();
}

void Host::insertMenuItem(Menu* menu, S32 position, U32 id, const char* text, Menu* submenu, U32 tag)
{
   // With three items, position 1 inserts before the second, while -1 or 7 appends at index 3.
   const U32 at = position < 0 || U32(position) > menu->items.size() ? menu->items.size() : U32(position);
   const MenuItem item = {id, text != nullptr ? strDuplicate(text) : nullptr, 0, tag, submenu};
   menu->items.insert(at, item);
}

bool Host::removeMenuItem(Menu* menu, U32 position)
{
   if (position >= menu->items.size())
   {
      return false;
   }
   memFree(menu->items[position].text);
   menu->items.erase(position);
   return true;
}

S32 Host::findMenuItem(const Menu* menu, U32 id)
{
   // With duplicate ids the lowest position wins.
   for (U32 i = 0; i < menu->items.size(); i++)
   {
      if (menu->items[i].id == id)
      {
         return S32(i);
      }
   }
   return -1;
}

U32 Host::getMenuItemId(const Menu* menu, U32 position)
{
   return position < menu->items.size() ? menu->items[position].id : 0;
}

const char* Host::getMenuItemText(const Menu* menu, U32 position)
{
   // A separator's null text reads as an empty string too, so the caller needs no null check.
   const bool hasText = position < menu->items.size() && menu->items[position].text != nullptr;
   return hasText ? menu->items[position].text : "";
}

U32 Host::getMenuItemState(const Menu* menu, U32 position)
{
   return position < menu->items.size() ? menu->items[position].state : 0;
}

U32 Host::getMenuItemTag(const Menu* menu, U32 position)
{
   return position < menu->items.size() ? menu->items[position].tag : 0;
}

Host::Menu* Host::getMenuItemSubmenu(const Menu* menu, U32 position)
{
   return position < menu->items.size() ? menu->items[position].submenu : nullptr;
}

void Host::setMenuItemState(Menu* menu, U32 position, U32 state)
{
   if (position < menu->items.size())
   {
      menu->items[position].state = state;
   }
}

Host::Menu* Host::getWindowMenuBar()
{
   return sWindowMenuBar;
}

void Host::setWindowMenuBar(Menu* bar)
{
   sWindowMenuBar = bar;
}

U32 Host::trackPopupMenu(Menu* menu, S32 x, S32 y)
{
   return sChooser != nullptr ? sChooser(menu, x, y) : 0;
}

void Host::setPopupMenuChooser(PopupMenuChooser chooser)
{
   sChooser = chooser;
}
