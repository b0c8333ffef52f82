// Fonts over the fake platform font: glyphs made on first use and packed into sheets, text
// measurement, line breaks and the platform font's fallbacks.
#include "fontFolder.h"

namespace
{
   // Adds nothing to the shared fixture. googletest names a suite after its fixture class, so a
   // type of its own keeps these tests apart from the other font tests.
   class FontGlyphSheets : public FontFolder
   {
   };

   TEST_F(FontGlyphSheets, TheFirstGlyphIsMadeOnUseAtTheSheetsCorner)
   {
      Resource<GFont> font = makeFont();
      ASSERT_FALSE(font.isNull());
      EXPECT_EQ(font->getHeight(), FakePlatformFont::Height);
      EXPECT_EQ(font->getBaseline(), FakePlatformFont::BaseLine);
      EXPECT_EQ(font->getDescent(), FakePlatformFont::Height - FakePlatformFont::BaseLine);
      // The font starts with one sheet before any glyph is asked for, and stays clean until the
      // first lookup.
      EXPECT_EQ(font->getSheetCount(), 1u);
      EXPECT_FALSE(font->isDirty());

      // The lookup itself makes the glyph, which is why isDirty() turns true between these checks
      // although nothing else touched the font.
      const GFont::CharInfo& a = font->getCharInfo('A');
      EXPECT_TRUE(font->isDirty());
      EXPECT_EQ(a.bitmapIndex, 0);
      EXPECT_EQ(a.xOffset, 0);
      EXPECT_EQ(a.yOffset, 0);
      const GFont::CharInfo& b = font->getCharInfo('B');
      EXPECT_EQ(b.xOffset, FakePlatformFont::GlyphWidth) << "glyphs touch";
      EXPECT_EQ(font->getTextureRef(0)->name, StringTable::insert("newfont_0"));
      // The first address is the top left texel of B, which starts where A ends, so it is lit. The
      // second lies just under A's image, where nothing has been drawn.
      EXPECT_EQ(*font->getTextureRef(0)->bitmap->getAddress(FakePlatformFont::GlyphWidth, 0), 0xFF);
      EXPECT_EQ(*font->getTextureRef(0)->bitmap->getAddress(0, FakePlatformFont::GlyphHeight), 0);

      const GFont::CharInfo& space = font->getCharInfo(' ');
      EXPECT_EQ(space.bitmapIndex, 0) << "no image, so no place in a sheet";
      EXPECT_EQ(space.width, 0);
      // Code unit 0 is not a valid character, yet looking it up still returns an entry with a zero
      // advance.
      EXPECT_FALSE(font->isValidChar(0));
      EXPECT_EQ(font->getCharInfo(0).xIncrement, 0);
   }

   TEST_F(FontGlyphSheets, RowsAreAsTallAsTheFontAndAFullSheetOpensTheNext)
   {
      Resource<GFont> font = makeFont();
      // 8-pixel glyphs: a row ends when the next would reach x 256, after 31 glyphs; the twelfth
      // row (y 220) is the last whose bottom stays below 256.
      const U32 perRow = 31;
      // Glyphs are placed in the order they are first asked for, so character 0x100 + i lands in
      // row i / 31. The count is 31 * 12 + 1 = 373: twelve full rows and one glyph that must open
      // the second sheet.
      for (U32 i = 0; i < perRow * 12 + 1; i++)
      {
         font->getCharInfo(UTF16(0x100 + i));
      }
      // These lookups find glyphs that already have their place. The first of each row are 0x100,
      // 0x11F and 0x13E, at y 0, 20 and 40.
      for (U32 row = 0; row < 3; row++)
      {
         const GFont::CharInfo& first = font->getCharInfo(UTF16(0x100 + row * perRow));
         EXPECT_EQ(first.xOffset, 0);
         EXPECT_EQ(first.yOffset, S32(row * 20));
         EXPECT_EQ(first.bitmapIndex, 0);
      }
      // Glyph 371 is the last of the twelfth row, at y 11 * 20 = 220. A thirteenth row would start
      // at 240 and end at 260, past the sheet, so glyph 372 starts again at the corner of sheet 1.
      EXPECT_EQ(font->getCharInfo(UTF16(0x100 + perRow * 12 - 1)).yOffset, 220);
      const GFont::CharInfo& opener = font->getCharInfo(UTF16(0x100 + perRow * 12));
      EXPECT_EQ(opener.bitmapIndex, 1);
      EXPECT_EQ(opener.xOffset, 0);
      EXPECT_EQ(opener.yOffset, 0);
      EXPECT_EQ(font->getSheetCount(), 2u);
      EXPECT_EQ(font->getTextureRef(1)->name, StringTable::insert("newfont_1"));
   }

