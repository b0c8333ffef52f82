// The in-canvas menu bar: menus and items found by id or text, the refusals with their messages,
// check groups, the title layout, the hover timer on stepped ticks, accelerators; and its open
// menus: rows for the visible items, choices by mouse and keys, separators, submenus to either
// side, menus opening upwards, and switching titles while a menu is open.
#include "support/consoleCapture.h"
#include "support/guiTestFixture.h"

#include "gui/controls/guiMenuBar.h"
#include "sim/simManager.h"

#include <string>
#include <vector>

namespace
{
   // Counts on consecutive key codes for the letters: o comes 14 after a.
   constexpr U16 KeyO = KEY_A + ('o' - 'a');

   // The tests drive one bar at the top of the canvas by clicking titles, moving over rows,
   // pressing keys and calling script methods. The bar's callbacks append short entries to the
   // script variable $heard, so comparing that one string checks which of them ran, in which order
   // and how often. Titles get their rectangles when a frame is rendered, so after a change to the
   // titles a frame must be rendered before titlePoint() is used. Pointers to a list are taken
   // once its menu is open and fetched again when it is reopened.
   class MenuBar : public GuiCanvasTest
   {
   protected:
      void SetUp() override
      {
         GuiCanvasTest::SetUp();
         run("new GuiControlProfile(BarProfile) { modal = true; canKeyFocus = true; opaque = true;"
             " fontType = \"Arial\"; fontSize = 14; };"
             // The content is no container (a plain GuiControl is one), so the canvas gives it the moves
             // that leave the bar.
             "new GuiControlProfile(ScreenProfile) { modal = true; };"
             "new GuiTickCtrl(Content) { profile = ScreenProfile; extent = \"1024 768\"; };"
             "new GuiMenuBar(Bar) { profile = BarProfile; position = \"0 0\"; extent = \"1024 24\"; };"
             "Content.add(Bar);"
             "Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 2);"
             "Bar.addMenuItem(\"File\", \"Open\", 10, \"ctrl o\");"
             "Bar.addMenuItem(\"File\", \"-\", 11);"
             "Bar.addMenuItem(\"File\", \"Quit\", 12);"
             "Bar.addMenuItem(\"Edit\", \"Copy\", 20);"
             "function Bar::onMenuSelect(%this, %id, %text) { $heard = $heard @ \"menu \" @ %id @ \" \" @ "
             "%text @ \";\"; }"
             "function Bar::onMenuItemSelect(%this, %menuId, %menu, %itemId, %item)"
             "{ $heard = $heard @ \"item \" @ %menuId @ \" \" @ %menu @ \" \" @ %itemId @ \" \" @ %item @ "
             "\";\"; }"
             "function Bar::onSubmenuSelect(%this, %id, %text) { $heard = $heard @ \"sub \" @ %id @ \" \" @ "
             "%text @ \";\"; }"
             "function Bar::onMouseInMenu(%this, %in) { $heard = $heard @ \"in \" @ %in @ \";\"; }"
             "$heard = \"\";"
             "Canvas.setContent(Content);");
         mBar = control<GuiMenuBar>("Bar");
         mCanvas->renderFrame(true, false);
      }

      // Reading does not empty the variable, so entries add up until a test clears $heard itself.
      std::string heard() { return variable("$heard"); }

      // The canvas point in the middle of a title.
      Point2I titlePoint(const char* name) const
      {
         // The name must belong to an existing menu. Its bounds are relative to the bar and are
         // turned into a canvas point, which keeps the result right when the bar is moved.
         const RectI& b = mBar->findMenu(name)->bounds;
         return mBar->localToGlobalCoord(Point2I(b.point.x + b.extent.x / 2, b.point.y + b.extent.y / 2));
      }

