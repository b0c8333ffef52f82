/*
 * Opens a font face through the host and turns its rendered glyphs into the records the font code
 * reads. create() must succeed before metrics or glyphs are asked for, since it sets the face,
 * height and ascent. Each glyph passes through a shared buffer with padded rows and is then copied
 * into a tightly packed bitmap of its own.
 */
#include "windows/winFont.h"

#include "console/console.h"
#include "host/hostFont.h"
#include "platform/platformMemory.h"

namespace
{
   // One record and one glyph buffer serve every font; glyphs are made on the main thread only.
   GFont::CharInfo sCharInfo;
   LargeStatic U8 sGlyphBuffer[Host::GlyphBufferSize];
}

WinFont::~WinFont()
{
   Host::closeFontFace(mFace);
}

bool WinFont::isValidChar(UTF16 character) const
{
   return character != 0;
}

U32 WinFont::getFontHeight() const
{
   return U32(mHeight);
}

U32 WinFont::getFontBaseLine() const
{
   return U32(mAscent);
}

bool WinFont::create(const char* faceName, U32 size, U32)
{
   if (faceName == nullptr || size == 0)
   {
      return false;
   }
   if (!Host::loadFontLibraries())
   {
      Con::error("WinFont::create - The font libraries could not be loaded.");
      return false;
   }
   mFace = Host::openFontFace(faceName, size);
   if (mFace == nullptr)
   {
      return false;
   }
   Host::getFontMetrics(mFace, mHeight, mAscent);
   return true;
}

GFont::CharInfo& WinFont::getCharInfo(UTF16 character) const
{
   // The record is shared, so the values of the previous glyph are wiped first, its bitmap pointer
   // included.
   memSet(&sCharInfo, 0, sizeof(sCharInfo));
   sCharInfo.bitmapIndex = GFont::NoSheet;

   Host::GlyphOutline outline;
   if (!Host::renderGlyph(mFace, character, outline, sGlyphBuffer))
   {
      // A character without an image, such as a space, may still move the pen. It then gets sheet
      // index 0 with zero size and no bitmap; with no advance either, it keeps NoSheet.
      const S32 advance = Host::getCharacterAdvance(mFace, character);
      if (advance != 0)
      {
         sCharInfo.xIncrement = advance;
         sCharInfo.bitmapIndex = 0;
      }
      return sCharInfo;
   }

   // Rows in the buffer are padded to a multiple of four bytes: a width of 10 takes 12, so 7 rows
   // hold 84 levels.
   const U32 paddedWidth = (U32(outline.width) + 3) & ~3u;
   const U32 levels = U32(outline.height) * paddedWidth;
   for (U32 i = 0; i < levels && i < Host::GlyphBufferSize; i++)
   {
      sGlyphBuffer[i] = glyphLevelToCoverage(sGlyphBuffer[i]);
   }

   sCharInfo.width = outline.width;
   sCharInfo.height = outline.height;
   sCharInfo.xOrigin = outline.xOrigin;
   sCharInfo.yOrigin = outline.yOrigin;
   sCharInfo.xIncrement = outline.xIncrement;
   // Allocated anew for each glyph and not freed here; the next call clears the pointer, so the
   // caller has to take it over before then.
   sCharInfo.bitmapData = new U8[U32(outline.width) * U32(outline.height)];
   memSet(sCharInfo.bitmapData, 0, U32(outline.width) * U32(outline.height));
   for (U32 row = 0; row < U32(outline.height); row++)
   {
      const U32 source = row * paddedWidth;
      // Stops at the first row that would run past the buffer; the rows from there on stay zero.
      if (source + U32(outline.width) > Host::GlyphBufferSize)
      {
         break;
      }
      memCopy(sCharInfo.bitmapData + row * U32(outline.width), sGlyphBuffer + source, U32(outline.width));
   }
   return sCharInfo;
}
