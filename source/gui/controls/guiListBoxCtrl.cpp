/*
 * Keeps a list of text items, sizes itself to them, draws them as rows of equal height and turns
 * clicks into selections and script callbacks. Items are addressed by index, but the selection and
 * the last clicked item are remembered by id, since an index shifts when items are inserted or
 * deleted. Each item also carries its own selected flag, which must change together with the id
 * list. Inserting, waking and a parent's resize lead to updateSize, whose row height both drawing
 * and hit testing use. Callbacks can delete the control or change its items, so the code that
 * continues after one checks again.
 */
#include "gui/controls/guiListBoxCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "console/pathExpansion.h"
#include "core/utility.h"
#include "dgl/dgl.h"
#include "game/stringManager.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

ImplementConsoleClass(GuiListBoxCtrl);

namespace
{
   constexpr S32 SwatchShift = 6;
   // Either bit of a mask is enough, as the masks are tested with a bitwise and: a modifier of 1,
   // 2 or 3 matches ShiftKeys.
   constexpr S32 ShiftKeys = 1 | 2;
   constexpr S32 CtrlKeys = 4 | 8;

   ColorI toColorI(const ColorF& color)
   {
      // Clamping comes before the conversion so that values outside 0 to 1 cannot wrap in a byte;
      // the fraction is dropped, so 0.5 becomes 127.
      auto byte = [](F32 v) { return U8(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
      return ColorI(byte(color.red), byte(color.green), byte(color.blue), byte(color.alpha));
   }

   // Three numbers separated by spaces, tabs or newlines; false for any other count.
   bool parseColor(const char* text, ColorF& color)
   {
      if (getStringElementCount(text) != 3)
      {
         Con::warn("GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!");
         return false;
      }
      char* end = nullptr;
      // Each call starts where the last one stopped. A word that is not a number gives 0 and does
      // not move the end, so the numbers after it are not reached: "1 x 0.5" becomes 1, 0, 0.
      // Alpha is always 1.
      const F32 red = std::strtof(text, &end);
      const F32 green = std::strtof(end, &end);
      const F32 blue = std::strtof(end, &end);
      color = ColorF(red, green, blue, 1.0f);
      return true;
   }
}

GuiListBoxCtrl::GuiListBoxCtrl()
{
   mActive = true;
   mBGImageName = StringTable::insert("");
   mHighlightImageName = StringTable::insert("");
}

void GuiListBoxCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("AllowMultipleSelections", TypeBool, Offset(mMultipleSelections, GuiListBoxCtrl));
   addField("FitParentWidth", TypeBool, Offset(mFitParentWidth, GuiListBoxCtrl));
   addProtectedField("bgImage", TypeString, Offset(mBGImageName, GuiListBoxCtrl), &setProtectedBGImage);
   addProtectedField("highlightImage", TypeString, Offset(mHighlightImageName, GuiListBoxCtrl),
                     &setProtectedHighlightImage);
}

bool GuiListBoxCtrl::setProtectedBGImage(ConsoleObject* object, const char* data)
{
   // setBGImage stores the field itself along with the texture, so there is nothing left to write
   // and the result is false.
   static_cast<GuiListBoxCtrl*>(object)->setBGImage(data);
   return false;
}

bool GuiListBoxCtrl::setProtectedHighlightImage(ConsoleObject* object, const char* data)
{
   static_cast<GuiListBoxCtrl*>(object)->setHighlightImage(data);
   return false;
}

// Expands the script name, makes it a full path and loads the texture from that, but stores the
// name as it was given, so the field reads back unexpanded.
void GuiListBoxCtrl::loadImage(const char* name, TextureRef& texture, StringTableEntry& field)
{
   char expanded[1024];
   char full[1024];
   expandScriptFilename(name, expanded, sizeof(expanded));
   Platform::makeFullPath(expanded, full, sizeof(full));
   texture = TextureRef(TextureManager::loadTexture(full, BitmapTexture, true));
   field = StringTable::insert(name);
}

void GuiListBoxCtrl::setBGImage(const char* name)
{
   loadImage(name, mBGTexture, mBGImageName);
}

void GuiListBoxCtrl::setHighlightImage(const char* name)
{
   loadImage(name, mHighlightTexture, mHighlightImageName);
}

bool GuiListBoxCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   updateSize();
   return true;
}

void GuiListBoxCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // The scroller's content width may have changed, and with mFitParentWidth the rows take their
   // width from it.
   updateSize();
}

// The control's own font wins over the profile's. The result is null when neither exists; callers
// then count text as 0 wide and 0 high.
GFont* GuiListBoxCtrl::listFont() const
{
   if (!mFont.isNull())
   {
      return mFont.getPointer();
   }
   return mProfile ? mProfile->getFont() : nullptr;
}

// An item's text is a key into the string manager; a key without an entry is shown as it stands.
// Measuring passes false for playSpeech and drawing passes true.
const char* GuiListBoxCtrl::displayText(StringManager& strings, const Item& item, bool playSpeech)
{
   const char* text = strings.get(item.text, playSpeech);
   return text ? text : item.text;
}

S32 GuiListBoxCtrl::textWidth(GFont* font, StringManager& strings, const Item& item)
{
   return font ? S32(font->getTextWidth(reinterpret_cast<const UTF8*>(displayText(strings, item, false)))) : 0;
}

// Returns the width of the widest text, at least 1. When one item was just added and the cached
// width still holds for this font and this version of the texts, only that item is measured;
// otherwise the whole list is. A cached 80 with a new text of 95 becomes 95 without a scan.
// Removing or changing an item can shrink the maximum, which the shortcut cannot see, so those
// methods clear mWidestKnown.
S32 GuiListBoxCtrl::widestText(GFont* font, const Item* added)
{
   StringManager& strings = StringManager::getInstance();
   const unsigned textsVersion = strings.getTextsVersion();
   if (added && mWidestKnown && font == mWidestFont && textsVersion == mWidestTextsVersion)
   {
      mWidestText = std::max(mWidestText, textWidth(font, strings, *added));
      return mWidestText;
   }
   mWidestText = 1;
   for (const Item& item : mItems)
   {
      mWidestText = std::max(mWidestText, textWidth(font, strings, item));
   }
   mWidestKnown = true;
   mWidestFont = font;
   mWidestTextsVersion = textsVersion;
   return mWidestText;
}

// Works out the row width and height and resizes the control to hold the rows. The width comes
// from the parent scroller, from the control's own bounds or from the widest text, in that order.
// With a widest text of 50, a font height of 14 and 10 items, the rows are 56 by 16 and the
// control 56 by 160. The added item, when given, lets widestText skip the full scan.
void GuiListBoxCtrl::updateSize(const Item* added)
{
   if (!mProfile)
   {
      return;
   }
   if (mSaveBounds)
   {
      // Taken once, before the first resize below replaces the bounds.
      mInternalBounds = mBounds.extent;
      mSaveBounds = false;
   }
   GFont* font = listFont();
   GuiScrollCtrl* scroller = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   if (mFitParentWidth && scroller)
   {
      mItemWidth = scroller->getContentExtent().x;
      // The texts are not measured in this mode, so items added meanwhile would be missing from
      // the cached width.
      mWidestKnown = false;
   }
   else if (mUseInternalBounds)
   {
      mItemWidth = mBounds.extent.x;
      mWidestKnown = false;
   }
   else
   {
      mItemWidth = 6 + widestText(font, added);
   }
   mItemHeight = (font ? S32(font->getHeight()) : 0) + 2;

   const S32 rowsHeight = S32(mItems.size()) * mItemHeight;
   Point2I extent(mItemWidth, rowsHeight);
   if (mUseInternalBounds)
   {
      if (rowsHeight > mBounds.extent.y)
      {
         mInternalBounds = mBounds.extent;
      }
      else
      {
         extent = mInternalBounds;
      }
   }
   resizeTo(mBounds.point, extent);
}

S32 GuiListBoxCtrl::indexOf(U32 id) const
{
   for (std::size_t i = 0; i < mItems.size(); i++)
   {
      if (mItems[i].id == id)
      {
         return S32(i);
      }
   }
   return -1;
}

