#pragma once
// The font cache's glyph record, which the platform font fills one glyph at a time.

#include "platform/types.h"

class GFont
{
public:
   struct CharInfo
   {
      // The glyph sheet holding the image; NoSheet until the font cache places it.
      U16 bitmapIndex;
      S32 xOffset;
      S32 yOffset;
      S32 width;
      S32 height;
      // From the pen position to the image's left edge, and from the baseline up to its top.
      S32 xOrigin;
      S32 yOrigin;
      S32 xIncrement;
      // width x height coverage bytes (0 empty to 255 full), rows from the top; owned by
      // whoever receives the record, freed with delete[].
      U8* bitmapData;
   };

   static constexpr U16 NoSheet = 0xFFFF;
};
