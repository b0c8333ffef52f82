// The reflow: the markup text becomes lines of styled atoms and placed bitmaps. Text flows into
// the gaps the bitmaps leave; every loop here ends on any text, since markup comes from outside.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/console.h"
#include "core/unicode.h"
#include "core/utility.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/markupTags.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>

namespace
{
   constexpr S32 SentinelHeight = 8388607;

   // The argument as UTF-8, for font faces and bitmap names.
   std::string argumentUTF8(const UTF16* text, S32 start, S32 end)
   {
      std::string result;
      for (S32 i = start; i < end; ++i)
      {
         // One 16-bit unit takes at most three bytes in UTF-8.
         UTF8 bytes[3];
         const U32 count = oneUTF32toUTF8(text[i], bytes);
         result.append(reinterpret_cast<const char*>(bytes), count);
      }
      return result;
   }

   // RRGGBB or RRGGBBAA; each channel is 16 x the first digit's value + the second's, kept in
   // a byte, whatever the digits are.
   bool readColor(const UTF16* text, S32 start, S32 end, ColorI& color)
   {
      const S32 length = end - start;
      if (length != 6 && length != 8)
      {
         return false;
      }
      // With six digits the loop stops after three channels and the alpha stays at 255.
      U8 channels[4] = {0, 0, 0, 255};
      for (S32 i = 0; i * 2 < length; ++i)
      {
         channels[i] = U8(16 * hexDigitValue(text[start + i * 2]) + hexDigitValue(text[start + i * 2 + 1]));
      }
      color = ColorI(channels[0], channels[1], channels[2], channels[3]);
      return true;
   }

}

// Entries outlive a reflow, so a face and size used again costs a list search instead of a font
// load. Lengths are compared before the characters, otherwise a face would match a longer one that
// begins with it. A font that cannot be created gives null and is not remembered, so the next
// request tries again.
GuiMLTextCtrl::FontEntry* GuiMLTextCtrl::findFont(const char* face, U32 faceLength, U32 size)
{
   for (FontEntry* entry = mFontCache; entry; entry = entry->next)
   {
      if (entry->size == size && entry->faceLength == faceLength && strCompareN(entry->faceName, face, faceLength) == 0)
      {
         return entry;
      }
   }
   const std::string name(face, faceLength);
   Resource<GFont> font = GFont::create(getGuiFontCacheDirectory(), name.c_str(), size);
   if (font.isNull())
   {
      return nullptr;
   }
   // The entry is built inside chunk memory, which runs no destructors, and its name is a separate
   // allocation. freeResources therefore has to release both by hand.
   FontEntry* entry = new (mResourceChunks.alloc(sizeof(FontEntry))) FontEntry();
   entry->faceName = static_cast<char*>(memAlloc(faceLength + 1));
   memCopy(entry->faceName, face, faceLength);
   entry->faceName[faceLength] = '\0';
   entry->faceLength = faceLength;
   entry->size = size;
   entry->font = font;
   entry->next = mFontCache;
   mFontCache = entry;
   return entry;
}

GuiMLTextCtrl::BitmapEntry* GuiMLTextCtrl::findBitmap(const char* name, U32 nameLength)
{
   // The name is copied into an array inside the entry, so the length must be checked before the
   // copy below.
   if (nameLength > BitmapEntry::MaxNameLength)
   {
      return nullptr;
   }
   for (BitmapEntry* entry = mBitmapCache; entry; entry = entry->next)
   {
      if (entry->nameLength == nameLength && strCompareN(entry->name, name, nameLength) == 0)
      {
         return entry;
      }
   }
   BitmapEntry* entry = new (mResourceChunks.alloc(sizeof(BitmapEntry))) BitmapEntry();
   memCopy(entry->name, name, nameLength);
   entry->name[nameLength] = '\0';
   if (!entry->texture.set(entry->name))
   {
      // The entry is not linked yet, so freeResources would not reach it: its destructor has to
      // run here. Its bytes stay in the chunk until the blocks are freed.
      entry->~BitmapEntry();
      return nullptr;
   }
   entry->nameLength = nameLength;
   entry->next = mBitmapCache;
   mBitmapCache = entry;
   return entry;
}

