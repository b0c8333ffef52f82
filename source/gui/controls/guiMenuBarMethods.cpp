// The menu bar's script methods. Every refusal prints one console error and changes nothing; the
// texts of menus and items may not start with a digit, since such an argument names an id.
#include "gui/controls/guiMenuBar.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

namespace
{
   // Looks a menu up for a script method and reports a failure under that method's name. Callers
   // just stop on null, without a second message.
   GuiMenuBar::Menu* menuFor(GuiMenuBar* bar, const char* name, const char* method)
   {
      GuiMenuBar::Menu* menu = bar->findMenu(name);
      if (!menu)
      {
         Con::error("Cannot find menu %s for %s.", name, method);
      }
      return menu;
   }

   // Finds menu and item in turn and prints at most one error, for the first that is missing.
   // itemWord only changes how that message names the item.
   GuiMenuBar::MenuItem* itemFor(GuiMenuBar* bar, const char* menuName, const char* itemName,
                                 const char* method, const char* itemWord = "menu item")
   {
      GuiMenuBar::Menu* menu = menuFor(bar, menuName, method);
      if (!menu)
      {
         return nullptr;
      }
      GuiMenuBar::MenuItem* item = GuiMenuBar::findMenuItem(menu, itemName);
      if (!item)
      {
         Con::error("Cannot find %s %s for %s.", itemWord, itemName, method);
      }
      return item;
   }
}

ConsoleMethod(GuiMenuBar, clearMenus, void, 2, 2, "() Removes every menu.")
{
   object->clearMenus();
}

ConsoleMethod(GuiMenuBar, setMenuMargins, void, 5, 5,
              "(horizontalMargin, verticalMargin, bitmapToTextSpacing)")
{
   object->setMenuMargins(strToInt(argv[2]), strToInt(argv[3]), strToInt(argv[4]));
}

ConsoleMethod(GuiMenuBar, addMenu, void, 4, 4, "(menuName, menuId) Adds a title at the end.")
{
   // The text is tested before anything is added. A menu called "2D" could never be found by that
   // text, since findMenu would take the argument for an id.
   if (charIsDigit(argv[2][0]))
   {
      Con::error("Cannot add menu %s (id = %s).  First character of a menu's text cannot be a digit.",
                 argv[2], argv[3]);
      return;
   }
   object->addMenu(argv[2], strToInt(argv[3]));
}

ConsoleMethod(GuiMenuBar, addMenuItem, void, 5, 7,
              "(menu, menuItemName, menuItemId, [accelerator], [checkGroup])")
{
   // Checked before the menu is looked up, so a call wrong in both ways still prints a single
   // error.
   if (charIsDigit(argv[3][0]))
   {
      Con::error(
         "Cannot add menu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
         argv[3], argv[4]);
      return;
   }
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "addMenuItem"))
   {
      // argc counts the method name and the object too, so a call with only menu, text and id has
      // argc 5. It gets an empty accelerator and check group -1.
      object->addMenuItem(menu, argv[3], strToInt(argv[4]), argc > 5 ? argv[5] : "",
                          argc > 6 ? strToInt(argv[6]) : -1);
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemEnable, void, 5, 5, "(menu, menuItem, enabled)")
{
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemEnable"))
   {
      // The row's greyed look is set when fillList builds the list, so a menu that is already open
      // keeps the look it was opened with.
      item->enabled = strToBool(argv[4]);
   }
}

ConsoleMethod(GuiMenuBar, setCheckmarkBitmapIndex, void, 3, 3,
              "(bitmapindex) The bitmap a checked item shows.")
{
   // Only the index is stored. Items already showing a check mark keep the bitmap index they have.
   object->setCheckmarkBitmapIndex(strToInt(argv[2]));
}

ConsoleMethod(GuiMenuBar, setMenuItemChecked, void, 5, 5, "(menu, menuItem, checked)")
{
   // The lookup is done in two steps here, not through itemFor, because the menu's item list is
   // needed as well as the item.
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuItemChecked");
   if (!menu)
   {
      return;
   }
   GuiMenuBar::MenuItem* item = GuiMenuBar::findMenuItem(menu, argv[3]);
   if (!item)
   {
      Con::error("Cannot find menu item %s for setMenuItemChecked.", argv[3]);
      return;
   }
   // The list handed over is the one searched for other items of the check group. Here it is the
   // menu's own items; submenu items go through setSubmenuItemChecked.
   object->setItemChecked(menu->items, item, strToBool(argv[4]));
}

