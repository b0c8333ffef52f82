#pragma once
// The engine's in-memory image: one pixel format, a size, and optionally a chain of mip levels
// stored back to back in one byte array. Image files are read into a GBitmap and textures are
// uploaded from one.

#include "core/resManager.h"
#include "math/color.h"
#include "math/mRect.h"
#include "platform/types.h"

class GPalette;
class Stream;

class GBitmap : public ResourceInstance
{
public:
   enum BitmapFormat : U32
   {
      Palettized = 0,
      Intensity = 1,
      RGB = 2,
      RGBA = 3,
      Alpha = 4,
      Packed16 = 5,
      RGB5551 = 6,
      Luminance = 7
   };

   static constexpr U32 MaxMipLevels = 12;
   // The largest side a complete mip chain fits.
   static constexpr U32 MaxMipDimension = 2048;
   // The largest image a file may describe; anything larger is refused before any allocation.
   static constexpr U32 MaxFileDimension = 16384;
   static constexpr U64 MaxFileTexels = 8192ull * 4096ull;

   // The quality of every JPEG written, 0 to 100.
   static S32 smJpegQuality;

   GBitmap();
   // Unfilled, the texels are left as the heap gives them: for a caller that writes every one.
   GBitmap(U32 width, U32 height, BitmapFormat format, bool filled = true);
   ~GBitmap() override;

   static U32 bytesPerTexelOf(BitmapFormat format);
   // Whether a file may describe an image of this size (each side at least 1).
   static bool isFileSizeAllowed(U32 width, U32 height);

   // (Re)allocates the pixel data, every byte 0xFF unless unfilled, then keeps as much of the old
   // data as fits.
   // With mips the chain goes down to 1 x 1 but holds at most MaxMipLevels levels.
   void allocate(BitmapFormat format, U32 width, U32 height, bool withMips, bool filled = true);
   // Computes every level below the first from the one above it; with clearBorders the outer
   // ring of each lower level is zeroed.
   void buildMipChain(bool clearBorders);
   // Copies a rectangle of another bitmap's level 0 into this one's; nothing happens unless the
   // formats match and both rectangles fit.
   void copyRect(const GBitmap& source, const RectI& sourceRect, const Point2I& destination);

   U32 getWidth(U32 level = 0) const;
   U32 getHeight(U32 level = 0) const;
   BitmapFormat getFormat() const { return mFormat; }
   U32 getBytesPerTexel() const { return mBytesPerTexel; }
   U32 getByteSize() const { return mByteSize; }
   U32 getNumMipLevels() const { return mNumMipLevels; }
   U32 getMipLevelOffset(U32 level) const { return mMipLevelOffsets[level]; }
   // The bytes of one level; null for a level the bitmap does not have.
   const U8* getBits(U32 level = 0) const;
   U8* getWritableBits(U32 level = 0);
   // Texel (x, y) of level 0; callers stay inside the bitmap.
   const U8* getAddress(U32 x, U32 y) const;
   U8* getAddress(U32 x, U32 y);

   // The texel of level 0 as a colour; false outside the bitmap, for a palettized bitmap
   // without a palette and for Packed16. RGB5551 gives its raw 5-bit channels.
   bool getColor(U32 x, U32 y, ColorI& color) const;
   // getColor with red and blue exchanged.
   bool getColorBGR(U32 x, U32 y, ColorI& color) const;

   const GPalette* getPalette() const { return mPalette; }
   GPalette* getPalette() { return mPalette; }
   // The bitmap owns the palette from now on; the previous one is freed.
   void setPalette(GPalette* palette);

   // A new array of one level as 16-bit texels with the GL format and type to upload it with:
   // selector RGBA gives 4-4-4-4, 4 gives 5-5-5-1 and any other 5-6-5 from 3-byte texels. The
   // caller frees it with delete[].
   U16* make16BitLevel(U32 level, U32 selector, U32& format, U32& type) const;

   bool readPNG(Stream& stream);
   bool readJPEG(Stream& stream);
   bool readGIF(Stream& stream);
   bool readBMP(Stream& stream);
   bool readBM8(Stream& stream);
   bool readDBM(Stream& stream);
   // RGB, RGBA and Alpha bitmaps below 4096 rows.
   bool writePNG(Stream& stream) const;
   // RGB and Alpha bitmaps below 4096 rows.
   bool writeJPEG(Stream& stream) const;

   // Read by the o2d image maps from their datablocks; no bitmap operation uses them.
   ColorI mImageMapColor = ColorI(255, 0, 255, 255);
   bool mImageMapFlag = false;
   // The texture manager builds an alpha table for hit tests from a bitmap that asks for it.
   bool mAlphaTable = false;
   // Uploads RGB and RGBA levels as 16-bit texels.
   bool mForce16Bit = false;

private:
   // Frees the pixel data and palette and returns to the empty state.
   void release();

   BitmapFormat mFormat = RGB;
   U8* mBits = nullptr;
   U32 mByteSize = 0;
   U32 mWidth = 0;
   U32 mHeight = 0;
   U32 mBytesPerTexel = 0;
   U32 mNumMipLevels = 0;
   U32 mMipLevelOffsets[MaxMipLevels];
   GPalette* mPalette = nullptr;
};
