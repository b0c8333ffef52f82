// The text object's layout: one rectangle per character in the object's local space (its centre
// the origin, y down), lines broken at newlines and, with word wrap, at the object's width, then
// aligned or justified; fitting the object to its text and measuring it.
#include "O2D/o2dTextObject.h"
#include "math/mMathFn.h"

namespace
{
   bool isWhitespace(UTF16 character)
   {
      return character == 0 || character == '\t' || character == '\n' || character == ' ';
   }

   // The advance in font pixels, a tab counting three spaces; nothing without a font.
   F32 advanceOf(GFont* font, UTF16 character)
   {
      if (!font)
      {
         return 0.0f;
      }
      if (character == '\t')
      {
         return 3.0f * F32(font->getCharInfo(' ').xIncrement);
      }
      return F32(font->getCharInfo(character).xIncrement);
   }
}

o2dTextObject::LineScale o2dTextObject::getLineScale(GFont* font) const
{
   if (!font || font->getHeight() == 0)
   {
      return {1.0f, 1.0f};
   }
   const F32 lineHeight =
      mLineHeight > 0.0f ? mLineHeight : getPhysics().getSize().y / F32(getLineCount());
   const F32 y = lineHeight / F32(font->getHeight());
   return {y * mAspectRatio, y};
}

U32 o2dTextObject::getLineCount() const
{
   U32 count = 1;
   const UTF16* text = mText.getPtr();
   for (U32 index = 0; text[index] != 0; index++)
   {
      if (text[index] == '\n')
      {
         count++;
      }
   }
   return count;
}

F32 o2dTextObject::getNextWordPixelWidth(U32 index) const
{
   GFont* font = getLayoutFont();
   const UTF16* text = mText.getPtr();
   F32 width = 0.0f;
   for (U32 next = index + 1; !isWhitespace(text[next]); next++)
   {
      width += advanceOf(font, text[next]);
   }
   return width;
}

F32 o2dTextObject::getMaxLinePixelWidth() const
{
   GFont* font = getLayoutFont();
   const UTF16* text = mText.getPtr();
   F32 widest = 0.0f;
   F32 line = 0.0f;
   for (U32 index = 0;; index++)
   {
      if (text[index] == 0 || text[index] == '\n')
      {
         widest = line > widest ? line : widest;
         line = 0.0f;
         if (text[index] == 0)
         {
            return widest;
         }
         continue;
      }
      line += advanceOf(font, text[index]);
   }
}

void o2dTextObject::layoutText()
{
   GFont* font = getLayoutFont();
   const LineScale scale = getLineScale(font);
   const o2dVector& half = getPhysics().getHalfSize();
   const UTF16* text = mText.getPtr();
   const U32 length = mText.length();
   const F32 spaceAdvance = advanceOf(font, ' ');

   F32 x = -half.x;
   F32 y = -half.y;
   U32 lineStart = 0;
   bool noSpaceYet = true;
   const auto newLine = [&](U32 start)
   {
      y += mLineHeight + mLineSpacing * scale.y;
      x = -half.x;
      lineStart = start;
      noSpaceYet = true;
   };

   for (U32 i = 0; i < length; i++)
   {
      const UTF16 character = text[i];
      mCharRects[i] = RectF(x, y, 0.0f, mLineHeight);
      if (isWhitespace(character))
      {
         noSpaceYet = false;
      }
      if (character == '\t')
      {
         const F32 advance = advanceOf(font, '\t') * scale.x;
         mCharRects[i].extent.x = advance;
         x += advance;
      }
      else if (character == '\n')
      {
         alignLine(lineStart, i);
         newLine(i + 1);
      }
      else if (character == '\\' && text[i + 1] == 'n')
      {
         // The two characters of an escaped newline take no room and end the line.
         mCharRects[i + 1] = RectF(x, y, 0.0f, mLineHeight);
         alignLine(lineStart, i + 1);
         newLine(i + 2);
         i++;
      }
      else
      {
         const F32 advance = advanceOf(font, character);
         const F32 width = advance * scale.x;
         mCharRects[i].extent.x = width;
         if (mWordWrap && character == ' ')
         {
            const F32 room = (getNextWordPixelWidth(i) + spaceAdvance) * scale.x;
            if (x + room > half.x)
            {
               // The space ends the line and takes no room.
               alignLine(lineStart, i);
               newLine(i + 1);
            }
            else
            {
               x += (mCharacterSpacing + spaceAdvance) * scale.x;
            }
         }
         else if (mWordWrap && noSpaceYet && !isWhitespace(text[i + 1]))
         {
            // A word longer than the line breaks after the last character that fits with its
            // successor.
            if (x + width + advanceOf(font, text[i + 1]) * scale.x > half.x)
            {
               alignLine(lineStart, i + 1);
               newLine(i + 1);
            }
            else
            {
               x += (mCharacterSpacing + advance) * scale.x;
            }
         }
         else
         {
            x += (mCharacterSpacing + advance) * scale.x;
         }
      }
   }
   mCharRects[length] = RectF(x, y, 0.0f, mLineHeight);
   alignLine(lineStart, length + 1);
   mLayoutDirty = false;
   if (mFontEffectState != EffectNormal)
   {
      buildLineSegments();
   }
}

bool o2dTextObject::endsWithNewline(U32 end) const
{
   const UTF16* text = mText.getPtr();
   if (end >= mText.length())
   {
      return false;
   }
   return text[end] == '\n' || (text[end] == 'n' && end > 0 && text[end - 1] == '\\');
}

