// The drawing library on a real window (Xvfb and Mesa in the tests): what it draws lands on the
// pixels it names, and text in a real face stays inside the box its font measures.

#include "support/glWindowFixture.h"
#include "support/scratchHome.h"

#include "core/resManager.h"
#include "core/resourceTypes.h"
#include "core/scratchAllocator.h"
#include "dgl/dgl.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "host/hostDisplay.h"
#include "host/hostFont.h"
#include "windows/glFunctions.h"

#include <algorithm>
#include <vector>

namespace
{
   // DejaVu Sans from fonts-dejavu-core, which fontconfig finds by its family name.
   constexpr const char* PinnedFace = "DejaVu Sans";
   constexpr S32 WindowHeight = 768;

   class DrawingOnScreen : public GLWindowTest, protected ScratchHome
   {
   protected:
      void SetUp() override
      {
         if (!Host::hasDisplay())
         {
            GTEST_SKIP() << "no display";
         }
         ASSERT_TRUE(enter("orbrix-drawing"));
         dgl::resetForTests();
         ASSERT_NO_FATAL_FAILURE(openWindow());
         ScratchAllocator::create();
         if (gResourceManager == nullptr)
         {
            ResourceManager::create();
         }
         registerResourceTypes();
         TextureManager::create();
         Host::createFontContext();
         // A skip or a failed ASSERT leaves SetUp early, yet TearDown still runs. The flag is
         // therefore set once everything that TearDown takes apart exists.
         mCreated = true;
         glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
         dgl::setClipRect(RectI(0, 0, 1024, WindowHeight));
      }

      void TearDown() override
      {
         if (mCreated)
         {
            // Cached fonts are purged while the font context and the texture manager still exist.
            // The window closes after the texture manager, since freeing textures needs its GL
            // context.
            gResourceManager->purge();
            Host::destroyFontContext();
            TextureManager::destroy();
            ScratchAllocator::destroy();
            dgl::resetForTests();
            closeWindow();
            leave();
         }
         GLTableTest::TearDown();
      }

