#include "gui/controls/guiMessageVectorCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformString.h"
#include "sim/simManager.h"
#include "sim/simObjectPtr.h"

#include <algorithm>
#include <string>

ImplementConsoleClass(GuiMessageVectorCtrl);

namespace
{
   // The fonts count UTF-16 code units; the layout counts bytes of UTF-8.
   U32 unitsIn(const char* text, S32 bytes)
   {
      U32 units = 0;
      for (S32 i = 0; i < bytes && text[i]; i++)
      {
         const U8 byte = U8(text[i]);
         if ((byte & 0xC0) != 0x80)
         {
            units += byte >= 0xF0 ? 2 : 1;
         }
      }
      return units;
   }

   U32 widthOf(GFont* font, const char* text, S32 bytes, bool precise)
   {
      const UTF8* start = reinterpret_cast<const UTF8*>(text);
      const U32 units = unitsIn(text, bytes);
      return precise ? font->getTextWidthNPrecise(start, units) : font->getTextWidthN(start, units);
   }

   bool endsLink(char c)
   {
      return c == ' ' || c == '\t' || c == '\n' || c == '\0';
   }

   bool overlaps(const GuiMessageVectorCtrl::TextElement& piece,
                 const GuiMessageVectorCtrl::SpecialMarker& link)
   {
      return link.end >= piece.start && piece.end >= link.start;
   }
} // namespace

GuiMessageVectorCtrl::GuiMessageVectorCtrl()
{
   for (StringTableEntry& match : mAllowedMatches)
   {
      match = StringTable::insert("");
   }
}

GuiMessageVectorCtrl::~GuiMessageVectorCtrl()
{
   if (mAttachedVector)
   {
      mAttachedVector->unregisterSpectator(this);
   }
}

void GuiMessageVectorCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMessageVectorCtrl));
   addField("lineContinuedIndex", TypeS32, Offset(mLineContinuedIndex, GuiMessageVectorCtrl));
   addField("allowedMatches", TypeString, Offset(mAllowedMatches, GuiMessageVectorCtrl), MaxAllowedMatches);
   addField("matchColor", TypeColorI, Offset(mMatchColor, GuiMessageVectorCtrl));
   addField("maxColorIndex", TypeS32, Offset(mMaxColorIndex, GuiMessageVectorCtrl));
}

// ---- Life and attachment
// ----------------------------------------------------------------------------

bool GuiMessageVectorCtrl::onWake()
{
   if (!Parent::onWake())
   {
      return false;
   }
   if (!mProfile || !mProfile->getFont())
   {
      // Asleep again, so the tree takes the failed control away.
      Parent::onSleep();
      return false;
   }
   return true;
}

void GuiMessageVectorCtrl::onSleep()
{
   if (mAttachedVector)
   {
      detach();
   }
   Parent::onSleep();
}

void GuiMessageVectorCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   if (MessageVector* vector = mAttachedVector)
   {
      detach();
      attach(vector);
   }
}

bool GuiMessageVectorCtrl::attach(MessageVector* vector)
{
   if (!vector || !mAwake)
   {
      return false;
   }
   if (mAttachedVector)
   {
      Con::warnTyped(ConsoleLogEntry::General, "GuiMessageVectorCtrl::attach: overriding attachment");
      detach();
   }
   mAttachedVector = vector;
   vector->registerSpectator(&spectatorNotify, this);
   return true;
}

void GuiMessageVectorCtrl::detach()
{
   if (!mAttachedVector)
   {
      Con::warnTyped(ConsoleLogEntry::General, "GuiMessageVectorCtrl::detach: not attached!");
      return;
   }
   mAttachedVector->unregisterSpectator(this);
   mAttachedVector = nullptr;
}

void GuiMessageVectorCtrl::spectatorNotify(void* key, MessageVector::MessageCode message, U32 index)
{
   GuiMessageVectorCtrl* view = static_cast<GuiMessageVectorCtrl*>(key);
   switch (message)
   {
      case MessageVector::LineInserted:
         view->lineInserted(index);
         break;
      case MessageVector::LineDeleted:
         view->lineDeleted(index);
         break;
      case MessageVector::VectorDeletion:
         view->vectorDeleted();
         break;
   }
}

// ---- Layout
// -----------------------------------------------------------------------------------------