// Selects an item, puts its id at the front of mSelectedItems and calls onSelect. An invalid index
// or an item that is already selected does nothing, so no second callback comes. Without multiple
// selection the old selection is cleared first, and that item gets no onUnSelect.
void GuiListBoxCtrl::addSelection(S32 index)
{
   if (!isValidIndex(index))
   {
      return;
   }
   const U32 id = mItems[U32(index)].id;
   if (mMultipleSelections)
   {
      if (std::find(mSelectedItems.begin(), mSelectedItems.end(), id) != mSelectedItems.end())
      {
         return;
      }
   }
   else
   {
      if (!mSelectedItems.empty() && mSelectedItems.front() == id)
      {
         return;
      }
      clearSelection();
   }
   Item& item = mItems[U32(index)];
   item.isSelected = true;
   mSelectedItems.insert(mSelectedItems.begin(), id);
   // The flag, the id list and this copy of the text are all settled before the script runs,
   // because the callback may delete the item or the control. Nothing here touches either after
   // the call.
   const std::string text = item.text;
   Con::callMethod(this, 3, "onSelect", Con::getIntArg(index), text.c_str());
}

// The counterpart of addSelection: it changes the id list and the flag first and then calls
// onUnSelect. An item that is not selected causes no callback.
void GuiListBoxCtrl::removeSelection(S32 index)
{
   if (!isValidIndex(index))
   {
      return;
   }
   Item& item = mItems[U32(index)];
   const auto found = std::find(mSelectedItems.begin(), mSelectedItems.end(), item.id);
   if (found == mSelectedItems.end())
   {
      return;
   }
   mSelectedItems.erase(found);
   item.isSelected = false;
   const std::string text = item.text;
   Con::callMethod(this, 3, "onUnSelect", Con::getIntArg(index), text.c_str());
}

void GuiListBoxCtrl::clearSelection()
{
   if (mSelectedItems.empty())
   {
      return;
   }
   for (Item& item : mItems)
   {
      item.isSelected = false;
   }
   mSelectedItems.clear();
}

// Searches in list order, so with several selected items this is the one nearest the top and not
// the latest one chosen.
S32 GuiListBoxCtrl::getSelectedItem() const
{
   for (std::size_t i = 0; i < mItems.size(); i++)
   {
      if (mItems[i].isSelected)
      {
         return S32(i);
      }
   }
   return -1;
}

void GuiListBoxCtrl::setCurSel(S32 index)
{
   if (index == -1)
   {
      clearSelection();
      return;
   }
   if (!isValidIndex(index))
   {
      Con::warn("GuiListBoxCtrl::setCurSel - index out of range!");
      return;
   }
   addSelection(index);
}

// Both ends are clamped to the list and may come in either order: 7 and 2 in a list of 5 select 2
// to 4. Without multiple selection each step replaces the one before, so only the highest index
// stays selected, though onSelect runs for each newly selected row.
void GuiListBoxCtrl::setCurSelRange(S32 start, S32 stop)
{
   if (mItems.empty())
   {
      return;
   }
   const S32 last = S32(mItems.size()) - 1;
   start = std::clamp(start, 0, last);
   stop = std::clamp(stop, 0, last);
   // onSelect may delete this control; the pointer then becomes null and the loop ends. If a
   // callback only shortens the list, addSelection ignores the indices that no longer exist.
   SimObjectPtr<GuiListBoxCtrl> self(this);
   for (S32 i = std::min(start, stop); i <= std::max(start, stop) && self; i++)
   {
      addSelection(i);
   }
}

S32 GuiListBoxCtrl::insertItem(const char* text, S32 index)
{
   if (!text)
   {
      Con::warn("GuiListBoxCtrl::insertItem - cannot add NULL string");
      return -1;
   }
   // Out of range either way, an index appends.
   if (index < 0 || index > S32(mItems.size()))
   {
      index = S32(mItems.size());
   }
   Item item;
   item.text = StringTable::insert(text);
   item.id = mNextItemId;
   // Ids are never 0, which names no item.
   mNextItemId = mNextItemId == U32_MAX ? 1 : mNextItemId + 1;
   mItems.insert(mItems.begin() + index, item);
   // Called after the insertion so that the row count includes the new item, and with the list's
   // own copy so that only this text need be measured.
   updateSize(&mItems[U32(index)]);
   return index;
}