void o2dTextObject::alignLine(U32 start, U32 end)
{
   const F32 first = mCharRects[start].point.x;
   // A line ended right where it started (a newline first on its line) holds nothing: the
   // rectangle before it belongs to another line, or to none.
   const F32 right =
      end > start ? mCharRects[end - 1].point.x + mCharRects[end - 1].extent.x : first;
   const F32 lineWidth = right - first;
   const F32 width = getPhysics().getSize().x;
   const F32 halfWidth = getPhysics().getHalfSize().x;

   F32 shift = 0.0f;
   switch (mTextAlign)
   {
   case AlignCenter:
      shift = (width - lineWidth) * 0.5f - halfWidth - first;
      break;
   case AlignRight:
      shift = halfWidth - right;
      break;
   case AlignJustify:
      justifyLine(start, end, lineWidth);
      return;
   default:
      shift = -halfWidth - first;
      break;
   }
   for (U32 index = start; index <= end; index++)
   {
      mCharRects[index].point.x += shift;
   }
}

void o2dTextObject::justifyLine(U32 start, U32 end, F32 lineWidth)
{
   const U32 length = mText.length();
   if (end >= length || end <= start || endsWithNewline(end))
   {
      return;
   }
   const F32 slack = getPhysics().getSize().x - lineWidth;
   if (slack < 0.0f)
   {
      return;
   }
   const UTF16* text = mText.getPtr();
   U32 spaces = 0;
   for (U32 index = start; index < end; index++)
   {
      spaces += text[index] == ' ' ? 1 : 0;
   }
   if (spaces > 0)
   {
      const F32 perSpace = slack / F32(spaces);
      F32 offset = 0.0f;
      for (U32 k = start + 1; k < end; k++)
      {
         mCharRects[k].point.x += offset;
         if (text[k] == ' ')
         {
            offset += perSpace;
            mCharRects[k - 1].extent.x += perSpace;
         }
      }
      return;
   }
   // A line of one character has no gap to widen.
   if (end - start < 2)
   {
      return;
   }
   const F32 perGap = slack / F32(end - start - 1);
   for (U32 k = start + 1; k < end; k++)
   {
      mCharRects[k - 1].extent.x += perGap;
      mCharRects[k].point.x += F32(k - start) * perGap;
   }
}

void o2dTextObject::buildLineSegments()
{
   mLineSegments.clear();
   const U32 length = mText.length();
   if (length == 0)
   {
      return;
   }
   LineSegment segment = {};
   bool open = false;
   for (U32 index = 0; index < length; index++)
   {
      const RectF rect = getCharRect(index);
      if (!open)
      {
         segment = {mTruncToS32(rect.point.x), mTruncToS32(rect.point.y), 0, mTruncToS32(mLineHeight)};
         open = true;
      }
      // A segment ends where the next character lies lower. (Compared with this character's
      // whole y: against its truncated y, every character of a line at a positive fraction
      // would end a segment of its own.)
      const bool last = index + 1 == length;
      if (last || getCharRect(index + 1).point.y > rect.point.y)
      {
         segment.width = mTruncToS32(rect.point.x + rect.extent.x - F32(segment.x));
         mLineSegments.push_back(segment);
         open = false;
      }
   }
}

void o2dTextObject::fitToText()
{
   if (mFontSizes.empty() || mWordWrap)
   {
      return;
   }
   const LineScale scale = getLineScale(getLayoutFont());
   const F32 width = getMaxLinePixelWidth() * scale.x;
   const F32 height = F32(getLineCount()) * (mLineSpacing + mLineHeight);
   const o2dVector old = getPhysics().getSize();
   o2dVector position = getPhysics().getPosition();
   // The top edge stays, and the edge the alignment holds.
   position.y += (height - old.y) * 0.5f;
   if (mTextAlign == AlignRight)
   {
      position.x -= (width - old.x) * 0.5f;
   }
   else if (mTextAlign != AlignCenter)
   {
      position.x += (width - old.x) * 0.5f;
   }
   Parent::setSize(o2dVector(width, height));
   // A world position, also for an object placed by canvas pixels.
   setWorldPosition(position);
   updateSpatialConfig(false);
   mAutoSize = true;
   mLayoutDirty = true;
}

RectF o2dTextObject::getCharRect(U32 index)
{
   if (mLayoutDirty)
   {
      layoutText();
   }
   RectF rect = mCharRects[index];
   const o2dVector& position = getPhysics().getRenderPosition();
   rect.point.x += position.x;
   rect.point.y += position.y;
   return rect;
}

F32 o2dTextObject::getTextWidth()
{
   mLayoutDirty = true;
   const U32 length = mText.length();
   if (length == 0)
   {
      return 0.0f;
   }
   F32 left = 0.0f;
   F32 right = 0.0f;
   for (U32 index = 0; index < length; index++)
   {
      const RectF rect = getCharRect(index);
      if (index == 0 || rect.point.x < left)
      {
         left = rect.point.x;
      }
      if (index == 0 || rect.point.x + rect.extent.x > right)
      {
         right = rect.point.x + rect.extent.x;
      }
   }
   return mAbsF(right - left);
}

F32 o2dTextObject::getTextHeight()
{
   const RectF last = getCharRect(mText.length());
   const RectF first = getCharRect(0);
   return last.point.y + last.extent.y - first.point.y;
}
