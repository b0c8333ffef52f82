/*
 * Drives script-made pop-up menus through the host's menu layer, with the function choose playing
 * the user. A pick travels as an item id from the chooser, or from a menu bar command, to the menu
 * owning that id, which calls the script's onSelectItem. The fixture defines that callback to
 * append position and text to $chosen, so the tests can check which calls were made and in what
 * order. Ids, item states, nested menus and ownership are checked through script calls and a few
 * direct ones.
 */
#include "support/scriptSimTest.h"

#include "host/hostMenu.h"
#include "platform/platform.h"
#include "windows/popupMenu.h"
#include "windows/winPlatformState.h"

#include <string>

namespace
{
   // The user choosing from a pop-up: picks the item at a position, and notes whether the menu
   // was shown while the platform knew a menu was open.
   S32 gChoosePosition = -1;
   // Written by choose, which is installed as a plain function and so cannot reach the fixture.
   bool gModalWhileShown = false;
   S32 gShownX = 0;
   S32 gShownY = 0;

   U32 choose(const Host::Menu* menu, S32 x, S32 y)
   {
      gModalWhileShown = winState.menuActive;
      gShownX = x;
      gShownY = y;
      // Item ids start at 1 within a menu's hundred, so 0 is free to mean that the menu was
      // dismissed.
      return gChoosePosition < 0 ? 0 : Host::getMenuItemId(menu, U32(gChoosePosition));
   }

   class PopupMenus : public ScriptSimTest
   {
   protected:
      void SetUp() override
      {
         ScriptSimTest::SetUp();
         gChoosePosition = -1;
         gModalWhileShown = false;
         Host::setPopupMenuChooser(&choose);
         // Appending instead of assigning makes a repeated or unexpected call visible: two picks
         // leave two "position=text;" entries.
         run("$chosen = \"\";"
             "function PopupMenu::onSelectItem(%this, %pos, %text) { $chosen = $chosen @ %pos @ \"=\" @ "
             "%text @ \";\"; "
             "return true; }");
      }

      void TearDown() override
      {
         Host::setPopupMenuChooser(nullptr);
         ScriptSimTest::TearDown();
         // The menu bar is static state of PopupMenu, so it is destroyed explicitly and not
         // carried into the next test. It goes after the base fixture has been torn down.
         PopupMenu::destroyMenuBar();
      }
   };
}

TEST_F(PopupMenus, EveryMenuNumbersItsItemsInItsOwnHundred)
{
   run("$a = new PopupMenu(); $b = new PopupMenu();");
   // The hundred itself is not fixed, since it may depend on menus made earlier. The test relies
   // only on the remainder 1 and on distances from this id.
   const S32 first = std::stoi(run("return $a.insertItem(0, \"Open\", \"Ctrl O\");"));
   EXPECT_EQ(first % 100, 1);
   // $b was created right after $a, so its numbers lie exactly one hundred higher.
   EXPECT_EQ(run("return $b.insertItem(0, \"Cut\");"), std::to_string(first + 100));
   // A separator takes an id too.
   EXPECT_EQ(run("return $a.insertItem(1);"), std::to_string(first + 1));
   // An empty text is accepted as well and uses up a number like the call without text before it.
   EXPECT_EQ(run("return $a.insertItem(2, \"\");"), std::to_string(first + 2));
   EXPECT_EQ(run("return $a.insertItem(3, \"Close\");"), std::to_string(first + 3));

   // The ninety-ninth item is the last: a hundredth is refused.
   for (int i = 5; i <= 99; i++)
   {
      // Four ids are in use already, so the 95 passes from 5 to 99 fill the menu. Position 100
      // lies past the end and is still accepted.
      run("$a.insertItem(100, \"More\");");
   }
   EXPECT_EQ(run("return $a.insertItem(100, \"Too many\");"), "-1");
   // A full menu refuses a submenu too.
   EXPECT_EQ(run("return $a.insertSubMenu(0, \"Sub\", $b);"), "-1");
}

