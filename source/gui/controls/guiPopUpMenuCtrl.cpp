/*
 * Runs a drop-down from filling its entries to reporting a choice. The entries live in one vector
 * and the selection is an index into it, while the open list refers to entries by id and by row.
 * Opening builds the background, scroll control and list, measures the texts, picks a side of the
 * control with enough room and pushes the result as a dialog. The list's handlers and the
 * background all end in closeList, which turns the selected row back into an entry index, stores
 * the id, tells the script and takes the controls down. Script may run at several of these steps
 * and delete the control, so SimObjectPtr guards are tested before members are used again.
 */
#include "gui/controls/guiPopUpMenuCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiTemporaryControls.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "math/mathTypes.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

ImplementConsoleClass(GuiPopUpMenuCtrl);

namespace
{
   // The dialog layer the open list is pushed at.
   constexpr S32 ListLayer = 99;

   // At most max bytes of text, never ending inside a UTF-8 character.
   std::string cutText(const char* text, U32 max)
   {
      std::size_t length = std::strlen(text);
      if (length <= max)
      {
         return std::string(text, length);
      }
      // text[length] is the first byte dropped; while it is a continuation byte the cut falls
      // inside a character. With max 255 and a three-byte character at bytes 254 to 256, byte 255
      // is a continuation and 254 a lead byte, so 254 bytes stay and the character goes whole.
      length = max;
      while (length > 0 && (U8(text[length]) & 0xC0) == 0x80)
      {
         length--;
      }
      return std::string(text, length);
   }

   // The first two tab-separated fields, or the whole text as the first when there is no tab.
   bool splitTwoFields(const std::string& text, std::string& first, std::string& second)
   {
      const std::size_t tab = text.find('\t');
      if (tab == std::string::npos)
      {
         // second is left as it was, so callers use it only when the result is true.
         first = text;
         return false;
      }
      first = text.substr(0, tab);
      // A second tab ends the second field and the rest is dropped: "a", "b" and "c" joined by
      // tabs give "a" and "b".
      const std::size_t next = text.find('\t', tab + 1);
      second = text.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
      return true;
   }

   S32 textWidth(GFont* font, const std::string& text)
   {
      // Without a font texts measure 0 wide, and drawString draws nothing, so callers need no
      // check of their own.
      return font ? S32(font->getTextWidth(reinterpret_cast<const UTF8*>(text.c_str()))) : 0;
   }

   void drawString(GFont* font, const Point2I& at, const std::string& text, const ColorI* colors = nullptr)
   {
      if (font)
      {
         dgl::drawText(font, at, reinterpret_cast<const UTF8*>(text.c_str()), colors);
      }
   }

