// Object trees: items that stand for simulation objects, filled lazily from the sets they show,
// and the moves and drops that move their objects between sets.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"
#include "sim/simGroup.h"
#include "sim/simManager.h"
#include "sim/simSet.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace
{
   // One row of the table that gives a class its index into the tree's icons.
   struct ClassIcon
   {
      const char* className;
      S32 icon;
   };

   // Searched from the top by exact name. No name appears twice, so the order of the rows does not
   // affect the result.
   constexpr ClassIcon ClassIcons[] = {
      {"Sky", 23},
      {"Sun", 25},
      {"Lightning", 13},
      {"Water", 28},
      {"WaterBlock", 28},
      {"Terrain", 26},
      {"TerrainBlock", 26},
      {"AudioEmitter", 5},
      {"Precipitation", 21},
      {"ParticleEmitter", 17},
      {"ParticleEmitterNode", 17},
      {"fxSunLight", 10},
      {"fxLight", 8},
      {"fxShapeReplicator", 9},
      {"fxFoliageReplicator", 7},
      {"MissionArea", 16},
      {"Path", 18},
      {"PathMarker", 19},
      {"Marker", 19},
      {"Trigger", 27},
      {"PhysicalZone", 20},
      {"Camera", 6},
      {"SimGroup", 1},
      {"Interior", 12},
      {"InteriorInstance", 12},
      {"TSStatic", 24},
      {"Item", 22},
   };
}

// Matches the whole name, including case, and does not try base classes: "WaterBlock" gives 28,
// while "waterblock" gives DefaultIcon, as does a null name.
S32 GuiTreeViewCtrl::iconIndexForClassName(const char* className)
{
   if (!className)
   {
      return DefaultIcon;
   }
   for (const ClassIcon& entry : ClassIcons)
   {
      if (std::strcmp(entry.className, className) == 0)
      {
         return entry.icon;
      }
   }
   return DefaultIcon;
}

// Accepts a null item. The result is also null for a plain item, for an object that is gone and
// for one that is not a set.
SimSet* GuiTreeViewCtrl::setOf(const Item* item)
{
   return item && item->isObjectItem() ? dynamic_cast<SimSet*>(item->object.getObject()) : nullptr;
}

// Finds the set that an item placed under this one belongs to, starting with the item itself.
// Plain items are passed over, but the search ends at the first object item, even if that is no
// set and the result is null.
SimSet* GuiTreeViewCtrl::setAbove(const Item* item)
{
   for (; item; item = item->parent)
   {
      if (item->isObjectItem())
      {
         return setOf(item);
      }
   }
   return nullptr;
}

// Takes the object out while keeping the order of the other members, which the tree shows as the
// order of its rows.
void GuiTreeViewCtrl::removeFromSet(SimSet* set, SimObject* object)
{
   if (set->empty())
   {
      return;
   }
   // Removing may reorder the rest; the last member goes back to the end.
   SimObject* last = set->last();
   set->removeObject(object);
   // If the removed object was itself the last one, there is nothing to put back.
   if (last != object)
   {
      set->reOrder(last, nullptr);
   }
}

// Used when a plain item moves: it has no object, so the objects shown beneath it change sets
// instead. The recursion passes through nested plain items and stops at object items, whose own
// members stay with them. Without both sets nothing is moved.
void GuiTreeViewCtrl::moveObjectChildren(Item* item, SimSet* newSet, SimSet* oldSet)
{
   if (!newSet || !oldSet)
   {
      return;
   }
   for (Item* child = item->firstChild; child; child = child->next)
   {
      if (!child->isObjectItem())
      {
         moveObjectChildren(child, newSet, oldSet);
      }
      else if (SimObject* object = child->object)
      {
         removeFromSet(oldSet, object);
         newSet->addObject(object);
      }
   }
}

// Walks the whole item table, whose slots may be empty, so the cost grows with the tree. When
// several items show the object, the first slot wins.
GuiTreeViewCtrl::Item* GuiTreeViewCtrl::findObjectItem(S32 objectId) const
{
   for (Item* item : mItemTable)
   {
      if (item && item->isObjectItem() && item->object && S32(item->object->getId()) == objectId)
      {
         return item;
      }
   }
   return nullptr;
}

