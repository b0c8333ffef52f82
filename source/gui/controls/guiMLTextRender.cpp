// Drawing the laid-out markup, finding text under the mouse, selecting, following links and
// copying. Selection, cursor and the pressed link are text indices, so they survive reflows.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformInput.h"

#include <algorithm>
#include <cmath>

namespace
{
   // area is passed by value, so whatever intersect does to it cannot reach the rectangle that
   // onRender still needs for drawing.
   bool meets(RectI area, const RectI& other) { return area.intersect(other); }

   // The colour with its alpha scaled by factor (truncated, held to a byte).
   ColorI scaledAlpha(ColorI color, F32 factor)
   {
      // An alpha of 200 with factor 0.5 gives 100, and with factor 2 the product 400 is held to
      // 255. The clamp comes before the cast because converting a float outside the byte range is
      // undefined.
      const F32 alpha = F32(color.alpha) * factor;
      color.alpha = alpha > 0.0f ? U8(std::min(alpha, 255.0f)) : 0;
      return color;
   }

   // ColorF takes channels from 0 to 1. Dividing by a float keeps the fraction, where integer
   // division would turn every channel below 255 into 0.
   void setModulation(const ColorI& color)
   {
      dgl::setBitmapModulation(
         ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f));
   }
}

void GuiMLTextCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   dgl::setGlobalAlpha(getAlphaValue());
   Parent::onRender(offset, updateRect);

   // Placed positions are relative to the control, so offset is added to each. Bitmaps are drawn
   // before the text so that glyphs stay on top of them.
   for (const PlacedBitmap* placed = mPlacedBitmaps; placed; placed = placed->next)
   {
      RectI area(offset.x + placed->x, offset.y + placed->y, placed->width, placed->height);
      if (meets(area, updateRect))
      {
         dgl::clearBitmapModulation();
         dgl::drawBitmap(placed->bitmap->texture.getRecord(), area.point);
      }
   }

   o2dImageMapDatablock* map = mImageMap;
   // renderImageMapBackground reads frames 0 to 8 without checking the count, so fewer than nine
   // frames must be ruled out here. The null test has to come first.
   const bool background = map && o2dBaseDatablock::isValid(map) && map->getFrameCount() >= 9;
   if (background)
   {
      renderImageMapBackground(offset);
   }

   const ColorI divFill = mUseOwnFontColors || !mProfile ? mFontColors[1] : mProfile->mFillColorHL;
   for (const Line* line = mLines; line; line = line->next)
   {
      // The band spans the whole control width, so a division's fill reaches both edges even where
      // its text is short.
      const RectI band(offset.x, offset.y + line->y, mBounds.extent.x, line->height);
      if (!meets(band, updateRect))
      {
         continue;
      }
      if (line->divStyle != 0 && !background)
      {
         dgl::drawRectFill(band, divFill);
      }
      for (const Atom* atom = line->atoms; atom; atom = atom->next)
      {
         const S32 start = atom->textStart;
         const S32 end = atom->textStart + atom->len;
         // Here end is exclusive while mSelEnd is the last selected character. An atom covering 10
         // to 19 with selection 13 to 15 is drawn as 10-13, 13-16 and 16-20, each with an
         // exclusive end. The outer pieces are skipped when the selection reaches that side of the
         // atom.
         if (!mSelectionActive || end <= mSelStart || start > mSelEnd)
         {
            drawAtomPiece(atom, line, start, end, false, offset);
            continue;
         }
         const S32 selectedStart = std::max(start, mSelStart);
         const S32 selectedEnd = std::min(end, mSelEnd + 1);
         if (start < selectedStart)
         {
            drawAtomPiece(atom, line, start, selectedStart, false, offset);
         }
         drawAtomPiece(atom, line, selectedStart, selectedEnd, true, offset);
         if (selectedEnd < end)
         {
            drawAtomPiece(atom, line, selectedEnd, end, false, offset);
         }
      }
   }
   dgl::clearBitmapModulation();
}

