// Text layout and drawing: the character rectangles of lines, wrapping, word breaks, alignment and
// justification, the object fitted to its text, measuring, and the glyph quads drawn from the
// font's sheets with the cut at the object's box. The fake platform font is 20 pixels high with
// advance 9, space 5, glyphs of 8 x 12 placed 1 right of the pen and 4 below the line's top; at a
// line height of 20 one font pixel is one world unit. Objects sit at the origin, 40 units high.
#include "support/guiTestFixture.h"

#include "O2D/o2dSceneGraph.h"
#include "O2D/o2dTextObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
   // Lays out short texts in an o2dTextObject and checks character places, measured sizes and the
   // shapes drawn for them against numbers worked out from the font's fixed metrics. Most tests
   // create their object through laidOut, which keeps its given size; the fitting test sets the
   // text last so that the object resizes. Drawing tests render the object directly and turn the
   // GL log into shapes. The object named Laid is replaced on each use, so a pointer from an
   // earlier laidOut call must not be used after the next one.
   class TextLayout : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         run("new o2dSceneGraph(LayoutScene);");
      }

      // The text set before the font, so nothing fits the object to it, and the line height
      // before the object joins its scene, so that it does not resize the object.
      o2dTextObject* laidOut(F32 width, const std::string& text, const std::string& fields = "")
      {
         // The text passes through two parsers: a C++ "\\n" reaches the script as a newline
         // escape, while "\\\\n" arrives as a backslash followed by the letter n. The extra fields
         // come first, so they are set before the size and the text.
         run("if (isObject(Laid)) Laid.delete();"
             "new o2dTextObject(Laid) { " +
             fields + " size = \"" + std::to_string(width) + " 40\"; lineHeight = 20; aspectRatio = 1; text = \"" + text +
             "\"; font = \"Arial\"; fontSizes = 20; scenegraph = LayoutScene; };");
         auto* object = dynamic_cast<o2dTextObject*>(Sim::findObject("Laid"));
         // A failed check here does not stop the helper, so it can return null to its caller.
         EXPECT_NE(object, nullptr);
         return object;
      }

      // The glyph quads one render draws, as shapes.
      std::vector<DrawnShape> drawnGlyphs(o2dTextObject* object)
      {
         // The spatial state is brought up to date before the log is cleared, so the shapes come
         // from the render alone.
         object->updateSpatialConfig(false);
         mGL.calls.clear();
         object->renderObject(RectF(), RectF());
         return only(DrawingReader::shapes(), DrawnShape::Bitmap);
      }
   };

   struct PlacedCharacter
   {
      // Counts all characters of the text, newlines and spaces included. An index equal to the
      // text's length asks for the place just after the last character.
      U32 index;
      F32 x;
      F32 y;
   };

   struct LayoutCase
   {
      const char* what;
      F32 width;
      const char* text;
      const char* fields;
      // Lists just the characters whose places show the rule, not the whole text.
      std::vector<PlacedCharacter> places;
   };

   TEST_F(TextLayout, CharactersArePlacedByLineWrapAndAlignment)
   {
      // An object 100 wide and 40 high at the origin has its left edge at -50 and its top at -20.
      // In the first case b follows a by the advance of 9, and c starts at -20 + 20 + 3 = 3. For
      // "aa bb cc" in 60, the first line is 18 + 5 + 18 = 41 wide, so its space grows by 19 to 24
      // and b lands at -30 + 18 + 24 = 12. For "aaaaaa" in 30, three letters leave 3 units over
      // two gaps, 1.5 each, which puts the second letter at -4.5.
      const std::vector<LayoutCase> cases = {
         {"a newline starts the next line at the left edge, a line height and the spacing lower", 100, "ab\\ncd",
          "lineSpacing = 3;", {{0, -50, -20}, {1, -41, -20}, {3, -50, 3}, {4, -41, 3}}},
         {"an escaped newline takes no room and ends the line", 100, "ab\\\\ncd", "",
          {{2, -32, -20}, {3, -32, -20}, {4, -50, 0}}},
         {"a tab advances three spaces", 100, "a\\tb", "", {{1, -41, -20}, {2, -26, -20}}},
         {"a word that would pass the edge moves down, its space taking no room", 50, "aaa bbb", "wordWrap = 1;",
          {{3, 2, -20}, {4, -25, 0}, {6, -7, 0}}},
         {"a word that fits follows its space", 50, "aa bb", "wordWrap = 1;", {{3, -2, -20}}},
         {"a word wider than the object breaks after the last character that fits with its successor", 30,
          "aaaaaa", "wordWrap = 1;", {{2, 3, -20}, {3, -15, 0}, {5, 3, 0}}},
         {"centred lines", 100, "ab", "textAlign = Center;", {{0, -9, -20}, {1, 0, -20}, {2, 9, -20}}},
         {"right-aligned lines end at the right edge, character spacing included", 100, "ab",
          "textAlign = Right; characterSpacing = 2;", {{0, 28, -20}, {1, 39, -20}, {2, 50, -20}}},
         {"a newline first on its line holds nothing", 100, "\\nab", "textAlign = Right;",
          {{0, 50, -20}, {1, 32, 0}, {3, 50, 0}}},
         {"justified lines widen their spaces to the right edge; the last line stays left", 60, "aa bb cc",
          "wordWrap = 1; textAlign = Justify;", {{1, -21, -20}, {3, 12, -20}, {4, 21, -20}, {6, -30, 0}}},
         {"a justified line without spaces widens its gaps", 30, "aaaaaa", "wordWrap = 1; textAlign = Justify;",
          {{1, -4.5f, -20}, {2, 6, -20}, {3, -15, 0}}},
         {"a justified line ended by a newline stays left", 100, "ab\\ncd", "textAlign = Justify;",
          {{1, -41, -20}, {4, -41, 0}}},
         {"a justified line of one character has no gap to widen", 10, "aaa", "wordWrap = 1; textAlign = Justify;",
          {{0, -5, -20}, {1, -5, 0}}},
      };
      for (const LayoutCase& layout : cases)
      {
         o2dTextObject* object = laidOut(layout.width, layout.text, layout.fields);
         for (const PlacedCharacter& place : layout.places)
         {
            const RectF rect = object->getCharRect(place.index);
            EXPECT_FLOAT_EQ(rect.point.x, place.x) << layout.what << ", character " << place.index;
            EXPECT_FLOAT_EQ(rect.point.y, place.y) << layout.what << ", character " << place.index;
            EXPECT_FLOAT_EQ(rect.extent.y, 20.0f) << layout.what;
         }
      }
   }

   TEST_F(TextLayout, MeasuringAnEmptyTextGivesNoWidthAndOneLine)
   {
      o2dTextObject* object = laidOut(100, "");
      EXPECT_EQ(run("return Laid.getTextWidth();"), "0");
      EXPECT_FLOAT_EQ(object->getTextHeight(), 20.0f);

      object = laidOut(100, "ab\\ncde", "lineSpacing = 2;");
      // The wider line counts, with three letters of 9. The height is two lines of 20 plus the
      // spacing of 2 between them.
      EXPECT_FLOAT_EQ(object->getTextWidth(), 27.0f);
      EXPECT_FLOAT_EQ(object->getTextHeight(), 42.0f);
   }

   TEST_F(TextLayout, AFittedObjectTakesItsWidestLineAndItsLinesAndKeepsItsAlignedEdge)
   {
      // From 100 wide at x 50 to 42 wide: the left edge stays at 0, the centre at 50, the right
      // edge at 100.
      const std::vector<std::pair<const char*, F32>> alignments = {{"Left", 21}, {"Center", 50}, {"Right", 79}};
      for (const auto& [alignment, centreX] : alignments)
      {
         // The font is set before the text here, the reverse of laidOut, so assigning the text
         // fits the object to it.
         run("if (isObject(Fitted)) Fitted.delete();"
             "new o2dTextObject(Fitted) { size = \"100 20\"; lineHeight = 20; aspectRatio = 1;"
             " textAlign = " +
             std::string(alignment) + "; font = \"Arial\"; fontSizes = 20; scenegraph = LayoutScene; };"
                                      "Fitted.position = \"50 0\"; Fitted.text = \"ab\\ncd\\tx\";");
         // The second line is the wider one: two letters, a tab of 15 and one more letter make 18
         // + 15 + 9 = 42.
         EXPECT_EQ(run("return Fitted.getSize();"), "42.000000 40.000000") << alignment;
         // At a height of 20 the top edge was at -10. With the height now 40 the centre must lie
         // 20 below that, at 10.
         EXPECT_EQ(run("return Fitted.getPositionY();"), "10") << "the top edge stays";
         auto* fitted = dynamic_cast<o2dTextObject*>(Sim::findObject("Fitted"));
         ASSERT_NE(fitted, nullptr);
         EXPECT_FLOAT_EQ(fitted->getPhysics().getPosition().x, centreX) << alignment;
         EXPECT_TRUE(fitted->getAutoSize());
      }
   }

   TEST_F(TextLayout, GlyphsOfOneSheetAreOneRunOfQuadsAtTheirPlaces)
   {
      o2dTextObject* object = laidOut(100, "ab c");
      const std::vector<DrawnShape> runs = drawnGlyphs(object);
      ASSERT_EQ(runs.size(), 1u) << "one sheet, one glBegin";
      ASSERT_EQ(runs[0].glyphCount(), 3u) << "a space has no image";
      const DrawnVertex& corner = runs[0].vertices[0];
      // The pen starts at -50 and the glyph 1 to its right. The quad begins a further 4 percent of
      // the glyph's size inside, at -48.68, and is 98 percent of the glyph wide.
      EXPECT_NEAR(corner.x, -50.0f + 1.0f + 0.04f * 8.0f, 1e-4f);
      EXPECT_NEAR(corner.y, -20.0f + 4.0f + 0.04f * 12.0f, 1e-4f);
      EXPECT_NEAR(runs[0].vertices[1].x - corner.x, 8.0f * 0.98f, 1e-4f);
      EXPECT_NEAR(runs[0].vertices[2].y - corner.y, 12.0f * 0.98f, 1e-4f);
      EXPECT_EQ(mGL.callsTo("glTexParameteri").back(), "glTexParameteri(3553, 10240, 9728)") << "nearest";
   }

   TEST_F(TextLayout, HiddenOverflowCutsGlyphsAtTheObjectsBox)
   {
      o2dTextObject* object = laidOut(8, "ab");
      std::vector<DrawnShape> runs = drawnGlyphs(object);
      ASSERT_EQ(runs.size(), 1u);
      // The box runs from -4 to 4. The glyph of a covers -3 to 5 and is cut at 4, while the pen
      // for b is already at 5. No field asks for the cut, so it is on by default.
      ASSERT_EQ(runs[0].glyphCount(), 1u) << "b lies wholly outside";
      const std::array<float, 4> box = runs[0].box();
      EXPECT_GE(box[0], -4.0f);
      EXPECT_LE(box[2], 4.0f) << "the cut glyph's inset stays inside";
      // The drawn part starts at -3 + 0.32 = -2.68 and ends at the box's edge at 4, which is 6.68
      // font pixels. Dividing by 256 turns pixels into sheet coordinates.
      EXPECT_NEAR(runs[0].vertices[1].u - runs[0].vertices[0].u, 6.68f / 256.0f, 1e-5f)
         << "the cut glyph shows its left part, as far as it is drawn";

      run("Laid.hideOverflow = 0;");
      runs = drawnGlyphs(object);
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_EQ(runs[0].glyphCount(), 2u);
      EXPECT_GT(runs[0].box()[2], 4.0f);
   }

   TEST_F(TextLayout, TypingDrawsOnlyTheTypedLetters)
   {
      o2dTextObject* object = laidOut(100, "abc");
      run("Laid.typeOverTime(0.01, 0, 0);");
      o2dDebugStats stats;
      // A single step reveals one letter of the three; the render then has to leave out the other
      // two.
      object->integrateObject(0.0f, 0.032f, stats);
      const std::vector<DrawnShape> runs = drawnGlyphs(object);
      ASSERT_EQ(runs.size(), 1u);
      EXPECT_EQ(runs[0].glyphCount(), 1u);
   }

   TEST_F(TextLayout, UnderlinesAndStrikeOutsFollowEachLine)
   {
      o2dTextObject* object = laidOut(100, "ab\\ncd", "fontEffectState = UNDERLINE;");
      mGL.calls.clear();
      object->renderObject(RectF(), RectF());
      std::vector<DrawnShape> lines = DrawingReader::shapesOf(DrawnShape::Line);
      ASSERT_EQ(lines.size(), 2u);
      // Both ends have the same y, so the line is level.
      EXPECT_EQ(lines[0].vertices.front().y, lines[0].vertices.back().y);

      run("Laid.setFontEffectState(STRIKEOUT);");
      // The log is cleared again so that the underlines are not counted with the strike-outs. The
      // earlier shapes stay in lines for the comparison below, where a smaller y means higher up.
      mGL.calls.clear();
      object->renderObject(RectF(), RectF());
      const std::vector<DrawnShape> struck = DrawingReader::shapesOf(DrawnShape::Line);
      ASSERT_EQ(struck.size(), 2u);
      EXPECT_LT(struck[0].vertices.front().y, lines[0].vertices.front().y) << "halfway down the line";
   }
}
