/*
 * Gathers values of three widths in separate lists and lays them out as one little-endian block. A
 * word whose value is known late is reserved first and set by its index before join, which leaves
 * the lists unchanged.
 */
#include "shapes3d/tsSectionWriter.h"

#include "core/littleEndian.h"

#include <algorithm>
#include <bit>

void TSSectionWriter::put32(U32 value)
{
   mWords.push_back(value);
}

void TSSectionWriter::putF32(F32 value)
{
   put32(std::bit_cast<U32>(value));
}

void TSSectionWriter::put16(S16 value)
{
   // Low byte first, so join can copy this list byte by byte on any host.
   mHalves.push_back(U8(U16(value)));
   mHalves.push_back(U8(U16(value) >> 8));
}

void TSSectionWriter::put8(U8 value)
{
   mBytes.push_back(value);
}

U32 TSSectionWriter::reserve32(U32 count)
{
   const U32 first = U32(mWords.size());
   mWords.resize(mWords.size() + count, 0);
   return first;
}

void TSSectionWriter::set32(U32 index, U32 value)
{
   mWords[index] = value;
}

void TSSectionWriter::guard()
{
   putS32(mGuards);
   put16(S16(mGuards));
   put8(U8(mGuards));
   mGuards++;
}

void TSSectionWriter::join(std::unique_ptr<U8[]>& block, S32& sizeWords, S32& start16, S32& start8) const
{
   // Rounds up to whole words: three 16-bit values take 6 bytes, and (6 + 3) / 4 gives 2 words.
   const size_t halfWords = (mHalves.size() + 3) / 4;
   const size_t byteWords = (mBytes.size() + 3) / 4;
   start16 = S32(mWords.size());
   start8 = S32(mWords.size() + halfWords);
   sizeWords = S32(mWords.size() + halfWords + byteWords);
   block = std::make_unique<U8[]>(size_t(sizeWords) * 4);
   for (size_t i = 0; i < mWords.size(); i++)
   {
      writeLittleEndianU32(block.get() + i * 4, mWords[i]);
   }
   std::copy(mHalves.begin(), mHalves.end(), block.get() + ptrdiff_t(start16) * 4);
   std::copy(mBytes.begin(), mBytes.end(), block.get() + ptrdiff_t(start8) * 4);
}