S32 GuiListBoxCtrl::insertItemWithColor(const char* text, S32 index, const ColorF& color)
{
   // This one combination stands for no colour and is refused. parseColor sets alpha to 1, so the
   // script text "-1 -1 -1" ends up here and adds no item.
   if (color.red == -1.0f && color.green == -1.0f && color.blue == -1.0f && color.alpha == 1.0f)
   {
      Con::warn("GuiListBoxCtrl::insertItem - cannot add NULL color");
      return -1;
   }
   const S32 at = insertItem(text, index);
   // insertItem gives -1 for a null text, and then there is no item to colour.
   if (at >= 0)
   {
      mItems[U32(at)].color = color;
      mItems[U32(at)].hasColor = true;
   }
   return at;
}

void GuiListBoxCtrl::deleteItem(S32 index)
{
   if (!isValidIndex(index))
   {
      Con::warn("GuiListBoxCtrl::deleteItem - index out of range!");
      return;
   }
   const U32 id = mItems[U32(index)].id;
   const auto selected = std::find(mSelectedItems.begin(), mSelectedItems.end(), id);
   // The last id fills the gap, so the order of mSelectedItems is not kept. No onUnSelect is
   // called for a deleted item.
   if (selected != mSelectedItems.end())
   {
      *selected = mSelectedItems.back();
      mSelectedItems.pop_back();
   }
   if (mLastClickItem == id)
   {
      // Otherwise a later shift click would take its range from an item that is gone: indexOf
      // would give -1, which setCurSelRange clamps to the first row.
      mLastClickItem = 0;
   }
   mItems.erase(mItems.begin() + index);
   mWidestKnown = false;
}

void GuiListBoxCtrl::clearItems()
{
   mItems.clear();
   mSelectedItems.clear();
   mLastClickItem = 0;
   // Makes the next insertion measure afresh instead of keeping the width of the removed texts.
   mWidestKnown = false;
}

void GuiListBoxCtrl::setItemColor(S32 index, const ColorF& color)
{
   if (!isValidIndex(index))
   {
      Con::warn("GuiListBoxCtrl::setItemColor - invalid index");
      return;
   }
   mItems[U32(index)].color = color;
   mItems[U32(index)].hasColor = true;
}

void GuiListBoxCtrl::clearItemColor(S32 index)
{
   if (!isValidIndex(index))
   {
      Con::warn("GuiListBoxCtrl::setItemColor - invalid index");
      return;
   }
   mItems[U32(index)].hasColor = false;
}

void GuiListBoxCtrl::setItemText(S32 index, const char* text)
{
   if (!isValidIndex(index))
   {
      Con::warn("GuiListBoxCtrl::getItemText - index out of range!");
      return;
   }
   mItems[U32(index)].text = StringTable::insert(text);
   // The old text may have been the widest, so the next measurement must cover all items.
   mWidestKnown = false;
}

S32 GuiListBoxCtrl::findItemText(const char* text, bool caseSensitive) const
{
   if (!text || !*text)
   {
      Con::warn("GuiListBoxCtrl::findItemText - No Text Specified!");
      return -1;
   }
   for (std::size_t i = 0; i < mItems.size(); i++)
   {
      const char* key = mItems[i].text;
      // Compares the stored keys, not the texts the string manager shows for them.
      if (caseSensitive ? std::strcmp(key, text) == 0 : strCompareNoCase(key, text) == 0)
      {
         return S32(i);
      }
   }
   return -1;
}

void GuiListBoxCtrl::setSelectColor(const ColorI& color)
{
   mSelectColor = color;
   mUseSelectColor = true;
}

