// The menu bar's open menus: a title opens its menu as a list in a container on a background over
// the whole canvas; a highlighted submenu row opens a second list beside it the same way; closing
// takes them down and chooses at most one item.
#include "gui/controls/guiMenuBar.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "gui/controls/guiTemporaryControls.h"
#include "gui/core/guiCanvas.h"
#include "platform/keyCodes.h"

#include <algorithm>

namespace
{
   // A missing font measures as 0, so a list without one is still laid out, only with no room for
   // its text.
   S32 textWidth(GFont* font, const std::string& text)
   {
      return font ? S32(font->getTextWidth(reinterpret_cast<const UTF8*>(text.c_str()))) : 0;
   }
}

// ---- The list -------------------------------------------------------------------------------------

GuiMenuTextListCtrl::GuiMenuTextListCtrl(GuiMenuBar* menuBar, bool isSubmenu)
    : mMenuBar(menuBar), mIsSubmenu(isSubmenu)
{
}

// Rows are only appended, one look with each entry, so mLooks and the inherited mList share the
// same index. onRenderCell depends on that when it takes both by cell.y.
void GuiMenuTextListCtrl::addRow(S32 id, const std::string& text, const std::string& accelerator,
                                 const RowLook& look)
{
   // The first field stays empty: its column is hidden, and the look is kept beside the row.
   addEntry(id, ("\t" + text + "\t" + accelerator).c_str());
   mLooks.push_back(look);
}

// One offset for each of the three tab-separated fields addRow writes, in the same order. The -1
// belongs to the empty first field.
void GuiMenuTextListCtrl::setColumns(S32 textColumn, S32 acceleratorColumn)
{
   mColumnOffsets.clear();
   mColumnOffsets.push_back(-1);
   mColumnOffsets.push_back(textColumn);
   mColumnOffsets.push_back(acceleratorColumn);
}

void GuiMenuTextListCtrl::onMouseDown(const GuiEventInfo& event)
{
   // Selecting a row can run code that deletes this list, so the guard is tested before mMenuBar,
   // itself a member, is read.
   SimObjectPtr<GuiMenuTextListCtrl> self(this);
   // Calls the array control directly, passing over the text list's own handler. It leaves the
   // pressed row in the selected cell, which closeMenu then reads to know what was chosen.
   GuiArrayCtrl::onMouseDown(event);
   if (self && mMenuBar)
   {
      mMenuBar->closeMenu();
   }
}

// A release counts as a press, so a button held down from elsewhere and let go over a row chooses
// that row.
void GuiMenuTextListCtrl::onMouseUp(const GuiEventInfo& event)
{
   onMouseDown(event);
}

