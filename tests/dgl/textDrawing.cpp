// Text drawn on the recording GL table over the fake platform font: colour codes, batches per
// sheet and glyph placement.
#include "fontFolder.h"

#include "math/mMathFn.h"
#include "support/drawingReader.h"

namespace
{
   // Draws text over a fake font and reads the recorded GL calls back as shapes, so that glyph
   // positions, colours and batching can be compared. Text goes in with an optional colour table,
   // control codes in the string change the colour, and the glyphs come out as runs of quads,
   // split where the sheet changes. Glyphs are made and packed into sheets when first asked for,
   // so the sheet tests depend on the font that SetUp makes anew having none of their characters
   // yet.
   class TextDrawing : public FontFolder
   {
   protected:
      void SetUp() override
      {
         FontFolder::SetUp();
         font = makeFont();
         ASSERT_FALSE(font.isNull());
         reader = std::make_unique<DrawingReader>();
      }

      void TearDown() override
      {
         reader.reset();
         font = Resource<GFont>();
         FontFolder::TearDown();
      }

      // The colour of each glyph drawn, in order, over every run.
      static std::vector<ColorI> glyphColors()
      {
         std::vector<ColorI> colors;
         for (const DrawnShape& run : DrawingReader::shapesOf(DrawnShape::TextRun))
         {
            // A glyph has four vertices, so one colour is taken per glyph from its first corner;
            // the other three are not looked at.
            for (std::size_t i = 0; i < run.vertices.size(); i += 4)
            {
               const DrawnVertex& v = run.vertices[i];
               colors.emplace_back(U8(v.red), U8(v.green), U8(v.blue), U8(v.alpha));
            }
         }
         return colors;
      }

      static constexpr ColorI White{255, 255, 255, 255};
      static constexpr ColorI Red{255, 0, 0, 255};
      const ColorI table[10] = {ColorI(1, 1, 1),   Red,
                                ColorI(0, 255, 0), ColorI(3, 3, 3),
                                ColorI(4, 4, 4),   ColorI(5, 5, 5),
                                ColorI(6, 6, 6),   ColorI(7, 7, 7),
                                ColorI(8, 8, 8),   ColorI(9, 9, 9)};
      Resource<GFont> font;
      std::unique_ptr<DrawingReader> reader;
   };

