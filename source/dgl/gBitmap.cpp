/*
 * Holds an image's texels in one heap array, with any mip levels stored one after another and
 * found through a table of byte offsets. Allocation sets the format, size and offsets together,
 * and the accessors and copies rely on them. Building the mip chain first reallocates when only
 * one level exists, then derives lower levels in order, each from the one before. Rectangle copies
 * and colour reads work on level 0 only. The bitmap owns both its array and its palette and frees
 * them on release.
 */
#include "dgl/gBitmap.h"

#include "dgl/bitmapRoutines.h"
#include "dgl/gPalette.h"
#include "platform/platformMemory.h"

namespace
{
   // Marks an offset slot that has no level; 0 cannot serve, as it is the offset of level 0.
   constexpr U32 NoLevel = 0xFFFFFFFF;

   U32 levelSize(U32 size, U32 level)
   {
      // Halves once per level and never gives less than 1: a size of 5 yields 5, 2, 1, 1. A size
      // of 0 counts as 1, and levels from 32 on skip the shift, which would be undefined for a
      // 32-bit value.
      const U32 shifted = level < 32 ? (size == 0 ? 1 : size) >> level : 0;
      return shifted == 0 ? 1 : shifted;
   }

   // Zeroes the outer ring of a level of at least 3 x 3 texels, or the whole of a smaller one.
   void clearBorder(U8* bits, U32 width, U32 height, U32 bytesPerTexel)
   {
      const dsize_t stride = static_cast<dsize_t>(width) * bytesPerTexel;
      // Below 3 texels a side there is nothing inside the ring. A 3 x 3 level keeps just its
      // centre texel.
      if (width < 3 || height < 3)
      {
         memSet(bits, 0, stride * height);
         return;
      }
      memSet(bits, 0, stride);
      memSet(bits + stride * (height - 1), 0, stride);
      for (U32 y = 1; y < height - 1; ++y)
      {
         U8* row = bits + stride * y;
         memSet(row, 0, bytesPerTexel);
         memSet(row + stride - bytesPerTexel, 0, bytesPerTexel);
      }
   }
}

GBitmap::GBitmap()
{
   for (U32& offset : mMipLevelOffsets)
   {
      offset = NoLevel;
   }
}

// Delegates first so that the offset table is set before allocate runs.
GBitmap::GBitmap(U32 width, U32 height, BitmapFormat format, bool filled) : GBitmap()
{
   allocate(format, width, height, false, filled);
}

GBitmap::~GBitmap()
{
   release();
}

void GBitmap::release()
{
   delete[] mBits;
   mBits = nullptr;
   mByteSize = 0;
   mNumMipLevels = 0;
   for (U32& offset : mMipLevelOffsets)
   {
      offset = NoLevel;
   }
   delete mPalette;
   mPalette = nullptr;
}

U32 GBitmap::bytesPerTexelOf(BitmapFormat format)
{
   switch (format)
   {
      case RGB:
         return 3;
      case RGBA:
         return 4;
      case Packed16:
      case RGB5551:
         return 2;
      default:
         return 1;
   }
}

// Both limits matter: 16384 x 2048 is exactly the texel limit and passes, while 16384 x 4096 has
// legal sides but twice the texels allowed. The product is taken in 64 bits so that it cannot
// wrap.
bool GBitmap::isFileSizeAllowed(U32 width, U32 height)
{
   return width >= 1 && height >= 1 && width <= MaxFileDimension && height <= MaxFileDimension &&
          static_cast<U64>(width) * height <= MaxFileTexels;
}