const char* GuiMessageVectorCtrl::messageText(U32 message) const
{
   return mAttachedVector->getLine(message).message;
}

S32 GuiMessageVectorCtrl::lineHeight() const
{
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   return (font ? S32(font->getHeight()) : 0) + mLineSpacing;
}

void GuiMessageVectorCtrl::renumberAndFit()
{
   U32 lines = 0;
   for (Layout& layout : mMessages)
   {
      layout.startLine = lines;
      lines += U32(layout.lines.size());
   }
   resizeTo(mBounds.point, Point2I(mBounds.extent.x, S32(std::max(lines, 1u)) * lineHeight()));
}

void GuiMessageVectorCtrl::lineInserted(U32 index)
{
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParentControl());
   const bool showedBottom = scroll && mBounds.point.y + mBounds.extent.y <=
                                          scroll->getContentPosition().y + scroll->getContentExtent().y;

   const char* text = messageText(index);
   Layout layout;
   layout.specials = findSpecialMarkers(text);
   layout.lines = createLineWrapping(text);
   layout.elements = createLineElements(layout.lines, layout.specials);
   mMessages.insert(mMessages.begin() + std::ptrdiff_t(index), std::move(layout));
   renumberAndFit();

   if (showedBottom)
   {
      scroll->scrollTo(0, S32_MAX);
   }
}

void GuiMessageVectorCtrl::lineDeleted(U32 index)
{
   mMessages.erase(mMessages.begin() + std::ptrdiff_t(index));
   renumberAndFit();
}

void GuiMessageVectorCtrl::vectorDeleted()
{
   mAttachedVector = nullptr;
   mMessages.clear();
   resizeTo(mBounds.point, Point2I(mBounds.extent.x, lineHeight()));
}

std::vector<GuiMessageVectorCtrl::SpecialMarker>
GuiMessageVectorCtrl::findSpecialMarkers(const char* text) const
{
   std::vector<SpecialMarker> specials;
   // Compared in lower case; the prefixes themselves are taken as they are.
   std::string lower(text);
   for (char& c : lower)
   {
      if (c >= 'A' && c <= 'Z')
      {
         c = char(c - 'A' + 'a');
      }
   }
   std::string::size_type cursor = 0;
   while (cursor < lower.size())
   {
      std::string::size_type earliest = std::string::npos;
      S32 type = -1;
      for (U32 i = 0; i < MaxAllowedMatches; i++)
      {
         if (!mAllowedMatches[i] || !mAllowedMatches[i][0])
         {
            continue;
         }
         const std::string::size_type at = lower.find(std::string(mAllowedMatches[i]) + "://", cursor);
         if (at < earliest)
         {
            earliest = at;
            type = S32(i);
         }
      }
      if (earliest == std::string::npos)
      {
         break;
      }
      std::string::size_type stop = earliest;
      while (!endsLink(lower.c_str()[stop]))
      {
         stop++;
      }
      specials.push_back(SpecialMarker{type, S32(earliest), S32(stop) - 1});
      cursor = stop;
   }
   return specials;
}

std::vector<GuiMessageVectorCtrl::TextRange> GuiMessageVectorCtrl::createLineWrapping(const char* text) const
{
   std::vector<TextRange> lines;
   const S32 length = S32(strLength(text));
   if (length == 0)
   {
      lines.push_back(TextRange{0, -1});
      return lines;
   }
   S32 start = 0;
   for (S32 p = 0; p < length; p++)
   {
      if (text[p] == '\n')
      {
         lines.push_back(TextRange{start, p - 1});
         start = p + 1;
      }
   }
   if (start < length)
   {
      lines.push_back(TextRange{start, length - 1});
   }

   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   if (!font)
   {
      return lines;
   }
   S32 width = mBounds.extent.x;
   for (std::size_t k = 0; k < lines.size(); k++)
   {
      const TextRange line = lines[k];
      if (line.start < line.end &&
          S32(widthOf(font, text + line.start, line.end - line.start + 1, true)) > width)
      {
         S32 fitting = 0;
         while (line.start + fitting <= line.end &&
                S32(widthOf(font, text + line.start, fitting + 1, true)) <= width)
         {
            fitting++;
         }
         const S32 cut = fitting == 0 ? 0 : fitting - 1;
         S32 breakAt = cut;
         // Break after the last blank that fits; a word with none is cut.
         while (breakAt >= 0 && text[line.start + breakAt] != ' ' && text[line.start + breakAt] != '\t')
         {
            breakAt--;
         }
         if (breakAt < 0)
         {
            breakAt = cut;
         }
         if (line.start + breakAt < line.end)
         {
            lines[k].end = line.start + breakAt;
            lines.insert(lines.begin() + std::ptrdiff_t(k + 1),
                         TextRange{line.start + breakAt + 1, line.end});
         }
      }
      if (k == 0)
      {
         width -= mLineContinuedIndex;
      }
   }
   return lines;
}

