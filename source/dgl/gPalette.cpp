/*
 * Fills a palette from a stream, and a failed read leaves later colours untouched.
 */
#include "dgl/gPalette.h"

#include "core/stream.h"

bool GPalette::read(Stream& stream)
{
   U32 version;
   bool complete = stream.readU32(&version) && stream.readU32(&mPaletteType);
   for (ColorI& color : mColors)
   {
      complete = complete && stream.readColorI(&color);
   }
   return complete;
}