      // Rows are counted from 0 as the list shows them, so hidden items do not count. Row 2 gives
      // a point 2.5 row heights down, the middle of the third row.
      static Point2I rowPoint(GuiMenuTextListCtrl* list, S32 row)
      {
         const S32 height = list->getCellSize().y;
         return list->localToGlobalCoord(Point2I(10, row * height + height / 2));
      }

      void click(const Point2I& at)
      {
         moveTo(at.x, at.y);
         mouseButton(KEY_BUTTON0, SI_MAKE);
         mouseButton(KEY_BUTTON0, SI_BREAK);
      }

      // Sends a press without a release and returns whether the canvas took it.
      bool key(U16 code, U8 modifier = 0)
      {
         InputEvent event;
         event.deviceType = KeyboardDeviceType;
         event.objType = SI_KEY;
         event.objInst = code;
         event.action = SI_MAKE;
         event.modifier = modifier;
         return mCanvas->processInputEvent(&event);
      }

      // The tabs inside a row are left in, so a test also sees its columns: the item's text comes
      // after the first tab and its accelerator after the second.
      std::string rows(GuiMenuTextListCtrl* list) const
      {
         std::string joined;
         for (U32 i = 0; i < list->getRowCount(); i++)
         {
            joined += (i ? "|" : "") + list->getRow(i).text;
         }
         return joined;
      }

      GuiMenuBar* mBar = nullptr;
   };

   TEST_F(MenuBar, RefusalsPrintTheirMessagesWordForWord)
   {
      // The second and third cases fix the order of the checks: the digit is looked at before the
      // menu, so 2nd in the unknown menu Nope gets the digit message. Open is never made a submenu
      // here, which the last three refusals rest on. Wording differs between the methods, as in
      // "menu item" and "menuitem", and is compared exactly.
      const std::vector<std::pair<std::string, std::string>> cases = {
         {"Bar.addMenu(\"1st\", 5);",
          "Cannot add menu 1st (id = 5).  First character of a menu's text cannot be a digit."},
         {"Bar.addMenuItem(\"Nope\", \"2nd\", 5);",
          "Cannot add menu item 2nd (id = 5).  First character of a menu item's text cannot be a digit."},
         {"Bar.addMenuItem(\"Nope\", \"Item\", 5);", "Cannot find menu Nope for addMenuItem."},
         {"Bar.setMenuItemEnable(\"File\", \"Nope\", 1);",
          "Cannot find menu item Nope for setMenuItemEnable."},
         {"Bar.setMenuItemChecked(\"Nope\", \"Open\", 1);", "Cannot find menu Nope for setMenuItemChecked."},
         {"Bar.setMenuText(\"Nope\", \"9lives\");",
          "Cannot name menu Nope to 9lives.  First character of a menu's text cannot be a digit."},
         {"Bar.setMenuText(\"Nope\", \"Lives\");", "Cannot find menu Nope for setMenuText."},
         {"Bar.setMenuBitmapIndex(\"Nope\", 1, 0, 0);", "Cannot find menu Nope for setMenuBitmapIndex."},
         {"Bar.setMenuVisible(\"Nope\", 1);", "Cannot find menu Nope for setMenuVisible."},
         {"Bar.setMenuItemText(\"File\", \"Open\", \"3x\");",
          "Cannot name menu item Open to 3x.  First character of a menu item's text cannot be a digit."},
         {"Bar.setMenuItemVisible(\"File\", \"Nope\", 1);",
          "Cannot find menu item Nope for setMenuItemVisible."},
         {"Bar.setMenuItemBitmap(\"Nope\", \"Open\", 1);", "Cannot find menu Nope for setMenuItemBitmap."},
         {"Bar.removeMenuItem(\"File\", \"Nope\");", "Cannot find menu item Nope for removeMenuItem."},
         {"Bar.setMenuItemSubmenuState(\"File\", \"Nope\", 1);",
          "Cannot find menuitem Nope for setMenuItemSubmenuState."},
         {"Bar.addSubmenuItem(\"File\", \"Open\", \"4ever\", 5);",
          "Cannot add submenu item 4ever (id = 5).  First character of a menu item's text cannot be a "
          "digit."},
         {"Bar.addSubmenuItem(\"File\", \"Nope\", \"Sub\", 5);",
          "Cannot find menuitem Nope for addSubmenuItem."},
         {"Bar.addSubmenuItem(\"File\", \"Open\", \"Sub\", 5);",
          "GuiMenuBar::addSubmenuItem: Attempting to add menuitem 'Sub' to an invalid submenu"},
         {"Bar.clearSubmenuItems(\"File\", \"Open\");",
          "GuiMenuBar::clearSubmenuItems: Attempting to clear an invalid submenu"},
         {"Bar.setSubmenuItemChecked(\"File\", \"Open\", \"Sub\", 1);",
          "Cannot find submenu item Sub for setSubmenuItemChecked."},
      };
      for (const auto& [script, message] : cases)
      {
         ConsoleCapture capture;
         run(script);
         EXPECT_EQ(capture.texts(), std::vector<std::string>{message}) << script;
      }
      ConsoleCapture quiet;
      run("Bar.clearMenuItems(\"Nope\"); Bar.removeMenu(\"Nope\");");
      EXPECT_TRUE(quiet.texts().empty()) << "unknown menus are ignored silently";
   }

