// The tree's selection, held as items for drawing and keys and as ids so that it survives
// rebuilds; its mouse and key input; and its rows drawn from the profile's bitmap array.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/dgl.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
   // Each mask joins two bits, so a test such as modifier & ShiftKeys holds when either bit is
   // set.
   constexpr U8 ShiftKeys = 1 | 2;
   constexpr U8 CtrlKeys = 4 | 8;
   constexpr U8 AltKeys = 16 | 32;
   // getSelectedItemList's result is kept within this many characters.
   constexpr std::size_t SelectionListLimit = 1022;

   // Pieces of the profile's bitmap array; the first one only sets the rows' measure.
   constexpr S32 LastChildPiece = 1;
   // Base of four consecutive pieces. onRenderCell adds 0 to 3 for the item's neighbours, so an
   // expanded parent uses pieces 3 to 6 and a collapsed one 7 to 10. The bases must stay four
   // apart.
   constexpr S32 ExpandedPiece = 3;
   constexpr S32 CollapsedPiece = 7;
   constexpr S32 ContinuationPiece = 11;
   constexpr S32 GlowPiece = 12;
   // Indexes into mIconTable, not into the bitmap array: this 11 and the 11 of ContinuationPiece
   // pick from different tables.
   constexpr S32 HiddenIcon = 11;
   constexpr S32 LockedIcon = 14;

   // Puts a new id at the front, which keeps the list newest first. An id already listed keeps its
   // old place.
   void pushFrontUnique(std::vector<S32>& ids, S32 id)
   {
      if (std::find(ids.begin(), ids.end(), id) == ids.end())
      {
         ids.insert(ids.begin(), id);
      }
   }

   // Takes out one entry, which is enough for a list filled through pushFrontUnique. An id that is
   // not listed changes nothing.
   void eraseFirst(std::vector<S32>& ids, S32 id)
   {
      const auto found = std::find(ids.begin(), ids.end(), id);
      if (found != ids.end())
      {
         ids.erase(found);
      }
   }

   // The object must not be null; callers test the item's object before they come here.
   const char* objectIdText(const SimObject* object)
   {
      return Con::getIntArg(S32(object->getId()));
   }
}

// ---- Selection -------------------------------------------------------------------------------------

bool GuiTreeViewCtrl::isSelectedItem(const Item* item) const
{
   // Compares pointers in the selection list and does not look at the item's Selected flag.
   return std::find(mSelectedItems.begin(), mSelectedItems.end(), item) != mSelectedItems.end();
}

// Takes an item id or an object id. The item lookup comes first, so a number that fits both means
// the item. Selecting runs script callbacks, so the tree and the item are checked again after each
// step that may have removed them.
void GuiTreeViewCtrl::addSelection(S32 id)
{
   Item* item = getItem(id);
   // Becomes null when the tree is deleted, which is how the code after a callback learns that its
   // members are gone.
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   if (!item)
   {
      item = findObjectItem(id);
      if (!item)
      {
         if (!mMultipleSelections)
         {
            clearSelection();
            if (!self)
            {
               return;
            }
         }
         // Nothing shows this id yet. It is remembered alone, and syncSelection selects the item
         // once a visible row matches it.
         pushFrontUnique(mSelectedIds, id);
         return;
      }
      if (isSelectedItem(item))
      {
         return;
      }
   }
   else
   {
      if (!mMultipleSelections)
      {
         // A single-selection tree drops the old selection first. That sends onUnSelect and
         // onClearSelection, and either handler may delete the tree or this item.
         clearSelection();
         if (!self || !isLive(item))
         {
            return;
         }
      }
      // Stored after clearSelection, which empties the id list and would otherwise take this id
      // with it.
      pushFrontUnique(mSelectedIds, id);
   }
   item->set(Item::Selected, true);
   scrollVisible(item);
   if (!isLive(item))
   {
      return;
   }
   // Looks for the same item id rather than the same pointer, so one item is not listed twice.
   const bool present = std::any_of(mSelectedItems.begin(), mSelectedItems.end(),
                                    [item](const Item* selected) { return selected->id == item->id; });
   if (!present)
   {
      mSelectedItems.insert(mSelectedItems.begin(), item);
   }
   // Script hears of additions by object id, so plain items are added without a callback here.
   if (item->isObjectItem() && item->object)
   {
      Con::callMethod(this, 2, "onAddSelection", objectIdText(item->object));
   }
}

