// Textures in a real GL context (Xvfb and Mesa in the tests), read back from the texture and from
// the frame they are drawn into.
#include "support/glWindowFixture.h"
#include "support/imageFiles.h"
#include "support/memoryStream.h"

#include "core/scratchAllocator.h"
#include "dgl/bitmapResources.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "host/hostDisplay.h"
#include "windows/glFunctions.h"

#include <array>

namespace
{
   // Drives the texture manager against a live GL context and judges it by the bytes GL gives
   // back, either the stored texels or a pixel of a drawn frame. Each test registers a bitmap,
   // takes the GL name from the returned reference, and passes it to readTexture for exact
   // contents or to drawAndRead for what sampling shows. The fixture opens the window before it
   // creates the scratch allocator and the manager, and undoes this in reverse. Since the manager
   // and its preferences are static, what a test changes there has to be put back in TearDown.
   class TextureReadback : public GLWindowTest
   {
   protected:
      void SetUp() override
      {
         if (!Host::hasDisplay())
         {
            GTEST_SKIP() << "no display";
         }
         // A fatal failure while opening the window returns from SetUp here, so the managers are
         // not created and mCreated stays false.
         ASSERT_NO_FATAL_FAILURE(openWindow());
         ScratchAllocator::create();
         TextureManager::create();
         mCreated = true;
      }

      void TearDown() override
      {
         // GoogleTest runs TearDown even after a skipped or failed SetUp. Without this test a run
         // with no display would destroy managers that were never created.
         if (mCreated)
         {
            TextureManager::destroy();
            // The preferences are statics and outlive the manager, so a value left by one test
            // would change how the next test's textures are uploaded.
            TextureManager::smForce16BitTexture = false;
            TextureManager::smMipReduction = 0;
            ScratchAllocator::destroy();
            closeWindow();
         }
         GLTableTest::TearDown();
      }

      // Reads level 0 of the texture as GL holds it. The size comes from GL and not from the
      // bitmap, so padding is included; it goes back through width and height, which callers need
      // to index the result: texel (x, y) starts at byte (y * width + x) * 4.
      static std::vector<U8> readTexture(GLuint name, GLint& width, GLint& height)
      {
         glBindTexture(GL_TEXTURE_2D, name);
         glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
         glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
         // Four bytes for each texel also keep the rows a multiple of GL's default pack alignment
         // of 4, so there are no gaps between them.
         std::vector<U8> texels(static_cast<size_t>(width) * height * 4);
         glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
         return texels;
      }

      // Draws the texture over the whole viewport and reads the frame's centre.
      static std::array<int, 3> drawAndRead(GLuint name)
      {
         glViewport(0, 0, 64, 64);
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glOrtho(0, 1, 0, 1, -1, 1);
         glMatrixMode(GL_MODELVIEW);
         glLoadIdentity();
         // Black is the background, so a draw that leaves no mark reads back as {0, 0, 0} and
         // fails against the coloured expectations.
         glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
         glClear(GL_COLOR_BUFFER_BIT);
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, name);
         // Replace takes the texel's colour as it is, without mixing in the current GL colour that
         // earlier drawing may have left.
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         const GLfloat corners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
         // Half the range keeps the samples inside the picture when it was padded to the next
         // power of two, since the picture then fills more than half of each side. The centre
         // pixel samples at about 0.254: near column 32 of a 128-wide texture, and still in the
         // first texel of a 2-wide one.
         const GLfloat coordinates[8] = {0, 0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f};
         glEnableClientState(GL_VERTEX_ARRAY);
         glEnableClientState(GL_TEXTURE_COORD_ARRAY);
         glVertexPointer(2, GL_FLOAT, 0, corners);
         glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
         glDrawArrays(GL_QUADS, 0, 4);
         glDisableClientState(GL_VERTEX_ARRAY);
         glDisableClientState(GL_TEXTURE_COORD_ARRAY);
         glDisable(GL_TEXTURE_2D);
         glFinish();
         // The frame is never swapped, so the drawn pixels are still in the back buffer.
         glReadBuffer(GL_BACK);
         GLubyte pixel[4] = {};
         glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
         return {pixel[0], pixel[1], pixel[2]};
      }

