// Turning bitmaps into GL textures: formats by bitmap format and preference, padding to powers of
// two, the uploaded levels, filters and wrapping. Every call goes through the GL function table.
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"
#include "dgl/textureManager.h"
#include "core/tVector.h"
#include "core/utility.h"
#include "platform/platformAssert.h"
#include "platform/platformMemory.h"
#include "windows/glCapabilities.h"
#include "windows/glFunctions.h"

namespace
{
   // A power of two has a single bit set, so clearing the lowest one leaves nothing: 64 & 63 is 0,
   // while 96 & 95 is 64. Zero is ruled out separately because it would pass the bit test.
   bool isPowerOfTwo(U32 value)
   {
      return value != 0 && (value & (value - 1)) == 0;
   }

   // Kinds not named here get their whole mip chain. uploadTexture and refresh both ask this, so a
   // kind added here changes both.
   bool uploadsOneLevel(U32 kind)
   {
      return kind == BitmapTexture || kind == BitmapKeepTexture || kind == BitmapNoDownloadTexture ||
             kind == TransientTexture;
   }

   // Mesa has no paletted textures: without the extension a palettized bitmap is expanded to
   // RGB, or RGBA when its palette is.
   GBitmap* expandPalette(const GBitmap& bitmap)
   {
      // Only level 0 is expanded, so the result has no mip chain even if the source had one. The
      // caller owns the returned bitmap. Without a palette the result is RGB and wholly black.
      const GPalette* palette = bitmap.getPalette();
      const bool alpha = palette != nullptr && palette->getPaletteType() != GPalette::RGB;
      GBitmap* expanded = new GBitmap(bitmap.getWidth(), bitmap.getHeight(), alpha ? GBitmap::RGBA : GBitmap::RGB);
      const U32 bytes = expanded->getBytesPerTexel();
      const U8* index = bitmap.getBits(0);
      U8* out = expanded->getWritableBits(0);
      const U32 count = bitmap.getWidth() * bitmap.getHeight();
      for (U32 i = 0; i < count; ++i, out += bytes)
      {
         const ColorI color = palette != nullptr ? palette->getColor(index[i]) : ColorI(0, 0, 0, 255);
         out[0] = color.red;
         out[1] = color.green;
         out[2] = color.blue;
         if (alpha)
         {
            out[3] = color.alpha;
         }
      }
      return expanded;
   }

   // A bitmap in the form GL takes it: its palette expanded when GL has no paletted textures,
   // and the formats chosen for that.
   class GLForm
   {
   public:
      // The form may refer to the caller's bitmap instead of a copy, so that bitmap must outlive
      // it.
      explicit GLForm(const GBitmap& bitmap)
         : mExpanded(bitmap.getFormat() == GBitmap::Palettized && !gGLCapabilities.hasPalettedTexture
                        ? expandPalette(bitmap)
                        : nullptr),
           mBitmap(mExpanded != nullptr ? *mExpanded : bitmap)
      {
         // Formats are chosen from the expanded bitmap, not the original, so an expanded palette
         // is sent as RGB or RGBA and never as colour indices.
         TextureManager::chooseFormats(mBitmap, format, type, internalFormat);
      }
      ~GLForm() { delete mExpanded; }
      GLForm(const GLForm&) = delete;
      GLForm& operator=(const GLForm&) = delete;

      const GBitmap& bitmap() const { return mBitmap; }

      U32 format = 0;
      U32 type = 0;
      U32 internalFormat = 0;

   private:
      // Must stay declared before mBitmap: members are initialized in declaration order, and
      // mBitmap is bound according to this pointer. It is null when nothing was expanded, and
      // deleting null does nothing.
      GBitmap* mExpanded;
      const GBitmap& mBitmap;
   };

   // A palettized bitmap's palette goes to the bound texture's colour table.
   void sendPalette(const GBitmap& bitmap)
   {
      const GPalette* palette = bitmap.getPalette();
      if (bitmap.getFormat() == GBitmap::Palettized && palette != nullptr)
      {
         // The colours are handed over as RGBA bytes in either case; for an RGB palette the
         // internal format GL_RGB makes GL drop the alpha.
         glColorTableEXT(GL_TEXTURE_2D, palette->getPaletteType() != GPalette::RGB ? GL_RGBA : GL_RGB, 256, GL_RGBA,
                         GL_UNSIGNED_BYTE, palette->getColors());
      }
   }

