/*
 * Keeps a tree of items and flattens its open part into the rows of a grid. Items live in fixed
 * blocks, are named by ids starting at 1 and are joined by parent, first-child and sibling links;
 * a script item carries its own texts, an object item stands for a simulation object. Most edits
 * change the links and then call buildVisibleTree, which walks the tree from mRootItem and refills
 * mVisibleItems; onPreRender repeats that walk every so often. Building, and deleting objects, can
 * remove items in the middle of an operation, so code that continues afterwards checks that its
 * item is still live.
 */
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformString.h"
#include "sim/simSet.h"

#include <algorithm>
#include <charconv>
#include <cstring>

ImplementConsoleClass(GuiTreeViewCtrl);

namespace
{
   constexpr const char* DefaultIconList = "common/gui/images/default:common/gui/images/simgroup:"
                                           "common/gui/images/simgroupClosed:common/gui/images/simgroupSelected:"
                                           "common/gui/images/simgroupSelectedClosed:";
   // A periodic rebuild shows changes of the shown sets, which send no notice.
   constexpr S32 RebuildFrames = 30;
   // Limits for getTextToRoot, in characters: how much of each ancestor's text is used, and how
   // long the whole path may grow.
   constexpr std::size_t AncestorTextLimit = 127;
   constexpr std::size_t PathTextLimit = 1023;
}

GuiTreeViewCtrl::GuiTreeViewCtrl()
{
   mActive = true;
   setGridSize(Point2I(1, 0));
}

GuiTreeViewCtrl::~GuiTreeViewCtrl()
{
   // Drops the items without deleting the objects they show.
   destroyTree();
}

void GuiTreeViewCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("TreeView");
   addField("tabSize", TypeS32, Offset(mTabSize, GuiTreeViewCtrl));
   addField("textOffset", TypeS32, Offset(mTextOffset, GuiTreeViewCtrl));
   addField("fullRowSelect", TypeBool, Offset(mFullRowSelect, GuiTreeViewCtrl));
   addField("itemHeight", TypeS32, Offset(mItemHeight, GuiTreeViewCtrl));
   addField("destroyTreeOnSleep", TypeBool, Offset(mDestroyTreeOnSleep, GuiTreeViewCtrl));
   addField("MouseDragging", TypeBool, Offset(mMouseDragging, GuiTreeViewCtrl));
   addField("MultipleSelections", TypeBool, Offset(mMultipleSelections, GuiTreeViewCtrl));
   addField("DeleteObjectAllowed", TypeBool, Offset(mDeleteObjectAllowed, GuiTreeViewCtrl));
   addField("DragToItemAllowed", TypeBool, Offset(mDragToItemAllowed, GuiTreeViewCtrl));
   endGroup("TreeView");
}

// ---- Item store ------------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::getItem(S32 id) const
{
   // Id 1 sits in slot 0. Id 0 is never an item, so it can stand for the root level or for none;
   // the slot of a freed id holds null, which is returned as it is.
   if (id < 1 || id > S32(mItemTable.size()))
   {
      return nullptr;
   }
   return mItemTable[std::size_t(id - 1)];
}

const std::string& GuiTreeViewCtrl::Item::noText()
{
   // One string for the whole program, so a reference to it stays usable after the call.
   static const std::string empty;
   return empty;
}

// Made on the first write, so an item that is never given a text does not pay for the strings.
GuiTreeViewCtrl::Item::Texts& GuiTreeViewCtrl::Item::writableTexts()
{
   if (!texts)
   {
      texts = std::make_unique<Texts>();
   }
   return *texts;
}

// Gives out the most recently freed id first and takes new storage only when none is free. The
// item comes back without links; the caller has to place it in the tree.
GuiTreeViewCtrl::Item* GuiTreeViewCtrl::allocItem(S32 icon)
{
   Item* item = nullptr;
   if (!mFreeIds.empty())
   {
      const S32 id = mFreeIds.back();
      mFreeIds.pop_back();
      item = &storedItem(id);
      *item = Item();
      // Resetting the whole item, which drops old links, flags and cached widths, wiped the id
      // too.
      item->id = id;
   }
   else
   {
      if (std::size_t(mStoredItems) % ItemBlock == 0)
      {
         // Default-initialised: the members' own initialisers, without zeroing the block first.
         mStore.push_back(std::unique_ptr<Item[]>(new Item[ItemBlock]));
      }
      // The table grows together with mStoredItems, so its size is the highest id given out: with
      // 7 stored, the new item gets id 8 and slot 7. Blocks are not moved when mStore grows, so
      // pointers to older items stay good.
      mItemTable.push_back(nullptr);
      item = &storedItem(++mStoredItems);
      item->id = mStoredItems;
   }
   mItemTable[std::size_t(item->id - 1)] = item;
   item->icon = icon ? icon : DefaultIcon;
   mItemCount++;
   return item;
}

