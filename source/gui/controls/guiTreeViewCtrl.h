#pragma once
// The tree control: one row of an array control per visible item of a tree, with indentation,
// expand buttons and tree lines from the profile's bitmap array, icons, single or multiple
// selection, keyboard walks and drag-and-drop. Script items carry a text and a value; object
// items stand for simulation objects: `open` shows a set, and every item of a set fills itself
// with the set's members while the rows are built.
//
// Object items act on real objects: removing one deletes its object, and moves and drops move
// objects between sets. Any script callback may delete objects, items or the tree itself: items
// are kept alive until the next frame, and walks check that an item is still in the tree.

#include "dgl/textureManager.h"
#include "gui/controls/guiArrayCtrl.h"
#include "sim/simObjectPtr.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class SimSet;

class GuiTreeViewCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   ConsoleClass(GuiTreeViewCtrl);
   static void initPersistFields();

   struct Item
   {
      enum State : U32
      {
         Selected = 1,
         Expanded = 2,
         MouseOverBitmap = 8,
         MouseOverText = 16,
         InspectorData = 32,
         VirtualParent = 64,
      };

      // A script item's text and value. They live apart so that object items stay small: an
      // opened level makes one item per object.
      struct Texts
      {
         std::string text;
         std::string value;
      };

      bool has(U32 bit) const { return (state & bit) != 0; }
      void set(U32 bit, bool on) { state = on ? (state | bit) : (state & ~bit); }
      bool isObjectItem() const { return has(InspectorData); }
      const std::string& text() const { return texts ? texts->text : noText(); }
      const std::string& value() const { return texts ? texts->value : noText(); }
      Texts& writableTexts();

      U32 state = 0;
      S32 id = 0;
      S32 icon = 0;
      // The text's width in the tree's font, valid while widthSession is the tree's and, for an
      // object item, its object keeps the names it was measured with.
      S32 textWidth = 0;
      U32 widthSession = 0;
      U16 tabLevel = 0;
      U8 normalImage = 0;
      U8 expandedImage = 0;
      Item* parent = nullptr;
      Item* firstChild = nullptr;
      Item* next = nullptr;
      Item* previous = nullptr;
      StringTableEntry measuredName = nullptr;
      StringTableEntry measuredInternalName = nullptr;
      std::unique_ptr<Texts> texts;
      SimObjectPtr<SimObject> object;

   private:
      static const std::string& noText();
   };

   // What a point hits in a row.
   enum HitFlags : U32
   {
      OnIndent = 1,
      OnButton = 2,
      OnText = 4,
      OnRow = 8,
   };

   static constexpr S32 DefaultIcon = 29;
   static constexpr U32 IconCount = 32;

   GuiTreeViewCtrl();
   ~GuiTreeViewCtrl() override;

   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   void onMiddleMouseDown(const GuiEventInfo&) override {}
   bool onKeyDown(const GuiEventInfo& event) override;

   virtual bool onVirtualParentBuild(Item* item, bool force);
   virtual bool onVirtualParentExpand(Item* item);
   virtual bool onVirtualParentCollapse(Item* item);
   // "onSelect" and, for items that are not parents, "onInspect".
   virtual void onItemSelected(Item* item);

   // ---- Items (guiTreeViewCtrl.cpp) ----------------------------------------------------------------
   // Null for ids without a live item.
   Item* getItem(S32 id) const;
   S32 getItemCount() const { return mItemCount; }
   Item* getRootItem() const { return mRootItem; }
   // 0 with a console error for a bad parent.
   S32 insertItem(S32 parentId, const char* text, const char* value, const char* iconName, U8 normalImage,
                  U8 expandedImage);
   // Id 0 destroys the tree. An object item's object, and every object below it, is deleted.
   bool removeItem(S32 id);
   bool editItem(S32 id, const char* text, const char* value);
   void moveItemUp(S32 id);
   void moveItemDown(S32 id);
   bool setItemExpanded(S32 id, bool expand);
   void buildVisibleTree(bool force);
   bool scrollVisible(Item* item);
   S32 findItemByName(const char* name) const;
   const char* getTextToRoot(S32 id, const char* delimiter) const;
   // Null takes the default list: names separated by ':', cut at the first tab.
   void buildIconTable(const char* icons);
   void destroyChildren(Item* item);
   void destroyTree();
   bool isParent(const Item* item) const;
   bool isExpanded(const Item* item) const;
   void setExpanded(Item* item, bool expanded);
   std::string getDisplayText(const Item* item) const;
   // The same text in the tree's own buffer, which the next call overwrites: rows are labelled
   // without an allocation each.
   const char* formatDisplayText(const Item* item) const;
   // The width of the row's text in the font, measured again only when the text may differ.
   S32 labelWidth(Item* item, GFont* font);
   const std::vector<Item*>& getVisibleItems() const { return mVisibleItems; }
   S32 getRowOf(const Item* item) const;

   // Kind-checked accessors: a mismatch prints an error and changes nothing.
   const char* getItemText(const Item* item) const;
   const char* getItemValue(const Item* item) const;
   SimObject* getItemObject(const Item* item) const;
   void setItemText(Item* item, const char* text);
   void setItemValue(Item* item, const char* value);
   void setItemObject(Item* item, SimObject* object);

   // ---- Object trees (guiTreeViewObjects.cpp) ------------------------------------------------------
   static S32 iconIndexForClassName(const char* className);
   // A missing set, or an object that is no set, opens the root group.
   void openObjectTree(SimSet* set, bool okToEdit);
   // Appended to the parent's children, after lastSibling when the caller knows the last one.
   Item* addInspectorDataItem(Item* parent, SimObject* object, Item* lastSibling = nullptr);
   S32 getSelectedObject() const;
   S32 findItemByObjectId(S32 objectId) const;
   bool scrollVisibleByObjectId(S32 objectId);
   void lockSelection(bool lock);
   void deleteSelection();
   bool isEditable() const { return (mTreeFlags & EditableObjects) != 0; }

   // ---- Selection (guiTreeViewInput.cpp) -----------------------------------------------------------
   void addSelection(S32 id);
   void removeSelection(S32 id);
   bool setItemSelected(S32 id, bool select);
   void clearSelection();
   void addChildSelectionByValue(S32 parentId, const char* value, bool add);
   S32 getSelectedItemId() const { return mSelectedItemId; }
   const std::vector<Item*>& getSelectedItems() const { return mSelectedItems; }
   const std::vector<S32>& getSelectedIds() const { return mSelectedIds; }
   bool hitTest(const Point2I& canvasPoint, Item*& item, U32& flags);
   bool isDragging() const { return mDragging; }
   S32 getDragPosition() const { return mDragPosition; }

