/*
 * Turns a stream into a GBitmap through one shared helper: each entry point passes the member
 * reader of its format, and the helper allocates the bitmap and runs that reader on it.
 */
#include "dgl/bitmapResources.h"

#include "dgl/gBitmap.h"

namespace
{
   ResourceInstance* readBitmap(Stream& stream, bool (GBitmap::*reader)(Stream&))
   {
      GBitmap* bitmap = new GBitmap;
      if (!(bitmap->*reader)(stream))
      {
         // Deleting here leaves the caller just two outcomes: null, or a bitmap whose reader
         // succeeded.
         delete bitmap;
         return nullptr;
      }
      return bitmap;
   }
}

ResourceInstance* createJpgBitmapResource(Stream& stream)
{
   return readBitmap(stream, &GBitmap::readJPEG);
}

ResourceInstance* createGifBitmapResource(Stream& stream)
{
   return readBitmap(stream, &GBitmap::readGIF);
}

ResourceInstance* createBmpBitmapResource(Stream& stream)
{
   return readBitmap(stream, &GBitmap::readBMP);
}

ResourceInstance* createBm8BitmapResource(Stream& stream)
{
   return readBitmap(stream, &GBitmap::readBM8);
}

ResourceInstance* createDbmBitmapResource(Stream& stream)
{
   return readBitmap(stream, &GBitmap::readDBM);
}

ResourceInstance* createPngBitmapResource(Stream& stream)
{
   return readBitmap(stream, &GBitmap::readPNG);
}
