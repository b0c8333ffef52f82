/*
 * Shows one of several pages at a time and draws a strip of tabs along one edge to choose between
 * them. Adding a page records a tab entry, computes the layout, fits the page to the area beside
 * the strip and selects it. calculatePageTabs is the one source of geometry: drawing and mouse
 * handling both read the tab rectangles it stores. Every selection, from mouse, script or a new
 * page, passes through showPages, which may call script. That script may delete the book or its
 * pages, so code that goes on using members afterwards checks a SimObjectPtr first.
 */
#include "gui/controls/guiTabBookCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/controls/guiTabPageCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

ImplementConsoleClass(GuiTabBookCtrl);

namespace
{
   const EnumTable::Entry tabPositionEntries[] = {
      {GuiTabBookCtrl::AlignTop, "Top"},
      {GuiTabBookCtrl::AlignLeft, "Left"},
      {GuiTabBookCtrl::AlignBottom, "Bottom"},
      {GuiTabBookCtrl::AlignRight, "Right"},
   };
   const EnumTable tabPositionTable = {4, tabPositionEntries};

   // The title a script callback gets is a copy of at most this many characters.
   constexpr size_t MaxCallbackTitle = 511;

   // With fewer pieces the book fills its background and tabs with the profile's colours.
   constexpr U32 BackgroundPieces = 20;
   constexpr U32 TabPieces = 9;
   constexpr S32 BackgroundFirstPiece = 19;

   // Three-piece frame states: active, inactive, hovered, for tabs along the top or bottom; the
   // side states follow.
   constexpr S32 ActiveTabState = 1;
   constexpr S32 InactiveTabState = 2;
   constexpr S32 HoverTabState = 3;
   // Added to a state for tabs on the left or right, so a hovered side tab uses 3 + 3 = 6.
   constexpr S32 SideTabStates = 3;

   ColorF toColorF(const ColorI& color)
   {
      return ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
   }

   // Where a text of width textWidth starts along a tab of the given length.
   S32 justifyOffset(S32 justify, S32 length, S32 textWidth)
   {
      // Text too long for its tab starts at the near end, so its beginning stays in place.
      if (textWidth > length)
      {
         return 0;
      }
      // For a length of 100 and a text 40 wide, 1 gives 60 (far end), 2 gives 30 (centred) and
      // other values give 0.
      if (justify == 1)
      {
         return length - textWidth;
      }
      return justify == 2 ? (length - textWidth) / 2 : 0;
   }
}

GuiTabBookCtrl::GuiTabBookCtrl()
{
   mBounds.extent.set(400, 300);
   mIsContainer = true;
   mPages.reserve(12);
}

// These fields are written straight into the members with no setter, so onPreRender compares
// position and height with the last ones used to notice a change.
void GuiTabBookCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("TabPosition", TypeEnum, Offset(mTabPosition, GuiTabBookCtrl), 1, &tabPositionTable);
   addField("TabHeight", TypeS32, Offset(mTabHeight, GuiTabBookCtrl));
   addField("TabMargin", TypeS32, Offset(mTabMargin, GuiTabBookCtrl));
   addField("MinTabWidth", TypeS32, Offset(mMinTabWidth, GuiTabBookCtrl));
}

bool GuiTabBookCtrl::onWake()
{
   // The script's onWake may delete the book.
   SimObjectPtr<GuiTabBookCtrl> self = this;
   if (!Parent::onWake() || !self)
   {
      return false;
   }
   // Stays false without a profile, which is why drawing tests this flag before it asks mProfile
   // for bitmaps.
   mHasBitmaps = mProfile && mProfile->createBitmapArray() > 0;
   return true;
}

// ---- Pages --------------------------------------------------------------------------------------

void GuiTabBookCtrl::addNewPage()
{
   GuiTabPageCtrl* page = new GuiTabPageCtrl();
   setClassField(page, "profile", "GuiTabPageProfile");
   // The page has no id before it is registered, so every page made here ends in "_0".
   char name[64];
   std::snprintf(name, sizeof(name), "TabBookPage%u_%u", unsigned(getId()), unsigned(page->getId()));
   // A page that failed to register has no owner yet, so it is deleted here.
   if (!page->registerObjectNamed(name))
   {
      delete page;
      return;
   }
   addObject(page);
}