// Gathers the objects at every depth below the item, but not the item's own. A stack of sibling
// chains replaces recursion; a null firstChild may be pushed, as the inner loop then ends at once.
void GuiTreeViewCtrl::collectSubtreeObjects(const Item* item, std::unordered_set<const SimObject*>& objects) const
{
   std::vector<const Item*> pending{item->firstChild};
   while (!pending.empty())
   {
      const Item* child = pending.back();
      pending.pop_back();
      for (; child; child = child->next)
      {
         if (child->isObjectItem() && child->object)
         {
            objects.insert(child->object.getObject());
         }
         pending.push_back(child->firstChild);
      }
   }
}

// Replaces the old tree with a single root for the set; its members get items when the root is
// built. A null set leaves the tree empty.
void GuiTreeViewCtrl::openObjectTree(SimSet* set, bool okToEdit)
{
   destroyTree();
   mTreeFlags = okToEdit ? (mTreeFlags | EditableObjects) : (mTreeFlags & ~U32(EditableObjects));
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   // Tracked because the onDefineIcons handler may delete the set before its item is made.
   SimObjectPtr<SimSet> shown(set);
   const bool defined = strToBool(Con::callMethod(this, 1, "onDefineIcons"));
   if (!self)
   {
      return;
   }
   // Script that defines its own icons answers true; otherwise the default table is built.
   if (!defined)
   {
      buildIconTable(nullptr);
   }
   if (shown)
   {
      addInspectorDataItem(nullptr, shown);
   }
}

// Creates the item for an object and links it in. A caller adding many members passes the previous
// new item as lastSibling, which must be a child of parent, so the sibling chain is not walked
// each time. Without a parent the item goes in front of the other roots.
GuiTreeViewCtrl::Item* GuiTreeViewCtrl::addInspectorDataItem(Item* parent, SimObject* object, Item* lastSibling)
{
   // An opened set's members are mostly of a few classes, and classes live as long as the
   // program: the last class's icon serves its next object without a walk over the table.
   static const AbstractClassRep* lastClass = nullptr;
   static S32 lastIcon = DefaultIcon;
   const AbstractClassRep* objectClass = object->getClassRep();
   // A missing class record counts as a miss even when the last one was missing too, because null
   // would not tell two classes apart.
   if (!objectClass || objectClass != lastClass)
   {
      lastClass = objectClass;
      lastIcon = iconIndexForClassName(object->getClassName());
   }
   Item* item = allocItem(lastIcon);
   item->set(Item::InspectorData, true);
   // Marks sets as parents before they have any children, which is what lets them be filled
   // lazily.
   item->set(Item::VirtualParent, dynamic_cast<SimSet*>(object) != nullptr);
   setItemObject(item, object);
   if (parent)
   {
      if (lastSibling)
      {
         insertAfter(lastSibling, item);
      }
      else
      {
         appendChild(parent, item);
      }
      // Under a closed parent the new item adds no row, so the visible list may stay as it is.
      if (isExpanded(parent))
      {
         mTreeFlags |= RebuildVisible;
      }
   }
   else
   {
      prependChild(nullptr, item);
      mTreeFlags |= RebuildVisible;
   }
   buildVisibleTree(false);
   return item;
}

// True only if the children are exactly the set's members, in the same order. With members A, B,
// C, the children A, B fail at C, and A, B, C, D fail at the final test. This spares an unchanged
// set the work that follows in onVirtualParentBuild.
bool GuiTreeViewCtrl::childrenShowMembers(const Item* item, SimSet& set)
{
   const Item* child = item->firstChild;
   for (SimObject* member : set)
   {
      if (!child || !child->isObjectItem() || child->object.getObject() != member)
      {
         return false;
      }
      child = child->next;
   }
   return child == nullptr;
}

