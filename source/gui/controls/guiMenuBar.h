#pragma once
// The in-canvas menu bar: a row of titles, each a menu of items, and one level of submenu items
// under items marked as submenus. Items have ids, texts, accelerator keys that work while the
// menu is closed, bitmaps that serve as check marks through check groups, and enabled and
// visible flags; the text "-" is a separator. Scripts find menus and items by id (an argument
// starting with a digit) or by text ignoring case, and hear "onMenuSelect", "onMenuItemSelect",
// "onSubmenuSelect" and "onMouseInMenu". A clicked title drops its menu down as temporary
// controls over the whole canvas, one dialog layer above the bar (guiMenuBarMenus.cpp).

#include "gui/controls/guiTextListCtrl.h"
#include "gui/core/guiTickCtrl.h"
#include "sim/simObjectPtr.h"

#include <memory>
#include <string>
#include <vector>

class GuiMenuBar;

// The rows of an open menu or submenu.
class GuiMenuTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   // How a row is drawn besides its text: the item's bitmap (-1 none), the submenu arrow, and
   // whether it is a separator line.
   struct RowLook
   {
      S32 bitmapIndex;
      bool submenuArrow;
      bool separator;
   };

   GuiMenuTextListCtrl(GuiMenuBar* menuBar, bool isSubmenu);

   void onMouseUp(const GuiEventInfo& event) override;
   // Picks the row under the press and closes the menu with it.
   void onMouseDown(const GuiEventInfo& event) override;
   // Return chooses the selected row, Escape closes choosing nothing.
   bool onKeyDown(const GuiEventInfo& event) override;
   void onCellHighlighted(Point2I cell) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   void addRow(S32 id, const std::string& text, const std::string& accelerator, const RowLook& look);
   void setColumns(S32 textColumn, S32 acceleratorColumn);
   bool isSubmenu() const { return mIsSubmenu; }

private:
   SimObjectPtr<GuiMenuBar> mMenuBar;
   bool mIsSubmenu;
   std::vector<RowLook> mLooks;
};

// The full-canvas background under an open menu: a press outside the lists closes everything
// choosing nothing, and moving onto another title of the bar opens that menu instead.
class GuiMenuBackgroundCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   GuiMenuBackgroundCtrl(GuiMenuBar* menuBar, GuiMenuTextListCtrl* textList);

   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;

protected:
   SimObjectPtr<GuiMenuBar> mMenuBar;
   SimObjectPtr<GuiMenuTextListCtrl> mTextList;
};

// The background of an open submenu lets the mouse through everywhere but on its list, to the
// menu's background and list below it.
class GuiSubmenuBackgroundCtrl : public GuiMenuBackgroundCtrl
{
   typedef GuiMenuBackgroundCtrl Parent;

public:
   GuiSubmenuBackgroundCtrl(GuiMenuBar* menuBar, GuiMenuTextListCtrl* textList);

   bool containsPoint(const Point2I& point) override;
};