// Lines, atoms, styles, links, tags and tab stops share one chunk allocator and die together, so
// pointers to them from before a reflow must not be kept. The tail pointers go back to their list
// heads because they may point into a freed node.
void GuiMLTextCtrl::freeLineBuffers()
{
   mLayoutChunks.freeBlocks();
   mLines = nullptr;
   mLinesTail = &mLines;
   mPlacedBitmaps = nullptr;
   mLineTags = nullptr;
   mLineAtoms = nullptr;
   mLineAtomsTail = &mLineAtoms;
   mPendingAtoms = nullptr;
   mPendingAtomsTail = &mPendingAtoms;
   mCurrentStyle = nullptr;
   mCurLink = nullptr;
   mTabStops = nullptr;
   mTabStopCount = 0;
}

// The layout goes first, since its styles and placed bitmaps point at the font and bitmap entries
// destroyed below.
void GuiMLTextCtrl::freeResources()
{
   freeLineBuffers();
   for (FontEntry* entry = mFontCache; entry;)
   {
      FontEntry* next = entry->next;
      memFree(entry->faceName);
      entry->~FontEntry();
      entry = next;
   }
   for (BitmapEntry* entry = mBitmapCache; entry;)
   {
      BitmapEntry* next = entry->next;
      entry->~BitmapEntry();
      entry = next;
   }
   mFontCache = nullptr;
   mBitmapCache = nullptr;
   mResourceChunks.freeBlocks();
}

void GuiMLTextCtrl::addLineTag(S32 id)
{
   for (LineTag* tag = mLineTags; tag; tag = tag->next)
   {
      if (tag->id == id)
      {
         Con::warn("GuiMLTextCtrl - can't add duplicate line tags!");
         return;
      }
   }
   LineTag* tag = allocLayout<LineTag>();
   tag->id = id;
   tag->y = mCurY;
   tag->next = mLineTags;
   mLineTags = tag;
}

GuiMLTextCtrl::Style* GuiMLTextCtrl::allocStyle(const Style* from)
{
   Style* style = allocLayout<Style>();
   if (from)
   {
      *style = *from;
   }
   style->used = false;
   return style;
}

// Atoms keep a pointer to their style, so changing one already in use would restyle text emitted
// earlier. Such a style is copied first. The copy also takes over next, so it replaces the
// original on the style stack and a later pop still finds the right predecessor.
GuiMLTextCtrl::Style* GuiMLTextCtrl::writableStyle()
{
   if (mCurrentStyle->used)
   {
      mCurrentStyle = allocStyle(mCurrentStyle);
   }
   return mCurrentStyle;
}

bool GuiMLTextCtrl::reflowIfDirty()
{
   return !mDirty || reflow();
}