   TEST_F(TextDrawing, ColourCodesSwitchToTableEntriesAndBackToTheAnchor)
   {
      // Code 2 picks table entry 1 for three red letters; code 15 returns to the colour in force
      // when drawing began, for six white ones.
      dgl::drawText(font.getPointer(), Point2I(0, 0), "\x02red\x0Fnormal", table);
      std::vector<ColorI> expected(3, Red);
      expected.resize(9, White);
      EXPECT_EQ(glyphColors(), expected);
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::TextRun).size(), 1u) << "one sheet, one draw call";
      ColorI modulation;
      dgl::getBitmapModulation(&modulation);
      EXPECT_EQ(modulation, White) << "the anchor colour stays as the modulation colour";
   }

   TEST_F(TextDrawing, CodesAboveTheMaximumIndexOrWithoutATableAreIgnored)
   {
      // The literal is split because a is a hexadecimal digit and, joined on, would be read as
      // part of the escape. The same holds for the b drawn next.
      const std::u16string text = utf16("\x0C"
                                        "a");
      // The last argument, 7, is the highest table index allowed; this code asks for a higher one
      // and is dropped, leaving the letter white.
      dgl::drawTextUTF16(font.getPointer(), Point2I(0, 0), units(text), U32(text.size()), table, 7);
      dgl::drawText(font.getPointer(), Point2I(0, 0),
                    "\x02"
                    "b");
      EXPECT_EQ(glyphColors(), (std::vector<ColorI>{White, White}));
   }

   TEST_F(TextDrawing, SaveAndRestoreBringBackTheColourBeforeTheSave)
   {
      dgl::setBitmapModulation(ColorF(0.0f, 0.0f, 1.0f, 1.0f));
      // Code 16 saves the blue set beforehand, code 3 turns the a green, and code 17 brings blue
      // back for the b. The restore returns to the modulation colour, not to white.
      dgl::drawText(font.getPointer(), Point2I(0, 0),
                    "\x10\x03"
                    "a\x11"
                    "b",
                    table);
      EXPECT_EQ(glyphColors(), (std::vector<ColorI>{ColorI(0, 255, 0), ColorI(0, 0, 255)}));
   }

   TEST_F(TextDrawing, TheCountLimitsCodeUnitsControlCodesIncluded)
   {
      const std::u16string letters = utf16("abcdef");
      dgl::drawTextUTF16(font.getPointer(), Point2I(0, 0), units(letters), 3, table, 9);
      const std::u16string coded = utf16("\x01"
                                         "abc");
      // The three units are the code, a and b, so two glyphs come out and c is cut off.
      dgl::drawTextUTF16(font.getPointer(), Point2I(0, 0), units(coded), 3, table, 9);
      const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 2u);
      EXPECT_EQ(runs[0].glyphCount(), 3u);
      EXPECT_EQ(runs[1].glyphCount(), 2u);
      // A count of 0 returns the x of the start point, whereas a drawn line returns its advance
      // without the start.
      EXPECT_EQ(dgl::drawTextUTF16(font.getPointer(), Point2I(17, 3), units(letters), 0, table, 9), 17u);
   }

   TEST_F(TextDrawing, GlyphsSitOnTheBaselineAndTheResultIsThePenAdvance)
   {
      const U32 advance = dgl::drawText(font.getPointer(), Point2I(100, 50), "a b\tc");
      // Three letters, one space and a tab worth three spaces: 4 space advances. Spaces and tabs
      // make no quads, and the start x of 100 is not in the result.
      EXPECT_EQ(advance, U32(3 * FakePlatformFont::Advance + 4 * FakePlatformFont::SpaceAdvance));
      const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 1u);
      ASSERT_EQ(runs[0].glyphCount(), 3u);
      const GFont::CharInfo& a = font->getCharInfo('a');
      // The quad's corners run lower left, lower right, upper right, upper left.
      const DrawnVertex& upperLeft = runs[0].vertices[3];
      EXPECT_FLOAT_EQ(upperLeft.x, F32(100 + a.xOrigin));
      EXPECT_FLOAT_EQ(upperLeft.y, F32(50 + S32(FakePlatformFont::BaseLine) - a.yOrigin));
      EXPECT_FLOAT_EQ(runs[0].vertices[1].x, F32(100 + a.xOrigin + a.width));
      EXPECT_FLOAT_EQ(runs[0].vertices[0].y,
                      F32(50 + S32(FakePlatformFont::BaseLine) - a.yOrigin + a.height));
      // Vertex 7 is the upper left corner of b, placed after a's advance and one space. It borrows
      // a's xOrigin, so both letters need the same one.
      EXPECT_FLOAT_EQ(runs[0].vertices[4 + 3].x,
                      F32(100 + FakePlatformFont::Advance + FakePlatformFont::SpaceAdvance + a.xOrigin));
      EXPECT_FLOAT_EQ(runs[0].vertices[1].u, F32(a.xOffset + a.width) / 256.0f);

      const std::vector<std::string> disables = recording.callsTo("glDisable");
      EXPECT_EQ(disables.back(), "glDisable(3553)");
   }

   TEST_F(TextDrawing, RotationTurnsTheLineAboutThePoint)
   {
      dgl::drawText(font.getPointer(), Point2I(100, 50), "a", nullptr, 90.0f);
      const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 1u);
      const GFont::CharInfo& a = font->getCharInfo('a');
      // Turned by 90 degrees: x' = y, y' = -x.
      const DrawnVertex& upperLeft = runs[0].vertices[3];
      // The tolerance absorbs the rounding in the sine and cosine of 90 degrees in single
      // precision.
      EXPECT_NEAR(upperLeft.x, 100.0f + F32(S32(FakePlatformFont::BaseLine) - a.yOrigin), 1e-3f);
      EXPECT_NEAR(upperLeft.y, 50.0f - F32(a.xOrigin), 1e-3f);
   }

   TEST_F(TextDrawing, TurnedCornersAreExactlyTheRotationMatrixApplied)
   {
      dgl::drawText(font.getPointer(), Point2I(100, 50), "a", nullptr, 30.0f);
      const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 1u);
      const GFont::CharInfo& a = font->getCharInfo('a');
      const F32 x0 = F32(a.xOrigin);
      const F32 x1 = x0 + F32(a.width);
      const F32 y0 = F32(S32(FakePlatformFont::BaseLine) - a.yOrigin);
      const F32 y1 = y0 + F32(a.height);
      const F32 corners[4][2] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
      // The corners are compared for exact equality, so the angle must be converted and the point
      // turned with float operations that round as the drawing's do; a rearranged formula can
      // differ in the last bit.
      const MatrixF rotation = dgl::rotationAboutZ(30.0f * M_PI_F / 180.0f);
      for (U32 i = 0; i < 4; i++)
      {
         Point3F turned(corners[i][0], corners[i][1], 0.0f);
         rotation.mulPoint(turned);
         EXPECT_EQ(runs[0].vertices[i].x, 100.0f + turned.x) << "corner " << i;
         EXPECT_EQ(runs[0].vertices[i].y, 50.0f + turned.y) << "corner " << i;
      }
   }

   TEST_F(TextDrawing, EveryChangeOfSheetIsOneDrawCall)
   {
      // 372 glyphs fill sheet 0; the next one opens sheet 1.
      for (U32 i = 0; i < 373; i++)
      {
         // Called for its side effect: asking for a character makes its glyph and packs it into a
         // sheet.
         font->getCharInfo(UTF16(0x100 + i));
      }
      ASSERT_EQ(font->getCharInfo(UTF16(0x100 + 372)).bitmapIndex, 1);
      // The sheets used are 0, 1, 0, 0, 1 in order, giving four runs, of which the third holds two
      // glyphs.
      const std::u16string text = {char16_t(0x100), char16_t(0x100 + 372), char16_t(0x101), char16_t(0x101),
                                   char16_t(0x100 + 372)};
      dgl::drawTextUTF16(font.getPointer(), Point2I(0, 0), units(text), U32(text.size()), nullptr, 9);
      const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 4u);
      EXPECT_EQ(runs[2].glyphCount(), 2u);
      EXPECT_NE(runs[0].texture, runs[1].texture);
      EXPECT_EQ(runs[0].texture, runs[2].texture);
   }

   TEST_F(TextDrawing, GlyphsMadeWhileALineIsDrawnAreOnTheSheetItDrawsWith)
   {
      // The first line makes its glyph and uploads the sheet; the next line's two new glyphs are
      // packed into that sheet while the line is laid out.
      const std::u16string first = {char16_t(0x100)};
      dgl::drawTextUTF16(font.getPointer(), Point2I(0, 0), units(first), U32(first.size()), nullptr, 9);
      std::vector<std::string>& calls = RecordingGL::current()->calls;
      calls.clear();
      const std::u16string next = {char16_t(0x100), char16_t(0x101), char16_t(0x102)};
      dgl::drawTextUTF16(font.getPointer(), Point2I(0, 0), units(next), U32(next.size()), nullptr, 9);
      const auto draw = std::find_if(calls.begin(), calls.end(),
                                     [](const std::string& call) { return call.starts_with("glDrawArrays"); });
      ASSERT_NE(draw, calls.end());
      // The search stops at the draw: an upload after it would come too late for this line's new
      // glyphs.
      const bool uploaded = std::any_of(calls.begin(), draw, [](const std::string& call) {
         return call.starts_with("glTexImage2D") || call.starts_with("glTexSubImage2D");
      });
      EXPECT_TRUE(uploaded) << "the sheet is uploaded with its new glyphs before the line is drawn";
   }

   TEST_F(TextDrawing, GlobalAlphaFadesTextAndLongTextsDrawInBatches)
   {
      dgl::setGlobalAlpha(0.5f);
      const std::string text(10000, 'x');
      const U32 advance = dgl::drawText(font.getPointer(), Point2I(0, 0), text.c_str());
      EXPECT_EQ(advance, U32(10000 * FakePlatformFont::Advance));
      // Sums over the runs, so the batch size stays free while a glyph lost or doubled at a
      // boundary shows.
      std::size_t glyphs = 0;
      for (const DrawnShape& run : DrawingReader::shapesOf(DrawnShape::TextRun))
      {
         glyphs += run.glyphCount();
         // Half of 255 is 127.5, cut down to 127.
         EXPECT_EQ(run.color[3], 127u);
      }
      EXPECT_EQ(glyphs, 10000u);
   }
}