// Frees this one item only. Its children must be gone already, or they would be left pointing at
// it; destroyChildren sees to that.
void GuiTreeViewCtrl::freeItem(Item* item)
{
   unlink(item);
   // From here on getItem no longer finds the id, although the item's memory stays in its block
   // for reuse.
   mItemTable[std::size_t(item->id - 1)] = nullptr;
   mItemCount--;
   mFreeIds.push_back(item->id);
   // The rows keep the item until the next build; they skip items no longer in the tree.
   mSelectedItems.erase(std::remove(mSelectedItems.begin(), mSelectedItems.end(), item), mSelectedItems.end());
   item->texts.reset();
   // The pointer is taken out and cleared first, so the item no longer refers to the object while
   // that is being deleted.
   SimObject* object = item->object;
   item->object = nullptr;
   // Last: deleting the object may run script, which finds the tree consistent.
   if (object && object->isProperlyAdded())
   {
      object->deleteObject();
   }
}

void GuiTreeViewCtrl::destroyChildren(Item* item)
{
   // Collects ids, not pointers, with a stack of its own instead of recursion, so a deep tree
   // cannot exhaust the call stack. Parents come before their descendants: for children B and C,
   // with D below B, the list is B, C, D, and walking it backwards frees D, C, B.
   std::vector<S32> ids;
   std::vector<Item*> pending{item->firstChild};
   while (!pending.empty())
   {
      Item* child = pending.back();
      pending.pop_back();
      for (; child; child = child->next)
      {
         ids.push_back(child->id);
         // A null first child may be pushed; the inner loop then has nothing to do.
         pending.push_back(child->firstChild);
      }
   }
   // Deepest first, each only while it still lives: deleting an object may free other items.
   for (auto id = ids.rbegin(); id != ids.rend(); ++id)
   {
      if (Item* child = getItem(*id))
      {
         freeItem(child);
      }
   }
}

// Unlike freeItem, this only lets go of the objects and deletes none of them, so emptying a tree
// leaves the simulation as it was.
void GuiTreeViewCtrl::destroyTree()
{
   // Newest first: an object keeps its references newest first, so each one released is found
   // at the head of its list, and a large tree goes in time in proportion to its size.
   for (S32 id = mStoredItems; id > 0; --id)
   {
      storedItem(id).object = nullptr;
   }
   for (std::unique_ptr<Item[]>& block : mStore)
   {
      // The blocks are set aside, not freed, because a caller further up may still hold an item
      // pointer; onPreRender frees them.
      mRetired.push_back(std::move(block));
   }
   mStore.clear();
   mStoredItems = 0;
   mItemTable.clear();
   mFreeIds.clear();
   mVisibleItems.clear();
   mSelectedItems.clear();
   mRootItem = nullptr;
   mItemCount = 0;
   mSelectedItemId = 0;
}

// ---- Links -----------------------------------------------------------------------------------------