bool GuiMenuTextListCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return false;
   }
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN || event.keyCode == KEY_ESCAPE)
      {
         if (event.keyCode == KEY_ESCAPE)
         {
            // closeMenu reads a selected row of -1 as no choice in this list. Return leaves the
            // selection as it is, and that is the only difference between the two keys.
            mSelectedCell = Point2I(-1, -1);
         }
         if (mMenuBar)
         {
            mMenuBar->closeMenu();
         }
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiMenuTextListCtrl::onCellHighlighted(Point2I cell)
{
   // Only the first-level list reports its highlight. A submenu's list stays silent, which is what
   // limits the menus to one level of submenus.
   if (!mIsSubmenu && mMenuBar)
   {
      mMenuBar->onItemHighlighted(cell.y);
   }
}

void GuiMenuTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   // Both vectors are checked because a row has its entry and its look in separate places.
   if (!mProfile || cell.y < 0 || cell.y >= S32(mList.size()) || cell.y >= S32(mLooks.size()))
   {
      return;
   }
   const RowLook& look = mLooks[U32(cell.y)];
   if (look.separator)
   {
      // A grey line with a white one right below it makes an engraved groove at half the cell's
      // height.
      const S32 y = offset.y + mCellSize.y / 2;
      dgl::drawLine(offset.x, y, offset.x + mCellSize.x, y, ColorI(128, 128, 128, 255));
      dgl::drawLine(offset.x, y + 1, offset.x + mCellSize.x, y + 1, ColorI(255, 255, 255, 255));
   }
   else
   {
      Parent::onRenderCell(offset, cell, selected, mouseOver);
   }
   const bool active = mList[U32(cell.y)].active;
   const Point2I boxSize = mMenuBar ? mMenuBar->getMaxBitmapSize() : Point2I(0, 0);
   if (look.bitmapIndex >= 0)
   {
      // Each bitmap index owns three consecutive pieces of the skin: normal, highlighted and
      // disabled. Disabled wins over highlighted, so index 2 on an inactive row takes piece 3 * 2
      // + 2 = 8 even under the mouse. fillList has already turned indexes whose three pieces do
      // not all exist into -1.
      const S32 state = !active ? 2 : (selected || mouseOver) ? 1 : 0;
      const RectI& source = mProfile->getBitmapArrayRects()[U32(3 * look.bitmapIndex + state)];
      dgl::clearBitmapModulation();
      dgl::drawBitmapRegion(
         mProfile->getTexture().getRecord(),
         Point2I(offset.x + (boxSize.x - source.extent.x) / 2, offset.y + (boxSize.y - source.extent.y) / 2),
         source);
   }
   if (look.submenuArrow)
   {
      // The arrow is 8 pixels wide and starts 12 from the right edge, which leaves a margin of 4.
      // It takes the text's colour, made fully opaque.
      const S32 x0 = offset.x + mCellSize.x - 12;
      const S32 middle = offset.y + mCellSize.y / 2;
      ColorI color = (selected || mouseOver) ? mProfile->mFontColorHL : mProfile->mFontColor;
      color.alpha = 255;
      dgl::drawTriangleFill(Point2I(x0, middle - 4), Point2I(x0 + 8, middle), Point2I(x0, middle + 4), color);
   }
}

// ---- The backgrounds ------------------------------------------------------------------------------

GuiMenuBackgroundCtrl::GuiMenuBackgroundCtrl(GuiMenuBar* menuBar, GuiMenuTextListCtrl* textList)
    : mMenuBar(menuBar), mTextList(textList)
{
   mActive = true;
}

void GuiMenuBackgroundCtrl::onMouseDown(const GuiEventInfo&)
{
   if (!mMenuBar)
   {
      return;
   }
   if (GuiMenuTextListCtrl* list = mMenuBar->getTextList())
   {
      // Clearing the selection first makes closeMenu see row -1 in the menu's list, so a press
      // outside the lists chooses nothing there.
      list->selectCell(Point2I(-1, -1));
   }
   mMenuBar->closeMenu();
}

void GuiMenuBackgroundCtrl::onMouseMove(const GuiEventInfo& event)
{
   GuiCanvas* canvas = getRootCanvas();
   if (!mMenuBar || !canvas)
   {
      return;
   }
   // The background covers the bar and receives the mouse in its place. It therefore asks the
   // canvas which control would be hit at the bar's own layer, and switches only when that is the
   // bar and not something lying over it.
   const S32 barLayer = mMenuBar->getLayer();
   if (canvas->findHitControlAt(event.mousePoint, event.mousePoint, barLayer) == mMenuBar)
   {
      mMenuBar->switchMenuUnderMouse(event);
   }
}

void GuiMenuBackgroundCtrl::onMouseDragged(const GuiEventInfo& event)
{
   onMouseMove(event);
}

GuiSubmenuBackgroundCtrl::GuiSubmenuBackgroundCtrl(GuiMenuBar* menuBar, GuiMenuTextListCtrl* textList)
    : Parent(menuBar, textList)
{
   // The canvas passes over a container where it takes no press itself, as this one never does.
   mIsContainer = true;
}

// The hit test returns this control itself when no child lies under the point. Answering false
// then lets the mouse fall through to the menu below. The point comes in the parent's coordinates
// and is made local for the test.
bool GuiSubmenuBackgroundCtrl::containsPoint(const Point2I& point)
{
   const Point2I local(point.x - mBounds.point.x, point.y - mBounds.point.y);
   return findHitControlAt(local, point, -1) != this;
}

// ---- Opening --------------------------------------------------------------------------------------