   // "R G B" with missing components 0, alpha 255.
   ColorI readColor(const char* text)
   {
      S32 rgb[3] = {0, 0, 0};
      std::sscanf(text, "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
      // Components are narrowed to 8 bits and not clamped, so they should be 0 to 255; 256 would
      // wrap to 0.
      return ColorI(U8(rgb[0]), U8(rgb[1]), U8(rgb[2]), 255);
   }

   void renderSwatchAt(const RectI& rect, const ColorI& color)
   {
      dgl::drawRectFill(rect, color);
      dgl::drawRect(rect, ColorI(0, 0, 0, 255));
   }
}

// ---- The open list --------------------------------------------------------------------------------

GuiPopupTextListCtrl::GuiPopupTextListCtrl(GuiPopUpMenuCtrl* popUp) : mPopUp(popUp) {}

// Left empty so that a press, such as one that begins a drag over the rows, picks nothing;
// chooseRowAt calls the array control's handler on release instead.
void GuiPopupTextListCtrl::onMouseDown(const GuiEventInfo&) {}

void GuiPopupTextListCtrl::onMouseUp(const GuiEventInfo& event)
{
   chooseRowAt(event);
}

void GuiPopupTextListCtrl::chooseRowAt(const GuiEventInfo& event)
{
   // Choosing a row can reach onCellSelected and so run script, which may delete this list; mPopUp
   // is read only if the list survived.
   SimObjectPtr<GuiPopupTextListCtrl> self(this);
   // Named through GuiArrayCtrl because this class's own onMouseDown does nothing.
   GuiArrayCtrl::onMouseDown(event);
   if (self && mPopUp)
   {
      mPopUp->closeList();
   }
}

bool GuiPopupTextListCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!canTakeInput())
   {
      return false;
   }
   // Return and Escape count only without a modifier; with one they go on to the parent like other
   // keys.
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN)
      {
         if (mPopUp)
         {
            mPopUp->closeList();
         }
         return true;
      }
      if (event.keyCode == KEY_ESCAPE)
      {
         // Row -1 passes through entryForRow unchanged, so closeList finds no choice and reports a
         // cancel. Writing the field directly also avoids sending onSelect for the cleared cell.
         mSelectedCell = Point2I(-1, -1);
         if (mPopUp)
         {
            mPopUp->closeList();
         }
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiPopupTextListCtrl::onCellSelected(Point2I cell)
{
   if (mPopUp && mPopUp->isClosedByBackground())
   {
      return;
   }
   // The onSelect handler may delete the list, so the Command is looked at only after testing this
   // pointer.
   SimObjectPtr<GuiPopupTextListCtrl> self(this);
   if (isScriptMethod("onSelect"))
   {
      char column[32];
      char row[32];
      std::snprintf(column, sizeof(column), "%g", F64(cell.x));
      std::snprintf(row, sizeof(row), "%g", F64(cell.y));
      Con::callMethod(this, 3, "onSelect", column, row);
   }
   if (self && mConsoleCommand[0])
   {
      Con::evaluate(mConsoleCommand);
   }
}

S32 GuiPopupTextListCtrl::renderSwatch(const Point2I& offset, S32 id) const
{
   S32 x = offset.x + mProfile->mTextOffset.x;
   ColorI swatch;
   // The box is 15 by 10 and the text keeps one text offset of space after it: with the cell at
   // 100 and an offset of 4, the box starts at 104 and the text at 123.
   if (mPopUp && mPopUp->getColoredBox(swatch, id))
   {
      renderSwatchAt(RectI(x, offset.y + 2, 15, 10), swatch);
      x += mProfile->mTextOffset.x + 15;
   }
   return x;
}

void GuiPopupTextListCtrl::renderRowText(const Point2I& offset, S32 x, const std::string& text) const
{
   GFont* font = mArrayFont.getPointer();
   std::string first;
   std::string second;
   if (!splitTwoFields(text, first, second))
   {
      drawString(font, Point2I(x, offset.y), text);
      return;
   }
   drawString(font, Point2I(x, offset.y), first);
   // The second field ends one text offset before the cell's right edge: in a 200 wide cell at 0
   // with an offset of 4, a 30 wide field starts at 166 and ends at 196.
   const S32 right = offset.x + mCellSize.x - mProfile->mTextOffset.x - textWidth(font, second);
   drawString(font, Point2I(right, offset.y), second);
}

void GuiPopupTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   // Cells may be drawn for rows the list does not hold; the test keeps the index below inside
   // mList.
   if (!mProfile || cell.y < 0 || cell.y >= S32(mList.size()))
   {
      return;
   }
   const Entry& row = mList[U32(cell.y)];
   // The fill under the mouse wins over the selected fill, while getFontColor puts selected first,
   // so a selected row under the mouse gets the black fill with the selected text colour.
   if (mouseOver)
   {
      dgl::drawRectFill(RectI(offset, mCellSize), ColorI(0, 0, 0, 255));
   }
   else if (selected)
   {
      dgl::drawRectFill(RectI(offset, mCellSize), ColorI(128, 128, 128, 255));
   }
   // Swatch and colour are looked up by id, so rows that share an id all take those of the first
   // such entry. The modulation is set after the swatch and directly before the text it is meant
   // for.
   const S32 x = renderSwatch(offset, row.id);
   ColorI color;
   if (mPopUp && mPopUp->getFontColor(color, row.id, selected, mouseOver))
   {
      dgl::setBitmapModulation(color);
   }
   renderRowText(offset, x, row.text);
}

// ---- The background -------------------------------------------------------------------------------

GuiPopUpBackgroundCtrl::GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* popUp) : mPopUp(popUp)
{
   mActive = true;
}

void GuiPopUpBackgroundCtrl::onMouseDown(const GuiEventInfo&)
{
   if (mPopUp)
   {
      mPopUp->closeFromBackground();
   }
}

// ---- The pop-up -----------------------------------------------------------------------------------

GuiPopUpMenuCtrl::GuiPopUpMenuCtrl()
{
   mActive = true;
   mBitmapName = StringTable::insert("");
}

GuiPopUpMenuCtrl::~GuiPopUpMenuCtrl() = default;

void GuiPopUpMenuCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("maxPopupHeight", TypeS32, Offset(mMaxPopupHeight, GuiPopUpMenuCtrl));
   addField("sbUsesNAColor", TypeBool, Offset(mSbUsesNAColor, GuiPopUpMenuCtrl));
   addField("reverseTextList", TypeBool, Offset(mReverseTextList, GuiPopUpMenuCtrl));
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiPopUpMenuCtrl));
   addField("bitmapBounds", TypePoint2I, Offset(mBitmapBounds, GuiPopUpMenuCtrl));
}

bool GuiPopUpMenuCtrl::onAdd()
{
   if (!Parent::onAdd())
   {
      return false;
   }
   // Registration starts without a selection and with text replacement on, whatever was set
   // before; the entries are kept.
   mSelectedIndex = -1;
   mReplaceText = true;
   return true;
}

void GuiPopUpMenuCtrl::onRemove()
{
   // A pop-up that goes while its list is open takes the list down without a choice.
   mListOpen = false;
   // With mListOpen already false, a closeList call from here on, such as the one in onSleep,
   // returns at once and sends neither a choice nor a cancel.
   retireTemporaryControls({mListCtrl, mScrollCtrl, mBackgroundCtrl});
   mListCtrl = nullptr;
   mScrollCtrl = nullptr;
   mBackgroundCtrl = nullptr;
   Parent::onRemove();
}

bool GuiPopUpMenuCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   // While the control sleeps setBitmap only stores the name, so the same name is set again here
   // to load the textures.
   setBitmap(mBitmapName);
   if (mProfile)
   {
      // The frame test in usesBitmapFrame relies on the bitmap array of this profile, and the list
      // is drawn with the child profile, so both are prepared before anything is drawn.
      mProfile->createBitmapArray();
      if (GuiControlProfile* children = mProfile->getProfileForChildren())
      {
         children->createBitmapArray();
      }
   }
   return true;
}

