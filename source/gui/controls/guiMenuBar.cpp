/*
 * Keeps a row of menu titles with their items, draws them and reports hovering and choices to
 * script. Adding or clearing menus marks the layout stale; the next onPreRender gives each visible
 * title its bounds, which drawing and hit testing then read. Mouse handlers set the hovered and
 * selected menu and pass a press or drag on through onAction. Accelerators take another path:
 * registerAccelerators numbers the items, and acceleratorKeyPress finds one by number and hands it
 * to menuItemSelected. Menus own their items, so pointers to either must be dropped before it is
 * destroyed.
 */
#include "gui/controls/guiMenuBar.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformString.h"
#include "sim/actionMap.h"

#include <algorithm>
#include <cstdio>

ImplementConsoleClass(GuiMenuBar);

namespace
{
   template<class T>
   T* findByName(const std::vector<std::unique_ptr<T>>& list, const char* name)
   {
      // A name that starts with a digit is taken as an id and never compared with the texts, so an
      // element whose text starts with a digit can be found by id only. Among duplicates the first
      // one added wins.
      if (charIsDigit(name[0]))
      {
         const S32 id = strToInt(name);
         for (const std::unique_ptr<T>& element : list)
         {
            if (element->id == id)
            {
               return element.get();
            }
         }
         return nullptr;
      }
      for (const std::unique_ptr<T>& element : list)
      {
         if (strCompareNoCase(element->text.c_str(), name) == 0)
         {
            return element.get();
         }
      }
      return nullptr;
   }

   S32 textWidth(GFont* font, const std::string& text)
   {
      return font ? S32(font->getTextWidth(reinterpret_cast<const UTF8*>(text.c_str()))) : 0;
   }
}

GuiMenuBar::GuiMenuBar()
{
   mActive = true;
   setProcessTicks(false);
}

GuiMenuBar::~GuiMenuBar() = default;

void GuiMenuBar::initPersistFields()
{
   Parent::initPersistFields();
   addField("Padding", TypeS32, Offset(mPadding, GuiMenuBar));
}

bool GuiMenuBar::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // The maximum is reset on each wake, so sizes from an earlier profile cannot linger.
   mMaxBitmapSize = Point2I(0, 0);
   if (mProfile)
   {
      mProfile->createBitmapArray();
      for (const RectI& rect : mProfile->getBitmapArrayRects())
      {
         mMaxBitmapSize.x = std::max(mMaxBitmapSize.x, rect.extent.x);
         mMaxBitmapSize.y = std::max(mMaxBitmapSize.y, rect.extent.y);
      }
   }
   return true;
}

void GuiMenuBar::onSleep()
{
   // An open menu is closed while the control is still awake, before the parent's sleep handling.
   // The list selection is set to no cell first.
   if (isMenuOpen())
   {
      mTextList->selectCell(Point2I(-1, -1));
      closeMenu();
   }
   Parent::onSleep();
}

void GuiMenuBar::setMenuMargins(S32 horizontal, S32 vertical, S32 bitmapToText)
{
   mHorizontalMargin = horizontal;
   mVerticalMargin = vertical;
   mBitmapToTextSpacing = bitmapToText;
}

// ---- Content --------------------------------------------------------------------------------------

GuiMenuBar::Menu* GuiMenuBar::findMenu(const char* name) const
{
   return findByName(mMenus, name);
}

GuiMenuBar::MenuItem* GuiMenuBar::findMenuItem(const Menu* menu, const char* name)
{
   return findByName(menu->items, name);
}

GuiMenuBar::MenuItem* GuiMenuBar::findSubmenuItem(const Menu* menu, const char* itemName,
                                                  const char* submenuItemName)
{
   MenuItem* item = findByName(menu->items, itemName);
   // A plain item gives null just as an unknown name does, so callers cannot tell the two cases
   // apart.
   if (!item || !item->isSubmenu)
   {
      return nullptr;
   }
   if (charIsDigit(itemName[0]))
   {
      const S32 id = strToInt(submenuItemName);
      for (const std::unique_ptr<MenuItem>& sub : item->submenuItems)
      {
         if (sub->id == id)
         {
            return sub.get();
         }
      }
      return nullptr;
   }
   for (const std::unique_ptr<MenuItem>& sub : item->submenuItems)
   {
      if (strCompareNoCase(sub->text.c_str(), submenuItemName) == 0)
      {
         return sub.get();
      }
   }
   return nullptr;
}