GuiMenuBar::MenuItem* GuiMenuBar::visibleItemAt(const ItemList& items, S32 row)
{
   if (row < 0)
   {
      return nullptr;
   }
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (item->visible && row-- == 0)
      {
         return item.get();
      }
   }
   return nullptr;
}

// Measures the visible items first, then sets cell size and columns, then adds the rows. The
// caller must do this before makeContainer, which sizes itself from the finished list.
void GuiMenuBar::fillList(GuiMenuTextListCtrl* list, const ItemList& items, bool submenu, S32 cellHeightExtra)
{
   GFont* font = mProfile->getFont();
   S32 maxTextWidth = 0;
   S32 maxAccelWidth = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (item->visible)
      {
         maxTextWidth = std::max(maxTextWidth, textWidth(font, item->text));
         maxAccelWidth = std::max(maxAccelWidth, textWidth(font, item->accelerator));
      }
   }
   const S32 fontHeight = font ? S32(font->getHeight()) : 0;
   // The width has a bitmap box on the left and as much again on the right, where the submenu
   // arrow goes. With a box 16 wide, texts up to 80 and accelerators up to 40, the cell is 40 + 32
   // + 80 + 6 = 158 wide, texts start at 17 and accelerators at 101.
   list->setCellSize(
      Point2I(maxAccelWidth + 2 * mMaxBitmapSize.x + maxTextWidth + 6, fontHeight + cellHeightExtra));
   list->setColumns(mMaxBitmapSize.x + 1, mMaxBitmapSize.x + maxTextWidth + 5);
   const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
   S32 row = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (!item->visible)
      {
         continue;
      }
      GuiMenuTextListCtrl::RowLook look;
      // All three states must exist in the skin, so the last one is tested: index 2 needs at least
      // 9 pieces. Otherwise the row is shown without a bitmap.
      const bool hasBitmap = item->bitmapIndex >= 0 && U32(3 * item->bitmapIndex + 2) < rects.size();
      look.bitmapIndex = hasBitmap ? item->bitmapIndex : -1;
      look.submenuArrow = !submenu && item->isSubmenu;
      // A "-" with an accelerator is an ordinary item, not a separator.
      look.separator = item->text == "-" && item->accelerator.empty();
      list->addRow(row, item->text, item->accelerator, look);
      if (!item->enabled)
      {
         list->setEntryActive(row, false);
      }
      row++;
   }
}

GuiControl* GuiMenuBar::makeContainer(GuiMenuTextListCtrl* list)
{
   GuiControl* container = new GuiControl();
   container->setControlProfile(mProfile);
   // Active, so the canvas gives a press on its rim to it and through it to the background.
   container->setActiveState(true);
   // Six pixels more than the list each way, giving the 3 pixel rim on every side.
   container->resizeTo(Point2I(0, 0), Point2I(list->getExtent().x + 6, list->getExtent().y + 6));
   list->resizeTo(Point2I(3, 3), list->getExtent());
   return container;
}

// Shared by the menu and the submenu, so both go one layer above the bar. The background holds the
// container and the container holds the list.
void GuiMenuBar::pushOpenControls(GuiMenuBackgroundCtrl* background, GuiControl* container,
                                  GuiMenuTextListCtrl* list)
{
   list->registerObject();
   background->registerObject();
   container->registerObject();
   background->addObject(container);
   container->addObject(list);
   // Pushing the dialog can run code that closes the menu again, so the list is watched and takes
   // the keyboard only if it is still there.
   SimObjectPtr<GuiMenuTextListCtrl> held(list);
   getRootCanvas()->pushDialogControl(background, mLayer + 1);
   if (held)
   {
      held->becomeFirstResponder();
   }
}