void GuiPopUpMenuCtrl::onSleep()
{
   mNormalTexture.unlock();
   mDownTexture.unlock();
   Parent::onSleep();
   // Closing here counts as a normal close: the selected row is taken, and the script and the
   // Command run. It follows the parent's onSleep because closeList takes the focus back only
   // while the control is awake.
   closeList();
}

void GuiPopUpMenuCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable::insert(name ? name : "");
   if (!mAwake)
   {
      return;
   }
   if (mBitmapName[0])
   {
      // The name is a base for two images: "drop" loads "drop_n" for the normal state and "drop_d"
      // for the open one. When the second fails to load, the normal image serves for both.
      const std::string base(mBitmapName);
      mNormalTexture.set((base + "_n").c_str(), BitmapTexture, true);
      if (!mDownTexture.set((base + "_d").c_str(), BitmapTexture, true))
      {
         mDownTexture = mNormalTexture;
      }
   }
   else
   {
      mNormalTexture.unlock();
      mDownTexture.unlock();
   }
   setUpdate();
}

// ---- Entries --------------------------------------------------------------------------------------

void GuiPopUpMenuCtrl::readSwatch(Entry& entry, const char* fields)
{
   // fields points at the first '|', and each round reads the number after the current bar and
   // moves to the next one. "|255|128" gives 255 and 128, then no further bar is found and blue
   // stays 0.
   S32 rgb[3] = {0, 0, 0};
   const char* field = fields;
   for (S32& component : rgb)
   {
      if (!field)
      {
         break;
      }
      component = strToInt(field + 1);
      field = std::strchr(field + 1, '|');
   }
   entry.colorBox = ColorI(U8(rgb[0]), U8(rgb[1]), U8(rgb[2]), 255);
   entry.usesColorBox = true;
}

void GuiPopUpMenuCtrl::appendEntry(const char* text, S32 id, S32 scheme)
{
   if (!text)
   {
      return;
   }
   Entry entry;
   // The cut comes before the parsing, so a swatch or '~' beyond MaxEntryText bytes is not seen.
   entry.text = cutText(text, MaxEntryText);
   entry.id = id;
   // The scheme id is kept in 16 bits but compared with the full id given to addScheme, so use ids
   // from 1 to 65535; 0 means no scheme.
   entry.scheme = U16(scheme);
   const std::size_t tilde = entry.text.find('~');
   if (tilde != std::string::npos)
   {
      // A '~' at the very end reads the string's terminating zero, which gives 0. Bytes above 127
      // are sign-extended: 0xC3 is stored as 0xFFC3. The '~' itself stays in the text.
      entry.ascii = U16(S16(S8(entry.text[tilde + 1])));
   }
   const std::size_t bar = entry.text.find('|');
   if (bar != std::string::npos)
   {
      // readSwatch reads straight from the entry's text, so the text is shortened only afterwards.
      // "Red|255|0|0" ends up as "Red" with a red box.
      readSwatch(entry, entry.text.c_str() + bar);
      entry.text.resize(bar);
   }
   mEntries.push_back(entry);
   // The open list has its own copy of the rows, so a new entry has to be added there as well to
   // be seen before the next opening.
   if (mListOpen && mListCtrl)
   {
      mListCtrl->addEntry(entry.id, entry.text.c_str());
      onEntryAdded();
   }
}

void GuiPopUpMenuCtrl::addScheme(S32 id, const ColorI& fontColor, const ColorI& fontColorHL,
                                 const ColorI& fontColorSEL)
{
   // An entry with scheme 0 uses the profile's colours, so a scheme with that id could not be
   // chosen.
   if (id == 0)
   {
      return;
   }
   mSchemes.push_back(Scheme{id, fontColor, fontColorHL, fontColorSEL});
}

void GuiPopUpMenuCtrl::clear()
{
   mEntries.clear();
   setTextString("");
   mSelectedIndex = -1;
   // Without entries there is no reversed order left to map, so entryForRow returns rows unchanged
   // again.
   mReverseCount = 0;
}

void GuiPopUpMenuCtrl::sortByText()
{
   // std::sort does not keep the order of equal elements. Entries whose texts differ only in case
   // may swap places, and so may equal ids in sortById, which affects which of them a lookup by id
   // finds first.
   std::sort(mEntries.begin(), mEntries.end(),
             [](const Entry& a, const Entry& b)
             { return strCompareNoCase(a.text.c_str(), b.text.c_str()) < 0; });
}

void GuiPopUpMenuCtrl::sortById()
{
   std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
}

const GuiPopUpMenuCtrl::Entry* GuiPopUpMenuCtrl::findEntry(S32 id) const
{
   for (const Entry& entry : mEntries)
   {
      if (entry.id == id)
      {
         // The pointer goes into mEntries and is good only until entries are added, removed or
         // sorted; getTextById hands out a pointer with the same limit.
         return &entry;
      }
   }
   return nullptr;
}