void GuiTreeViewCtrl::removeSelection(S32 id)
{
   Item* item = getItem(id);
   if (item)
   {
      eraseFirst(mSelectedIds, item->isObjectItem() && item->object ? S32(item->object->getId()) : id);
   }
   else
   {
      eraseFirst(mSelectedIds, id);
      item = findObjectItem(id);
      if (!item)
      {
         return;
      }
   }
   // The flag and the list have to change together: drawing reads the flag, while keys, drags and
   // drops read the list.
   item->set(Item::Selected, false);
   mSelectedItems.erase(std::remove(mSelectedItems.begin(), mSelectedItems.end(), item), mSelectedItems.end());
   if (item->isObjectItem() && item->object)
   {
      Con::callMethod(this, 2, "onRemoveSelection", objectIdText(item->object));
   }
}

// Selects or deselects by item id or object id and returns whether an item was found. With select
// set, an id without an item is still remembered although the result is false. Deselecting here
// sends onUnSelect, whereas removeSelection sends onRemoveSelection.
bool GuiTreeViewCtrl::setItemSelected(S32 id, bool select)
{
   Item* item = getItem(id);
   if (!item)
   {
      item = findObjectItem(id);
   }
   if (select)
   {
      // Done before the item check so that an id without an item is kept as well. In a
      // single-selection tree clearSelection wipes this entry again, and addSelection then stores
      // the item's id anew.
      pushFrontUnique(mSelectedIds, id);
   }
   else
   {
      eraseFirst(mSelectedIds, item && item->isObjectItem() && item->object ? S32(item->object->getId()) : id);
   }
   if (!item)
   {
      return false;
   }
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   if (select)
   {
      // Passes the item's own id, so the lookup in addSelection succeeds at once even if the
      // caller gave an object id.
      addSelection(item->id);
      if (!self || !isLive(item))
      {
         return true;
      }
      onItemSelected(item);
   }
   else
   {
      item->set(Item::Selected, false);
      mSelectedItems.erase(std::remove(mSelectedItems.begin(), mSelectedItems.end(), item), mSelectedItems.end());
      const bool hasObject = item->isObjectItem() && item->object;
      // Script gets the object's id for an object item and the item id otherwise. The item is not
      // touched after this call, since the handler may remove it.
      Con::callMethod(this, 2, "onUnSelect", hasObject ? objectIdText(item->object) : Con::getIntArg(item->id));
   }
   if (self)
   {
      setUpdate();
   }
   return true;
}

// Deselects from the back of the list through setItemSelected, so each item found there sends its
// onUnSelect. Callers that go on using the tree must hold a SimObjectPtr to it, because those
// handlers and the closing onClearSelection may delete it.
void GuiTreeViewCtrl::clearSelection()
{
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   while (!mSelectedItems.empty())
   {
      const std::size_t before = mSelectedItems.size();
      if (!setItemSelected(mSelectedItems.back()->id, false))
      {
         // No item was found for the id, so setItemSelected removed nothing and the entry has to
         // go here or the loop would meet it again.
         mSelectedItems.pop_back();
      }
      if (!self)
      {
         return;
      }
      // An onUnSelect handler may select something else. With two items, one leaves and the
      // handler adds another, so the size is 2 again; one entry is then dropped here to push the
      // loop forward.
      if (mSelectedItems.size() >= before && !mSelectedItems.empty())
      {
         mSelectedItems.pop_back();
      }
   }
   mSelectedItems.clear();
   // Also forgets ids that had no item, which the loop above does not reach.
   mSelectedIds.clear();
   Con::callMethod(this, 1, "onClearSelection");
}

// Tells script about the new selection: onSelect in either case, then onInspect if the item is not
// a parent. What is needed from the item is read before the first callback, which may remove it.
void GuiTreeViewCtrl::onItemSelected(Item* item)
{
   const S32 id = item->id;
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   const bool parent = isParent(item);
   if (item->isObjectItem())
   {
      // A tracked copy, so that an object deleted by its onSelect handler is not passed on to
      // onInspect.
      SimObjectPtr<SimObject> object = item->object;
      if (object)
      {
         Con::callMethod(this, 2, "onSelect", objectIdText(object));
      }
      if (self && object && !parent)
      {
         Con::callMethod(this, 2, "onInspect", objectIdText(object));
      }
   }
   else
   {
      Con::callMethod(this, 2, "onSelect", Con::getIntArg(id));
      if (self && !parent)
      {
         Con::callMethod(this, 2, "onInspect", Con::getIntArg(id));
      }
   }
   if (self)
   {
      // Set after the callbacks, so a script that calls getSelectedObject from onSelect still gets
      // the earlier item's object.
      mSelectedItemId = id;
   }
}