// Runs of plain text wait as pending atoms until a newline, tab, layout tag or the end of the text
// makes processEmitAtoms place them. The result is false if the control was deleted on the way;
// callers must then return without touching it. Without a usable font it is true with no lines, so
// an empty line list has to be expected.
bool GuiMLTextCtrl::reflow()
{
   freeLineBuffers();
   mDirty = false;
   mScanPos = 0;

   FontEntry* baseFont = nullptr;
   if (!mFont.isNull())
   {
      baseFont = findFont(mFontFace, U32(strLength(mFontFace)), U32(mFontSize));
   }
   else if (mProfile)
   {
      baseFont = findFont(mProfile->mFontType, U32(strLength(mProfile->mFontType)), U32(mProfile->mFontSize));
   }
   if (!baseFont)
   {
      return true;
   }
   mCurrentStyle = allocStyle(nullptr);
   mCurrentStyle->font = baseFont;
   mCurrentStyle->color = mUseOwnFontColors || !mProfile ? mFontColors[0] : mProfile->mFontColor;
   mCurrentStyle->shadowColor = mCurrentStyle->color;
   mCurrentStyle->shadowOffset = Point2I(0, 0);
   if (mProfile)
   {
      mCurrentStyle->linkColor = mProfile->mFontColors[4];
      mCurrentStyle->linkColorHL = mProfile->mFontColors[5];
   }
   mCurrentStyle->next = nullptr;

   const S32 width = mBounds.extent.x;
   mLeftMargin = 0;
   mRightMargin = width;
   mJustifyLayout = 0;
   mCurDiv = 0;
   mCurY = 0;
   mCurX = 0;
   mCurClipX = 0;
   // The sentinel stands at the right edge as the last blocker, so a walk over the blockers also
   // meets the gap behind the last bitmap, and an empty line is simply one gap.
   mSentinel = {};
   mSentinel.x = width;
   mSentinel.height = SentinelHeight;
   mBlockers = &mSentinel;
   mLineStart = 0;
   mMaxY = 0;

   const UTF16* text = mTextBuffer.getPtr();
   while (text[mScanPos] != 0)
   {
      const UTF16 unit = text[mScanPos];
      if (unit == '\n')
      {
         ++mScanPos;
         processEmitAtoms();
         endLine(mScanPos - 1);
         mCurDiv = 0;
         continue;
      }
      if (unit == '\t')
      {
         ++mScanPos;
         processEmitAtoms();
         if (mTabStopCount > 0)
         {
            // A tab moves forward or not at all, but uses up its stop either way. With stops 50
            // and 100 and text reaching 60, the first tab leaves the position at 60 and the second
            // jumps to 100.
            if (mCurTabStop < mTabStopCount && mCurX < mTabStops[mCurTabStop])
            {
               mCurX = mTabStops[mCurTabStop];
            }
            ++mCurTabStop;
         }
         continue;
      }
      if (unit == '<')
      {
         const S32 end = applyTag(mScanPos);
         if (end >= 0)
         {
            mScanPos = end;
            continue;
         }
      }
      // Starting one past the current unit lets a '<' that opens no valid tag become ordinary
      // text, and guarantees that the scan advances.
      S32 runEnd = mScanPos + 1;
      while (text[runEnd] != 0 && text[runEnd] != '\t' && text[runEnd] != '<' && text[runEnd] != '\n')
      {
         ++runEnd;
      }
      emitTextToken(mScanPos, runEnd - mScanPos);
      mScanPos = runEnd;
   }
   processEmitAtoms();
   // The closing call gives even an empty text one line, which the cursor code can then find.
   endLine(mScanPos);

   if (o2dImageMapDatablock* map = mImageMap; map && o2dBaseDatablock::isValid(map) && mMaxY > mBounds.extent.y)
   {
      // Resizing and the onResize callback can both delete this control, so the pointer is tested
      // after each before a member is used.
      SimObjectPtr<GuiMLTextCtrl> self(this);
      mInReflowResize = true;
      resizeTo(mBounds.point, Point2I(mBounds.extent.x, mMaxY));
      if (!self)
      {
         return false;
      }
      mBaseExtent = mBounds.extent;
      const RectI frame = map->getFrameArea(0);
      if (frame.extent.x > 0 && frame.extent.y > 0)
      {
         // Rounds up to whole frames: an extent of 100 with 32-pixel frames becomes (100 + 31) /
         // 32 = 4 frames, or 128.
         mBounds.extent.x = (mBounds.extent.x + frame.extent.x - 1) / frame.extent.x * frame.extent.x;
         mBounds.extent.y = (mBounds.extent.y + frame.extent.y - 1) / frame.extent.y * frame.extent.y;
      }
      Con::callMethod(this, 3, "onResize", Con::getIntArg(mBounds.extent.x), Con::getIntArg(mMaxY));
      if (!self)
      {
         return false;
      }
      mInReflowResize = false;
   }
   scrollCursorVisible();
   return true;
}

