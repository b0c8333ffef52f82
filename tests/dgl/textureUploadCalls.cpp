// What the upload asks of GL, over a recording table: formats, levels, filters and wrapping by
// kind, preference and capability.
#include "textureFolder.h"

#include "dgl/gPalette.h"
#include "windows/glCapabilities.h"

namespace
{
   // Each test sets capabilities or preferences, registers a bitmap and compares the text of the
   // GL calls that `recording` kept. The helpers build that text exactly as the recorder spells
   // it, enums as decimal numbers, so a change in its format breaks the comparisons.
   class TextureUpload : public TextureFolder
   {
   protected:
      // The capabilities and the manager's preferences are global and would leak into the next
      // test, so a test that changes another one must restore it here. The base fixture is torn
      // down last.
      void TearDown() override
      {
         resetGLCapabilitiesForTests();
         TextureManager::smForce16BitTexture = false;
         TextureManager::smAllowCompression = false;
         TextureManager::smTextureTrilinear = false;
         TextureManager::smTextureAnisotropy = 0.0f;
         TextureFolder::TearDown();
      }

      // The border is fixed at 0, and "ptr" stands for a non-null texel pointer. A call that
      // passes no texels is recorded with "null" and can't be matched with this helper.
      static std::string texImage(int level, GLenum internal, int width, int height, GLenum format, GLenum type)
      {
         return "glTexImage2D(3553, " + std::to_string(level) + ", " + std::to_string(internal) + ", " +
                std::to_string(width) + ", " + std::to_string(height) + ", 0, " + std::to_string(format) + ", " +
                std::to_string(type) + ", ptr)";
      }

      static std::string parameter(GLenum name, GLint value)
      {
         return "glTexParameteri(3553, " + std::to_string(name) + ", " + std::to_string(value) + ")";
      }

      // Finds an exact match anywhere since the calls were last cleared. It proves neither order
      // nor count; tests that need those compare whole lists.
      bool called(const std::string& call) const
      {
         return std::find(recording.calls.begin(), recording.calls.end(), call) != recording.calls.end();
      }

      // Asks for the formats without uploading anything. `levels` only chooses between one level
      // and a mip chain: 2 and 3 give the same 4 by 4 bitmap.
      static U32 internalFormatOf(GBitmap::BitmapFormat format, U32 levels)
      {
         GBitmap bitmap;
         bitmap.allocate(format, 4, 4, levels > 1);
         U32 source;
         U32 type;
         U32 internal;
         TextureManager::chooseFormats(bitmap, source, type, internal);
         return internal;
      }
   };

   TEST_F(TextureUpload, InternalFormatsFollowCompressionThenSixteenBits)
   {
      EXPECT_EQ(internalFormatOf(GBitmap::RGBA, 1), static_cast<U32>(GL_RGBA8));
      EXPECT_EQ(internalFormatOf(GBitmap::RGB, 1), static_cast<U32>(GL_RGB8));
      EXPECT_EQ(internalFormatOf(GBitmap::Alpha, 1), static_cast<U32>(GL_ALPHA));
      EXPECT_EQ(internalFormatOf(GBitmap::Intensity, 1), static_cast<U32>(GL_INTENSITY));
      EXPECT_EQ(internalFormatOf(GBitmap::RGB5551, 1), static_cast<U32>(GL_RGB5_A1));
      // The switches add up from here on: none is turned off again, so each expectation depends on
      // those set above it.
      TextureManager::smForce16BitTexture = true;
      EXPECT_EQ(internalFormatOf(GBitmap::RGBA, 3), static_cast<U32>(GL_RGBA4));
      EXPECT_EQ(internalFormatOf(GBitmap::RGB, 1), static_cast<U32>(GL_RGB5));
      TextureManager::smAllowCompression = true;
      EXPECT_EQ(internalFormatOf(GBitmap::RGBA, 3), static_cast<U32>(GL_RGBA4)) << "no compression available";
      // With both the preference and the capability on, compression wins over the sixteen-bit
      // preference, but a bitmap with a single level still falls back to GL_RGBA4.
      gGLCapabilities.hasTextureCompression = true;
      EXPECT_EQ(internalFormatOf(GBitmap::RGBA, 3), static_cast<U32>(GL_COMPRESSED_RGBA_ARB));
      EXPECT_EQ(internalFormatOf(GBitmap::RGBA, 1), static_cast<U32>(GL_RGBA4)) << "only mipmapped bitmaps compress";

      // `internalFormatOf` drops the source format, so this case calls `chooseFormats` itself.
      // Intensity is valid as an internal format only; its texels are sent as luminance.
      GBitmap intensity(2, 2, GBitmap::Intensity);
      U32 source;
      U32 type;
      U32 internal;
      TextureManager::chooseFormats(intensity, source, type, internal);
      EXPECT_EQ(source, static_cast<U32>(GL_LUMINANCE)) << "GL_INTENSITY is no source format";
   }