void GuiListBoxCtrl::setTextOffset(const Point2I& offset)
{
   // A y below 0 is raised to 0. An x of 0 or less is stored as given, and onRender then uses the
   // profile's x instead.
   mTextOffset = Point2I(offset.x, std::max(offset.y, 0));
}

// Draws the background image over the whole control and then the rows that touch updateRect, each
// with its optional swatch before its text. Row i starts at i times mItemHeight, so the last
// updateSize must match the current font.
void GuiListBoxCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   if (!mProfile)
   {
      return;
   }
   if (mBGTexture)
   {
      // The rows are drawn at the render offset, so the background is too.
      dgl::clearBitmapModulation();
      dgl::drawBitmapStretch(mBGTexture.getRecord(), RectI(offset, mBounds.extent));
   }
   const Point2I textOffset(mTextOffset.x > 0 ? mTextOffset.x : mProfile->mTextOffset.x, std::max(mTextOffset.y, 0));
   // Swatches, highlights and texts alternate row by row: the batch draws each kind once.
   dgl::DrawBatch rows;
   for (std::size_t i = 0; i < mItems.size(); i++)
   {
      const S32 y = offset.y + S32(i) * mItemHeight;
      // Rows above the update area are skipped, and the first one below it ends the loop, as the
      // rows only go downwards.
      if (y + mItemHeight < updateRect.point.y)
      {
         continue;
      }
      if (y >= updateRect.point.y + updateRect.extent.y)
      {
         break;
      }
      const Item& item = mItems[i];
      S32 shift = 0;
      if (item.hasColor)
      {
         // The swatch is a 7 by 7 black square with a 5 by 5 coloured one inside, which leaves a 1
         // pixel edge. It covers columns 0 to 6 from the text offset; the row shifts by 6 and its
         // text starts 2 further in, at 8, so one column stays free.
         const Point2I centre(offset.x + textOffset.x + 3, y + textOffset.y + 8);
         dgl::drawRectFill(RectI(centre.x - 3, centre.y - 3, 7, 7), ColorI(0, 0, 0, 255));
         dgl::drawRectFill(RectI(centre.x - 2, centre.y - 2, 5, 5), toColorI(item.color));
         shift = SwatchShift;
      }
      onRenderItem(RectI(offset.x + textOffset.x + shift, y + textOffset.y, mItemWidth, mItemHeight), item);
   }
   dgl::setClipRect(updateRect);
}

void GuiListBoxCtrl::onRenderItem(const RectI& itemRect, const Item& item)
{
   // The previous row left its text colour as the modulation, which would tint the highlight
   // image.
   dgl::clearBitmapModulation();
   if (item.isSelected)
   {
      if (mHighlightTexture)
      {
         dgl::drawBitmapStretch(mHighlightTexture.getRecord(), itemRect);
      }
      else
      {
         // The highlight image has priority over a fill; the fill uses the colour from
         // setSelectColor once one was set, and the profile's until then.
         dgl::drawRectFill(itemRect, mUseSelectColor ? mSelectColor : mProfile->mFillColor);
      }
   }
   dgl::setBitmapModulation(mUseOwnFontColors ? mFontColors[0] : mProfile->mFontColor);
   renderJustifiedText(Point2I(itemRect.point.x + 2, itemRect.point.y), itemRect.extent,
                       displayText(StringManager::getInstance(), item, true));
}

// Undoes the vertical text offset that onRender adds, then divides by the row height: with an
// offset of 3 and rows of 16, a y of 40 gives 37 / 16 = 2. Returns -1 above the first row or
// before a row height is known. The result can lie past the last item, so callers check it with
// isValidIndex.
S32 GuiListBoxCtrl::rowAt(const Point2I& local) const
{
   const S32 y = local.y - mTextOffset.y;
   if (y < 0 || mItemHeight <= 0)
   {
      return -1;
   }
   return y / mItemHeight;
}