// Returns the position after the tag, or -1 to have it shown as plain text, as for a font size
// outside 1 to 64 or a colour of the wrong length. An unavailable font or bitmap is different: the
// tag is consumed without effect. Tags that change margins, justification or clipping place the
// pending atoms first, because that text belongs to the old settings. Style tags need not, since
// each atom holds its own style.
S32 GuiMLTextCtrl::applyTag(S32 index)
{
   const UTF16* text = mTextBuffer.getPtr();
   MarkupTags::Match tag;
   if (!MarkupTags::match(text, index, tag))
   {
      return -1;
   }
   const S32 width = mBounds.extent.x;
   const S32 number = MarkupTags::readNumber(text, tag.argStart[0], tag.argEnd[0]);
   ColorI color;
   switch (tag.kind)
   {
      case MarkupTags::Break:
         processEmitAtoms();
         endLine(tag.end);
         mCurDiv = 0;
         break;
      case MarkupTags::Font:
      {
         const S32 size = MarkupTags::readNumber(text, tag.argStart[1], tag.argEnd[1]);
         if (size < 1 || size > 64)
         {
            return -1;
         }
         const std::string face = argumentUTF8(text, tag.argStart[0], tag.argEnd[0]);
         if (FontEntry* font = findFont(face.c_str(), U32(face.size()), U32(size)))
         {
            writableStyle()->font = font;
         }
         break;
      }
      case MarkupTags::Tag:
         addLineTag(number);
         break;
      case MarkupTags::Color:
      case MarkupTags::ShadowColor:
      case MarkupTags::LinkColor:
      case MarkupTags::LinkColorHL:
      {
         if (!readColor(text, tag.argStart[0], tag.argEnd[0], color))
         {
            return -1;
         }
         Style* style = writableStyle();
         // This order has to match the four colour kinds in MarkupTags, which must be consecutive,
         // because the kind is used as the index.
         ColorI* target[] = {&style->color, &style->shadowColor, &style->linkColor, &style->linkColorHL};
         *target[tag.kind - MarkupTags::Color] = color;
         break;
      }
      case MarkupTags::Shadow:
         writableStyle()->shadowOffset =
            Point2I(number, MarkupTags::readNumber(text, tag.argStart[1], tag.argEnd[1]));
         break;
      case MarkupTags::Bitmap:
      case MarkupTags::BitmapKeepClear:
      {
         processEmitAtoms();
         const std::string name = argumentUTF8(text, tag.argStart[0], tag.argEnd[0]);
         if (BitmapEntry* bitmap = findBitmap(name.c_str(), U32(name.size())))
         {
            placeBitmap(bitmap, tag.end, tag.kind == MarkupTags::BitmapKeepClear);
         }
         break;
      }
      case MarkupTags::StylePush:
      {
         Style* pushed = allocStyle(mCurrentStyle);
         // allocStyle copied the old style's own next, so it must be redirected to the style being
         // covered.
         pushed->next = mCurrentStyle;
         mCurrentStyle = pushed;
         break;
      }
      case MarkupTags::StylePop:
         // The bottom style stays in place however many pops the text contains, so mCurrentStyle
         // remains usable.
         if (mCurrentStyle->next)
         {
            mCurrentStyle = mCurrentStyle->next;
         }
         break;
      case MarkupTags::StyleBreak:
         processEmitAtoms();
         endLinesUntilClear(tag.end);
         break;
      case MarkupTags::JustLeft:
      case MarkupTags::JustRight:
      case MarkupTags::JustCenter:
         processEmitAtoms();
         // Relies on the order of the enumerators: 0 is left, 1 is right and 2 is centred, as
         // splitAtomListEmit and placeBitmap test it.
         mJustifyLayout = tag.kind - MarkupTags::JustLeft;
         break;
      case MarkupTags::LinkOpen:
      {
         Link* link = allocLayout<Link>();
         // The link records a position in the text buffer, not a copy of the address.
         link->textStart = tag.argStart[0];
         link->len = tag.argLength(0);
         link->isGameLink = MarkupTags::matchesPrefix(text, tag.argStart[0], "gamelink");
         mCurLink = link;
         break;
      }
      case MarkupTags::LinkClose:
         mCurLink = nullptr;
         break;
      case MarkupTags::LeftMarginPercent:
         // The product is formed in 64 bits because a large percentage from the text could
         // overflow 32. For a width of 640, 25 gives 160.
         setLeftMargin(S32(S64(number) * width / 100));
         break;
      case MarkupTags::LeftMargin:
         setLeftMargin(number);
         break;
      case MarkupTags::RightMarginPercent:
         setRightMargin(S32(S64(number) * width / 100));
         break;
      case MarkupTags::RightMargin:
         setRightMargin(number);
         break;
      case MarkupTags::Clip:
         processEmitAtoms();
         // The clip edge is measured from the current position and held to the right margin: at x
         // 100 with margin 120, a clip of 50 ends at 120. A width of 0 turns clipping off.
         mCurClipX = number == 0 ? 0 : std::min(mCurX + number, mRightMargin);
         break;
      case MarkupTags::ClipClose:
         processEmitAtoms();
         mCurClipX = 0;
         break;
      case MarkupTags::Div:
         mCurDiv = number;
         break;
      case MarkupTags::TabStops:
      {
         S32 count = 1;
         for (S32 i = tag.argStart[0]; i < tag.argEnd[0]; ++i)
         {
            // One more slot than commas: "50,100" gives two.
            count += text[i] == ',' ? 1 : 0;
         }
         mTabStops = static_cast<S32*>(mLayoutChunks.alloc(U32(count) * sizeof(S32)));
         mTabStopCount = count;
         S32 start = tag.argStart[0];
         for (S32 i = 0; i < count; ++i)
         {
            S32 end = start;
            while (end < tag.argEnd[0] && text[end] != ',')
            {
               ++end;
            }
            mTabStops[i] = MarkupTags::readNumber(text, start, end);
            start = end + 1;
         }
         break;
      }
   }
   return tag.end;
}