// Draws a nine-piece frame: 0, 1, 2 form the top row, 3, 4, 5 the middle and 6, 7, 8 the bottom.
// All frames are measured before anything is drawn, so an unusable one leaves no partial frame
// behind.
void GuiMLTextCtrl::renderImageMapBackground(const Point2I& offset)
{
   o2dImageMapDatablock* map = mImageMap;
   RectI frames[9];
   for (U32 i = 0; i < 9; ++i)
   {
      frames[i] = map->getFrameArea(i);
      // An empty frame would repeat for ever.
      if (frames[i].extent.x <= 0 || frames[i].extent.y <= 0 || !map->getFrameTexture(i))
      {
         return;
      }
   }
   auto draw = [&](U32 frame, S32 x, S32 y)
   { dgl::drawBitmapRegion(map->getFrameTexture(frame).getRecord(), Point2I(x, y), frames[frame]); };
   auto size = [&](U32 frame) { return frames[frame].extent; };

   // The frame covers whole multiples of the first piece. A control 100 wide with a 16 pixel
   // corner gets a frame 96 wide, and the last 4 pixels stay bare.
   const S32 width = mBounds.extent.x / size(0).x * size(0).x;
   const S32 height = mBounds.extent.y / size(0).y * size(0).y;
   const S32 left = offset.x;
   const S32 top = offset.y;
   const S32 right = left + width;
   const S32 bottom = top + height;
   dgl::clearBitmapModulation();
   draw(0, left, top);
   draw(2, right - size(2).x, top);
   draw(6, left, bottom - size(6).y);
   draw(8, right - size(8).x, bottom - size(8).y);
   // Edge pieces start after the left corner and repeat until the right one is reached. With right
   // at 96 and 16 pixel corners, a 16 pixel piece lands at 16, 32, 48 and 64. A 24 pixel piece
   // lands at 16, 40 and 64, and the last one runs 8 pixels into the corner.
   for (S32 x = left + size(0).x; x < right - size(2).x; x += size(1).x)
   {
      draw(1, x, top);
   }
   for (S32 x = left + size(6).x; x < right - size(8).x; x += size(7).x)
   {
      draw(7, x, bottom - size(7).y);
   }
   for (S32 y = top + size(0).y; y < bottom - size(6).y; y += size(3).y)
   {
      draw(3, left, y);
   }
   for (S32 y = top + size(2).y; y < bottom - size(8).y; y += size(5).y)
   {
      draw(5, right - size(5).x, y);
   }
   // The centre uses whole tiles only, here (96 - 16 - 16) / 16 = 4 columns. A control too small
   // for its edges gives zero or a negative count, and the loops then draw nothing.
   const S32 columns = (width - size(5).x - size(3).x) / size(4).x;
   const S32 rows = (height - size(7).y - size(1).y) / size(4).y;
   for (S32 row = 0; row < rows; ++row)
   {
      for (S32 column = 0; column < columns; ++column)
      {
         draw(4, left + size(0).x + column * size(4).x, top + size(0).y + row * size(4).y);
      }
   }
}

bool GuiMLTextCtrl::isLinkPressed(const Link* link) const
{
   // mHitLink is a copy, so a link is recognised by its text range and not by its address.
   // Dragging off the link clears mouseDown, which also removes the pressed colour.
   return link && mHasHitLink && mHitLink.mouseDown && link->textStart == mHitLink.textStart &&
          link->len == mHitLink.len;
}