ConsoleMethod(GuiMenuBar, setMenuText, void, 4, 4, "(menu, newMenuText)")
{
   if (charIsDigit(argv[3][0]))
   {
      Con::error("Cannot name menu %s to %s.  First character of a menu's text cannot be a digit.", argv[2],
                 argv[3]);
      return;
   }
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuText"))
   {
      // From here on a lookup by text needs the new text, while the id goes on working. The
      // title's size depends on its text, so the titles must be laid out again.
      menu->text = argv[3];
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuBitmapIndex, void, 6, 6, "(menu, bitmapindex, bitmaponly, drawborder)")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuBitmapIndex"))
   {
      // An index of -1 leaves the title without a bitmap. These values all affect how the title is
      // drawn, so the layout is marked dirty with them.
      menu->bitmapIndex = strToInt(argv[3]);
      menu->drawBitmapOnly = strToBool(argv[4]);
      menu->drawBorder = strToBool(argv[5]);
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuVisible, void, 4, 4, "(menu, visible)")
{
   if (GuiMenuBar::Menu* menu = menuFor(object, argv[2], "setMenuVisible"))
   {
      menu->visible = strToBool(argv[3]);
      // Showing or hiding a title shifts its neighbours, so besides the new layout a redraw is
      // asked for.
      object->markLayoutDirty();
      object->setUpdate();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemText, void, 5, 5, "(menu, menuItem, newMenuItemText)")
{
   if (charIsDigit(argv[4][0]))
   {
      Con::error("Cannot name menu item %s to %s.  First character of a menu item's text cannot be a digit.",
                 argv[3], argv[4]);
      return;
   }
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemText"))
   {
      // No layout is marked, as the bar shows only titles and fillList measures item texts each
      // time a menu opens. The text "-" turns an item without an accelerator into a separator.
      item->text = argv[4];
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemVisible, void, 5, 5, "(menu, menuItem, visible)")
{
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemVisible"))
   {
      // A hidden item takes no row at all, in contrast to a disabled one, which stays in the list
      // greyed. The items after it move up by one row the next time the menu is opened.
      item->visible = strToBool(argv[4]);
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemBitmap, void, 5, 5,
              "(menu, menuItem, bitmapIndex) -1 removes the bitmap.")
{
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemBitmap"))
   {
      // The index is stored as given and checked against the skin when the menu opens. With 9
      // pieces in the skin, index 2 is drawn and index 3 shows nothing.
      item->bitmapIndex = strToInt(argv[4]);
   }
}

ConsoleMethod(GuiMenuBar, removeMenuItem, void, 4, 4, "(menu, menuItem)")
{
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "removeMenuItem");
   if (!menu)
   {
      return;
   }
   GuiMenuBar::MenuItem* item = GuiMenuBar::findMenuItem(menu, argv[3]);
   if (!item)
   {
      Con::error("Cannot find menu item %s for removeMenuItem.", argv[3]);
      return;
   }
   // The menu owns its items, so the item pointer must not be used after this call.
   object->removeMenuItem(menu, item);
}

ConsoleMethod(GuiMenuBar, clearMenuItems, void, 3, 3, "(menu) Removes every item of the menu.")
{
   // Uses findMenu directly, so a name that matches no menu is passed over without a message.
   if (GuiMenuBar::Menu* menu = object->findMenu(argv[2]))
   {
      object->clearMenuItems(menu);
   }
}

ConsoleMethod(GuiMenuBar, removeMenu, void, 3, 3, "(menu) Removes every item; the title stays.")
{
   if (GuiMenuBar::Menu* menu = object->findMenu(argv[2]))
   {
      // The menu itself stays in the bar with its id and text, so addMenuItem can fill it again.
      // An unknown menu is passed over silently here too.
      object->clearMenuItems(menu);
      object->markLayoutDirty();
   }
}

ConsoleMethod(GuiMenuBar, setMenuItemSubmenuState, void, 5, 5, "(menu, menuItem, isSubmenu)")
{
   if (GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setMenuItemSubmenuState", "menuitem"))
   {
      // Only the flag changes and the submenu's items are kept. Switched off, the item loses its
      // arrow and opens nothing; switched on again, it shows the same items as before.
      item->isSubmenu = strToBool(argv[4]);
   }
}

ConsoleMethod(GuiMenuBar, addSubmenuItem, void, 6, 8,
              "(menu, menuItem, submenuItemText, submenuItemId, [accelerator], [checkGroup])")
{
   // The checks run from the text to the menu, the item and finally the submenu flag, and the
   // first to fail ends the call with its message.
   if (charIsDigit(argv[4][0]))
   {
      Con::error(
         "Cannot add submenu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
         argv[4], argv[5]);
      return;
   }
   GuiMenuBar::Menu* menu = menuFor(object, argv[2], "addMenuItem");
   if (!menu)
   {
      return;
   }
   GuiMenuBar::MenuItem* item = GuiMenuBar::findMenuItem(menu, argv[3]);
   if (!item)
   {
      Con::error("Cannot find menuitem %s for addSubmenuItem.", argv[3]);
      return;
   }
   // False means the item has not been marked by setMenuItemSubmenuState, which has to come before
   // the first submenu item is added. With only the text and id given, argc is 6 and both optional
   // values take their defaults.
   if (!object->addSubmenuItem(menu, item, argv[4], strToInt(argv[5]), argc > 6 ? argv[6] : "",
                               argc > 7 ? strToInt(argv[7]) : -1))
   {
      Con::error("GuiMenuBar::addSubmenuItem: Attempting to add menuitem '%s' to an invalid submenu",
                 argv[4]);
   }
}

ConsoleMethod(GuiMenuBar, clearSubmenuItems, void, 4, 4, "(menu, menuItem)")
{
   GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "clearSubmenuItems", "menuitem");
   // A null item has already been reported by itemFor. The message below is only for an item that
   // exists but is not a submenu.
   if (item && !object->clearSubmenuItems(item))
   {
      Con::error("GuiMenuBar::clearSubmenuItems: Attempting to clear an invalid submenu");
   }
}

ConsoleMethod(GuiMenuBar, setSubmenuItemChecked, void, 6, 6, "(menu, menuItem, submenuItemText, checked)")
{
   GuiMenuBar::MenuItem* item = itemFor(object, argv[2], argv[3], "setSubmenuItemChecked");
   if (!item)
   {
      return;
   }
   // The menu is known to exist, since itemFor has just found it by the same argument. The form of
   // the item argument decides for both names: with an item given by id, the submenu item must be
   // given by id too.
   GuiMenuBar::MenuItem* sub = GuiMenuBar::findSubmenuItem(object->findMenu(argv[2]), argv[3], argv[4]);
   if (!sub)
   {
      Con::error("Cannot find submenu item %s for setSubmenuItemChecked.", argv[4]);
      return;
   }
   // Check groups are resolved within this submenu's list alone, so the same group number in the
   // parent menu or another submenu is not touched.
   object->setItemChecked(item->submenuItems, sub, strToBool(argv[5]));
}

// Has one line for each script method defined above, in the same order. A method added to this
// file needs its line here too.
void registerGuiMenuBarMethods()
{
   ConsoleDeclareMethod(GuiMenuBar, clearMenus);
   ConsoleDeclareMethod(GuiMenuBar, setMenuMargins);
   ConsoleDeclareMethod(GuiMenuBar, addMenu);
   ConsoleDeclareMethod(GuiMenuBar, addMenuItem);
   ConsoleDeclareMethod(GuiMenuBar, setMenuItemEnable);
   ConsoleDeclareMethod(GuiMenuBar, setCheckmarkBitmapIndex);
   ConsoleDeclareMethod(GuiMenuBar, setMenuItemChecked);
   ConsoleDeclareMethod(GuiMenuBar, setMenuText);
   ConsoleDeclareMethod(GuiMenuBar, setMenuBitmapIndex);
   ConsoleDeclareMethod(GuiMenuBar, setMenuVisible);
   ConsoleDeclareMethod(GuiMenuBar, setMenuItemText);
   ConsoleDeclareMethod(GuiMenuBar, setMenuItemVisible);
   ConsoleDeclareMethod(GuiMenuBar, setMenuItemBitmap);
   ConsoleDeclareMethod(GuiMenuBar, removeMenuItem);
   ConsoleDeclareMethod(GuiMenuBar, clearMenuItems);
   ConsoleDeclareMethod(GuiMenuBar, removeMenu);
   ConsoleDeclareMethod(GuiMenuBar, setMenuItemSubmenuState);
   ConsoleDeclareMethod(GuiMenuBar, addSubmenuItem);
   ConsoleDeclareMethod(GuiMenuBar, clearSubmenuItems);
   ConsoleDeclareMethod(GuiMenuBar, setSubmenuItemChecked);
}
