// The font cache's script functions over the fake platform font.
#include "fontFolder.h"

namespace
{
   // Calls the font functions by name with string arguments, as a script would, and checks the
   // console's lines, the cache files and the exported strip.
   class FontScriptFunctions : public FontFolder
   {
   protected:
      void SetUp() override
      {
         FontFolder::SetUp();
         // The tests expect the functions to write under cacheDirectory, so the variable must name
         // it before the first call.
         Con::setVariable("$GUI::fontCacheDirectory", cacheDirectory.c_str());
      }

      // The lines hold these in this order, others between them allowed (the resource manager
      // still knows the cache files of earlier tests).
      static bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
      {
         auto at = lines.begin();
         for (const std::string& line : expected)
         {
            at = std::find(at, lines.end(), line);
            if (at == lines.end())
            {
               return false;
            }
            // Steps past the line just found, so one line cannot serve two expected ones: {"a",
            // "a"} is not found in {"a", "b"}.
            ++at;
         }
         return true;
      }

      std::string stripPath() const { return path("strip.png"); }

      // The strip's columns that hold any lit texel.
      std::vector<bool> litColumns() const
      {
         // The caller owns the loaded bitmap. If the strip cannot be read, the result is empty,
         // and the test's size check fails before any column is looked at.
         std::unique_ptr<GBitmap> strip(TextureManager::loadBitmap(stripPath().c_str(), false));
         std::vector<bool> lit;
         if (strip == nullptr)
         {
            return lit;
         }
         for (U32 x = 0; x < strip->getWidth(); x++)
         {
            bool any = false;
            for (U32 y = 0; y < strip->getHeight(); y++)
            {
               // Looks at the first byte of the texel only; one lit row is enough to make the
               // column count.
               any = any || strip->getAddress(x, y)[0] != 0;
            }
            lit.push_back(any);
         }
         return lit;
      }
   };

   TEST_F(FontScriptFunctions, RangesMakeTheirGlyphsAndTheReportCountsThem)
   {
      Resource<GFont> font = makeFont();
      // The end of a range is not included, so 65 to 65 is empty. The check that follows needs a
      // font for which no glyph has been made yet.
      call({"populateFontCacheRange", "Arial", "14", "65", "65"});
      EXPECT_FALSE(font->isDirty()) << "an empty range makes nothing";
      call({"populateFontCacheRange", "Arial", "14", "68", "65"});
      EXPECT_TRUE(printed("populateFontCacheRange - range start is after end!"));
      // Covers 0 and 1: character 0 is skipped with a message and 1 is made, which gives the
      // report its lowest code point.
      call({"populateFontCacheRange", "Arial", "14", "0", "2"});
      EXPECT_TRUE(printed("populateFontCacheRange - skipping invalid char 0x0"));
      // Makes 65, 66 and 67; the string call adds D, 68. With character 1 that makes five, from
      // 0x1 to 0x44.
      call({"populateFontCacheRange", "Arial", "14", "65", "68"});
      call({"populateFontCacheString", "Arial", "14", "D"});

      mCapture.clear();
      font->dumpStatus();
      EXPECT_EQ(mCapture.texts(),
                (std::vector<std::string>{"   'Arial' 14pt", "      - 1 texture sheets, 5 mapped characters.",
                                          "      - Codepoints range from 0x1 to 0x44.",
                                          "      - Platform font is present."}));
   }

   TEST_F(FontScriptFunctions, TheCacheReportAndWritingCoverEveryCacheFile)
   {
      {
         // The handle lives only in this block. Were it still held, the purge below could not drop
         // the font.
         Resource<GFont> font = makeFont();
         font->getTextWidth("A");
      }
      // The font holds the new glyph A by now. After the purge its cache file must be on disk,
      // where the report and the write find it.
      gResourceManager->purge();
      const std::string file = cacheDirectory + "/Arial 14 (ansi).uft";
      ASSERT_TRUE(std::filesystem::exists(file));

      mCapture.clear();
      call({"dumpFontCacheStatus"});
      EXPECT_TRUE(
         inOrder(mCapture.texts(),
                 {std::string(74, '-'), "   'Arial' 14pt", "      - 1 texture sheets, 1 mapped characters.",
                  "      - Codepoints range from 0x41 to 0x41.", "      - Platform font is present."}))
         << ::testing::PrintToString(mCapture.texts());

      EXPECT_TRUE(mCapture.texts()[1].starts_with("   Font Cache Usage Report (")) << mCapture.texts()[1];

      mCapture.clear();
      call({"writeFontCache"});
      EXPECT_TRUE(
         inOrder(mCapture.texts(), {std::string(74, '-'), "      o Writing '" + file + "' to disk..."}))
         << ::testing::PrintToString(mCapture.texts());
      EXPECT_TRUE(mCapture.texts()[1].starts_with("   Writing font cache to disk (")) << mCapture.texts()[1];
   }