// Lays out the levels, then swaps the array. The old contents are carried over as plain bytes, not
// texels, so they still form the same picture only if width and format are unchanged, as when
// buildMipChain adds levels.
void GBitmap::allocate(BitmapFormat format, U32 width, U32 height, bool withMips, bool filled)
{
   U8* oldBits = mBits;
   const U32 oldSize = mByteSize;

   mFormat = format;
   mWidth = width;
   mHeight = height;
   mBytesPerTexel = bytesPerTexelOf(format);

   for (U32& offset : mMipLevelOffsets)
   {
      offset = NoLevel;
   }
   mMipLevelOffsets[0] = 0;
   mNumMipLevels = 1;
   U32 levelWidth = levelSize(width, 0);
   U32 levelHeight = levelSize(height, 0);
   U64 total = static_cast<U64>(levelWidth) * levelHeight * mBytesPerTexel;
   if (withMips)
   {
      // A 1 x 1 bitmap still gets a second level; the chain stops at the levels that fit.
      do
      {
         const U64 current = static_cast<U64>(levelWidth) * levelHeight * mBytesPerTexel;
         // Each level starts where the one above ends. A 4 x 4 RGB bitmap has levels of 48, 12 and
         // 3 bytes, at offsets 0, 48 and 60, for a total of 63.
         mMipLevelOffsets[mNumMipLevels] = mMipLevelOffsets[mNumMipLevels - 1] + static_cast<U32>(current);
         levelWidth = levelWidth > 1 ? levelWidth >> 1 : 1;
         levelHeight = levelHeight > 1 ? levelHeight >> 1 : 1;
         ++mNumMipLevels;
         total += static_cast<U64>(levelWidth) * levelHeight * mBytesPerTexel;
      } while ((levelWidth != 1 || levelHeight != 1) && mNumMipLevels < MaxMipLevels);
   }

   mByteSize = static_cast<U32>(total);
   mBits = new U8[mByteSize];
   if (filled)
   {
      memSet(mBits, 0xFF, mByteSize);
   }
   if (oldBits != nullptr)
   {
      // Comes after the fill, which would otherwise wipe the kept bytes. The smaller of the two
      // sizes bounds the copy, so neither array is overrun.
      memCopy(mBits, oldBits, oldSize < mByteSize ? oldSize : mByteSize);
      delete[] oldBits;
   }
}

void GBitmap::buildMipChain(bool clearBorders)
{
   if (mNumMipLevels <= 1)
   {
      // Level 0 survives this, because it stays at offset 0 with the same size and its bytes are
      // copied across. Pointers obtained from getBits earlier are invalid afterwards.
      allocate(mFormat, mWidth, mHeight, true);
   }

   for (U32 level = 1; level < mNumMipLevels; ++level)
   {
      const U8* source = getBits(level - 1);
      U8* destination = getWritableBits(level);
      const U32 sourceWidth = getWidth(level - 1);
      const U32 sourceHeight = getHeight(level - 1);
      switch (mFormat)
      {
         case RGB:
            // The routines take the height before the width.
            gBitmapRoutines.extrudeMipLevelRGB(source, destination, sourceHeight, sourceWidth);
            break;
         case RGBA:
            extrudeMipLevelRGBA(source, destination, sourceHeight, sourceWidth);
            break;
         case RGB5551:
            gBitmapRoutines.extrudeMipLevel5551(reinterpret_cast<const U16*>(source),
                                                reinterpret_cast<U16*>(destination), sourceHeight, sourceWidth);
            break;
         case Palettized:
            // Palette indices cannot be averaged as colours can, so lower levels are set to index
            // 0 throughout.
            memSet(destination, 0, static_cast<dsize_t>(getWidth(level)) * getHeight(level));
            break;
         default:
            break;
      }
   }

   // A separate pass after the whole chain is built: clearing a level sooner would blend its
   // zeroed ring into the next one.
   if (clearBorders)
   {
      for (U32 level = 1; level < mNumMipLevels; ++level)
      {
         clearBorder(getWritableBits(level), getWidth(level), getHeight(level), mBytesPerTexel);
      }
   }
}