TEST_F(PopupMenus, AChosenItemCallsOnSelectItemWithItsPositionAndWholeText)
{
   // The last insertItem puts an item without text at the front. Open therefore moves to position
   // 1 and Save to position 2, which are the positions chosen below.
   run("$m = new PopupMenu() { isPopup = true; };"
       "$m.insertItem(0, \"Open\", \"Ctrl O\"); $m.insertItem(1, \"Save\"); $m.insertItem(0);");
   gChoosePosition = 1;
   run("$m.showPopup(20, 30);");
   // The text holds the accelerator after a tab. An item without an accelerator keeps the tab, as
   // "Save\t" shows further down.
   EXPECT_EQ(variable("$chosen"), "1=Open\tCtrl O;");
   EXPECT_TRUE(gModalWhileShown);
   EXPECT_FALSE(winState.menuActive);
   EXPECT_EQ(gShownX, 20);
   EXPECT_EQ(gShownY, 30);

   gChoosePosition = 2;
   // Without coordinates the host receives -1 for both.
   run("$m.showPopup();");
   EXPECT_EQ(variable("$chosen"), "1=Open\tCtrl O;2=Save\t;");
   EXPECT_EQ(gShownX, -1);
   EXPECT_EQ(gShownY, -1);

   // Dismissed: nothing is chosen.
   gChoosePosition = -1;
   run("$m.showPopup();");
   EXPECT_EQ(variable("$chosen"), "1=Open\tCtrl O;2=Save\t;");
}

TEST_F(PopupMenus, AGreyedItemIsNeverChosenAndChecksReplaceTheWholeState)
{
   run("$m = new PopupMenu(); $m.insertItem(0, \"A\"); $m.insertItem(1, \"B\"); $m.insertItem(2, \"C\");"
       "$m.enableItem(1, false);");
   // The chooser picks by position without looking at the item's state, so refusing the greyed "B"
   // happens outside choose.
   gChoosePosition = 1;
   run("$m.showPopup();");
   EXPECT_EQ(variable("$chosen"), "");

   run("$m.checkItem(1, true);");
   EXPECT_EQ(run("return $m.isItemChecked(1);"), "1");
   run("$m.showPopup();");
   EXPECT_EQ(variable("$chosen"), "1=B\t;") << "checking also cleared the greyed state";

   // The arguments are first, last and checked position. The range 0 to 2 covers "B", checked
   // above, which must lose its mark: the result is "001".
   run("$m.checkRadioItem(0, 2, 2);");
   EXPECT_EQ(run("return $m.isItemChecked(0) @ $m.isItemChecked(1) @ $m.isItemChecked(2);"), "001");
   run("$m.checkItem(2, false);");
   EXPECT_EQ(run("return $m.isItemChecked(2);"), "0");
}

TEST_F(PopupMenus, SubmenusHandleTheirOwnIdsAndAreRefusedTwice)
{
   // The second menu gets the object name sub21, so that it can be passed by name at first and by
   // its id in $sub later.
   run("$top = new PopupMenu(); $sub = new PopupMenu(sub21);"
       "$top.insertItem(0, \"Top\"); $sub.insertItem(0, \"Inner\", \"F2\");");
   // A submenu item takes the next id without using it up.
   const std::string submenuId = run("return $top.insertSubMenu(1, \"More\", sub21);");
   EXPECT_EQ(run("return $top.insertItem(2, \"After\");"), submenuId);
   mCapture.clear();
   // $sub and sub21 are the same object, so the other way of naming it does not get past the
   // check.
   EXPECT_EQ(run("return $top.insertSubMenu(2, \"Again\", $sub);"), "-1");
   EXPECT_EQ(run("return $top.insertSubMenu(2, \"Self\", $top);"), "-1");
   // $sub already hangs under $top, so this would close a loop through two menus. Looking a
   // selection up in submenus would then have no end.
   EXPECT_EQ(run("return $sub.insertSubMenu(1, \"Loop\", $top);"), "-1");
   EXPECT_EQ(run("return $top.insertSubMenu(2, \"None\", noSuchMenu);"), "-1");
   // RootGroup does exist but is no PopupMenu, and it is refused with the same message as an
   // unknown name.
   EXPECT_EQ(run("return $top.insertSubMenu(2, \"Group\", RootGroup);"), "-1");
   EXPECT_EQ(printed(), (std::vector<std::string>{
                           "PopupMenu::insertSubMenu - Attempting to add submenu twice",
                           "PopupMenu::insertSubMenu - Attempting to add a menu inside itself",
                           "PopupMenu::insertSubMenu - Attempting to add a menu inside itself",
                           "PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu",
                           "PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu",
                        }));

   auto* top = dynamic_cast<PopupMenu*>(Sim::findObject(variable("$top").c_str()));
   // Added after $sub was put under $top, so the lookup has to see the submenu's present items. It
   // is the second item, at position 1.
   const U32 innerId = U32(std::stoi(run("return $sub.insertItem(1, \"Second\");")));
   ASSERT_NE(top, nullptr);
   EXPECT_TRUE(top->canHandleID(innerId));
   // The parent passes the id down to $sub. With a null text the menu takes the item's own, while
   // a given text is handed to the script unchanged.
   EXPECT_TRUE(top->handleSelect(innerId, nullptr));
   EXPECT_EQ(variable("$chosen"), "1=Second\t;");
   EXPECT_TRUE(top->handleSelect(innerId, "given text"));
   EXPECT_EQ(variable("$chosen"), "1=Second\t;1=given text;");

   mCapture.clear();
   // The id of the second item ends in 02, so adding 50 stays inside the hundred of $sub but meets
   // no item there. The call fails and reports it.
   EXPECT_FALSE(top->handleSelect(innerId + 50, nullptr));
   EXPECT_EQ(printed(),
             std::vector<std::string>{"PopupMenu::handleSelect - Could not find menu item position for ID " +
                                      std::to_string(innerId + 50) + " ... this shouldn't happen!"});
}