std::vector<std::vector<GuiMessageVectorCtrl::TextElement>>
GuiMessageVectorCtrl::createLineElements(const std::vector<TextRange>& lines,
                                         const std::vector<SpecialMarker>& specials)
{
   std::vector<std::vector<TextElement>> elements;
   for (const TextRange& line : lines)
   {
      std::vector<TextElement> pieces;
      TextElement rest{line.start, line.end, -1};
      bool more = true;
      while (more)
      {
         more = false;
         bool split = false;
         for (std::size_t s = 0; s < specials.size() && !split; s++)
         {
            const SpecialMarker& link = specials[s];
            if (!overlaps(rest, link))
            {
               continue;
            }
            split = true;
            if (rest.start < link.start)
            {
               pieces.push_back(TextElement{rest.start, link.start - 1, -1});
            }
            pieces.push_back(
               TextElement{std::max(rest.start, link.start), std::min(rest.end, link.end), S32(s)});
            if (rest.end > link.end)
            {
               // What follows the link is examined against every link again.
               rest = TextElement{link.end + 1, rest.end, -1};
               more = true;
            }
         }
         if (!split)
         {
            pieces.push_back(rest);
         }
      }
      elements.push_back(std::move(pieces));
   }
   return elements;
}

// ---- Drawing and hits
// -------------------------------------------------------------------------------

void GuiMessageVectorCtrl::drawMessage(U32 message, const Point2I& offset, const RectI& updateRect,
                                       U32& visualLine)
{
   GFont* font = mProfile->getFont();
   const S32 height = lineHeight();
   const S32 fontHeight = S32(font->getHeight());
   const char* text = messageText(message);
   const Layout& layout = mMessages[message];
   ColorI current = mProfile->mFontColor;
   ColorF anchor;
   anchor.setFromColorI(mProfile->mFontColor);
   const U32 maxColorIndex = mMaxColorIndex > 0 ? U32(mMaxColorIndex) : 0;
   for (std::size_t line = 0; line < layout.elements.size(); line++, visualLine++)
   {
      const S32 top = offset.y + S32(visualLine) * height;
      if (top >= updateRect.point.y + updateRect.extent.y || top + fontHeight <= updateRect.point.y)
      {
         continue;
      }
      S32 x = offset.x + (line == 0 ? 0 : mLineContinuedIndex);
      for (const TextElement& piece : layout.elements[line])
      {
         if (piece.end < piece.start)
         {
            break;
         }
         const UTF8* start = reinterpret_cast<const UTF8*>(text + piece.start);
         const U32 units = unitsIn(text + piece.start, piece.end - piece.start + 1);
         ColorF modulation;
         U32 advance = 0;
         if (piece.special < 0)
         {
            modulation.setFromColorI(current);
            dgl::setBitmapModulation(modulation);
            dgl::setTextAnchorColor(anchor);
            advance =
               dgl::drawTextUTF8(font, Point2I(x, top), start, units, mProfile->mFontColors, maxColorIndex);
            // Colour codes carry on into the next piece.
            dgl::getBitmapModulation(&current);
         }
         else
         {
            dgl::getBitmapModulation(&current);
            modulation.setFromColorI(mMatchColor);
            dgl::setBitmapModulation(modulation);
            dgl::setTextAnchorColor(anchor);
            advance = dgl::drawTextUTF8(font, Point2I(x, top), start, units, nullptr, 9);
            modulation.setFromColorI(current);
            dgl::setBitmapModulation(modulation);
            const S32 underline = top + S32(font->getBaseline()) + 1;
            dgl::drawLinePoints(Point2I(x, underline), Point2I(x + S32(advance), underline), mMatchColor);
         }
         x += S32(advance);
      }
   }
}

