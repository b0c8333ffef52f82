#pragma once
// The shared body of the bitmap readers' fuzz targets: a reader given any bytes either refuses
// them or builds a bitmap whose every level lies inside its pixel data and can be walked.

#include "support/memoryStream.h"

#include "core/scratchAllocator.h"
#include "dgl/gBitmap.h"

#include <cstdint>
#include <cstdlib>
#include <string>

inline int fuzzBitmapReader(const uint8_t* data, size_t size, bool (GBitmap::*reader)(Stream&))
{
   static const bool started = []
   {
      ScratchAllocator::create();
      return true;
   }();
   (void)started;

   MemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
   GBitmap bitmap;
   if ((bitmap.*reader)(stream))
   {
      if (bitmap.getNumMipLevels() < 1 || bitmap.getNumMipLevels() > GBitmap::MaxMipLevels)
      {
         std::abort();
      }
      U32 sum = 0;
      for (U32 level = 0; level < bitmap.getNumMipLevels(); ++level)
      {
         const U64 bytes = static_cast<U64>(bitmap.getWidth(level)) * bitmap.getHeight(level) * bitmap.getBytesPerTexel();
         if (bitmap.getMipLevelOffset(level) + bytes > bitmap.getByteSize())
         {
            std::abort();
         }
         const U8* bits = bitmap.getBits(level);
         for (U64 i = 0; i < bytes; ++i)
         {
            sum += bits[i];
         }
      }
      ColorI color;
      bitmap.getColor(bitmap.getWidth() - 1, bitmap.getHeight() - 1, color);
      (void)sum;
   }
   if (ScratchAllocator::getWaterMark() != 0)
   {
      std::abort();
   }
   return 0;
}
