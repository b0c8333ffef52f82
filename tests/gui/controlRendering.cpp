// Frames, borders and the default control render as the drawing library's lines, fills and
// bitmap pieces, read back from the recording GL table.
#include "support/guiTestFixture.h"

#include "gui/core/guiDefaultControlRender.h"

namespace
{
   // Tests in this fixture call the render functions directly and then read the recorded shapes
   // back. The record keeps growing through a test, so a later check either compares totals, as 8
   // then 17 bitmaps, or takes the newest entry.
   class ControlRendering : public GuiTest
   {
   protected:
      // A recorded line in whole pixels with the red channel that identifies its colour. The
      // defaulted equality compares the floats exactly, which lets a test match a whole vector of
      // lines, order included.
      struct Line
      {
         float x1, y1, x2, y2;
         unsigned red;
         bool operator==(const Line&) const = default;
      };

      // Returns each line recorded so far in the test, in drawing order. Vertices are recorded
      // half a pixel off the integer grid, so 0.5 is taken off every coordinate and expectations
      // can be written as whole pixels.
      static std::vector<Line> lines()
      {
         std::vector<Line> result;
         for (const DrawnShape& shape : DrawingReader::shapesOf(DrawnShape::Line))
         {
            result.push_back({shape.vertices[0].x - 0.5f, shape.vertices[0].y - 0.5f, shape.vertices[1].x - 0.5f,
                              shape.vertices[1].y - 0.5f, shape.color[0]});
         }
         return result;
      }

      // Colours told apart by their red channel: fill 1, border 2, bevel highlight 3, bevel
      // lowlight 4, border not available 5.
      GuiControlProfile* colouredProfile()
      {
         run("new GuiControlProfile(Colours) { fillColor = \"1 0 0\"; borderColor = \"2 0 0\";"
             " bevelColorHL = \"3 0 0\"; bevelColorLL = \"4 0 0\"; borderColorNA = \"5 0 0\"; };");
         return control<GuiControlProfile>("Colours");
      }

      // A skin of count pieces of 3 x 2 texels in one band, each separated by a column.
      GuiControlProfile* skinned(const char* textureName, U32 count)
      {
         // Each row is count * 4 + 1 texels wide, which is 25 for six pieces. Rows 0 and 3 stay
         // solid separators. In rows 1 and 2 the run for piece i starts at column 1 + 4i, giving
         // 1, 5, 9, 13, 17 and 21, with one '#' left between neighbours.
         std::vector<std::string> rows(4, std::string(count * 4 + 1, '#'));
         for (U32 i = 0; i < count; ++i)
         {
            rows[1].replace(1 + i * 4, 3, "...");
            rows[2].replace(1 + i * 4, 3, "...");
         }
         for (std::string& row : rows)
         {
            row[0] = '#';
         }
         // Column 0 is opened in the two piece rows while the rows above and below keep their '#'
         // there. This joins it to the first run of dots; the later pieces keep their start
         // columns.
         rows[1][0] = '.';
         rows[2][0] = '.';
         keepRowsBitmap(textureName, rows);
         GuiControlProfile* profile = make<GuiControlProfile>();
         profile->mBitmapName = StringTable::insert(textureName);
         profile->mFontType = StringTable::insert("Arial");
         profile->mFontSize = 12;
         // A negative border kind makes renderProfileBorder draw from the bitmap pieces instead of
         // lines.
         profile->mBorder = -1;
         // The profile is handed out with one reference, taken after its bitmap and font fields
         // are set. Each test that calls this gives it back with decRefCount.
         profile->incRefCount();
         return profile;
      }
   };

