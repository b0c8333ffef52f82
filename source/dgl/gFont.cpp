/*
 * Turns character codes into glyph records, packs their images into sheets and measures or breaks
 * text by glyph advances. create tries the cache path first, and otherwise wraps a new platform
 * font and registers it with the resource manager. Lookups go through mRemapTable, which holds an
 * index into mGlyphs or -1. A miss runs makeGlyph and packGlyph, which marks the sheet stale, and
 * getSheetTexture uploads it when next asked. UTF-8 widths come from a table of byte advances
 * where they can and from UTF-16 pieces otherwise.
 */
#include "dgl/gFont.h"

#include "console/console.h"
#include "dgl/gBitmap.h"
#include "dgl/utf16Pieces.h"
#include "platform/platformFont.h"
#include "platform/platformMemory.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"
#include "platform/profiler.h"
#include "platform/threads/mutex.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
   constexpr UTF16 Tab = 9;
   constexpr U32 RemapSize = 65536;

   const GFont::CharInfo sEmptyCharInfo = {};
   U32 sSheetCounter = 0;
   GFont::PlatformFontSource sPlatformFontSource = &createPlatformFont;
}

GFont::GFont()
{
   mRemapTable = new S32[RemapSize];
   for (U32 i = 0; i < RemapSize; i++)
   {
      mRemapTable[i] = -1;
   }
   std::fill(std::begin(mByteAdvances), std::end(mByteAdvances), UnknownAdvance);
   mGenerationMutex = new Mutex;
}

GFont::~GFont()
{
   // Must come before the frees, while glyphs and sheets still exist. A font without a cache path
   // is dropped unsaved.
   if (mDirty && mCachePath != nullptr)
   {
      writeCacheFile();
   }
   for (CharInfo& glyph : mGlyphs)
   {
      delete[] glyph.bitmapData;
   }
   for (TextureRef* sheet : mSheets)
   {
      delete sheet;
   }
   delete mPlatformFont;
   delete mGenerationMutex;
   delete[] mRemapTable;
}

bool GFont::isCacheableFaceName(const char* faceName)
{
   return strFindChar(faceName, '/') == nullptr && strFindChar(faceName, '\\') == nullptr &&
          strFindSubstring(faceName, "..") == nullptr;
}

U32 GFont::nextSheetNumber()
{
   return sSheetCounter++;
}

void GFont::attachPlatformFont()
{
   mPlatformFont = createPlatformFontWithFallback(mFaceName, mSize, mCharset);
}

void GFont::resetSheetCounterForTests()
{
   sSheetCounter = 0;
}

void GFont::setPlatformFontSource(PlatformFontSource source)
{
   sPlatformFontSource = source != nullptr ? source : &createPlatformFont;
}

PlatformFont* GFont::createPlatformFontWithFallback(const char* faceName, U32 size, U32 charset)
{
   const char* face = faceName;
   // Each chain ends at Helvetica, whose failure ends the loop. "Lucida Console" goes on to
   // Monaco, Courier and Helvetica, four attempts in all; arial and any unlisted face go straight
   // to Helvetica.
   for (;;)
   {
      if (PlatformFont* font = sPlatformFontSource(face, size, charset))
      {
         return font;
      }
      Con::error("Loading platform font failed, trying font fallbacks...");
      if (strCompareNoCase(face, "Helvetica") == 0)
      {
         Con::error("Font fallback utterly failed.");
         return nullptr;
      }
      if (strCompareNoCase(face, "arial") == 0)
      {
         face = "Helvetica";
      }
      else if (strCompareNoCase(face, "lucida console") == 0)
      {
         face = "Monaco";
      }
      else if (strCompareNoCase(face, "monaco") == 0)
      {
         face = "Courier";
      }
      else
      {
         face = "Helvetica";
      }
   }
}

