// GIF files through giflib: the first image of the file, placed on its logical screen.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "core/stream.h"
#include "dgl/imageStreamReads.h"
#include "host/hostImageCodecs.h"

namespace
{
   const HostImageCodecs::Gif& libgif()
   {
      return HostImageCodecs::gif();
   }

   // The callback giflib pulls its input through. UserData is the stream that readGIF passed to
   // open. The count returned may be less than the length asked for, which is how giflib notices
   // the end of the data.
   int readFromStream(GifFileType* gif, GifByteType* buffer, int length)
   {
      if (length <= 0)
      {
         return 0;
      }
      return static_cast<int>(readAvailable(*static_cast<Stream*>(gif->UserData), static_cast<U32>(length), buffer));
   }

   // Returns false so that callers can report and leave in one statement.
   bool fail(int error)
   {
      Con::error("GBitmap::readGIF - %s", libgif().errorString(error));
      return false;
   }

   // Skips extension records up to the first image descriptor; false at a terminator or an
   // error.
   bool findFirstImage(GifFileType* gif)
   {
      GifRecordType type;
      do
      {
         if (libgif().getRecordType(gif, &type) == GIF_ERROR)
         {
            return fail(gif->Error);
         }
         if (type == EXTENSION_RECORD_TYPE)
         {
            int code;
            GifByteType* block;
            if (libgif().getExtension(gif, &code, &block) == GIF_ERROR)
            {
               return fail(gif->Error);
            }
            // An extension is a chain of data blocks ended by a null one. The whole chain must be
            // read, or the next record type would be taken from the middle of its data.
            while (block != nullptr)
            {
               if (libgif().getExtensionNext(gif, &block) == GIF_ERROR)
               {
                  return fail(gif->Error);
               }
            }
         }
         else if (type == TERMINATE_RECORD_TYPE)
         {
            Con::error("GBitmap::readGIF - the file holds no image");
            return false;
         }
      } while (type != IMAGE_DESC_RECORD_TYPE);
      // Fills gif->Image with the position, size and colour map of the image; readGIF relies on
      // this and on the file standing at the first pixel.
      if (libgif().getImageDesc(gif) == GIF_ERROR)
      {
         return fail(gif->Error);
      }
      return true;
   }
}

// Opens the file, moves to its first image, checks it against the logical screen, then turns its
// indices into RGB or RGBA texels. Later images are not read. The old bitmap is kept until the
// checks have passed.
bool GBitmap::readGIF(Stream& stream)
{
   if (!HostImageCodecs::loadGif())
   {
      Con::error("GBitmap::readGIF - The GIF library could not be loaded.");
      return false;
   }
   int error = 0;
   GifFileType* gif = libgif().open(&stream, readFromStream, &error);
   if (gif == nullptr)
   {
      return fail(error);
   }

   // Stays false on each failing branch, so they can all run on to closeFile below instead of
   // returning early.
   bool read = false;
   if (findFirstImage(gif))
   {
      const U32 screenWidth = static_cast<U32>(gif->SWidth);
      const U32 screenHeight = static_cast<U32>(gif->SHeight);
      const GifImageDesc& image = gif->Image;
      const U32 left = static_cast<U32>(image.Left);
      const U32 top = static_cast<U32>(image.Top);
      // A zero size stands for the whole screen. Such an image passes the bounds test below only
      // if its offset on that axis is 0.
      const U32 width = image.Width != 0 ? static_cast<U32>(image.Width) : screenWidth;
      const U32 height = image.Height != 0 ? static_cast<U32>(image.Height) : screenHeight;
      // The image's own colour map takes precedence over the one shared by the file.
      const ColorMapObject* colorMap = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
      if (!isFileSizeAllowed(screenWidth, screenHeight))
      {
         Con::error("GBitmap::readGIF - logical screen of %u x %u texels is too large or empty", screenWidth,
                    screenHeight);
      }
      else if (left + width > screenWidth || top + height > screenHeight)
      {
         Con::error("GBitmap::readGIF - the image does not lie inside its logical screen");
      }
      else if (colorMap == nullptr)
      {
         Con::error("GBitmap::readGIF - the image has no colour map");
      }
      else
      {
         const U32 background = static_cast<U32>(gif->SBackGroundColor);
         // A background index other than 0 makes an RGBA bitmap in which that index is clear;
         // index 0 makes an opaque RGB one. With a background of 5, texels of index 5 become 0, 0,
         // 0, 0 and the others get alpha 255.
         const bool transparent = background != 0;
         release();
         allocate(transparent ? RGBA : RGB, screenWidth, screenHeight, false);
         U8* indices = new U8[static_cast<dsize_t>(width) * height];
         // The indices arrive in one call as width * height consecutive bytes, so the loops below
         // can follow them with a single pointer.
         if (libgif().getLine(gif, indices, static_cast<int>(width * height)) == GIF_ERROR)
         {
            fail(gif->Error);
         }
         else
         {
            const U8* index = indices;
            for (U32 y = 0; y < height; ++y)
            {
               // The address is taken afresh for each row, because the image may be narrower than
               // the screen and its rows do not follow one another in the bitmap.
               U8* texel = getAddress(left, top + y);
               for (U32 x = 0; x < width; ++x, ++index, texel += mBytesPerTexel)
               {
                  // An index past the colour map's end shows as black.
                  const bool known = *index < static_cast<U32>(colorMap->ColorCount);
                  const GifColorType color = known ? colorMap->Colors[*index] : GifColorType{0, 0, 0};
                  texel[0] = color.Red;
                  texel[1] = color.Green;
                  texel[2] = color.Blue;
                  if (transparent)
                  {
                     if (*index == background)
                     {
                        texel[0] = texel[1] = texel[2] = 0;
                        texel[3] = 0;
                     }
                     else
                     {
                        texel[3] = 255;
                     }
                  }
               }
            }
            read = true;
         }
         delete[] indices;
      }
   }
   // Must come after the texel loop: the colour map and the image description belong to the GIF
   // object and go with it.
   libgif().closeFile(gif, &error);
   return read;
}