void GuiTreeViewCtrl::unlink(Item* item)
{
   // Joins the neighbours around the item and moves the head of the chain on if the item was
   // first. The item's own children stay attached, so a moved item takes its subtree with it.
   if (item->previous)
   {
      item->previous->next = item->next;
   }
   if (item->next)
   {
      item->next->previous = item->previous;
   }
   if (item->parent && item->parent->firstChild == item)
   {
      item->parent->firstChild = item->next;
   }
   if (mRootItem == item)
   {
      mRootItem = item->next;
   }
   item->parent = nullptr;
   item->next = nullptr;
   item->previous = nullptr;
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::lastChild(const Item* parent) const
{
   // A null parent means the chain of roots. The walk goes over all the siblings, so appending
   // takes longer as the chain grows.
   Item* child = parent ? parent->firstChild : mRootItem;
   while (child && child->next)
   {
      child = child->next;
   }
   return child;
}

void GuiTreeViewCtrl::appendChild(Item* parent, Item* item)
{
   // Expects an unlinked item: its next link is not reset here and must already be null.
   Item* last = lastChild(parent);
   item->parent = parent;
   if (!last)
   {
      (parent ? parent->firstChild : mRootItem) = item;
      return;
   }
   last->next = item;
   item->previous = last;
}

void GuiTreeViewCtrl::prependChild(Item* parent, Item* item)
{
   // A reference to the chain's head, so the last assignment changes the parent's first child or
   // the root pointer, whichever applies.
   Item*& first = parent ? parent->firstChild : mRootItem;
   item->parent = parent;
   item->next = first;
   item->previous = nullptr;
   if (first)
   {
      first->previous = item;
   }
   first = item;
}

void GuiTreeViewCtrl::insertAfter(Item* previous, Item* item)
{
   // The new item is never first in its chain, so no head pointer changes, and this works among
   // roots as well.
   item->parent = previous->parent;
   item->previous = previous;
   item->next = previous->next;
   if (previous->next)
   {
      previous->next->previous = item;
   }
   previous->next = item;
}

void GuiTreeViewCtrl::insertBefore(Item* target, Item* item)
{
   // Without a previous sibling the target is the head of its chain, and the head pointer has to
   // change too, which insertAfter does not do.
   if (!target->previous)
   {
      prependChild(target->parent, item);
      return;
   }
   insertAfter(target->previous, item);
}

// ---- Kinds, texts and expansion --------------------------------------------------------------------

const char* GuiTreeViewCtrl::getItemText(const Item* item) const
{
   // An object item has no text of its own; callers must be ready for null.
   if (item->isObjectItem())
   {
      Con::error("Tried to get the text for item %d, which is InspectorData!", item->id);
      return nullptr;
   }
   return item->text().c_str();
}

const char* GuiTreeViewCtrl::getItemValue(const Item* item) const
{
   if (item->isObjectItem())
   {
      Con::error("Tried to get the value for item %d, which is InspectorData!", item->id);
      return nullptr;
   }
   return item->value().c_str();
}

SimObject* GuiTreeViewCtrl::getItemObject(const Item* item) const
{
   // The reverse of the text readers: only object items have an object, and even theirs may be
   // null once the object is gone.
   if (!item->isObjectItem())
   {
      Con::error("Tried to get the object for item %d, which is not InspectorData!", item->id);
      return nullptr;
   }
   return item->object;
}

void GuiTreeViewCtrl::setItemText(Item* item, const char* text)
{
   if (item->isObjectItem())
   {
      Con::error("Tried to set text for item %d, which is InspectorData!", item->id);
      return;
   }
   item->writableTexts().text = text ? text : "";
   // labelWidth cannot notice a changed script text by itself, so the stored width is dropped
   // here.
   forgetWidth(item);
}

void GuiTreeViewCtrl::setItemValue(Item* item, const char* value)
{
   if (item->isObjectItem())
   {
      Con::error("Tried to set value for item %d, which is InspectorData!", item->id);
      return;
   }
   item->writableTexts().value = value ? value : "";
   forgetWidth(item);
}

void GuiTreeViewCtrl::setItemObject(Item* item, SimObject* object)
{
   if (!item->isObjectItem())
   {
      Con::error("Tried to set the object for item %d, which is not InspectorData!", item->id);
      return;
   }
   item->object = object;
   forgetWidth(item);
}

bool GuiTreeViewCtrl::isExpanded(const Item* item) const
{
   // An object item's open state is kept in the object, not in the item, so it survives the tree
   // being destroyed and built again.
   if (item->isObjectItem())
   {
      return item->object && item->object->isExpanded();
   }
   return item->has(Item::Expanded);
}

void GuiTreeViewCtrl::setExpanded(Item* item, bool expanded)
{
   if (item->isObjectItem())
   {
      // Without its object there is nowhere to keep the state, and the call does nothing.
      if (item->object)
      {
         item->object->setExpanded(expanded);
      }
      return;
   }
   item->set(Item::Expanded, expanded);
}

bool GuiTreeViewCtrl::isParent(const Item* item) const
{
   if (item->firstChild)
   {
      return true;
   }
   // Items whose children are supplied on demand count as parents before any child item exists: a
   // script item in every case, an object item only while its set has members.
   if (!item->has(Item::VirtualParent))
   {
      return false;
   }
   if (!item->isObjectItem())
   {
      return true;
   }
   const SimSet* set = setOf(item);
   return set && !set->empty();
}

std::string GuiTreeViewCtrl::getDisplayText(const Item* item) const
{
   // Returns a copy because formatDisplayText may answer with the shared mLabel, which the next
   // call overwrites.
   return formatDisplayText(item);
}

const char* GuiTreeViewCtrl::formatDisplayText(const Item* item) const
{
   if (!item->isObjectItem())
   {
      return item->text().c_str();
   }
   SimObject* object = item->object;
   if (!object)
   {
      return "";
   }
   // A 32-bit number takes at most 11 characters with its sign, so 16 are enough and error needs
   // no test. The digits get no terminator, hence the assignment by range.
   char id[16];
   const auto [end, error] = std::to_chars(id, id + sizeof(id), S32(object->getId()));
   mLabel.assign(id, end);
   mLabel += ": ";
   mLabel += object->getClassName();
   // The name wins over the internal name: object 1234 of class SimGroup reads "1234: SimGroup -
   // Level" when named Level, and "1234: SimGroup [part]" with only the internal name part.
   if (object->getName() && *object->getName())
   {
      mLabel += " - ";
      mLabel += object->getName();
   }
   else if (object->getInternalName() && *object->getInternalName())
   {
      mLabel += " [";
      mLabel += object->getInternalName();
      mLabel += ']';
   }
   // Sprites and effects show their image map, animation or effect file here once those classes
   // exist; until then they are labelled by id and class alone.
   return mLabel.c_str();
}

S32 GuiTreeViewCtrl::labelWidth(Item* item, GFont* font)
{
   // A new session number makes the stored widths of all items out of date at once, without
   // visiting them.
   if (font != mWidthFont)
   {
      mWidthFont = font;
      ++mWidthSession;
   }
   const SimObject* object = item->isObjectItem() ? static_cast<SimObject*>(item->object) : nullptr;
   const StringTableEntry name = object ? object->getName() : nullptr;
   const StringTableEntry internalName = object ? object->getInternalName() : nullptr;
   // Names are string table entries, so comparing pointers is enough to see that an object was
   // renamed. For a script item both are null, and only the session number can ask for a new
   // measurement.
   if (item->widthSession != mWidthSession || item->measuredName != name || item->measuredInternalName != internalName)
   {
      item->textWidth = S32(font->getTextWidth(reinterpret_cast<const UTF8*>(formatDisplayText(item))));
      item->widthSession = mWidthSession;
      item->measuredName = name;
      item->measuredInternalName = internalName;
   }
   return item->textWidth;
}

S32 GuiTreeViewCtrl::getRowOf(const Item* item) const
{
   // A linear search through the rows; items under a collapsed parent are not among them and give
   // -1.
   const auto found = std::find(mVisibleItems.begin(), mVisibleItems.end(), item);
   return found == mVisibleItems.end() ? -1 : S32(found - mVisibleItems.begin());
}

// ---- Script items ----------------------------------------------------------------------------------

S32 GuiTreeViewCtrl::insertItem(S32 parentId, const char* text, const char* value, const char* iconName,
                                U8 normalImage, U8 expandedImage)
{
   // Parent 0 adds a root. Failures return 0, which is not an item's id.
   if (parentId < 0 || parentId > S32(mItemTable.size()))
   {
      Con::error("GuiTreeViewCtrl::insertItem: invalid parent id!");
      return 0;
   }
   Item* parent = getItem(parentId);
   // The id lies within the table, but its item has been freed.
   if (parentId != 0 && !parent)
   {
      Con::error("GuiTreeViewCtrl::insertItem: parent item invalid!");
      return 0;
   }
   Item* item = allocItem(iconIndexForClassName(iconName));
   item->texts = std::make_unique<Item::Texts>(Item::Texts{text ? text : "", value ? value : ""});
   item->normalImage = normalImage;
   item->expandedImage = expandedImage;
   forgetWidth(item);
   appendChild(parent, item);
   // A new child of a collapsed parent has no row, so filling such a branch costs no rebuild
   // unless one was already pending.
   if (!parent || isExpanded(parent))
   {
      mTreeFlags |= RebuildVisible;
   }
   if (mTreeFlags & RebuildVisible)
   {
      buildVisibleTree(false);
   }
   return item->id;
}

bool GuiTreeViewCtrl::removeItem(S32 id)
{
   // Id 0 empties the tree but spares the objects, whereas removing an item by its id deletes the
   // objects in its branch.
   if (id == 0)
   {
      destroyTree();
      return true;
   }
   Item* item = getItem(id);
   if (!item)
   {
      return false;
   }
   destroyChildren(item);
   // Deleting an object below may already have taken this item out, so it is tested before being
   // freed.
   if (isLive(item))
   {
      freeItem(item);
   }
   // When buildItem calls this during a build, the call returns at once and the outer walk carries
   // on.
   buildVisibleTree(false);
   return true;
}

bool GuiTreeViewCtrl::editItem(S32 id, const char* text, const char* value)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::editItem: invalid item id!");
      return false;
   }
   if (item->isObjectItem())
   {
      Con::error("GuiTreeViewCtrl::editItem: item %d is inspector data and may not be modified!", id);
      return false;
   }
   // The width is measured again in the rebuild that follows, as both setters drop the stored one.
   setItemText(item, text);
   setItemValue(item, value);
   buildVisibleTree(false);
   return true;
}

