// The drawing library's primitives as the GL calls they make, on the recording table.
#include "support/drawingReader.h"

#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/platformWindow.h"

#include <gtest/gtest.h>

namespace
{
   // Modulation, global alpha and the clip rectangle live in the library, not in the fixture, so
   // they are reset on both sides of each test. The members are built before the constructor's
   // body and destroyed after the destructor's, so both resets run while the recording table
   // exists.
   class DrawingPrimitives : public ::testing::Test
   {
   protected:
      DrawingPrimitives() { dgl::resetForTests(); }
      ~DrawingPrimitives() override { dgl::resetForTests(); }

      RecordingGL gl;
      DrawingReader reader;
   };

   TEST_F(DrawingPrimitives, OutlinesSitOnPixelCentresAndFillsOnPixelEdges)
   {
      dgl::drawRect(RectI(10, 10, 1, 1), ColorI(1, 2, 3, 4));
      dgl::drawRectFill(RectI(10, 10, 1, 1), ColorI(5, 6, 7, 8));
      dgl::drawLine(0, 1, 5, 9, ColorI(9, 9, 9, 9));

      const std::vector<DrawnShape> shapes = DrawingReader::shapes();
      ASSERT_EQ(shapes.size(), 3u);
      EXPECT_EQ(shapes[0].kind, DrawnShape::RectOutline);
      ASSERT_EQ(shapes[0].vertices.size(), 4u);
      for (const DrawnVertex& corner : shapes[0].vertices)
      {
         // An outline runs through the centres of its first and last pixels. For a rectangle one
         // pixel wide these are the same pixel, so all four corners meet at 10.5.
         EXPECT_FLOAT_EQ(corner.x, 10.5f);
         EXPECT_FLOAT_EQ(corner.y, 10.5f);
      }
      EXPECT_EQ(shapes[0].color[2], 3u);
      EXPECT_EQ(shapes[1].kind, DrawnShape::RectFill);
      // The fill covers the whole pixel, so its far corner is position plus extent, 10 + 1 = 11.
      EXPECT_EQ(std::vector<int>(shapes[1].corners, shapes[1].corners + 4),
                (std::vector<int>{10, 10, 11, 11}));
      EXPECT_EQ(shapes[2].kind, DrawnShape::Line);
      EXPECT_FLOAT_EQ(shapes[2].vertices[1].x, 5.5f);
      EXPECT_FLOAT_EQ(shapes[2].vertices[1].y, 9.5f);
      EXPECT_EQ(gl.callsTo("glEnable").back(), "glEnable(3042)") << "blending stays on after lines";
      EXPECT_TRUE(gl.callsTo("glDisable").size() == 3u) << "only GL_TEXTURE_2D, once per primitive";
   }

   TEST_F(DrawingPrimitives, GlobalAlphaTruncatesEveryEmittedAlpha)
   {
      dgl::setGlobalAlpha(0.5f);
      dgl::drawRectFill(RectI(0, 0, 2, 2), ColorI(255, 255, 255, 255));
      dgl::setGlobalAlpha(1.0f);
      dgl::drawRectFill(RectI(0, 0, 2, 2), ColorI(255, 255, 255, 201));
      const std::vector<DrawnShape> fills = DrawingReader::shapesOf(DrawnShape::RectFill);
      ASSERT_EQ(fills.size(), 2u);
      // 255 * 0.5 is 127.5 and drops to 127. The second fill shows that a global alpha of 1 passes
      // 201 through unchanged.
      EXPECT_EQ(fills[0].color[3], 127u);
      EXPECT_EQ(fills[1].color[3], 201u);
   }

   TEST_F(DrawingPrimitives, ModulationIsClampedAndSetsTheAnchorToo)
   {
      dgl::setBitmapModulation(ColorF(2.0f, -1.0f, 0.5f, 1.0f));
      ColorI modulation;
      ColorI anchor;
      dgl::getBitmapModulation(&modulation);
      dgl::getTextAnchorColor(&anchor);
      // Out-of-range channels are limited to 0 and 1 before conversion. Here 0.5 becomes 128, so
      // modulation rounds to nearest where global alpha truncates.
      EXPECT_EQ(modulation, ColorI(255, 0, 128, 255));
      EXPECT_EQ(anchor, ColorI(255, 0, 128, 255));

      dgl::clearBitmapModulation();
      dgl::getBitmapModulation(&modulation);
      dgl::getTextAnchorColor(&anchor);
      EXPECT_EQ(modulation, ColorI(255, 255, 255, 255));
      EXPECT_EQ(anchor, ColorI(255, 0, 128, 255)) << "clearing leaves the anchor alone";
   }

