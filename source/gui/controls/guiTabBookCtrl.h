#pragma once
// A container that shows one of its tab pages at a time, with a strip of tabs along one side, one
// per page and titled with the page's text. Tabs wrap into more rows (or columns) when they do
// not fit, and every full row is stretched to the book's width. A click on a tab shows its page,
// hides the others and tells scripts through "onTabSelected", which may delete the book. Only
// pages stay children: any other control added to the book moves into the active page.

#include "gui/core/guiTickCtrl.h"

class GuiTabPageCtrl;

class GuiTabBookCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiTabBookCtrl);
   static void initPersistFields();

   enum TabPosition
   {
      AlignTop = 0,
      AlignBottom = 1,
      AlignLeft = 2,
      AlignRight = 3
   };

   GuiTabBookCtrl();

   void resizeTo(const Point2I& position, const Point2I& extent) override;
   void childResized(GuiControl* child) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void setUpdate() override;
   bool onWake() override;
   // A changed TabPosition or TabHeight lays the tabs and pages out before the frame.
   void onPreRender() override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;
   // A page moved out of the book leaves its tab as a deleted page does.
   void removeObject(SimObject* object) override;
   // The tabs.
   bool takesPressAt(const Point2I& point) const override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   // As a press, true when it selected a page; an editor adding into this book then selects the
   // active page.
   bool onMouseDownEditor(const GuiEventInfo& event, const Point2I& offset) override;

   // A new page named "TabBookPage<book id>_0", in the "GuiTabPageProfile" profile.
   void addNewPage();
   // Shows the page and hides every other; "onTabSelected" even when it was shown already.
   void selectPage(GuiTabPageCtrl* page);
   // Out of range does nothing.
   void selectPage(S32 index);
   // Matches titles ignoring case; no match hides every page and keeps the active one.
   void selectPageByName(const char* name);
   // The page of the tab at a point in the book, or null.
   GuiTabPageCtrl* findHitTab(const Point2I& point) const;
   void calculatePageTabs();

   GuiTabPageCtrl* getActivePage() const { return mActivePage; }
   GuiTabPageCtrl* getHoverPage() const { return mHoverTab; }
   const RectI& getPageRect() const { return mPageRect; }
   const RectI& getTabRect() const { return mTabRect; }
   U32 getTabCount() const { return mPages.size(); }
   const RectI& getTabBounds(U32 index) const { return mPages[index].tabRect; }

private:
   struct TabHeaderInfo
   {
      GuiTabPageCtrl* page;
      S32 tabRow;
      S32 tabColumn;
      RectI tabRect;
   };

   bool isVertical() const { return mTabPosition == AlignLeft || mTabPosition == AlignRight; }
   // Along the strip: the title's width with the margins, at least MinTabWidth.
   S32 tabLength(GuiTabPageCtrl* page) const;
   // Spreads the room left in a full row (or column) over its tabs.
   void stretchLine(S32 line, S32 room);
   // Shows the chosen page, or the pages titled title, each becoming the active page with an
   // "onTabSelected", and hides the others.
   void showPages(GuiTabPageCtrl* chosen, const char* title);
   // Takes the page's tab away; a first page becomes active when none is.
   void dropPage(GuiTabPageCtrl* page);
   void renderTab(const Point2I& offset, const TabHeaderInfo& tab);
   // The page whose tab is under the event's point; null off the tab strip.
   GuiTabPageCtrl* tabAt(const GuiEventInfo& event) const;

   RectI mPageRect = RectI(0, 0, 0, 0);
   RectI mTabRect = RectI(0, 0, 0, 0);
   Vector<TabHeaderInfo> mPages;
   GuiTabPageCtrl* mActivePage = nullptr;
   GuiTabPageCtrl* mHoverTab = nullptr;
   S32 mMinTabWidth = 64;
   S32 mTabPosition = AlignTop;
   S32 mLastTabPosition = AlignTop;
   S32 mTabHeight = 24;
   S32 mLastTabHeight = 24;
   S32 mTabMargin = 7;
   bool mHasBitmaps = false;
};