const char* GuiPopUpMenuCtrl::getTextById(S32 id) const
{
   const Entry* entry = findEntry(id);
   return entry ? entry->text.c_str() : "";
}

S32 GuiPopUpMenuCtrl::findText(const char* text) const
{
   for (const Entry& entry : mEntries)
   {
      // The comparison is with the stored text, after the cut and without the swatch: an entry
      // added as "Red|255|0|0" is found as "Red".
      if (entry.text == text)
      {
         return entry.id;
      }
   }
   return -1;
}

S32 GuiPopUpMenuCtrl::getSelected() const
{
   // An entry may itself have id 0, so a result of 0 does not prove that nothing is selected;
   // getSelectedIndex tells the two apart.
   return mSelectedIndex >= 0 && mSelectedIndex < S32(mEntries.size()) ? mEntries[U32(mSelectedIndex)].id : 0;
}

bool GuiPopUpMenuCtrl::getFontColor(ColorI& color, S32 id, bool selected, bool mouseOver) const
{
   const Entry* entry = findEntry(id);
   if (!entry)
   {
      return false;
   }
   if (entry->scheme != 0)
   {
      // The first scheme with the id decides. When none matches, the entry falls through to the
      // profile's colours as if it had no scheme.
      for (const Scheme& scheme : mSchemes)
      {
         if (scheme.id == entry->scheme)
         {
            color = selected ? scheme.fontColorSEL : mouseOver ? scheme.fontColorHL : scheme.fontColor;
            return true;
         }
      }
   }
   if (!mProfile)
   {
      return false;
   }
   // Selected goes before mouse-over, as in the schemes. The not-active colour is the plain one
   // for rows in neither state.
   color = selected ? mProfile->mFontColorSEL : mouseOver ? mProfile->mFontColorHL : mProfile->mFontColorNA;
   return true;
}

bool GuiPopUpMenuCtrl::getColoredBox(ColorI& color, S32 id) const
{
   const Entry* entry = findEntry(id);
   if (!entry || !entry->usesColorBox)
   {
      return false;
   }
   color = entry->colorBox;
   return true;
}

void GuiPopUpMenuCtrl::setEnumContent(const char* className, const char* fieldName)
{
   // Class and field names are compared ignoring case, and the first match is taken.
   AbstractClassRep* rep = AbstractClassRep::getClassList();
   while (rep && strCompareNoCase(rep->getClassName(), className) != 0)
   {
      rep = rep->getNextClass();
   }
   if (!rep)
   {
      Con::warn("failed to locate class rep for '%s'", className);
      return;
   }
   const AbstractClassRep::Field* found = nullptr;
   for (const AbstractClassRep::Field& field : rep->getFieldList())
   {
      if (field.pFieldname && strCompareNoCase(field.pFieldname, fieldName) == 0)
      {
         found = &field;
         break;
      }
   }
   if (!found)
   {
      Con::warn("failed to locate field '%s' for class '%s'", fieldName, className);
      return;
   }
   if (found->type != TypeEnum || !found->table)
   {
      Con::warn("field '%s' is not an enumeration for class '%s'", fieldName, className);
      return;
   }
   for (S32 i = 0; i < found->table->size; i++)
   {
      // The values are added behind the entries already there; call clear first to replace them.
      appendEntry(found->table->table[i].name, found->table->table[i].value, 0);
   }
}

// ---- Selection without the list -------------------------------------------------------------------

bool GuiPopUpMenuCtrl::notifySelect(const Entry& entry)
{
   if (!isScriptMethod("onSelect"))
   {
      return true;
   }
   SimObjectPtr<GuiPopUpMenuCtrl> self(this);
   // entry may refer into mEntries, and the script may clear or refill them, so the text is copied
   // before the call.
   const std::string text = entry.text;
   Con::callMethod(this, 3, "onSelect", Con::getIntArg(entry.id), text.c_str());
   return bool(self);
}

bool GuiPopUpMenuCtrl::runCommandIfSet()
{
   if (!mConsoleCommand[0])
   {
      return true;
   }
   SimObjectPtr<GuiPopUpMenuCtrl> self(this);
   runCommand();
   return bool(self);
}

void GuiPopUpMenuCtrl::setSelected(S32 id, bool notifyScript, bool cancelAlways)
{
   for (S32 i = 0; i < S32(mEntries.size()); i++)
   {
      if (mEntries[U32(i)].id != id)
      {
         continue;
      }
      mSelectedIndex = i < mReverseCount ? mReverseCount - i : i;
      const Entry entry = mEntries[U32(mSelectedIndex)];
      if (mReplaceText)
      {
         setTextString(entry.text.c_str());
      }
      // A match only sends onSelect; the Command does not run here, unlike after a choice from the
      // open list.
      if (notifyScript)
      {
         notifySelect(entry);
      }
      return;
   }
   // Reached only when no entry has the id.
   if (mReplaceText)
   {
      setTextString("");
   }
   mSelectedIndex = -1;
   if (!notifyScript)
   {
      return;
   }
   if (cancelAlways || isScriptMethod("onCancel"))
   {
      // The onCancel handler may delete this control, so it must still exist before the Command is
      // considered.
      SimObjectPtr<GuiPopUpMenuCtrl> self(this);
      Con::callMethod(this, 1, "onCancel");
      if (!self)
      {
         return;
      }
   }
   if (id != -1)
   {
      runCommandIfSet();
   }
}

