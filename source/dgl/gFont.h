#pragma once
// A font at one face and size, shared through the resource manager. Glyphs are made on first
// use by the platform font and packed into 256 x 256 alpha textures, the glyph sheets; glyph
// lookup is one access into a remap table of every UTF-16 code unit.

#include "core/resManager.h"
#include "core/stringTable.h"
#include "core/tVector.h"
#include "dgl/textureManager.h"
#include "platform/types.h"

class Mutex;
class PlatformFont;
class Stream;

class GFont : public ResourceInstance
{
public:
   struct CharInfo
   {
      // The glyph sheet holding the image; NoSheet until the font cache places it.
      U16 bitmapIndex;
      S32 xOffset;
      S32 yOffset;
      S32 width;
      S32 height;
      // From the pen position to the image's left edge, and from the baseline up to its top.
      S32 xOrigin;
      S32 yOrigin;
      S32 xIncrement;
      // width x height coverage bytes (0 empty to 255 full), rows from the top; owned by
      // whoever receives the record, freed with delete[].
      U8* bitmapData;
   };

   static constexpr U16 NoSheet = 0xFFFF;
   static constexpr S32 SheetSize = 256;

   GFont();
   ~GFont() override;

   // The font of that face and size: from its cache file when there is one, else made new from
   // the platform font (with fallbacks). An empty handle when no platform font can be made.
   static Resource<GFont> create(const char* cacheDirectory, const char* faceName, U32 size);

   // The ".uft" font cache file, version 3. A file that is not sound is refused with a console
   // error and leaves the font as it was made.
   bool read(Stream& stream);
   bool write(Stream& stream);
   // Every glyph with an image side by side in one PNG strip, for artists to edit, and back:
   // importing repacks the sheets from the edited strip.
   void exportStrip(const char* fileName, U32 padding, U32 kerning);
   void importStrip(const char* fileName, U32 padding, U32 kerning);
   // The font's lines of the font cache report.
   void dumpStatus() const;

   // The platform font of the stored face, size and character set, for a font read from its file.
   void attachPlatformFont();

   // False for a face that would lead its cache file out of the cache directory ("/", "\\" or
   // ".." in it): such a font gets no cache file.
   static bool isCacheableFaceName(const char* faceName);

   // Makes the glyph on first use; an empty record for code units that cannot be made.
   const CharInfo& getCharInfo(UTF16 code);
   bool isValidChar(UTF16 code) const;
   // A locked copy of that sheet's texture, uploaded with every glyph packed so far.
   TextureRef getTextureRef(U32 sheetIndex);
   // The same texture, held by the font and valid while the font lives; null past the sheets.
   TextureRecord* getSheetTexture(U32 sheetIndex);
   U32 getSheetCount() const { return U32(mSheets.size()); }
   bool hasPlatformFont() const { return mPlatformFont != nullptr; }
   bool isDirty() const { return mDirty; }

   // Widths in pixels. Texts are UTF-8 unless named UTF16; n counts UTF-16 code units.
   U32 getTextWidth(const UTF8* text);
   U32 getTextWidthN(const UTF8* text, U32 n);
   U32 getTextWidthNUTF16(const UTF16* text, U32 n);
   U32 getTextWidthNPrecise(const UTF8* text, U32 n);
   U32 getStrWidthPrecise(const UTF8* text);
   // Adds the overhang of the last glyph looked at when it is wider than its advance.
   U32 getTextWidthNPreciseUTF16(const UTF16* text, U32 n);
   // The index of the first code unit that does not fit in width pixels: after the last space
   // before it when breaking on words, else that unit; where the walk stopped when all fit.
   U32 findLineBreak(const UTF16* text, U32 n, U32 width, bool breakOnWords);

   U32 getHeight() const { return mHeight; }
   U32 getBaseline() const { return mBaseline; }
   U32 getAscent() const { return mAscent; }
   U32 getDescent() const { return mDescent; }
   StringTableEntry getFaceName() const { return mFaceName; }
   U32 getSize() const { return mSize; }

   // The next sheet names start again from "newfont_0".
   static void resetSheetCounterForTests();
   // Where new platform fonts come from (createPlatformFont unless a test gives its own); null
   // puts createPlatformFont back.
   typedef PlatformFont* (*PlatformFontSource)(const char* faceName, U32 size, U32 charset);
   static void setPlatformFontSource(PlatformFontSource source);

private:
   // The program-wide number of the next sheet texture ("newfont_%d" and "font_%d").
   static U32 nextSheetNumber();
   // Tries the fallback faces when the face cannot be made; null when even they fail.
   static PlatformFont* createPlatformFontWithFallback(const char* faceName, U32 size, U32 charset);
   void takePlatformFont(PlatformFont* font, StringTableEntry faceName, U32 size);
   bool makeGlyph(UTF16 code);
   void packGlyph(CharInfo& glyph);
   void addSheet();
   // Writes the cache file through the resource manager's write check.
   void writeCacheFile();
   bool readGlyphs(Stream& stream, U32 count);
   bool readSheets(Stream& stream, U32 count, Vector<TextureRef*>& sheets);
   bool readRemapTable(Stream& stream);
   // The space character's advance, which TAB counts three times.
   S32 tabWidth();
   // The advance of an ASCII code, TAB as text measuring takes it. Kept once its glyph exists,
   // as a glyph never changes once made, so that ASCII text is measured from a table.
   S32 asciiAdvance(U8 code);
   S32 knownAsciiAdvance(U8 code)
   {
      const S32 advance = mByteAdvances[code];
      return advance != UnknownAdvance ? advance : asciiAdvance(code);
   }
   // The width of at most units code units of text, whose first length bytes hold no NUL and
   // hold all of them when they are ASCII.
   U32 measureText(const UTF8* text, U32 length, U32 units);

   PlatformFont* mPlatformFont = nullptr;
   Vector<TextureRef*> mSheets;
   // Sheets whose bitmap gained glyphs since their last upload: uploaded when next asked for, so
   // making a run of glyphs uploads each sheet once.
   Vector<U8> mStaleSheets;
   S32 mPackingX = -1;
   S32 mPackingY = -1;
   S32 mCurrentSheet = -1;
   bool mDirty = false;
   StringTableEntry mCachePath = nullptr;
   StringTableEntry mFaceName = nullptr;
   U32 mSize = 0;
   U32 mCharset = 0;
   U32 mHeight = 0;
   U32 mBaseline = 0;
   U32 mAscent = 0;
   U32 mDescent = 0;
   Vector<CharInfo> mGlyphs;
   S32* mRemapTable = nullptr;
   static constexpr S32 UnknownAdvance = -0x7fffffff - 1;
   // Indexed by a text's bytes; the entries past ASCII stay unknown.
   S32 mByteAdvances[256];
   Mutex* mGenerationMutex = nullptr;
};

// The resource type of ".uft" files: a font read from its cache file, with its platform font made
// again from the stored face when the system has it; null when the file cannot be read.
ResourceInstance* createFontResource(Stream& stream);