Resource<GFont> GFont::create(const char* cacheDirectory, const char* faceName, U32 size)
{
   const bool cacheable = isCacheableFaceName(faceName);
   char path[Platform::MaxPathLength];
   // Directory "d", face "Arial" and size 14 give "d/Arial 14 (ansi).uft".
   strFormat(path, sizeof(path), "%s/%s %d (%s).uft", cacheDirectory, cacheable ? faceName : "font",
             S32(size), "ansi");

   StringTableEntry cachePath = nullptr;
   if (cacheable)
   {
      char fullPath[Platform::MaxPathLength];
      if (gResourceManager->find(path) != nullptr && Platform::makeFullPath(path, fullPath, sizeof(fullPath)))
      {
         cachePath = StringTable::insert(fullPath);
      }
      else
      {
         // The path is settled even with no file there yet: the new font below keeps it as
         // mCachePath, and the destructor writes to it.
         cachePath = path[0] == '/' ? StringTable::insert(path) : getPrefsPath(path);
      }
      if (cachePath != nullptr)
      {
         Resource<GFont> cached(gResourceManager->load(cachePath));
         if (!cached.isNull())
         {
            cached->mCachePath = cachePath;
            return cached;
         }
      }
   }

   PlatformFont* platformFont = createPlatformFontWithFallback(faceName, size, 0);
   if (platformFont == nullptr)
   {
      return Resource<GFont>();
   }
   GFont* font = new GFont;
   font->takePlatformFont(platformFont, StringTable::insert(faceName), size);
   font->addSheet();
   font->mCachePath = cachePath;

   // A face that cannot name a cache file still needs a name of its own among the resources.
   const char* resourceName = cachePath;
   if (resourceName == nullptr)
   {
      // The address keeps live uncached fonts apart, even two of the same size.
      resourceName =
         strFormatTemp("%s/orbrix-uncached-%p-%d.uft", cacheDirectory, static_cast<void*>(font), S32(size));
   }
   if (!gResourceManager->add(resourceName, font))
   {
      delete font;
      return Resource<GFont>();
   }
   return Resource<GFont>(gResourceManager->load(resourceName));
}

void GFont::takePlatformFont(PlatformFont* font, StringTableEntry faceName, U32 size)
{
   mPlatformFont = font;
   mFaceName = faceName;
   mSize = size;
   mCharset = 0;
   mHeight = font->getFontHeight();
   mBaseline = font->getFontBaseLine();
   mAscent = mBaseline;
   mDescent = mHeight - mBaseline;
}

bool GFont::isValidChar(UTF16 code) const
{
   // A glyph already made stays valid without a platform font, so a font whose attachPlatformFont
   // got null still serves what it holds.
   if (mRemapTable[code] != -1)
   {
      return true;
   }
   return mPlatformFont != nullptr && mPlatformFont->isValidChar(code);
}

// The reference points into mGlyphs, which may move when a new glyph is appended: use it before
// looking up another code unit. Both ways out must close the profiler block.
const GFont::CharInfo& GFont::getCharInfo(UTF16 code)
{
   PROFILE_START(NewFontGetCharInfo);
   if (mRemapTable[code] == -1 && !makeGlyph(code))
   {
      PROFILE_END();
      return sEmptyCharInfo;
   }
   PROFILE_END();
   return mGlyphs[U32(mRemapTable[code])];
}

bool GFont::makeGlyph(UTF16 code)
{
   if (mPlatformFont == nullptr || !mPlatformFont->isValidChar(code))
   {
      return false;
   }
   mGenerationMutex->lock(true);
   // Tested again under the lock, because another thread may have made the glyph after getCharInfo
   // looked.
   if (mRemapTable[code] == -1)
   {
      CharInfo glyph = mPlatformFont->getCharInfo(code);
      // A glyph without an image is stored all the same for its advance, but takes no room on a
      // sheet.
      if (glyph.bitmapData != nullptr)
      {
         packGlyph(glyph);
      }
      mGlyphs.push_back(glyph);
      // Set after the append, so that the index never names a record that is not there yet. The
      // record in mGlyphs now owns bitmapData, which the destructor frees.
      mRemapTable[code] = S32(mGlyphs.size() - 1);
      mDirty = true;
   }
   mGenerationMutex->unlock();
   return true;
}

// Fills a sheet in rows of the font's height, left to right. With height 20 and glyphs 10 wide, a
// row takes 25 glyphs, since the 26th would end at 260, and a sheet takes 12 rows, since the 13th
// would end at 260. An end of exactly 256 also counts as full.
void GFont::packGlyph(CharInfo& glyph)
{
   const S32 rowHeight = S32(mPlatformFont->getFontHeight());
   S32 nextX = mPackingX + glyph.width;
   S32 bottom = mPackingY + rowHeight;
   if (mCurrentSheet == -1 || bottom >= SheetSize)
   {
      addSheet();
      nextX = mPackingX + glyph.width;
      bottom = mPackingY + rowHeight;
   }
   if (nextX >= SheetSize)
   {
      mPackingX = 0;
      mPackingY = bottom;
      nextX = mPackingX + glyph.width;
      bottom = mPackingY + rowHeight;
   }
   // Moving down a row may have run past the bottom. The variable bottom is not worked out again,
   // as nothing below reads it.
   if (bottom >= SheetSize)
   {
      addSheet();
      nextX = mPackingX + glyph.width;
   }
   glyph.bitmapIndex = U16(mCurrentSheet);
   glyph.xOffset = mPackingX;
   glyph.yOffset = mPackingY;
   mPackingX = nextX;

   TextureRecord* sheet = mSheets[U32(mCurrentSheet)]->getRecord();
   GBitmap* bitmap = sheet->bitmap;
   for (S32 y = 0; y < glyph.height && glyph.yOffset + y < SheetSize; y++)
   {
      for (S32 x = 0; x < glyph.width && glyph.xOffset + x < SheetSize; x++)
      {
         *bitmap->getAddress(U32(glyph.xOffset + x), U32(glyph.yOffset + y)) =
            glyph.bitmapData[y * glyph.width + x];
      }
   }
   // addSheet does not extend this vector, so it is padded with zeros up to the current sheet.
   while (mStaleSheets.size() <= U32(mCurrentSheet))
   {
      mStaleSheets.push_back(0);
   }
   mStaleSheets[U32(mCurrentSheet)] = 1;
}