   // RectI holds a position and an extent, so this box covers columns 10 to 39 and rows 20 to 59.
   // The fill is recorded with exclusive far corners, 10 + 30 = 40 and 20 + 40 = 60, while the
   // lines sit on the last pixels themselves.
   TEST_F(ControlRendering, ARaisedBoxFillsThenDrawsItsBevelLinesInOrder)
   {
      renderRaisedBox(RectI(10, 20, 30, 40), colouredProfile());
      const std::vector<DrawnShape> fills = DrawingReader::shapesOf(DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(std::vector<int>(fills[0].corners, fills[0].corners + 4), (std::vector<int>{10, 20, 40, 60}));
      // The highlight runs along the left and top edges and the lowlight along the last row, 59,
      // and last column, 39. The border colour then draws a second pair one pixel further in, at
      // 58 and 38. The comparison is ordered, so swapping two draw calls fails it.
      EXPECT_EQ(lines(), (std::vector<Line>{{10, 20, 10, 58, 3},
                                            {10, 20, 38, 20, 3},
                                            {10, 59, 39, 59, 4},
                                            {39, 58, 39, 20, 4},
                                            {11, 58, 38, 58, 2},
                                            {38, 57, 38, 21, 2}}));
   }

   TEST_F(ControlRendering, ProfileBorderKindsDrawTheirOwnLinesAndNothingForUnknownKinds)
   {
      GuiControlProfile* profile = colouredProfile();
      profile->mBorder = 4;
      renderProfileBorder(RectI(0, 0, 10, 10), profile);
      // Kind 4 gives a bevel like the raised box but no fill. A ten-pixel box ends at 9, so the
      // lowlight lies at 9 and the inner border lines at 8.
      EXPECT_EQ(lines(), (std::vector<Line>{{0, 0, 0, 8, 3},
                                            {1, 0, 9, 0, 3},
                                            {0, 9, 9, 9, 4},
                                            {9, 1, 9, 8, 4},
                                            {1, 8, 8, 8, 2},
                                            {8, 1, 8, 7, 2}}));
      // The lines of kind 4 are already on record, so the check below compares totals instead of
      // expecting an empty list.
      const size_t before = DrawingReader::shapes().size();
      for (S32 kind : {0, 6, -4})
      {
         profile->mBorder = kind;
         renderProfileBorder(RectI(0, 0, 10, 10), profile);
      }
      // A null profile is accepted and draws nothing, just like the unknown kinds above.
      renderProfileBorder(RectI(0, 0, 10, 10), nullptr);
      EXPECT_EQ(DrawingReader::shapes().size(), before);
      // Kind 5 is an outline with a fill inside it. The fill's left corner is 1, one pixel in from
      // the box, which leaves the outline uncovered.
      profile->mBorder = 5;
      renderProfileBorder(RectI(0, 0, 10, 10), profile);
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::RectOutline).size(), 1u);
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::RectFill).back().corners[0], 1);
   }

   TEST_F(ControlRendering, AThreePieceFrameOfTheSecondStateUsesPiecesThreeToFive)
   {
      // Six pieces make two states of three. States count from 1, so state 2 begins at piece (2 -
      // 1) * 3 = 3.
      GuiControlProfile* profile = skinned("three", 6);
      ASSERT_EQ(profile->getBitmapArrayRects().size(), 6u);
      renderBitmapFrame3(2, RectI(100, 50, 40, 7), profile);
      const std::vector<DrawnShape> bitmaps = DrawingReader::shapesOf(DrawnShape::Bitmap);
      ASSERT_EQ(bitmaps.size(), 3u);
      // Texture coordinates of the left edges: pieces 3, 5 and 4 (shrunk by a texel) of a
      // 32-texel-wide texture.
      const float texel = 1.0f / 32.0f;
      // Takes the smallest u of all the vertices, so the result doesn't depend on the order in
      // which the quad's corners are sent.
      auto leftU = [](const DrawnShape& shape) {
         float u = shape.vertices[0].u;
         for (const DrawnVertex& v : shape.vertices)
         {
            u = std::min(u, v.u);
         }
         return u;
      };
      // The two ends are drawn before the middle. Piece i starts at column 1 + 4i, so piece 3 is
      // at 13, piece 5 at 21 and piece 4 at 17, which the one-texel shrink moves to 18.
      EXPECT_NEAR(leftU(bitmaps[0]), 13 * texel, 1e-4);
      EXPECT_NEAR(leftU(bitmaps[1]), 21 * texel, 1e-4);
      EXPECT_NEAR(leftU(bitmaps[2]), 18 * texel, 1e-4);
      profile->decRefCount();
   }

   TEST_F(ControlRendering, AShortSkinDrawsItsFallbackOrNothing)
   {
      // Three pieces are enough for one state of the three-piece frame only. State 2 would need
      // six and the nine-piece frame nine, so all three calls must return without drawing.
      GuiControlProfile* three = skinned("short", 3);
      renderProfileBorder(RectI(0, 0, 40, 40), three);
      renderBitmapFrame3(2, RectI(0, 0, 40, 40), three);
      renderBitmapFrame9(RectI(0, 0, 40, 40), 1, three);
      EXPECT_TRUE(DrawingReader::shapes().empty()) << "kind -1 with 3 pieces falls back to the 9-piece frame";
      three->decRefCount();

      GuiControlProfile* nine = skinned("nine", 9);
      renderProfileBorder(RectI(0, 0, 40, 40), nine);
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::Bitmap).size(), 8u) << "eight pieces, no centre";
      // State 1 of the full frame adds all nine pieces, centre included, to the eight of the
      // border: 8 + 9 = 17. State 2 would need eighteen pieces, so the next call leaves the total
      // at 17.
      renderBitmapFrame9(RectI(0, 0, 40, 40), 1, nine);
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::Bitmap).size(), 17u);
      renderBitmapFrame9(RectI(0, 0, 40, 40), 2, nine);
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::Bitmap).size(), 17u);
      nine->decRefCount();
   }

   TEST_F(ControlRendering, TheDefaultRenderFillsBordersAndClipsEachVisibleChild)
   {
      // Root and Shown are the two controls expected to draw. Hidden is invisible, and Away starts
      // at x 200, beyond both Root's width of 100 and the update area.
      run("new GuiControlProfile(Solid) { opaque = 1; fillColor = \"9 0 0\"; border = 1; borderColor = \"7 0 0\";"
          " fontType = \"Arial\"; fontSize = 12; };"
          "new GuiControl(Root) { profile = Solid; extent = \"100 100\";"
          " new GuiControl(Shown) { profile = Solid; position = \"90 90\"; extent = \"20 20\"; };"
          " new GuiControl(Hidden) { profile = Solid; visible = 0; };"
          " new GuiControl(Away) { profile = Solid; position = \"200 0\"; };"
          "};");
      // Root belongs to no canvas here, so the test has to wake it itself before rendering.
      control("Root")->awaken();
      control("Root")->onRender(Point2I(5, 5), RectI(0, 0, 105, 105));
      const std::vector<DrawnShape> fills = DrawingReader::shapesOf(DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 2u);
      // Shown sits at 90 inside Root, which is drawn at offset 5, so it starts at 95 and its fill
      // ends at 95 + 20 = 115. The fill is recorded unclipped.
      EXPECT_EQ(std::vector<int>(fills[1].corners, fills[1].corners + 4), (std::vector<int>{95, 95, 115, 115}));
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::RectOutline).size(), 2u);
      // The clip set for the last drawn child is still in place after the render. Shown spans 95
      // to 115 and the update ends at 105, which leaves 10 by 10.
      EXPECT_EQ(dgl::getClipRect(), RectI(95, 95, 10, 10)) << "the child's clip is its part of the update";
   }

   TEST_F(ControlRendering, JustifiedTextSitsByTheProfileOrTheControlsOwnSetting)
   {
      run("new GuiControlProfile(Text) { fontType = \"Arial\"; fontSize = 12; justify = right; };"
          "new GuiControl(Label) { profile = Text; };");
      GuiControl* label = control("Label");
      label->awaken();
      // Two glyphs of the fake font: advance 9 each; its height is 20.
      label->renderJustifiedText(Point2I(10, 10), Point2I(100, 30), "ab");
      // This box is 10 wide, narrower than the text, so right justification would put the start
      // left of the box. The text starts at the box's left edge instead.
      label->renderJustifiedText(Point2I(10, 10), Point2I(10, 10), "ab");
      const std::vector<DrawnShape> runs = DrawingReader::shapesOf(DrawnShape::TextRun);
      ASSERT_EQ(runs.size(), 2u);
      const S32 width = S32(control<GuiControlProfile>("Text")->getFont()->getStrWidthPrecise(
         reinterpret_cast<const UTF8*>("ab")));
      auto left = [](const DrawnShape& shape) {
         float x = shape.vertices[0].x;
         for (const DrawnVertex& v : shape.vertices)
         {
            x = std::min(x, v.x);
         }
         return x;
      };
      // A glyph's quad need not begin exactly where its text starts. The second run starts at x
      // 10, so whatever remains of its left edge is the glyph's own offset, and it is taken off
      // the right-justified run too.
      const float glyphLeft = left(runs[1]) - 10.0f;
      // The box ends at 10 + 100 = 110, and the text must end there. With two advances of 9 the
      // width is 18 and the start is 92.
      EXPECT_FLOAT_EQ(left(runs[0]) - glyphLeft, float(10 + 100 - width)) << "right";
      EXPECT_FLOAT_EQ(left(runs[1]) - glyphLeft, 10.0f) << "wider than the box starts at its left";
   }
}