      // Makes a bitmap of one colour, so a test can expect that colour whichever texel or mip
      // level is sampled. The format must be RGB or RGBA, because three bytes are written at each
      // pixel. The tests hand the result straight to the manager and do not delete it.
      static GBitmap* solid(U32 width, U32 height, GBitmap::BitmapFormat format, std::array<U8, 3> colour)
      {
         GBitmap* bitmap = new GBitmap(width, height, format);
         for (U32 y = 0; y < height; ++y)
         {
            for (U32 x = 0; x < width; ++x)
            {
               std::memcpy(bitmap->getAddress(x, y), colour.data(), 3);
               if (format == GBitmap::RGBA)
               {
                  // A new bitmap's alpha byte is not covered by the three colour bytes, so it is
                  // set to opaque here.
                  bitmap->getAddress(x, y)[3] = 255;
               }
            }
         }
         return bitmap;
      }

      // Set once SetUp has got through all its steps; TearDown relies on it to know that there is
      // something to undo.
      bool mCreated = false;
   };

   // Each texel encodes its own position, so a shifted or swapped row or column shows up. The
   // 100x50 picture is stored as 128x64, and texel (110, 60), for example, must equal (99, 49),
   // which is {99, 49, 82, 255}.
   TEST_F(TextureReadback, APaddedTextureRepeatsItsLastColumnAndRow)
   {
      GBitmap* bitmap = new GBitmap(100, 50, GBitmap::RGBA);
      for (U32 y = 0; y < 50; ++y)
      {
         for (U32 x = 0; x < 100; ++x)
         {
            const U8 texel[4] = {static_cast<U8>(x), static_cast<U8>(y), static_cast<U8>(x ^ y), 255};
            std::memcpy(bitmap->getAddress(x, y), texel, 4);
         }
      }
      TextureRef ref(TextureManager::registerTexture(nullptr, bitmap, BitmapTexture, false));
      EXPECT_EQ(ref->texWidth, 128u);
      EXPECT_EQ(ref->bitmapWidth, 100u);
      GLint width = 0;
      GLint height = 0;
      const std::vector<U8> texels = readTexture(ref.getGLName(), width, height);
      // The lambda below indexes with a fixed width of 128, so a different size must end the test
      // before it is used.
      ASSERT_EQ(width, 128);
      ASSERT_EQ(height, 64);
      const auto texel = [&texels](int x, int y) { return std::vector<U8>(&texels[(y * 128 + x) * 4], &texels[(y * 128 + x) * 4 + 4]); };
      // Ties the texture to known values. The loop below compares the texture with itself, and
      // inside the picture each texel with itself, so it could not notice wrong contents there.
      EXPECT_EQ(texel(10, 20), (std::vector<U8>{10, 20, 10 ^ 20, 255}));
      for (int y = 0; y < 64; ++y)
      {
         for (int x = 0; x < 128; ++x)
         {
            const int sourceX = x < 100 ? x : 99;
            const int sourceY = y < 50 ? y : 49;
            ASSERT_EQ(texel(x, y), texel(sourceX, sourceY)) << x << "," << y;
         }
      }
   }

   // The band holds 3 rows and the texture 16, so the bands cannot divide it evenly and a shorter
   // one has to be handled. The writer therefore fills the number of rows it is given, not the
   // band's height.
   TEST_F(TextureReadback, AWrittenTextureHoldsEveryBandAtItsRows)
   {
      GBitmap band(8, 3, GBitmap::RGBA, false);
      const auto texelAt = [](U32 x, U32 y) { return std::vector<U8>{U8(x), U8(y), U8(x * y), U8(255 - y)}; };
      TextureRef ref(TextureManager::registerWrittenTexture(nullptr, 16, band, true,
                                                            [&texelAt](U32 firstRow, U32 rows, GBitmap& written)
                                                            {
                                                               for (U32 y = 0; y < rows; ++y)
                                                               {
                                                                  for (U32 x = 0; x < 8; ++x)
                                                                  {
                                                                     // Rows in the band start again at 0, while the
                                                                     // expected texel depends on the row in the texture:
                                                                     // with firstRow 3, band row 1 is texture row 4.
                                                                     const std::vector<U8> texel = texelAt(x, firstRow + y);
                                                                     std::memcpy(written.getAddress(x, y), texel.data(), 4);
                                                                  }
                                                               }
                                                            }));
      GLint width = 0;
      GLint height = 0;
      const std::vector<U8> texels = readTexture(ref.getGLName(), width, height);
      ASSERT_EQ(width, 8);
      ASSERT_EQ(height, 16);
      for (U32 y = 0; y < 16; ++y)
      {
         for (U32 x = 0; x < 8; ++x)
         {
            ASSERT_EQ(std::vector<U8>(&texels[(y * 8 + x) * 4], &texels[(y * 8 + x) * 4 + 4]), texelAt(x, y)) << x << "," << y;
         }
      }
   }

   TEST_F(TextureReadback, NonPowerOfTwoMipmappedAndPalettedTexturesDrawTheirColours)
   {
      call({"setOpenGLMipReduction", "1"});
      TextureRef odd(TextureManager::registerTexture(nullptr, solid(100, 50, GBitmap::RGB, {200, 50, 25}), RegularTexture, false));
      EXPECT_EQ(drawAndRead(odd.getGLName()), (std::array<int, 3>{200, 50, 25}));

      // The pixels all hold index 1, whose palette triple is the colour expected below. The length
      // 6 is spelled out because the literal begins with null bytes, at which a plain string
      // constructor would stop.
      MemoryStream file(imageFiles::bmp(2, 2, 8, std::string(4, '\1'), std::string("\0\0\0\x30\xA0\x60", 6)));
      GBitmap* paletted = static_cast<GBitmap*>(createBmpBitmapResource(file));
      ASSERT_NE(paletted, nullptr);
      // Makes sure the manager really receives palette indices, so that the colour drawn below
      // proves they were turned into colours.
      ASSERT_EQ(paletted->getFormat(), GBitmap::Palettized);
      TextureRef bmp(TextureManager::registerTexture(nullptr, paletted, BitmapTexture, false));
      EXPECT_EQ(drawAndRead(bmp.getGLName()), (std::array<int, 3>{0x30, 0xA0, 0x60}));
   }

   // Halving drops the fraction: 200, 100, 51 become 100, 50, 25. The inverted values are 127
   // minus those: 27, 77, 102. The odd 51 is there to fix the rounding.
   TEST_F(TextureReadback, HalvedKindsHalveAndInvertLevelZero)
   {
      TextureRef halved(TextureManager::registerTexture(nullptr, solid(4, 4, GBitmap::RGB, {200, 100, 51}), HalvedTexture, false));
      TextureRef inverted(
         TextureManager::registerTexture(nullptr, solid(4, 4, GBitmap::RGB, {200, 100, 51}), InvertedHalvedTexture, false));
      GLint width = 0;
      GLint height = 0;
      std::vector<U8> texels = readTexture(halved.getGLName(), width, height);
      EXPECT_EQ(std::vector<U8>(texels.begin(), texels.begin() + 3), (std::vector<U8>{100, 50, 25}));
      texels = readTexture(inverted.getGLName(), width, height);
      EXPECT_EQ(std::vector<U8>(texels.begin(), texels.begin() + 3), (std::vector<U8>{27, 77, 102}));
   }

   TEST_F(TextureReadback, SixteenBitPreferenceGivesRgba4)
   {
      // Must be set before the texture is registered, as the internal format is checked on that
      // upload.
      TextureManager::smForce16BitTexture = true;
      TextureRef ref(TextureManager::registerTexture(nullptr, solid(4, 4, GBitmap::RGBA, {255, 0, 0}), BitmapTexture, false));
      glBindTexture(GL_TEXTURE_2D, ref.getGLName());
      GLint internal = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
      EXPECT_EQ(internal, GL_RGBA4);
   }

   // The reference is held across a change of display device, during which the textures are killed
   // and brought back. It must lead to a usable texture afterwards without being registered again.
   TEST_F(TextureReadback, TexturesStillDrawAfterASecondDeviceActivation)
   {
      TextureRef kept(TextureManager::registerKeptTexture(nullptr, solid(8, 8, GBitmap::RGB, {10, 220, 90}), false));
      // Proves that the texture draws before the change, so a failure further down can be put down
      // to the device switch.
      ASSERT_EQ(drawAndRead(kept.getGLName()), (std::array<int, 3>{10, 220, 90}));

      // The game object kills and resurrects the manager around the change; a second kill or
      // resurrect does nothing.
      TextureManager::kill();
      ASSERT_EQ(call({"setDisplayDevice", "OpenGL", "1280", "1024", "32", "0"}), "1");
      TextureManager::resurrect();
      EXPECT_NE(kept.getGLName(), 0u);
      // The name is asked for again and not remembered from before, because a GL name belongs to
      // the context it was made in.
      EXPECT_EQ(drawAndRead(kept.getGLName()), (std::array<int, 3>{10, 220, 90}));
   }
}
