// Windows bitmap files: uncompressed 8-bit paletted or 24-bit, rows stored bottom-up.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/gPalette.h"
#include "dgl/imageStreamReads.h"

namespace
{
   constexpr U32 InfoHeaderSize = 40;
   constexpr U32 MaxColors = 256;

   bool fail(const char* reason)
   {
      Con::error("GBitmap::readBMP - %s", reason);
      return false;
   }
}

// Reads in file order: the 14-byte file header, the 40-byte information header, the colour table,
// then the rows. The header, table and length checks come before release(), so a file refused by
// them leaves the old bitmap in place. A row that fails to read later returns false with the new
// bitmap already allocated.
bool GBitmap::readBMP(Stream& stream)
{
   U16 type;
   U32 fileSize;
   U16 reserved1;
   U16 reserved2;
   U32 dataOffset;
   stream.readU16(&type);
   stream.readU32(&fileSize);
   stream.readU16(&reserved1);
   stream.readU16(&reserved2);
   stream.readU32(&dataOffset);

   U32 headerSize;
   S32 width;
   S32 height;
   U16 planes;
   U16 bitsPerPixel;
   U32 compression;
   U32 imageSize;
   S32 resolutionX;
   S32 resolutionY;
   U32 colorsUsed;
   U32 colorsImportant;
   stream.readU32(&headerSize);
   stream.readS32(&width);
   stream.readS32(&height);
   stream.readU16(&planes);
   stream.readU16(&bitsPerPixel);
   stream.readU32(&compression);
   stream.readU32(&imageSize);
   stream.readS32(&resolutionX);
   stream.readS32(&resolutionY);
   stream.readU32(&colorsUsed);
   // Testing the last field stands for the whole header: a stream that ran out earlier is expected
   // to fail here too.
   if (!stream.readU32(&colorsImportant))
   {
      return fail("the file ends inside its header");
   }
   if (headerSize != InfoHeaderSize)
   {
      return fail("only the 40-byte information header is supported");
   }
   if (bitsPerPixel != 8 && bitsPerPixel != 24)
   {
      return fail("only 8 and 24 bits per pixel are supported");
   }
   if (width <= 0 || height <= 0 || !isFileSizeAllowed(static_cast<U32>(width), static_cast<U32>(height)))
   {
      return fail("the image size is empty, negative or too large");
   }

   GPalette* palette = nullptr;
   if (bitsPerPixel == 8)
   {
      // The format uses a count of 0 for a full table, here 256 entries.
      const U32 colors = colorsUsed == 0 ? MaxColors : colorsUsed;
      if (colors > MaxColors)
      {
         return fail("the colour table holds more than 256 entries");
      }
      if (static_cast<U64>(colors) * 4 > bytesLeft(stream))
      {
         return fail("the file ends inside its colour table");
      }
      palette = new GPalette;
      for (U32 i = 0; i < colors; ++i)
      {
         U8 bgr[4] = {0, 0, 0, 0};
         stream.read(4, bgr);
         // Entries are stored as blue, green, red and a fourth byte that is dropped; each colour
         // is made opaque.
         palette->getColors()[i] = ColorI(bgr[2], bgr[1], bgr[0], 255);
      }
   }

   const BitmapFormat format = bitsPerPixel == 8 ? Palettized : RGB;
   const U32 rowBytes = static_cast<U32>(width) * bytesPerTexelOf(format);
   // Stored rows are padded to a multiple of four bytes. A 24-bit row of 5 texels has 15 bytes and
   // 1 of padding; the outer remainder turns 4 into 0 when a row of 16 bytes needs none.
   const U32 padding = (4 - rowBytes % 4) % 4;
   // The colour table has been consumed by now, so the bytes left can be compared with the rows
   // alone. The palette is not yet attached to the bitmap and has to be deleted here.
   if (static_cast<U64>(rowBytes + padding) * static_cast<U32>(height) > bytesLeft(stream))
   {
      delete palette;
      return fail("the file ends before its last row");
   }

   release();
   allocate(format, static_cast<U32>(width), static_cast<U32>(height), false);
   setPalette(palette);
   bool complete = true;
   for (U32 row = 0; row < static_cast<U32>(height) && complete; ++row)
   {
      // With a height of 3, the first stored row goes to y = 2 and the last to y = 0.
      U8* texels = getAddress(0, static_cast<U32>(height) - 1 - row);
      U8 skipped[3];
      complete = stream.read(rowBytes, texels) && stream.read(padding, skipped);
      // The file holds blue first and the bitmap red first, so the outer bytes of each texel
      // change places. Palette indices stay as they are.
      if (format == RGB)
      {
         for (U32 x = 0; x < rowBytes; x += 3)
         {
            const U8 blue = texels[x];
            texels[x] = texels[x + 2];
            texels[x + 2] = blue;
         }
      }
   }
   return complete || fail("the file ends before its last row");
}