void GuiMenuBar::addMenu(const char* text, S32 id)
{
   std::unique_ptr<Menu> menu = std::make_unique<Menu>();
   menu->text = text;
   menu->id = id;
   mMenus.push_back(std::move(menu));
   // The new title has no laid-out bounds until the next onPreRender. Ids and texts are not
   // checked for duplicates here.
   mMenusDirty = true;
}

namespace
{
   std::unique_ptr<GuiMenuBar::MenuItem> makeItem(const char* text, S32 id, const char* accelerator,
                                                  S32 checkGroup)
   {
      std::unique_ptr<GuiMenuBar::MenuItem> item = std::make_unique<GuiMenuBar::MenuItem>();
      item->text = text;
      item->id = id;
      // A null accelerator is stored as empty text, which registerAccelerators skips.
      item->accelerator = accelerator ? accelerator : "";
      // Text starting with a dash makes a disabled item, so menuItemSelected ignores it.
      item->enabled = text[0] != '-';
      item->checkGroup = checkGroup;
      return item;
   }
}

void GuiMenuBar::addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator, S32 checkGroup)
{
   menu->items.push_back(makeItem(text, id, accelerator, checkGroup));
}

bool GuiMenuBar::addSubmenuItem(Menu* menu, MenuItem* item, const char* text, S32 id, const char* accelerator,
                                S32 checkGroup)
{
   // The item must already be marked as a submenu, otherwise nothing is added and the caller gets
   // false.
   if (!item->isSubmenu)
   {
      return false;
   }
   std::unique_ptr<MenuItem> sub = makeItem(text, id, accelerator, checkGroup);
   // parentMenu is the title's menu at the top, not the item that holds the submenu.
   sub->parentMenu = menu;
   item->submenuItems.push_back(std::move(sub));
   return true;
}

// Must run before the menu is destroyed, since the hovered and selected pointers do not own what
// they point to.
void GuiMenuBar::forgetMenu(const Menu* menu)
{
   if (mSelectedMenu == menu)
   {
      mSelectedMenu = nullptr;
   }
   if (mMouseOverMenu == menu)
   {
      mMouseOverMenu = nullptr;
   }
}

void GuiMenuBar::forgetItem(const MenuItem* item)
{
   if (mOpenSubmenuItem == item)
   {
      mOpenSubmenuItem = nullptr;
   }
}

void GuiMenuBar::freeItems(ItemList& items)
{
   // The open submenu pointer is dropped for each item while the items still exist, and only then
   // does clear destroy them.
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      forgetItem(item.get());
   }
   items.clear();
}

bool GuiMenuBar::clearSubmenuItems(MenuItem* item)
{
   if (!item->isSubmenu)
   {
      return false;
   }
   item->submenuItems.clear();
   return true;
}

void GuiMenuBar::clearMenus()
{
   mMenusDirty = true;
   // Items go first, then the pointers to their menu, and the menus themselves are destroyed after
   // the loop. Any Menu or MenuItem pointer a caller still holds is dead afterwards.
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      freeItems(menu->items);
      forgetMenu(menu.get());
   }
   mMenus.clear();
}

void GuiMenuBar::clearMenuItems(Menu* menu)
{
   freeItems(menu->items);
}

// The item must belong to this menu. It is matched by address, so another item with the same id or
// text is left alone, and erasing it destroys it.
void GuiMenuBar::removeMenuItem(Menu* menu, MenuItem* item)
{
   forgetItem(item);
   menu->items.erase(std::find_if(menu->items.begin(), menu->items.end(),
                                  [item](const std::unique_ptr<MenuItem>& held)
                                  { return held.get() == item; }));
}