// Keeps only pages as direct children. Another control is taken out again and handed to the active
// page, or to the book's parent when there is none.
void GuiTabBookCtrl::onChildAdded(GuiControl* child)
{
   GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(child);
   if (!page)
   {
      Con::warn("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page");
      removeObject(child);
      if (mActivePage)
      {
         mActivePage->addObject(child);
         return;
      }
      Con::warn("GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership of new child "
                "control to, placing on parent");
      if (GuiControl* parent = getParentControl())
      {
         parent->addObject(child);
      }
      return;
   }
   // The order matters: the tab must be in mPages before the layout, and the layout must set
   // mPageRect before the page is sized to it. Row and column stay -1 until then.
   mPages.push_back(TabHeaderInfo{page, -1, -1, RectI(0, 0, 0, 0)});
   calculatePageTabs();
   page->resizeTo(mPageRect.point, mPageRect.extent);
   selectPage(page);
}

// One removal may reach dropPage both from here and from removeObject; the second call finds no
// entry and changes nothing.
void GuiTabBookCtrl::onChildRemoved(GuiControl* child)
{
   if (GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(child))
   {
      dropPage(page);
   }
}

void GuiTabBookCtrl::removeObject(SimObject* object)
{
   // A page deleted by its sleep callback has left its tab already.
   SimObjectPtr<GuiTabPageCtrl> page = dynamic_cast<GuiTabPageCtrl*>(object);
   Parent::removeObject(object);
   if (page)
   {
      dropPage(page);
   }
}

// Compares the pointer without using the page and clears the active and hover pointers, so neither
// is left pointing at a page that has gone. If the active page left, the first remaining one takes
// its place, without the visibility change and callback that showPages would bring.
void GuiTabBookCtrl::dropPage(GuiTabPageCtrl* page)
{
   for (U32 i = 0; i < mPages.size(); ++i)
   {
      if (mPages[i].page == page)
      {
         mPages.erase(i);
         break;
      }
   }
   if (mActivePage == page)
   {
      mActivePage = nullptr;
   }
   if (mHoverTab == page)
   {
      mHoverTab = nullptr;
   }
   if (mPages.empty())
   {
      mActivePage = nullptr;
   }
   else if (!mActivePage)
   {
      mActivePage = mPages[0].page;
   }
}

void GuiTabBookCtrl::selectPage(GuiTabPageCtrl* page)
{
   showPages(page, nullptr);
}

// An index outside the list is ignored; with three pages, 0 to 2 are accepted.
void GuiTabBookCtrl::selectPage(S32 index)
{
   if (index >= 0 && index < S32(mPages.size()))
   {
      selectPage(mPages[U32(index)].page);
   }
}

// Titles are compared without regard to case. If several pages share the title, all of them are
// shown and the last one visited ends up active; if none does, all are hidden and mActivePage
// keeps its value.
void GuiTabBookCtrl::selectPageByName(const char* name)
{
   showPages(nullptr, name);
}

void GuiTabBookCtrl::showPages(GuiTabPageCtrl* chosen, const char* title)
{
   // The callback may delete the book or any page; walk a snapshot and stop with the book.
   std::vector<SimObjectPtr<GuiTabPageCtrl>> pages;
   for (const TabHeaderInfo& tab : mPages)
   {
      pages.emplace_back(tab.page);
   }
   SimObjectPtr<GuiTabBookCtrl> self = this;
   for (const SimObjectPtr<GuiTabPageCtrl>& page : pages)
   {
      // An earlier callback may have deleted this page or moved it to another parent.
      if (!page || page->getParentControl() != this)
      {
         continue;
      }
      const bool shown = chosen ? page == chosen : strCompareNoCase(page->getTitle(), title) == 0;
      if (!shown)
      {
         page->setVisibility(false);
         continue;
      }
      // Set before the callback, so script that asks the book already finds the new page active
      // and visible.
      mActivePage = page;
      page->setVisibility(true);
      if (isScriptMethod("onTabSelected"))
      {
         const std::string copy = std::string(page->getTitle()).substr(0, MaxCallbackTitle);
         Con::callMethod(this, 2, "onTabSelected", copy.c_str());
         if (!self)
         {
            return;
         }
      }
   }
}