// Gives a set's item children for those members that have none yet. It returns false only when the
// item's object was gone and the item has been removed, after which the caller must not use it.
bool GuiTreeViewCtrl::onVirtualParentBuild(Item* item, bool force)
{
   if (!item->isObjectItem())
   {
      return true;
   }
   if (!item->object)
   {
      removeItem(item->id);
      return false;
   }
   SimSet* set = setOf(item);
   // A closed set stays unfilled unless forced, so opening a large tree does not create items for
   // its whole depth.
   if (!set || (!isExpanded(item) && !force))
   {
      return true;
   }
   if (childrenShowMembers(item, *set))
   {
      return true;
   }
   // Copied so that the loops below do not hold iterators into the set while items are being
   // created.
   const std::vector<SimObject*> members(set->begin(), set->end());
   Item* last = lastChild(item);
   if (!last)
   {
      // The usual first expansion: nothing is shown yet, and a set holds each member once.
      for (SimObject* member : members)
      {
         last = addInspectorDataItem(item, member, last);
      }
      return true;
   }
   // Large sets are common (a level's root group): the objects already shown are gathered once.
   std::unordered_set<const SimObject*> shown;
   // Takes in the whole subtree, not just the direct children, so a member that sits under a plain
   // item is not shown a second time.
   collectSubtreeObjects(item, shown);
   for (SimObject* member : members)
   {
      // The insert both tests and records: second is false for an object already shown.
      if (shown.insert(member).second)
      {
         last = addInspectorDataItem(item, member, last);
      }
   }
   return true;
}

S32 GuiTreeViewCtrl::getSelectedObject() const
{
   const Item* item = getItem(mSelectedItemId);
   return item && item->isObjectItem() && item->object ? S32(item->object->getId()) : -1;
}

// Goes through getItemObject, whereas findObjectItem considers only object items.
S32 GuiTreeViewCtrl::findItemByObjectId(S32 objectId) const
{
   for (const Item* item : mItemTable)
   {
      if (!item)
      {
         continue;
      }
      const SimObject* object = getItemObject(item);
      if (object && S32(object->getId()) == objectId)
      {
         return item->id;
      }
   }
   return -1;
}

// Climbs the object's groups until one is shown, then opens them on the way back. If object 30 is
// in group 20, 20 is in group 10, and only 10 has an item, opening 10 creates the item for 20, and
// opening 20 creates the one for 30. It fails when an object is unknown or has no group left to
// climb to.
bool GuiTreeViewCtrl::scrollVisibleByObjectId(S32 objectId)
{
   if (!findObjectItem(objectId))
   {
      SimObject* object = Sim::findObjectById(SimObjectId(objectId));
      if (!object || !object->getGroup())
      {
         return false;
      }
      const S32 groupId = S32(object->getGroup()->getId());
      if (!scrollVisibleByObjectId(groupId))
      {
         return false;
      }
      Item* groupItem = findObjectItem(groupId);
      if (!groupItem)
      {
         return false;
      }
      setItemExpanded(groupItem->id, true);
      buildVisibleTree(false);
   }
   // Looked up again, since the item may have been created by the expansion just above.
   Item* item = findObjectItem(objectId);
   if (!item)
   {
      return false;
   }
   scrollVisible(item);
   return true;
}

void GuiTreeViewCtrl::lockSelection(bool lock)
{
   for (Item* item : mSelectedItems)
   {
      if (item->isObjectItem() && item->object)
      {
         item->object->setLocked(lock);
      }
   }
}

// Asks script first, and its handler may change the selection or delete the tree. With items
// selected, those items are removed; with only ids remembered, their objects are deleted directly.
void GuiTreeViewCtrl::deleteSelection()
{
   SimObjectPtr<GuiTreeViewCtrl> self(this);
   Con::callMethod(this, 1, "onDeleteSelection");
   if (!self)
   {
      return;
   }
   if (!mSelectedItems.empty())
   {
      // Ids outlive the items: removing one item may take others with it, and getItem then finds
      // nothing for them.
      std::vector<S32> ids;
      for (const Item* item : mSelectedItems)
      {
         ids.push_back(item->id);
      }
      mSelectedItems.clear();
      for (S32 id : ids)
      {
         Item* item = getItem(id);
         if (!item)
         {
            continue;
         }
         // Sends onUnSelect while the item still exists, so the item has to be looked up again
         // before it is removed.
         setItemSelected(id, false);
         if (!self)
         {
            return;
         }
         item = getItem(id);
         // Roots have no parent and stay in the tree.
         if (item && item->parent)
         {
            removeItem(id);
         }
      }
   }
   else
   {
      // A copy, since deleting objects may change the remembered ids during the loop.
      const std::vector<S32> ids = mSelectedIds;
      for (S32 id : ids)
      {
         if (SimObject* object = Sim::findObjectById(SimObjectId(id)))
         {
            object->deleteObject();
         }
      }
   }
   if (!self)
   {
      return;
   }
   mSelectedIds.clear();
   mSelectedItems.clear();
   Con::callMethod(this, 1, "onObjectDeleteCompleted");
}