// Expects mSelectedMenu to be set by the caller. The script hears of the title before the items
// are looked at, so it can fill or change the menu just before it opens.
void GuiMenuBar::onAction()
{
   if (!mSelectedMenu)
   {
      return;
   }
   Menu* menu = mSelectedMenu;
   SimObjectPtr<GuiMenuBar> self(this);
   Con::callMethod(this, 3, "onMenuSelect", Con::getIntArg(menu->id), menu->text.c_str());
   // The script may have removed the title, or opened another menu.
   if (!self || mSelectedMenu != menu || isMenuOpen())
   {
      return;
   }
   GuiCanvas* canvas = getRootCanvas();
   const bool anyVisible = std::any_of(menu->items.begin(), menu->items.end(),
                                       [](const std::unique_ptr<MenuItem>& item) { return item->visible; });
   if (!anyVisible || !canvas || !mProfile)
   {
      // With nothing to show the title is deselected again, so the bar does not keep a selected
      // menu that has no list.
      mSelectedMenu = nullptr;
      return;
   }

   GuiMenuTextListCtrl* list = new GuiMenuTextListCtrl(this, false);
   list->setControlProfile(mProfile);
   GuiMenuBackgroundCtrl* background = new GuiMenuBackgroundCtrl(this, list);
   background->resizeTo(Point2I(0, 0), canvas->getExtent());
   fillList(list, menu->items, false, 2);

   GuiControl* container = makeContainer(list);
   const Point2I title = localToGlobalCoord(menu->bounds.point);
   Point2I at(title.x, title.y + menu->bounds.extent.y);
   // A menu that would run off the bottom opens above its title instead. With the title at y 700
   // and 20 high, a container of 106 on a canvas 768 high would end at 826, so it moves to 700 -
   // 106 = 594.
   if (at.y + container->getExtent().y > canvas->getExtent().y)
   {
      at.y = title.y - container->getExtent().y;
   }
   container->resizeTo(at, container->getExtent());

   // Set before the push, so isMenuOpen already answers true to code that runs during it.
   mTextList = list;
   mBackgroundCtrl = background;
   mContainer = container;
   pushOpenControls(background, container, list);
}

void GuiMenuBar::onItemHighlighted(S32 row)
{
   // Row -1 means no row is highlighted. Ignoring it keeps an open submenu up while the mouse is
   // off the menu's rows.
   if (row == -1 || !mSelectedMenu)
   {
      return;
   }
   MenuItem* item = visibleItemAt(mSelectedMenu->items, row);
   // Highlighting the row of the open submenu again must not rebuild it.
   if (!item || item == mOpenSubmenuItem)
   {
      return;
   }
   closeSubmenu();
   // closeSubmenu returns early when no submenu is up and then leaves this pointer alone, so it is
   // cleared here as well.
   mOpenSubmenuItem = nullptr;
   if (item->isSubmenu && !item->submenuItems.empty())
   {
      mOpenSubmenuItem = item;
      openSubmenu();
   }
}

void GuiMenuBar::openSubmenu()
{
   MenuItem* item = mOpenSubmenuItem;
   SimObjectPtr<GuiMenuBar> self(this);
   Con::callMethod(this, 3, "onSubmenuSelect", Con::getIntArg(item->id), item->text.c_str());
   // The script may have closed the menu or removed the item.
   if (!self || mOpenSubmenuItem != item || !mTextList || !mContainer || mSubmenuBackgroundCtrl)
   {
      return;
   }
   const bool anyVisible = std::any_of(item->submenuItems.begin(), item->submenuItems.end(),
                                       [](const std::unique_ptr<MenuItem>& sub) { return sub->visible; });
   GuiCanvas* canvas = getRootCanvas();
   if (!anyVisible || !canvas)
   {
      mOpenSubmenuItem = nullptr;
      return;
   }

   GuiMenuTextListCtrl* list = new GuiMenuTextListCtrl(this, true);
   list->setControlProfile(mProfile);
   GuiSubmenuBackgroundCtrl* background = new GuiSubmenuBackgroundCtrl(this, list);
   background->resizeTo(Point2I(0, 0), canvas->getExtent());
   fillList(list, item->submenuItems, true, 3);
   GuiControl* container = makeContainer(list);

   const Point2I menuCell = mTextList->getCellSize();
   // The mouse-over row is -1 when no cell is under the mouse, and the submenu then lines up with
   // the first row.
   const S32 row = std::max(0, mTextList->getMouseOverCell().y);
   const Point2I corner = mContainer->getPosition();
   // The container is 6 wider than the menu's list, so this is its right edge, at the height of
   // the row.
   Point2I at(corner.x + mTextList->getExtent().x + 6, corner.y + row * menuCell.y);
   const Point2I size = container->getExtent();
   if (at.y + size.y > canvas->getExtent().y)
   {
      at.y = at.y + menuCell.y - list->getExtent().y + 9;
   }
   if (at.x + size.x > canvas->getExtent().x)
   {
      // Without room on the right the submenu goes to the left. When the menu's list is one cell
      // wide this comes to corner.x minus the submenu list's width.
      at.x = at.x - list->getExtent().x - menuCell.x - 6;
   }
   container->resizeTo(at, size);

   mSubmenuTextList = list;
   mSubmenuBackgroundCtrl = background;
   mSubmenuContainer = container;
   pushOpenControls(background, container, list);
}

