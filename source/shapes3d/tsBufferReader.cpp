/*
 * Decodes little-endian values from one block through three independent byte cursors, one per
 * section. setSections must succeed first, since it places the cursors and clears the failure
 * mark. The scalar getters test the mark and the end of their section before touching memory,
 * while the array readers validate a whole run with checkCount before sizing their output. A
 * failure is sticky, so a caller can chain several reads and test once afterwards.
 */
#include "shapes3d/tsBufferReader.h"

#include "core/littleEndian.h"

#include <bit>

bool TSBufferReader::setSections(U8* block, U32 sizeWords, S32 start16, S32 start8)
{
   mBlock = block;
   mFailed = false;
   // Once the first two tests pass, start8 is not negative, so the cast keeps its value. A refused
   // block leaves the old cursors in place, and the mark stops them from being used.
   if (start16 < 0 || start8 < start16 || U32(start8) > sizeWords)
   {
      mFailed = true;
      return false;
   }
   mPos32 = 0;
   // Word offsets become byte offsets, widened first so the product cannot wrap. With sizeWords
   // 10, start16 4 and start8 7 the sections cover bytes 0-15, 16-27 and 28-39.
   mEnd32 = U64(start16) * 4;
   mPos16 = mEnd32;
   mEnd16 = U64(start8) * 4;
   mPos8 = mEnd16;
   mEnd8 = U64(sizeWords) * 4;
   return true;
}

U32 TSBufferReader::getU32()
{
   if (mFailed || !has32(4))
   {
      mFailed = true;
      return 0;
   }
   const U32 value = readLittleEndianU32(mBlock + mPos32);
   mPos32 += 4;
   return value;
}

F32 TSBufferReader::getF32()
{
   return std::bit_cast<F32>(getU32());
}

S16 TSBufferReader::getS16()
{
   if (mFailed || !has16(1))
   {
      mFailed = true;
      return 0;
   }
   const S16 value = S16(readLittleEndianU16(mBlock + mPos16));
   mPos16 += 2;
   return value;
}

U8 TSBufferReader::getU8()
{
   if (mFailed || !has8(1))
   {
      mFailed = true;
      return 0;
   }
   return mBlock[mPos8++];
}

Point3F TSBufferReader::getPoint3F()
{
   // x and y get statements of their own because C++ does not fix the order in which arguments are
   // evaluated; only the last read may sit in the call.
   const F32 x = getF32();
   const F32 y = getF32();
   return Point3F(x, y, getF32());
}

PackedQuat TSBufferReader::getPackedQuat()
{
   PackedQuat q;
   q.x = getS16();
   q.y = getS16();
   q.z = getS16();
   q.w = getS16();
   return q;
}

// Tests the needs against what is left in each section and moves no cursor. The products are
// formed in 64 bits, so a huge count fails here instead of wrapping to a small size.
bool TSBufferReader::checkCount(S32 count, U32 words32, U32 values16, U32 bytes8)
{
   if (mFailed || count < 0 || !has32(U64(count) * words32 * 4) || !has16(U64(count) * values16) ||
       !has8(U64(count) * bytes8))
   {
      mFailed = true;
      return false;
   }
   return true;
}

void TSBufferReader::skip32(U32 count)
{
   if (mFailed || !has32(U64(count) * 4))
   {
      mFailed = true;
      return;
   }
   mPos32 += U64(count) * 4;
}

void TSBufferReader::skip8(U32 count)
{
   if (mFailed || !has8(count))
   {
      mFailed = true;
      return;
   }
   mPos8 += count;
}

const char* TSBufferReader::getString()
{
   if (mFailed)
   {
      return nullptr;
   }
   // The cursor moves only once a zero is found. The returned text points into the block, so it
   // lasts no longer than the block.
   for (U64 end = mPos8; end < mEnd8; end++)
   {
      if (mBlock[end] == 0)
      {
         const char* text = reinterpret_cast<const char*>(mBlock + mPos8);
         mPos8 = end + 1;
         return text;
      }
   }
   mFailed = true;
   return nullptr;
}

void TSBufferReader::read32(S32 count, Vector<S32>& out)
{
   // Cleared before the check, so a refused count leaves an empty array and not the previous
   // contents.
   out.clear();
   if (!checkCount(count, 1))
   {
      return;
   }
   out.setSize(U32(count));
   for (S32 i = 0; i < count; i++)
   {
      out[U32(i)] = S32(readLittleEndianU32(mBlock + mPos32 + U32(i) * 4));
   }
   mPos32 += U64(count) * 4;
}

void TSBufferReader::read32(S32 count, Vector<F32>& out)
{
   out.clear();
   if (!checkCount(count, 1))
   {
      return;
   }
   out.setSize(U32(count));
   for (S32 i = 0; i < count; i++)
   {
      out[U32(i)] = std::bit_cast<F32>(readLittleEndianU32(mBlock + mPos32 + U32(i) * 4));
   }
   mPos32 += U64(count) * 4;
}

void TSBufferReader::read32(S32 count, Vector<Point3F>& out)
{
   out.clear();
   if (!checkCount(count, 3))
   {
      return;
   }
   out.setSize(U32(count));
   const U8* bytes = mBlock + mPos32;
   for (S32 i = 0; i < count; i++, bytes += 12)
   {
      out[U32(i)].set(std::bit_cast<F32>(readLittleEndianU32(bytes)), std::bit_cast<F32>(readLittleEndianU32(bytes + 4)),
                 std::bit_cast<F32>(readLittleEndianU32(bytes + 8)));
   }
   mPos32 += U64(count) * 12;
}

void TSBufferReader::read32(S32 count, Vector<Point2F>& out)
{
   out.clear();
   if (!checkCount(count, 2))
   {
      return;
   }
   out.setSize(U32(count));
   const U8* bytes = mBlock + mPos32;
   for (S32 i = 0; i < count; i++, bytes += 8)
   {
      out[U32(i)].set(std::bit_cast<F32>(readLittleEndianU32(bytes)), std::bit_cast<F32>(readLittleEndianU32(bytes + 4)));
   }
   mPos32 += U64(count) * 8;
}

void TSBufferReader::read16(S32 count, Vector<U16>& out)
{
   out.clear();
   if (!checkCount(count, 0, 1))
   {
      return;
   }
   out.setSize(U32(count));
   for (S32 i = 0; i < count; i++)
   {
      out[U32(i)] = readLittleEndianU16(mBlock + mPos16 + U32(i) * 2);
   }
   mPos16 += U64(count) * 2;
}

void TSBufferReader::read16(S32 count, Vector<S16>& out)
{
   out.clear();
   if (!checkCount(count, 0, 1))
   {
      return;
   }
   out.setSize(U32(count));
   for (S32 i = 0; i < count; i++)
   {
      out[U32(i)] = S16(readLittleEndianU16(mBlock + mPos16 + U32(i) * 2));
   }
   mPos16 += U64(count) * 2;
}

void TSBufferReader::read16(S32 count, Vector<PackedQuat>& out)
{
   out.clear();
   if (!checkCount(count, 0, 4))
   {
      return;
   }
   out.setSize(U32(count));
   for (S32 i = 0; i < count; i++)
   {
      // getPackedQuat moves the [16] cursor by 8 bytes itself, so no step follows the loop.
      out[U32(i)] = getPackedQuat();
   }
}

void TSBufferReader::checkGuard()
{
   getS32();
   getS16();
   getU8();
}