   TEST_F(DrawingPrimitives, TheClipRectangleSetsAFlippedProjectionAndABottomUpViewport)
   {
      // Set before the clip rectangle because the viewport's y is measured from the window's
      // bottom edge: 600 - 50 - 100 = 450.
      Platform::setWindowSize(800, 600);
      dgl::setClipRect(RectI(100, 50, 200, 100));
      // Bottom is 100 and top is 0, so y grows downwards. Together with the translation by -50,
      // window row 50 maps to the top of the clip area and row 150 to its bottom, which lets
      // callers keep drawing in window coordinates.
      EXPECT_EQ(gl.callsTo("glOrtho"), (std::vector<std::string>{"glOrtho(100, 300, 100, 0, 0, 1)"}));
      EXPECT_EQ(gl.callsTo("glTranslatef"), (std::vector<std::string>{"glTranslatef(0, -50, 0)"}));
      EXPECT_EQ(gl.callsTo("glViewport"), (std::vector<std::string>{"glViewport(100, 450, 200, 100)"}));
      EXPECT_EQ(dgl::getClipRect(), RectI(100, 50, 200, 100));

      dgl::setViewport(RectI(0, 0, 800, 600));
      RectI viewport;
      dgl::getViewport(&viewport);
      // The viewport is read back in the top-down form it was given in, not in the flipped form
      // passed to GL.
      EXPECT_EQ(viewport, RectI(0, 0, 800, 600));
      EXPECT_EQ(gl.callsTo("glViewport").back(), "glViewport(0, 0, 800, 600)");
   }

   TEST_F(DrawingPrimitives, BitmapsMapTheirBitmapPartOfAPowerOfTwoTexture)
   {
      TextureRecord texture;
      texture.texGLName = 7;
      // The bitmap fills only part of its texture, so texture coordinates must stop at 100 / 128
      // and 50 / 64. Going up to 1 would show the unused margin.
      texture.bitmapWidth = 100;
      texture.bitmapHeight = 50;
      texture.texWidth = 128;
      texture.texHeight = 64;
      dgl::setBitmapModulation(ColorF(1.0f, 0.0f, 0.0f, 1.0f));
      dgl::drawBitmap(&texture, Point2I(5, 6));

      const std::vector<DrawnShape> bitmaps = DrawingReader::shapesOf(DrawnShape::Bitmap);
      ASSERT_EQ(bitmaps.size(), 1u);
      const DrawnShape& bitmap = bitmaps[0];
      EXPECT_EQ(bitmap.texture, 7u);
      EXPECT_EQ(bitmap.color[0], 255u);
      EXPECT_EQ(bitmap.color[1], 0u);
      ASSERT_EQ(bitmap.vertices.size(), 4u);
      // The fan runs lower left, lower right, upper right, upper left.
      EXPECT_FLOAT_EQ(bitmap.vertices[0].x, 5.0f);
      EXPECT_FLOAT_EQ(bitmap.vertices[0].y, 56.0f);
      // v grows downwards through the bitmap: the lower corners use 50 / 64 and the upper ones 0.
      EXPECT_FLOAT_EQ(bitmap.vertices[0].v, 50.0f / 64.0f);
      EXPECT_FLOAT_EQ(bitmap.vertices[2].x, 105.0f);
      EXPECT_FLOAT_EQ(bitmap.vertices[2].y, 6.0f);
      EXPECT_FLOAT_EQ(bitmap.vertices[2].u, 100.0f / 128.0f);
      EXPECT_FLOAT_EQ(bitmap.vertices[2].v, 0.0f);
      EXPECT_EQ(gl.callsTo("glDisable").back(), "glDisable(3553)");
   }