void GuiPopUpMenuCtrl::setFirstSelected()
{
   if (mEntries.empty())
   {
      if (mReplaceText)
      {
         setTextString("");
      }
      mSelectedIndex = -1;
      SimObjectPtr<GuiPopUpMenuCtrl> self(this);
      // With no entry to select this counts as a cancel: onCancel is called without first asking
      // whether the script defines it, and the Command follows. With entries only onSelect is
      // sent.
      Con::callMethod(this, 1, "onCancel");
      if (self)
      {
         runCommandIfSet();
      }
      return;
   }
   mSelectedIndex = 0;
   const Entry entry = mEntries[0];
   if (mReplaceText)
   {
      setTextString(entry.text.c_str());
   }
   notifySelect(entry);
}

void GuiPopUpMenuCtrl::setNoneSelected()
{
   if (mReplaceText)
   {
      setTextString("");
   }
   mSelectedIndex = -1;
}

// ---- Opening and closing the list -----------------------------------------------------------------

GuiPopUpBackgroundCtrl* GuiPopUpMenuCtrl::createListControls()
{
   // An override has to set mListCtrl and mScrollCtrl too, because onAction uses both without a
   // test.
   mListCtrl = new GuiPopupTextListCtrl(this);
   mScrollCtrl = new GuiScrollCtrl();
   return new GuiPopUpBackgroundCtrl(this);
}

S32 GuiPopUpMenuCtrl::entryForRow(S32 row) const
{
   // With five entries reversed mReverseCount is 4, so row 0 is entry 4 and row 4 is entry 0. Row
   // -1, meaning none, stays -1, and in an unreversed list the row is the index.
   return mReverseCount != 0 && row >= 0 && row <= mReverseCount ? mReverseCount - row : row;
}

void GuiPopUpMenuCtrl::reverseList()
{
   // onAction has already filled the list in entry order, so those rows go first.
   mListCtrl->clear();
   for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry)
   {
      mListCtrl->addEntry(entry->id, entry->text.c_str());
   }
   const S32 count = S32(mEntries.size());
   if (mSelectedIndex >= 0)
   {
      // Entry 1 of five is selected at row 3, which entryForRow later maps back to 1.
      mListCtrl->selectCell(Point2I(0, count - mSelectedIndex - 1));
   }
   mReverseCount = count - 1;
}

void GuiPopUpMenuCtrl::onAction()
{
   GuiControl* parent = getParentControl();
   GuiCanvas* root = getRootCanvas();
   if (mListOpen || !parent || !root || !mProfile)
   {
      return;
   }
   // Selecting a cell and pushing the dialog may run script that deletes this control or the
   // list's controls; the pointers are tested after both.
   SimObjectPtr<GuiPopUpMenuCtrl> self(this);
   SimObjectPtr<GuiPopUpBackgroundCtrl> background = createListControls();
   mBackgroundCtrl = background;
   GuiControlProfile* listProfile =
      mProfile->getProfileForChildren() ? mProfile->getProfileForChildren() : mProfile;
   mListCtrl->setControlProfile(listProfile);
   mScrollCtrl->setControlProfile(listProfile);
   // There is no sideways scrolling, so the width worked out below has to hold the widest entry.
   setClassField(mScrollCtrl, "hScrollBar", "AlwaysOff");
   setClassField(mScrollCtrl, "vScrollBar", "dynamic");

   background->resizeTo(Point2I(0, 0), root->getExtent());

   GFont* font = getTextFont();
   S32 widest = 0;
   for (const Entry& entry : mEntries)
   {
      widest = std::max(widest, textWidth(font, entry.text));
   }
   const Point2I margin = mScrollCtrl->getChildMargin();
   const GuiControlProfile* scrollProfile = mScrollCtrl->getControlProfile();
   const S32 sbWidth = mScrollCtrl->getScrollBarThickness() + 2 * scrollProfile->mBorderThickness;
   S32 width = mBounds.extent.x;
   // The list is as wide as the control unless a text needs more. With a width of 100, text offset
   // 4, margin 2 and a bar of 18, 74 remain for text; a widest text of 90 makes the list 90 + 4 +
   // 4 + 18 = 116 wide.
   if (widest > width - mProfile->mTextOffset.x - 2 * margin.x - sbWidth)
   {
      width = widest + 2 * margin.x + mProfile->mTextOffset.x + sbWidth + (margin.x == 0 ? 2 : 0);
   }

   mListCtrl->setCellSize(Point2I(width, (font ? S32(font->getHeight()) : 0) + 2));
   for (const Entry& entry : mEntries)
   {
      mListCtrl->addEntry(entry.id, entry.text.c_str());
   }

   // The list is placed in canvas coordinates, since its background is a child of the canvas and
   // not of this control's parent.
   const Point2I pointInGC = parent->localToGlobalCoord(mBounds.point);
   Point2I scrollPoint(pointInGC.x, pointInGC.y + mBounds.extent.y);
   const S32 sbBorder = 2 * (scrollProfile->mBorderThickness + margin.y);
   const S32 below = root->getExtent().y - pointInGC.y - mBounds.extent.y - sbBorder;
   const S32 listHeight = mListCtrl->getExtent().y;
   mReverseCount = 0;
   S32 height = 0;
   bool scrollIntoView = false;
   // Three cases: the list fits below; there is less room below than above, so it goes above; or
   // it stays below, cut to the room there and scrolled. On a 600 high canvas, a 20 high control
   // at 500 with a border of 4 has 76 below. A list 100 high needs 104, so it opens above, from
   // 396 to 500.
   if (below >= listHeight + sbBorder)
   {
      if (mSelectedIndex >= 0)
      {
         mListCtrl->selectCell(Point2I(0, mSelectedIndex));
      }
      height = listHeight + sbBorder;
   }
   else if (below < pointInGC.y)
   {
      if (mReverseTextList)
      {
         reverseList();
      }
      if (pointInGC.y < listHeight + sbBorder)
      {
         // Too tall even for the room above: the list starts at the canvas top, ends at the
         // control and scrolls.
         height = pointInGC.y;
         scrollPoint = Point2I(pointInGC.x, 0);
         scrollIntoView = true;
      }
      else
      {
         height = listHeight + sbBorder;
         scrollPoint = Point2I(pointInGC.x, pointInGC.y - height);
      }
   }
   else
   {
      if (mSelectedIndex >= 0)
      {
         mListCtrl->selectCell(Point2I(0, mSelectedIndex));
      }
      height = below;
      scrollIntoView = true;
   }
   if (!self || !background)
   {
      return;
   }

   Point2I scrollPosition = scrollPoint;
   // A list wider than the control that would pass the right canvas edge is moved left until the
   // right edges meet: for a control at 700, 100 wide, on an 800 wide canvas, a 116 wide list
   // starts at 684.
   if (scrollPosition.x + width > background->getExtent().x && width > mBounds.extent.x)
   {
      scrollPosition.x -= width - mBounds.extent.x;
   }
   mScrollCtrl->resizeTo(scrollPosition, Point2I(width, height));

   mScrollCtrl->registerObject();
   mListCtrl->registerObject();
   background->registerObject();
   mScrollCtrl->addObject(mListCtrl);
   background->addObject(mScrollCtrl);
   // onCellSelected stays silent while this is set, so it is cleared for the new list.
   mClosedByBackground = false;
   root->pushDialogControl(background, ListLayer);
   if (!self || !mListCtrl)
   {
      return;
   }
   if (scrollIntoView && mSelectedIndex >= 0)
   {
      mListCtrl->scrollSelectionVisible();
   }
   mListCtrl->becomeFirstResponder();
   // Set only once everything stands: until then closeList does nothing and appendEntry leaves the
   // list alone.
   mListOpen = true;
}