   TEST_F(TextureUpload, AReducedSkyTextureUploadsItsLowerLevelsAsGLLevelsFromZero)
   {
      // This must precede the registration, which does the upload. A reduction of 2 skips two
      // levels: 256 >> 2 = 64.
      call({"setOpenGLSkyMipReduction", "2"});
      TextureRef sky(TextureManager::registerTexture(nullptr, new GBitmap(256, 256, GBitmap::RGB), SkyTexture, false));
      const std::vector<std::string> uploads = recording.callsTo("glTexImage2D");
      // From 64 down to 1 there are seven sizes (64, 32, 16, 8, 4, 2, 1), numbered 0 to 6 in GL.
      // The assertion also guards `front` and `back` below against an empty list.
      ASSERT_EQ(uploads.size(), 7u);
      EXPECT_EQ(uploads.front(), texImage(0, GL_RGB8, 64, 64, GL_RGB, GL_UNSIGNED_BYTE));
      EXPECT_EQ(uploads.back(), texImage(6, GL_RGB8, 1, 1, GL_RGB, GL_UNSIGNED_BYTE));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MAX_LEVEL, 6)));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST)));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_WRAP_S, GL_REPEAT)));
      // RGB rows need not fill a multiple of four bytes: two texels take 6 bytes and one takes 3.
      // GL's default row alignment of four would misread such rows when they are tightly packed.
      EXPECT_TRUE(called("glPixelStorei(3317, 1)"));
   }

   TEST_F(TextureUpload, ANonPowerOfTwoMipmappedBitmapUploadsOnePaddedLevelWithALinearFilter)
   {
      // The reduction is set to show that it has no effect here: the size is only rounded up to
      // powers of two, 100 to 128 and 50 to 64.
      call({"setOpenGLMipReduction", "3"});
      TextureRef odd(TextureManager::registerTexture(nullptr, new GBitmap(100, 50, GBitmap::RGBA), RegularTexture, true));
      EXPECT_EQ(recording.callsTo("glTexImage2D"),
                std::vector<std::string>{texImage(0, GL_RGBA8, 128, 64, GL_RGBA, GL_UNSIGNED_BYTE)});
      // Only level 0 exists, so a mipmap filter would leave the texture incomplete in GL.
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR)));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MAX_LEVEL, 0)));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_WRAP_T, GL_CLAMP))) << "no edge clamp in this context";

      // Without this, calls from the first texture would stay in the list and could satisfy a
      // later check.
      recording.calls.clear();
      gGLCapabilities.hasEdgeClamp = true;
      TextureRef edge(TextureManager::registerTexture(nullptr, new GBitmap(4, 4, GBitmap::RGB), BitmapTexture, true));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)));
   }

   TEST_F(TextureUpload, PaletteBitmapsExpandUnlessTheContextHasPalettedTextures)
   {
      // Builds a new bitmap for each registration, so that the second upload starts from palette
      // indices again and not from whatever the first one left.
      const auto paletted = []
      {
         GBitmap* bitmap = new GBitmap(2, 2, GBitmap::Palettized);
         GPalette* palette = new GPalette;
         palette->setPaletteType(GPalette::RGBA);
         bitmap->setPalette(palette);
         return bitmap;
      };
      TextureRef expanded(TextureManager::registerTexture(nullptr, paletted(), BitmapTexture, false));
      EXPECT_EQ(recording.callsTo("glTexImage2D"),
                std::vector<std::string>{texImage(0, GL_RGBA8, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE)});
      EXPECT_TRUE(recording.callsTo("glColorTableEXT").empty());

      recording.calls.clear();
      // The same picture now goes up as indices, with its colours in a separate table. The table
      // has 256 entries although the picture has only four texels.
      gGLCapabilities.hasPalettedTexture = true;
      TextureRef indexed(TextureManager::registerTexture(nullptr, paletted(), BitmapTexture, false));
      EXPECT_EQ(recording.callsTo("glColorTableEXT"),
                std::vector<std::string>{"glColorTableEXT(3553, 6408, 256, 6408, 5121, ptr)"});
      EXPECT_EQ(recording.callsTo("glTexImage2D"),
                std::vector<std::string>{texImage(0, GL_COLOR_INDEX8_EXT, 2, 2, GL_COLOR_INDEX, GL_UNSIGNED_BYTE)});
   }

   TEST_F(TextureUpload, SixteenBitBitmapsUploadTheirConvertedLevels)
   {
      GBitmap* bitmap = new GBitmap(2, 1, GBitmap::RGBA);
      // Two RGBA texels whose low bits differ from their high bits, so that a conversion that
      // rounds, or takes the wrong half of a byte, gives another value.
      const U8 texels[8] = {0xFF, 0x80, 0x10, 0xF0, 0x00, 0x0F, 0xF0, 0x7F};
      std::memcpy(bitmap->getWritableBits(0), texels, 8);
      U32 format;
      U32 type;
      // The caller owns the returned array and must free it with `delete[]`. The bitmap keeps its
      // own texels, which is why it can be converted again and registered below.
      U16* converted = bitmap->make16BitLevel(0, GBitmap::RGBA, format, type);
      // Each channel keeps its upper four bits: FF 80 10 F0 becomes F81F. In the second texel 0F
      // drops to 0 and 7F to 7, giving 00F7.
      EXPECT_EQ(converted[0], 0xF81F);
      EXPECT_EQ(converted[1], 0x00F7);
      EXPECT_EQ(type, static_cast<U32>(GL_UNSIGNED_SHORT_4_4_4_4));
      delete[] converted;
      converted = bitmap->make16BitLevel(0, 4, format, type);
      // Five bits for each colour and one for alpha: 31 << 11, 16 << 6, 2 << 1 and 1 add up to
      // 0xFC05.
      EXPECT_EQ(converted[0], (0xFF >> 3) << 11 | (0x80 >> 3) << 6 | (0x10 >> 3) << 1 | 1);
      EXPECT_EQ(type, static_cast<U32>(GL_UNSIGNED_SHORT_5_5_5_1));
      delete[] converted;

      // This flag belongs to the one bitmap, and `smForce16BitTexture` stays off. The internal
      // format is then plain GL_RGBA, and the texel type carries the sixteen-bit layout.
      bitmap->mForce16Bit = true;
      TextureRef ref(TextureManager::registerTexture(nullptr, bitmap, BitmapTexture, false));
      EXPECT_EQ(recording.callsTo("glTexImage2D"),
                std::vector<std::string>{texImage(0, GL_RGBA, 2, 1, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4)});
   }

   TEST_F(TextureUpload, HalvedKindsAreTrilinearAndNearestFilterRecordsStayNearest)
   {
      // The kind alone asks for blending between levels, as this test never turns
      // `smTextureTrilinear` on. The sky texture above gets GL_LINEAR_MIPMAP_NEAREST.
      TextureRef halved(TextureManager::registerTexture(nullptr, new GBitmap(4, 4, GBitmap::RGB), HalvedTexture, false));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR)));

      recording.calls.clear();
      halved.setFilterNearest();
      // The whole list is compared because order matters: glTexParameteri acts on the bound
      // texture, so the bind must come first.
      EXPECT_EQ(recording.calls, (std::vector<std::string>{"glBindTexture(3553, " + std::to_string(halved.getGLName()) + ")",
                                                           parameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST),
                                                           parameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST)}));
      recording.calls.clear();
      TextureManager::flush();
      EXPECT_TRUE(recording.callsTo("glTexImage2D").empty()) << "an unnamed record is its owner's to make again";
   }

   TEST_F(TextureUpload, KillDeletesEveryNameInOneCall)
   {
      TextureRef a(TextureManager::registerTexture("a", new GBitmap(2, 2, GBitmap::RGB), BitmapKeepTexture, false));
      TextureRef b(TextureManager::registerTexture("b", new GBitmap(2, 2, GBitmap::RGB), BitmapKeepTexture, false));
      // This kind is never sent to GL and has no name to delete, so the count expected below is 2
      // although three textures are registered.
      TextureRef none(TextureManager::registerTexture("c", new GBitmap(2, 2, GBitmap::RGB), BitmapNoDownloadTexture, false));
      recording.calls.clear();
      TextureManager::kill();
      EXPECT_EQ(recording.callsTo("glDeleteTextures"), std::vector<std::string>{"glDeleteTextures(2, ptr)"});
      // The reference outlives the kill; its name is reset to 0, so it can't be used to draw with
      // a deleted texture.
      EXPECT_EQ(a.getGLName(), 0u);
   }

   TEST_F(TextureUpload, AnisotropyIsClampedToTheCardsLargest)
   {
      gGLCapabilities.maxAnisotropy = 8.0f;
      // Values are clamped at both ends, 20 to 8 and -1 to 0. The preference is stored even while
      // the context lacks the filter, but nothing is sent to GL.
      call({"setOpenGLAnisotropy", "20"});
      EXPECT_EQ(TextureManager::smTextureAnisotropy, 8.0f);
      call({"setOpenGLAnisotropy", "-1"});
      EXPECT_EQ(TextureManager::smTextureAnisotropy, 0.0f);
      EXPECT_TRUE(recording.callsTo("glTexParameterf").empty()) << "no anisotropic filtering here";
      // With the capability on, the setting does reach GL: 0.5 is sent as 4 where the largest is
      // 8.
      gGLCapabilities.hasAnisotropicFilter = true;
      call({"setOpenGLAnisotropy", "0.5"});
      EXPECT_EQ(recording.callsTo("glTexParameterf"), std::vector<std::string>{"glTexParameterf(3553, 34046, 4)"});

      gGLCapabilities.hasTextureCompression = true;
      call({"setOpenGLTextureCompressionHint", "gl_nicest"});
      // An unknown name isn't ignored: it sends a hint of its own, with another value than
      // "gl_nicest".
      call({"setOpenGLTextureCompressionHint", "other"});
      EXPECT_EQ(recording.callsTo("glHint"),
                (std::vector<std::string>{"glHint(34031, 4354)", "glHint(34031, 4352)"}));
   }
}