void GuiTreeViewCtrl::moveItemUp(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::moveItemUp: invalid item id!");
      return;
   }
   // Taken before unlink, which clears the item's links. A first sibling cannot move up, and root
   // items are refused too.
   Item* previous = item->previous;
   if (!previous || !item->parent)
   {
      Con::error("GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!");
      return;
   }
   unlink(item);
   insertBefore(previous, item);
   // The set's order follows the items, as it does when an item moves down.
   SimSet* set = setAbove(item->parent);
   if (set && item->object && previous->object)
   {
      // Both must stand for objects: script items are not members of the set, so moving past one
      // leaves the set's order alone.
      set->reOrder(item->object, previous->object);
   }
   buildVisibleTree(false);
}

void GuiTreeViewCtrl::moveItemDown(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::moveItemDown: invalid item id!");
      return;
   }
   Item* next = item->next;
   if (!next)
   {
      Con::error("GuiTreeViewCtrl::moveItemDown: no next sibling?");
      return;
   }
   unlink(item);
   // The item goes after its old successor: A, B, C with A moved down becomes B, A, C.
   insertAfter(next, item);
   Item* earlier = item->previous;
   // Looks back past script items for the nearest object item, since only objects have a place in
   // the set. With B, A the call below puts B ahead of A; when no object comes before, the set
   // needs no change.
   while (earlier && !earlier->isObjectItem())
   {
      earlier = earlier->previous;
   }
   SimSet* set = item->parent ? setAbove(item->parent) : nullptr;
   if (set && earlier && item->object && earlier->object)
   {
      set->reOrder(earlier->object, item->object);
   }
   buildVisibleTree(false);
}

