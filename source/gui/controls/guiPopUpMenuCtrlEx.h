#pragma once
// The drop-down choice with category rows: entries with the id -1 are headings that a click in
// the open list does not choose (Return still does), and "onHotTrackItem" (id) follows the row
// under the mouse while the list is open. Selecting from script always notifies.

#include "gui/controls/guiPopUpMenuCtrl.h"

class GuiPopupTextListCtrlEx : public GuiPopupTextListCtrl
{
   typedef GuiPopupTextListCtrl Parent;

public:
   explicit GuiPopupTextListCtrlEx(GuiPopUpMenuCtrl* popUp) : Parent(popUp) {}

   // The row under the press is selected at once.
   void onMouseDown(const GuiEventInfo& event) override;
   // A release on a category row leaves the list open.
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

private:
   bool hasCategories() const;
};

class GuiPopUpMenuCtrlEx : public GuiPopUpMenuCtrl
{
   typedef GuiPopUpMenuCtrl Parent;

public:
   ConsoleClass(GuiPopUpMenuCtrlEx);
   static void initPersistFields();

   // The id that marks a category row.
   static constexpr S32 CategoryId = -1;

   GuiPopUpBackgroundCtrl* createListControls() override;

private:
   bool mHotTrackCallback = false;
};