// Searches the direct children only, ignoring case, and stops at the first match. An unknown
// parent or a value without a match changes nothing.
void GuiTreeViewCtrl::addChildSelectionByValue(S32 parentId, const char* value, bool add)
{
   const Item* parent = getItem(parentId);
   if (!parent)
   {
      return;
   }
   for (Item* child = parent->firstChild; child; child = child->next)
   {
      const char* childValue = getItemValue(child);
      if (childValue && strCompareNoCase(childValue, value) == 0)
      {
         if (add)
         {
            addSelection(child->id);
         }
         else
         {
            removeSelection(child->id);
         }
         // Leaving at once also means that child->next is not read after a callback that may have
         // removed the child.
         return;
      }
   }
}

// Rebuilds the item list from the remembered ids after the rows have changed. An id may name the
// item or its object: if 1500 was stored while object 1500 had no item, the row that later shows
// it is selected here. No callbacks are sent, since the selection itself has not changed.
void GuiTreeViewCtrl::syncSelection()
{
   for (Item* item : mVisibleItems)
   {
      // -1 marks a row without an object, and the test for objectId >= 0 keeps a stored -1 from
      // matching such rows.
      const S32 objectId = item->isObjectItem() && item->object ? S32(item->object->getId()) : -1;
      const auto listed = std::find_if(mSelectedIds.begin(), mSelectedIds.end(), [&](S32 id)
                                       { return id == item->id || (objectId >= 0 && id == objectId); });
      if (listed == mSelectedIds.end())
      {
         continue;
      }
      // Compares both kinds of id again, so an object already selected through one item is not
      // selected a second time through another.
      const bool present = std::any_of(mSelectedItems.begin(), mSelectedItems.end(),
                                       [&](const Item* selected)
                                       {
                                          return selected->id == *listed ||
                                                 (selected->isObjectItem() && selected->object &&
                                                  S32(selected->object->getId()) == *listed);
                                       });
      if (!present)
      {
         item->set(Item::Selected, true);
         mSelectedItems.insert(mSelectedItems.begin(), item);
      }
   }
}

// ---- Hits and hovering -----------------------------------------------------------------------------

S32 GuiTreeViewCtrl::buttonIndex(const Item* item) const
{
   // Object items take the base piece of their state, 3 or 7, and plain items carry an index for
   // each state.
   if (item->isObjectItem())
   {
      return isExpanded(item) ? ExpandedPiece : CollapsedPiece;
   }
   return isExpanded(item) ? item->expandedImage : item->normalImage;
}

// Finds the row and the part of it under a canvas point. True means that item is set and live; on
// false the item is null, though OnRow may be set for a grid cell without an item. Zones run from
// left to right: with tabLevel 2, mTabSize 16 and a button 16 wide, x = 20 is OnIndent, x = 40 is
// OnButton and the text zone starts at 48.
bool GuiTreeViewCtrl::hitTest(const Point2I& canvasPoint, Item*& item, U32& flags)
{
   item = nullptr;
   flags = 0;
   const Point2I local = globalToLocalCoord(canvasPoint);
   const Point2I cell = cellAt(local);
   if (!isInGrid(cell))
   {
      return false;
   }
   flags = OnRow;
   if (cell.y >= S32(mVisibleItems.size()))
   {
      return false;
   }
   item = mVisibleItems[std::size_t(cell.y)];
   // The row list can still hold an item that has since been removed, so the pointer is checked
   // before it is read.
   if (!isLive(item))
   {
      item = nullptr;
      return false;
   }
   S32 left = item->tabLevel * mTabSize;
   if (local.x < left)
   {
      flags |= OnIndent;
      return true;
   }
   const S32 button = buttonIndex(item);
   const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
   // An index outside the bitmap array counts as a button of no width, and the text zone then
   // starts right after the indent.
   if (button >= 0 && button < S32(pieces.size()))
   {
      left += pieces[U32(button)].extent.x;
   }
   if (local.x < left)
   {
      flags |= OnButton;
      return true;
   }
   GFont* font = mProfile->getFont();
   const S32 textWidth = font ? labelWidth(item, font) : 0;
   if (local.x < left + mTextOffset + textWidth)
   {
      flags |= OnText;
   }
   // To the right of the text the flags are just OnRow, which is still a hit.
   return true;
}

// Changes the flags only and asks for no redraw.
void GuiTreeViewCtrl::clearHover(Item* item)
{
   item->set(Item::MouseOverBitmap, false);
   item->set(Item::MouseOverText, false);
}

// Marks the part under the mouse and redraws mMouseOverCell. Callers run Parent::onMouseMove
// first, so that this cell is the one under the event.
void GuiTreeViewCtrl::hoverHit(const GuiEventInfo& event)
{
   Item* item = nullptr;
   U32 flags = 0;
   if (!hitTest(event.mousePoint, item, flags) || !item)
   {
      return;
   }
   item->set(Item::MouseOverBitmap, (flags & OnButton) != 0);
   item->set(Item::MouseOverText, (flags & OnText) != 0);
   redrawCell(mMouseOverCell);
}