   TEST_F(FontGlyphSheets, WidthsCountAdvancesTabsAsThreeSpacesAndThePreciseOverhang)
   {
      Resource<GFont> font = makeFont();
      const S32 advance = FakePlatformFont::Advance;
      const S32 space = FakePlatformFont::SpaceAdvance;
      EXPECT_EQ(font->getTextWidth("a\tb"), U32(advance + 3 * space + advance));
      EXPECT_EQ(font->getTextWidth(""), 0u);
      EXPECT_EQ(font->getTextWidth(nullptr), 0u);
      // The count stops the measure after "ab", though the text goes on.
      EXPECT_EQ(font->getTextWidthN("abcdef", 2), U32(2 * advance));
      const std::u16string text = utf16("abc");
      EXPECT_EQ(font->getTextWidthNUTF16(units(text), 0), 0u);

      // The part of W's image that reaches past its advance. The plain width ignores it; the
      // precise width adds it for the last character measured.
      const S32 overhang = FakePlatformFont::WideWidth - advance;
      EXPECT_EQ(font->getTextWidthNPrecise("aW", 2), U32(2 * advance + overhang));
      EXPECT_EQ(font->getTextWidthNPrecise("aWa", 2), U32(2 * advance + overhang))
         << "the last unit looked at";
      // W is not last here, so its overhang falls under the next glyph's advance and adds nothing.
      EXPECT_EQ(font->getStrWidthPrecise("Wa"), U32(2 * advance));
   }

   TEST_F(FontGlyphSheets, AsciiAndOtherTextsMeasureAsTheirCodeUnitsEveryTime)
   {
      Resource<GFont> font = makeFont();
      // ASCII goes by a table once its glyphs exist; other characters, wherever they start, by
      // the glyphs: both agree with the code units' measure, before and after the glyphs exist.
      for (const char* text : {"plain words", "caf\xC3\xA9 au lait", "\xC3\xA9t\xC3\xA9", "a\tb \xE2\x82\xAC W"})
      {
         const std::u16string codeUnits = utf16(text);
         // The first pass can meet characters whose glyphs are still to be made, the second finds
         // them all made. The width must not depend on which way was taken.
         for (int pass = 0; pass < 2; pass++)
         {
            const U32 expected = font->getTextWidthNUTF16(units(codeUnits), U32(codeUnits.size()));
            EXPECT_EQ(font->getTextWidth(text), expected) << text << " pass " << pass;
            // The count is in UTF-16 code units, not bytes: the text with "caf\xC3\xA9" has 13
            // bytes but 12 units, so passing the byte length would be a different request.
            EXPECT_EQ(font->getTextWidthN(text, U32(codeUnits.size())), expected) << text << " pass " << pass;
         }
      }
      EXPECT_EQ(font->getTextWidthN("ab\xC3\xA9cd", 3), U32(3 * FakePlatformFont::Advance))
         << "n counts code units past the first non-ASCII character too";

      // Texts of every length up to two steps of the table's loop, plain and with a character
      // past ASCII at each place.
      for (U32 length = 0; length <= 9; length++)
      {
         const std::string plain(length, 'a');
         EXPECT_EQ(font->getTextWidth(plain.c_str()), length * U32(FakePlatformFont::Advance)) << length;
         // The upper bound is included, so the two-byte character is also tried behind the last
         // plain one. Length 9 gives ten texts.
         for (U32 at = 0; at <= length; at++)
         {
            const std::string text = plain.substr(0, at) + "\xC3\xA9" + plain.substr(at);
            const std::u16string codeUnits = utf16(text.c_str());
            const U32 expected = font->getTextWidthNUTF16(units(codeUnits), U32(codeUnits.size()));
            EXPECT_EQ(font->getTextWidth(text.c_str()), expected) << text;
            // A count of 99 is more than any of these texts holds, so the measure has to end at
            // the terminator.
            EXPECT_EQ(font->getTextWidthN(text.c_str(), 99), expected) << text;
         }
      }
   }