   // One level's texels as GL is sent them: in the form's formats, or as 16-bit texels (which are
   // then the internal format too) when asked for an RGB or RGBA bitmap.
   class LevelTexels
   {
   public:
      // The texels pointer leads either into the bitmap or to the array this object owns, so both
      // the object and the bitmap must live until the GL call has returned. Bitmaps in other
      // formats ignore force16Bit.
      LevelTexels(const GLForm& form, const GBitmap& bitmap, U32 level, bool force16Bit)
         : format(form.format), type(form.type), internalFormat(form.internalFormat), texels(bitmap.getBits(level))
      {
         if (force16Bit && (bitmap.getFormat() == GBitmap::RGB || bitmap.getFormat() == GBitmap::RGBA))
         {
            // Overwrites format and type as well, since the form's GL_UNSIGNED_BYTE would no
            // longer describe the packed texels.
            mSixteenBits = bitmap.make16BitLevel(level, bitmap.getFormat(), format, type);
            internalFormat = format;
            texels = mSixteenBits;
         }
      }
      ~LevelTexels() { delete[] mSixteenBits; }
      LevelTexels(const LevelTexels&) = delete;
      LevelTexels& operator=(const LevelTexels&) = delete;

      U32 format;
      U32 type;
      U32 internalFormat;
      const void* texels;

   private:
      U16* mSixteenBits = nullptr;
   };
}

// Gives what glTexImage2D needs: how the texels lie in memory (format and type) and how GL should
// store them. The preferences matter only for RGB and RGBA; the other formats have fixed answers
// and return early.
void TextureManager::chooseFormats(const GBitmap& bitmap, U32& sourceFormat, U32& sourceType, U32& internalFormat)
{
   sourceType = GL_UNSIGNED_BYTE;
   switch (bitmap.getFormat())
   {
      case GBitmap::Palettized:
         sourceFormat = GL_COLOR_INDEX;
         internalFormat = GL_COLOR_INDEX8_EXT;
         return;
      case GBitmap::Intensity:
         // GL_INTENSITY is an internal format only; the texels are read as luminance.
         sourceFormat = GL_LUMINANCE;
         internalFormat = GL_INTENSITY;
         return;
      case GBitmap::Alpha:
         sourceFormat = internalFormat = GL_ALPHA;
         return;
      case GBitmap::Luminance:
         sourceFormat = internalFormat = GL_LUMINANCE;
         return;
      case GBitmap::Packed16:
      case GBitmap::RGB5551:
         sourceFormat = GL_RGBA;
         // Here a texel is one 16-bit word, not a series of bytes, so the default type set above
         // has to be replaced.
         sourceType = GL_UNSIGNED_SHORT_5_5_5_1;
         internalFormat = GL_RGB5_A1;
         return;
      case GBitmap::RGB:
      case GBitmap::RGBA:
         break;
   }
   const bool rgba = bitmap.getFormat() == GBitmap::RGBA;
   sourceFormat = rgba ? GL_RGBA : GL_RGB;
   // Compression wins over the 16-bit preference, but a bitmap with a single level is never
   // compressed. With both preferences on and driver support, an RGBA bitmap with mip levels gets
   // GL_COMPRESSED_RGBA_ARB and one without gets GL_RGBA4.
   if (bitmap.getNumMipLevels() > 1 && smAllowCompression && gGLCapabilities.hasTextureCompression)
   {
      internalFormat = rgba ? GL_COMPRESSED_RGBA_ARB : GL_COMPRESSED_RGB_ARB;
   }
   else if (smForce16BitTexture)
   {
      internalFormat = rgba ? GL_RGBA4 : GL_RGB5;
   }
   else
   {
      internalFormat = rgba ? GL_RGBA8 : GL_RGB8;
   }
}