// Selects the clicked row and reports double clicks; a click outside the rows does nothing.
// Without multiple selection it moves the single selection and may run mAltConsoleCommand. With
// it, Ctrl toggles a row, Shift adds the range from the last clicked item and a plain click
// selects. Only this second path calls the script's onMouseDown.
void GuiListBoxCtrl::onMouseDown(const GuiEventInfo& event)
{
   const S32 row = rowAt(globalToLocalCoord(event.mousePoint));
   if (!isValidIndex(row))
   {
      return;
   }
   // Each script call below may delete the control, so self is tested before a member is used
   // again.
   SimObjectPtr<GuiListBoxCtrl> self(this);
   if (!mMultipleSelections)
   {
      const S32 previous = getSelectedItem();
      if (previous != -1 && row != previous)
      {
         clearSelection();
      }
      setCurSel(row);
      if (!self)
      {
         return;
      }
      // The row must have been selected before this press, so the first click selects and the
      // second one counts as the double click.
      if (row == previous && event.mouseClickCount == 2 && isScriptMethod("onDoubleClick"))
      {
         Con::callMethod(this, 1, "onDoubleClick");
         if (!self)
         {
            return;
         }
      }
      // The row is checked again because onSelect or onDoubleClick may have shortened the list.
      mLastClickItem = isValidIndex(row) ? mItems[U32(row)].id : 0;
      if (row == previous && event.mouseClickCount > 1 && mAltConsoleCommand[0])
      {
         Con::evaluate(mAltConsoleCommand);
      }
      return;
   }

   // The id is kept because callbacks may shift the indices; after them the item is looked up by
   // id and not by row.
   const U32 item = mItems[U32(row)].id;
   // Ctrl is tested first, so it wins when Shift is held too.
   if (event.modifier & CtrlKeys)
   {
      if (mItems[U32(row)].isSelected)
      {
         removeSelection(row);
         // Returning here leaves mLastClickItem unchanged, so deselecting a row does not move the
         // start of a later Shift range.
         return;
      }
      addSelection(row);
   }
   else if (event.modifier & ShiftKeys)
   {
      if (mLastClickItem)
      {
         // The range is added to what is already selected. mLastClickItem is set to the clicked
         // item further down, so the next Shift click starts from there.
         setCurSelRange(indexOf(mLastClickItem), row);
      }
      else
      {
         addSelection(row);
      }
   }
   else
   {
      if (!mSelectedItems.empty() && getSelectedItem() != row)
      {
         clearSelection();
      }
      addSelection(row);
   }
   if (!self)
   {
      return;
   }
   // A callback may have taken the item out of the list, or moved it.
   if (indexOf(item) < 0)
   {
      return;
   }
   // mLastClickItem still holds the item of the previous press here, so two quick clicks on
   // different rows are not a double click. It is updated only afterwards.
   if (item == mLastClickItem && event.mouseClickCount == 2 && isScriptMethod("onDoubleClick"))
   {
      Con::callMethod(this, 1, "onDoubleClick");
      if (!self || indexOf(item) < 0)
      {
         return;
      }
   }
   mLastClickItem = item;
   if (isScriptMethod("onMouseDown"))
   {
      char point[64];
      strFormat(point, sizeof(point), "%f %f", F64(event.mousePoint.x), F64(event.mousePoint.y));
      char modifier[16];
      strFormat(modifier, sizeof(modifier), "%d", S32(event.modifier));
      char clicks[16];
      strFormat(clicks, sizeof(clicks), "%d", S32(event.mouseClickCount));
      Con::callMethod(this, 4, "onMouseDown", modifier, point, clicks);
   }
}

void GuiListBoxCtrl::onMouseDragged(const GuiEventInfo&)
{
   if (isScriptMethod("onMouseDragged"))
   {
      Con::callMethod(this, 1, "onMouseDragged");
   }
}

ConsoleMethod(GuiListBoxCtrl, setFont, void, 4, 4, "(face, size) Draws and measures in the given font.")
{
   object->loadOwnFont(argv[2], strToInt(argv[3]));
}