bool GuiTreeViewCtrl::setItemExpanded(S32 id, bool expand)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::setItemExpanded: invalid item id!");
      return false;
   }
   // An item already in the wanted state ends here, before any ancestor is touched.
   if (isExpanded(item) == expand)
   {
      return true;
   }
   // Collapsing changes this item alone, while expanding also opens every ancestor, as a row shows
   // only if all those above it are open. The rows themselves change at the next build.
   if (!expand)
   {
      if (item->has(Item::VirtualParent) && !item->isObjectItem())
      {
         onVirtualParentCollapse(item);
      }
      setExpanded(item, false);
      return true;
   }
   for (Item* at = item; at; at = at->parent)
   {
      if (at->has(Item::VirtualParent) && !at->isObjectItem())
      {
         onVirtualParentExpand(at);
      }
      setExpanded(at, true);
   }
   return true;
}

// Does nothing by default; setItemExpanded and scrollVisible call it before opening a script item
// that supplies its children on demand, and ignore the result.
bool GuiTreeViewCtrl::onVirtualParentExpand(Item*)
{
   return true;
}

bool GuiTreeViewCtrl::onVirtualParentCollapse(Item*)
{
   return true;
}

// ---- Visible rows ----------------------------------------------------------------------------------

void GuiTreeViewCtrl::buildVisibleTree(bool force)
{
   // Building can remove items, and removeItem asks for a build in turn; the flag stops that
   // nested call from clearing the rows under the running walk.
   if (mTreeFlags & BuildingVisible)
   {
      return;
   }
   mTreeFlags |= BuildingVisible;
   // Cleared before the walk, so a request raised during it stays pending.
   mTreeFlags &= ~U32(RebuildVisible);
   mMaxItemWidth = 0;
   mVisibleItems.clear();
   buildChain(mRootItem, 0, force);
   mCellSize = Point2I(mMaxItemWidth + 1, mItemHeight);
   setGridSize(Point2I(1, S32(mVisibleItems.size())));
   syncSelection();
   mTreeFlags &= ~U32(BuildingVisible);
}

void GuiTreeViewCtrl::buildItem(Item* item, S32 level, bool force)
{
   // An inactive or hidden control, or one without a profile, gets no rows; its items are left as
   // they are.
   if (!mActive || !mVisible || !mProfile)
   {
      return;
   }
   // The object was deleted elsewhere, so its item goes, along with everything below it. The
   // pointer must not be used afterwards, which is why buildChain tests it.
   if (item->isObjectItem() && !item->object)
   {
      removeItem(item->id);
      return;
   }
   // A refusal leaves out the item and its whole branch for this build.
   if (item->has(Item::VirtualParent) && !onVirtualParentBuild(item, force))
   {
      return;
   }
   item->tabLevel = U16(level);
   mVisibleItems.push_back(item);
   if (GFont* font = mProfile->getFont())
   {
      const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
      const S32 text = labelWidth(item, font);
      // Text, indentation, the first skin piece and one item height per level: a text of 80 at
      // level 2, with tabs of 16, a piece of 20 and items of 20, needs 80 + 48 + 20 + 60 = 208.
      const S32 width = text + (level + 1) * mTabSize + (pieces.empty() ? 0 : pieces[0].extent.x) +
                        (level + 1) * mItemHeight;
      mMaxItemWidth = std::max(mMaxItemWidth, width);
   }
   // With force the walk also enters collapsed items, and their children get rows too.
   if (!isExpanded(item) && !force)
   {
      return;
   }
   buildChain(item->firstChild, level + 1, force);
}