   TEST_F(MenuBar, MenusAndItemsAreFoundByIdOrTextAndRemovedAsAsked)
   {
      // Menu names are matched without regard to case, and a number is read as an id. A text
      // beginning with a digit could be confused with an id, which the refusal of such texts
      // prevents.
      EXPECT_EQ(mBar->findMenu("FILE"), mBar->findMenu("1"));
      EXPECT_EQ(GuiMenuBar::findMenuItem(mBar->findMenu("file"), "10")->text, "Open");
      EXPECT_EQ(GuiMenuBar::findMenuItem(mBar->findMenu("file"), "-")->enabled, false)
         << "a separator is disabled";

      // The item named 3 begins with a digit and is turned away, so only Recent, with the id 3,
      // goes in.
      run("Bar.setMenuItemSubmenuState(\"File\", 10, true);"
          "Bar.addSubmenuItem(\"File\", \"Open\", \"3\", 30);"
          "Bar.addSubmenuItem(\"File\", \"Open\", \"Recent\", 3);");
      GuiMenuBar::Menu* file = mBar->findMenu("File");
      // The menu item's argument decides how both are read: with 10 the 3 is an id and finds
      // Recent, with Open it is a text, which no submenu item has.
      EXPECT_EQ(GuiMenuBar::findSubmenuItem(file, "10", "3")->text, "Recent") << "both read as ids";
      EXPECT_EQ(GuiMenuBar::findSubmenuItem(file, "Open", "3"), nullptr) << "both compared as texts";

      // The pointer taken above is not used after this; the menu is looked up again. removeMenu
      // only empties the menu, while clearMenus takes the titles away as well.
      run("Bar.removeMenu(\"File\");");
      EXPECT_EQ(mBar->getMenus().size(), 2u) << "the title stays";
      EXPECT_TRUE(mBar->findMenu("File")->items.empty());
      run("Bar.clearMenus();");
      EXPECT_TRUE(mBar->getMenus().empty());
   }