void GFont::addSheet()
{
   GBitmap* bitmap = new GBitmap(SheetSize, SheetSize, GBitmap::Alpha);
   // Glyphs cover only part of the sheet, so the rest must read as empty coverage.
   memSet(bitmap->getWritableBits(0), 0, SheetSize * SheetSize);
   char name[32];
   strFormat(name, sizeof(name), "newfont_%d", S32(nextSheetNumber()));
   TextureRef* sheet = new TextureRef(TextureManager::registerKeptTexture(name, bitmap, false));
   // Glyphs lie side by side without a gap, and a blending filter could mix in a neighbour's edge.
   sheet->setFilterNearest();
   mSheets.push_back(sheet);
   mPackingX = 0;
   mPackingY = 0;
   mCurrentSheet = S32(mSheets.size() - 1);
}

TextureRecord* GFont::getSheetTexture(U32 sheetIndex)
{
   if (sheetIndex >= mSheets.size())
   {
      return nullptr;
   }
   TextureRecord* record = mSheets[sheetIndex]->getRecord();
   if (sheetIndex < mStaleSheets.size() && mStaleSheets[sheetIndex] != 0)
   {
      mStaleSheets[sheetIndex] = 0;
      TextureManager::refresh(record);
   }
   return record;
}

TextureRef GFont::getTextureRef(U32 sheetIndex)
{
   return TextureRef(getSheetTexture(sheetIndex));
}

S32 GFont::tabWidth()
{
   return 3 * getCharInfo(' ').xIncrement;
}

U32 GFont::getTextWidth(const UTF8* text)
{
   if (text == nullptr)
   {
      return 0;
   }
   const U32 length = U32(std::strlen(text));
   return measureText(text, length, length);
}

U32 GFont::measureText(const UTF8* text, U32 length, U32 units)
{
   // Lists measure thousands of texts: each byte's advance comes from the table without a test
   // of whether it is ASCII or its glyph is known yet. Any other byte's entry is negative and
   // shows in the sign of the or of all; only then is the text measured piece by piece. Four
   // bytes a step over two sums keep the additions from waiting on each other; the sums wrap as
   // the width's 32 bits do.
   const S32* advances = mByteAdvances;
   U32 width = 0;
   U32 width2 = 0;
   S32 seen = 0;
   S32 seen2 = 0;
   U32 i = 0;
   for (; i + 4 <= length; i += 4)
   {
      const S32 a = advances[U8(text[i])];
      const S32 b = advances[U8(text[i + 1])];
      const S32 c = advances[U8(text[i + 2])];
      const S32 d = advances[U8(text[i + 3])];
      width += U32(a) + U32(b);
      width2 += U32(c) + U32(d);
      seen |= a | b;
      seen2 |= c | d;
   }
   for (; i < length; i++)
   {
      const S32 advance = advances[U8(text[i])];
      width += U32(advance);
      seen |= advance;
   }
   // UnknownAdvance is negative, so one such byte turns the or negative and the sums are dropped.
   // Five known advances of 6 give 18 in width and 12 in width2, 30 in all.
   if ((seen | seen2) >= 0)
   {
      return width + width2;
   }
   // The ASCII run at the start, the whole of most texts, by the table; the rest converted and
   // measured glyph by glyph, as many code units as are left.
   U32 run = 0;
   S32 known = 0;
   for (; run < length && U8(text[run]) < 0x80; run++)
   {
      known += knownAsciiAdvance(U8(text[run]));
   }
   U32 rest = 0;
   if (run < length)
   {
      // Each ASCII byte was one code unit: with 10 units and a run of 4, 6 are left. Both callers
      // pass a length no greater than units, so the difference cannot wrap.
      forEachUTF16Piece(text + run, units - run,
                        [&](const UTF16* piece, U32 count, bool) { rest += getTextWidthNUTF16(piece, count); });
   }
   return U32(known) + rest;
}