void GuiPopUpMenuCtrl::closeFromBackground()
{
   // Set before closing so that the list's own onSelect and Command stay quiet during the close;
   // it keeps its value until the next opening.
   mClosedByBackground = true;
   closeList();
}

void GuiPopUpMenuCtrl::closeList()
{
   if (!mListOpen)
   {
      return;
   }
   // The controls move to local pointers and the members are emptied first. A handler below may
   // open the list again, and the new controls in the members are then not the ones retired at the
   // end.
   SimObjectPtr<GuiPopupTextListCtrl> list = mListCtrl;
   SimObjectPtr<GuiScrollCtrl> scroll = mScrollCtrl;
   SimObjectPtr<GuiPopUpBackgroundCtrl> background = mBackgroundCtrl;
   mListCtrl = nullptr;
   mScrollCtrl = nullptr;
   mBackgroundCtrl = nullptr;

   mSelectedIndex = list ? entryForRow(list->getSelectedCell().y) : -1;
   // The entries may have been cleared or become fewer while the list was open, leaving rows
   // without an entry; such a row counts as no choice.
   if (mSelectedIndex >= S32(mEntries.size()))
   {
      mSelectedIndex = -1;
   }
   SimObjectPtr<GuiPopUpMenuCtrl> self(this);
   if (mSelectedIndex != -1)
   {
      const Entry& entry = mEntries[U32(mSelectedIndex)];
      if (mReplaceText)
      {
         setTextString(entry.text.c_str());
      }
      setVariable(entry.id);
   }
   if (list)
   {
      list->mouseUnlock();
   }
   // The list counts as closed before any onSelect, onCancel or Command runs, so these can open it
   // again and a nested closeList returns at once.
   mListOpen = false;

   if (mSelectedIndex != -1)
   {
      notifySelect(mEntries[U32(mSelectedIndex)]);
   }
   else if (isScriptMethod("onCancel"))
   {
      Con::callMethod(this, 1, "onCancel");
   }
   if (self)
   {
      // The Command runs after a cancel as well as after a choice; the script can tell them apart
      // by onSelect and onCancel.
      runCommandIfSet();
   }

   // The call often comes from a handler of the list or background itself, so those handlers use
   // no members after closeList returns.
   retireTemporaryControls({list, scroll, background});
   if (self && mAwake)
   {
      becomeFirstResponder();
   }
}

// ---- Input ----------------------------------------------------------------------------------------

void GuiPopUpMenuCtrl::onMouseDown(const GuiEventInfo&)
{
   onAction();
}

void GuiPopUpMenuCtrl::onMouseEnter(const GuiEventInfo&)
{
   mMouseOver = true;
}