void GuiTreeViewCtrl::buildChain(Item* first, S32 level, bool force)
{
   for (Item* item = first; item;)
   {
      // Building may remove the item (its object is gone): the walk goes on from its old next.
      Item* next = item->next;
      buildItem(item, level, force);
      // A live item's current next is preferred, as it takes in siblings linked during the build.
      // If both the item and its old successor are gone, this chain ends early.
      item = isLive(item) ? item->next : (isLive(next) ? next : nullptr);
   }
}

bool GuiTreeViewCtrl::scrollVisible(Item* item)
{
   if (item->has(Item::VirtualParent) && !item->isObjectItem())
   {
      onVirtualParentExpand(item);
   }
   // The ancestors are opened first, so they end up expanded even when there is no scroll control
   // and the call fails.
   for (Item* at = item->parent; at; at = at->parent)
   {
      if (at->has(Item::VirtualParent) && !at->isObjectItem())
      {
         onVirtualParentExpand(at);
      }
      setExpanded(at, true);
   }
   GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   if (!scroller)
   {
      Con::warn("GuiTreeViewCtrl::scrollVisible - parent control is not a GuiScrollCtrl!");
      return false;
   }
   // The rows may date from before the ancestors were opened, and the search below needs the
   // item's row.
   buildVisibleTree(false);
   const S32 row = getRowOf(item);
   if (row < 0)
   {
      Con::error("GuiTreeViewCtrl::scrollVisible - was unable to find specified item in visible list!");
      return false;
   }
   // Rows are mItemHeight apart, so row 12 with a height of 20 starts at 240.
   scroller->scrollRectIntoView(0, row * mItemHeight, mMaxItemWidth, mItemHeight);
   return true;
}

void GuiTreeViewCtrl::onPreRender()
{
   // From here on, pointers into a tree destroyed earlier are no longer usable.
   mRetired.clear();
   if (!mRootItem)
   {
      return;
   }
   // The counter has to pass 30, so the rebuild comes on every 31st call.
   if (++mRebuildCounter > RebuildFrames)
   {
      mRebuildCounter = 0;
      buildVisibleTree(false);
   }
}

// ---- Searches --------------------------------------------------------------------------------------

S32 GuiTreeViewCtrl::findItemByName(const char* name) const
{
   // Searches in order of id, not of position in the tree, and skips freed slots; 0 means no
   // match.
   for (const Item* item : mItemTable)
   {
      if (!item)
      {
         continue;
      }
      const char* text = getItemText(item);
      if (text && std::strcmp(text, name) == 0)
      {
         return item->id;
      }
   }
   return 0;
}

const char* GuiTreeViewCtrl::getTextToRoot(S32 id, const char* delimiter) const
{
   const Item* item = getItem(id);
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::getTextToRoot: invalid start item id!");
      return "";
   }
   if (item->isObjectItem())
   {
      Con::error("GuiTreeViewCtrl::getTextToRoot: cannot get text to root of inspector data items");
      return "";
   }
   std::string path = item->text().substr(0, PathTextLimit);
   for (const Item* ancestor = item->parent; ancestor; ancestor = ancestor->parent)
   {
      // Built from the item upwards, so "c" below "b" below "a" with "/" gives "a/b/c". A path
      // over the limit loses characters at its end, where the item's own text is.
      path = ancestor->text().substr(0, AncestorTextLimit) + delimiter + path;
      path.resize(std::min(path.size(), PathTextLimit));
   }
   // The string table keeps the text, so the pointer remains good after path is gone.
   return StringTable::insert(path.c_str(), true);
}

void GuiTreeViewCtrl::buildIconTable(const char* icons)
{
   std::string list = icons ? icons : DefaultIconList;
   // Anything from the first tab on is ignored; without a tab the whole list is kept.
   list = list.substr(0, list.find('\t'));
   U32 index = 0;
   std::size_t start = 0;
   // Stops when the table is full or the text is used up, so a ':' at the very end adds no icon.
   // An empty name between two colons still takes a slot, which keeps the later icons in place;
   // slots past the list keep what they had.
   while (index < IconCount && start < list.size())
   {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos)
      {
         end = list.size();
      }
      const std::string name = list.substr(start, end - start);
      mIconTable[index++] = TextureRef(TextureManager::loadTexture(name.c_str(), BitmapKeepTexture, false));
      start = end + 1;
   }
}

// ---- Life ------------------------------------------------------------------------------------------