   TEST_F(MenuBar, CheckGroupsUncheckOnlyItemsShowingTheCheckMark)
   {
      // The check mark is bitmap 1, and A, B and C share group 4. Checking B takes the mark off A,
      // which goes to -1. C shows bitmap 5, which is not the mark, and D was added without the
      // group, so both keep theirs. Clearing the menu first puts the four items at indices 0 to 3.
      run("Bar.clearMenuItems(\"Edit\");"
          "Bar.addMenuItem(\"Edit\", \"A\", 1, \"\", 4); Bar.addMenuItem(\"Edit\", \"B\", 2, \"\", 4);"
          "Bar.addMenuItem(\"Edit\", \"C\", 3, \"\", 4); Bar.addMenuItem(\"Edit\", \"D\", 4);"
          "Bar.setCheckmarkBitmapIndex(1);"
          "Bar.setMenuItemChecked(\"Edit\", \"A\", true); Bar.setMenuItemBitmap(\"Edit\", \"C\", 5);"
          "Bar.setMenuItemChecked(\"Edit\", \"D\", true);"
          "Bar.setMenuItemChecked(\"Edit\", \"B\", true);");
      GuiMenuBar::Menu* edit = mBar->findMenu("Edit");
      std::vector<S32> bitmaps;
      for (const auto& item : edit->items)
      {
         bitmaps.push_back(item->bitmapIndex);
      }
      EXPECT_EQ(bitmaps, (std::vector<S32>{-1, 1, 5, 1}));
      run("Bar.setMenuItemChecked(\"Edit\", \"B\", false);");
      EXPECT_EQ(edit->items[1]->bitmapIndex, -1);
   }

   TEST_F(MenuBar, TitlesAreLaidOutFromThePadding)
   {
      run("Bar.Padding = 4; Bar.setMenuText(\"Edit\", \"Editing\");");
      mCanvas->renderFrame(true, false);
      const RectI& file = mBar->findMenu("File")->bounds;
      const RectI& edit = mBar->findMenu("2")->bounds;
      GFont* font = mBar->getControlProfile()->getFont();
      const auto width = [font](const char* text)
      { return S32(font->getTextWidth(reinterpret_cast<const UTF8*>(text))); };
      // The bar is 24 high, and 2 less leaves 22. Widths are measured with the bar's own font
      // instead of being written down. The padding stands only before the first title: the second
      // starts right where the first ends.
      EXPECT_EQ(file, RectI(4, 0, width("File") + 12, 22)) << "text and margins, the height less the margins";
      EXPECT_EQ(edit.point.x, 4 + file.extent.x);
      EXPECT_EQ(edit.extent.x, width("Editing") + 12);
   }

   TEST_F(MenuBar, HoverSendsOnMouseInMenuOnThe31stTick)
   {
      // The ticks are stepped by hand below, so the count does not depend on the clock.
      mBar->setProcessTicks(true);
      moveTo(titlePoint("File").x, titlePoint("File").y);
      for (int tick = 1; tick <= 30; tick++)
      {
         mBar->processTick();
      }
      EXPECT_EQ(heard(), "");
      mBar->processTick();
      EXPECT_EQ(heard(), "in 1;");
      mBar->processTick();
      EXPECT_EQ(heard(), "in 1;") << "once per move onto a title";
      moveTo(500, 400);
      EXPECT_EQ(heard(), "in 1;in 0;");

      // A single tick is far from the 31 needed. The bar has not reported the mouse coming in, so
      // it must not report it leaving either.
      run("$heard = \"\";");
      moveTo(titlePoint("Edit").x, titlePoint("Edit").y);
      mBar->processTick();
      moveTo(500, 400);
      EXPECT_EQ(heard(), "") << "leaving before the threshold sends nothing";
   }

   TEST_F(MenuBar, TheAcceleratorChoosesItsItemWithoutOpeningTheMenu)
   {
      key(KeyO, SI_LCTRL);
      EXPECT_EQ(heard(), "menu 1 File;item 1 File 10 Open;");
      EXPECT_FALSE(mBar->isMenuOpen());

      run("$heard = \"\"; Bar.setMenuItemEnable(\"File\", \"Open\", false);");
      key(KeyO, SI_LCTRL);
      EXPECT_EQ(heard(), "menu 1 File;") << "a disabled item's accelerator sends only onMenuSelect";

      // This onMenuSelect adds nothing to $heard itself, so an entry could only come from choosing
      // the item.
      run("$heard = \"\"; function Bar::onMenuSelect(%this, %id, %text) { %this.clearMenus(); }");
      key(KeyO, SI_LCTRL);
      EXPECT_EQ(heard(), "") << "an item removed by onMenuSelect is not chosen";
   }

