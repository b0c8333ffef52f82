#pragma once
// The drop-down choice: a one-line text showing the current entry that, clicked or on Return,
// opens a list of its entries below itself (or above, where there is more room). The open list
// is three temporary controls: a background over the whole canvas pushed at dialog layer 99, a
// scroll control in it and the list in that; closing takes all three down again. Entries carry
// an id, an optional colour scheme, an optional colour swatch ("Red|255|0|0") and a hot-key
// character (after '~'); a text with a tab draws its second field right-aligned. Scripts hear
// the choice through "onSelect" (id, text) and "onCancel", and the Command runs after a close.

#include "dgl/textureManager.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "sim/simObjectPtr.h"

#include <string>
#include <vector>

class GuiPopUpMenuCtrl;
class GuiScrollCtrl;

// The open list: a press does nothing, the release picks the row under it and closes the list.
class GuiPopupTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   explicit GuiPopupTextListCtrl(GuiPopUpMenuCtrl* popUp);

   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   // Return chooses the selected row, Escape closes with none; other keys move the selection.
   bool onKeyDown(const GuiEventInfo& event) override;
   // "onSelect" (column, row) to the list itself and its own Command, except while the list is
   // closed by a press on the background.
   void onCellSelected(Point2I cell) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

protected:
   // The array control's choice of the row under the release point, then the pop-up closes.
   void chooseRowAt(const GuiEventInfo& event);
   // The swatch at the cell's left; where the text starts after it.
   S32 renderSwatch(const Point2I& offset, S32 id) const;
   // One field at x, or the first at x and the second right-aligned in the cell.
   void renderRowText(const Point2I& offset, S32 x, const std::string& text) const;

   SimObjectPtr<GuiPopUpMenuCtrl> mPopUp;
};

// The full-canvas background under the open list: a press outside the list closes it, keeping the
// row selected in it.
class GuiPopUpBackgroundCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   explicit GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* popUp);

   void onMouseDown(const GuiEventInfo& event) override;

private:
   SimObjectPtr<GuiPopUpMenuCtrl> mPopUp;
};

class GuiPopUpMenuCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   ConsoleClass(GuiPopUpMenuCtrl);
   static void initPersistFields();

   // An entry's text keeps at most this many bytes, cut on a character boundary.
   static constexpr U32 MaxEntryText = 255;

   struct Entry
   {
      std::string text;
      S32 id = 0;
      // The character after the first '~', 0 when there is none.
      U16 ascii = 0;
      U16 scheme = 0;
      bool usesColorBox = false;
      ColorI colorBox;
   };

   struct Scheme
   {
      S32 id = 0;
      ColorI fontColor;
      ColorI fontColorHL;
      ColorI fontColorSEL;
   };

   GuiPopUpMenuCtrl();
   ~GuiPopUpMenuCtrl() override;

   bool onAdd() override;
   void onRemove() override;
   bool onWake() override;
   void onSleep() override;
   void onRender(const Point2I& offset, const RectI& updateRect) override;
   // The bound variable holds the chosen entry's id, so the shown text is not read back from it.
   void onPreRender() override {}
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   // Opens the list; nothing while it is open already.
   void onAction() override;

   // Makes the list, its scroll control and the background (not registered yet) and returns the
   // background.
   virtual GuiPopUpBackgroundCtrl* createListControls();
   // Runs after an entry was added while the list is open.
   virtual void onEntryAdded() {}
   // Takes the list's selected row as the choice (none when no row is selected), tells the
   // script, runs the Command and takes the list down. Nothing while the list is closed.
   virtual void closeList();

   void appendEntry(const char* text, S32 id, S32 scheme);
   // Id 0 is ignored; a repeated id adds a scheme that lookups never reach.
   void addScheme(S32 id, const ColorI& fontColor, const ColorI& fontColorHL, const ColorI& fontColorSEL);
   // The schemes stay.
   void clear();
   // By text ignoring case, or by id; both ascending.
   void sortByText();
   void sortById();
   // Selects the first entry with the id. Without one the text and selection are cleared,
   // "onCancel" follows (only when the script defines it, unless cancelAlways) and, for an id
   // other than -1, the Command runs; notifyScript false sends nothing and runs nothing.
   void setSelected(S32 id, bool notifyScript, bool cancelAlways = false);
   void setFirstSelected();
   void setNoneSelected();
   // 0 without a selection.
   S32 getSelected() const;
   // "" when no entry has the id.
   const char* getTextById(S32 id) const;
   // Exact comparison; -1 when no entry has the text.
   S32 findText(const char* text) const;
   U32 size() const { return U32(mEntries.size()); }
   const Entry& getEntry(U32 index) const { return mEntries[index]; }
   // The first entry with the id, null when none.
   const Entry* findEntry(S32 id) const;
   S32 getSelectedIndex() const { return mSelectedIndex; }
   // The values of an enumerated field of a class, in table order, with warnings on failure.
   void setEnumContent(const char* className, const char* fieldName);
   void setReplaceText(bool replace) { mReplaceText = replace; }
   void setBitmap(const char* name);
   bool isListOpen() const { return mListOpen; }

   // The text colour of the entry with the id in the open list; false when no entry has it.
   bool getFontColor(ColorI& color, S32 id, bool selected, bool mouseOver) const;
   // The swatch of the first entry with the id; false when it has none.
   bool getColoredBox(ColorI& color, S32 id) const;
   // A press on the background closes the list with the row selected in it.
   void closeFromBackground();
   bool isClosedByBackground() const { return mClosedByBackground; }
   GuiPopupTextListCtrl* getListControl() const { return mListCtrl; }

protected:
   // The entry index a row of the open list shows (the list may show the entries reversed).
   S32 entryForRow(S32 row) const;
   // Shows the entries last first, selecting the selected entry's row.
   void reverseList();
   // Runs the Command with $ThisControl when it is set; false when that deleted the control.
   bool runCommandIfSet();
   // The script hears "onSelect" (id, text) when it defines it; false when that deleted the control.
   bool notifySelect(const Entry& entry);

   SimObjectPtr<GuiPopupTextListCtrl> mListCtrl;
   SimObjectPtr<GuiScrollCtrl> mScrollCtrl;
   SimObjectPtr<GuiPopUpBackgroundCtrl> mBackgroundCtrl;

private:
   // The text from the first '|' on is a swatch "|red|green|blue"; missing fields read as 0.
   static void readSwatch(Entry& entry, const char* fields);
   // The profile's skin frames the control when it also names a profile for the list.
   bool usesBitmapFrame() const;
   // The text drawn in the closed control, the swatch and the arrow.
   void renderClosed(const Point2I& offset);

   bool mClosedByBackground = false;
   std::vector<Entry> mEntries;
   std::vector<Scheme> mSchemes;
   S32 mSelectedIndex = -1;
   S32 mMaxPopupHeight = 200;
   S32 mReverseCount = 0;
   bool mListOpen = false;
   bool mReplaceText = true;
   bool mMouseOver = false;
   bool mSbUsesNAColor = false;
   bool mReverseTextList = false;
   StringTableEntry mBitmapName;
   Point2I mBitmapBounds = Point2I(16, 16);
   TextureRef mNormalTexture;
   TextureRef mDownTexture;
};