private:
   enum TreeFlags : U32
   {
      RebuildVisible = 1,
      EditableObjects = 4,
      ShowTreeLines = 8,
      BuildingVisible = 16,
   };

   Item* allocItem(S32 icon);
   void freeItem(Item* item);
   void buildItem(Item* item, S32 level, bool force);
   void buildChain(Item* first, S32 level, bool force);
   // The item's text changed: its width is measured again when next needed.
   static void forgetWidth(Item* item) { item->widthSession = 0; }
   // Tree links: item leaves its chain; the others put it into one.
   void unlink(Item* item);
   void appendChild(Item* parent, Item* item);
   void prependChild(Item* parent, Item* item);
   void insertAfter(Item* previous, Item* item);
   void insertBefore(Item* target, Item* item);
   Item* lastChild(const Item* parent) const;
   bool isLive(const Item* item) const { return item && getItem(item->id) == item; }
   // The button picture of a row from the profile's bitmap array.
   S32 buttonIndex(const Item* item) const;

   // Objects.
   Item* findObjectItem(S32 objectId) const;
   void collectSubtreeObjects(const Item* item, std::unordered_set<const SimObject*>& objects) const;
   // Whether the item's children are the set's members, each once and in the set's order: the
   // usual case once the set was built, in which a rebuild has nothing to add.
   static bool childrenShowMembers(const Item* item, SimSet& set);
   static SimSet* setOf(const Item* item);
   static SimSet* setAbove(const Item* item);
   static void removeFromSet(SimSet* set, SimObject* object);
   void moveObjectChildren(Item* item, SimSet* newSet, SimSet* oldSet);
   void selectInstantGroup(Item* item);
   // Alt with an arrow key on the one selected item of an editable tree.
   bool moveSelectionByKey(Item* item, U8 keyCode);
   void dropSelection(Item* target);

   // Selection.
   void syncSelection();
   void clearHover(Item* item);
   void hoverHit(const GuiEventInfo& event);
   void selectByKey(Item* from, Item* to);
   bool isSelectedItem(const Item* item) const;

   // Ownership of every item ever made; items of a destroyed tree wait here until the next frame,
   // so that walks a callback interrupts never touch freed memory.
   // Items are made in blocks, one allocation for many: an opened level makes one item per
   // object. Item id n is item (n - 1) % ItemBlock of block (n - 1) / ItemBlock.
   static constexpr std::size_t ItemBlock = 256;
   Item& storedItem(S32 id) { return mStore[std::size_t(id - 1) / ItemBlock][std::size_t(id - 1) % ItemBlock]; }
   std::vector<std::unique_ptr<Item[]>> mStore;
   std::vector<std::unique_ptr<Item[]>> mRetired;
   // Items made in the store's blocks, freed ones included.
   S32 mStoredItems = 0;
   std::vector<Item*> mItemTable;
   std::vector<S32> mFreeIds;
   std::vector<Item*> mVisibleItems;
   std::vector<Item*> mSelectedItems;
   std::vector<S32> mSelectedIds;
   S32 mItemCount = 0;
   Item* mRootItem = nullptr;
   S32 mInstantGroupItemId = 0;
   S32 mMaxItemWidth = 0;
   S32 mSelectedItemId = 0;
   U32 mTreeFlags = ShowTreeLines;
   TextureRef mIconTable[IconCount];
   S32 mTabSize = 16;
   S32 mTextOffset = 2;
   bool mFullRowSelect = false;
   S32 mItemHeight = 20;
   bool mDestroyTreeOnSleep = true;
   bool mMouseDragging = true;
   bool mMultipleSelections = true;
   bool mDeleteObjectAllowed = true;
   bool mDragToItemAllowed = true;
   S32 mDropRow = 0;
   S32 mDragRow = 0;
   S32 mDragHoverRow = 0;
   S32 mDragPosition = 0;
   bool mDragging = false;
   S32 mRebuildCounter = 0;
   mutable std::string mLabel;
   // The font the items' widths were measured in, and the session their widths must carry;
   // a wake or another font starts a new session.
   const GFont* mWidthFont = nullptr;
   U32 mWidthSession = 1;
};