void GuiTreeViewCtrl::onMouseMove(const GuiEventInfo& event)
{
   // The old row's flags are cleared before the parent class moves mMouseOverCell on; afterwards
   // the old row could no longer be found.
   const S32 row = mMouseOverCell.y;
   if (row >= 0 && row < S32(mVisibleItems.size()))
   {
      clearHover(mVisibleItems[std::size_t(row)]);
   }
   Parent::onMouseMove(event);
   if (mMouseOverCell.y >= 0 && mMouseOverCell.y < S32(mVisibleItems.size()))
   {
      hoverHit(event);
   }
}

void GuiTreeViewCtrl::onMouseEnter(const GuiEventInfo& event)
{
   Parent::onMouseEnter(event);
   // Runs the move handling as well, so the row under the mouse lights up on entry without waiting
   // for a first move.
   onMouseMove(event);
}

void GuiTreeViewCtrl::onMouseLeave(const GuiEventInfo& event)
{
   // Read before Parent::onMouseLeave, while the hovered cell is still known.
   const S32 row = mMouseOverCell.y;
   if (row >= 0 && row < S32(mVisibleItems.size()))
   {
      clearHover(mVisibleItems[std::size_t(row)]);
   }
   Parent::onMouseLeave(event);
}

// ---- Mouse -----------------------------------------------------------------------------------------

void GuiTreeViewCtrl::onMouseDown(const GuiEventInfo& event)
{
   // A press does one thing to the selection, tried in this order: Ctrl toggles the row, Shift
   // extends the selection, Alt picks the instant group, and a plain press selects. Double clicks
   // and expanding are handled after that, if the item is still there.
   if (!canTakeInput())
   {
      Parent::onMouseDown(event);
      return;
   }
   if (mProfile->mCanKeyFocus)
   {
      becomeFirstResponder();
   }
   mDropRow = 0;
   mDragPosition = 0;
   Item* item = nullptr;
   U32 flags = 0;
   if (!hitTest(event.mousePoint, item, flags) || !item)
   {
      return;
   }
   // Kept apart from the item so that gone() can also notice when the same address holds an item
   // with another id.
   const S32 id = item->id;
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   // Every callback below may delete the tree or the item.
   auto gone = [&] { return !self || !isLive(item) || item->id != id; };

   if (event.modifier & CtrlKeys)
   {
      // Read before the toggle, which flips the flag; the choice of callback further down needs
      // the earlier state.
      const bool selected = item->has(Item::Selected);
      if (selected)
      {
         removeSelection(id);
      }
      else
      {
         addSelection(id);
      }
      if (gone())
      {
         return;
      }
      if (item->isObjectItem() && item->object)
      {
         Con::callMethod(this, 2, selected ? "onRemoveSelection" : "onAddSelection", objectIdText(item->object));
      }
   }
   else if ((event.modifier & ShiftKeys) && !mSelectedItems.empty())
   {
      // The front of the list is the newest selection and serves as the anchor. A hidden anchor
      // gives -1, which max turns into 0; the two then differ and the range is skipped.
      const S32 found = getRowOf(mSelectedItems.front());
      const S32 anchor = std::max(found, 0);
      const S32 row = getRowOf(item);
      if (found == anchor && row >= 0)
      {
         // The range leaves out the anchor, which is selected already. With the anchor at row 5, a
         // press on row 2 gives 2 to 4, one on row 8 gives 6 to 8, and one on row 5 gives 6 to 5,
         // which is empty.
         const S32 first = row < anchor ? row : anchor + 1;
         const S32 last = row < anchor ? anchor - 1 : row;
         // Ids are gathered first because the callbacks below may rebuild mVisibleItems while rows
         // are being selected.
         std::vector<S32> ids;
         for (S32 r = first; r <= last && r < S32(mVisibleItems.size()); r++)
         {
            if (isLive(mVisibleItems[std::size_t(r)]))
            {
               ids.push_back(mVisibleItems[std::size_t(r)]->id);
            }
         }
         for (S32 rowId : ids)
         {
            Item* rowItem = getItem(rowId);
            if (!rowItem || rowItem->has(Item::Selected))
            {
               continue;
            }
            addSelection(rowId);
            if (!self)
            {
               return;
            }
            // Looked up again, since addSelection ran callbacks that may have removed the item.
            rowItem = getItem(rowId);
            if (rowItem && rowItem->isObjectItem() && rowItem->object)
            {
               Con::callMethod(this, 2, "onAddSelection", objectIdText(rowItem->object));
               if (!self)
               {
                  return;
               }
            }
         }
      }
   }
   else if (event.modifier & AltKeys)
   {
      if (item->isObjectItem() && item->object)
      {
         selectInstantGroup(item);
      }
   }
   else if (!(flags & OnButton) && !isSelectedItem(item))
   {
      clearSelection();
      if (!self)
      {
         return;
      }
      setItemSelected(id, true);
   }
   if (gone())
   {
      return;
   }

   // Only a repeated click on the text runs the command; one on the button or the indent does not.
   if ((flags & OnText) && event.mouseClickCount > 1 && mAltConsoleCommand[0])
   {
      Con::evaluate(mAltConsoleCommand);
      if (gone())
      {
         return;
      }
   }
   // Without mFullRowSelect only the button opens and closes a parent.
   if (isParent(item) && (mFullRowSelect || (flags & OnButton)))
   {
      setExpanded(item, !isExpanded(item));
      // Object items are left out here: onVirtualParentBuild fills them from their sets.
      if (item->has(Item::VirtualParent) && !item->isObjectItem())
      {
         onVirtualParentExpand(item);
      }
      scrollVisible(item);
   }
}