void GuiMLTextCtrl::setLeftMargin(S32 margin)
{
   processEmitAtoms();
   const S32 width = mBounds.extent.x;
   if (margin >= width)
   {
      margin = width - 1;
   }
   // At the start of a line the position follows the margin in both directions; further along it
   // is only pushed right. From margin 10, a new margin of 5 moves a position of 10 to 5 but
   // leaves 60 alone.
   if (mCurX == mLeftMargin)
   {
      mCurX = margin;
   }
   mLeftMargin = margin;
   mCurX = std::max(mCurX, margin);
}

void GuiMLTextCtrl::setRightMargin(S32 margin)
{
   processEmitAtoms();
   const S32 width = mBounds.extent.x;
   if (mLeftMargin >= width)
   {
      mLeftMargin = width;
   }
   // The margin may exceed the control's width, since gaps also end at the sentinel's x.
   mRightMargin = margin;
   if (mCurClipX > mRightMargin)
   {
      mCurClipX = mRightMargin;
   }
}

void GuiMLTextCtrl::emitTextToken(S32 textStart, S32 len)
{
   // Text is dropped while the margins leave no room between them.
   if (mLeftMargin >= mRightMargin)
   {
      return;
   }
   GFont* font = mCurrentStyle->font->font.getPointer();
   Atom* atom = allocLayout<Atom>();
   atom->textStart = textStart;
   atom->len = len;
   atom->style = mCurrentStyle;
   mCurrentStyle->used = true;
   atom->link = mCurLink;
   atom->baseline = S32(font->getBaseline());
   atom->descent = S32(font->getDescent());
   *mPendingAtomsTail = atom;
   mPendingAtomsTail = &atom->next;
}