// ---- Layout -------------------------------------------------------------------------------------

S32 GuiTabBookCtrl::tabLength(GuiTabPageCtrl* page) const
{
   const char* title = page->getTitle();
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   // An empty title or a missing font counts as no width, leaving the margins and the minimum to
   // decide. With margin 10 and minimum 64, a title 50 wide gives 70 and an empty one 64.
   const S32 width = font && title[0] ? S32(font->getStrWidthPrecise(reinterpret_cast<const UTF8*>(title))) : 0;
   return std::max(width + 2 * mTabMargin, mMinTabWidth);
}

// Shares the space left on a line equally among its tabs. In a room of 300, lengths 80, 90 and 100
// leave 30, so each grows by 10 and the tabs start at 0, 90 and 190.
void GuiTabBookCtrl::stretchLine(S32 line, S32 room)
{
   const bool vertical = isVertical();
   S32 count = 0;
   S32 used = 0;
   for (const TabHeaderInfo& tab : mPages)
   {
      if ((vertical ? tab.tabColumn : tab.tabRow) == line)
      {
         ++count;
         used += vertical ? tab.tabRect.extent.y : tab.tabRect.extent.x;
      }
   }
   // A first tab longer than the book leaves its first line empty.
   if (count == 0)
   {
      return;
   }
   // Whole-number division can leave a few pixels uncovered at the end. The result is negative for
   // a lone tab longer than the room, which is cut down to fit.
   const S32 growth = (room - used) / count;
   S32 shift = 0;
   for (TabHeaderInfo& tab : mPages)
   {
      if ((vertical ? tab.tabColumn : tab.tabRow) != line)
      {
         continue;
      }
      if (vertical)
      {
         tab.tabRect.point.y += shift;
         tab.tabRect.extent.y += growth;
      }
      else
      {
         tab.tabRect.point.x += shift;
         tab.tabRect.extent.x += growth;
      }
      shift += growth;
   }
}

// Places the tabs line by line, then splits the book into strip and page area. With no pages or a
// height of zero or less, it returns and leaves the earlier rectangles as they were.
void GuiTabBookCtrl::calculatePageTabs()
{
   if (mPages.empty() || mTabHeight <= 0)
   {
      return;
   }
   const S32 width = mBounds.extent.x;
   const S32 height = mBounds.extent.y;
   const bool vertical = isVertical();
   const S32 room = vertical ? height : width;
   S32 line = 0;
   S32 along = 0;
   S32 inLine = 0;
   for (TabHeaderInfo& tab : mPages)
   {
      const S32 length = tabLength(tab.page);
      if (along + length > room)
      {
         stretchLine(line, room);
         ++line;
         along = 0;
         inLine = 0;
      }
      switch (mTabPosition)
      {
      case AlignBottom:
         tab.tabRect = RectI(along, height - (line + 1) * mTabHeight, length, mTabHeight);
         break;
      case AlignLeft:
         tab.tabRect = RectI(line * mTabHeight, along, mTabHeight, length);
         break;
      case AlignRight:
         tab.tabRect = RectI(width - (line + 1) * mTabHeight, along, mTabHeight, length);
         break;
      default:
         tab.tabRect = RectI(along, line * mTabHeight, length, mTabHeight);
         break;
      }
      // Side tabs swap the two: a line is a column there, and stretchLine picks its tabs by the
      // same rule.
      tab.tabRow = vertical ? inLine : line;
      tab.tabColumn = vertical ? line : inLine;
      along += length;
      ++inLine;
   }
   // Covers all lines, so two lines of 20 take 40 and a book 300 high with tabs on top leaves 260
   // for the page.
   const S32 strip = (line + 1) * mTabHeight;
   switch (mTabPosition)
   {
   case AlignBottom:
      mTabRect = RectI(0, height - strip, width, strip);
      mPageRect = RectI(0, 0, width, height - strip);
      break;
   case AlignLeft:
      mTabRect = RectI(0, 0, strip, height);
      mPageRect = RectI(strip, 0, width - strip, height);
      break;
   case AlignRight:
      mTabRect = RectI(width - strip, 0, strip, height);
      mPageRect = RectI(0, 0, width - strip, height);
      break;
   default:
      mTabRect = RectI(0, 0, width, strip);
      mPageRect = RectI(0, strip, width, height - strip);
      break;
   }
}

