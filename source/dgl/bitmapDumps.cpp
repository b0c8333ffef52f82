// The engine's own bitmap files, ".bm8" (8-bit paletted) and ".dbm" (a dump of a bitmap in
// memory). Neither has a magic number, so every size in them is checked against the dimensions
// and against the bytes the file holds before it is used.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/gPalette.h"
#include "dgl/imageStreamReads.h"

namespace
{
   bool fail(const char* reader, const char* reason)
   {
      Con::error("GBitmap::%s - %s", reader, reason);
      return false;
   }

   // Every level lies inside the pixel data at its stored offset.
   bool levelsFit(U32 width, U32 height, U32 bytesPerTexel, U32 levels, const U32* offsets, U32 byteSize)
   {
      // The caller must have limited the level count to MaxMipLevels first, because it bounds both
      // the shifts and the reads from the offset array.
      for (U32 level = 0; level < levels; ++level)
      {
         // Each level halves both sides but keeps at least one texel: level 2 of an 8 x 2 image is
         // 2 x 1, as 2 >> 2 gives 0. At one byte per texel and offset 20 it ends at 22, which
         // byteSize must reach. The sum is 64-bit so that a large offset cannot wrap round and
         // seem to fit.
         const U64 levelWidth = width >> level > 0 ? width >> level : 1;
         const U64 levelHeight = height >> level > 0 ? height >> level : 1;
         if (static_cast<U64>(offsets[level]) + levelWidth * levelHeight * bytesPerTexel > byteSize)
         {
            return false;
         }
      }
      return true;
   }
}

// The layout is five header words, one offset per level, the palette, then the pixel data. The old
// bitmap is released once the sizes have been checked.
bool GBitmap::readBM8(Stream& stream)
{
   U32 byteSize;
   U32 width;
   U32 height;
   U32 bytesPerTexel;
   U32 levels;
   stream.readU32(&byteSize);
   stream.readU32(&width);
   stream.readU32(&height);
   stream.readU32(&bytesPerTexel);
   if (!stream.readU32(&levels))
   {
      return fail("readBM8", "the file ends inside its header");
   }
   // This has to come before the offsets are read, since the array below has room for MaxMipLevels
   // entries.
   if (levels == 0 || levels > MaxMipLevels)
   {
      return fail("readBM8", "the mip level count must be 1 to 12");
   }
   if (bytesPerTexel != 1 || !isFileSizeAllowed(width, height))
   {
      return fail("readBM8", "the image size is empty or too large");
   }
   U32 offsets[MaxMipLevels];
   for (U32 level = 0; level < levels; ++level)
   {
      stream.readU32(&offsets[level]);
   }
   GPalette* palette = new GPalette;
   // The palette must be read first: it lies before the pixels, and bytesLeft then counts what
   // remains for them. If it cannot be read, the other tests are skipped.
   if (!palette->read(stream) || byteSize > bytesLeft(stream) ||
       !levelsFit(width, height, bytesPerTexel, levels, offsets, byteSize))
   {
      delete palette;
      return fail("readBM8", "the sizes do not match the dimensions or the file");
   }

   release();
   mFormat = Palettized;
   mWidth = width;
   mHeight = height;
   mBytesPerTexel = bytesPerTexel;
   mNumMipLevels = levels;
   for (U32 level = 0; level < levels; ++level)
   {
      mMipLevelOffsets[level] = offsets[level];
   }
   mByteSize = byteSize;
   mBits = new U8[byteSize];
   setPalette(palette);
   // The members are already set at this point, so a failed read returns false with the new bitmap
   // in place.
   return stream.read(byteSize, mBits);
}

// Here the pixel data comes before the dimensions that describe it. It is therefore read into a
// local buffer, and the members change only after the dimensions, offsets and palette have been
// accepted.
bool GBitmap::readDBM(Stream& stream)
{
   U32 version;
   U32 format;
   U32 byteSize;
   stream.readU32(&version);
   stream.readU32(&format);
   if (!stream.readU32(&byteSize))
   {
      return fail("readDBM", "the file ends inside its header");
   }
   if (format > Luminance)
   {
      return fail("readDBM", "unknown bitmap format");
   }
   // Bounds the allocation below by what the stream can still supply.
   if (byteSize > bytesLeft(stream))
   {
      return fail("readDBM", "the pixel data is larger than the file");
   }
   U8* bits = new U8[byteSize];
   bool valid = stream.read(byteSize, bits);

   U32 width;
   U32 height;
   U32 levels;
   U32 offsets[MaxMipLevels];
   valid = valid && stream.readU32(&width) && stream.readU32(&height) && stream.readU32(&levels);
   // The file stores all MaxMipLevels offsets whatever its level count, so each is read to keep
   // the stream in step for the palette.
   for (U32& offset : offsets)
   {
      valid = valid && stream.readU32(&offset);
   }
   const BitmapFormat bitmapFormat = static_cast<BitmapFormat>(format);
   const U32 bytesPerTexel = bytesPerTexelOf(bitmapFormat);
   GPalette* palette = nullptr;
   // The chain stops at the first false value, so dimensions that were not read are never
   // examined, and levelsFit runs only with a level count in range.
   valid = valid && levels >= 1 && levels <= MaxMipLevels && isFileSizeAllowed(width, height) &&
           levelsFit(width, height, bytesPerTexel, levels, offsets, byteSize);
   if (valid && bitmapFormat == Palettized)
   {
      palette = new GPalette;
      valid = palette->read(stream);
   }
   if (!valid)
   {
      // Both pointers still belong to this function here; palette may be null, which delete
      // accepts.
      delete[] bits;
      delete palette;
      return fail("readDBM", "the sizes do not match the dimensions or the file");
   }

   release();
   mFormat = bitmapFormat;
   mBits = bits;
   mByteSize = byteSize;
   mWidth = width;
   mHeight = height;
   mBytesPerTexel = bytesPerTexel;
   mNumMipLevels = levels;
   for (U32 level = 0; level < MaxMipLevels; ++level)
   {
      // Levels the bitmap does not have get an offset of all one bits instead of whatever the file
      // stored for them.
      mMipLevelOffsets[level] = level < levels ? offsets[level] : 0xFFFFFFFF;
   }
   setPalette(palette);
   return true;
}