// Each pass fills one line, walking the blockers from left to right and giving each gap before one
// to splitAtomListEmit. What does not fit goes on to the next line. With a bitmap covering 0 to
// 100 in a width of 300, the position jumps from 0 to 100 and the text gets the remaining 200.
void GuiMLTextCtrl::processEmitAtoms()
{
   Atom* atoms = mPendingAtoms;
   mPendingAtoms = nullptr;
   mPendingAtomsTail = &mPendingAtoms;
   bool emptyWalkSeen = false;
   while (atoms)
   {
      // Noted before the walk because endLine may remove blockers. While a bitmap is in the way a
      // fruitless line is harmless: each line moves down by at least one pixel until the bitmap is
      // passed.
      const bool onlySentinel = mBlockers == &mSentinel;
      Atom* const before = atoms;
      for (PlacedBitmap* blocker = mBlockers; blocker && atoms; blocker = blocker->nextBlocker)
      {
         if (blocker->x + blocker->width <= mCurX)
         {
            continue;
         }
         if (mCurX < blocker->x)
         {
            S32 right = std::min(blocker->x, mRightMargin);
            if (mCurClipX != 0)
            {
               right = std::min(right, mCurClipX);
            }
            // The right margin or clip edge is reached, and the remaining blockers lie further
            // right, so the line is finished.
            if (right - mCurX <= 0)
            {
               break;
            }
            atoms = splitAtomListEmit(atoms, right - mCurX);
            if (!atoms)
            {
               break;
            }
         }
         mCurX = blocker->x + blocker->width;
      }
      if (!atoms)
      {
         break;
      }
      // An atom wider than an empty line would move on from line to line for ever: the second walk
      // over an empty line that places nothing drops what is left.
      if (onlySentinel && atoms == before)
      {
         if (emptyWalkSeen)
         {
            break;
         }
         // The first fruitless walk may have begun behind text or a tab, so the atoms get one more
         // try from the left margin.
         emptyWalkSeen = true;
      }
      endLine(mScanPos);
   }
}