// Works out where a drop would land: 0 onto the row, 1 above it, 2 below it. onMouseUp passes this
// on to dropSelection, and onRender draws the marker for 1 and 2.
void GuiTreeViewCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!mMouseDragging || !canTakeInput() || mSelectedItems.empty())
   {
      return;
   }
   // Calls the parent's version directly, which updates the cell under the mouse without this
   // class's own hover handling.
   Parent::onMouseMove(event);
   mouseLock();
   mDragRow = mMouseOverCell.y;
   // Distance from the middle of the row. With mItemHeight 20, row 3 has its middle at 70 and the
   // margin is 20 / 5 = 4: y = 63 gives -7, above; y = 76 gives 6, below; y = 72 gives 2, onto the
   // row.
   const S32 diff = globalToLocalCoord(event.mousePoint).y - (mDragRow * mItemHeight + mItemHeight / 2);
   mDragging = true;
   // Takes the highlight off the row last aimed at, since an above or below position shows a line
   // instead.
   if (mDragHoverRow >= 0 && mDragHoverRow < S32(mVisibleItems.size()))
   {
      clearHover(mVisibleItems[std::size_t(mDragHoverRow)]);
   }
   if (std::abs(diff) > mItemHeight / 5)
   {
      mDragPosition = diff >= 0 ? 2 : 1;
      return;
   }
   mDragPosition = 0;
   mDragHoverRow = mDragRow;
   if (mDragRow >= 0)
   {
      hoverHit(event);
   }
}

void GuiTreeViewCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return;
   }
   // Released before the early returns that follow, so none of them leaves the mouse locked.
   mouseUnlock();
   if (mSelectedItems.empty())
   {
      mDragPosition = 0;
      return;
   }
   if (!mDragging)
   {
      return;
   }
   mDragging = false;
   // A tree that is not editable still tracks the drag but refuses the drop.
   if (!isEditable())
   {
      mDragPosition = 0;
      return;
   }
   // Brings mMouseOverCell up to the release point, which may differ from the last drag event.
   Parent::onMouseMove(event);
   if (mMouseOverCell.y == mDropRow)
   {
      return;
   }
   mDropRow = mMouseOverCell.y;
   Item* target = nullptr;
   U32 flags = 0;
   if (!hitTest(event.mousePoint, target, flags) || !target)
   {
      mDragPosition = 0;
      return;
   }
   clearHover(target);
   dropSelection(target);
   // Reset after the drop, because dropSelection reads the position to choose where items go.
   mDragPosition = 0;
}

// Reports the row to script and leaves the selection as it is. The arguments are the item id, the
// canvas point as "x y" and, for an object item, the object's id.
void GuiTreeViewCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      Parent::onRightMouseDown(event);
      return;
   }
   Item* item = nullptr;
   U32 flags = 0;
   if (!hitTest(event.mousePoint, item, flags) || !item)
   {
      return;
   }
   char point[64];
   strFormat(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   // Copied into a string so that the text does not depend on what getIntArg returned once
   // objectIdText calls it again.
   const std::string itemId = Con::getIntArg(item->id);
   if (item->isObjectItem() && item->object)
   {
      Con::callMethod(this, 4, "onRightMouseDown", itemId.c_str(), point, objectIdText(item->object));
   }
   else
   {
      Con::callMethod(this, 3, "onRightMouseDown", itemId.c_str(), point);
   }
}

// ---- Keys ------------------------------------------------------------------------------------------

