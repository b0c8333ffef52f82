#pragma once
// The video texture's colour conversion: Y'CbCr 4:2:0 planes to RGB through integer tables.

#include "platform/types.h"

class GBitmap;

namespace TheoraColor
{
   // Table entries for an 8-bit sample i. The clamp table is indexed from ClampLow.
   struct Tables
   {
      static constexpr S32 ClampLow = -384;
      static constexpr S32 ClampHigh = 639;

      S32 luma[256];
      S32 redV[256];
      S32 greenV[256];
      S32 greenU[256];
      S32 blueU[256];
      U8 clamp[ClampHigh - ClampLow + 1];

      U8 clamped(S32 value) const { return clamp[value - ClampLow]; }
   };

   const Tables& tables();

   // One decoded picture: the luma plane and two chroma planes of half its width and height,
   // each pointing at its top row; strides may be negative.
   struct Planes
   {
      const U8* y;
      const U8* u;
      const U8* v;
      S32 yStride;
      S32 uvStride;
      U32 yWidth;
      U32 yHeight;
      U32 uvWidth;
      U32 uvHeight;
   };

   // Writes the picture at (offsetX, offsetY) of the planes, of the bitmap's size, into the RGB
   // bitmap, top row first. False, with nothing written, when the planes do not hold it.
   bool convert(const Planes& planes, U32 offsetX, U32 offsetY, GBitmap& picture);
}