void GuiTreeViewCtrl::selectInstantGroup(Item* item)
{
   // Read before the callback, after which the item is not touched again. An object that is not a
   // group sets no variable and sends no callback, but its item id is still recorded.
   const S32 itemId = item->id;
   if (SimGroup* group = dynamic_cast<SimGroup*>(item->object.getObject()))
   {
      const S32 groupId = S32(group->getId());
      Con::setVariable("instantGroup", Con::getIntArg(groupId));
      SimObjectPtr<GuiTreeViewCtrl> self(this);
      Con::callMethod(this, 2, "onInstantGroupSelected", Con::getIntArg(groupId));
      if (!self)
      {
         return;
      }
   }
   mInstantGroupItemId = itemId;
}

// Moves the item in the tree and keeps the sets in step. Left takes it out beside its parent,
// Right puts it into its previous sibling, and Up and Down swap siblings. An arrow counts as used
// even when no move is possible.
bool GuiTreeViewCtrl::moveSelectionByKey(Item* item, U8 keyCode)
{
   switch (keyCode)
   {
      case KEY_LEFT:
      {
         Item* oldParent = item->parent;
         // A child of a root stays where it is, as it would otherwise become a root itself.
         if (!oldParent || !oldParent->parent)
         {
            return true;
         }
         // Worked out from the old parent, because after the move the item's ancestors lead to the
         // new set.
         SimSet* oldSet = setAbove(oldParent);
         unlink(item);
         insertAfter(oldParent, item);
         if (item->object && oldSet)
         {
            removeFromSet(oldSet, item->object);
         }
         SimSet* newSet = setAbove(item->parent);
         if (!item->object)
         {
            moveObjectChildren(item, newSet, oldSet);
         }
         else if (newSet)
         {
            newSet->addObject(item->object);
            // Adding leaves the object at the end of the set. It is then placed by the next
            // sibling that has an object, so that the set's order follows the tree; plain items in
            // between have no place in the set.
            Item* following = item->next;
            while (following && !following->isObjectItem())
            {
               following = following->next;
            }
            if (following && following->object)
            {
               newSet->reOrder(item->object, following->object);
            }
         }
         buildVisibleTree(false);
         scrollVisible(item);
         return true;
      }
      case KEY_UP:
         if (item->previous)
         {
            moveItemUp(item->id);
         }
         scrollVisible(item);
         return true;
      case KEY_RIGHT:
      {
         Item* newParent = item->previous;
         // Without a previous sibling there is no item to move into.
         if (!newParent)
         {
            return true;
         }
         SimSet* oldSet = setAbove(item->parent);
         unlink(item);
         // Opened so that the moved row stays in view under its new parent.
         if (!isExpanded(newParent))
         {
            setItemExpanded(newParent->id, true);
         }
         appendChild(newParent, item);
         if (item->object && oldSet)
         {
            removeFromSet(oldSet, item->object);
         }
         SimSet* newSet = setAbove(newParent);
         if (item->object)
         {
            if (newSet)
            {
               newSet->addObject(item->object);
            }
         }
         else if (oldSet)
         {
            moveObjectChildren(item, newSet, oldSet);
         }
         scrollVisible(item);
         return true;
      }
      case KEY_DOWN:
         if (item->next)
         {
            // Moving down is done by moving the next sibling up.
            moveItemUp(item->next->id);
         }
         scrollVisible(item);
         return true;
      default:
         return false;
   }
}