void GuiMessageVectorCtrl::onRender(const Point2I& offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (!mAttachedVector || !mProfile || !mProfile->getFont())
   {
      return;
   }
   U32 visualLine = 0;
   for (U32 message = 0; message < mMessages.size(); message++)
   {
      drawMessage(message, offset, updateRect, visualLine);
   }
   dgl::clearBitmapModulation();
}

GuiMessageVectorCtrl::Hit GuiMessageVectorCtrl::hitTest(const Point2I& point) const
{
   const S32 height = lineHeight();
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   // Lines of no height hold no point.
   if (mMessages.empty() || !mAttachedVector || !font || height <= 0 || point.x < 0 || point.y < 0 ||
       point.x >= mBounds.extent.x || point.y >= mBounds.extent.y)
   {
      return Hit();
   }
   const U32 visualLine = U32(point.y) / U32(height);
   U32 message = 0;
   while (message + 1 < mMessages.size() && mMessages[message + 1].startLine <= visualLine)
   {
      message++;
   }
   const Layout& layout = mMessages[message];
   const U32 line = visualLine - layout.startLine;
   if (line >= layout.elements.size())
   {
      return Hit();
   }
   S32 x = line == 0 ? 0 : mLineContinuedIndex;
   if (point.x < x)
   {
      return Hit();
   }
   const std::vector<TextElement>& pieces = layout.elements[line];
   if (pieces.empty() || pieces[0].end < pieces[0].start)
   {
      return Hit();
   }
   const char* text = messageText(message);
   for (const TextElement& piece : pieces)
   {
      x += S32(widthOf(font, text + piece.start, piece.end - piece.start + 1, false));
      if (point.x < x)
      {
         Hit hit;
         hit.message = S32(message);
         hit.special = piece.special;
         return hit;
      }
   }
   return Hit();
}

void GuiMessageVectorCtrl::onMouseDown(const GuiEventInfo& event)
{
   mouseUnlock();
   mMouseDown = true;
   const Hit hit = hitTest(globalToLocalCoord(event.mousePoint));
   mMouseDownLine = hit.message;
   mMouseDownSpecial = hit.special;
}

void GuiMessageVectorCtrl::onMouseUp(const GuiEventInfo& event)
{
   mouseUnlock();
   if (mMouseDown)
   {
      const Hit hit = hitTest(globalToLocalCoord(event.mousePoint));
      if (hit.special != -1 && hit.message == mMouseDownLine && hit.special == mMouseDownSpecial)
      {
         const SpecialMarker& link = mMessages[U32(hit.message)].specials[U32(hit.special)];
         const std::string url(messageText(U32(hit.message)) + link.start,
                               std::size_t(link.end - link.start + 1));
         // The link may come from anyone over the network: it is only ever an
         // argument.
         SimObjectPtr<GuiMessageVectorCtrl> self = this;
         Con::callMethod(this, 2, "urlClickCallback", url.c_str());
         if (!self)
         {
            return;
         }
      }
   }
   mMouseDown = false;
   mMouseDownLine = -1;
   mMouseDownSpecial = -1;
}

// ---- Script methods
// ---------------------------------------------------------------------------------

ConsoleMethod(GuiMessageVectorCtrl, attach, bool, 3, 3,
              "( aVector ) Make this gui control display messages from the "
              "specified MessageVector.\n"
              "@param aVector A previously created messageVector "
              "instance.\n@return No return value")
{
   MessageVector* vector = dynamic_cast<MessageVector*>(Sim::findObject(argv[2]));
   if (!vector)
   {
      Con::error("Could not find MessageVector: %s", argv[2]);
      return false;
   }
   return object->attach(vector);
}

ConsoleMethod(GuiMessageVectorCtrl, detach, void, 2, 2,
              "() Stop listening to messages from the MessageVector this "
              "control was previously attached "
              "to.\n@return No return value")
{
   if (!object->isAttached())
   {
      Con::warnTyped(ConsoleLogEntry::General, "GuiMessageVectorCtrl: double detach");
      return;
   }
   object->detach();
}

void registerGuiMessageVectorCtrlMethods()
{
   ConsoleDeclareMethod(GuiMessageVectorCtrl, attach);
   ConsoleDeclareMethod(GuiMessageVectorCtrl, detach);
}