// ---- Taking down -----------------------------------------------------------------------------------

void GuiMenuBar::onRemove()
{
   // A bar that goes while a menu is open takes it down without a choice.
   mOpenSubmenuItem = nullptr;
   // Cleared before the controls are retired, so that nothing run meanwhile finds a selected menu
   // to choose from.
   mSelectedMenu = nullptr;
   retireTemporaryControls(
      {mSubmenuTextList, mSubmenuContainer, mSubmenuBackgroundCtrl, mTextList, mContainer, mBackgroundCtrl});
   Parent::onRemove();
}

// ---- Closing --------------------------------------------------------------------------------------

void GuiMenuBar::closeSubmenu()
{
   // Does nothing when no submenu is up, so callers need not check first.
   if (!mSubmenuBackgroundCtrl || !mSubmenuTextList)
   {
      return;
   }
   // The selection has to be read while the list is still held. The members are then cleared
   // before the choice is reported, so a script that hears it finds the submenu already closed.
   const S32 row = mSubmenuTextList->getSelectedCell().y;
   retireTemporaryControls({mSubmenuTextList, mSubmenuContainer, mSubmenuBackgroundCtrl});
   mSubmenuTextList = nullptr;
   mSubmenuContainer = nullptr;
   mSubmenuBackgroundCtrl = nullptr;
   MenuItem* item = mOpenSubmenuItem;
   mOpenSubmenuItem = nullptr;
   if (row != -1 && item)
   {
      if (MenuItem* sub = visibleItemAt(item->submenuItems, row))
      {
         menuItemSelected(sub, sub->parentMenu);
      }
   }
}

void GuiMenuBar::closeMenu()
{
   SimObjectPtr<GuiMenuBar> self(this);
   closeSubmenu();
   // Choosing a submenu item runs script, which may have deleted the bar or taken it off the
   // canvas.
   if (!self || !getRootCanvas())
   {
      return;
   }
   // That script may also have closed the menu already. The list is then null and nothing more is
   // chosen.
   const S32 row = mTextList ? mTextList->getSelectedCell().y : -1;
   retireTemporaryControls({mTextList, mContainer, mBackgroundCtrl});
   mTextList = nullptr;
   mContainer = nullptr;
   mBackgroundCtrl = nullptr;
   Menu* menu = mSelectedMenu;
   // Cleared before menuItemSelected, so a script reacting to the choice can open another menu
   // without this call wiping it afterwards.
   mSelectedMenu = nullptr;
   if (row != -1 && menu)
   {
      if (MenuItem* item = visibleItemAt(menu->items, row))
      {
         menuItemSelected(item, menu);
      }
   }
}

void GuiMenuBar::switchMenuUnderMouse(const GuiEventInfo& event)
{
   Menu* hit = findHitMenu(event.mousePoint);
   if (!hit || hit == mSelectedMenu)
   {
      return;
   }
   if (mTextList)
   {
      // Without this, closeMenu would choose the row still selected in the menu being left.
      mTextList->selectCell(Point2I(-1, -1));
   }
   SimObjectPtr<GuiMenuBar> self(this);
   closeMenu();
   if (!self)
   {
      return;
   }
   // Has to follow closeMenu, which resets mSelectedMenu. onAction then opens whatever is selected
   // here.
   mMouseOverMenu = mSelectedMenu = hit;
   setUpdate();
   onAction();
}