   TEST_F(FontScriptFunctions, DuplicatesKeepTheOldFaceAndRefuseANameThatIsAPath)
   {
      call({"duplicateCachedFont", "Arial", "14", "Copy"});
      const std::string copy = cacheDirectory + "/Copy 14 (ansi).uft";
      EXPECT_TRUE(printed("      o Writing duplicate font '" + copy + "' to disk..."));
      EXPECT_TRUE(std::filesystem::exists(copy));
      // Behind the first four bytes the file holds the face name, a length byte and then the
      // letters: the copy still says Arial. The literal is split because A is a hex digit and
      // would otherwise become part of the \x05 escape.
      EXPECT_EQ(readFile("fonts/Copy 14 (ansi).uft").substr(4, 6), std::string("\x05"
                                                                               "Arial"));

      call({"duplicateCachedFont", "Arial", "14", "../evil"});
      EXPECT_TRUE(printed("duplicateCachedFont - '../evil' cannot name a font cache file."));
      // This is where the file would land if the name were joined to the cache folder unchecked,
      // one level above it.
      EXPECT_FALSE(std::filesystem::exists(path("evil 14 (ansi).uft")));
   }

   TEST_F(FontScriptFunctions, ExportedGlyphsSitPaddingAndKerningApartAndImportBack)
   {
      Resource<GFont> font = makeFont();
      font->getTextWidth("AB");
      // The last two arguments are the padding, 2, and the kerning, 1.
      call({"exportCachedFont", "Arial", "14", stripPath().c_str(), "2", "1"});
      const std::vector<bool> lit = litColumns();
      const U32 width = FakePlatformFont::GlyphWidth;
      // Each glyph gets a cell of its width, padding on both sides and the kerning once: 8 + 4 + 1
      // = 13 columns for an 8-pixel glyph, 26 for the two.
      ASSERT_EQ(lit.size(), 2 * (width + 2 * 2 + 1));
      for (U32 x = 0; x < lit.size(); x++)
      {
         // A cell starts with kerning and padding, 3 dark columns, and ends with 2 more. Between
         // the images lie 2 + 1 + 2 = 5, so 8-pixel glyphs light columns 3 to 10 and 16 to 23.
         const bool inFirst = x >= 3 && x < 3 + width;
         const bool inSecond = x >= 3 + width + 5 && x < 3 + 2 * width + 5;
         EXPECT_EQ(lit[x], inFirst || inSecond) << "column " << x;
      }

      gResourceManager->addPath(mRoot.c_str(), true);
      call({"importCachedFont", "Arial", "14", stripPath().c_str(), "2", "1"});
      const GFont::CharInfo& a = font->getCharInfo('A');
      // The import takes the whole cell as the glyph's image, padding and kerning included, while
      // the advance grows by the kerning alone.
      EXPECT_EQ(a.width, S32(width + 2 * 2 + 1));
      EXPECT_EQ(a.height, FakePlatformFont::GlyphHeight + 2 * 2);
      EXPECT_EQ(a.xIncrement, FakePlatformFont::Advance + 1);
      // The imported sheet replaces the old one instead of being added to it.
      EXPECT_EQ(font->getSheetCount(), 1u);
      const GFont::CharInfo& b = font->getCharInfo('B');
      EXPECT_EQ(b.xOffset, a.xOffset + a.width);
      EXPECT_EQ(font->getCharInfo('C').yOffset, a.height) << "new glyphs go below the imported shelf";

      mCapture.clear();
      call({"importCachedFont", "Arial", "14", path("missing").c_str(), "2", "1"});
      EXPECT_TRUE(printed("GFont::importStrip - could not load file '" + path("missing") + "'!"));
      EXPECT_EQ(font->getSheetCount(), 1u) << "the sheets stay";
   }
}