   TEST_F(FontGlyphSheets, LongTextsAreMeasuredWhole)
   {
      Resource<GFont> font = makeFont();
      const std::string text(20000, 'x');
      EXPECT_EQ(font->getTextWidth(text.c_str()), U32(20000 * FakePlatformFont::Advance));
      // The 20000 plain characters and the W make 20001 advances; the W comes last, so its
      // overhang is added once.
      EXPECT_EQ(
         font->getStrWidthPrecise((text + "W").c_str()),
         U32(20001 * FakePlatformFont::Advance + FakePlatformFont::WideWidth - FakePlatformFont::Advance));
   }

   TEST_F(FontGlyphSheets, LineBreaksFallAfterTheLastSpaceOrAtTheFirstGlyphThatDoesNotFit)
   {
      Resource<GFont> font = makeFont();
      const std::u16string text = utf16("hello world");
      // "hello wo" takes 5 advances, a space and 2 advances; "r" does not fit in the rest.
      const U32 width = U32(7 * FakePlatformFont::Advance + FakePlatformFont::SpaceAdvance + 4);
      // The break is the index where the next line starts. "hello wo" fits, and the last space in
      // it is at 5, so breaking on words gives 6; without that the break is at 8, the "r" itself.
      EXPECT_EQ(font->findLineBreak(units(text), U32(text.size()), width, true), 6u);
      EXPECT_EQ(font->findLineBreak(units(text), U32(text.size()), width, false), 8u);
      // When the whole text fits, the result is its length, not the place after the last space.
      // The same holds for the three units of the next call.
      EXPECT_EQ(font->findLineBreak(units(text), U32(text.size()), 1000, true), 11u);
      EXPECT_EQ(font->findLineBreak(units(text), 3, 1000, true), 3u);
      const std::u16string word = utf16("helloworld");
      EXPECT_EQ(font->findLineBreak(units(word), U32(word.size()), 20, true), 2u) << "no space to break at";
   }

   TEST_F(FontGlyphSheets, AMissingFaceTriesTheFallbackChainOneMessagePerStep)
   {
      // The missing faces must be set before the font is made, because the platform font is asked
      // for during that call.
      FakePlatformFont::missingFaces() = {"lucida console", "Monaco", "Courier"};
      Resource<GFont> font = makeFont("lucida console", 12);
      ASSERT_FALSE(font.isNull());
      EXPECT_EQ(FakePlatformFont::requests(),
                (std::vector<std::string>{"lucida console", "Monaco", "Courier", "Helvetica"}));
      EXPECT_EQ(
         std::ranges::count(mCapture.texts(), "Loading platform font failed, trying font fallbacks..."), 3);
      // The glyphs come from Helvetica by now, but the font keeps the name it was asked for.
      EXPECT_EQ(font->getFaceName(), StringTable::insert("lucida console"));

      // Both records grow with each request, and the checks below compare them whole, so what the
      // first font left behind must go.
      mCapture.clear();
      FakePlatformFont::requests().clear();
      FakePlatformFont::missingFaces() = {"Arial", "Helvetica"};
      EXPECT_TRUE(makeFont("Arial", 12).isNull());
      EXPECT_EQ(FakePlatformFont::requests(), (std::vector<std::string>{"Arial", "Helvetica"}));
      // Helvetica ends the chain. Its failure still prints the step message, and then the final
      // one follows.
      EXPECT_EQ(mCapture.texts(),
                (std::vector<std::string>{"Loading platform font failed, trying font fallbacks...",
                                          "Loading platform font failed, trying font fallbacks...",
                                          "Font fallback utterly failed."}));
   }

   TEST_F(FontGlyphSheets, TheSameFaceAndSizeShareOneFont)
   {
      // All three handles stay alive through the comparison, so equal pointers mean one shared
      // font, not memory used again.
      Resource<GFont> first = makeFont("Arial", 14);
      Resource<GFont> second = makeFont("Arial", 14);
      Resource<GFont> other = makeFont("Arial", 15);
      EXPECT_EQ(first.getPointer(), second.getPointer());
      EXPECT_NE(first.getPointer(), other.getPointer());
   }
}