void GuiPopUpMenuCtrl::onMouseLeave(const GuiEventInfo&)
{
   mMouseOver = false;
}

bool GuiPopUpMenuCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
   {
      return false;
   }
   if (event.keyCode == KEY_RETURN && event.modifier == 0)
   {
      onAction();
      return true;
   }
   return Parent::onKeyDown(event);
}

// ---- Drawing --------------------------------------------------------------------------------------

void GuiPopUpMenuCtrl::onRender(const Point2I& offset, const RectI&)
{
   if (!mProfile)
   {
      return;
   }
   dgl::setGlobalAlpha(getAlphaValue());
   const bool frame = usesBitmapFrame();
   const RectI r(offset, mBounds.extent);
   const S32 left = offset.x;
   const S32 top = offset.y;
   // The lines are drawn through whole pixels, so the last column and row are one less than the
   // extent.
   const S32 right = left + mBounds.extent.x - 1;
   const S32 bottom = top + mBounds.extent.y - 1;
   const bool open = mListOpen;
   if (open || mMouseOver)
   {
      if (frame)
      {
         // Skin frame 3 is for the open control, 2 for the mouse over it and 1 for neither.
         renderBitmapFrame3(open ? 3 : 2, r, mProfile);
      }
      else
      {
         dgl::drawRectFill(r, open ? mProfile->mFillColor : mProfile->mFillColorHL);
      }
      const TextureRef& texture = open && mDownTexture ? mDownTexture : mNormalTexture;
      if (texture)
      {
         // Clears any colour left from earlier drawing, so that the image is shown in its own
         // colours.
         dgl::clearBitmapModulation();
         dgl::drawBitmapStretch(texture.getRecord(), RectI(offset, mBitmapBounds));
      }
      if (!frame)
      {
         // White at the left and top with the border colour at the right and bottom gives a raised
         // edge; a skin frame brings its own.
         dgl::drawLine(left, top, left, bottom, ColorI(255, 255, 255, 255));
         dgl::drawLine(left, top, right, top, ColorI(255, 255, 255, 255));
         dgl::drawLine(left + 1, bottom, right, bottom, mProfile->mBorderColor);
         dgl::drawLine(right, top + 1, right, bottom - 1, mProfile->mBorderColor);
      }
   }
   else
   {
      if (frame)
      {
         renderBitmapFrame3(1, r, mProfile);
      }
      else
      {
         dgl::drawRectFill(r, mProfile->mFillColorNA);
      }
      if (mNormalTexture)
      {
         dgl::clearBitmapModulation();
         dgl::drawBitmapStretch(mNormalTexture.getRecord(), RectI(offset, mBitmapBounds));
      }
      if (!frame)
      {
         dgl::drawRect(r, mProfile->mBorderColorNA);
      }
   }
   renderClosed(offset);
}

bool GuiPopUpMenuCtrl::usesBitmapFrame() const
{
   // mProfile is used without a test, so callers must have checked it, as onRender does.
   return mProfile->getProfileForChildren() && mProfile->hasBitmapArray(1);
}

void GuiPopUpMenuCtrl::renderClosed(const Point2I& offset)
{
   GFont* font = getTextFont();
   const bool frame = usesBitmapFrame();
   // The width of the skin's third piece, kept free at the right end of the control; 0 without a
   // skin.
   const S32 w3 = frame && mProfile->hasBitmapArray(3) ? mProfile->getBitmapArrayRects()[2].extent.x : 0;
   const S32 width = mBounds.extent.x;
   const std::string text = getScriptValue();
   const S32 fontHeight = font ? S32(font->getHeight()) : 0;
   // A font taller than the control starts at its top instead of above it.
   S32 y = std::max(0, (mBounds.extent.y - fontHeight) / 2);

   std::string first;
   std::string second;
   const bool twoFields = splitTwoFields(text, first, second);
   const S32 shownWidth = textWidth(font, twoFields ? first : text);
   S32 x = mProfile->mTextOffset.x;
   // Alignment 1 puts the text at the right, 2 in the middle: with a width of 200, a third piece
   // of 20 and a 60 wide text, x is 120 or 60.
   switch (mProfile->mAlignment)
   {
      case 1:
         x = width - w3 - shownWidth;
         break;
      case 2:
         x = (width - w3 - shownWidth) / 2;
         break;
      default:
         if (shownWidth > width)
         {
            // A text wider than the control is placed by its end, so its start is lost and not its
            // tail: 130 in a width of 100 without a skin starts at -42 and ends at 88, where the
            // arrow begins.
            x = frame ? width - w3 - shownWidth : width - shownWidth - 12;
         }
         break;
   }

   ColorI swatch;
   if (mSelectedIndex >= 0 && mSelectedIndex < S32(mEntries.size()) &&
       getColoredBox(swatch, mEntries[U32(mSelectedIndex)].id))
   {
      renderSwatchAt(
         RectI(offset.x + mProfile->mTextOffset.x, offset.y + (mBounds.extent.y - 10) / 2, 15, 10), swatch);
      // The swatch always stands at the left, and the text moves right by its width and one text
      // offset, whatever the alignment.
      x += mProfile->mTextOffset.x + 15;
   }

   const ColorI& color = mActive && mListOpen ? mProfile->mFontColor : mProfile->mFontColorNA;
   dgl::setBitmapModulation(color);
   if (twoFields)
   {
      drawString(font, Point2I(offset.x + x, offset.y + y), first, mProfile->mFontColors);
      const S32 secondX = frame ? width - w3 - textWidth(font, second) : width - textWidth(font, second) - 12;
      drawString(font, Point2I(offset.x + secondX, offset.y + y), second, mProfile->mFontColors);
   }
   else
   {
      drawString(font, Point2I(offset.x + x, offset.y + y), text, mProfile->mFontColors);
   }

   if (!frame)
   {
      // The arrow is 8 by 8 and points down, 12 from the right edge, which leaves 4 free beside
      // it; in a 20 high control it spans 6 to 14.
      const S32 px = offset.x + width - 12;
      const S32 py = offset.y + mBounds.extent.y / 2 - 4;
      dgl::drawTriangleFill(Point2I(px, py), Point2I(px + 8, py), Point2I(px + 4, py + 8),
                            mProfile->mFontColor);
   }
}