// Moves atoms from the front of the list into the current line until the gap of the given width is
// full, and returns those left over, or null. Without clipping an atom may be split and its rest
// wraps; with clipping the excess is cut off and does not wrap.
GuiMLTextCtrl::Atom* GuiMLTextCtrl::splitAtomListEmit(Atom* list, S32 width)
{
   const UTF16* text = mTextBuffer.getPtr();
   Atom* taken = nullptr;
   Atom** takenTail = &taken;
   Atom* lastWhole = nullptr;
   S32 usedBeforeLastWhole = 0;
   bool clipped = false;
   S32 used = 0;
   while (list && used <= width)
   {
      Atom* atom = list;
      GFont* font = atom->getFont();
      const UTF16* units = text + atom->textStart;
      const U32 remaining = U32(width - used);
      bool split = false;
      if (mCurClipX == 0)
      {
         const U32 breakAt = font->findLineBreak(units, U32(atom->len), remaining, true);
         // A break inside a word is accepted only for the first atom in the gap. If "Hello " is
         // already taken and just "won" of "wonderful" fits, the whole atom is left for the next
         // gap or line.
         if (breakAt == 0 || (S32(breakAt) < atom->len && units[breakAt - 1] != ' ' && taken))
         {
            break;
         }
         split = S32(breakAt) < atom->len;
         if (split)
         {
            // The rest keeps the style and link of the original. An atom at 10 of length 12 split
            // at 7 leaves 10 to 17 in place and a new atom at 17 of length 5.
            Atom* rest = allocLayout<Atom>();
            *rest = *atom;
            rest->textStart = atom->textStart + S32(breakAt);
            rest->len = atom->len - S32(breakAt);
            atom->len = S32(breakAt);
            atom->next = rest;
         }
         atom->width = S32(font->getTextWidthNPreciseUTF16(units, U32(atom->len)));
      }
      else
      {
         const U32 breakAt = font->findLineBreak(units, U32(atom->len), remaining, false);
         if (breakAt == 0)
         {
            atom->len = 0;
            atom->width = 0;
            clipped = true;
         }
         else if (S32(breakAt) >= atom->len)
         {
            atom->width = S32(font->getTextWidthNPreciseUTF16(units, U32(atom->len)));
            lastWhole = atom;
            usedBeforeLastWhole = used;
         }
         else
         {
            // The cut text must leave room for the ellipsis: with 50 pixels remaining and an
            // ellipsis of 9, the text may use 41, while the atom counts as the full 50.
            const S32 ellipsis = S32(font->getTextWidthNPreciseUTF16(Ellipsis, 3));
            const S32 room = S32(remaining) - ellipsis;
            const U32 fits = room > 0 ? font->findLineBreak(units, U32(atom->len), U32(room), false) : 0;
            atom->len = S32(fits);
            if (fits == 0)
            {
               atom->width = 0;
               clipped = true;
            }
            else
            {
               atom->isClipped = true;
               atom->width = S32(remaining);
            }
         }
      }
      list = atom->next;
      atom->next = nullptr;
      *takenTail = atom;
      takenTail = &atom->next;
      used += atom->width;
   }
   // An atom ended up with no text, so the last one that fitted whole gives up room for the
   // ellipsis. If it starts at 60 in a width of 100 and the ellipsis takes 9, 31 remain for its
   // text.
   if (clipped && lastWhole)
   {
      GFont* font = lastWhole->getFont();
      const S32 room = width - usedBeforeLastWhole - S32(font->getTextWidthNPreciseUTF16(Ellipsis, 3));
      const U32 fits =
         room > 0 ? font->findLineBreak(text + lastWhole->textStart, U32(lastWhole->len), U32(room), false) : 0;
      used -= lastWhole->width;
      lastWhole->len = S32(fits);
      lastWhole->width = S32(font->getTextWidthNPreciseUTF16(text + lastWhole->textStart, fits));
      lastWhole->isClipped = true;
      used += lastWhole->width;
   }
   // Justification works on the gap, not the whole line: 150 used of 200 shifts the atoms by 25
   // when centred and by 50 when set right.
   if (mJustifyLayout == 2)
   {
      mCurX += (width - used) >> 1;
   }
   else if (mJustifyLayout == 1)
   {
      mCurX += width - used;
   }
   for (Atom* atom = taken; atom;)
   {
      Atom* next = atom->next;
      atom->xStart = mCurX;
      mCurX += atom->width;
      atom->next = nullptr;
      *mLineAtomsTail = atom;
      mLineAtomsTail = &atom->next;
      atom = next;
   }
   return list;
}