// The check mark is stored as the item's bitmap, so checking replaces any icon and unchecking
// leaves none. list must be the list that holds the item, because the group is searched only
// there.
void GuiMenuBar::setItemChecked(ItemList& list, MenuItem* item, bool checked)
{
   if (!checked)
   {
      item->bitmapIndex = -1;
      return;
   }
   // Group -1 means the item stands alone. In a real group, items showing the check mark lose it,
   // while those with another bitmap keep theirs.
   if (item->checkGroup != -1)
   {
      for (const std::unique_ptr<MenuItem>& other : list)
      {
         if (other->checkGroup == item->checkGroup && other->bitmapIndex == mCheckmarkBitmapIndex)
         {
            other->bitmapIndex = -1;
         }
      }
   }
   item->bitmapIndex = mCheckmarkBitmapIndex;
}

// ---- Titles ---------------------------------------------------------------------------------------

void GuiMenuBar::onPreRender()
{
   Parent::onPreRender();
   if (!mMenusDirty)
   {
      return;
   }
   mMenusDirty = false;
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   const Vector<RectI>* rects = mProfile ? &mProfile->getBitmapArrayRects() : nullptr;
   S32 x = mPadding;
   const S32 height = mBounds.extent.y;
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
      {
         continue;
      }
      // An index outside the profile's bitmaps is treated like no bitmap, so the title is measured
      // by its text alone.
      const bool bitmap =
         menu->bitmapIndex != -1 && rects && menu->bitmapIndex >= 0 && U32(menu->bitmapIndex) < rects->size();
      const S32 bitmapWidth = bitmap ? (*rects)[U32(menu->bitmapIndex)].extent.x : 0;
      S32 width;
      S32 titleHeight;
      if (!bitmap)
      {
         width = textWidth(font, menu->text) + 2 * mHorizontalMargin;
         titleHeight = height - 2 * mVerticalMargin;
      }
      else if (menu->drawBitmapOnly)
      {
         width = bitmapWidth + 2 * mHorizontalMargin + mBitmapToTextSpacing;
         titleHeight = height + 2 * mVerticalMargin;
      }
      else
      {
         width = textWidth(font, menu->text) + bitmapWidth + 2 * mHorizontalMargin;
         titleHeight = height + 2 * mVerticalMargin;
      }
      // Titles follow each other without gaps, and the padding is used once, before the first.
      // With padding 4, margin 6 and text 40 wide, the first title starts at 4, is 52 wide, and
      // the next one starts at 56. Hidden menus take no room.
      menu->bounds = RectI(x, 0, width, titleHeight);
      x += width;
   }
   // A new layout can move the titles away from the pointer, so hover and selection start afresh
   // with the next mouse event.
   mMouseOverMenu = nullptr;
   mSelectedMenu = nullptr;
}

void GuiMenuBar::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (mProfile)
   {
      const RectI rect(offset, mBounds.extent);
      if (mProfile->mOpaque)
      {
         dgl::drawRectFill(rect, mProfile->mFillColor);
      }
      if (mProfile->mBorder != 0)
      {
         renderProfileBorder(rect, mProfile);
      }
      for (const std::unique_ptr<Menu>& menu : mMenus)
      {
         if (menu->visible)
         {
            renderTitle(*menu, offset);
         }
      }
   }
   // Child controls are drawn even without a profile, and after the titles so that they lie on
   // top.
   renderChildControls(offset, updateRect);
}