// Returns the argument itself when no padding is needed, so a caller must compare the pointers and
// delete only a result that differs. Both sides must be at least 1, because the last column and
// row are read. A 100x60 bitmap becomes 128x64: columns 100 to 127 repeat column 99, and rows 60
// to 63 repeat row 59. Repeating the edge keeps filtering there from blending in unrelated
// colours.
const GBitmap* TextureManager::createPaddedBitmap(const GBitmap* bitmap)
{
   const U32 width = bitmap->getWidth();
   const U32 height = bitmap->getHeight();
   if (isPowerOfTwo(width) && isPowerOfTwo(height))
   {
      return bitmap;
   }
   GBitmap* padded = new GBitmap(nextPowerOfTwo(width), nextPowerOfTwo(height), bitmap->getFormat());
   const U32 bytes = bitmap->getBytesPerTexel();
   const U32 paddedWidth = padded->getWidth();
   for (U32 y = 0; y < height; ++y)
   {
      U8* row = padded->getAddress(0, y);
      memCopy(row, bitmap->getAddress(0, y), static_cast<dsize_t>(width) * bytes);
      const U8* last = row + static_cast<dsize_t>(width - 1) * bytes;
      for (U32 x = width; x < paddedWidth; ++x)
      {
         memCopy(row + static_cast<dsize_t>(x) * bytes, last, bytes);
      }
   }
   const dsize_t rowBytes = static_cast<dsize_t>(paddedWidth) * bytes;
   // Runs after the columns are filled, so the row it copies is already full width and the bottom
   // right corner gets the last texel too.
   for (U32 y = height; y < padded->getHeight(); ++y)
   {
      memCopy(padded->getAddress(0, y), padded->getAddress(0, height - 1), rowBytes);
   }
   if (bitmap->getPalette() != nullptr)
   {
      // The copy gets a palette object of its own, so the two bitmaps do not share one.
      padded->setPalette(new GPalette(*bitmap->getPalette()));
   }
   return padded;
}

// The caller must release the array with delete[], as LevelTexels does. Selector RGBA packs four
// bits per channel, selector 4 packs 5-5-5-1 from four-byte texels, and any other value is read as
// three-byte texels and packed 5-6-5. The format and type returned match the packing.
U16* GBitmap::make16BitLevel(U32 level, U32 selector, U32& format, U32& type) const
{
   const U32 texels = getWidth(level) * getHeight(level);
   U16* out = new U16[texels];
   // The byte count below is rounded down to a multiple of four, so the loops may not reach the
   // last texels of a small RGB level; for 1x1 it is 3 / 4 * 4 = 0. The fill gives those texels a
   // defined value.
   memSet(out, 0, static_cast<dsize_t>(texels) * sizeof(U16));
   const U8* in = getBits(level);
   const U32 converted = mBytesPerTexel * texels / 4 * 4;
   if (selector == RGBA || selector == 4)
   {
      const bool fourBits = selector == RGBA;
      for (U32 i = 0; i + 4 <= converted; i += 4)
      {
         const U8* t = in + i;
         // For example (255, 128, 0, 255) packs to 0xF80F in four bits per channel. In the other
         // layout alpha keeps only its top bit, so 128 and above counts as opaque.
         out[i / 4] = fourBits ? static_cast<U16>((t[0] >> 4) << 12 | (t[1] >> 4) << 8 | (t[2] >> 4) << 4 | (t[3] >> 4))
                               : static_cast<U16>((t[0] >> 3) << 11 | (t[1] >> 3) << 6 | (t[2] >> 3) << 1 | (t[3] >> 7));
      }
      format = GL_RGBA;
      type = fourBits ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_SHORT_5_5_5_1;
      return out;
   }
   for (U32 i = 0; i + 3 <= converted; i += 3)
   {
      const U8* t = in + i;
      // Green keeps six bits and the others five: (255, 128, 8) gives 31 << 11 | 32 << 5 | 1,
      // which is 0xFC01.
      out[i / 3] = static_cast<U16>((t[0] >> 3) << 11 | (t[1] >> 2) << 5 | (t[2] >> 3));
   }
   format = GL_RGB;
   type = GL_UNSIGNED_SHORT_5_6_5;
   return out;
}

// Creates the GL name and binds it first, because the palette, levels and parameters that follow
// all apply to the bound texture. The caller keeps the bitmap; the expanded and padded copies made
// here are freed before returning.
bool TextureManager::uploadTexture(GBitmap* bitmap, bool clamp, U32 startLevel, U32 kind, TextureRecord* record)
{
   glGenTextures(1, &record->texGLName);
   glBindTexture(GL_TEXTURE_2D, record->texGLName);
   // Rows are packed without gaps. GL's default alignment of 4 would misread, for instance, a
   // 2-texel RGB row of 6 bytes as 8.
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

   const GLForm form(*bitmap);
   const GBitmap* source = &form.bitmap();
   const GBitmap* padded = createPaddedBitmap(source);

   // A padded copy has one level: a reduced start level then uploads that level, unreduced.
   const U32 first = startLevel < padded->getNumMipLevels() ? startLevel : 0;
   // With a chain of 9 levels and start level 2, levels 2 to 8 become GL levels 0 to 6. A
   // one-level kind sends level 2 alone, as GL level 0.
   const U32 last = uploadsOneLevel(kind) ? first : padded->getNumMipLevels() - 1;
   sendPalette(*padded);
   for (U32 level = first; level <= last; ++level)
   {
      const GLsizei width = static_cast<GLsizei>(padded->getWidth(level));
      const GLsizei height = static_cast<GLsizei>(padded->getHeight(level));
      // The 16-bit flag is read from the caller's bitmap, while the texels come from the expanded
      // or padded one.
      const LevelTexels texels(form, *padded, level, bitmap->mForce16Bit);
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level - first), static_cast<GLint>(texels.internalFormat), width,
                   height, 0, texels.format, texels.type, texels.texels);
      smTexelsLoaded += width * height;
   }
   applyParameters(record, last - first, kind, clamp);

   // The pointers are equal when no padding was needed; the bitmap then belongs to the form or to
   // the caller.
   if (padded != source)
   {
      delete padded;
   }
   return record->texGLName != 0;
}