void GuiTreeViewCtrl::selectByKey(Item* from, Item* to)
{
   // Moves the selection from one item to the other. The old item is deselected explicitly because
   // a multiple-selection tree would otherwise keep both. Either step may run script that removes
   // the target, so it is looked up by id again before each further use.
   const S32 toId = to->id;
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   setItemSelected(from->id, false);
   if (!self || getItem(toId) != to)
   {
      return;
   }
   setItemSelected(toId, true);
   if (self && getItem(toId) == to)
   {
      scrollVisible(to);
   }
}

// Return and Delete work with any number of selected items, while the arrows need exactly one. The
// result is true when the key is used up and false when an arrow finds nowhere to go; other keys
// go on to the parent class.
bool GuiTreeViewCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return true;
   }
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN)
      {
         if (mAltConsoleCommand[0])
         {
            Con::evaluate(mAltConsoleCommand);
         }
         return true;
      }
      if (event.keyCode == KEY_DELETE && mDeleteObjectAllowed)
      {
         if (!mSelectedItems.empty())
         {
            deleteSelection();
         }
         return true;
      }
      char modifier[16];
      strFormat(modifier, sizeof(modifier), "%d", S32(event.modifier));
      char key[16];
      strFormat(key, sizeof(key), "%d", S32(event.keyCode));
      // Script sees only keys pressed without modifiers, and not Return or a permitted Delete,
      // which have returned by now.
      Con::callMethod(this, 3, "onKeyDown", modifier, key);
      if (!self)
      {
         return true;
      }
   }
   // Checked after the script callback, which may have changed the selection.
   if (mSelectedItems.size() != 1)
   {
      return true;
   }
   Item* item = mSelectedItems.front();
   // The range test relies on the four arrow codes being consecutive, from KEY_LEFT to KEY_DOWN.
   const bool arrow = event.keyCode >= KEY_LEFT && event.keyCode <= KEY_DOWN;
   // With Alt in an editable tree the arrows move the item itself instead of the selection.
   if (arrow && isEditable() && (event.modifier & AltKeys))
   {
      return moveSelectionByKey(item, event.keyCode);
   }
   switch (event.keyCode)
   {
      case KEY_LEFT:
         // The first press closes an open item, and the next one goes to its parent.
         if (isExpanded(item))
         {
            setItemExpanded(item->id, false);
            scrollVisible(item);
            return true;
         }
         if (item->parent)
         {
            selectByKey(item, item->parent);
            return true;
         }
         return false;
      case KEY_UP:
         if (Item* to = item->previous)
         {
            // The row above is the deepest last open descendant of the previous sibling. If A is
            // open and its last child B is closed, Up from the item after A lands on B. The
            // firstChild test keeps lastChild from being asked about an empty parent.
            while (isParent(to) && isExpanded(to) && to->firstChild)
            {
               to = lastChild(to);
            }
            selectByKey(item, to);
            return true;
         }
         if (item->parent)
         {
            selectByKey(item, item->parent);
            return true;
         }
         return false;
      case KEY_RIGHT:
         if (!isParent(item))
         {
            return false;
         }
         // An open parent passes the selection to its first child, and a closed one is only
         // opened.
         if (isExpanded(item))
         {
            if (item->firstChild)
            {
               selectByKey(item, item->firstChild);
            }
            return true;
         }
         setItemExpanded(item->id, true);
         scrollVisible(item);
         return true;
      case KEY_DOWN:
         if (isParent(item) && isExpanded(item) && item->firstChild)
         {
            selectByKey(item, item->firstChild);
            return true;
         }
         // Without open children the next row is the next sibling of the item or of its nearest
         // ancestor that has one. On the tree's last row the climb runs out and the key is not
         // used.
         for (Item* at = item; at; at = at->parent)
         {
            if (at->next)
            {
               selectByKey(item, at->next);
               return true;
            }
         }
         return false;
      default:
         return Parent::onKeyDown(event);
   }
}

// ---- Drawing ---------------------------------------------------------------------------------------

void GuiTreeViewCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   // The rows are drawn inside the batch's own block, which closes before the drop marker and its
   // line width come into play, so the marker lies over the rows.
   dgl::setGlobalAlpha(getAlphaValue());
   {
      // Rows alternate between the skin and the font: the batch draws each once.
      dgl::DrawBatch rows;
      Parent::onRender(offset, updateRect);
   }
   if (mDragPosition == 0 || !mMouseDragging)
   {
      return;
   }
   // Top edge of the row for above, bottom edge for below: with mDragRow 3 and mItemHeight 20 the
   // line is 60 or 80 below the offset.
   const S32 y = offset.y + (mDragPosition == 1 ? mDragRow : mDragRow + 1) * mItemHeight;
   const ColorI grey(128, 128, 128, 255);
   gGL.glLineWidth(2.0f);
   dgl::drawLine(offset.x, y, offset.x + 250, y, grey);
   dgl::drawRotatedSquare(Point2F(F32(offset.x + 125), F32(y)), 6.0f, 90.0f);
   // Puts the line width back, since it is GL state that later drawing would inherit.
   gGL.glLineWidth(1.0f);
}