// Uses mProfile without a test, so it may be called only when a profile is set, as onRender makes
// sure.
void GuiMenuBar::renderTitle(const Menu& menu, const Point2I& offset)
{
   const RectI r(Point2I(offset.x + menu.bounds.point.x, offset.y + menu.bounds.point.y), menu.bounds.extent);
   const bool selected = &menu == mSelectedMenu;
   // While any menu is selected no title shows as hovered, so at most one title stands out.
   const bool hovered = &menu == mMouseOverMenu && !mSelectedMenu;
   if (menu.drawBorder && selected)
   {
      renderFramedRect(RectI(r.point.x + 1, r.point.y + 1, r.extent.x - 2, r.extent.y - 2),
                       mProfile->mBorderColorHL, mProfile->mFillColorHL);
   }
   else if (menu.drawBorder && hovered)
   {
      renderFramedRect(RectI(r.point.x + 1, r.point.y + 1, r.extent.x - 2, r.extent.y - 2),
                       mProfile->mBorderColor, mProfile->mFillColor);
   }
   GFont* font = mProfile->getFont();
   const S32 textLine = r.point.y + (r.extent.y - (font ? S32(font->getHeight()) : 0)) / 2;
   S32 textX = r.point.x + mHorizontalMargin;
   if (menu.bitmapIndex != -1)
   {
      // A title whose skin lacks its three pieces draws its text only.
      const S32 piece = 3 * menu.bitmapIndex + (selected ? 1 : hovered ? 2 : 0);
      const Vector<RectI>& rects = mProfile->getBitmapArrayRects();
      // Each title owns three pieces in a row: normal, selected and hovered. Index 2 uses pieces
      // 6, 7 and 8, so at least nine must exist. The whole set is tested, not just the piece
      // needed now, so a title does not lose its picture when its state changes.
      if (menu.bitmapIndex >= 0 && U32(3 * menu.bitmapIndex + 2) < rects.size())
      {
         const RectI& source = rects[U32(piece)];
         dgl::clearBitmapModulation();
         dgl::drawBitmapRegion(
            mProfile->getTexture().getRecord(),
            Point2I(r.point.x + mHorizontalMargin, r.point.y + (r.extent.y - source.extent.y) / 2), source);
      }
      if (menu.drawBitmapOnly)
      {
         return;
      }
      textX = r.point.x + mHorizontalMargin + mBitmapToTextSpacing;
   }
   dgl::setBitmapModulation(mProfile->mFontColor);
   if (font)
   {
      dgl::drawText(font, Point2I(textX, textLine), reinterpret_cast<const UTF8*>(menu.text.c_str()),
                    mProfile->mFontColors);
   }
}

GuiMenuBar::Menu* GuiMenuBar::findHitMenu(const Point2I& canvasPoint) const
{
   // Bounds are stored relative to the bar, so the canvas point is converted once before the
   // search.
   const Point2I point = globalToLocalCoord(canvasPoint);
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (menu->visible && menu->bounds.pointInRect(point))
      {
         return menu.get();
      }
   }
   return nullptr;
}

// Does the same test as findHitMenu, but expects a point that is already relative to the bar.
bool GuiMenuBar::takesPressAt(const Point2I& point) const
{
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (menu->visible && menu->bounds.pointInRect(point))
      {
         return true;
      }
   }
   return false;
}

// ---- Mouse and hover ------------------------------------------------------------------------------