// Changes whichever texture is bound, so the record's texture must be bound first. The record
// itself supplies only the filterNearest choice.
void TextureManager::applyParameters(const TextureRecord* record, U32 maxLevel, U32 kind, bool clamp)
{
   // The texture is complete with the levels it was given, however many the chain had.
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(maxLevel));
   if (record->filterNearest)
   {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   }
   else
   {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // With a single level there is nothing to choose between, so a filter without mipmaps is
      // enough.
      if (maxLevel == 0)
      {
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      }
      else
      {
         // These two kinds blend between levels whatever the preference says.
         const bool trilinear = smTextureTrilinear || kind == HalvedTexture || kind == InvertedHalvedTexture;
         glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
         if (gGLCapabilities.hasAnisotropicFilter)
         {
            // With the preference at 0 this sets 1.0, which is GL's value for no anisotropy.
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            gGLCapabilities.maxAnisotropy * smTextureAnisotropy + 1.0f);
         }
      }
   }
   // Plain GL_CLAMP lets linear filtering mix the border colour into the edges, so it serves only
   // where edge clamping is missing.
   const GLint wrap = clamp ? (gGLCapabilities.hasEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP) : GL_REPEAT;
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Rows of 4096 bytes give bands of 32 rows; rows of 128 KB or more give one row, so the result is
// never 0. rowBytes itself must not be 0.
U32 TextureManager::bandRows(U32 rowBytes)
{
   // Small enough for the band to stay in the second-level cache between its writing and its
   // upload, large enough that a few calls send a large texture and that a writer visits each
   // of its pieces in few bands.
   constexpr U32 BandBytes = 128 * 1024;
   return rowBytes < BandBytes ? BandBytes / rowBytes : 1;
}

// Fills a texture without ever holding the whole picture in memory: the writer puts some rows into
// the band, they are sent, and the band is reused for the next rows. The caller sets the record's
// bitmapWidth and bitmapHeight beforehand. Nothing is padded here, which is why the sides must
// already be powers of two.
bool TextureManager::uploadWrittenTexture(GBitmap& band, bool clamp, TextureRecord* record, const BandWriter& write)
{
   AssertFatal(isPowerOfTwo(record->bitmapWidth) && isPowerOfTwo(record->bitmapHeight) &&
                  band.getWidth() == record->bitmapWidth && band.getHeight() != 0,
               "TextureManager::uploadWrittenTexture - the texture's sides must be powers of two");
   glGenTextures(1, &record->texGLName);
   glBindTexture(GL_TEXTURE_2D, record->texGLName);
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   const GLsizei width = static_cast<GLsizei>(record->bitmapWidth);
   const U32 height = record->bitmapHeight;
   // A band of height 0 would never advance this loop, hence the check above.
   for (U32 firstRow = 0; firstRow < height; firstRow += band.getHeight())
   {
      // The last band may be shorter: 256 rows through a band of 100 are sent as 100, 100 and 56.
      const U32 rows = height - firstRow < band.getHeight() ? height - firstRow : band.getHeight();
      write(firstRow, rows, band);
      // Has to follow the write, since expanding a palette or packing to 16 bits copies the texels
      // as they are at that moment.
      const GLForm form(band);
      const LevelTexels texels(form, form.bitmap(), 0, band.mForce16Bit);
      if (firstRow == 0)
      {
         // Reserves the full texture without data. It waits for the first band because the formats
         // come from the band's form.
         glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(texels.internalFormat), width, static_cast<GLsizei>(height),
                      0, texels.format, texels.type, nullptr);
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(firstRow), width, static_cast<GLsizei>(rows),
                      texels.format, texels.type, texels.texels);
   }
   smTexelsLoaded += static_cast<S32>(record->bitmapWidth * height);
   // Only level 0 exists, so the kind passed here does not affect the filter.
   applyParameters(record, 0, TransientTexture, clamp);
   return record->texGLName != 0;
}