// ---- Script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiPopUpMenuCtrl, add, void, 4, 5, "(text, id, [scheme]) Adds an entry.")
{
   // argv[0] and argv[1] hold the method name and the object, so the script's own arguments start
   // at argv[2].
   object->appendEntry(argv[2], strToInt(argv[3]), argc > 4 ? strToInt(argv[4]) : 0);
}

ConsoleMethod(GuiPopUpMenuCtrl, addScheme, void, 6, 6,
              "(id, fontColor, fontColorHL, fontColorSEL) Adds a colour scheme; each colour is \"R G B\".")
{
   object->addScheme(strToInt(argv[2]), readColor(argv[3]), readColor(argv[4]), readColor(argv[5]));
}

ConsoleMethod(GuiPopUpMenuCtrl, getText, const char*, 2, 2, "() The shown text.")
{
   return object->getScriptValue();
}

ConsoleMethod(GuiPopUpMenuCtrl, clear, void, 2, 2, "() Removes every entry; the schemes stay.")
{
   object->clear();
}

ConsoleMethod(GuiPopUpMenuCtrl, sort, void, 2, 2, "() Orders the entries by text, ignoring case.")
{
   object->sortByText();
}

ConsoleMethod(GuiPopUpMenuCtrl, sortID, void, 2, 2, "() Orders the entries by id.")
{
   object->sortById();
}

ConsoleMethod(GuiPopUpMenuCtrl, forceOnAction, void, 2, 2, "() Opens the list.")
{
   object->onAction();
}

ConsoleMethod(GuiPopUpMenuCtrl, forceClose, void, 2, 2, "() Closes the list, taking its selected row.")
{
   object->closeList();
}

ConsoleMethod(GuiPopUpMenuCtrl, getSelected, S32, 2, 2, "() The selected entry's id, 0 when none.")
{
   return object->getSelected();
}

ConsoleMethod(GuiPopUpMenuCtrl, setSelected, void, 3, 4,
              "(id, [scriptCallback]) Selects the entry with the id.")
{
   // The script is told unless the second argument is false, and onCancel is sent only when the
   // script defines it, since cancelAlways keeps its default.
   object->setSelected(strToInt(argv[2]), argc > 3 ? strToBool(argv[3]) : true);
}

ConsoleMethod(GuiPopUpMenuCtrl, setFirstSelected, void, 2, 2, "() Selects the first entry.")
{
   object->setFirstSelected();
}

ConsoleMethod(GuiPopUpMenuCtrl, setNoneSelected, void, 2, 2, "() Selects no entry.")
{
   object->setNoneSelected();
}

ConsoleMethod(GuiPopUpMenuCtrl, getTextById, const char*, 3, 3, "(id) The first entry's text with the id.")
{
   return object->getTextById(strToInt(argv[2]));
}

ConsoleMethod(GuiPopUpMenuCtrl, setEnumContent, void, 4, 4,
              "(class, field) Adds the values of an enumerated field.")
{
   object->setEnumContent(argv[2], argv[3]);
}

ConsoleMethod(GuiPopUpMenuCtrl, findText, S32, 3, 3,
              "(text) The id of the first entry with exactly the text, -1 when none.")
{
   return object->findText(argv[2]);
}

ConsoleMethod(GuiPopUpMenuCtrl, size, S32, 2, 2, "() The number of entries.")
{
   return S32(object->size());
}

ConsoleMethod(GuiPopUpMenuCtrl, replaceText, void, 3, 3, "(enable) Whether a choice replaces the shown text.")
{
   // Read as a number, unlike the flag of setSelected, so pass 1 or 0.
   object->setReplaceText(strToInt(argv[2]) != 0);
}

// Each ConsoleMethod above has a line here; a new one needs its own line as well.
void registerGuiPopUpMenuCtrlMethods()
{
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, add);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, addScheme);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, getText);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, clear);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, sort);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, sortID);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, forceOnAction);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, forceClose);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, getSelected);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, setSelected);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, setFirstSelected);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, setNoneSelected);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, getTextById);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, setEnumContent);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, findText);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, size);
   ConsoleDeclareMethod(GuiPopUpMenuCtrl, replaceText);
}