namespace
{
   // A picture uploaded again and again (a video frame) sends its own texels, then the padding
   // column and row that drawing at its edges samples, repeating its last column and row.
   TEST_F(TextureUpload, RefreshingAKeptPictureSendsItsTexelsAndThePaddingEdge)
   {
      // A 3 by 3 picture lies in a 4 by 4 texture. The padding column at x = 3 is three texels
      // high, and the row at y = 3 is four wide, so the row also covers the corner.
      TextureRef kept(TextureManager::registerKeptTexture(nullptr, new GBitmap(3, 3, GBitmap::RGB), true));
      recording.calls.clear();
      TextureManager::refresh(kept.getRecord());
      EXPECT_EQ(recording.callsTo("glTexSubImage2D"),
                (std::vector<std::string>{"glTexSubImage2D(3553, 0, 0, 0, 3, 3, 6407, 5121, ptr)",
                                          "glTexSubImage2D(3553, 0, 3, 0, 1, 3, 6407, 5121, ptr)",
                                          "glTexSubImage2D(3553, 0, 0, 3, 4, 1, 6407, 5121, ptr)"}));

      // A picture that fills its texture has no padding, so a single call is enough.
      TextureRef square(TextureManager::registerKeptTexture(nullptr, new GBitmap(4, 4, GBitmap::RGB), true));
      recording.calls.clear();
      TextureManager::refresh(square.getRecord());
      EXPECT_EQ(recording.callsTo("glTexSubImage2D"),
                std::vector<std::string>{"glTexSubImage2D(3553, 0, 0, 0, 4, 4, 6407, 5121, ptr)"});
   }

