#pragma once
// The bitmap library's replaceable routines. Each entry holds the library's own portable
// routine; the processor set-up installs the ones that suit the processor before any bitmap is
// loaded, and the library calls the entries whenever it builds mip levels.

#include "platform/types.h"

struct BitmapRoutineTable
{
   // One mip level of 16-bit 5-5-5-1 texels from the level above it, given the source size.
   void (*extrudeMipLevel5551)(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth);
   // One mip level of 24-bit RGB texels from the level above it, given the source size.
   void (*extrudeMipLevelRGB)(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);
   // count RGB texels into opaque 5-5-5-1 texels.
   void (*convertRGBTo5551)(const U8* source, U16* destination, U32 count);
};

extern BitmapRoutineTable gBitmapRoutines;

// Each destination channel is the rounded mean of its 2 x 2 source block, or of its two source
// texels when the source is one texel wide or tall; a 1 x 1 source is copied.
void extrudeMipLevelRGB(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);
// The same for 4-byte RGBA texels.
void extrudeMipLevelRGBA(const U8* source, U8* destination, U32 sourceHeight, U32 sourceWidth);
// Each 5-bit colour field is the truncated mean of its 2 x 2 source block (an edge row or column
// standing in for a missing one); the alpha bit of every computed texel is 0.
void extrudeMipLevel5551(const U16* source, U16* destination, U32 sourceHeight, U32 sourceWidth);
void convertRGBTo5551(const U8* source, U16* destination, U32 count);