// Draws one row from left to right: tree lines, glow, button, icons, then the text on its
// background. The last two parameters are ignored; selection and hovering come from the item's
// flags.
void GuiTreeViewCtrl::onRenderCell(Point2I offset, Point2I cell, bool, bool)
{
   if (mVisibleItems.empty() || cell.y < 0 || cell.y >= S32(mVisibleItems.size()) || !mProfile)
   {
      return;
   }
   Item* item = mVisibleItems[std::size_t(cell.y)];
   // An object item whose object is gone leaves its row blank. The icon code below relies on this
   // test when it uses the object without checking it.
   if (!isLive(item) || (item->isObjectItem() && !item->object))
   {
      return;
   }
   // The previous row left its text colour as the modulation, which would tint this row's bitmaps.
   dgl::clearBitmapModulation();
   const TextureRecord* skin = mProfile->getTexture().getRecord();
   const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
   // Pieces that the skin does not have are skipped, so a shorter bitmap array still draws the
   // rest.
   auto drawPiece = [&](S32 index, const Point2I& at)
   {
      if (skin && index >= 0 && index < S32(pieces.size()))
      {
         dgl::drawBitmapRegion(skin, at, pieces[U32(index)]);
      }
   };
   if (mTreeFlags & ShowTreeLines)
   {
      S32 x = offset.x + item->tabLevel * mTabSize;
      const Item* ancestor = item->parent;
      // Goes up the ancestors while stepping one tab to the left, and draws a line where an
      // ancestor has a later sibling to connect to. At tabLevel 2 with mTabSize 16, the parent's
      // column is 16 and the grandparent's 0.
      for (S32 level = item->tabLevel; level > 0 && ancestor; level--, ancestor = ancestor->parent)
      {
         x -= mTabSize;
         if (ancestor->next)
         {
            drawPiece(ContinuationPiece, Point2I(x, offset.y));
         }
      }
   }
   S32 x = offset.x + item->tabLevel * mTabSize;
   const bool parent = isParent(item);
   if (parent && item->has(Item::MouseOverBitmap))
   {
      drawPiece(GlowPiece, Point2I(x, offset.y));
   }
   S32 button = 0;
   if (!parent)
   {
      // A leaf uses piece 1 when it is the last sibling and piece 2 when another follows.
      button = item->next ? LastChildPiece + 1 : LastChildPiece;
   }
   else
   {
      button = isExpanded(item) ? ExpandedPiece : CollapsedPiece;
      // Picks the variant by its connections. For an expanded item, a lone root uses 3, a first
      // root with a sibling below it 4, a last sibling 5, and an item connected both above and
      // below 6.
      if (item->parent || item->previous)
      {
         button += item->next ? 3 : 2;
      }
      else if (item->next)
      {
         button += 1;
      }
   }
   S32 buttonWidth = 0;
   if (button < S32(pieces.size()))
   {
      drawPiece(button, Point2I(x, offset.y));
      buttonWidth = pieces[U32(button)].extent.x;
   }

   // Captures x by reference, so each icon drawn moves the next icon and the text to the right.
   // Index 0 and empty table entries draw nothing and take no room.
   auto drawIcon = [&](S32 index, bool centred)
   {
      if (index <= 0 || index >= S32(IconCount) || !mIconTable[index])
      {
         return;
      }
      const TextureRecord* icon = mIconTable[index].getRecord();
      x += S32(icon->bitmapWidth);
      S32 y = offset.y;
      if (centred && mItemHeight > S32(icon->bitmapHeight))
      {
         // Centres a lower icon in the row: height 16 in a row of 20 moves it down by 2.
         y += (mItemHeight - S32(icon->bitmapHeight)) / 2;
      }
      dgl::drawBitmap(icon, Point2I(x, y));
   };
   if (!item->isObjectItem())
   {
      drawIcon(isExpanded(item) ? item->expandedImage : item->normalImage, true);
   }
   else
   {
      SimObject* object = item->object;
      if (object->isLocked())
      {
         drawIcon(LockedIcon, false);
      }
      if (object->isHidden())
      {
         drawIcon(HiddenIcon, false);
      }
      const bool isSet = dynamic_cast<SimSet*>(object) != nullptr;
      if (parent)
      {
         // The state decides a parent's icon on each draw. It is stored in the item, replacing the
         // one chosen from the class.
         item->icon = isSet && isExpanded(item) ? 1 : 2;
      }
      // Comes after the parent case because the instant group's icons take precedence over it.
      if (item->id == mInstantGroupItemId && isSet)
      {
         item->icon = isExpanded(item) ? 3 : 4;
      }
      drawIcon(item->icon, true);
   }

   x += buttonWidth;
   GFont* font = mProfile->getFont();
   const S32 textWidth = font ? labelWidth(item, font) : 0;
   const RectI textRect(x, offset.y, textWidth + 2 * mTextOffset, mCellSize.y);
   // Selection wins over hovering for the background. For the text colour below, the instant group
   // comes before both.
   if (item->has(Item::Selected))
   {
      dgl::drawRectFill(textRect, mProfile->mFillColorHL);
   }
   else if (item->has(Item::MouseOverText))
   {
      dgl::drawRectFill(textRect, mProfile->mFontColorNA);
   }
   x += mTextOffset;

   const ColorI* color = &mProfile->mFontColor;
   if (item->id == mInstantGroupItemId)
   {
      color = &mProfile->mFontColorHL;
   }
   else if (item->has(Item::Selected))
   {
      color = &mProfile->mFontColorSEL;
   }
   else if (item->has(Item::MouseOverText))
   {
      color = &mProfile->mFontColorHL;
   }
   dgl::setBitmapModulation(*color);
   if (font)
   {
      S32 y = offset.y;
      if (mItemHeight > S32(font->getHeight()))
      {
         y += (mItemHeight - S32(font->getHeight())) / 2;
      }
      dgl::drawText(font, Point2I(x + 2, y), reinterpret_cast<const UTF8*>(formatDisplayText(item)),
                    mProfile->mFontColors);
   }
}

