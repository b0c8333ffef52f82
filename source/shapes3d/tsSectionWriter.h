#pragma once
// Builds the three sections of a shape's data block (32-bit words, 16-bit values and bytes)
// with their guards, and joins them into a block as a shape file stores it.

#include "platform/types.h"

#include <memory>
#include <vector>

class TSSectionWriter
{
public:
   void put32(U32 value);
   void putS32(S32 value) { put32(U32(value)); }
   void putF32(F32 value);
   void put16(S16 value);
   void put8(U8 value);
   // Room for count words, zero until set; the index of the first.
   U32 reserve32(U32 count);
   void set32(U32 index, U32 value);
   // One value into each section, counting up from 0.
   void guard();

   // The block: the sections one after another, the 16-bit and 8-bit ones padded to whole
   // words; the size and the two starts in words.
   void join(std::unique_ptr<U8[]>& block, S32& sizeWords, S32& start16, S32& start8) const;

private:
   std::vector<U32> mWords;
   std::vector<U8> mHalves;
   std::vector<U8> mBytes;
   S32 mGuards = 0;
};
