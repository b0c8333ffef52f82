#pragma once
// Menus of the desktop: the pop-up menus and the window's menu bar, kept as a model of items
// (ids, texts, states, submenus). The windowing library has no native menus, so nothing is drawn
// and a pop-up is dismissed at once, unless a test installs a chooser that plays the user.

#include "platform/types.h"

namespace Host
{
   struct Menu;

   enum MenuItemState : U32
   {
      MenuItemGrayed = 0x0001,
      MenuItemDisabled = 0x0002,
      MenuItemChecked = 0x0008,
      MenuItemRadio = 0x0200,
   };

   Menu* createMenu(bool popup);
   // The menus its items open stay: each is destroyed by its own owner.
   void destroyMenu(Menu* menu);

   U32 getMenuItemCount(const Menu* menu);
   // At the position, or at the end when the position lies past it. A null text makes a
   // separator. The tag is the owner's own mark on the item.
   void insertMenuItem(Menu* menu, S32 position, U32 id, const char* text, Menu* submenu, U32 tag);
   // False for a position outside the menu.
   bool removeMenuItem(Menu* menu, U32 position);
   // -1 when no item has the id.
   S32 findMenuItem(const Menu* menu, U32 id);
   // Outside the menu: id 0, text "", state 0, tag 0, no submenu.
   U32 getMenuItemId(const Menu* menu, U32 position);
   const char* getMenuItemText(const Menu* menu, U32 position);
   U32 getMenuItemState(const Menu* menu, U32 position);
   U32 getMenuItemTag(const Menu* menu, U32 position);
   Menu* getMenuItemSubmenu(const Menu* menu, U32 position);
   void setMenuItemState(Menu* menu, U32 position, U32 state);

   // The menu bar of the main window, or null.
   Menu* getWindowMenuBar();
   void setWindowMenuBar(Menu* bar);

   // Shows the pop-up at a point of the main window's client area, or at the mouse cursor when
   // both coordinates are -1, and waits: the chosen item's id, or 0 when it was dismissed.
   U32 trackPopupMenu(Menu* menu, S32 x, S32 y);

   typedef U32 (*PopupMenuChooser)(const Menu* menu, S32 x, S32 y);
   // nullptr goes back to the desktop, which dismisses every pop-up.
   void setPopupMenuChooser(PopupMenuChooser chooser);
}