// Draws the characters from start up to but not including end, which must lie inside the atom. The
// left edge is found by measuring the atom's text before start, so split pieces line up with the
// unsplit atom.
void GuiMLTextCtrl::drawAtomPiece(const Atom* atom, const Line* line, S32 start, S32 end, bool selected,
                                  const Point2I& offset)
{
   GFont* font = atom->getFont();
   const UTF16* text = mTextBuffer.getPtr();
   const Style* style = atom->style;
   const S32 x = offset.x + atom->xStart + S32(font->getTextWidthNUTF16(text + atom->textStart, U32(start - atom->textStart)));
   const S32 y = offset.y + atom->yStart;
   const U32 count = U32(end - start);
   const S32 pieceWidth = S32(font->getTextWidthNUTF16(text + start, count));
   ColorI color = isLinkPressed(atom->link) ? style->linkColorHL : atom->link ? style->linkColor : style->color;
   const ColorI* colorTable = mAllowColorChars && mProfile ? mProfile->mFontColors : nullptr;
   if (selected)
   {
      const ColorI fill = mProfile ? mProfile->mFillColorHL : mFontColors[1];
      // The highlight takes its top and height from the line, not the atom, so selected pieces in
      // different fonts form one even band.
      dgl::drawRectFill(RectI(x, offset.y + line->y, pieceWidth + 1, line->height + 1), fill);
      color = mUseOwnFontColors || !mProfile ? mFontColors[1] : mProfile->mFontColorHL;
   }
   else
   {
      // The shadow goes down first so that the glyphs cover it. A zero offset means no shadow, and
      // selected text is drawn without one.
      if (style->shadowOffset.x != 0 || style->shadowOffset.y != 0)
      {
         setModulation(scaledAlpha(style->shadowColor, mAlpha));
         dgl::drawTextUTF16(font, Point2I(x + style->shadowOffset.x, y + style->shadowOffset.y), text + start,
                            count, colorTable, 9);
      }
      color = scaledAlpha(color, mAlpha);
   }
   setModulation(color);
   dgl::drawTextUTF16(font, Point2I(x, y), text + start, count, colorTable, 9);
   // Only the piece that reaches the atom's end carries the ellipsis. Otherwise an atom split by
   // the selection would show it up to three times.
   if (atom->isClipped && end == atom->textStart + atom->len)
   {
      dgl::drawTextUTF16(font, Point2I(x + pieceWidth, y), Ellipsis, 3, colorTable, 9);
   }
   if (atom->link && !atom->link->isGameLink)
   {
      const S32 underline = y + atom->baseline + 2;
      dgl::drawLine(x, underline, x + pieceWidth, underline, color);
   }
}

// The text length itself is allowed, since the cursor may stand after the last character. With 5
// characters, -1 becomes 0 and 9 becomes 5.
S32 GuiMLTextCtrl::clampToText(S32 pos) const
{
   return std::clamp(pos, 0, S32(mTextBuffer.length()));
}

// Takes a point in control coordinates and gives null for a failed reflow, a gap between atoms or
// a point outside the lines. The lower bounds are inclusive and the upper ones exclusive, so
// touching atoms never both claim a pixel.
const GuiMLTextCtrl::Atom* GuiMLTextCtrl::findHitAtom(const Point2I& point)
{
   if (!reflowIfDirty())
   {
      return nullptr;
   }
   for (const Line* line = mLines; line; line = line->next)
   {
      if (point.y < line->y || point.y >= line->y + line->height)
      {
         continue;
      }
      for (const Atom* atom = line->atoms; atom; atom = atom->next)
      {
         if (point.x >= atom->xStart && point.x < atom->xStart + atom->width)
         {
            return atom;
         }
      }
      return nullptr;
   }
   return nullptr;
}

// Unlike findHitAtom, this finds an index for points that miss the text too. A point above a line
// gives that line's start, one left of an atom gives the atom's start, and one beyond the text
// gives the end of the line or of the last line.
S32 GuiMLTextCtrl::getTextPosition(const Point2I& point)
{
   if (!reflowIfDirty())
   {
      return 0;
   }
   if (!mLines)
   {
      // Empty text yields -1 here, which clampToText turns into 0 for the selection anchor.
      return S32(mTextBuffer.length()) - 1;
   }
   const Line* last = mLines;
   for (const Line* line = mLines; line; line = line->next)
   {
      last = line;
      if (point.y < line->y)
      {
         return line->textStart;
      }
      if (point.y >= line->y + line->height)
      {
         continue;
      }
      for (const Atom* atom = line->atoms; atom; atom = atom->next)
      {
         if (point.x < atom->xStart)
         {
            return atom->textStart;
         }
         if (point.x < atom->xStart + atom->width)
         {
            // The distance into the atom is passed as the width to fill, and the break found there
            // is the offset of the character under the point.
            return atom->textStart + S32(atom->getFont()->findLineBreak(mTextBuffer.getPtr() + atom->textStart,
                                                                     U32(atom->len), U32(point.x - atom->xStart),
                                                                     false));
         }
      }
      return line->textStart + line->len;
   }
   return last->textStart + last->len;
}