ConsoleMethod(GuiListBoxCtrl, setFontColor, void, 6, 6, "(r, g, b, a) Draws the texts in their own colour.")
{
   // Slot 0 is the one onRenderItem reads for its texts.
   object->setOwnFontColor(0, GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiListBoxCtrl, setSelectColor, void, 6, 6, "(r, g, b, a) Fills selected rows in this colour.")
{
   object->setSelectColor(GuiControl::colorFromArguments(argv));
}

ConsoleMethod(GuiListBoxCtrl, setAlignment, void, 3, 3, "(align) LEFT, CENTER or RIGHT.")
{
   object->setJustifyByName(argv[2]);
}

ConsoleMethod(GuiListBoxCtrl, setTextOffset, void, 4, 4, "(x, y) Moves the texts; x 0 follows the profile.")
{
   object->setTextOffset(Point2I(strToInt(argv[2]), strToInt(argv[3])));
}

ConsoleMethod(GuiListBoxCtrl, setUseInternalBounds, void, 3, 3, "(bool) Keeps the control's own bounds.")
{
   object->setUseInternalBounds(strToBool(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, setBG, void, 3, 3, "(image) The background image.")
{
   object->setBGImage(argv[2]);
}

ConsoleMethod(GuiListBoxCtrl, setHighlight, void, 3, 3, "(image) The image behind selected rows.")
{
   object->setHighlightImage(argv[2]);
}

ConsoleMethod(GuiListBoxCtrl, setMultipleSelection, void, 3, 3, "(bool) Allows several selected items.")
{
   object->setMultipleSelection(strToBool(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, clearItems, void, 2, 2, "() Removes every item.")
{
   object->clearItems();
}

ConsoleMethod(GuiListBoxCtrl, clearSelection, void, 2, 2, "() Selects nothing, without callbacks.")
{
   object->clearSelection();
}

ConsoleMethod(GuiListBoxCtrl, setSelected, void, 3, 4, "(index, [setting]) Selects or deselects the item.")
{
   const S32 index = strToInt(argv[2]);
   const bool select = argc < 4 || strToBool(argv[3]);
   // addSelection and removeSelection ignore a bad index silently, so the warning for scripts is
   // given here. Without the second argument the item is selected.
   if (!object->isValidIndex(index))
   {
      Con::warn(select ? "GuiListBoxCtrl::addSelection- index out of range!"
                       : "GuiListBoxCtrl::removeSelection - index out of range!");
      return;
   }
   if (select)
   {
      object->addSelection(index);
   }
   else
   {
      object->removeSelection(index);
   }
}

ConsoleMethod(GuiListBoxCtrl, getItemCount, S32, 2, 2, "() The number of items.")
{
   return S32(object->getItemCount());
}

ConsoleMethod(GuiListBoxCtrl, getSelCount, S32, 2, 2, "() The number of selected items.")
{
   return S32(object->getSelCount());
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItem, S32, 2, 2, "() The first selected item, -1 when none.")
{
   return object->getSelectedItem();
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItems, const char*, 2, 2,
              "() The selected indices in list order, each followed by a space; -1 when none.")
{
   if (object->getSelCount() == 0)
   {
      return "-1";
   }
   if (object->getSelCount() == 1)
   {
      // A single index comes back with no space after it; several come back as "0 2 5 ".
      return Con::getIntArg(object->getSelectedItem());
   }
   std::string indices;
   for (U32 i = 0; i < object->getItemCount(); i++)
   {
      if (object->getItem(i).isSelected)
      {
         indices += std::to_string(i) + " ";
      }
   }
   return Con::copyToReturnBuffer(indices.c_str());
}

ConsoleMethod(GuiListBoxCtrl, findItemText, S32, 3, 4, "(text, [caseSensitive]) The first item with that key.")
{
   return object->findItemText(argv[2], argc == 4 && strToBool(argv[3]));
}

ConsoleMethod(GuiListBoxCtrl, setCurSel, void, 3, 3, "(index) Selects the item; -1 clears the selection.")
{
   object->setCurSel(strToInt(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, setCurSelRange, void, 3, 4, "(start, [stop]) Selects the items between.")
{
   // Without a stop the large number is clamped to the last item, so the range runs to the end of
   // the list.
   object->setCurSelRange(strToInt(argv[2]), argc == 4 ? strToInt(argv[3]) : 999999);
}

ConsoleMethod(GuiListBoxCtrl, addItem, void, 3, 4, "(text, [color]) Adds an item, with \"r g b\" a swatch.")
{
   if (argc == 3)
   {
      object->insertItem(argv[2], S32(object->getItemCount()));
      return;
   }
   ColorF color;
   // A colour that does not have three parts adds no item at all, not one without a swatch.
   if (parseColor(argv[3], color))
   {
      object->insertItemWithColor(argv[2], S32(object->getItemCount()), color);
   }
}

ConsoleMethod(GuiListBoxCtrl, setItemColor, void, 4, 4, "(index, color) The item's swatch, \"r g b\".")
{
   ColorF color;
   if (parseColor(argv[3], color))
   {
      object->setItemColor(strToInt(argv[2]), color);
   }
}

ConsoleMethod(GuiListBoxCtrl, clearItemColor, void, 3, 3, "(index) Removes the item's swatch.")
{
   object->clearItemColor(strToInt(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, insertItem, void, 4, 4, "(text, index) Inserts an item.")
{
   object->insertItem(argv[2], strToInt(argv[3]));
}

ConsoleMethod(GuiListBoxCtrl, deleteItem, void, 3, 3, "(index) Removes the item.")
{
   object->deleteItem(strToInt(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, getItemText, const char*, 3, 3, "(index) The item's key.")
{
   const S32 index = strToInt(argv[2]);
   if (!object->isValidIndex(index))
   {
      Con::warn("GuiListBoxCtrl::getItemText - index out of range!");
      return "";
   }
   // This is the stored key, which can differ from the text shown in the row.
   return object->getItem(U32(index)).text;
}

ConsoleMethod(GuiListBoxCtrl, setItemText, void, 4, 4, "(index, text) Replaces the item's key.")
{
   object->setItemText(strToInt(argv[2]), argv[3]);
}

// Names every console method defined above; a new one needs its entry here too.
void registerGuiListBoxCtrlMethods()
{
   ConsoleDeclareMethod(GuiListBoxCtrl, setFont);
   ConsoleDeclareMethod(GuiListBoxCtrl, setFontColor);
   ConsoleDeclareMethod(GuiListBoxCtrl, setSelectColor);
   ConsoleDeclareMethod(GuiListBoxCtrl, setAlignment);
   ConsoleDeclareMethod(GuiListBoxCtrl, setTextOffset);
   ConsoleDeclareMethod(GuiListBoxCtrl, setUseInternalBounds);
   ConsoleDeclareMethod(GuiListBoxCtrl, setBG);
   ConsoleDeclareMethod(GuiListBoxCtrl, setHighlight);
   ConsoleDeclareMethod(GuiListBoxCtrl, setMultipleSelection);
   ConsoleDeclareMethod(GuiListBoxCtrl, clearItems);
   ConsoleDeclareMethod(GuiListBoxCtrl, clearSelection);
   ConsoleDeclareMethod(GuiListBoxCtrl, setSelected);
   ConsoleDeclareMethod(GuiListBoxCtrl, getItemCount);
   ConsoleDeclareMethod(GuiListBoxCtrl, getSelCount);
   ConsoleDeclareMethod(GuiListBoxCtrl, getSelectedItem);
   ConsoleDeclareMethod(GuiListBoxCtrl, getSelectedItems);
   ConsoleDeclareMethod(GuiListBoxCtrl, findItemText);
   ConsoleDeclareMethod(GuiListBoxCtrl, setCurSel);
   ConsoleDeclareMethod(GuiListBoxCtrl, setCurSelRange);
   ConsoleDeclareMethod(GuiListBoxCtrl, addItem);
   ConsoleDeclareMethod(GuiListBoxCtrl, setItemColor);
   ConsoleDeclareMethod(GuiListBoxCtrl, clearItemColor);
   ConsoleDeclareMethod(GuiListBoxCtrl, insertItem);
   ConsoleDeclareMethod(GuiListBoxCtrl, deleteItem);
   ConsoleDeclareMethod(GuiListBoxCtrl, getItemText);
   ConsoleDeclareMethod(GuiListBoxCtrl, setItemText);
}