void GuiTabBookCtrl::resizeTo(const Point2I& position, const Point2I& extent)
{
   SimObjectPtr<GuiTabBookCtrl> self = this;
   Parent::resizeTo(position, extent);
   if (!self)
   {
      return;
   }
   calculatePageTabs();
   std::vector<SimObjectPtr<GuiControl>> children;
   // Copied first, because resizing a child can run code that changes the child list.
   for (SimObject* object : *this)
   {
      children.emplace_back(static_cast<GuiControl*>(object));
   }
   for (const SimObjectPtr<GuiControl>& child : children)
   {
      if (child)
      {
         child->resizeTo(mPageRect.point, mPageRect.extent);
      }
      if (!self)
      {
         return;
      }
   }
}

// Pages cannot choose their own bounds; a resized one is put back to the page area.
void GuiTabBookCtrl::childResized(GuiControl* child)
{
   child->resizeTo(mPageRect.point, mPageRect.extent);
}

void GuiTabBookCtrl::setUpdate()
{
   // The base marks the whole book dirty.
   Parent::setUpdate();
   // Laying out on each redraw request picks up changed titles, margins and fonts.
   calculatePageTabs();
}

void GuiTabBookCtrl::onPreRender()
{
   if (mTabPosition == mLastTabPosition && mTabHeight == mLastTabHeight)
   {
      return;
   }
   // Stored before resizeTo, so a nested call sees no change. The resize keeps the book's own
   // bounds and serves to pass the new page area to the children.
   mLastTabPosition = mTabPosition;
   mLastTabHeight = mTabHeight;
   calculatePageTabs();
   resizeTo(mBounds.point, mBounds.extent);
}

// ---- Mouse --------------------------------------------------------------------------------------

GuiTabPageCtrl* GuiTabBookCtrl::findHitTab(const Point2I& point) const
{
   if (mPages.empty() || mTabHeight <= 0)
   {
      return nullptr;
   }
   for (const TabHeaderInfo& tab : mPages)
   {
      if (tab.tabRect.pointInRect(point))
      {
         return tab.page;
      }
   }
   return nullptr;
}

GuiTabPageCtrl* GuiTabBookCtrl::tabAt(const GuiEventInfo& event) const
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   return mTabRect.pointInRect(local) ? findHitTab(local) : nullptr;
}

// Takes a point in the book's own coordinates, whereas tabAt converts from the event's global
// ones. The blank rest of a strip does not count as a hit.
bool GuiTabBookCtrl::takesPressAt(const Point2I& point) const
{
   return mTabRect.pointInRect(point) && findHitTab(point) != nullptr;
}

void GuiTabBookCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (GuiTabPageCtrl* page = tabAt(event))
   {
      selectPage(page);
   }
}

bool GuiTabBookCtrl::onMouseDownEditor(const GuiEventInfo& event, const Point2I&)
{
   SimObjectPtr<GuiTabBookCtrl> self = this;
   GuiTabPageCtrl* page = tabAt(event);
   if (page)
   {
      selectPage(page);
      // The selection callback may have deleted the book, so the press is reported as used without
      // reading another member.
      if (!self)
      {
         return true;
      }
   }
   // Applies even when the press missed the tabs, as long as the editor is adding into this book.
   if (sGuiEditorActive && sActiveGuiEditor && sActiveGuiEditor->getCurrentAddSet() == this && mActivePage)
   {
      sActiveGuiEditor->setSelection(mActivePage);
   }
   return page != nullptr;
}

void GuiTabBookCtrl::onMouseMove(const GuiEventInfo& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   if (mTabRect.pointInRect(local))
   {
      // Becomes null over a blank part of the strip, which ends the highlight.
      mHoverTab = findHitTab(local);
   }
   Parent::onMouseMove(event);
}

void GuiTabBookCtrl::onMouseLeave(const GuiEventInfo&)
{
   mHoverTab = nullptr;
}

// ---- Drawing ------------------------------------------------------------------------------------

void GuiTabBookCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   ColorI saved;
   // Saved here and put back at the end, so the modulation used for the book does not tint what is
   // drawn next.
   dgl::getBitmapModulation(&saved);
   dgl::clearBitmapModulation();
   if (mHasBitmaps && mProfile->hasBitmapArray(BackgroundPieces))
   {
      // Draws nothing unless the skin holds the whole nine-piece background.
      renderBitmapFrame9At(BackgroundFirstPiece, RectI(offset, mBounds.extent), mProfile);
   }
   else if (mProfile)
   {
      dgl::drawRectFill(RectI(offset, mBounds.extent), mProfile->mFillColor);
   }
   // renderTab reads mProfile without a test of its own, so the check has to be made here.
   if (!mPages.empty() && mTabHeight > 0 && mProfile)
   {
      for (const TabHeaderInfo& tab : mPages)
      {
         renderTab(offset, tab);
      }
   }
   renderChildControls(offset, updateRect);
   dgl::setBitmapModulation(toColorF(saved));
}

void GuiTabBookCtrl::renderTab(const Point2I& offset, const TabHeaderInfo& tab)
{
   ColorI saved;
   dgl::getBitmapModulation(&saved);
   const RectI rect(offset.x + tab.tabRect.point.x, offset.y + tab.tabRect.point.y, tab.tabRect.extent.x,
                    tab.tabRect.extent.y);
   const bool vertical = isVertical();
   if (mHasBitmaps && mProfile->hasBitmapArray(TabPieces))
   {
      // The active look wins over hovering, here and in the plain colours below.
      S32 state = tab.page == mActivePage ? ActiveTabState : tab.page == mHoverTab ? HoverTabState : InactiveTabState;
      renderBitmapFrame3(vertical ? state + SideTabStates : state, rect, mProfile);
   }
   else
   {
      const ColorI& fill = tab.page == mActivePage ? mProfile->mFillColor
                           : tab.page == mHoverTab ? mProfile->mFillColorHL
                                                   : mProfile->mFillColorNA;
      dgl::drawRectFill(rect, fill);
   }

   GFont* font = mProfile->getFont();
   const char* title = tab.page->getTitle();
   if (font)
   {
      dgl::setBitmapModulation(toColorF(mProfile->mFontColor));
      const S32 textWidth = S32(font->getStrWidthPrecise(reinterpret_cast<const UTF8*>(title)));
      const S32 fontHeight = S32(font->getHeight());
      Point2I at(rect.point.x + mProfile->mTextOffset.x, rect.point.y + mProfile->mTextOffset.y);
      if (vertical)
      {
         // The turned text extends back from this point by its height, so the font height is added
         // to centre it: a tab 24 wide with a font 14 high gives 14 + 5 = 19, leaving 5 on either
         // side.
         at.x += fontHeight + (rect.extent.x - fontHeight) / 2;
         at.y += justifyOffset(mProfile->mAlignment, rect.extent.y, textWidth);
      }
      else
      {
         at.x += justifyOffset(mProfile->mAlignment, rect.extent.x, textWidth);
         at.y += (rect.extent.y - fontHeight) / 2;
      }
      dgl::drawText(font, at, reinterpret_cast<const UTF8*>(title), mProfile->mFontColors, vertical ? -90.0f : 0.0f);
   }
   dgl::setBitmapModulation(toColorF(saved));
}

// ---- Script interface ---------------------------------------------------------------------------

ConsoleMethod(GuiTabBookCtrl, addPage, void, 2, 2, "() Empty")
{
   object->addNewPage();
}

ConsoleMethod(GuiTabBookCtrl, selectPage, void, 3, 3, "(int pageIndex)")
{
   object->selectPage(strToInt(argv[2]));
}

ConsoleMethod(GuiTabBookCtrl, selectPageName, void, 3, 3, "(pageName)")
{
   object->selectPageByName(argv[2]);
}

void registerGuiTabBookCtrlMethods()
{
   ConsoleDeclareMethod(GuiTabBookCtrl, addPage);
   ConsoleDeclareMethod(GuiTabBookCtrl, selectPage);
   ConsoleDeclareMethod(GuiTabBookCtrl, selectPageName);
}