S32 GFont::asciiAdvance(U8 code)
{
   S32& advance = mByteAdvances[code];
   if (advance == UnknownAdvance)
   {
      const UTF16 glyph = code == Tab ? UTF16(' ') : UTF16(code);
      const S32 increment = isValidChar(glyph) ? getCharInfo(glyph).xIncrement : 0;
      if (mRemapTable[glyph] == -1)
      {
         // No glyph yet: a platform font attached later may still make one.
         return code == Tab ? 3 * increment : increment;
      }
      advance = code == Tab ? 3 * increment : increment;
   }
   return advance;
}

U32 GFont::getTextWidthN(const UTF8* text, U32 n)
{
   // n counts code units; a text has at least as many bytes, and ends at its NUL when that
   // comes first.
   return text != nullptr ? measureText(text, U32(strnlen(text, n)), n) : 0;
}

U32 GFont::getTextWidthNUTF16(const UTF16* text, U32 n)
{
   if (text == nullptr || *text == 0 || n == 0)
   {
      return 0;
   }
   S32 width = 0;
   for (U32 i = 0; i < n && text[i] != 0; i++)
   {
      // TAB before the glyph, as text drawing takes it, so that measured and drawn text agree
      // with fonts that give TAB a glyph of its own.
      if (text[i] == Tab)
      {
         width += tabWidth();
      }
      else if (isValidChar(text[i]))
      {
         width += getCharInfo(text[i]).xIncrement;
      }
   }
   return U32(width);
}

U32 GFont::getTextWidthNPrecise(const UTF8* text, U32 n)
{
   U32 width = 0;
   if (text != nullptr)
   {
      forEachUTF16Piece(text, n,
                        [&](const UTF16* units, U32 count, bool isLast) {
                           // Only the end of the whole text can overhang; adding it after an
                           // earlier piece would widen the middle of the text.
                           width += isLast ? getTextWidthNPreciseUTF16(units, count)
                                           : getTextWidthNUTF16(units, count);
                        });
   }
   return width;
}

U32 GFont::getStrWidthPrecise(const UTF8* text)
{
   if (text == nullptr)
   {
      return 0;
   }
   return getTextWidthNPrecise(text, U32(strLength(text)));
}

U32 GFont::getTextWidthNPreciseUTF16(const UTF16* text, U32 n)
{
   const U32 width = getTextWidthNUTF16(text, n);
   if (text == nullptr || *text == 0 || n == 0)
   {
      return width;
   }
   U32 stop = 0;
   while (stop < n && text[stop] != 0)
   {
      stop++;
   }
   // With n 2, "ab" gives index 1, the b. When the NUL comes before n, as for "ab" with n 5, this
   // is the NUL itself and the plain width is returned.
   const U32 last = n - 1 < stop ? n - 1 : stop;
   const UTF16 code = text[last];
   if (code == 0 || !isValidChar(code))
   {
      return width;
   }
   const CharInfo& glyph = getCharInfo(code);
   // An image 10 wide with an advance of 8 adds 2.
   return glyph.width > glyph.xIncrement ? width + U32(glyph.width - glyph.xIncrement) : width;
}

U32 GFont::findLineBreak(const UTF16* text, U32 n, U32 width, bool breakOnWords)
{
   if (text == nullptr)
   {
      return 0;
   }
   S32 remaining = S32(width);
   U32 lastBreak = 0;
   bool haveBreak = false;
   U32 i = 0;
   for (; i < n && text[i] != 0; i++)
   {
      const UTF16 code = text[i] == Tab ? UTF16(' ') : text[i];
      if (code == ' ')
      {
         // Noted before the space is tested for room, so a space that does not fit itself is still
         // a place to break.
         lastBreak = i + 1;
         haveBreak = true;
      }
      if (!isValidChar(code))
      {
         continue;
      }
      const CharInfo& glyph = getCharInfo(code);
      // Image and advance must both fit. With width 20 and each glyph 8 wide and 8 in advance, "ab
      // cd" leaves 4 at the space, so the result is 3 on words and 2 otherwise. When a first glyph
      // other than a space does not fit the result is 0, and a caller that loops over lines must
      // move on by itself.
      if (remaining < glyph.width || remaining < glyph.xIncrement)
      {
         return breakOnWords && haveBreak ? lastBreak : i;
      }
      remaining -= glyph.xIncrement;
   }
   return i;
}