void GBitmap::copyRect(const GBitmap& source, const RectI& sourceRect, const Point2I& destination)
{
   // Negative values are refused before the casts below, which would turn them into huge unsigned
   // numbers.
   if (source.mFormat != mFormat || sourceRect.point.x < 0 || sourceRect.point.y < 0 ||
       sourceRect.extent.x < 0 || sourceRect.extent.y < 0 || destination.x < 0 || destination.y < 0)
   {
      return;
   }
   // The sums are 64 bits wide, so a large position plus extent cannot wrap round and pass the
   // test. An edge equal to the width or height still fits, since right and bottom are exclusive.
   const U64 right = static_cast<U64>(sourceRect.point.x) + static_cast<U64>(sourceRect.extent.x);
   const U64 bottom = static_cast<U64>(sourceRect.point.y) + static_cast<U64>(sourceRect.extent.y);
   const U64 destinationRight = static_cast<U64>(destination.x) + static_cast<U64>(sourceRect.extent.x);
   const U64 destinationBottom = static_cast<U64>(destination.y) + static_cast<U64>(sourceRect.extent.y);
   if (right > source.getWidth() || bottom > source.getHeight() || destinationRight > getWidth() ||
       destinationBottom > getHeight())
   {
      return;
   }
   const dsize_t rowBytes = static_cast<dsize_t>(sourceRect.extent.x) * mBytesPerTexel;
   // Goes row by row because the two bitmaps may differ in width. An empty rectangle copies
   // nothing.
   for (S32 row = 0; row < sourceRect.extent.y; ++row)
   {
      memCopy(getAddress(destination.x, destination.y + row),
              source.getAddress(sourceRect.point.x, sourceRect.point.y + row), rowBytes);
   }
}

U32 GBitmap::getWidth(U32 level) const
{
   return levelSize(mWidth, level);
}

U32 GBitmap::getHeight(U32 level) const
{
   return levelSize(mHeight, level);
}

const U8* GBitmap::getBits(U32 level) const
{
   if (mBits == nullptr || level >= mNumMipLevels)
   {
      return nullptr;
   }
   return mBits + mMipLevelOffsets[level];
}

U8* GBitmap::getWritableBits(U32 level)
{
   return const_cast<U8*>(static_cast<const GBitmap*>(this)->getBits(level));
}

const U8* GBitmap::getAddress(U32 x, U32 y) const
{
   // Rows are packed without padding: in an RGB bitmap 10 wide, texel (2, 3) lies at byte (3 * 10
   // + 2) * 3 = 96.
   return mBits + mMipLevelOffsets[0] + (static_cast<dsize_t>(y) * getWidth() + x) * mBytesPerTexel;
}

U8* GBitmap::getAddress(U32 x, U32 y)
{
   return const_cast<U8*>(static_cast<const GBitmap*>(this)->getAddress(x, y));
}

bool GBitmap::getColor(U32 x, U32 y, ColorI& color) const
{
   if (x >= getWidth() || y >= getHeight() || mBits == nullptr)
   {
      return false;
   }
   const U8* texel = getAddress(x, y);
   switch (mFormat)
   {
      case Palettized:
         if (mPalette == nullptr)
         {
            return false;
         }
         color = mPalette->getColor(texel[0]);
         return true;
      case Intensity:
      case Alpha:
      case Luminance:
         // The single channel is repeated in all four components, alpha included.
         color = ColorI(texel[0], texel[0], texel[0], texel[0]);
         return true;
      case RGB:
         color = ColorI(texel[0], texel[1], texel[2], 255);
         return true;
      case RGBA:
         color = ColorI(texel[0], texel[1], texel[2], texel[3]);
         return true;
      case RGB5551:
      {
         // Assembled from two bytes, low byte first, whatever the machine's byte order. Red is in
         // the top five bits and the lowest bit is alpha, so 0xF801 gives red 31, green 0, blue 0
         // and alpha 255.
         const U32 value = static_cast<U32>(texel[0]) | static_cast<U32>(texel[1]) << 8;
         color = ColorI(static_cast<U8>(value >> 11), static_cast<U8>((value >> 6) & 31),
                        static_cast<U8>((value >> 1) & 31), (value & 1) ? 255 : 0);
         return true;
      }
      default:
         return false;
   }
}

bool GBitmap::getColorBGR(U32 x, U32 y, ColorI& color) const
{
   // On failure the colour is left unswapped and the caller gets false.
   if (!getColor(x, y, color))
   {
      return false;
   }
   const U8 red = color.red;
   color.red = color.blue;
   color.blue = red;
   return true;
}

void GBitmap::setPalette(GPalette* palette)
{
   // Setting the palette already held must do nothing, or it would be freed while still in use.
   // Passing null drops the current one.
   if (palette != mPalette)
   {
      delete mPalette;
      mPalette = palette;
   }
}