// Closes the current line and starts the next at the left margin with clipping off. textEnd counts
// just for a line without atoms; otherwise the line ends with its last atom, and the next begins
// there.
void GuiMLTextCtrl::endLine(S32 textEnd)
{
   mCurClipX = 0;
   Line* line = allocLayout<Line>();
   line->y = mCurY;
   // A font of no height would leave the line where it is, and blockers for ever.
   line->height = std::max(S32(mCurrentStyle->font->font->getHeight()), 1);
   line->divStyle = mCurDiv;
   line->textStart = mLineStart;
   line->len = textEnd - mLineStart;
   line->atoms = mLineAtoms;
   *mLinesTail = line;
   mLinesTail = &line->next;
   mLineStart = textEnd;
   mCurX = mLeftMargin;
   mCurTabStop = 0;
   if (mLineAtoms)
   {
      S32 baseline = 0;
      S32 descent = 0;
      const Atom* last = mLineAtoms;
      for (const Atom* atom = mLineAtoms; atom; atom = atom->next)
      {
         baseline = std::max(baseline, atom->baseline);
         descent = std::max(descent, atom->descent);
         last = atom;
      }
      line->len = last->textStart + last->len - line->textStart;
      mLineStart = last->textStart + last->len;
      // The deepest baseline and descent may come from different atoms. Atoms of 12 + 4 and 20 + 3
      // give a height of 20 + 4 = 24, and the first is placed 8 lower so that the baselines meet.
      line->height = std::max(baseline + descent, 1);
      for (Atom* atom = mLineAtoms; atom; atom = atom->next)
      {
         atom->yStart = mCurY + baseline - atom->baseline;
      }
   }
   mCurY += line->height;
   mLineAtoms = nullptr;
   mLineAtomsTail = &mLineAtoms;
   PlacedBitmap** link = &mBlockers;
   while (*link)
   {
      PlacedBitmap* blocker = *link;
      // A bitmap stops blocking once its bottom is at or above the new line: one of height 40 at y
      // 0 still blocks at 32 but not at 48. The sentinel is kept whatever its height, so the list
      // is not empty.
      if (blocker != &mSentinel && blocker->y + blocker->height <= mCurY)
      {
         *link = blocker->nextBlocker;
      }
      else
      {
         link = &blocker->nextBlocker;
      }
   }
   mMaxY = std::max(mMaxY, mCurY);
}

void GuiMLTextCtrl::endLinesUntilClear(S32 textEnd)
{
   while (mBlockers != &mSentinel)
   {
      endLine(textEnd);
   }
}

// Puts the bitmap into the first gap that is wide enough, ending lines until there is one. It then
// acts as a blocker for the text that follows. A bitmap wider than the space between the margins
// is dropped at once.
void GuiMLTextCtrl::placeBitmap(BitmapEntry* bitmap, S32 textPos, bool keepClear)
{
   const S32 width = S32(bitmap->texture->bitmapWidth);
   const S32 height = S32(bitmap->texture->bitmapHeight);
   if (mLeftMargin >= mRightMargin || width > mRightMargin - mLeftMargin)
   {
      return;
   }
   if (keepClear)
   {
      endLinesUntilClear(textPos);
   }
   bool triedFreshLine = false;
   for (;;)
   {
      // Starting at the current position keeps the bitmap off text already placed on this line.
      S32 gapStart = mCurX;
      PlacedBitmap** link = &mBlockers;
      // link trails the blocker, so the new bitmap goes in just before it and the list stays
      // ordered from left to right, as processEmitAtoms needs.
      for (PlacedBitmap* blocker = mBlockers; blocker; link = &blocker->nextBlocker, blocker = blocker->nextBlocker)
      {
         const S32 gapEnd = std::min(blocker->x, mRightMargin);
         if (gapEnd - gapStart >= width)
         {
            PlacedBitmap* placed = allocLayout<PlacedBitmap>();
            placed->x = gapStart;
            if (mJustifyLayout == 2)
            {
               // For a gap from 100 to 300 and a width of 150, centring gives x 125 and right
               // justification 150.
               placed->x += (gapEnd - gapStart - width) >> 1;
            }
            else if (mJustifyLayout == 1)
            {
               placed->x = gapEnd - width;
            }
            placed->y = mCurY;
            placed->width = width;
            placed->height = height;
            placed->bitmap = bitmap;
            placed->nextBlocker = blocker;
            *link = placed;
            placed->next = mPlacedBitmaps;
            mPlacedBitmaps = placed;
            // A bitmap can reach below the last line of text, and the height of the content must
            // include it.
            mMaxY = std::max(mMaxY, placed->y + placed->height);
            return;
         }
         gapStart = std::max(gapStart, blocker->x + blocker->width);
      }
      // A margin wider than the control leaves a gap narrower than the margins on every line.
      if (triedFreshLine && mBlockers == &mSentinel)
      {
         return;
      }
      endLine(textPos);
      triedFreshLine = true;
   }
}