class GuiMenuBar : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiMenuBar);
   static void initPersistFields();

   struct Menu;

   struct MenuItem
   {
      std::string text;
      S32 id = 0;
      // Empty for none.
      std::string accelerator;
      // The index the canvas knows the accelerator by, from 1; 0 for none yet.
      S32 acceleratorIndex = 0;
      bool enabled = true;
      bool visible = true;
      S32 bitmapIndex = -1;
      S32 checkGroup = -1;
      bool isSubmenu = false;
      std::vector<std::unique_ptr<MenuItem>> submenuItems;
      // For a submenu item: the menu of the item it hangs under.
      Menu* parentMenu = nullptr;
   };

   struct Menu
   {
      std::string text;
      S32 id = 0;
      RectI bounds = RectI(0, 0, 0, 0);
      bool visible = true;
      S32 bitmapIndex = -1;
      bool drawBitmapOnly = false;
      bool drawBorder = true;
      std::vector<std::unique_ptr<MenuItem>> items;
   };

   typedef std::vector<std::unique_ptr<MenuItem>> ItemList;

   GuiMenuBar();
   ~GuiMenuBar() override;

   bool onWake() override;
   void onSleep() override;
   void onRemove() override;
   void onPreRender() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // Only presses on a title are the bar's own.
   bool takesPressAt(const Point2I& point) const override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void registerAccelerators() override;
   void acceleratorKeyPress(U32 index) override;
   // Opens the selected title's menu (guiMenuBarMenus.cpp).
   void onAction() override;
   // The hover timer.
   void processTick() override;

   // ---- Content ------------------------------------------------------------------------------------
   // By id when the name starts with a digit, else by text ignoring case; null when none.
   Menu* findMenu(const char* name) const;
   static MenuItem* findMenuItem(const Menu* menu, const char* name);
   // Both by id when the item argument starts with a digit, else both by text; null when the
   // item is not a submenu.
   static MenuItem* findSubmenuItem(const Menu* menu, const char* itemName, const char* submenuItemName);
   void addMenu(const char* text, S32 id);
   void addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator, S32 checkGroup);
   // False when the item is not a submenu.
   bool addSubmenuItem(Menu* menu, MenuItem* item, const char* text, S32 id, const char* accelerator,
                       S32 checkGroup);
   bool clearSubmenuItems(MenuItem* item);
   void clearMenus();
   void clearMenuItems(Menu* menu);
   void removeMenuItem(Menu* menu, MenuItem* item);
   // Checking an item of a group unchecks the group's items showing the check mark.
   void setItemChecked(ItemList& list, MenuItem* item, bool checked);
   void setCheckmarkBitmapIndex(S32 index) { mCheckmarkBitmapIndex = index; }
   void setMenuMargins(S32 horizontal, S32 vertical, S32 bitmapToText);
   void markLayoutDirty() { mMenusDirty = true; }
   const std::vector<std::unique_ptr<Menu>>& getMenus() const { return mMenus; }

   // ---- The open menu (guiMenuBarMenus.cpp) --------------------------------------------------------
   // Closes the menu and any submenu, choosing the selected row of the submenu, else the menu's.
   void closeMenu();
   void closeSubmenu();
   void onItemHighlighted(S32 row);
   void switchMenuUnderMouse(const GuiEventInfo& event);
   // "onMenuItemSelect" for an enabled item.
   void menuItemSelected(MenuItem* item, Menu* menu);
   bool isMenuOpen() const { return bool(mBackgroundCtrl); }
   GuiMenuTextListCtrl* getTextList() const { return mTextList; }
   GuiMenuTextListCtrl* getSubmenuTextList() const { return mSubmenuTextList; }
   Menu* getSelectedMenu() const { return mSelectedMenu; }
   Menu* getMouseOverMenu() const { return mMouseOverMenu; }
   // The largest piece of the profile's skin: the box item bitmaps are centred in.
   const Point2I& getMaxBitmapSize() const { return mMaxBitmapSize; }

   // The title under a canvas point, null when none.
   Menu* findHitMenu(const Point2I& canvasPoint) const;

private:
   // Titles, items and the open submenu item the bar points at leave those pointers as they go.
   void forgetMenu(const Menu* menu);
   void forgetItem(const MenuItem* item);
   void freeItems(ItemList& items);
   // The visible item shown in a row of an open list, null when none.
   static MenuItem* visibleItemAt(const ItemList& items, S32 row);
   // The rows of an open list for the visible items; its width is set from their widths.
   void fillList(GuiMenuTextListCtrl* list, const ItemList& items, bool submenu, S32 cellHeightExtra);
   void openSubmenu();
   // A new temporary container with the bar's profile around a list, which sits 3 pixels in.
   GuiControl* makeContainer(GuiMenuTextListCtrl* list);
   void pushOpenControls(GuiMenuBackgroundCtrl* background, GuiControl* container, GuiMenuTextListCtrl* list);
   void renderTitle(const Menu& menu, const Point2I& offset);

   SimObjectPtr<GuiMenuBackgroundCtrl> mBackgroundCtrl;
   SimObjectPtr<GuiControl> mContainer;
   SimObjectPtr<GuiMenuTextListCtrl> mTextList;
   SimObjectPtr<GuiSubmenuBackgroundCtrl> mSubmenuBackgroundCtrl;
   SimObjectPtr<GuiControl> mSubmenuContainer;
   SimObjectPtr<GuiMenuTextListCtrl> mSubmenuTextList;
   std::vector<std::unique_ptr<Menu>> mMenus;
   Menu* mSelectedMenu = nullptr;
   Menu* mMouseOverMenu = nullptr;
   MenuItem* mOpenSubmenuItem = nullptr;
   bool mMenusDirty = true;
   S32 mNextAcceleratorIndex = 0;
   Point2I mMaxBitmapSize = Point2I(0, 0);
   S32 mCheckmarkBitmapIndex = 0;
   S32 mPadding = 0;
   S32 mHorizontalMargin = 6;
   S32 mVerticalMargin = 1;
   S32 mBitmapToTextSpacing = 2;
   S32 mHoverTicks = 0;
   bool mMouseInMenu = false;
   S32 mHoverThreshold = 30;
};