// ---- Script interface ------------------------------------------------------------------------------

ConsoleMethod(GuiTreeViewCtrl, selectItem, bool, 3, 4, "(item, [select]) Selects or deselects the item.")
{
   // Selects when the second argument is left out.
   return object->setItemSelected(strToInt(argv[2]), argc < 4 || strToBool(argv[3]));
}

ConsoleMethod(GuiTreeViewCtrl, addSelection, void, 3, 3, "(id) Adds an item, or an object's item, to the selection.")
{
   object->addSelection(strToInt(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, removeSelection, void, 3, 3, "(id) Takes the item out of the selection.")
{
   object->removeSelection(strToInt(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, addChildSelectionByValue, void, 4, 4,
              "(parent, value) Selects the first child with the value.")
{
   object->addChildSelectionByValue(strToInt(argv[2]), argv[3], true);
}

ConsoleMethod(GuiTreeViewCtrl, removeChildSelectionByValue, void, 4, 4,
              "(parent, value) Deselects the first child with the value.")
{
   object->addChildSelectionByValue(strToInt(argv[2]), argv[3], false);
}

ConsoleMethod(GuiTreeViewCtrl, clearSelection, void, 2, 2, "() Selects nothing.")
{
   object->clearSelection();
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItem, S32, 2, 2, "() The item last selected.")
{
   return object->getSelectedItemId();
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItemsCount, S32, 2, 2, "() The number of selected items.")
{
   // Counts items, so it can be lower than the number of ids in getSelectedItemList, which also
   // holds ids that have no item.
   return S32(object->getSelectedItems().size());
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItemList, const char*, 2, 2, "() The selected ids, newest first.")
{
   std::string list;
   for (S32 id : object->getSelectedIds())
   {
      if (list.size() >= SelectionListLimit)
      {
         Con::error("GuiTreeViewCtrl::getSelectedItemList - Not enough room to return our object list");
         break;
      }
      // A space follows each id, including the last one.
      list += std::to_string(id) + " ";
   }
   // Copied out because the local string ends with this call.
   return Con::copyToReturnBuffer(list.c_str());
}

// Mirrors the ConsoleMethod blocks above one for one, so a method added there needs its line here
// too.
void registerGuiTreeViewSelectionMethods()
{
   ConsoleDeclareMethod(GuiTreeViewCtrl, selectItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, addSelection);
   ConsoleDeclareMethod(GuiTreeViewCtrl, removeSelection);
   ConsoleDeclareMethod(GuiTreeViewCtrl, addChildSelectionByValue);
   ConsoleDeclareMethod(GuiTreeViewCtrl, removeChildSelectionByValue);
   ConsoleDeclareMethod(GuiTreeViewCtrl, clearSelection);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getSelectedItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getSelectedItemsCount);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getSelectedItemList);
}
