/*
 * Makes platform fonts from one known face and checks their measures, the bitmaps of single
 * characters and the conversion of glyph levels to coverage. Fonts can only be created while the
 * shared font context exists, so the fixture makes it before each test and removes it afterwards.
 * The last test uses no fixture because it handles that context itself.
 */
#include "host/hostFont.h"
#include "platform/platformFont.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
   // DejaVu Sans from fonts-dejavu-core, which fontconfig finds by its family name.
   constexpr const char* PinnedFace = "DejaVu Sans";

   class PlatformFontGlyphs : public testing::Test
   {
   protected:
      void SetUp() override { Host::createFontContext(); }
      void TearDown() override { Host::destroyFontContext(); }

      // The caller owns the font; the pointer is null when none could be made, so tests check it
      // before use.
      std::unique_ptr<PlatformFont> font(U32 size)
      {
         return std::unique_ptr<PlatformFont>(createPlatformFont(PinnedFace, size, 0));
      }
   };

   TEST_F(PlatformFontGlyphs, NoFaceNameOrASizeOfZeroMakesNoFont)
   {
      EXPECT_EQ(createPlatformFont(PinnedFace, 0, 0), nullptr);
      EXPECT_EQ(createPlatformFont(nullptr, 16, 0), nullptr);
   }

   TEST_F(PlatformFontGlyphs, AnUnknownFaceGetsTheSystemsSubstitute)
   {
      EXPECT_NE(font(16), nullptr);
      std::unique_ptr<PlatformFont> substitute(createPlatformFont("No Such Face Anywhere", 16, 0));
      EXPECT_NE(substitute, nullptr);
   }

   TEST_F(PlatformFontGlyphs, TheSizeIsTheCellHeightAndTheBaselineLiesInside)
   {
      auto f = font(24);
      ASSERT_NE(f, nullptr);
      // One pixel either way is allowed for rounding of the face's measures.
      EXPECT_GE(f->getFontHeight(), 23u);
      EXPECT_LE(f->getFontHeight(), 25u);
      EXPECT_GT(f->getFontBaseLine(), f->getFontHeight() / 2);
      EXPECT_LT(f->getFontBaseLine(), f->getFontHeight());
   }

   TEST_F(PlatformFontGlyphs, ASpaceHasAnAdvanceAndNoPixels)
   {
      auto f = font(16);
      ASSERT_NE(f, nullptr);
      const GFont::CharInfo& info = f->getCharInfo(u' ');
      // A space still names sheet 0, unlike a drawn letter, which starts with NoSheet; it takes up
      // room through its advance alone.
      EXPECT_EQ(info.bitmapIndex, 0);
      EXPECT_EQ(info.width, 0);
      EXPECT_EQ(info.height, 0);
      EXPECT_EQ(info.bitmapData, nullptr);
      EXPECT_GT(info.xIncrement, 0);
   }

   TEST_F(PlatformFontGlyphs, ALetterHasAPlausibleBoxOriginAndFullCoverage)
   {
      auto f = font(32);
      ASSERT_NE(f, nullptr);
      GFont::CharInfo info = f->getCharInfo("A");
      // The bitmap belongs to the caller, and this pointer frees it even when a check below ends
      // the test early.
      std::unique_ptr<U8[]> pixels(info.bitmapData);
      EXPECT_EQ(info.bitmapIndex, GFont::NoSheet);
      EXPECT_EQ(info.xOffset, 0);
      EXPECT_EQ(info.yOffset, 0);
      EXPECT_GT(info.width, 10);
      EXPECT_LT(info.width, 32);
      EXPECT_GT(info.height, 15);
      EXPECT_LE(info.height, S32(f->getFontBaseLine()) + 1);
      // A capital stands on the baseline and reaches up to cap height.
      EXPECT_EQ(info.yOrigin, info.height);
      EXPECT_GE(info.xOrigin, -1);
      EXPECT_LE(info.xOrigin, 2);
      EXPECT_GT(info.xIncrement, info.width / 2);
      EXPECT_LE(info.xIncrement, info.width + 2);
      ASSERT_NE(pixels, nullptr);

      // The apex sits mid-row at the top and the feet at both ends of the bottom row, which
      // only holds when rows are exactly width bytes long.
      const S32 w = info.width;
      // Index of the first byte of the bottom row: the rows are stored from top to bottom.
      const S32 bottom = (info.height - 1) * w;
      EXPECT_EQ(pixels[0], 0);
      EXPECT_GT(pixels[w / 2], 0);
      // One pixel in from either edge, since the outermost columns may be only partly covered.
      EXPECT_GT(pixels[bottom + 1], 128);
      EXPECT_GT(pixels[bottom + w - 2], 128);
      // The gap between the feet.
      EXPECT_EQ(pixels[bottom + w / 2], 0);
      bool full = false;
      // At least one pixel must reach 255, which shows that full coverage is not cut short at a
      // lower value.
      for (S32 i = 0; i < w * info.height; i++)
      {
         full = full || pixels[i] == 255;
      }
      EXPECT_TRUE(full);
   }

   TEST_F(PlatformFontGlyphs, EveryCharacterButZeroIsValid)
   {
      auto f = font(16);
      ASSERT_NE(f, nullptr);
      EXPECT_FALSE(f->isValidChar(UTF16(0)));
      EXPECT_TRUE(f->isValidChar(u'A'));
      EXPECT_TRUE(f->isValidChar(UTF16(0xFFFF)));
      // These two bytes are one character in UTF-8, U+00E9.
      EXPECT_TRUE(f->isValidChar("\xC3\xA9"));
      EXPECT_FALSE(f->isValidChar(""));
   }

   TEST(GlyphLevels, SixtyFiveLevelsBecomeCoverageBytes)
   {
      const struct
      {
         U8 level;
         // Four times the level, held at 255: 63 gives 252, while 64 would give 256 and no longer
         // fit a byte. Levels above 64 are held as well.
         U8 coverage;
      } cases[] = {{0, 0}, {1, 4}, {32, 128}, {63, 252}, {64, 255}, {200, 255}};
      for (const auto& c : cases)
      {
         EXPECT_EQ(glyphLevelToCoverage(c.level), c.coverage) << int(c.level);
      }
   }

   TEST(GlyphContext, NoFontWithoutTheSharedContextAndFontsMayOutliveIt)
   {
      EXPECT_EQ(createPlatformFont(PinnedFace, 16, 0), nullptr);

      Host::createFontContext();
      std::unique_ptr<PlatformFont> font(createPlatformFont(PinnedFace, 16, 0));
      ASSERT_NE(font, nullptr);
      Host::destroyFontContext();
      Host::createFontContext();
      // The font is released after its own context is gone and a new one stands in its place,
      // which must harm neither.
      font.reset();
      Host::destroyFontContext();
   }
}
