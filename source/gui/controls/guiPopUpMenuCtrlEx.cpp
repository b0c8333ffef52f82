/*
 * Draws and handles the open list of a drop-down whose rows can include headings, and supplies
 * that list to the pop-up through createListControls. Headings are ordinary entries that share
 * CategoryId, so releasing the mouse and drawing both test a row's id to treat them apart. The
 * list reaches its owner through mPopUp for the script callback, font colours and entry schemes.
 */
#include "gui/controls/guiPopUpMenuCtrlEx.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformString.h"

ImplementConsoleClass(GuiPopUpMenuCtrlEx);

// ---- The open list --------------------------------------------------------------------------------

void GuiPopupTextListCtrlEx::onMouseDown(const GuiEventInfo& event)
{
   // Calls the grid base directly, passing over the handler of GuiPopupTextListCtrl.
   GuiArrayCtrl::onMouseDown(event);
}

void GuiPopupTextListCtrlEx::onMouseUp(const GuiEventInfo& event)
{
   const Point2I cell = cellAt(globalToLocalCoord(event.mousePoint));
   // The range tests come before mList is indexed; a release off the rows fails them and still
   // goes on to chooseRowAt.
   if (isInGrid(cell) && cell.y < S32(mList.size()) &&
       mList[U32(cell.y)].id == GuiPopUpMenuCtrlEx::CategoryId)
   {
      return;
   }
   chooseRowAt(event);
}

void GuiPopupTextListCtrlEx::onMouseMove(const GuiEventInfo& event)
{
   if (mPopUp && mPopUp->isScriptMethod("onHotTrackItem"))
   {
      const Point2I cell = cellAt(globalToLocalCoord(event.mousePoint));
      const bool onRow = isInGrid(cell) && cell.y < S32(mList.size());
      // The script callback may delete this list, so the base handler runs only if the list is
      // still there afterwards.
      SimObjectPtr<GuiPopupTextListCtrlEx> self(this);
      // A heading reports -1 just as empty space does, because CategoryId has that same value.
      Con::callMethod(mPopUp, 2, "onHotTrackItem", Con::getIntArg(onRow ? mList[U32(cell.y)].id : -1));
      if (!self)
      {
         return;
      }
   }
   Parent::onMouseMove(event);
}

bool GuiPopupTextListCtrlEx::hasCategories() const
{
   for (const Entry& row : mList)
   {
      if (row.id == GuiPopUpMenuCtrlEx::CategoryId)
      {
         return true;
      }
   }
   return false;
}

void GuiPopupTextListCtrlEx::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   if (!mProfile || cell.y < 0 || cell.y >= S32(mList.size()))
   {
      return;
   }
   const Entry& row = mList[U32(cell.y)];
   const bool category = row.id == GuiPopUpMenuCtrlEx::CategoryId;
   // Hover wins over selection, and a heading gets no hover fill.
   if (mouseOver && !category)
   {
      dgl::drawRectFill(RectI(offset, mCellSize), ColorI(0, 0, 0, 255));
   }
   else if (selected)
   {
      dgl::drawRectFill(RectI(offset, mCellSize), ColorI(128, 128, 128, 255));
   }
   S32 x = renderSwatch(offset, row.id);
   // This fill comes after the selection fill and the swatch, so on a heading it covers both.
   if (category)
   {
      dgl::drawRectFill(RectI(offset, mCellSize), mProfile->mFillColorHL);
   }
   ColorI color;
   if (mPopUp && mPopUp->getFontColor(color, row.id, selected, mouseOver))
   {
      const GuiPopUpMenuCtrl::Entry* entry = mPopUp->findEntry(row.id);
      // The scheme is read for headings alone: one with scheme 0, as addCategory makes them, takes
      // the profile's highlight font colour, other rows the colour from getFontColor.
      dgl::setBitmapModulation(category && entry->scheme == 0 ? mProfile->mFontColorHL : color);
   }
   // Plain rows move 8 pixels right to sit under their headings, but only in a list that has a
   // heading; rows with a tab keep their place.
   if (row.text.find('\t') == std::string::npos && !category && hasCategories())
   {
      x += 8;
   }
   renderRowText(offset, x, row.text);
}

// ---- The pop-up -----------------------------------------------------------------------------------

void GuiPopUpMenuCtrlEx::initPersistFields()
{
   Parent::initPersistFields();
   addField("hotTrackCallback", TypeBool, Offset(mHotTrackCallback, GuiPopUpMenuCtrlEx), 1, nullptr,
            "Whether to provide a 'onHotTrackItem' callback when a list item is hovered over");
}

GuiPopUpBackgroundCtrl* GuiPopUpMenuCtrlEx::createListControls()
{
   mListCtrl = new GuiPopupTextListCtrlEx(this);
   mScrollCtrl = new GuiScrollCtrl();
   return new GuiPopUpBackgroundCtrl(this);
}

ConsoleMethod(GuiPopUpMenuCtrlEx, addCategory, void, 3, 3, "(text) Adds a category heading.")
{
   object->appendEntry(argv[2], GuiPopUpMenuCtrlEx::CategoryId, 0);
}

ConsoleMethod(GuiPopUpMenuCtrlEx, setSelected, void, 3, 3,
              "(id) Selects the entry with the id, always telling the script.")
{
   object->setSelected(strToInt(argv[2]), true, true);
}

void registerGuiPopUpMenuCtrlExMethods()
{
   ConsoleDeclareMethod(GuiPopUpMenuCtrlEx, addCategory);
   ConsoleDeclareMethod(GuiPopUpMenuCtrlEx, setSelected);
}