void GuiMLTextCtrl::getCursorPositionAndColor(Point2I& top, Point2I& bottom, ColorI& color)
{
   const GFont* font = getControlFont();
   S32 height = font ? S32(font->getHeight()) : 0;
   color = mProfile ? mProfile->mCursorColor : ColorI(0, 0, 0, 255);
   const Line* line = mLines;
   for (const Line* at = mLines; at; at = at->next)
   {
      line = at;
      // An index shared by the end of one line and the start of the next belongs to the earlier
      // line. A cursor beyond every line falls to the last one.
      if (at->textStart + at->len >= mCursorPos)
      {
         break;
      }
   }
   if (!line)
   {
      top = Point2I(0, 0);
      bottom = Point2I(0, height);
      return;
   }
   S32 x = 0;
   bool found = false;
   const Atom* lastAtom = nullptr;
   for (const Atom* atom = line->atoms; atom && !found; atom = atom->next)
   {
      lastAtom = atom;
      // The cursor can stand on text that no atom covers. It then takes the left edge of the next
      // atom, or the right edge of the last one, and keeps the default colour. A line without
      // atoms puts it at 0.
      if (atom->textStart > mCursorPos)
      {
         x = atom->xStart;
         found = true;
      }
      else if (mCursorPos < atom->textStart + atom->len)
      {
         x = atom->xStart + S32(atom->getFont()->getTextWidthNUTF16(mTextBuffer.getPtr() + atom->textStart,
                                                                  U32(mCursorPos - atom->textStart)));
         color = atom->style->color;
         found = true;
      }
   }
   if (!found && lastAtom)
   {
      x = lastAtom->xStart + lastAtom->width;
   }
   height = line->height;
   top = Point2I(x, line->y);
   bottom = Point2I(x, line->y + height);
}

void GuiMLTextCtrl::scrollCursorVisible()
{
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   if (!scroll)
   {
      return;
   }
   Point2I top;
   Point2I bottom;
   ColorI color;
   getCursorPositionAndColor(top, bottom, color);
   scroll->scrollRectIntoView(top.x, top.y, 1, bottom.y - top.y);
}

// Tag heights come from the layout, so a reflow must succeed before the list is searched. The
// first tag with a matching id wins.
void GuiMLTextCtrl::scrollToTag(S32 id)
{
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   if (!scroll || !reflowIfDirty())
   {
      return;
   }
   for (const LineTag* tag = mLineTags; tag; tag = tag->next)
   {
      if (tag->id == id)
      {
         scroll->scrollRectIntoView(0, tag->y, 1, 1);
         return;
      }
   }
   Con::warn("GuiMLTextCtrl::scrollToTag - tag id %d not found!", id);
}

void GuiMLTextCtrl::scrollToTop()
{
   if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParentControl()))
   {
      scroll->scrollRectIntoView(0, 0, 0, 0);
   }
}

void GuiMLTextCtrl::scrollToBottom()
{
   if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParentControl()))
   {
      scroll->scrollRectIntoView(0, mBounds.extent.y + mBounds.point.y, 1, 1);
   }
}

// mHitLink keeps its old values after a press ends, so the answer counts only while mHasHitLink is
// set. Both callers test that first.
bool GuiMLTextCtrl::isOverHitLink(const Point2I& point)
{
   const Atom* atom = findHitAtom(point);
   return atom && atom->link && atom->link->textStart == mHitLink.textStart && atom->link->len == mHitLink.len;
}

void GuiMLTextCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      return;
   }
   // becomeFirstResponder can lead to code that deletes this control. self then turns null, and no
   // member may be touched after that.
   SimObjectPtr<GuiMLTextCtrl> self(this);
   if (!reflowIfDirty())
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const Atom* atom = findHitAtom(local);
   mHasHitLink = false;
   // An edit control never records a link, so a press on one places the anchor there as on plain
   // text.
   if (atom && atom->link && !mIsEditCtrl)
   {
      mouseLock();
      mHitLink = *atom->link;
      mHitLink.mouseDown = true;
      mHasHitLink = true;
   }
   becomeFirstResponder();
   if (!self)
   {
      return;
   }
   mouseLock();
   mSelectionActive = false;
   mSelectionAnchor = clampToText(getTextPosition(local));
   mMouseDownPoint = local;
   mVertMoveAnchorValid = false;
   setUpdate();
}

void GuiMLTextCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!isMouseLocked() || !mActive || !reflowIfDirty())
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   if (mHasHitLink)
   {
      // A press that began on a link never selects text. Moving off the link and back again
      // switches its pressed state.
      mHitLink.mouseDown = isOverHitLink(local);
      setUpdate();
      return;
   }
   const S32 pos = clampToText(getTextPosition(local));
   if (pos == mSelectionAnchor)
   {
      mSelectionActive = false;
   }
   else
   {
      // The selection end is inclusive, hence the minus one. From anchor 5, dragging to 9 selects
      // 5 to 8, and dragging back to 2 selects 2 to 4.
      mSelStart = std::min(mSelectionAnchor, pos);
      mSelEnd = std::max(mSelectionAnchor, pos) - 1;
      mSelectionActive = true;
   }
   setCursorPosition(pos);
   mDirty = true;
   setUpdate();
}

void GuiMLTextCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!isMouseLocked() || !mActive)
   {
      return;
   }
   // The lock is released before the reflow test, so an early return cannot leave the mouse
   // captured.
   mouseUnlock();
   if (!reflowIfDirty())
   {
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // Worked out before mHasHitLink is cleared, because it depends on that flag.
   const bool linkReleased = mHasHitLink && mHitLink.mouseDown && isOverHitLink(local);
   mHasHitLink = false;
   if (linkReleased)
   {
      mHitLink.mouseDown = false;
      UTF8* target = mTextBuffer.createSubstring8(U32(mHitLink.textStart), U32(mHitLink.len));
      // The address is copied and its buffer freed before script runs, so the callback cannot leak
      // it even if it deletes the control.
      const std::string url(reinterpret_cast<const char*>(target));
      delete[] target;
      SimObjectPtr<GuiMLTextCtrl> self(this);
      Con::callMethod(this, 2, "onURL", url.c_str());
      if (self)
      {
         setUpdate();
      }
      return;
   }
   const F32 dx = F32(local.x - mMouseDownPoint.x);
   const F32 dy = F32(local.y - mMouseDownPoint.y);
   // Moving less than 3 pixels counts as a click and drops any selection made on the way. An
   // offset of (2, 2) is about 2.8 and still a click, while (3, 0) is a drag.
   if (std::sqrt(dx * dx + dy * dy) < 3.0f)
   {
      mSelectionActive = false;
   }
   setCursorPosition(getTextPosition(local));
   mVertMoveAnchorValid = false;
   setUpdate();
}

void GuiMLTextCtrl::copySelection()
{
   // Needs an active selection, as onKeyDown checks. The inclusive end makes the length one more
   // than the difference, and the returned buffer belongs to this method.
   UTF8* selected = mTextBuffer.createSubstring8(U32(mSelStart), U32(mSelEnd - mSelStart + 1));
   Platform::setClipboard(reinterpret_cast<const char*>(selected));
   delete[] selected;
}

bool GuiMLTextCtrl::onKeyDown(const GuiEventInfo& event)
{
   // Ctrl+C is consumed even with nothing selected, so the parent never sees it and the clipboard
   // keeps its content.
   if ((event.modifier & SI_CTRL) && event.keyCode == letterKey('C'))
   {
      if (mSelectionActive)
      {
         copySelection();
      }
      setUpdate();
      return true;
   }
   return Parent::onKeyDown(event);
}
