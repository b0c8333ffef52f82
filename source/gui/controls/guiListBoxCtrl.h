#pragma once
// A vertical list of text items with single or multiple selection, optional colour swatches and
// optional background and highlight images. An item's text is a string-manager key: the list shows
// and measures the key's text when the tables hold one, else the key itself. Unless told to keep
// its own bounds it sizes itself to its items.

#include "dgl/textureManager.h"
#include "gui/core/guiTickCtrl.h"
#include "math/color.h"

#include <vector>

class StringManager;

class GuiListBoxCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   ConsoleClass(GuiListBoxCtrl);
   static void initPersistFields();

   // Held by value, in list order: sizing a long list walks its texts in one pass.
   struct Item
   {
      StringTableEntry text = nullptr;
      ColorF color;
      // Names the item while it is in the list, wherever inserts and deletes move it.
      U32 id = 0;
      bool isSelected = false;
      bool hasColor = false;
   };

   GuiListBoxCtrl();

   bool onWake() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   virtual void onRenderItem(const RectI& itemRect, const Item& item);

   // ---- Selection (indices are item positions) -----------------------------------------------------
   // Sends "onSelect" with the index and the key; the callback may delete the control.
   void addSelection(S32 index);
   // Sends "onUnSelect" when the item was selected.
   void removeSelection(S32 index);
   // No callbacks.
   void clearSelection();
   // The first selected item in list order, -1 when none.
   S32 getSelectedItem() const;
   // Out of range warns; -1 clears the selection.
   void setCurSel(S32 index);
   // Both ends are held to the items; every index between them is added.
   void setCurSelRange(S32 start, S32 stop);
   U32 getItemCount() const { return U32(mItems.size()); }
   U32 getSelCount() const { return U32(mSelectedItems.size()); }
   bool isValidIndex(S32 index) const { return index >= 0 && index < S32(mItems.size()); }
   const Item& getItem(U32 index) const { return mItems[index]; }

   // ---- Items --------------------------------------------------------------------------------------
   // An index past the end or below 0 appends; -1 for a null text. The control resizes.
   S32 insertItem(const char* text, S32 index);
   S32 insertItemWithColor(const char* text, S32 index, const ColorF& color);
   // The selection loses the item; no callback and no resize.
   void deleteItem(S32 index);
   void clearItems();
   void setItemColor(S32 index, const ColorF& color);
   void clearItemColor(S32 index);
   void setItemText(S32 index, const char* text);
   // Compares keys, not the shown texts; -1 when none matches.
   S32 findItemText(const char* text, bool caseSensitive) const;
   void setBGImage(const char* name);
   void setHighlightImage(const char* name);

   void setSelectColor(const ColorI& color);
   void setTextOffset(const Point2I& offset);
   void setUseInternalBounds(bool on) { mUseInternalBounds = on; }
   void setMultipleSelection(bool on) { mMultipleSelections = on; }
   // Sizes the control to its items; added names an item just inserted, which alone needs
   // measuring when the widest text is known from before.
   void updateSize(const Item* added = nullptr);

protected:
   // The key's string-manager text, or the key itself.
   static const char* displayText(StringManager& strings, const Item& item, bool playSpeech);
   GFont* listFont() const;
   // The row under a point in the control's own coordinates; -1 above the text offset.
   S32 rowAt(const Point2I& local) const;

   std::vector<Item> mItems;
   // The ids of the selected items, most recently added first.
   std::vector<U32> mSelectedItems;
   bool mMultipleSelections = true;
   S32 mItemWidth = 10;
   S32 mItemHeight = 20;
   bool mFitParentWidth = true;
   // The id of the item last clicked, 0 when none.
   U32 mLastClickItem = 0;
   ColorI mSelectColor = ColorI(0, 0, 0, 255);
   bool mUseSelectColor = false;
   Point2I mTextOffset = Point2I(0, 0);
   bool mUseInternalBounds = false;
   Point2I mInternalBounds = Point2I(0, 0);
   bool mSaveBounds = true;
   StringTableEntry mBGImageName;
   StringTableEntry mHighlightImageName;
   TextureRef mBGTexture;
   TextureRef mHighlightTexture;

private:
   static bool setProtectedBGImage(ConsoleObject* object, const char* data);
   static bool setProtectedHighlightImage(ConsoleObject* object, const char* data);
   // The image named as a script file name, loaded into texture; the name is kept as the field.
   void loadImage(const char* name, TextureRef& texture, StringTableEntry& field);
   // The item's position, -1 when it is no longer in the list.
   S32 indexOf(U32 id) const;
   // The widest shown text in the font. Kept between calls while the font, the string tables
   // and the items other than the added one stay as they were, so that filling a list one item
   // at a time measures each text once.
   S32 widestText(GFont* font, const Item* added);
   static S32 textWidth(GFont* font, StringManager& strings, const Item& item);

   S32 mWidestText = 1;
   bool mWidestKnown = false;
   GFont* mWidestFont = nullptr;
   unsigned mWidestTextsVersion = 0;
   U32 mNextItemId = 1;
};