      // The red channels of the window's pixels from (x, y) on, rows from the top.
      static std::vector<U8> readReds(S32 x, S32 y, S32 width, S32 height)
      {
         std::vector<U8> rgba(size_t(width) * height * 4);
         glFinish();
         glReadBuffer(GL_BACK);
         // GL counts rows from the bottom and wants the lower edge of the box: for y 9 and height
         // 3 that is 768 - 9 - 3 = 756.
         glReadPixels(x, WindowHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
         std::vector<U8> reds(size_t(width) * height);
         for (S32 row = 0; row < height; row++)
         {
            for (S32 column = 0; column < width; column++)
            {
               // GL's first row is the lowest, so row 0 of the result takes row height - 1 of the
               // read. The factor 4 steps over whole RGBA pixels and lands on red.
               reds[size_t(row) * width + column] = rgba[(size_t(height - 1 - row) * width + column) * 4];
            }
         }
         return reds;
      }

      // The window's RGBA pixels from (x, y) on, as GL reads them.
      static std::vector<U8> readPixels(S32 x, S32 y, S32 width, S32 height)
      {
         std::vector<U8> rgba(size_t(width) * height * 4);
         glFinish();
         glReadBuffer(GL_BACK);
         glReadPixels(x, WindowHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
         return rgba;
      }

      bool mCreated = false;
   };

   // Rows as lists draw them, each in its own clip rectangle, bitmap then text; some reach past
   // their rectangle. Then overlapping fills, bitmaps and text, translucent and tinted.
   void drawRowsAndLayers(GFont* font, const TextureRecord* texture)
   {
      for (S32 row = 0; row < 6; row++)
      {
         const S32 y = 100 + row * 12;
         // Rows are 12 apart and clipped to 12, so the 16-high bitmaps of odd rows lose 4 at the
         // bottom, and row 3's text, starting 4 above its row, is cut at the top. A batch that
         // mixed up clip rectangles would show those parts.
         dgl::setClipRect(RectI(0, y, 300, 12));
         dgl::clearBitmapModulation();
         dgl::drawBitmapStretch(texture, RectI(4 + row * 3, y, 10, row % 2 == 0 ? 10 : 16));
         dgl::setBitmapModulation(ColorI(U8(40 * row), 200, 90, 255));
         dgl::drawText(font, Point2I(30, row == 3 ? y - 4 : y), row % 2 == 0 ? "Row Alpha" : "Row Beta");
         if (row == 4)
         {
            // Row 4 lays a translucent fill over part of its own text, so drawing the two in the
            // wrong order changes the pixels.
            dgl::drawRectFill(RectI(28, y + 2, 40, 8), ColorI(0, 0, 255, 100));
         }
      }
      dgl::setClipRect(RectI(0, 0, 400, 300));
      dgl::drawRectFill(RectI(10, 10, 100, 40), ColorI(200, 30, 30, 255));
      dgl::setBitmapModulation(ColorI(255, 255, 255, 200));
      dgl::drawBitmapStretch(texture, RectI(20, 15, 64, 32));
      dgl::setBitmapModulation(ColorI(20, 220, 40, 255));
      dgl::drawText(font, Point2I(15, 20), "Over Both");
      dgl::drawRectFill(RectI(12, 25, 60, 10), ColorI(0, 0, 255, 120));
      // Nothing here resets the modulation set for "Over Both", so this bitmap and the last text
      // are tinted green as well. They stand clear of the layers on the left.
      dgl::drawBitmapStretch(texture, RectI(150, 10, 32, 32));
      dgl::drawText(font, Point2I(190, 10), "Apart");
   }

   TEST_F(DrawingOnScreen, AOnePixelFillLightsThatPixelOnly)
   {
      dgl::drawRectFill(RectI(10, 10, 1, 1), ColorI(255, 0, 0, 255));
      // Pixel (10, 10) is the middle of this 3 by 3 box, at index 4. The zeros around it catch a
      // fill that is too large or shifted.
      const std::vector<U8> reds = readReds(9, 9, 3, 3);
      EXPECT_EQ(reds, (std::vector<U8>{0, 0, 0, 0, 255, 0, 0, 0, 0}));
   }

   TEST_F(DrawingOnScreen, TextInARealFaceStaysInsideItsMeasuredBox)
   {
      Resource<GFont> font = GFont::create(path("fonts").c_str(), PinnedFace, 24);
      ASSERT_FALSE(font.isNull());
      ASSERT_TRUE(font->hasPlatformFont());
      const Point2I at(100, 100);
      const S32 width = S32(font->getStrWidthPrecise("Hello"));
      const S32 height = S32(font->getHeight());
      ASSERT_GT(width, 0);
      dgl::drawText(font.getPointer(), at, "Hello");

      const S32 margin = 20;
      const std::vector<U8> reds =
         readReds(at.x - margin, at.y - margin, width + 2 * margin, height + 2 * margin);
      U32 litInside = 0;
      for (S32 row = 0; row < height + 2 * margin; row++)
      {
         for (S32 column = 0; column < width + 2 * margin; column++)
         {
            const S32 x = at.x - margin + column;
            const S32 y = at.y - margin + row;
            const bool inside = x >= at.x && x < at.x + width && y >= at.y && y < at.y + height;
            // One pixel outside each edge is tolerated: for a box starting at x 100, column 99 may
            // be lit and column 98 may not.
            const bool nearBox = x >= at.x - 1 && x <= at.x + width && y >= at.y - 1 && y <= at.y + height;
            const U8 red = reds[size_t(row) * (width + 2 * margin) + column];
            litInside += inside && red > 0 ? 1 : 0;
            EXPECT_TRUE(nearBox || red == 0) << "lit at " << x << "," << y;
         }
      }
      // Blank output would pass the loop above, so some lit pixels inside the box are required.
      EXPECT_GT(litInside, 20u);
   }

   TEST_F(DrawingOnScreen, ABatchDrawsThePixelsOfDrawingInOrder)
   {
      Resource<GFont> font = GFont::create(path("fonts").c_str(), PinnedFace, 14);
      ASSERT_FALSE(font.isNull());
      auto* bitmap = new GBitmap(16, 16, GBitmap::RGBA);
      for (U32 y = 0; y < 16; y++)
      {
         for (U32 x = 0; x < 16; x++)
         {
            // Each texel gets its own colour, so a flipped or shifted texture can be noticed. The
            // values stay within a byte: 15 * 16 = 240 and 128 + 15 * 8 = 248.
            U8* texel = bitmap->getAddress(x, y);
            texel[0] = U8(x * 16);
            texel[1] = U8(y * 16);
            texel[2] = U8((x ^ y) * 16);
            texel[3] = U8(128 + x * 8);
         }
      }
      TextureRef texture(TextureManager::registerKeptTexture(nullptr, bitmap, false));
      drawRowsAndLayers(font.getPointer(), texture.getRecord());
      const std::vector<U8> inOrder = readPixels(0, 0, 400, 300);

      // Translucent drawing depends on what lies beneath, so both passes have to start from the
      // same black.
      glClear(GL_COLOR_BUFFER_BIT);
      {
         // The inner block ends the batch before the pixels are read.
         dgl::DrawBatch batch;
         drawRowsAndLayers(font.getPointer(), texture.getRecord());
      }
      const std::vector<U8> batched = readPixels(0, 0, 400, 300);

      // This counts colour bytes, not pixels, and keeps two empty frames from passing as equal:
      // black with full alpha holds just 0 and 255.
      EXPECT_GT(std::count_if(inOrder.begin(), inOrder.end(), [](U8 value) { return value != 0 && value != 255; }),
                1000);
      EXPECT_TRUE(inOrder == batched);
   }
}