bool GuiTreeViewCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // Rows are drawn from the skin: without one the control stays asleep (and is deleted).
   if (mProfile->createBitmapArray() <= 0)
   {
      // The parent has already woken and has to be put back to sleep before reporting failure.
      Parent::onSleep();
      return false;
   }
   if (mDestroyTreeOnSleep)
   {
      destroyTree();
      // Both callbacks below may delete the control, so self is tested after each before a member
      // is used.
      SimObjectPtr<GuiTreeViewCtrl> self(this);
      Con::callMethod(this, 1, "onWake");
      if (!self)
      {
         return false;
      }
      const bool defined = strToBool(Con::callMethod(this, 1, "onDefineIcons"));
      if (!self)
      {
         return false;
      }
      // Script that defines its own icons returns true; otherwise the default list is loaded.
      if (!defined)
      {
         buildIconTable(nullptr);
      }
   }
   // The profile's font may have been let go and another made in its place while asleep.
   ++mWidthSession;
   if (mProfile->mAutoSizeHeight)
   {
      const Vector<RectI>& pieces = mProfile->getBitmapArrayRects();
      GFont* font = mProfile->getFont();
      // A row must hold both the text and the skin's first piece: a font height of 14 and a piece
      // of 18 give 18.
      mItemHeight = std::max(font ? S32(font->getHeight()) : 0, pieces.empty() ? 0 : pieces[0].extent.y);
   }
   return true;
}

void GuiTreeViewCtrl::onSleep()
{
   Parent::onSleep();
   if (mDestroyTreeOnSleep)
   {
      // Happens after the parent's sleep, and leaves the shown objects alive.
      destroyTree();
   }
}

// ---- Script interface ------------------------------------------------------------------------------

ConsoleMethod(GuiTreeViewCtrl, insertItem, S32, 4, 8,
              "(parent, name, [value], [icon], [normalImage], [expandedImage]) Adds a script item; its id.")
{
   // Left-out arguments become empty text or image 0. Image numbers are cut to 8 bits, so 256
   // becomes 0.
   return object->insertItem(strToInt(argv[2]), argv[3], argc > 4 ? argv[4] : "", argc > 5 ? argv[5] : "",
                             argc > 6 ? U8(strToInt(argv[6])) : 0, argc > 7 ? U8(strToInt(argv[7])) : 0);
}

ConsoleMethod(GuiTreeViewCtrl, removeItem, bool, 3, 3,
              "(item) Removes the item and everything below it. An object item deletes its object and "
              "every object below it.")
{
   return object->removeItem(strToInt(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, removeAllChildren, void, 3, 3, "(parent) Removes everything below the item.")
{
   if (GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2])))
   {
      // The item itself stays; only its branch is freed, and object items in it delete their
      // objects.
      object->destroyChildren(item);
   }
}

ConsoleMethod(GuiTreeViewCtrl, clear, void, 2, 2, "() Empties the tree.")
{
   // Id 0 asks for the whole tree, whose objects are kept.
   object->removeItem(0);
}

ConsoleMethod(GuiTreeViewCtrl, editItem, bool, 5, 5, "(item, newText, newValue) Changes a script item.")
{
   return object->editItem(strToInt(argv[2]), argv[3], argv[4]);
}

ConsoleMethod(GuiTreeViewCtrl, getItemText, const char*, 3, 3, "(item) The item's text.")
{
   const GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2]));
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::getItemText: invalid item id!");
      return "";
   }
   const char* text = object->getItemText(item);
   // Object items give null here, which script sees as an empty string.
   return text ? Con::copyToReturnBuffer(text) : "";
}

ConsoleMethod(GuiTreeViewCtrl, getItemValue, const char*, 3, 3, "(item) The item's value; an object's id.")
{
   const GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2]));
   if (!item)
   {
      Con::error("GuiTreeViewCtrl::getItemValue: invalid item id!");
      return "";
   }
   // Tested first, because an object item's value is its object's id, not a stored text.
   if (item->isObjectItem())
   {
      return item->object ? Con::getIntArg(S32(item->object->getId())) : "";
   }
   return Con::copyToReturnBuffer(item->value().c_str());
}

ConsoleMethod(GuiTreeViewCtrl, getFirstRootItem, S32, 2, 2, "() The first root's id, 0 when empty.")
{
   return object->getRootItem() ? object->getRootItem()->id : 0;
}

namespace
{
   // The link is passed as a pointer to member, so one function serves the four getters below.
   // Both a bad id and a missing neighbour give 0, but only the bad id is reported.
   S32 linkId(GuiTreeViewCtrl* tree, const char* idText, const char* error,
              GuiTreeViewCtrl::Item* GuiTreeViewCtrl::Item::* link)
   {
      const GuiTreeViewCtrl::Item* item = tree->getItem(strToInt(idText));
      if (!item)
      {
         Con::error("%s", error);
         return 0;
      }
      const GuiTreeViewCtrl::Item* linked = item->*link;
      return linked ? linked->id : 0;
   }
}