   TEST_F(DrawingPrimitives, ABatchDrawsATextureAtATimeButNeverPastADrawThatSharesItsPixels)
   {
      TextureRecord skin;
      skin.texGLName = 7;
      TextureRecord font;
      font.texGLName = 8;
      for (TextureRecord* texture : {&skin, &font})
      {
         texture->bitmapWidth = texture->texWidth = 16;
         texture->bitmapHeight = texture->texHeight = 16;
      }
      {
         // The batch draws what it still holds when it goes out of scope, so the shapes are read
         // after the closing brace.
         dgl::DrawBatch batch;
         for (S32 row = 0; row < 3; row++)
         {
            // The clip rectangle changes with every row, yet the bitmaps can still be grouped
            // across rows, because each 16x16 bitmap lies wholly inside its 20-pixel-high row.
            dgl::setClipRect(RectI(0, row * 20, 200, 20));
            dgl::drawBitmap(&skin, Point2I(0, row * 20));
            dgl::drawBitmap(&font, Point2I(20, row * 20));
         }
         // Over the last row's second bitmap: it stays after it.
         dgl::drawBitmap(&skin, Point2I(25, 42));
         EXPECT_TRUE(DrawingReader::shapesOf(DrawnShape::Bitmap).empty()) << "nothing drawn while the batch is open";
         // Past its clip rectangle: what waits is drawn, then this one at once.
         dgl::setClipRect(RectI(0, 100, 200, 10));
         // Rows 95 to 111 stick out of the clip area of 100 to 110 on both sides. This bitmap
         // depends on the clipping and can't simply be merged with the others.
         dgl::drawBitmap(&font, Point2I(100, 95));
         dgl::drawRectFill(RectI(0, 100, 5, 5), ColorI(1, 2, 3, 255));
      }
      std::vector<U32> textures;
      for (const DrawnShape& bitmap : DrawingReader::shapesOf(DrawnShape::Bitmap))
      {
         textures.push_back(bitmap.texture);
      }
      // The skins of later rows move ahead of the fonts of earlier ones because they share no
      // pixels. The skin at (25, 42) overlaps the font at (20, 40), so it stays behind the three
      // fonts, and the unbatched font comes last.
      EXPECT_EQ(textures, (std::vector<U32>{7, 7, 7, 8, 8, 8, 7, 8}));
      EXPECT_EQ(DrawingReader::shapesOf(DrawnShape::RectFill).size(), 1u);
      // One for each group, the last texture drawn bound again, one for the bitmap drawn at once.
      EXPECT_EQ(gl.callsTo("glBindTexture").size(), 5u);
   }

   TEST_F(DrawingPrimitives, ASmallSpinTurnsThePictureUpsideDown)
   {
      TextureRecord texture;
      texture.bitmapWidth = texture.texWidth = 16;
      texture.bitmapHeight = texture.texHeight = 16;
      dgl::drawBitmapStretch(&texture, RectI(0, 0, 16, 16), 0.001f);
      const std::vector<DrawnShape> bitmaps = DrawingReader::shapesOf(DrawnShape::Bitmap);
      ASSERT_EQ(bitmaps.size(), 1u);
      // The texture's bottom row now lands at the top of the rectangle.
      EXPECT_NEAR(bitmaps[0].vertices[0].y, 0.0f, 0.01f);
      // Vertex 0 is the lower left corner in an unspun draw. Here its y moves to the top while its
      // x stays at 0, so the picture is mirrored vertically, not turned by half a circle.
      EXPECT_NEAR(bitmaps[0].vertices[0].x, 0.0f, 0.01f);
   }

   TEST_F(DrawingPrimitives, AnEmptyDestinationMakesNoCall)
   {
      TextureRecord texture;
      texture.bitmapWidth = texture.texWidth = 16;
      texture.bitmapHeight = texture.texHeight = 16;
      // A zero or negative extent must return before any GL state is touched: the check is on the
      // whole call list, not just on the shapes.
      dgl::drawBitmapStretch(&texture, RectI(0, 0, 0, 16));
      dgl::drawBitmapStretchRegion(&texture, RectI(0, 0, 16, -1), RectI(0, 0, 16, 16));
      EXPECT_TRUE(gl.calls.empty());
   }

   TEST_F(DrawingPrimitives, TheOrthographicProjectionIsFollowedByTheZUpTurn)
   {
      dgl::setOrtho(-1, 1, -1, 1, 0.1, 10);
      // The six bounds reach GL unchanged. The turn is a separate matrix multiplied on afterwards,
      // and only its presence is checked here, not its values.
      EXPECT_EQ(gl.callsTo("glOrtho"), (std::vector<std::string>{"glOrtho(-1, 1, -1, 1, 0.1, 10)"}));
      EXPECT_EQ(gl.callsTo("glMultMatrixf").size(), 1u);
   }
}