void GuiMenuBar::onMouseDown(const GuiEventInfo& event)
{
   // A press beside the titles sets both pointers to null, and onAction is still called.
   mSelectedMenu = mMouseOverMenu = findHitMenu(event.mousePoint);
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseUp(const GuiEventInfo&)
{
   mSelectedMenu = nullptr;
   setUpdate();
}

void GuiMenuBar::onMouseMove(const GuiEventInfo& event)
{
   Menu* hit = findHitMenu(event.mousePoint);
   if (hit == mMouseOverMenu)
   {
      return;
   }
   // Entering a title restarts the hover count, also when coming straight from another title.
   // Moving onto bare bar leaves the count running.
   if (hit)
   {
      mHoverTicks = 0;
      mMouseInMenu = true;
   }
   mMouseOverMenu = hit;
   setUpdate();
}

void GuiMenuBar::onMouseDragged(const GuiEventInfo& event)
{
   Menu* hit = findHitMenu(event.mousePoint);
   // Without this test every small movement inside one title would call onAction again.
   if (hit == mMouseOverMenu)
   {
      return;
   }
   if (hit)
   {
      mHoverTicks = 0;
      mMouseInMenu = true;
   }
   mMouseOverMenu = hit;
   mSelectedMenu = hit;
   setUpdate();
   onAction();
}

void GuiMenuBar::onMouseLeave(const GuiEventInfo&)
{
   if (mMouseOverMenu)
   {
      setUpdate();
   }
   mMouseOverMenu = nullptr;
   // Read before the two fields are reset below. The script call comes last, after the hover state
   // has been put in order.
   const bool tell = mMouseInMenu && mHoverTicks >= mHoverThreshold;
   mMouseInMenu = false;
   mHoverTicks = 0;
   if (tell)
   {
      Con::callMethod(this, 2, "onMouseInMenu", "0");
   }
}

void GuiMenuBar::processTick()
{
   if (!mMouseInMenu)
   {
      return;
   }
   if (mHoverTicks < mHoverThreshold)
   {
      mHoverTicks++;
   }
   else if (mHoverTicks == mHoverThreshold)
   {
      // The extra step past the threshold makes the call happen once per hover. With a threshold
      // of 3, three ticks raise the count to 3, the fourth reports and sets it to 4, and later
      // ticks do nothing.
      mHoverTicks++;
      Con::callMethod(this, 2, "onMouseInMenu", "1");
   }
}

// ---- Accelerators ---------------------------------------------------------------------------------

void GuiMenuBar::registerAccelerators()
{
   Parent::registerAccelerators();
   // Numbering starts again at 1 on each registration. The canvas gets the same number that the
   // item stores, which is how acceleratorKeyPress finds it.
   mNextAcceleratorIndex = 1;
   GuiCanvas* canvas = getRootCanvas();
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      // Only the items directly in a menu are walked, so accelerators of submenu items are not
      // registered. Items of hidden menus do get a number, but the search on a key press passes
      // over them.
      for (const std::unique_ptr<MenuItem>& item : menu->items)
      {
         if (item->accelerator.empty())
         {
            continue;
         }
         EventDescriptor descriptor{};
         ActionMap::createEventDescriptor(item->accelerator.c_str(), &descriptor);
         if (canvas)
         {
            canvas->addAcceleratorKey(this, U32(mNextAcceleratorIndex), descriptor.eventCode,
                                      descriptor.flags);
         }
         // The number is assigned even without a canvas, so the count does not depend on one being
         // present.
         item->acceleratorIndex = mNextAcceleratorIndex++;
      }
   }
}

void GuiMenuBar::acceleratorKeyPress(U32 index)
{
   // The item is found again after "onMenuSelect", which may change or remove it.
   auto find = [this, index](Menu*& menu) -> MenuItem*
   {
      for (const std::unique_ptr<Menu>& candidate : mMenus)
      {
         if (!candidate->visible)
         {
            continue;
         }
         for (const std::unique_ptr<MenuItem>& item : candidate->items)
         {
            if (item->acceleratorIndex == S32(index))
            {
               menu = candidate.get();
               return item.get();
            }
         }
      }
      return nullptr;
   };
   Menu* menu = nullptr;
   // The first search also fills in menu, whose id and text the script call needs. An unknown
   // number or one from a hidden menu ends here without any call.
   if (!find(menu))
   {
      return;
   }
   SimObjectPtr<GuiMenuBar> self(this);
   Con::callMethod(this, 3, "onMenuSelect", Con::getIntArg(menu->id), menu->text.c_str());
   // The script may have deleted the bar, in which case even the second search would read freed
   // memory.
   if (!self)
   {
      return;
   }
   MenuItem* item = find(menu);
   // Visibility is tested only now, so the script can show or hide the item in answer to
   // "onMenuSelect".
   if (item && item->visible)
   {
      menuItemSelected(item, menu);
   }
}

void GuiMenuBar::menuItemSelected(MenuItem* item, Menu* menu)
{
   // Disabled items, separators among them, end here without telling script.
   if (!item->enabled)
   {
      return;
   }
   // Script may remove the menu or item during the call, so copies of the texts are passed.
   // Nothing is read from this control afterwards, so no check for its deletion is needed.
   const std::string menuText = menu->text;
   const std::string itemText = item->text;
   const S32 menuId = menu->id;
   const S32 itemId = item->id;
   // The longest 32-bit value, -2147483648, takes 11 characters and the end mark, so 16 is enough.
   // Separate buffers let both ids be passed in one call.
   char menuIdText[16];
   char itemIdText[16];
   std::snprintf(menuIdText, sizeof(menuIdText), "%d", menuId);
   std::snprintf(itemIdText, sizeof(itemIdText), "%d", itemId);
   Con::callMethod(this, 5, "onMenuItemSelect", menuIdText, menuText.c_str(), itemIdText, itemText.c_str());
}