// Places the selected items around the target according to mDragPosition, then updates the sets:
// an object changes sets only when its parent item changes, while its order can change without
// that.
void GuiTreeViewCtrl::dropSelection(Item* target)
{
   // Refuses the whole drop if the target is a selected item or lies below one, because an item
   // linked beneath itself would form a loop.
   for (const Item* selected : mSelectedItems)
   {
      for (const Item* at = target; at; at = at->parent)
      {
         if (at == selected)
         {
            return;
         }
      }
   }
   Item* receiver = target;
   // A leaf that may not take children passes the drop to its parent.
   if (mDragPosition == 0 && !mDragToItemAllowed && !isParent(target))
   {
      if (!target->parent || !isParent(target->parent))
      {
         return;
      }
      receiver = target->parent;
   }
   // Above a first root there is no place to go: the drop is refused.
   if (mDragPosition == 1 && !target->previous && !target->parent)
   {
      return;
   }
   Item* shown = mDragPosition == 1 && target->previous ? target->previous : target;

   // A copy, because expanding parents inside the loop may change the selection list.
   const std::vector<Item*> moving = mSelectedItems;
   for (Item* item : moving)
   {
      if (!isLive(item) || !isLive(target))
      {
         continue;
      }
      clearHover(item);
      Item* oldParent = item->parent;
      SimSet* oldSet = setAbove(oldParent);
      unlink(item);
      if (mDragPosition == 0)
      {
         prependChild(receiver, item);
      }
      else if (mDragPosition == 1)
      {
         // Read anew for each item, after the unlink, since the item may itself have been the
         // previous one. Dropping a and then b above T, which follows P, gives P, a, b, T.
         if (target->previous)
         {
            insertAfter(target->previous, item);
         }
         else
         {
            prependChild(target->parent, item);
         }
      }
      else if (isParent(target) && isExpanded(target))
      {
         // The line below an open parent lies above its first child, so that is where the item
         // goes.
         prependChild(target, item);
      }
      else if (!target->next && target->parent && target->parent->parent)
      {
         insertAfter(target->parent, item);
      }
      else
      {
         insertAfter(target, item);
      }
      if (item->parent && !isExpanded(item->parent))
      {
         setItemExpanded(item->parent->id, true);
      }
      // Within one parent, membership stays the same and only the order is adjusted below.
      const bool parentChanged = item->parent != oldParent;
      if (item->object && oldSet && parentChanged)
      {
         removeFromSet(oldSet, item->object);
      }
      SimSet* newSet = setAbove(item->parent);
      if (!item->object)
      {
         if (newSet && item->firstChild)
         {
            moveObjectChildren(item, newSet, oldSet);
         }
         continue;
      }
      if (!newSet)
      {
         continue;
      }
      if (parentChanged)
      {
         newSet->addObject(item->object);
      }
      // An item alone in its new parent has no neighbour to be placed by; the others still move.
      Item* neighbour = item->next ? item->next : item->previous;
      if (neighbour && neighbour->object)
      {
         newSet->reOrder(item->object, neighbour->object);
      }
   }
   // The row may have gone during the moves, so it is checked before scrolling.
   if (isLive(shown))
   {
      scrollVisible(shown);
   }
   buildVisibleTree(false);
}

ConsoleMethod(GuiTreeViewCtrl, open, void, 3, 4, "(obj, [okToEdit]) Shows the set; a missing one, the root group.")
{
   SimSet* set = dynamic_cast<SimSet*>(Sim::findObject(argv[2]));
   // Covers both an unknown name and an object that is not a set.
   if (!set)
   {
      set = Sim::getRootGroup();
   }
   // The tree is editable unless the second argument says otherwise.
   object->openObjectTree(set, argc < 4 || strToBool(argv[3]));
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedObject, S32, 2, 2, "() The selected item's object id, -1 when none.")
{
   return object->getSelectedObject();
}

ConsoleMethod(GuiTreeViewCtrl, lockSelection, void, 2, 3, "([lock]) Sets \"locked\" on the selected objects.")
{
   // Without an argument the objects are locked.
   object->lockSelection(argc < 3 || strToBool(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, deleteSelection, void, 2, 2, "() Deletes the selected objects.")
{
   object->deleteSelection();
}

ConsoleMethod(GuiTreeViewCtrl, findItemByObjectId, S32, 3, 3, "(objectId) The item showing the object, -1 when none.")
{
   return object->findItemByObjectId(strToInt(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, scrollVisibleByObjectId, S32, 3, 3,
              "(objectId) Expands the object's groups and shows its item.")
{
   // The bool reaches script as 1 or 0.
   return object->scrollVisibleByObjectId(strToInt(argv[2]));
}

// One line for each ConsoleMethod in the blocks above; the two lists have to be kept in step.
void registerGuiTreeViewObjectMethods()
{
   ConsoleDeclareMethod(GuiTreeViewCtrl, open);
   ConsoleDeclareMethod(GuiTreeViewCtrl, getSelectedObject);
   ConsoleDeclareMethod(GuiTreeViewCtrl, lockSelection);
   ConsoleDeclareMethod(GuiTreeViewCtrl, deleteSelection);
   ConsoleDeclareMethod(GuiTreeViewCtrl, findItemByObjectId);
   ConsoleDeclareMethod(GuiTreeViewCtrl, scrollVisibleByObjectId);
}