namespace
{
   // Uploads a one-level bitmap into the top-left corner of its larger texture, with the column
   // to its right and the row below it repeating its last column and row: drawing never samples
   // further into the padding, so a picture uploaded every frame (a video) sends little more
   // than its own texels.
   void uploadWithEdge(const GBitmap& bitmap, U32 sourceFormat, U32 sourceType, U32 textureWidth,
                       U32 textureHeight)
   {
      const U32 width = bitmap.getWidth();
      const U32 height = bitmap.getHeight();
      const U32 bytes = bitmap.getBytesPerTexel();
      // For a 640x480 picture in a 1024x512 texture this sends 640x480 texels, then a 1x480 column
      // at x = 640 and a 641x1 row at y = 480.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(width), GLsizei(height), sourceFormat, sourceType,
                      bitmap.getBits(0));
      Vector<U8> edge;
      if (width < textureWidth)
      {
         // The column's texels are a whole row apart in the bitmap, so they are gathered into a
         // tight buffer first. GL has read the buffer by the time the call returns, so the row
         // below can reuse it.
         edge.setSize(height * bytes);
         for (U32 y = 0; y < height; ++y)
         {
            memCopy(&edge[y * bytes], bitmap.getAddress(width - 1, y), bytes);
         }
         glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(width), 0, 1, GLsizei(height), sourceFormat, sourceType,
                         edge.address());
      }
      if (height < textureHeight)
      {
         // One texel longer when there is an extra column, so that the corner where column and row
         // meet is covered as well.
         const U32 length = width < textureWidth ? width + 1 : width;
         edge.setSize(length * bytes);
         memCopy(edge.address(), bitmap.getAddress(0, height - 1), dsize_t(width) * bytes);
         if (length > width)
         {
            memCopy(&edge[width * bytes], bitmap.getAddress(width - 1, height - 1), bytes);
         }
         glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(height), GLsizei(length), 1, sourceFormat, sourceType,
                         edge.address());
      }
   }
}

// Sends the record's bitmap again after its texels changed, keeping the same GL name. Filters and
// wrapping are left as they were set. A record without a bitmap is left alone.
void TextureManager::refresh(TextureRecord* record)
{
   GBitmap* bitmap = record->bitmap;
   if (bitmap == nullptr)
   {
      return;
   }
   const GLForm form(*bitmap);
   const GBitmap* source = &form.bitmap();
   if (record->texGLName == 0)
   {
      glGenTextures(1, &record->texGLName);
   }
   glBindTexture(GL_TEXTURE_2D, record->texGLName);
   glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
   // The quick path for pictures that change often: no padded copy is made. Palettized bitmaps are
   // kept out because their colour table must be sent too, which happens only further down. One
   // whose palette was expanded is RGB or RGBA by now and may pass.
   if (!smDisableSubImage && source->getNumMipLevels() == 1 && source->getFormat() != GBitmap::Palettized)
   {
      uploadWithEdge(*source, form.format, form.type, record->texWidth, record->texHeight);
      return;
   }
   const GBitmap* padded = createPaddedBitmap(source);
   const U32 last = uploadsOneLevel(record->kind) ? 0 : padded->getNumMipLevels() - 1;
   sendPalette(*padded);
   for (U32 level = 0; level <= last; ++level)
   {
      const GLsizei width = static_cast<GLsizei>(padded->getWidth(level));
      const GLsizei height = static_cast<GLsizei>(padded->getHeight(level));
      if (smDisableSubImage)
      {
         glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(form.internalFormat), width, height,
                      0, form.format, form.type, padded->getBits(level));
      }
      else
      {
         // Writes into storage the texture already has, so the level's size must match what was
         // specified before.
         glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, width, height, form.format, form.type,
                         padded->getBits(level));
      }
   }
   if (padded != source)
   {
      delete padded;
   }
}

// The array must hold count names. GL silently skips zeros and names that are not textures.
void TextureManager::deleteGLNames(U32 count, const U32* names)
{
   glDeleteTextures(static_cast<GLsizei>(count), names);
}

// Leaves the texture bound. GL_NEAREST as the minifying filter also means that only the base level
// is sampled, even if the texture has more.
void TextureManager::applyNearestFilter(const TextureRecord* record)
{
   glBindTexture(GL_TEXTURE_2D, record->texGLName);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

// The same flag decides in GLForm whether a palette is expanded.
bool TextureManager::hasPalettedTexture()
{
   return gGLCapabilities.hasPalettedTexture;
}