ConsoleMethod(GuiTreeViewCtrl, getChild, S32, 3, 3, "(item) The first child's id, 0 when none.")
{
   return linkId(object, argv[2], "GuiTreeViewCtrl::getChild: invalid item id!", &GuiTreeViewCtrl::Item::firstChild);
}

ConsoleMethod(GuiTreeViewCtrl, getParent, S32, 3, 3, "(item) The parent's id, 0 when none.")
{
   return linkId(object, argv[2], "GuiTreeViewCtrl::getParent: invalid item id!", &GuiTreeViewCtrl::Item::parent);
}

ConsoleMethod(GuiTreeViewCtrl, getNextSibling, S32, 3, 3, "(item) The next sibling's id, 0 when none.")
{
   return linkId(object, argv[2], "GuiTreeViewCtrl::getNextSibling: invalid item id!", &GuiTreeViewCtrl::Item::next);
}

ConsoleMethod(GuiTreeViewCtrl, getPrevSibling, S32, 3, 3, "(item) The previous sibling's id, 0 when none.")
{
   return linkId(object, argv[2], "GuiTreeViewCtrl::getPrevSibling: invalid item id!",
                 &GuiTreeViewCtrl::Item::previous);
}

ConsoleMethod(GuiTreeViewCtrl, getItemCount, S32, 2, 2, "() The number of items.")
{
   return object->getItemCount();
}

ConsoleMethod(GuiTreeViewCtrl, findItemByName, S32, 3, 3, "(name) The first script item with that text.")
{
   return object->findItemByName(argv[2]);
}

ConsoleMethod(GuiTreeViewCtrl, getTextToRoot, const char*, 4, 4,
              "(item, delimiter) The texts from the root down to the item.")
{
   return object->getTextToRoot(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(GuiTreeViewCtrl, expandItem, bool, 3, 4, "(item, [expand]) Expands or collapses the item.")
{
   // Without the third argument the item is expanded.
   return object->setItemExpanded(strToInt(argv[2]), argc < 4 || strToBool(argv[3]));
}

ConsoleMethod(GuiTreeViewCtrl, scrollVisible, void, 3, 3, "(item) Expands the item's ancestors and shows it.")
{
   if (GuiTreeViewCtrl::Item* item = object->getItem(strToInt(argv[2])))
   {
      object->scrollVisible(item);
   }
}

ConsoleMethod(GuiTreeViewCtrl, buildVisibleTree, void, 3, 3, "(force) Rebuilds the rows.")
{
   // True also gives rows to the children of collapsed items, until the next build without it.
   object->buildVisibleTree(strToBool(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, buildIconTable, bool, 3, 3, "(icons) Loads the icons named, separated by ':'.")
{
   object->buildIconTable(argv[2]);
   return true;
}

ConsoleMethod(GuiTreeViewCtrl, moveItemUp, void, 3, 3, "(item) Swaps the item with its previous sibling.")
{
   object->moveItemUp(strToInt(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, moveItemDown, void, 3, 3, "(item) Swaps the item with its next sibling.")
{
   object->moveItemDown(strToInt(argv[2]));
}

void registerGuiTreeViewObjectMethods();
void registerGuiTreeViewSelectionMethods();

// Covers the methods defined above, then calls the two other functions for the tree's object and
// selection methods, so one call registers all three groups.
void registerGuiTreeViewCtrlMethods()
{
   ConsoleDeclareMethod(GuiTreeViewCtrl, insertItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, removeItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, removeAllChildren);
   ConsoleDeclareMethod(GuiTreeViewCtrl, clear);
   ConsoleDeclareMethod(GuiTreeViewCtrl, editItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getItemText);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getItemValue);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getFirstRootItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getChild);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getParent);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getNextSibling);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getPrevSibling);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getItemCount);
   ConsoleDeclareMethod(GuiTreeViewCtrl, findItemByName);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getTextToRoot);
   ConsoleDeclareMethod(GuiTreeViewCtrl, expandItem);
   ConsoleDeclareMethod(GuiTreeViewCtrl, scrollVisible);
   ConsoleDeclareMethod(GuiTreeViewCtrl, buildVisibleTree);
   ConsoleDeclareMethod(GuiTreeViewCtrl, buildIconTable);
   ConsoleDeclareMethod(GuiTreeViewCtrl, moveItemUp);
   ConsoleDeclareMethod(GuiTreeViewCtrl, moveItemDown);
   registerGuiTreeViewObjectMethods();
   registerGuiTreeViewSelectionMethods();
}