TEST_F(PopupMenus, RemovingASubmenuItemKeepsTheSubmenuAndDeletingTheParentDeletesOnlyItsOwn)
{
   // Removing item 0 detaches $kept and moves $owned from position 1 to position 0.
   run("$top = new PopupMenu(); $kept = new PopupMenu(); $owned = new PopupMenu();"
       "$top.insertSubMenu(0, \"Kept\", $kept); $top.insertSubMenu(1, \"Owned\", $owned);"
       "$top.removeItem(0);");
   EXPECT_EQ(run("return isObject($kept);"), "1");
   // Removed from the set, it can be inserted again.
   EXPECT_NE(run("return $top.insertSubMenu(1, \"Kept\", $kept);"), "-1");
   // $kept was put back at position 1, behind $owned, and is detached once more. Deleting $top
   // then takes $owned along, which gives "10".
   run("$top.removeItem(1); $top.delete();");
   EXPECT_EQ(run("return isObject($kept) @ isObject($owned);"), "10");
}

TEST_F(PopupMenus, MenuBarCommandsReachTheMenuOwningTheirId)
{
   run("$file = new PopupMenu(); $edit = new PopupMenu();"
       "$file.insertItem(0, \"Quit\"); $editCut = $edit.insertItem(0, \"Cut\");"
       "$file.attachToMenuBar(0, \"File\"); $edit.attachToMenuBar(1, \"Edit\");");
   ASSERT_NE(Host::getWindowMenuBar(), nullptr);
   EXPECT_EQ(Host::getMenuItemCount(Host::getWindowMenuBar()), 2u);
   // Raised by hand, as if a menu were open, to show that the command lowers it.
   winState.menuActive = true;
   // The second argument carries the item id in its low half and 0 in its high half. The id
   // belongs to $edit, the second menu on the bar, so the search must go on past $file.
   Platform::windowProc(0x0111, U32(std::stoi(variable("$editCut"))), 0);
   EXPECT_FALSE(winState.menuActive);
   EXPECT_EQ(variable("$chosen"), "0=Cut\t;");
   // Accelerator commands (high half 1) are not menu commands.
   Platform::windowProc(0x0111, (1u << 16) | U32(std::stoi(variable("$editCut"))), 0);
   EXPECT_EQ(variable("$chosen"), "0=Cut\t;");

   run("$edit.removeFromMenuBar();");
   EXPECT_EQ(Host::getMenuItemCount(Host::getWindowMenuBar()), 1u);
   // Deleting a menu that is still attached has to take it off the bar as well.
   run("$file.delete();");
   EXPECT_EQ(Host::getMenuItemCount(Host::getWindowMenuBar()), 0u);
}

TEST_F(PopupMenus, MessagesOfItsQueuesGoToItsScriptsAndCountAsHandled)
{
   run("$m = new PopupMenu(); $heard = \"\";"
       "function PopupMenu::onMessageReceived(%this, %queue, %a, %b) { $heard = $heard @ %queue @ \":\" @ %a "
       "@ %b; "
       "return false; }");
   auto* menu = dynamic_cast<PopupMenu*>(Sim::findObject(variable("$m").c_str()));
   ASSERT_NE(menu, nullptr);
   // The script callback returns false, yet the message counts as handled.
   EXPECT_TRUE(menu->onMessageReceived(StringTable::insert("MenuQueue", true), "event", "data"));
   EXPECT_EQ(variable("$heard"), "MenuQueue:eventdata");
}
