#pragma once
// Menus scripts build: pop-up menus and the menus of the window's menu bar. Each menu numbers its
// items from its own block of a hundred command ids; a chosen item calls the script method
// "onSelectItem" with its position and text. Menus also listen to dispatcher queues, passing every
// message to the script method "onMessageReceived".

#include "sim/dispatcher.h"
#include "sim/simObject.h"

class SimSet;

namespace Host
{
   struct Menu;
}

class PopupMenu : public SimObject, public Dispatcher::IMessageListener
{
   typedef SimObject Parent;

public:
   ConsoleClass(PopupMenu);
   static void initPersistFields();

   PopupMenu();
   ~PopupMenu() override;

   bool onAdd() override;
   void onRemove() override;

   bool onMessageReceived(StringTableEntry queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(StringTableEntry queue, Message* message) override;

   enum
   {
      IdsPerMenu = 100,
      MaxItems = IdsPerMenu - 1,
   };

   // -1 when the menu has no id left.
   S32 insertItem(S32 position, const char* title, const char* accelerator);
   void removeItem(S32 position);
   S32 insertSubMenu(S32 position, const char* title, const char* submenuName);
   void enableItem(S32 position, bool enabled);
   void checkItem(S32 position, bool checked);
   void checkRadioItem(S32 first, S32 last, S32 check);
   bool isItemChecked(S32 position);
   void attachToMenuBar(S32 position, const char* title);
   void removeFromMenuBar();
   // At a point of the main window's client area, or at the cursor when both are -1.
   void showPopup(S32 x, S32 y);

   bool canHandleID(U32 id);
   // Without a text the item's own is read, and a greyed or disabled item is not chosen.
   bool handleSelect(U32 id, const char* text);

   // A command from the window's menu bar goes to every menu on the bar that owns its id.
   static void handleMenuBarCommand(U32 id);
   // The window's menu bar goes with the window.
   static void destroyMenuBar();

private:
   // Whether menu is this one or is reached through its submenus.
   bool reaches(PopupMenu* menu);

   bool mIsPopup;
   SimSet* mSubmenus;
   Host::Menu* mMenu;
   U32 mMenuId;
   U32 mItemCounter;
};