   // A written texture (an image map's page) is made once without texels; each band the caller
   // writes then goes to its rows, and a texture that asks for an alpha table reads it from them.
   TEST_F(TextureUpload, AWrittenTextureSendsEachBandToItsRows)
   {
      // The band gives the width and the most rows written at once. Eight rows in bands of three
      // make 3, 3 and 2, so the writer must go by `rows` and not by the bitmap's height.
      GBitmap band(4, 3, GBitmap::RGBA, false);
      band.mAlphaTable = true;
      std::vector<std::pair<U32, U32>> asked;
      // The counter is shared by all textures, so only its growth is checked: 4 * 8 = 32 texels.
      const S32 texelsBefore = TextureManager::smTexelsLoaded;
      TextureRef written(TextureManager::registerWrittenTexture(
         "page", 8, band, true,
         [&asked](U32 firstRow, U32 rows, GBitmap& bits)
         {
            asked.emplace_back(firstRow, rows);
            for (U32 y = 0; y < rows; ++y)
            {
               for (U32 x = 0; x < 4; ++x)
               {
                  U8* texel = bits.getAddress(x, y);
                  texel[0] = texel[1] = texel[2] = 0;
                  // The value names the texel's place in the whole texture, counting rows from
                  // `firstRow`, so a misplaced band shows up. The largest, 73, fits a byte.
                  texel[3] = U8(10 * (firstRow + y) + x);
               }
            }
         }));
      EXPECT_EQ(asked, (std::vector<std::pair<U32, U32>>{{0, 3}, {3, 3}, {6, 2}}));
      EXPECT_EQ(recording.callsTo("glTexImage2D"),
                std::vector<std::string>{"glTexImage2D(3553, 0, 32856, 4, 8, 0, 6408, 5121, null)"});
      EXPECT_EQ(recording.callsTo("glTexSubImage2D"),
                (std::vector<std::string>{"glTexSubImage2D(3553, 0, 0, 0, 4, 3, 6408, 5121, ptr)",
                                          "glTexSubImage2D(3553, 0, 0, 3, 4, 3, 6408, 5121, ptr)",
                                          "glTexSubImage2D(3553, 0, 0, 6, 4, 2, 6408, 5121, ptr)"}));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MAX_LEVEL, 0)));
      EXPECT_TRUE(called(parameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR)));
      EXPECT_EQ(TextureManager::smTexelsLoaded - texelsBefore, 32);
      EXPECT_EQ(written->kind, static_cast<U32>(TransientTexture));
      EXPECT_EQ(written->texHeight, 8u);
      EXPECT_EQ(written->bitmap, nullptr);
      // Asserted, not just expected, because the loop below reads through this pointer.
      ASSERT_NE(written->alphaTable, nullptr);
      ASSERT_EQ(written->alphaHeight, 8u);
      for (U32 y = 0; y < 8; ++y)
      {
         for (U32 x = 0; x < 4; ++x)
         {
            // The table is indexed by column first. Texel (2, 5) is row 2 of the band that starts
            // at row 3, and holds 10 * (3 + 2) + 2 = 52.
            EXPECT_EQ(written->alphaTable[x][y], 10 * y + x) << x << "," << y;
         }
      }

      // A band as tall as the texture is written in one go. The empty texture and the band must
      // name the same sixteen-bit type, 32819 in both calls.
      GBitmap sixteen(4, 8, GBitmap::RGBA, false);
      sixteen.mForce16Bit = true;
      recording.calls.clear();
      TextureRef converted(TextureManager::registerWrittenTexture("page16", 8, sixteen, true,
                                                                  [](U32, U32, GBitmap& bits) { bits.getWritableBits(0)[0] = 0; }));
      EXPECT_EQ(recording.callsTo("glTexImage2D"),
                std::vector<std::string>{"glTexImage2D(3553, 0, 6408, 4, 8, 0, 6408, 32819, null)"});
      EXPECT_EQ(recording.callsTo("glTexSubImage2D"),
                std::vector<std::string>{"glTexSubImage2D(3553, 0, 0, 0, 4, 8, 6408, 32819, ptr)"});
   }
}