   TEST_F(MenuBar, AClickedTitleOpensItsMenuAndARowClickChoosesTheItem)
   {
      // Hiding Quit moves Close, the fourth item, up to row 2: row numbers and item indices differ
      // once an item is hidden.
      run("Bar.setMenuItemVisible(\"File\", \"Quit\", false); Bar.addMenuItem(\"File\", \"Close\", 13);");
      click(titlePoint("File"));
      EXPECT_EQ(heard(), "menu 1 File;");
      ASSERT_TRUE(mBar->isMenuOpen());
      EXPECT_EQ(mBar->getSelectedMenu(), mBar->findMenu("File")) << "the title is drawn selected";
      GuiMenuTextListCtrl* list = mBar->getTextList();
      EXPECT_EQ(rows(list), "\tOpen\tctrl o|\t-\t|\tClose\t") << "invisible items get no row";
      EXPECT_EQ(list->localToGlobalCoord(Point2I(0, 0)).y, 22 + 3) << "below the title";

      const Point2I row = rowPoint(list, 2);
      moveTo(row.x, row.y);
      EXPECT_EQ(list->getMouseOverCell().y, 2) << "the hovered row is highlighted";
      click(row);
      EXPECT_EQ(heard(), "menu 1 File;item 1 File 13 Close;");
      EXPECT_FALSE(mBar->isMenuOpen());
      // While a menu is open a background control lies on top of the canvas; it has to go when the
      // menu closes.
      EXPECT_EQ(dynamic_cast<GuiMenuBackgroundCtrl*>(mCanvas->last()), nullptr);
   }

   TEST_F(MenuBar, ASeparatorEscapeAndABackgroundPressChooseNothing)
   {
      click(titlePoint("File"));
      click(rowPoint(mBar->getTextList(), 1));
      EXPECT_FALSE(mBar->isMenuOpen());
      click(titlePoint("File"));
      key(KEY_ESCAPE);
      EXPECT_FALSE(mBar->isMenuOpen());
      click(titlePoint("File"));
      // Down highlights a row first, so the press outside also shows that closing the menu does
      // not choose the highlighted row.
      key(KEY_DOWN);
      click(Point2I(700, 600));
      EXPECT_FALSE(mBar->isMenuOpen());
      EXPECT_EQ(heard(), "menu 1 File;menu 1 File;menu 1 File;");

      run("$heard = \"\";");
      click(titlePoint("File"));
      key(KEY_DOWN);
      key(KEY_RETURN);
      EXPECT_EQ(heard(), "menu 1 File;item 1 File 10 Open;");
   }

   TEST_F(MenuBar, MovingOntoAnotherTitleSwitchesMenusAndEmptyMenusOpenNothing)
   {
      click(titlePoint("File"));
      // No button is pressed: with a menu open, moving onto another title is enough to switch, and
      // onMenuSelect is sent for the new menu.
      moveTo(titlePoint("Edit").x, titlePoint("Edit").y);
      EXPECT_EQ(heard(), "menu 1 File;menu 2 Edit;");
      EXPECT_EQ(mBar->getSelectedMenu(), mBar->findMenu("Edit"));
      EXPECT_EQ(rows(mBar->getTextList()), "\tCopy\t");
      key(KEY_ESCAPE);

      run("$heard = \"\"; Bar.setMenuItemVisible(\"Edit\", \"Copy\", false);");
      // With its single item hidden, Edit has no row to show. onMenuSelect is still sent, but
      // nothing opens and the title does not stay selected.
      click(titlePoint("Edit"));
      EXPECT_EQ(heard(), "menu 2 Edit;");
      EXPECT_FALSE(mBar->isMenuOpen());
      EXPECT_EQ(mBar->getSelectedMenu(), nullptr);
   }

   TEST_F(MenuBar, SubmenusOpenBesideTheRowToEitherSide)
   {
      run("Bar.setMenuItemSubmenuState(\"File\", \"Quit\", true);"
          "Bar.addSubmenuItem(\"File\", \"Quit\", \"Now\", 40); Bar.addSubmenuItem(\"File\", \"Quit\", "
          "\"Later\", 41);");
      click(titlePoint("File"));
      GuiMenuTextListCtrl* list = mBar->getTextList();
      const Point2I quit = rowPoint(list, 2);
      // Hovering is enough to open the submenu, without a click. Quit is in row 2, after Open and
      // the separator.
      moveTo(quit.x, quit.y);
      EXPECT_EQ(heard(), "menu 1 File;sub 12 Quit;");
      GuiMenuTextListCtrl* sub = mBar->getSubmenuTextList();
      ASSERT_NE(sub, nullptr);
      EXPECT_GT(sub->localToGlobalCoord(Point2I(0, 0)).x,
                list->localToGlobalCoord(Point2I(list->getExtent().x, 0)).x)
         << "to the right of the menu";
      moveTo(quit.x + 5, quit.y);
      EXPECT_EQ(mBar->getSubmenuTextList(), sub) << "the same row keeps it";

      click(rowPoint(sub, 1));
      // The item callback gets the menu File and the submenu item's own id 41, not the row Quit
      // that led there. The single sub entry shows that moving within the row did not open the
      // submenu again.
      EXPECT_EQ(heard(), "menu 1 File;sub 12 Quit;item 1 File 41 Later;");
      EXPECT_FALSE(mBar->isMenuOpen());

      // The padding counts at the next layout.
      run("$heard = \"\"; Bar.Padding = 960; Bar.setMenuText(\"File\", \"File\");");
      // File now starts at 960 of the canvas's 1024 pixels, which leaves too little room for a
      // submenu to the right of its menu.
      mCanvas->renderFrame(true, false);
      click(titlePoint("File"));
      list = mBar->getTextList();
      moveTo(rowPoint(list, 2).x, rowPoint(list, 2).y);
      sub = mBar->getSubmenuTextList();
      ASSERT_NE(sub, nullptr);
      EXPECT_LT(sub->localToGlobalCoord(Point2I(0, 0)).x, list->localToGlobalCoord(Point2I(0, 0)).x)
         << "to the left at the canvas's right edge";
      moveTo(rowPoint(list, 0).x, rowPoint(list, 0).y);
      EXPECT_EQ(mBar->getSubmenuTextList(), nullptr) << "a plain row closes it";
      key(KEY_ESCAPE);
   }

   TEST_F(MenuBar, AMenuNearTheBottomOpensUpwards)
   {
      // The title now ends at 740 + 22 = 762, only 6 pixels above the canvas's bottom at 768, too
      // little for three rows.
      run("Bar.position = \"0 740\";");
      mCanvas->renderFrame(true, false);
      click(titlePoint("File"));
      ASSERT_TRUE(mBar->isMenuOpen());
      GuiMenuTextListCtrl* list = mBar->getTextList();
      const S32 containerBottom = list->localToGlobalCoord(Point2I(0, list->getExtent().y)).y + 3;
      EXPECT_EQ(containerBottom, 740) << "the container ends at the title's top";
      key(KEY_ESCAPE);
   }

   TEST_F(MenuBar, AScriptDeletingTheBarFromItsChoiceIsSafe)
   {
      run("function Bar::onMenuItemSelect(%this) { %this.delete(); }");
      click(titlePoint("File"));
      click(rowPoint(mBar->getTextList(), 0));
      // mBar points to a deleted object by now, so the checks go through the object's name and the
      // canvas.
      EXPECT_EQ(Sim::findObject("Bar"), nullptr);
      EXPECT_EQ(dynamic_cast<GuiMenuBackgroundCtrl*>(mCanvas->last()), nullptr);
   }
}
